// Writes a translated document back into the RTF file it was read from:
// the reader's walk finds each paragraph's text in the file again (by the
// anchor it gave the paragraph), the text tokens are taken out and the
// paragraph's runs written in their place, each in the look of the original
// run of its format. Every other byte of the file (groups of every kind,
// shapes, pictures, list tables, section set-up, the formatting words
// around the text) stays as it was.
#include "platform/convert/RtfFormat.h"

#include "platform/convert/MdfErrors.h"
#include "platform/convert/RtfTrace.h"
#include "platform/convert/WriteBack.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace mdfconv {
namespace {

// The paragraph number an anchor names, 0 for none.
size_t RtfAnchorNumber(const std::string& anchor) {
    if (anchor.empty() || anchor.size() > 9 || anchor.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<size_t>(std::strtoul(anchor.c_str(), nullptr, 10));
}

// The words that make a run of `have`'s look into one of `want`'s format.
std::string FormatChange(const Format& want, const Format& have, const RtfTraces& traces) {
    std::string words;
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

// Whether control words written one after another hold the word `name`
// (with or without a number).
bool HasWord(std::string_view words, std::string_view name) {
    for (size_t at = words.find('\\'); at != std::string_view::npos; at = words.find('\\', at + 1)) {
        size_t end = at + 1;
        while (end < words.size() && words[end] >= 'a' && words[end] <= 'z') ++end;
        if (words.substr(at + 1, end - at - 1) == name) return true;
    }
    return false;
}

// Whether two formats are alike but for what the place of the text says
// (its link, field and element).
bool SameLook(const Format& a, const Format& b) {
    Format x = a, y = b;
    x.link.clear();
    y.link.clear();
    x.field.clear();
    y.field.clear();
    x.item = y.item = 0;
    x.look = y.look = 0;
    return x == y;
}

class RtfSplicer {
public:
    RtfSplicer(std::string_view file, const RtfTraces& traces) : m_file(file), m_traces(traces) {}

    // The paragraph of trace `t` holds `own` (null: the project deleted it)
    // and, after it, the paragraphs the project made after it.
    void Paragraph(const RtfParagraphTrace& t, const mdfconv::Paragraph* own,
                   const std::vector<const mdfconv::Paragraph*>& after) {
        for (const auto& [begin, end] : t.text) m_cuts.push_back(Cut{begin, end});
        if (own) Runs(t, *own);
        for (const mdfconv::Paragraph* p : after) {
            std::string text = "\\par ";
            for (const Run& r : p->runs) {
                if (r.kind == RunKind::Text) AppendRun(text, t, r, t.end);
            }
            Insert(t.end.first, text);
        }
    }

    // The file with the cuts made and the insertions put in; what goes in
    // at a place comes before what is cut from there.
    std::string Result() {
        std::stable_sort(m_inserts.begin(), m_inserts.end(),
                         [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
        std::sort(m_cuts.begin(), m_cuts.end(), [](const Cut& a, const Cut& b) { return a.begin < b.begin; });
        std::string out;
        out.reserve(m_file.size());
        size_t at = 0, insert = 0, cut = 0;
        for (;;) {
            while (insert < m_inserts.size() && m_inserts[insert].at <= at) out += m_inserts[insert++].text;
            if (cut < m_cuts.size() && m_cuts[cut].begin <= at) {
                at = std::max(at, std::min(m_cuts[cut++].end, m_file.size()));
                continue;
            }
            if (at >= m_file.size()) break;
            size_t next = m_file.size();
            if (insert < m_inserts.size()) next = std::min(next, m_inserts[insert].at);
            if (cut < m_cuts.size()) next = std::min(next, m_cuts[cut].begin);
            out.append(m_file.substr(at, next - at));
            at = next;
        }
        return out;
    }

private:
    struct Cut {
        size_t begin, end;
    };
    struct Insertion {
        size_t at;
        std::string text;
    };

    void Insert(size_t at, std::string text) {
        if (!text.empty()) m_inserts.push_back(Insertion{std::min(at, m_file.size()), std::move(text)});
    }

    // The runs of a paragraph at their places: text after the element the
    // run follows (elements keep their places and order), the shown text
    // of a field inside the field. Text after an element that the
    // translation puts before one met earlier stays after the later one.
    void Runs(const RtfParagraphTrace& t, const mdfconv::Paragraph& p) {
        std::vector<std::string> segments(t.segments.size());
        std::vector<size_t> segmentOf(t.segments.size());
        std::map<int, std::string> inside;
        size_t segment = 0;
        std::map<int, std::string> moves;              // a field moved: its group so far
        std::vector<std::pair<int, size_t>> moving;    // the fields moved, and after which element
        std::string link;              // the link of the run before
        std::map<std::string, int> linkField;  // a link: the field its text last went into
        for (const Run& r : p.runs) {
            if (r.kind == RunKind::Image || r.kind == RunKind::NoteRef) {
                // The run stands for an element of the paragraph: the text
                // after it follows the element.
                if (r.item > 0 && static_cast<size_t>(r.item) < t.segments.size())
                    segment = std::max(segment, static_cast<size_t>(r.item));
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
            const auto field = t.inside.find(number);
            if (number > 0 && field != t.inside.end() && !r.format.link.empty() &&
                (moves.count(number) || (static_cast<size_t>(number) < segment && Movable(t, number)))) {
                // A link the translation puts after text that stood after
                // it moves there whole, its text in it; text of it the
                // translation puts elsewhere again stays there, without it.
                const auto [begin, end] = t.fields.at(number);
                const RtfTextPlace& shown = field->second;
                if (!moves.count(number)) {
                    m_cuts.push_back(Cut{begin, end});
                    moves[number] = m_file.substr(begin, shown.first - begin);
                    moving.emplace_back(number, segment);
                }
                const bool open = !moving.empty() && moving.back().first == number;
                AppendRun(open ? moves[number] : segments[segment], t, r, open ? shown : PlaceOf(t, segment));
                continue;
            }
            if (number > 0 && field != t.inside.end()) {
                AppendRun(inside[number], t, r, Plain(field->second));
                if (static_cast<size_t>(number) < t.segments.size())
                    segment = std::max(segment, static_cast<size_t>(number));
                continue;
            }
            const RtfTextPlace place = PlaceOf(t, segment);
            AppendRun(segments[segment], t, r, place);
        }
        if (!moving.empty()) EndMove(t, moves, moving, segments);
        for (size_t s = 0; s < segments.size(); ++s) Insert(PlaceOf(t, s).first, std::move(segments[s]));
        for (auto& [item, text] : inside) Insert(Plain(t.inside.at(item)).first, std::move(text));
    }

    // Whether field `number` can move whole: its group and its shown text
    // are known, and what lies between the shown text's first and last
    // token opens as many groups as it closes.
    bool Movable(const RtfParagraphTrace& t, int number) const {
        const auto range = t.fields.find(number);
        const auto shown = t.inside.find(number);
        if (range == t.fields.end() || shown == t.inside.end() || shown->second.Empty()) return false;
        const auto [begin, end] = range->second;
        if (!(begin < shown->second.first && shown->second.first <= shown->second.last && shown->second.last < end &&
              end <= m_file.size()))
            return false;
        int depth = 0;
        for (size_t i = shown->second.first; i < shown->second.last; ++i) {
            if (m_file[i] == '\\') ++i;
            else if (m_file[i] == '{') ++depth;
            else if (m_file[i] == '}') --depth;
        }
        return depth == 0;
    }

    // The last field moved is complete: the rest of its group after its
    // shown text, at the end of the text of its place.
    void EndMove(const RtfParagraphTrace& t, std::map<int, std::string>& moves,
                 std::vector<std::pair<int, size_t>>& moving, std::vector<std::string>& segments) const {
        const auto [number, segment] = moving.back();
        moving.pop_back();
        const auto [begin, end] = t.fields.at(number);
        (void)begin;
        const size_t last = t.inside.at(number).last;
        segments[segment] += moves[number];
        segments[segment].append(m_file.substr(last, end - last));
    }

    // Where the text after element `segment` goes: where such text stood;
    // else after the text before the element, else before the text after
    // it, else before the paragraph's end. Each is a place of text in the
    // paragraph's own group, never inside another destination.
    static RtfTextPlace PlaceOf(const RtfParagraphTrace& t, size_t segment) {
        if (!t.segments[segment].Empty()) return Plain(t.segments[segment]);
        for (size_t s = segment; s-- > 0;) {
            if (t.segments[s].Empty()) continue;
            RtfTextPlace place = t.segments[s];
            place.first = place.last;
            return place;
        }
        for (size_t s = segment + 1; s < t.segments.size(); ++s) {
            if (!t.segments[s].Empty()) return t.segments[s];
        }
        return t.end;
    }

    // Where text goes in a place: in a group that gives no font or size
    // where there is one, so that a run without them needs none.
    static RtfTextPlace Plain(RtfTextPlace place) {
        if (place.plain != std::string_view::npos) {
            place.first = place.plain;
            place.font = place.size = false;
        }
        return place;
    }

    // A run in a group of its own: the look of the original run of its
    // format (else of the nearest), its text in the file's encoding.
    void AppendRun(std::string& out, const RtfParagraphTrace& t, const Run& r, const RtfTextPlace& place) const {
        if (r.text.empty()) return;
        const RtfLook* look = nullptr;
        for (const RtfLook& l : t.looks) {
            if (l.format == r.format) {
                look = &l;
                break;
            }
        }
        for (size_t i = 0; !look && i < t.looks.size(); ++i) {
            if (SameLook(t.looks[i].format, r.format)) look = &t.looks[i];
        }
        if (!look && !t.looks.empty()) look = &t.looks.front();
        out += '{';
        out += kRtfRunReset;
        // The font and size where the group stands give way to the
        // defaults when the run's look gives none of its own.
        const std::string words = look ? look->words : std::string();
        if (place.font && !HasWord(words, "f") && m_traces.defaultFont >= 0)
            out += "\\f" + std::to_string(m_traces.defaultFont);
        if (place.size && !HasWord(words, "fs")) out += "\\fs24";
        out += words;
        out += FormatChange(r.format, look ? look->format : Format{}, m_traces);
        out += ' ';
        AppendRtfText(out, r.text, true, place.uc, place.codePage);
        out += '}';
    }

    std::string_view m_file;
    const RtfTraces& m_traces;
    std::vector<Cut> m_cuts;
    std::vector<Insertion> m_inserts;
};

// The RTF walk of the write-back: the reader finds the places and where
// their text lies, the splicer fills them.
class RtfWalk : public PackageWalk {
public:
    int32_t Read(const std::string& skeleton, Document& doc) override {
        return ReadRtfTraced(skeleton, doc, m_traces);
    }
    int32_t Write(const std::string& skeleton, const std::vector<Placement>& plan, std::string& out,
                  std::vector<std::string>& missed) override {
        Document places;
        if (m_traces.paragraphs.empty()) {
            if (const int32_t code = ReadRtfTraced(skeleton, places, m_traces); code != MDF_OK) return code;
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
            splicer.Paragraph(m_traces.paragraphs[n - 1], place.texts.empty() ? nullptr : place.texts.front(),
                              after);
        }
        out = splicer.Result();
        return MDF_OK;
    }
    bool Check(const std::string& written) override {
        Document doc;
        return ReadRtf(written, doc) == MDF_OK;
    }

private:
    RtfTraces m_traces;
};

}  // namespace

int32_t WriteRtfIntoPackage(const Document& doc, std::string& out, WriteBackReport& report) {
    RtfWalk walk;
    return WriteBack(doc, walk, out, report);
}

}  // namespace mdfconv
