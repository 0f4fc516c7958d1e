// Writes a translated document back into the RTF file it was read from:
// the reader's walk finds each paragraph's text in the file again (by the
// anchor it gave the paragraph). A paragraph the translation left as it
// was is left as it was; in one it changed, the merger (MergePairs) puts
// the translation back into the paragraph's pairs (its links and looks),
// and each run it gives takes the place of the file's run of its format
// and pair (its text tokens replaced where they stand, so that it keeps
// the look it had by writing nothing new),
// and a run with no such place left is written where the translation puts
// it, in a group of its own only where its look differs from the one in
// force there. Every other byte of the file (groups of every kind, shapes,
// pictures, list tables, section set-up, the formatting words around the
// text) stays as it was.
#include "platform/convert/RtfFormat.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/RtfTrace.h"
#include "platform/convert/WriteBack.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mdfconv {
namespace {

// The paragraph number an anchor names, 0 for none.
size_t RtfAnchorNumber(const std::string& anchor) {
    if (anchor.empty() || anchor.size() > 9 || anchor.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<size_t>(std::strtoul(anchor.c_str(), nullptr, 10));
}

// A state of character formatting (RtfTraces::states) by what each word
// sets: the property's last word as written, words that set nothing
// (\b0, \cf0, \ulnone) left out; and the words that name a kind of text
// and its font (\rtlch, \af1, ...) in order.
struct Formatting {
    std::map<std::string, std::string> words;
    std::string ordered;
};

// The property a control word sets: the underlines are one, raising and
// lowering another.
std::string PropertyOf(std::string_view name) {
    static constexpr const char* kUnderlines[] = {"ul",     "uld",     "uldb",     "ulw",     "ulth",
                                                  "uldash", "ulwave",  "uldashd",  "uldashdd", "ulhwave",
                                                  "ululdbwave", "ulthd", "ulthdash", "ulnone"};
    if (std::find(std::begin(kUnderlines), std::end(kUnderlines), name) != std::end(kUnderlines)) return "ul";
    if (name == "super" || name == "sub" || name == "nosupersub") return "supersub";
    if (name == "up" || name == "dn") return "updn";
    return std::string(name);
}

// What turns a property off where the text around has it on; empty for
// one that needs nothing (a language, a revision's number).
std::string OffWord(const std::string& property, int defaultFont) {
    static const std::map<std::string, std::string> kOff = {
        {"b", "\\b0"},           {"i", "\\i0"},           {"ul", "\\ulnone"},       {"ulc", "\\ulc0"},
        {"strike", "\\strike0"}, {"striked", "\\striked0"}, {"caps", "\\caps0"},    {"scaps", "\\scaps0"},
        {"v", "\\v0"},           {"outl", "\\outl0"},     {"shad", "\\shad0"},      {"embo", "\\embo0"},
        {"impr", "\\impr0"},     {"supersub", "\\nosupersub"}, {"updn", "\\up0"},   {"cf", "\\cf0"},
        {"cb", "\\cb0"},         {"highlight", "\\highlight0"}, {"chcbpat", "\\chcbpat0"},
        {"chcfpat", "\\chcfpat0"}, {"chshdng", "\\chshdng0"}, {"expnd", "\\expnd0"}, {"expndtw", "\\expndtw0"},
        {"kerning", "\\kerning0"}, {"charscalex", "\\charscalex100"}, {"noproof", "\\noproof0"},
        {"webhidden", "\\webhidden0"}, {"fs", "\\fs24"},
    };
    if (property == "f") return defaultFont >= 0 ? "\\f" + std::to_string(defaultFont) : std::string();
    const auto off = kOff.find(property);
    return off == kOff.end() ? std::string() : off->second;
}

// Whether a word as written sets nothing: its property's off form, or a
// switch given 0.
bool SetsNothing(const std::string& property, std::string_view word, std::string_view name) {
    if (name == "ulnone" || name == "nosupersub") return true;
    const size_t digits = name.size() + 1;
    if (digits == word.size()) return false;
    const std::string_view number = word.substr(digits);
    if (property == "charscalex") return number == "100";
    if (property == "f" || property == "fs" || property == "lang" || property == "langfe" || property == "cs")
        return false;
    return number == "0";
}

Formatting FormattingOf(std::string_view state) {
    static constexpr const char* kInOrder[] = {"rtlch", "ltrch", "loch", "hich", "dbch", "fcs",
                                               "af",    "afs",   "ab",   "ai",   "alang"};
    Formatting f;
    for (size_t at = state.find('\\'); at != std::string_view::npos;) {
        const size_t next = state.find('\\', at + 1);
        const std::string_view word = state.substr(at, next == std::string_view::npos ? next : next - at);
        size_t letters = 1;
        while (letters < word.size() && std::isalpha(static_cast<unsigned char>(word[letters]))) ++letters;
        const std::string_view name = word.substr(1, letters - 1);
        at = next;
        if (std::find(std::begin(kInOrder), std::end(kInOrder), name) != std::end(kInOrder)) {
            f.ordered += word;
            continue;
        }
        const std::string property = PropertyOf(name);
        if (SetsNothing(property, word, name)) f.words.erase(property);
        else f.words[property] = std::string(word);
    }
    return f;
}

// The words that make text where `have` is in force look as text where
// `want` is.
std::string FormattingChange(const Formatting& want, const Formatting& have, int defaultFont) {
    std::string words;
    for (const auto& [property, word] : want.words) {
        const auto had = have.words.find(property);
        if (had == have.words.end() || had->second != word) words += word;
    }
    for (const auto& [property, word] : have.words) {
        if (!want.words.count(property)) words += OffWord(property, defaultFont);
    }
    if (!want.ordered.empty() && want.ordered != have.ordered) words += want.ordered;
    return words;
}

// The words that make a run of `have`'s format into one of `want`'s, where
// the file has no run of `want`'s format.
std::string FormatChange(const Format& want, const Format& have, const RtfTraces& traces) {
    std::string words;
    if (SameCarriedFormat(want, have)) return words;
    if (want.bold != have.bold) words += want.bold ? "\\b" : "\\b0";
    if (want.italic != have.italic) words += want.italic ? "\\i" : "\\i0";
    if (want.underline != have.underline) words += want.underline ? "\\ul" : "\\ulnone";
    if (want.baseline != have.baseline) {
        words += want.baseline == Baseline::Superscript ? "\\super"
                 : want.baseline == Baseline::Subscript ? "\\sub"
                                                        : "\\nosupersub";
    }
    if (want.face != have.face && !want.face.empty()) {
        const auto font = traces.fonts.find(want.face);
        if (font != traces.fonts.end()) words += "\\f" + std::to_string(font->second);
    }
    if (want.halfPoints != have.halfPoints && want.halfPoints > 0) words += "\\fs" + std::to_string(want.halfPoints);
    return words;
}

// Whether RTF bytes end in \* (not an escaped backslash and a star), but
// for the blanks, line ends and NULs after it, which leave it pending.
bool IsPassedOver(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\0'; }

bool EndsInStar(std::string_view bytes) {
    while (!bytes.empty() && IsPassedOver(bytes.back())) bytes.remove_suffix(1);
    if (bytes.size() < 2 || bytes.back() != '*') return false;
    size_t slashes = 0;
    while (slashes + 1 < bytes.size() && bytes[bytes.size() - 2 - slashes] == '\\') ++slashes;
    return slashes % 2 == 1;
}

// A paragraph's runs as they read: text of one format as one run, no
// empty text.
std::vector<Run> Compared(const std::vector<Run>& runs) {
    std::vector<Run> out;
    for (const Run& r : runs) {
        if (r.kind == RunKind::Text && r.text.empty()) continue;
        if (!out.empty() && r.kind == RunKind::Text && out.back().kind == RunKind::Text &&
            SameCarriedFormat(out.back().format, r.format))
            out.back().text += r.text;
        else
            out.push_back(r);
    }
    return out;
}

bool SameRuns(const Paragraph& a, const Paragraph& b) {
    const std::vector<Run> x = Compared(a.runs), y = Compared(b.runs);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const Run& r, const Run& s) {
        return r.kind == s.kind && SameCarriedFormat(r.format, s.format) && r.text == s.text && r.object == s.object &&
               r.item == s.item;
    });
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\xA0'; }

// What one run of a paragraph is written as: its text, in a group of its
// own only where its look differs from the one in force where it goes;
// its words and blanks as the file writes them where it does so
// differently (RtfSpelling).
class RtfRunWriter {
public:
    RtfRunWriter(const RtfTraces& traces, const RtfParagraphTrace& t) : m_traces(traces), m_t(t) {}

    void Run(std::string& out, const mdfconv::Run& r, const RtfContext& where) const {
        if (r.text.empty()) return;
        const RtfPiece* look = LookOf(r.format);
        std::string words = FormattingChange(FormattingAt(look ? look->context.state : -1),
                                             FormattingAt(where.state), m_traces.defaultFont);
        words += FormatChange(r.format, look ? look->format : Format{}, m_traces);
        if (words.empty()) {
            Text(out, r.text, where);
            return;
        }
        out += '{';
        out += words;
        out += ' ';
        Text(out, r.text, where);
        out += '}';
    }

    void Text(std::string& out, std::string_view text, const RtfContext& where) const {
        for (size_t at = 0; at < text.size();) {
            // A blank alone, or the characters up to the next blank.
            size_t end = at;
            if (IsBlank(text[at])) {
                end = at + 1;
            } else {
                while (end < text.size() && !IsBlank(text[end])) {
                    size_t next = end;
                    (void)NextTextChar(text, next);
                    end = next;
                }
            }
            Word(out, text.substr(at, end - at), where);
            at = end;
        }
    }

private:
    // A word as the file spells it, else (its edge signs apart) its core
    // as the file spells it, else as AppendRtfText writes it.
    void Word(std::string& out, std::string_view word, const RtfContext& where) const {
        if (Spelt(out, word, where)) return;
        std::vector<size_t> at;
        std::vector<bool> sign;
        for (size_t pos = 0; pos < word.size();) {
            at.push_back(pos);
            sign.push_back(IsRtfEdgeSign(NextTextChar(word, pos)));
        }
        size_t first = 0, last = sign.size();
        while (first < last && sign[first]) ++first;
        while (last > first && sign[last - 1]) --last;
        const size_t begin = first < at.size() ? at[first] : word.size();
        const size_t end = last < at.size() ? at[last] : word.size();
        if (first < last && (first > 0 || last < sign.size())) {
            std::string core;
            if (Spelt(core, word.substr(begin, end - begin), where)) {
                AppendRtfText(out, word.substr(0, begin), true, where.uc, where.codePage);
                out += core;
                AppendRtfText(out, word.substr(end), true, where.uc, where.codePage);
                return;
            }
        }
        AppendRtfText(out, word, true, where.uc, where.codePage);
    }

    // The word as the file spelt it, or spelt a word that differs from it
    // in its capitals only: the characters that differ as AppendRtfText
    // writes them, what followed them (an optional hyphen) kept.
    bool Spelt(std::string& out, std::string_view word, const RtfContext& where) const {
        auto spelt = m_t.spellings.find(std::string(word));
        if (spelt == m_t.spellings.end()) {
            const auto folded = m_t.foldedSpellings.find(RtfFoldedWord(word));
            if (folded != m_t.foldedSpellings.end()) spelt = m_t.spellings.find(folded->second);
        }
        if (spelt == m_t.spellings.end() || spelt->second.uc != where.uc || spelt->second.codePage != where.codePage)
            return false;
        const RtfSpelling& s = spelt->second;
        if (spelt->first == word) {
            out += s.bytes;
            return true;
        }
        std::string written;
        size_t at = 0, was = 0;
        for (size_t i = 0; i < s.starts.size(); ++i) {
            if (at >= word.size() || was >= spelt->first.size()) return false;
            const size_t charAt = at, charWas = was;
            (void)NextTextChar(word, at);
            (void)NextTextChar(spelt->first, was);
            const size_t next = i + 1 < s.starts.size() ? s.starts[i + 1] : s.length;
            if (word.substr(charAt, at - charAt) == std::string_view(spelt->first).substr(charWas, was - charWas)) {
                written.append(s.bytes, s.starts[i], next - s.starts[i]);
                continue;
            }
            AppendRtfText(written, word.substr(charAt, at - charAt), true, where.uc, where.codePage);
            if (EndsInControlWord(written) && s.ownEnds[i] < next) written += ' ';
            written.append(s.bytes, s.ownEnds[i], next - s.ownEnds[i]);
        }
        if (at != word.size()) return false;
        if (EndsInControlWord(written)) written += ' ';
        out += written;
        return true;
    }

    // The file's run whose look a run of `format` takes: the first of
    // those most alike, its own look (Format::look) counting most.
    const RtfPiece* LookOf(const Format& format) const {
        for (const auto& [known, piece] : m_looks)
            if (SameCarriedFormat(known, format)) return piece;
        const RtfPiece* best = nullptr;
        int fewest = 0;
        for (const RtfPiece& piece : m_t.pieces) {
            if (piece.text.empty()) continue;
            const int differences = Differences(piece.format, format);
            if (!best || differences < fewest) {
                best = &piece;
                fewest = differences;
            }
            if (differences == 0) break;
        }
        m_looks.emplace_back(format, best);
        return best;
    }

    // How far two formats' looks lie apart: 0 for the same look (whatever
    // the place of the text says: its link, field and element).
    static int Differences(const Format& a, const Format& b) {
        Format x = a;
        x.link = b.link;
        x.field = b.field;
        x.item = b.item;
        if (SameCarriedFormat(x, b)) return 0;
        Format fontA, fontB;
        fontA.face = a.face;
        fontA.halfPoints = a.halfPoints;
        fontB.face = b.face;
        fontB.halfPoints = b.halfPoints;
        return 1 + (a.look != b.look ? 8 : 0) + (a.bold != b.bold) + (a.italic != b.italic) +
               (a.underline != b.underline) + (a.code != b.code) + (a.baseline != b.baseline) +
               !SameCarriedFormat(fontA, fontB);
    }

    Formatting FormattingAt(int state) const {
        if (state < 0 || static_cast<size_t>(state) >= m_traces.states.size()) return {};
        return FormattingOf(m_traces.states[static_cast<size_t>(state)]);
    }

    const RtfTraces& m_traces;
    const RtfParagraphTrace& m_t;
    mutable std::vector<std::pair<Format, const RtfPiece*>> m_looks;  // LookOf's answers so far
};

// What goes into one place of a paragraph (the text after an element, or
// a field's shown text), in the translation's order: runs, and fields
// moved there whole.
struct Entry {
    const Run* run = nullptr;
    std::string bytes;
};

// The file's runs of one place (the text after an element, or a field's
// shown text), taken in order by the translation's runs of their format.
class PieceQueue {
public:
    PieceQueue() = default;
    explicit PieceQueue(std::vector<const RtfPiece*> pieces) : m_pieces(std::move(pieces)) {
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            if (m_pieces[i]->text.empty()) continue;
            auto same = Of(m_pieces[i]->format);
            if (same == m_byFormat.end()) same = m_byFormat.insert(m_byFormat.end(), {m_pieces[i]->format, {}});
            same->second.push_back(i);
        }
    }

    // The first run of `format` after the one taken last, taken, for a
    // translated run of `size` bytes of text; with the runs of the same
    // format that follow it where their text together is as long (runs an
    // MDF file carries as one). Empty when there is none.
    std::vector<const RtfPiece*> Take(const Format& format, size_t size) {
        const auto same = Of(format);
        if (same == m_byFormat.end()) return {};
        const auto at = std::lower_bound(same->second.begin(), same->second.end(), m_next);
        if (at == same->second.end()) return {};
        std::vector<const RtfPiece*> taken{m_pieces[*at]};
        size_t total = m_pieces[*at]->text.size(), next = *at + 1;
        while (total < size && next < m_pieces.size() && SameCarriedFormat(m_pieces[next]->format, format))
            total += m_pieces[next++]->text.size();
        if (total == size && next > *at + 1) {
            taken.assign(m_pieces.begin() + static_cast<std::ptrdiff_t>(*at),
                         m_pieces.begin() + static_cast<std::ptrdiff_t>(next));
            m_next = next;
        } else {
            m_next = *at + 1;
        }
        return taken;
    }

    const std::vector<const RtfPiece*>& Pieces() const { return m_pieces; }

private:
    std::vector<std::pair<Format, std::vector<size_t>>>::iterator Of(const Format& format) {
        return std::find_if(m_byFormat.begin(), m_byFormat.end(),
                            [&](const auto& f) { return SameCarriedFormat(f.first, format); });
    }

    std::vector<const RtfPiece*> m_pieces;
    std::vector<std::pair<Format, std::vector<size_t>>> m_byFormat;  // the runs of each format, in order
    size_t m_next = 0;
};

// A paragraph's translation as the merger puts it back into the pairs of
// the original (links, looks): its runs in the merger's order, each naming
// the innermost pair around it, a link's text the link of its pair; the
// file's runs of each pair take them (PieceQueue).
std::vector<Run> MergedRuns(const Paragraph& original, const std::vector<Run>& translation, MergeReport& report) {
    const std::map<int, std::string> targets = LinkTargets(original);
    std::map<int, Format> looks;  // a look pair: the format of its text
    for (const Run& r : original.runs) {
        const auto k = static_cast<size_t>(r.format.look - 1);
        if (r.kind == RunKind::Text && k < original.pairs.size() && original.pairs[k].kind == PairKind::Look)
            looks.emplace(r.format.look, r.format);
    }
    std::vector<Run> runs;
    std::vector<int> open;
    std::set<int> fields;  // the fields whose shown text is placed
    auto place = [&](Run r) {
        const int pair = open.empty() ? 0 : open.back();
        // A word the merger put into a look it was not in takes that look.
        if (const auto look = looks.find(pair); look != looks.end() && r.format.look != pair) {
            Format f = look->second;
            f.link = r.format.link;
            f.field = r.format.field;
            f.item = r.format.item;
            r.format = std::move(f);
        }
        r.format.look = pair;
        if (!original.pairs.empty()) {
            r.format.link.clear();
            for (const int pair : open) {
                const auto target = targets.find(pair);
                if (target != targets.end()) r.format.link = target->second;
            }
        }
        if (!runs.empty() && r.kind == RunKind::Text && r.format.item == 0 && runs.back().kind == RunKind::Text &&
            runs.back().format == r.format)
            runs.back().text += r.text;
        else
            runs.push_back(std::move(r));
    };
    for (const MergeEvent& e : MergePairs(original, translation, report)) {
        switch (e.step) {
        case MergeStep::Open: open.push_back(e.pair); break;
        case MergeStep::Close:
            if (!open.empty()) open.pop_back();
            break;
        case MergeStep::Text: {
            Run r = *e.run;
            r.text = e.text;
            place(std::move(r));
            break;
        }
        case MergeStep::Item: {
            // A field's shown text is all of the field's: its runs (on both
            // sides of a field inside it, say) come where the merger puts
            // the field.
            const int field = e.run->kind == RunKind::Text ? e.run->format.item : 0;
            const bool ofTranslation = e.run >= translation.data() && e.run < translation.data() + translation.size();
            if (field <= 0 || !ofTranslation) {
                place(*e.run);
                break;
            }
            if (!fields.insert(field).second) break;
            for (const Run& r : translation) {
                if (r.kind == RunKind::Text && r.format.item == field) place(r);
            }
            break;
        }
        }
    }
    return runs;
}

class RtfSplicer {
public:
    RtfSplicer(std::string_view file, const RtfTraces& traces) : m_file(file), m_traces(traces) {}

    // The paragraph of trace `t`, read as `original`, holds `own` (null:
    // the project deleted it) and, after it, the paragraphs the project
    // made after it. One the translation left as it was stays as it was.
    void Paragraph(const RtfParagraphTrace& t, const mdfconv::Paragraph* original, const mdfconv::Paragraph* own,
                   const std::vector<const mdfconv::Paragraph*>& after) {
        if (own && after.empty() && original && SameRuns(*own, *original)) return;
        const size_t cuts = m_cuts.size(), inserts = m_inserts.size();
        std::vector<std::pair<size_t, size_t>> kept;
        RtfRunWriter writer(m_traces, t);
        if (own && original) {
            const std::vector<Run> runs = PairsOfOlderLooks(*original, OlderLooks{t.pairKeys, {}}, own->runs);
            Runs(t, writer, MergedRuns(*original, runs, m_merged), kept);
        } else if (own) {
            Runs(t, writer, own->runs, kept);
        }
        CutText(t.text, kept);
        CutEmptiedGroups(t, cuts, inserts);
        for (const mdfconv::Paragraph* p : after) {
            std::string text = "\\par ";
            for (const Run& r : p->runs) {
                if (r.kind == RunKind::Text) writer.Run(text, r, t.endContext);
            }
            Insert(t.end, text, t.endContext);
        }
        // The text for readers without Unicode is written again from the
        // text Unicode readers show, where that changed.
        for (const RtfMirror& m : t.mirrors) {
            if (Touches(m.sourceBegin, m.sourceEnd, cuts, inserts)) m_mirrors.push_back(m);
        }
    }

    // The file with the cuts made and the insertions put in; what goes in
    // at a place comes before what is cut from there.
    std::string Result() {
        std::stable_sort(m_inserts.begin(), m_inserts.end(),
                         [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
        std::sort(m_cuts.begin(), m_cuts.end(), [](const Cut& a, const Cut& b) { return a.begin < b.begin; });
        if (!m_mirrors.empty()) {
            std::vector<Insertion> copies;
            for (const RtfMirror& m : m_mirrors) {
                m_cuts.push_back(Cut{m.copyBegin + 1, m.copyEnd - 1});
                copies.push_back(Insertion{m.copyBegin + 1, Spliced(m.sourceBegin, m.sourceEnd)});
            }
            m_mirrors.clear();
            m_inserts.insert(m_inserts.end(), copies.begin(), copies.end());
            return Result();
        }
        return Spliced(0, m_file.size());
    }

    // What the merger changed of the translations written so far.
    const MergeReport& Merged() const { return m_merged; }

private:
    struct Cut {
        size_t begin, end;
    };
    struct Insertion {
        size_t at;
        std::string text;
        // What is in force where it goes, when that is known (text written
        // anew): how a \u it begins with may be written otherwise.
        std::optional<RtfContext> context = std::nullopt;
    };
    // Where text goes, with what is in force there.
    struct Place {
        size_t at = 0;
        RtfContext context;
    };

    void Insert(size_t at, std::string text, const RtfContext& context) {
        if (!text.empty()) m_inserts.push_back(Insertion{std::min(at, m_file.size()), std::move(text), context});
    }

    // Bytes [from, to) of the file as written (cuts and insertions sorted),
    // with what goes in at `to`.
    std::string Spliced(size_t from, size_t to) const {
        std::string out;
        out.reserve(to - from);
        size_t insert = static_cast<size_t>(
            std::lower_bound(m_inserts.begin(), m_inserts.end(), from,
                             [](const Insertion& i, size_t at) { return i.at < at; }) -
            m_inserts.begin());
        size_t cut = 0;
        while (cut < m_cuts.size() && m_cuts[cut].end <= from) ++cut;
        size_t at = from;
        bool seam = false;  // what comes next did not follow what went before in the file
        for (;;) {
            while (insert < m_inserts.size() && m_inserts[insert].at <= at && m_inserts[insert].at <= to) {
                const Insertion& i = m_inserts[insert++];
                out.append(i.text, Join(out, i.text, i.context), std::string::npos);
                seam = true;
            }
            if (cut < m_cuts.size() && m_cuts[cut].begin <= at) {
                at = std::max(at, std::min(m_cuts[cut++].end, to));
                seam = true;
                continue;
            }
            if (at >= to) break;
            size_t next = to;
            if (insert < m_inserts.size()) next = std::min(next, std::max(m_inserts[insert].at, at));
            if (cut < m_cuts.size()) next = std::min(next, m_cuts[cut].begin);
            if (seam) Join(out, m_file.substr(at, next - at));
            seam = false;
            out.append(m_file.substr(at, next - at));
            at = next;
        }
        return out;
    }

    // Where bytes that did not follow each other in the file meet: a
    // control word the next bytes would run on into ends with its blank,
    // and a \* that would name a control word they begin with names
    // nothing: the next bytes' first character, a \u of one that the code
    // page in force (`context`, where known) has in one byte, is written as
    // that byte (\'hh), else an empty group stands between them. A control
    // symbol (\'hh, \\, \{) names nothing and needs neither. Answers how
    // many of the next bytes it wrote in its own way.
    size_t Join(std::string& out, std::string_view next, const std::optional<RtfContext>& context = {}) const {
        if (next.empty()) return 0;
        const unsigned char c = static_cast<unsigned char>(next.front());
        if (EndsInControlWord(out) && (std::isalnum(c) || c == ' ' || c == '-')) {
            out += ' ';
            return 0;
        }
        size_t blanks = 0;
        while (blanks < next.size() && IsPassedOver(next[blanks])) ++blanks;
        next.remove_prefix(blanks);
        if (next.size() < 2 || next.front() != '\\' || !(std::isalpha(static_cast<unsigned char>(next[1])) || next[1] == '*') || !EndsInStar(out))
            return 0;
        if (context && blanks == 0) {
            if (const size_t length = ByteOfUnicode(out, next, *context)) return length;
        }
        out += "{}";
        return 0;
    }

    // Where `next` begins with a \u as AppendRtfText writes it (the number,
    // then the fallback `context` asks for), of a character that the code
    // page has in one byte: appends that byte as \'hh and answers how many
    // bytes of `next` it stands for; else 0.
    size_t ByteOfUnicode(std::string& out, std::string_view next, const RtfContext& context) const {
        if (next.compare(0, 2, "\\u") != 0) return 0;
        size_t at = 2;
        const bool negative = at < next.size() && next[at] == '-';
        if (negative) ++at;
        long value = 0;
        const size_t digits = at;
        while (at < next.size() && at - digits < 6 && std::isdigit(static_cast<unsigned char>(next[at])))
            value = value * 10 + (next[at++] - '0');
        if (at == digits || value > 65535) return 0;
        if (negative) value = 65536 - value;
        if (context.uc == 0) {
            if (at < next.size() && next[at] == ' ') ++at;
        } else {
            for (int k = 0; k < context.uc; ++k, at += 4)
                if (next.compare(at, 4, "\\'3f") != 0) return 0;
        }
        if (value < 0x80 || context.codePage <= 0) return 0;
        for (unsigned b = 0x80; b <= 0xFF; ++b) {
            uint32_t code = 0;
            const char byte = static_cast<char>(b);
            if (CodePageDecoder::IsLeadByte(context.codePage, static_cast<unsigned char>(b)) ||
                !m_decoder.Decode(context.codePage, std::string_view(&byte, 1), code) || code != static_cast<uint32_t>(value))
                continue;
            static const char kHex[] = "0123456789abcdef";
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 15];
            return at;
        }
        return 0;
    }

    // Whether the paragraph being written cut or put in anything in
    // [begin, end].
    bool Touches(size_t begin, size_t end, size_t cuts, size_t inserts) const {
        for (size_t i = cuts; i < m_cuts.size(); ++i)
            if (m_cuts[i].begin < end && m_cuts[i].end > begin) return true;
        for (size_t i = inserts; i < m_inserts.size(); ++i)
            if (m_inserts[i].at >= begin && m_inserts[i].at <= end) return true;
        return false;
    }

    // Cuts the text tokens but for those of the runs kept as they were.
    void CutText(const std::vector<std::pair<size_t, size_t>>& text, std::vector<std::pair<size_t, size_t>> kept) {
        std::sort(kept.begin(), kept.end());
        size_t k = 0;
        for (auto [begin, end] : text) {
            while (k < kept.size() && kept[k].second <= begin) ++k;
            for (size_t i = k; i < kept.size() && kept[i].first < end; ++i) {
                if (kept[i].first > begin) m_cuts.push_back(Cut{begin, kept[i].first});
                begin = std::max(begin, kept[i].second);
            }
            if (begin < end) m_cuts.push_back(Cut{begin, end});
        }
    }

    // The groups of the paragraph's text that the translation emptied: a
    // group that holds nothing but character formatting words, blanks and
    // text taken out, and into which nothing goes, is cut whole, and so in
    // turn is the group around it where that is left as empty. A look whose
    // words the translation moved leaves nothing where it stood; a group
    // the file had empty holds no text and stays. `cuts` and `inserts`: the
    // paragraph's first cut and insertion.
    void CutEmptiedGroups(const RtfParagraphTrace& t, size_t cuts, size_t inserts) {
        // What the paragraph cuts, as ranges that do not overlap: where
        // each begins, where it ends.
        std::map<size_t, size_t> cut;
        auto add = [&cut](size_t begin, size_t end) {
            auto at = cut.upper_bound(begin);
            if (at != cut.begin() && std::prev(at)->second >= begin) {
                --at;
                begin = at->first;
                end = std::max(end, at->second);
                at = cut.erase(at);
            }
            while (at != cut.end() && at->first <= end) {
                end = std::max(end, at->second);
                at = cut.erase(at);
            }
            cut.emplace(begin, end);
        };
        for (size_t i = cuts; i < m_cuts.size(); ++i) add(m_cuts[i].begin, m_cuts[i].end);
        // The end of the cut holding byte `at`, 0 for none.
        auto cutEnd = [&cut](size_t at) -> size_t {
            auto next = cut.upper_bound(at);
            if (next == cut.begin()) return 0;
            --next;
            return at < next->second ? next->second : 0;
        };
        auto cutBegin = [&cut](size_t at) -> size_t {
            auto next = cut.upper_bound(at);
            --next;
            return next->first;
        };
        for (const RtfPiece& piece : t.pieces) {
            for (size_t at = piece.Begin(); cutEnd(at) != 0;) {
                const std::optional<Cut> group = EmptiedGroup(t, at, cutEnd, cutBegin, inserts);
                if (!group) break;
                m_cuts.push_back(*group);
                add(group->begin, group->end);
                at = group->begin;
            }
        }
    }

    // The group around the cut byte `at` where it holds nothing but cut
    // bytes, character formatting words and blanks, nothing goes into it
    // and the paragraph does not end in it: [its "{", past its "}").
    template <typename CutEnd, typename CutBegin>
    std::optional<Cut> EmptiedGroup(const RtfParagraphTrace& t, size_t at, const CutEnd& cutEnd,
                                    const CutBegin& cutBegin, size_t inserts) const {
        const size_t n = m_file.size();
        // Back to the "{" over words and cut bytes; the words are read
        // forward below.
        size_t open = at;
        for (;;) {
            if (open == 0) return std::nullopt;
            if (cutEnd(open - 1) != 0) {
                open = cutBegin(open - 1);
                continue;
            }
            const char c = m_file[open - 1];
            if (c == '{') {
                --open;
                break;
            }
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '\\' && !IsPassedOver(c))
                return std::nullopt;
            --open;
        }
        size_t slashes = 0;
        while (open > slashes && m_file[open - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 1) return std::nullopt;
        size_t i = open + 1;
        while (i < n && m_file[i] != '}') {
            if (const size_t end = cutEnd(i)) {
                i = end;
            } else if (IsPassedOver(m_file[i])) {
                ++i;
            } else if (m_file[i] == '\\') {
                size_t end = i + 1;
                while (end < n && std::isalpha(static_cast<unsigned char>(m_file[end]))) ++end;
                const std::string_view name = m_file.substr(i + 1, end - i - 1);
                if (name != "plain" && !IsRtfCharacterWord(name)) return std::nullopt;
                if (end < n && m_file[end] == '-') ++end;
                while (end < n && std::isdigit(static_cast<unsigned char>(m_file[end]))) ++end;
                i = end;
            } else {
                return std::nullopt;
            }
        }
        if (i >= n || (t.end > open && t.end <= i)) return std::nullopt;
        for (size_t k = inserts; k < m_inserts.size(); ++k)
            if (m_inserts[k].at > open && m_inserts[k].at <= i) return std::nullopt;
        return Cut{open, i + 1};
    }

    // The runs of a paragraph at their places: text after the element the
    // run follows (elements keep their places and order), the shown text
    // of a field inside the field. Text after an element that the
    // translation puts before one met earlier stays after the later one.
    void Runs(const RtfParagraphTrace& t, const RtfRunWriter& writer, const std::vector<Run>& translation,
              std::vector<std::pair<size_t, size_t>>& kept) {
        // Tokens of text that give no text (an optional hyphen alone
        // between control words) are no run's to take: they stay as the
        // file wrote them.
        for (const RtfPiece& piece : t.pieces) {
            if (piece.text.empty())
                for (const RtfStretch& s : piece.stretches) kept.emplace_back(s.begin, s.end);
        }
        const std::vector<Run> edged = EdgesOutside(t, translation);
        // The file's runs of each place: after an element, inside a field.
        std::map<size_t, PieceQueue> ofSegment;
        std::map<int, PieceQueue> ofField;
        {
            std::map<size_t, std::vector<const RtfPiece*>> segmentPieces;
            std::map<int, std::vector<const RtfPiece*>> fieldPieces;
            for (const RtfPiece& piece : t.pieces) {
                if (piece.field > 0) fieldPieces[piece.field].push_back(&piece);
                else segmentPieces[piece.segment].push_back(&piece);
            }
            for (auto& [s, pieces] : segmentPieces) ofSegment.emplace(s, PieceQueue(std::move(pieces)));
            for (auto& [f, pieces] : fieldPieces) ofField.emplace(f, PieceQueue(std::move(pieces)));
        }
        // The elements the translation does not show (a field without
        // text): text may pass them to take the file's run of its format
        // after them, as the text of the original did.
        std::vector<bool> unseen(static_cast<size_t>(t.items) + 1, true);
        for (const Run& r : edged) {
            for (const int item : {r.item, r.format.item})
                if (item > 0 && item <= t.items) unseen[static_cast<size_t>(item)] = false;
        }
        for (const RtfPiece& piece : t.pieces)
            if (piece.field > 0 && piece.field <= t.items) unseen[static_cast<size_t>(piece.field)] = false;
        const std::vector<Run> runs = SplitPastUnseen(t, edged, unseen);
        std::map<size_t, PieceQueue> planned = ofSegment;  // what the text of each place will take
        std::map<size_t, std::vector<Entry>> segments;  // the text after element k
        std::map<int, std::vector<Entry>> inside;        // the shown text of field k
        size_t segment = 0;
        std::map<int, std::string> moves;            // a field moved: its group so far
        std::vector<std::pair<int, size_t>> moving;  // the fields moved, and after which element
        std::string link;                            // the link of the run before
        std::map<std::string, int> linkField;        // a link: the field its text last went into
        for (const Run& r : runs) {
            if (r.kind == RunKind::Image || r.kind == RunKind::NoteRef) {
                // The run stands for an element of the paragraph: the text
                // after it follows the element.
                if (r.item > 0 && r.item <= t.items) segment = std::max(segment, static_cast<size_t>(r.item));
                continue;
            }
            if (r.kind != RunKind::Text) continue;
            // A moved field ends when a run of other text follows it.
            if (!moving.empty() && r.format.link != link) EndMove(t, moves, moving, segments);
            int number = r.format.item;
            if (number == 0 && !r.format.link.empty()) {
                // A link's text goes into the next field of that link, the
                // runs of one link together into one.
                int& last = linkField[r.format.link];
                if (r.format.link != link) {
                    for (const auto& [n, target] : t.links) {
                        if (target == r.format.link && n > last) {
                            last = n;
                            break;
                        }
                    }
                }
                number = last;
            }
            link = r.format.link;
            const RtfPiece* shown = number > 0 ? FirstPieceOf(t, number) : nullptr;
            if (shown && !r.format.link.empty() &&
                (moves.count(number) || (static_cast<size_t>(number) < segment && Movable(t, number)))) {
                // A link the translation puts after text that stood after
                // it moves there whole, its text in it; text of it the
                // translation puts elsewhere again stays there, without it.
                const auto [begin, end] = t.fields.at(number);
                (void)end;
                if (!moves.count(number)) {
                    m_cuts.push_back(Cut{begin, end});
                    moves[number] = m_file.substr(begin, shown->Begin() - begin);
                    moving.emplace_back(number, segment);
                }
                if (!moving.empty() && moving.back().first == number) writer.Run(moves[number], r, shown->context);
                else segments[segment].push_back(Entry{&r, {}});
                continue;
            }
            if (shown) {
                inside[number].push_back(Entry{&r, {}});
                if (number <= t.items) segment = std::max(segment, static_cast<size_t>(number));
                continue;
            }
            for (size_t s = segment;; ++s) {
                if (!planned[s].Take(r.format, r.text.size()).empty()) {
                    segment = s;
                    break;
                }
                if (s + 1 >= unseen.size() || !unseen[s + 1]) break;
            }
            segments[segment].push_back(Entry{&r, {}});
        }
        if (!moving.empty()) EndMove(t, moves, moving, segments);
        for (const auto& [s, entries] : segments) Host(t, writer, ofSegment[s], s, entries, kept);
        for (const auto& [field, entries] : inside) Host(t, writer, ofField[field], 0, entries, kept);
    }

    // The entries of one place into the file: each run into the first of
    // the place's own runs of its format not yet taken, after the one taken
    // before (its text tokens replaced, or kept where its text is the
    // translation's); a run with no such run left, and a field moved,
    // after the text written last (before the place's first run when none
    // was).
    void Host(const RtfParagraphTrace& t, const RtfRunWriter& writer, PieceQueue& queue, size_t segment,
              const std::vector<Entry>& entries, std::vector<std::pair<size_t, size_t>>& kept) {
        const std::vector<const RtfPiece*>& pieces = queue.Pieces();
        bool placed = false;
        Place place;
        for (const Entry& entry : entries) {
            const std::vector<const RtfPiece*> taken = entry.run && !entry.run->text.empty()
                                                           ? queue.Take(entry.run->format, entry.run->text.size())
                                                           : std::vector<const RtfPiece*>();
            if (!taken.empty()) {
                placed = true;
                if (taken.size() == 1) {
                    place = InPlace(writer, *taken.front(), entry.run->text, kept);
                    continue;
                }
                // Runs of the file the run's text is as long as together:
                // each takes its own share.
                size_t from = 0;
                for (const RtfPiece* piece : taken) {
                    place = InPlace(writer, *piece, std::string_view(entry.run->text).substr(from, piece->text.size()),
                                    kept);
                    from += piece->text.size();
                }
                continue;
            }
            if (!placed) {
                place = pieces.empty() ? PlaceOf(t, segment) : Place{pieces.front()->Begin(), pieces.front()->context};
                placed = true;
            }
            std::string text = entry.bytes;
            if (entry.run) writer.Run(text, *entry.run, place.context);
            Insert(place.at, std::move(text), place.context);
        }
    }

    // A translated run in the place of the file's run `piece`: a text as
    // long as the file's is written stretch by stretch where the file's
    // stood (the translation changed letters only, say), a stretch it left
    // as it was kept, and so is a character begun in one stretch and ended
    // in the next that it left; another text goes in the first stretch.
    // Answers where text after it goes.
    Place InPlace(const RtfRunWriter& writer, const RtfPiece& piece, std::string_view text,
                  std::vector<std::pair<size_t, size_t>>& kept) {
        if (text.size() != piece.text.size()) {
            std::string written;
            writer.Text(written, text, piece.stretches.front().context);
            Insert(piece.Begin(), std::move(written), piece.stretches.front().context);
            return Place{piece.Begin(), piece.stretches.front().context};
        }
        const std::string_view old = piece.text;
        const size_t n = piece.stretches.size();
        // How much of each stretch's text stays as the file wrote it: all,
        // the character it ends, or nothing.
        enum class Keep { All, Lead, None };
        std::vector<Keep> keep(n, Keep::None);
        std::vector<size_t> from(n, 0);
        for (size_t i = 0, at = 0; i < n; ++i) {
            const RtfStretch& s = piece.stretches[i];
            from[i] = at;
            const size_t to = std::max(at, std::min(s.textEnd, text.size()));
            if (text.substr(at, to - at) == old.substr(at, to - at)) keep[i] = Keep::All;
            else if (s.leadText > 0 && at + s.leadText <= to &&
                     text.substr(at, s.leadText) == old.substr(at, s.leadText))
                keep[i] = Keep::Lead;
            at = to;
        }
        for (size_t i = n; i-- > 1;) {
            if (piece.stretches[i - 1].leads && keep[i] == Keep::None) keep[i - 1] = Keep::None;
        }
        // A stretch that begins with the fallback of a \u in the stretch
        // before (RtfStretch::leadEnd): the fallback goes where its \u is
        // kept as the file wrote it, and only there. Written without it, the
        // \u would take the next character for its fallback; kept after a
        // \u written anew with a fallback of its own, it would read as text.
        std::vector<bool> endsAsWritten(n, false);  // the stretch's last character
        Place after;
        for (size_t i = 0; i < n; ++i) {
            const RtfStretch& s = piece.stretches[i];
            const size_t to = i + 1 < n ? from[i + 1] : text.size();
            const bool fallback = i > 0 && s.leadText == 0 && s.leadEnd > s.begin;
            const bool fallbackStays = fallback && endsAsWritten[i - 1];
            if (keep[i] == Keep::All) {
                kept.emplace_back(fallback && !fallbackStays ? s.leadEnd : s.begin, s.end);
                after = Place{s.end, s.context};
                endsAsWritten[i] = !fallback || s.leadEnd < s.end || fallbackStays;
                continue;
            }
            size_t at = s.begin, skip = 0;
            if (fallbackStays) {
                kept.emplace_back(s.begin, s.leadEnd);
                at = s.leadEnd;
            } else if (fallback) {
                at = s.leadEnd;
            }
            if (keep[i] == Keep::Lead) {
                kept.emplace_back(s.begin, s.leadEnd);
                at = s.leadEnd;
                skip = s.leadText;
            }
            std::string written;
            writer.Text(written, text.substr(from[i] + skip, to - from[i] - skip), s.context);
            Insert(at, std::move(written), s.context);
            after = Place{at, s.context};
        }
        return after;
    }

    // The runs of a translation with the blanks and the signs of a
    // sentence (a stop, a bracket, a quotation mark) at the edge of a run
    // of another look than the paragraph's own given to the paragraph's
    // own look, where the file's runs of that look do not begin or end
    // with such a character: a look (a colour, a highlight, a link) covers
    // its words, not the blank or the stop after them.
    static std::vector<Run> EdgesOutside(const RtfParagraphTrace& t, const std::vector<Run>& runs) {
        // What the file's runs of each look begin and end with, and how much
        // text each look has outside fields and links: the paragraph's own
        // look has the most.
        struct Look {
            Format format;
            size_t amount = 0;
            bool edge[2][2] = {};  // [begins, ends][with a blank, with a sign]
        };
        std::vector<Look> looks;
        auto lookOf = [&looks](const Format& f) {
            return std::find_if(looks.begin(), looks.end(),
                                [&](const Look& l) { return SameCarriedFormat(l.format, f); });
        };
        for (const RtfPiece& piece : t.pieces) {
            if (piece.text.empty()) continue;
            auto look = lookOf(piece.format);
            if (look == looks.end()) look = looks.insert(looks.end(), Look{piece.format});
            if (piece.field == 0 && piece.format.link.empty()) look->amount += piece.text.size();
            for (int end = 0; end < 2; ++end) {
                const char c = end ? piece.text.back() : piece.text.front();
                look->edge[end][0] |= IsBlank(c);
                look->edge[end][1] |= IsEdgeSign(c, end == 1);
            }
        }
        if (looks.empty()) return runs;
        const Format own =
            std::max_element(looks.begin(), looks.end(), [](const Look& a, const Look& b) {
                return a.amount < b.amount;
            })->format;
        std::vector<Run> out;
        auto add = [&out, &own](Run r) {
            if (r.text.empty() && r.kind == RunKind::Text) return;
            if (!out.empty() && r.kind == RunKind::Text && out.back().kind == RunKind::Text &&
                SameCarriedFormat(out.back().format, r.format) && SameCarriedFormat(r.format, own))
                out.back().text += r.text;
            else
                out.push_back(std::move(r));
        };
        for (const Run& r : runs) {
            if (r.kind != RunKind::Text || SameCarriedFormat(r.format, own)) {
                add(r);
                continue;
            }
            const auto look = lookOf(r.format);
            auto outside = [&](uint32_t c, int end) {
                const int byte = UnicodeToCp1252(c);
                const bool blank = IsRtfWordBreak(c), sign = byte > 0 && IsEdgeSign(static_cast<char>(byte), end == 1);
                const bool kept = look != looks.end() && ((blank && look->edge[end][0]) || (sign && look->edge[end][1]));
                return (blank || sign) && !kept;
            };
            std::vector<size_t> at;  // where each character begins
            std::vector<uint32_t> chars;
            for (size_t pos = 0; pos < r.text.size();) {
                at.push_back(pos);
                chars.push_back(NextTextChar(r.text, pos));
            }
            size_t first = 0, last = chars.size();
            while (first < last && outside(chars[first], 0)) ++first;
            while (last > first && outside(chars[last - 1], 1)) --last;
            const size_t begin = first < at.size() ? at[first] : r.text.size();
            const size_t end = last < at.size() ? at[last] : r.text.size();
            add(Run{own, r.text.substr(0, begin)});
            Run middle = r;
            middle.text = r.text.substr(begin, end - begin);
            add(std::move(middle));
            add(Run{own, r.text.substr(end)});
        }
        return out;
    }

    // The runs of a translation with a run of text split where it is as
    // long as the file's runs of its format that follow each other with
    // nothing but elements the translation does not show between them (a
    // field that shows nothing) together, and crosses such an element: at
    // their lengths, where characters begin, so that each part takes the
    // place of its own (text on both sides of the field, which the document
    // holds as one run, stays on both sides) rather than all of it the
    // first's.
    static std::vector<Run> SplitPastUnseen(const RtfParagraphTrace& t, const std::vector<Run>& runs,
                                            const std::vector<bool>& unseen) {
        std::vector<const RtfPiece*> text;  // the file's runs of text outside fields, in order
        for (const RtfPiece& piece : t.pieces)
            if (piece.field == 0 && !piece.text.empty()) text.push_back(&piece);
        // Whether the elements after element `from` up to element `to` are
        // all unseen.
        auto passable = [&unseen](size_t from, size_t to) {
            for (size_t k = from + 1; k <= to; ++k)
                if (k >= unseen.size() || !unseen[k]) return false;
            return true;
        };
        std::vector<Run> out;
        size_t next = 0;  // the first of the file's runs no run of the translation was matched with
        for (const Run& r : runs) {
            if (r.kind != RunKind::Text || r.format.item != 0 || !r.format.link.empty()) {
                out.push_back(r);
                continue;
            }
            size_t k = next;
            while (k < text.size() && !SameCarriedFormat(text[k]->format, r.format)) ++k;
            if (k == text.size()) {
                out.push_back(r);
                continue;
            }
            std::vector<size_t> lengths{text[k]->text.size()};
            size_t total = lengths.back(), end = k + 1;
            bool crosses = false;
            while (total < r.text.size() && end < text.size() && SameCarriedFormat(text[end]->format, r.format) &&
                   passable(text[end - 1]->segment, text[end]->segment)) {
                crosses |= text[end]->segment != text[end - 1]->segment;
                lengths.push_back(text[end]->text.size());
                total += lengths.back();
                ++end;
            }
            std::set<size_t> starts;  // where the run's characters begin
            for (size_t pos = 0; pos < r.text.size();) {
                starts.insert(pos);
                (void)NextTextChar(r.text, pos);
            }
            bool whole = true;
            for (size_t i = 0, at = 0; i + 1 < lengths.size(); ++i) whole &= starts.count(at += lengths[i]) != 0;
            if (total != r.text.size() || !crosses || !whole) {
                out.push_back(r);
                next = k + 1;
                continue;
            }
            size_t from = 0;
            for (const size_t length : lengths) {
                Run part = r;
                part.text = r.text.substr(from, length);
                out.push_back(std::move(part));
                from += length;
            }
            next = end;
        }
        return out;
    }

    // Whether a character is a sign of a sentence that stands before the
    // words it goes with (an opening bracket or quotation mark) or, at
    // the `after` end, after them (a stop, a closing one).
    static bool IsEdgeSign(char c, bool after) {
        static constexpr std::string_view kBefore = "([{\"'\x91\x93\xAB\xBF\xA1";
        static constexpr std::string_view kAfter = ".,;:!?)]}\"'\x92\x94\xBB\x85";
        return (after ? kAfter : kBefore).find(c) != std::string_view::npos;
    }

    // The first run of field `number`'s shown text.
    static const RtfPiece* FirstPieceOf(const RtfParagraphTrace& t, int number) {
        for (const RtfPiece& piece : t.pieces)
            if (piece.field == number) return &piece;
        return nullptr;
    }

    // Whether field `number` can move whole: its group and its shown text
    // are known, and what lies between the shown text's first and last
    // token opens as many groups as it closes.
    bool Movable(const RtfParagraphTrace& t, int number) const {
        const auto range = t.fields.find(number);
        if (range == t.fields.end()) return false;
        size_t first = std::string_view::npos, last = 0;
        for (const RtfPiece& piece : t.pieces) {
            if (piece.field != number) continue;
            first = std::min(first, piece.Begin());
            last = std::max(last, piece.End());
        }
        const auto [begin, end] = range->second;
        if (!(begin < first && first <= last && last < end && end <= m_file.size())) return false;
        int depth = 0;
        for (size_t i = first; i < last; ++i) {
            if (m_file[i] == '\\') ++i;
            else if (m_file[i] == '{') ++depth;
            else if (m_file[i] == '}') --depth;
        }
        return depth == 0;
    }

    // The last field moved is complete: the rest of its group after its
    // shown text, at the end of the text of its place.
    void EndMove(const RtfParagraphTrace& t, std::map<int, std::string>& moves,
                 std::vector<std::pair<int, size_t>>& moving, std::map<size_t, std::vector<Entry>>& segments) const {
        const auto [number, segment] = moving.back();
        moving.pop_back();
        const size_t end = t.fields.at(number).second;
        size_t last = 0;
        for (const RtfPiece& piece : t.pieces)
            if (piece.field == number) last = std::max(last, piece.End());
        segments[segment].push_back(Entry{nullptr, moves[number] + std::string(m_file.substr(last, end - last))});
    }

    // Where the text after element `segment` goes when it has none of its
    // own: after the text before the element, else before the text after
    // it, else before the paragraph's end. Each is a place of text in the
    // paragraph's own group, never inside another destination.
    static Place PlaceOf(const RtfParagraphTrace& t, size_t segment) {
        const RtfPiece* before = nullptr;
        for (const RtfPiece& piece : t.pieces) {
            if (piece.field != 0) continue;
            if (piece.segment < segment) before = &piece;
            else if (piece.segment > segment && !before) return Place{piece.Begin(), piece.context};
        }
        if (before) return Place{before->End(), before->context};
        return Place{t.end, t.endContext};
    }

    std::string_view m_file;
    const RtfTraces& m_traces;
    std::vector<Cut> m_cuts;
    std::vector<Insertion> m_inserts;
    mutable CodePageDecoder m_decoder;  // for Join, which may write a \u as its byte
    std::vector<RtfMirror> m_mirrors;
    MergeReport m_merged;
};

// The RTF walk of the write-back: the reader finds the places and where
// their text lies, the splicer fills them.
class RtfWalk : public PackageWalk {
public:
    int32_t Read(const std::string& skeleton, Document& doc) override {
        const int32_t code = ReadRtfTraced(skeleton, doc, m_traces);
        if (code == MDF_OK) Keep(doc);
        return code;
    }
    int32_t Write(const std::string& skeleton, const std::vector<Placement>& plan, std::string& out,
                  std::vector<std::string>& missed) override {
        if (m_traces.paragraphs.empty()) {
            Document places;
            if (const int32_t code = ReadRtfTraced(skeleton, places, m_traces); code != MDF_OK) return code;
            Keep(places);
        }
        RtfSplicer splicer(skeleton, m_traces);
        for (const Placement& place : plan) {
            const size_t n = RtfAnchorNumber(place.anchor);
            if (n < 1 || n > m_traces.paragraphs.size()) {
                missed.push_back(place.anchor);
                continue;
            }
            const std::vector<const Paragraph*> after(place.texts.size() > 1 ? place.texts.begin() + 1
                                                                             : place.texts.end(),
                                                      place.texts.end());
            const auto original = m_original.find(place.anchor);
            splicer.Paragraph(m_traces.paragraphs[n - 1], original == m_original.end() ? nullptr : &original->second,
                              place.texts.empty() ? nullptr : place.texts.front(), after);
        }
        out = splicer.Result();
        m_merged = splicer.Merged();
        return MDF_OK;
    }
    bool Check(const std::string& written) override {
        Document doc;
        return ReadRtf(written, doc) == MDF_OK;
    }
    MergeReport Merged() const override { return m_merged; }

private:
    // The paragraphs as read, by anchor: a place whose paragraph is the one
    // read there stays as it was.
    void Keep(Document& doc) {
        m_original.clear();
        for (Paragraph& p : doc.paragraphs) {
            if (!p.anchor.empty()) m_original.emplace(p.anchor, p);
        }
    }

    RtfTraces m_traces;
    std::map<std::string, Paragraph> m_original;
    MergeReport m_merged;
};

}  // namespace

int32_t WriteRtfIntoPackage(const Document& doc, std::string& out, WriteBackReport& report) {
    RtfWalk walk;
    return WriteBack(doc, walk, out, report);
}

}  // namespace mdfconv
