// The one merger of the write-back: a paragraph's inline pairs of codes come
// back around the translation of their words, once, whole, never empty and
// never nested anew, whatever order the translation gives the words.
#include "platform/convert/PairMerger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using mdfconv::InlinePair;
using mdfconv::MergeEvent;
using mdfconv::MergeReport;
using mdfconv::MergeStep;
using mdfconv::PairKind;
using mdfconv::Paragraph;
using mdfconv::RunKind;

// Paragraphs written with their pairs: "{a:" opens pair a, "}" closes the
// innermost, "#n" is kept element n. A small letter is a look, a capital a
// link, a digit (as the pair's name) another element.
struct Notation {
    Paragraph paragraph;
    std::map<char, int> numbers;  // pair name: its number

    // The original paragraph: its table of pairs and its runs.
    explicit Notation(const std::string& text) {
        Read(text, true);
    }

    // Runs of a translation of it: each stretch of text names the innermost
    // pair around it, by the names of the original.
    std::vector<mdfconv::Run> Translation(const std::string& text) const {
        Notation copy = *this;
        copy.paragraph.runs.clear();
        copy.Read(text, false);
        return copy.paragraph.runs;
    }

    std::string Render(const std::vector<MergeEvent>& events) const {
        std::map<int, char> names;
        for (const auto& [name, number] : numbers) names[number] = name;
        std::string out;
        for (const MergeEvent& e : events) {
            switch (e.step) {
            case MergeStep::Open: out += std::string("{") + names[e.pair] + ":"; break;
            case MergeStep::Close: out += "}"; break;
            case MergeStep::Text: out += e.text; break;
            case MergeStep::Item: out += "#" + std::to_string(e.run->item); break;
            }
        }
        return out;
    }

private:
    void Read(const std::string& text, bool original) {
        std::vector<int> open;
        std::string pending;
        auto flush = [&] {
            if (pending.empty()) return;
            mdfconv::Format f;
            f.look = open.empty() ? 0 : open.back();
            paragraph.runs.push_back(mdfconv::Run{f, pending});
            pending.clear();
        };
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == ':') {
                flush();
                const char name = text[i + 1];
                if (original) {
                    InlinePair pair;
                    pair.parent = open.empty() ? 0 : open.back();
                    pair.kind = std::isupper(static_cast<unsigned char>(name))   ? PairKind::Link
                                : std::isdigit(static_cast<unsigned char>(name)) ? PairKind::Element
                                                                                 : PairKind::Look;
                    paragraph.pairs.push_back(pair);
                    numbers[name] = static_cast<int>(paragraph.pairs.size());
                }
                open.push_back(numbers.at(name));
                i += 2;
            } else if (text[i] == '}') {
                flush();
                open.pop_back();
            } else if (text[i] == '#') {
                flush();
                mdfconv::Run r;
                r.kind = RunKind::Kept;
                r.item = text[++i] - '0';
                r.format.look = open.empty() ? 0 : open.back();
                paragraph.runs.push_back(r);
            } else {
                pending += text[i];
            }
        }
        flush();
    }
};

// What every merge keeps, whatever the translation: each pair opened once
// and closed once, inside the pair the original has around it, around
// words or an element (around blanks where the original had it around
// blanks alone), and every word and element of the translation written.
void ExpectSound(const Paragraph& original, const std::vector<mdfconv::Run>& translation,
                 const std::vector<MergeEvent>& events) {
    std::set<int> solidPairs;
    for (const mdfconv::Run& r : original.runs) {
        if (r.kind == RunKind::Text && r.text.find_first_not_of(" \t\n") == std::string::npos) continue;
        for (int p : mdfconv::PairPath(original, r.format.look)) solidPairs.insert(p);
    }
    std::set<int> written;
    for (const MergeEvent& e : events) {
        if (e.step == MergeStep::Open) written.insert(e.pair);
    }
    std::vector<int> open;
    std::map<int, int> opened;
    std::vector<bool> filled;
    std::string words;
    for (const MergeEvent& e : events) {
        if (e.step == MergeStep::Open) {
            // Inside its parent, or the nearest pair around it in the
            // original that is written at all.
            int around = original.pairs[static_cast<size_t>(e.pair - 1)].parent;
            while (around != 0 && !written.count(around)) around = original.pairs[static_cast<size_t>(around - 1)].parent;
            EXPECT_EQ(open.empty() ? 0 : open.back(), around) << "pair " << e.pair << " nested anew";
            EXPECT_EQ(++opened[e.pair], 1) << "pair " << e.pair << " opened twice";
            open.push_back(e.pair);
            filled.push_back(false);
        } else if (e.step == MergeStep::Close) {
            ASSERT_FALSE(open.empty());
            EXPECT_EQ(open.back(), e.pair);
            EXPECT_TRUE(filled.back() || !solidPairs.count(e.pair)) << "pair " << e.pair << " around nothing";
            open.pop_back();
            filled.pop_back();
        } else {
            const bool solid = e.step == MergeStep::Item ||
                               e.text.find_first_not_of(" \t\n") != std::string::npos;
            if (solid) std::fill(filled.begin(), filled.end(), true);
            if (e.step == MergeStep::Text) words += e.text;
        }
    }
    EXPECT_TRUE(open.empty());
    // Every word of the translation is written.
    for (const mdfconv::Run& r : translation) {
        if (r.kind != RunKind::Text) continue;
        for (size_t at = 0; at < r.text.size();) {
            const size_t end = std::min(r.text.find(' ', at), r.text.size());
            const std::string word = r.text.substr(at, end - at);
            if (!word.empty()) {
                EXPECT_NE(words.find(word), std::string::npos) << word;
            }
            at = end + 1;
        }
    }
}

TEST(PairMerger, EachPairComesBackAroundItsOwnWords) {
    struct Case {
        const char* what;
        const char* original;
        const char* translation;
        const char* merged;
        MergeReport report;
    } const cases[] = {
        {"the same pairs in the same order", "{A:Home} | {B:News}", "{A:HOME} | {B:NEWS}",
         "{A:HOME} | {B:NEWS}", {}},
        {"two links swapped", "a {A:red} and {B:blue} one", "uno {B:azul} y {A:rojo}",
         "uno {B:azul} y {A:rojo}", {}},
        {"a menu's words interleaved", "{A:Last news} {B:Society} {C:Politics}",
         "{A:Noticias} {B:Sociedad} {A:\xDAltimas} {C:Pol\xEDtica}",
         "{A:Noticias \xDAltimas} {B:Sociedad} {C:Pol\xEDtica}", {1, 0, 0, 0}},
        {"the fewest words move", "{A:one two three} {B:four}", "{A:uno} {B:cuatro} {A:dos tres}",
         "{B:cuatro} {A:uno dos tres}", {1, 0, 0, 0}},
        {"a word of no pair among a pair's words", "{b:do not} go", "{b:ne} va {b:pas}", "{b:ne va pas}", {}},
        {"a word moved across a link", "Read {A:the news} today", "Lea hoy {A:las noticias}",
         "Lea hoy {A:las noticias}", {}},
        {"a word the rules added between two looks", "{a:big} {b:house}", "{a:gran} la {b:casa}",
         "{a:gran} la {b:casa}", {}},
        {"nested pairs", "{A:see the {b:big} house} now", "ahora {A:ver la casa {b:grande}}",
         "ahora {A:ver la casa {b:grande}}", {}},
        {"an inner pair's words interleaved", "{A:{b:very} {c:old} car}", "{A:{c:viejo} {b:muy} {c:coche}}",
         "{A:{c:viejo coche} {b:muy}}", {1, 0, 0, 0}},
        {"a blank at a pair's edge goes out", "the {a:red} car", "el coche {a:rojo }y", "el coche {a:rojo} y", {}},
        {"a blank inside a pair's edge in the original stays", "{A:Home }{B:News}", "{A:INICIO }{B:NOTICIAS}",
         "{A:INICIO }{B:NOTICIAS}", {}},
        {"a look whose words vanished takes the nearest word", "I {b:do} not go", "yo no voy", "yo {b:no} voy",
         {0, 1, 0, 0}},
        {"a link with no word left keeps its source words", "{A:Home}{B:News}", "{A:Inicio}",
         "{A:Inicio} {B:News}", {0, 0, 1, 0}},
        {"a look with no word left goes", "{a:big}{b:red}", "{a:grande}", "{a:grande}", {0, 0, 0, 1}},
        {"a date whose words vanished takes its neighbour", "on {1:Monday}, news", "el lunes, noticias",
         "el {1:lunes,} noticias", {0, 1, 0, 0}},
        {"an element back once, in its pair", "{A:see #1} here", "{A:ver #1} aqu\xED {A:#1}",
         "{A:ver #1} aqu\xED ", {}},
        {"a picture moved to the end goes back to its link", "{A:get #1 now} free", "{A:obtenga ahora} gratis {A:#1}",
         "{A:obtenga ahora #1} gratis", {}},
        {"elements the translation lost come back at its end, in their pairs", "{A:a #1} b #2", "B {A:A}",
         "B {A:A#1}#2", {}},
        {"a pair's text kept inside a word of its place", "see {A:lists.{b:debian}.org} now",
         "ver {A:lists.debian.org} ahora", "ver {A:lists.{b:debian}.org} ahora", {0, 1, 0, 0}},
        {"a pair around a blank alone keeps it", "Col1{s:\t}Col2", "COL1{s:\t}COL2", "COL1{s:\t}COL2", {}},
        {"a look around a blank alone the translation lost goes", "a{s: }b", "A B", "A B", {0, 0, 0, 1}},
        {"a link around a blank alone the translation lost keeps it", "a{L: }b", "A B", "A B{L: }", {0, 0, 1, 0}},
        {"signs that end the paragraph stay at its end", "User guide {P:\xB6}", "{P:\xB6} de gu\xED" "a",
         "de gu\xED" "a {P:\xB6}", {1, 0, 0, 0}},
        {"signs glued to the paragraph's end stay glued there", "User guide{P:\xB6}",
         "Gu\xED" "a{P:\xB6} del usuario", "Gu\xED" "a del usuario{P:\xB6}", {1, 0, 0, 0}},
        {"signs that begin the paragraph stay at its start", "{P:\xBB} Next page", "P\xE1gina {P:\xBB} siguiente",
         "{P:\xBB} P\xE1gina siguiente", {1, 0, 0, 0}},
        {"signs among the words stand where the translation puts them", "see {P:\xB6} here", "aqu\xED {P:\xB6} ver",
         "aqu\xED {P:\xB6} ver", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Notation original(c.original);
        const std::vector<mdfconv::Run> translation = original.Translation(c.translation);
        MergeReport report;
        const std::vector<MergeEvent> events = mdfconv::MergePairs(original.paragraph, translation, report);
        EXPECT_EQ(original.Render(events), c.merged);
        EXPECT_EQ(report, c.report) << report.moved << " " << report.rehomed << " " << report.sourceKept << " "
                                    << report.dropped;
        ExpectSound(original.paragraph, translation, events);
    }
}

// The original's own runs give the original's openings and closings: a
// translation that changes no pair changes no markup.
TEST(PairMerger, TheOriginalGivesItsOwnMarkup) {
    for (const char* text : {"{A:Home} | {B:News}", "a {b:very {c:old}} car {D:here }", "{A:see #1} here #2",
                             "plain text", "{a:x}{b:y}{c:z}", "a{s: }b", "User guide{P:\xB6}", "{P:\xBB} Next"}) {
        const Notation original(text);
        MergeReport report;
        EXPECT_EQ(original.Render(mdfconv::MergePairs(original.paragraph, original.paragraph.runs, report)), text);
        EXPECT_EQ(report, MergeReport{});
    }
}

// A project made before pairs travelled names none: each run of a format
// takes the pairs of the original's runs of that format in order, so that
// two links to one address stay two and a word moved among a link's words
// joins it.
TEST(PairMerger, AnOlderTranslationTakesThePairsOfItsFormats) {
    Paragraph original;
    original.pairs = {{0, PairKind::Link}, {0, PairKind::Link}};
    auto run = [](const char* link, int look, const char* text) {
        mdfconv::Run r;
        r.format.link = link;
        r.format.look = look;
        r.text = text;
        return r;
    };
    original.runs = {run("x", 1, "one"), run("", 0, " and "), run("x", 2, "two")};
    const std::vector<mdfconv::Run> translation = {run("x", 0, "uno"), run("", 0, " y "), run("x", 0, "dos"),
                                          run("", 0, " m\xE1s")};
    MergeReport report;
    const std::vector<MergeEvent> events = mdfconv::MergePairs(original, translation, report);
    std::string out;
    for (const MergeEvent& e : events) {
        if (e.step == MergeStep::Open) out += "<" + std::to_string(e.pair) + ">";
        else if (e.step == MergeStep::Close) out += "</>";
        else out += e.text;
    }
    EXPECT_EQ(out, "<1>uno</> y <2>dos</> m\xE1s");
}

// Without a table of pairs (a format that numbers its runs' looks), each
// look number is a pair of its own at the paragraph's level.
TEST(PairMerger, LookNumbersWithoutATableArePairsOfTheirOwn) {
    Paragraph original;
    auto run = [](int look, const char* text) {
        mdfconv::Run r;
        r.format.look = look;
        r.text = text;
        return r;
    };
    original.runs = {run(1, "yellow"), run(2, " words")};
    MergeReport report;
    const std::vector<MergeEvent> events =
        mdfconv::MergePairs(original, {run(2, "palabras "), run(1, "amarillas"), run(2, " hoy")}, report);
    std::vector<std::pair<int, std::string>> written;  // open pair, text
    int in = 0;
    for (const MergeEvent& e : events) {
        if (e.step == MergeStep::Open) in = e.pair;
        else if (e.step == MergeStep::Close) in = 0;
        else if (!written.empty() && written.back().first == in) written.back().second += e.text;
        else written.emplace_back(in, e.text);
    }
    EXPECT_EQ(written, (std::vector<std::pair<int, std::string>>{{2, "palabras hoy"}, {0, " "}, {1, "amarillas"}}));
    EXPECT_EQ(report.moved, 1);
    EXPECT_EQ(mdfconv::PairPath(original, 7), std::vector<int>{7});
}

TEST(PairMerger, PathsFollowTheTable) {
    Paragraph p;
    p.pairs = {{0, PairKind::Link}, {1, PairKind::Look}, {2, PairKind::Look}, {9, PairKind::Look},
               {6, PairKind::Look}, {5, PairKind::Look}};
    EXPECT_EQ(mdfconv::PairPath(p, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mdfconv::PairPath(p, 0), std::vector<int>{});
    EXPECT_EQ(mdfconv::PairPath(p, 7), std::vector<int>{});
    // A parent the table does not hold ends the path; a loop stands alone.
    EXPECT_EQ(mdfconv::PairPath(p, 4), std::vector<int>{4});
    EXPECT_EQ(mdfconv::PairPath(p, 5), std::vector<int>{5});
}

// Translations made of the original's words in random orders, with words
// dropped and added, keep every pair sound.
TEST(PairMerger, RandomReorderingsKeepEveryPairSound) {
    const Notation original("{A:one {b:two #1three} four} five {C:six {d:seven} eight} nine {E:ten #2}");
    std::vector<std::pair<int, std::string>> words;  // look, word ("#n" an element)
    for (const mdfconv::Run& r : original.paragraph.runs) {
        if (r.kind == RunKind::Kept) {
            words.emplace_back(r.format.look, "#" + std::to_string(r.item));
            continue;
        }
        for (size_t at = 0; at < r.text.size();) {
            const size_t end = std::min(r.text.find(' ', at), r.text.size());
            if (end > at) words.emplace_back(r.format.look, r.text.substr(at, end - at));
            at = end + 1;
        }
    }
    std::mt19937 random(91);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::pair<int, std::string>> shuffled = words;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        shuffled.resize(shuffled.size() - random() % 4);
        if (random() % 2) shuffled.insert(shuffled.begin() + static_cast<long>(random() % shuffled.size()), {0, "y"});
        std::vector<mdfconv::Run> translation;
        for (const auto& [look, word] : shuffled) {
            mdfconv::Run r;
            r.format.look = look;
            if (word[0] == '#') {
                r.kind = RunKind::Kept;
                r.item = word[1] - '0';
            } else {
                r.text = (translation.empty() ? "" : " ") + word;
            }
            translation.push_back(r);
        }
        MergeReport report;
        const std::vector<MergeEvent> events = mdfconv::MergePairs(original.paragraph, translation, report);
        SCOPED_TRACE(original.Render(events));
        ExpectSound(original.paragraph, translation, events);
        // Every link comes back, and every kept element once.
        for (int item : {1, 2}) {
            EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                    [&](const MergeEvent& e) { return e.step == MergeStep::Item && e.run->item == item; }),
                      1);
        }
        for (char link : {'A', 'C', 'E'}) {
            const int number = original.numbers.at(link);
            EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const MergeEvent& e) {
                return e.step == MergeStep::Open && e.pair == number;
            })) << link;
        }
    }
}

}  // namespace

namespace {

// A project made before the readers gave pairs numbered a run's look by a
// key of its paragraph (here as a Word file did: the first run of the look,
// from 1; the paragraph's own look 0, or in the oldest its first run's
// number). Its numbers name the pairs again; a translation that names pairs
// stays as it is.
TEST(PairMerger, OlderLookNumbersNamePairsAgain) {
    auto run = [](const char* text, int look, const char* link = "") {
        mdfconv::Run r;
        r.text = text;
        r.format.look = look;
        r.format.link = link;
        return r;
    };
    const char* station = "https://example.com/station";
    // "The [red] car at {station}": runs The / red / car at / station; the
    // red run is look pair 1, the link pair 2.
    Paragraph original;
    original.pairs = {{0, PairKind::Look}, {0, PairKind::Link}};
    original.runs = {run("The ", 0), run("red", 1), run(" car at ", 0), run("station", 2, station)};
    const mdfconv::OlderLooks older{{1, -1}, {-1, 1, mdfconv::kNoOlderNumber, mdfconv::kNoOlderNumber}};
    struct Case {
        const char* what;
        std::vector<mdfconv::Run> translation;
        std::vector<int> looks;  // after
    } const cases[] = {
        {"pairs, as today",
         {run("El coche ", 0), run("rojo", 1), run(" en la ", 0), run("estaci\xF3n", 2, station)},
         {0, 1, 0, 2}},
        {"older: the own look 0, a linked word of it too",
         {run("El coche ", 0), run("rojo", 2), run(" en la ", 0), run("estaci\xF3n", 0, station)},
         {0, 1, 0, 2}},
        {"older: the own look numbered too",
         {run("El coche ", 1), run("rojo", 2), run(" en la ", 1), run("estaci\xF3n", 1, station)},
         {0, 1, 0, 2}},
        {"older: the look moved before the link",
         {run("En la ", 0), run("estaci\xF3n", 0, station), run(" el coche ", 0), run("rojo", 2)},
         {0, 2, 0, 1}},
        {"a number no older project gave is a pair",
         {run("El coche ", 0), run("rojo", 1), run(" en la estaci\xF3n", 3)},
         {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> looks;
        for (const mdfconv::Run& r : mdfconv::PairsOfOlderLooks(original, older, c.translation))
            looks.push_back(r.format.look);
        EXPECT_EQ(looks, c.looks);
    }
}

}  // namespace
