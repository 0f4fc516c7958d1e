#include "platform/convert/WriteBack.h"

#include "platform/convert/MdfErrors.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace mdfconv {

bool SameFormat(const Format& a, const Format& b) {
    Format x = a, y = b;
    if (x.face.empty() || y.face.empty()) x.face = y.face;
    if (x.halfPoints == 0 || y.halfPoints == 0) x.halfPoints = y.halfPoints;
    return x == y;
}

bool HoldTheSameRuns(const Paragraph& a, const Paragraph& b) {
    return a.runs.size() == b.runs.size() &&
           std::equal(a.runs.begin(), a.runs.end(), b.runs.begin(), [](const Run& x, const Run& y) {
               return x.kind == y.kind && x.text == y.text && SameFormat(x.format, y.format) && x.object == y.object &&
                      x.item == y.item;
           });
}

std::vector<Placement> PlanWriteBack(const Document& doc, const Document& places, WriteBackReport& report) {
    std::vector<Placement> plan;
    std::vector<const Paragraph*> read;  // per placement: the paragraph read there
    std::map<std::string, size_t> at;  // anchor: its placement
    for (const Paragraph& p : places.paragraphs) {
        if (p.anchor.empty() || at.count(p.anchor)) continue;
        at.emplace(p.anchor, plan.size());
        plan.push_back(Placement{p.anchor, {}});
        read.push_back(&p);
    }
    Placement* last = nullptr;
    size_t number = 0;
    for (const Paragraph& p : doc.paragraphs) {
        ++number;
        auto found = p.anchor.empty() ? at.end() : at.find(p.anchor);
        if (found != at.end() && plan[found->second].texts.empty()) {
            last = &plan[found->second];
            last->texts.push_back(&p);
            continue;
        }
        // A paragraph without a place of its own (made in the project, or
        // naming a place an earlier paragraph took) goes after the one
        // before it; one whose anchor names nothing, or with nothing before
        // it, cannot be placed. An empty one is nothing to place.
        if (p.Text().empty() && p.runs.empty()) continue;
        const bool namesNothing = !p.anchor.empty() && found == at.end();
        if (namesNothing || !last) {
            ++report.unplaced;
            continue;
        }
        // Two paragraphs on one place: the anchors are not what the
        // import gave, and the file is not what the project shows. Said.
        if (found != at.end()) report.repeated.push_back(number);
        last->texts.push_back(&p);
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        Placement& place = plan[i];
        if (place.texts.empty()) ++report.emptied;
        place.unchanged = place.texts.size() == 1 && HoldTheSameRuns(*place.texts.front(), *read[i]);
    }
    return plan;
}

namespace {

// A text without its blanks: the same text whatever the reader or the
// project's sentences made of the space between its words.
std::string Squeezed(std::string_view text) {
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) != 0xA0) out += c;
    return out;
}

}  // namespace

bool IsOriginalOf(const Document& doc, const Document& places, const std::vector<Placement>& plan) {
    std::map<std::string, std::string> texts;  // anchor: the place's text, squeezed
    for (const Paragraph& p : places.paragraphs)
        if (!p.anchor.empty()) texts.emplace(p.anchor, Squeezed(p.Text()));
    size_t anchored = 0, named = 0, elsewhere = 0;
    for (const Paragraph& p : doc.paragraphs) {
        if (p.anchor.empty() || Squeezed(p.Text()).empty()) continue;
        ++anchored;
        if (texts.count(p.anchor))
            ++named;
        else
            ++elsewhere;
    }
    if (anchored > 0 && named == 0) return false;
    if (!doc.sourceText || !doc.packageChecksum.empty()) return true;
    // Each place against the text planned there: its own paragraph and
    // those split off after it; one naming nothing there counts as a place
    // that differs.
    size_t compared = elsewhere, same = 0;
    for (const Placement& place : plan) {
        if (place.texts.empty()) continue;
        std::string planned;
        for (const Paragraph* p : place.texts)
            if (p == place.texts.front() || p->anchor.empty()) planned += Squeezed(p->Text());
        const auto held = texts.find(place.anchor);
        const std::string& original = held == texts.end() ? std::string() : held->second;
        if (planned.empty() && original.empty()) continue;
        ++compared;
        if (planned == original) ++same;
    }
    return same * 4 >= compared * 3;
}

std::vector<int> LookNumbers(const std::vector<std::string>& keys, const std::vector<size_t>& weights) {
    std::vector<int> numbers(keys.size(), 0);
    std::map<std::string, int> first;
    std::map<int, size_t> weight;  // by look
    for (size_t i = 0; i < keys.size(); ++i) {
        numbers[i] = first.emplace(keys[i], static_cast<int>(i) + 1).first->second;
        weight[numbers[i]] += i < weights.size() ? weights[i] : 0;
    }
    if (first.size() < 2) {
        numbers.assign(keys.size(), 0);
        return numbers;
    }
    // The paragraph's own look: the one of most text, the first of those.
    int own = 0;
    for (size_t i = 0; i < numbers.size(); ++i)
        if (own == 0 || weight[numbers[i]] > weight[own]) own = numbers[i];
    for (int& n : numbers)
        if (n == own) n = 0;
    return numbers;
}

namespace {

// The links of a paragraph: each stretch of consecutive text runs with one
// target, as the first and last run.
struct LinkSpan {
    std::string target;
    size_t first = 0, last = 0;
};

std::vector<LinkSpan> LinkSpans(const Paragraph& p) {
    std::vector<LinkSpan> spans;
    for (size_t i = 0; i < p.runs.size(); ++i) {
        const Run& r = p.runs[i];
        if (r.kind != RunKind::Text || r.format.link.empty()) continue;
        if (!spans.empty() && spans.back().target == r.format.link && spans.back().last + 1 == i)
            spans.back().last = i;
        else
            spans.push_back(LinkSpan{r.format.link, i, i});
    }
    return spans;
}

}  // namespace

std::map<std::string, int> LinkCounts(const Paragraph& p) {
    std::map<std::string, int> counts;
    for (const LinkSpan& span : LinkSpans(p)) ++counts[span.target];
    return counts;
}

bool KeepLinksWhole(Paragraph& p, const std::map<std::string, int>& original) {
    bool changed = false;
    // The paragraph's links are found again after each join only: a
    // paragraph of many links is read once when none needs joining.
    for (bool joined = true; joined;) {
        joined = false;
        std::map<std::string, std::vector<LinkSpan>> byTarget;
        for (const LinkSpan& span : LinkSpans(p)) byTarget[span.target].push_back(span);
        for (const auto& [target, wanted] : original) {
            const auto found = byTarget.find(target);
            if (found == byTarget.end() || static_cast<int>(found->second.size()) <= wanted) continue;
            const std::vector<LinkSpan>& spans = found->second;
            // The two pieces closest together whose gap holds text of no
            // other link (a word moved in among the link's words) join.
            size_t best = spans.size();
            for (size_t i = 0; i + 1 < spans.size(); ++i) {
                bool free = true;
                for (size_t k = spans[i].last + 1; k < spans[i + 1].first && free; ++k)
                    free = p.runs[k].kind == RunKind::Text && p.runs[k].format.link.empty();
                const size_t gap = spans[i + 1].first - spans[i].last;
                if (free && (best == spans.size() || gap < spans[best + 1].first - spans[best].last)) best = i;
            }
            if (best == spans.size()) continue;
            for (size_t k = spans[best].last + 1; k < spans[best + 1].first; ++k) p.runs[k].format.link = target;
            changed = joined = true;
            break;
        }
    }
    return changed;
}

namespace {

bool IsTextBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text without the white space around it.
std::string Trimmed(const std::string& text) {
    size_t from = 0, to = text.size();
    while (from < to && IsTextBlank(text[from])) ++from;
    while (to > from && IsTextBlank(text[to - 1])) --to;
    return text.substr(from, to - from);
}

// The length of the number a heading's or an entry's text begins with
// ("1 ", "2.1. ", "3.4\t"), with the blanks after it; 0 for none.
size_t NumberBefore(const std::string& text) {
    size_t at = 0;
    for (;;) {
        const size_t digits = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == digits) return 0;
        if (at < text.size() && text[at] == '.') ++at;
        if (at == text.size() || IsTextBlank(text[at])) break;
        if (text[at - 1] != '.') return 0;
    }
    const size_t number = at;
    while (at < text.size() && IsTextBlank(text[at])) ++at;
    return at > number && at < text.size() ? at : 0;
}

}  // namespace

void ContentsHeadings::Add(const std::string& source, const std::string& translation) {
    const std::string from = Trimmed(source), to = Trimmed(translation);
    if (from.empty() || to.empty() || from == to) return;
    m_headings.emplace(from, to);
    // A heading that holds its number, translated with it: its entry may
    // hold the number apart.
    const size_t number = NumberBefore(from);
    if (number > 0 && to.compare(0, number, from, 0, number) == 0)
        m_headings.emplace(from.substr(number), to.substr(number));
}

std::string ContentsHeadings::Translate(const std::string& piece) const {
    size_t from = 0, to = piece.size();
    while (from < to && IsTextBlank(piece[from])) ++from;
    while (to > from && IsTextBlank(piece[to - 1])) --to;
    const std::string text = piece.substr(from, to - from);
    std::string translated;
    if (const auto found = m_headings.find(text); found != m_headings.end()) {
        translated = found->second;
    } else if (const size_t number = NumberBefore(text); number > 0) {
        const auto rest = m_headings.find(text.substr(number));
        if (rest != m_headings.end()) translated = text.substr(0, number) + rest->second;
    }
    if (translated.empty()) return std::string();
    return piece.substr(0, from) + translated + piece.substr(to);
}

bool OutOfItsLook(const Paragraph& original, int look, const std::vector<int>& open) {
    for (const int pair : PairPath(original, look)) {
        const bool isLook = pair >= 1 && static_cast<size_t>(pair) <= original.pairs.size() &&
                            original.pairs[static_cast<size_t>(pair - 1)].kind == PairKind::Look;
        if (isLook && std::find(open.begin(), open.end(), pair) == open.end()) return true;
    }
    return false;
}

Paragraph JoinedParagraph(const std::vector<const Paragraph*>& texts) {
    Paragraph joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Paragraph& p = *texts[i];
        if (i == 0) {
            joined = p;
            continue;
        }
        const Format f = !joined.runs.empty() ? joined.runs.back().format
                         : !p.runs.empty()    ? p.runs.front().format
                                              : Format{};
        joined.Append(f, "\n");
        joined.runs.insert(joined.runs.end(), p.runs.begin(), p.runs.end());
    }
    return joined;
}

int32_t WriteBack(const Document& doc, PackageWalk& walk, std::string& out, WriteBackReport& report) {
    out.clear();
    report = WriteBackReport{};
    if (doc.packageDamaged || doc.package.empty()) return MDF_PACKAGEUNUSABLE;
    // The places that exist are those the reader finds: the walk that
    // numbers paragraphs on import names the places written into.
    Document places;
    if (walk.Read(doc.package, places) != MDF_OK) return MDF_PACKAGEUNUSABLE;
    std::vector<Placement> plan = PlanWriteBack(doc, places, report);
    if (!IsOriginalOf(doc, places, plan)) return MDF_NOTTHEORIGINAL;
    // Every link once, around the translation of its text: a link the
    // original paragraph has once, which the translation cut in two around
    // a word it moved in among the link's words, takes that word in. Only
    // paragraphs that change are copied.
    std::map<std::string, std::map<std::string, int>> links;  // anchor: target: links
    for (const Paragraph& p : places.paragraphs)
        if (!p.anchor.empty() && !links.count(p.anchor)) links.emplace(p.anchor, LinkCounts(p));
    places = Document{};
    std::deque<Paragraph> joined;
    for (Placement& place : plan) {
        const auto counts = links.find(place.anchor);
        if (counts == links.end() || counts->second.empty() || place.texts.empty()) continue;
        Paragraph copy = *place.texts.front();
        if (!KeepLinksWhole(copy, counts->second)) continue;
        joined.push_back(std::move(copy));
        place.texts.front() = &joined.back();
    }
    std::vector<std::string> missed;
    const int32_t code = walk.Write(doc.package, plan, out, missed);
    if (code != MDF_OK) {
        out.clear();
        return code == MDF_WRITEFAILED || code == MDF_MEMORYALLOCERROR ? code : MDF_PACKAGEUNUSABLE;
    }
    report.pairs += walk.Merged();
    if (!missed.empty()) {
        const std::set<std::string> lost(missed.begin(), missed.end());
        for (const Placement& place : plan) {
            if (!lost.count(place.anchor)) continue;
            if (place.texts.empty()) --report.emptied;
            report.unplaced += static_cast<int>(place.texts.size());
        }
    }
    // A file whose main part does not read is no document: never one said
    // to be saved.
    if (!walk.Check(out)) {
        out.clear();
        return MDF_PACKAGEUNUSABLE;
    }
    return MDF_OK;
}

}  // namespace mdfconv
