#include "platform/convert/HtmlPage.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/HtmlFormat.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>

namespace mdfconv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Whether a byte of a text shows nothing the reader keeps at the start or
// end of a paragraph's text: a blank, or a control character written as
// itself (a NUL), which the reader drops. Such bytes stay with the markup
// around the text.
bool ShowsNothing(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || c == ' ';
}

bool NameIn(std::string_view name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

std::string PrimaryLanguage(std::string_view tag) {
    std::string out;
    for (char c : tag) {
        if (c == '-' || c == '_') break;
        if (!IsBlank(c)) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string LanguageOfPage(std::string_view bytes) {
    std::string language;
    bool found = false;
    // The html element comes first; a page without one names no language.
    const std::size_t to = std::min(bytes.size(), std::size_t{1} << 16);
    TokenizeHtml(bytes, 0, to, [&](const HtmlToken& t) {
        if (found || t.kind != HtmlTokenKind::StartTag) return;
        found = true;
        if (t.name == "html")
            language = PrimaryLanguage(AttributeOfTag(bytes, t, "lang", PageCharset(PageCharset::Kind::Cp1252, "")));
    });
    return language;
}

PageElement KindOfPageElement(std::string_view name, const std::function<std::string(const char*)>& attribute,
                              std::string_view pageLanguage) {
    // What the reader does not read as text, and elements that stand for
    // no text: kept as they are.
    // A ruby's annotations (rt) go with the characters they annotate: the
    // ruby is kept whole.
    if (NameIn(name, {"script", "style", "noscript", "template", "object", "svg", "math", "img", "head", "ruby",
                      "iframe", "noembed", "noframes", "xmp", "plaintext"}) ||
        (IsVoidElement(name) && !NameIn(name, {"br", "hr", "input"})))
        return PageElement::Kept;
    if (NameIn(name, {"input", "select", "textarea", "button"})) return PageElement::Control;
    if (name == "a") {
        const std::string role = attribute("role");
        const std::string classes = " " + attribute("class") + " ";
        // A footnote's mark; its back link is not read and stays outside.
        if (role == "doc-noteref" || classes.find(" footnote-ref ") != std::string::npos) return PageElement::Kept;
    }
    // Text the page marks as written in another language, and a link to the
    // page in a language (a list of the page's translations: "de | en |
    // es"), is not the page's to translate.
    if (name == "a" && !attribute("hreflang").empty()) return PageElement::Kept;
    std::string language = PrimaryLanguage(attribute("lang"));
    if (!language.empty() && !pageLanguage.empty() && language != pageLanguage) return PageElement::Kept;
    if (NameIn(name, {"p",       "div",      "li",     "dt",      "dd",     "blockquote", "pre",  "address",
                      "center",  "caption",  "dl",     "section", "article", "header",    "footer", "nav",
                      "aside",   "main",     "figure", "figcaption", "form", "fieldset",  "hr",   "body",
                      "html",    "ul",       "ol",     "table",   "tr",     "td",         "th",   "thead",
                      "tbody",   "tfoot",    "h1",     "h2",      "h3",     "h4",         "h5",   "h6",
                      "listing", "xmp",      "plaintext", "title", "option", "optgroup", "legend", "menu",
                      "dir",     "frameset", "noframes", "colgroup", "details", "summary", "dialog",
                      "hgroup",  "search"}))
        return PageElement::Block;
    return PageElement::Inline;
}

std::string PageAnchor(char kind, std::size_t begin, std::size_t end) {
    return std::string(1, kind) + std::to_string(begin) + "-" + std::to_string(end);
}

bool ReadPageAnchor(std::string_view anchor, char& kind, std::size_t& begin, std::size_t& end) {
    if (anchor.size() < 4) return false;
    kind = anchor[0];
    if (kind != 't' && kind != 'v' && kind != 'u' && kind != 'r') return false;
    const std::size_t dash = anchor.find('-', 1);
    if (dash == std::string_view::npos) return false;
    auto number = [](std::string_view digits, std::size_t& value) {
        if (digits.empty() || digits.size() > 12) return false;
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + static_cast<std::size_t>(c - '0');
        }
        return true;
    };
    return number(anchor.substr(1, dash - 1), begin) && number(anchor.substr(dash + 1), end) && begin <= end;
}

bool IsPageOnlyAnchor(std::string_view anchor) {
    return !anchor.empty() && (anchor[0] == 'v' || anchor[0] == 'u');
}

}  // namespace mdfconv

// ---------------------------------------------------------------------------
// Writing a translation into its page.

namespace mdfconv {
namespace {

// The author's blanks a translation gets back (KeepAuthorsBlanks) stand in
// its text for themselves as codes no text holds, so that a line end of
// the author's is not taken for a line break of the text.
constexpr char kAuthorsBlanks[] = {'\t', '\n', '\r', '\f'};
constexpr uint32_t kAuthorsBlankCode = 0x11;

char AuthorsBlank(uint32_t code) {
    return code >= kAuthorsBlankCode && code < kAuthorsBlankCode + sizeof kAuthorsBlanks
               ? kAuthorsBlanks[code - kAuthorsBlankCode]
               : 0;
}

std::string AuthorsBlankCodes(std::string_view blanks) {
    std::string out;
    for (char c : blanks) {
        const char* at = std::find(std::begin(kAuthorsBlanks), std::end(kAuthorsBlanks), c);
        out += at == std::end(kAuthorsBlanks) ? c
                                              : static_cast<char>(kAuthorsBlankCode + (at - std::begin(kAuthorsBlanks)));
    }
    return out;
}

// Whether a character of document text is a letter or a digit: in
// Windows-1252, or a character beyond it (its escape).
bool IsWordChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80) return std::isalnum(u) != 0;
    if (u >= 0xC0) return u != 0xD7 && u != 0xF7;
    return u == 0x81 || u == 0x83 || u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E ||
           u == 0x9F || u == 0xAA || u == 0xB2 || u == 0xB3 || u == 0xB5 || u == 0xB9 || u == 0xBA;
}

std::string LowerWord(std::string_view word) {
    std::string out(word);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An element kept in a paragraph's text (a picture, a comment), as a word
// that stands for it: codes no text holds.
std::string ItemMark(const Run& r) {
    return std::string(1, '\x01') + std::to_string(static_cast<int>(r.kind)) + "." + std::to_string(r.item) + "." +
           std::to_string(r.object) + '\x02';
}

// The blanks of the source the translation does not touch come back as the
// author wrote them: between two words that pass through (their letter case
// aside) the blanks between them in the source (a line end, two spaces);
// around a sign the source sets apart from its words (">", "::", "\xAB",
// "\xBB", a dash) a blank where the translation glued it to a word; and in a
// link whose words the source joins by no-break spaces, those spaces.
// `gaps` gives the author's blanks where the source's text reads one space
// (PageLayout::gaps).
void KeepAuthorsBlanks(const Paragraph& source, const std::vector<std::pair<std::size_t, std::string>>& gaps,
                       std::vector<Run>& runs) {
    // The source's words, split at its spaces; gap k lies after word k.
    std::vector<std::string> words(1);
    std::vector<bool> code(1, false);
    std::set<std::string> links;  // links whose words are joined by no-break spaces
    for (const Run& r : source.runs) {
        if (r.kind != RunKind::Text) {
            words.back() += ItemMark(r);
            continue;
        }
        if (!r.format.link.empty() && r.text.find('\xA0') != std::string::npos && r.text.find(' ') == std::string::npos)
            links.insert(r.format.link);
        for (char c : r.text) {
            if (c == ' ') {
                words.emplace_back();
                code.push_back(r.format.code);
            } else {
                words.back() += c;
                if (r.format.code) code.back() = true;
            }
        }
    }
    // Pairs of words that stand side by side in the source, and the gaps
    // between them, in order.
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> pairs;
    for (std::size_t k = 0; k + 1 < words.size(); ++k)
        pairs[{LowerWord(words[k]), LowerWord(words[k + 1])}].push_back(k);
    // Signs the source always sets apart (never glued to a word).
    std::set<std::string> signs;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k];
        if (!w.empty() && w.size() <= 3 && !code[k] && std::none_of(w.begin(), w.end(), IsWordChar)) signs.insert(w);
    }
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (code[k]) continue;  // code is written as it is
        for (auto sign = signs.begin(); sign != signs.end();) {
            const bool glued = words[k] != *sign && words[k].find(*sign) != std::string::npos;
            sign = glued ? signs.erase(sign) : std::next(sign);
        }
    }
    // The translation's text, each character with its run; an element
    // kept in it stands as its mark, a word of its own where blanks part it
    // from its neighbours.
    std::string text;
    std::vector<std::size_t> runOf;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string piece = runs[i].kind == RunKind::Text ? runs[i].text : ItemMark(runs[i]);
        text += piece;
        runOf.insert(runOf.end(), piece.size(), i);
    }
    std::vector<std::string> replaced(text.size()), before(text.size() + 1);
    std::vector<bool> changed(text.size(), false);
    std::map<std::pair<std::string, std::string>, std::size_t> used;
    std::size_t start = 0;
    for (std::size_t end = 0; end <= text.size(); ++end) {
        if (end < text.size() && text[end] != ' ') continue;
        // A word of the translation: [start, end).
        const std::string_view word(text.data() + start, end - start);
        // A blank goes between a sign and a word where neither is code.
        const auto setApart = [&](std::size_t left, std::size_t right) {
            if (IsWordChar(text[left]) == IsWordChar(text[right]) || runs[runOf[left]].format.code ||
                runs[runOf[right]].format.code)
                return;
            before[right] = " ";
        };
        for (const std::string& sign : signs) {
            for (std::size_t at = word.find(sign); at != std::string_view::npos; at = word.find(sign, at + 1)) {
                if (at > 0) setApart(start + at - 1, start + at);
                if (at + sign.size() < word.size()) setApart(start + at + sign.size() - 1, start + at + sign.size());
            }
        }
        // The gap after it, when the next word is the source's next word.
        if (end < text.size()) {
            std::size_t next = end + 1;
            while (next < text.size() && text[next] != ' ') ++next;
            const std::pair<std::string, std::string> key{LowerWord(word), LowerWord(std::string_view(text).substr(end + 1, next - end - 1))};
            const auto found = pairs.find(key);
            if (found != pairs.end() && !key.first.empty() && !key.second.empty()) {
                std::size_t& n = used[key];
                if (n < found->second.size()) {
                    const std::size_t gap = found->second[n++];
                    const auto raw = std::lower_bound(gaps.begin(), gaps.end(), std::make_pair(gap, std::string()));
                    if (raw != gaps.end() && raw->first == gap) {
                        replaced[end] = AuthorsBlankCodes(raw->second);
                        changed[end] = true;
                    }
                }
            }
            if (!changed[end] && links.count(runs[runOf[end]].format.link)) {
                replaced[end] = "\xA0";
                changed[end] = true;
            }
        }
        start = end + 1;
    }
    // The runs again, each character where it was; blanks that go before
    // an element's mark go at the end of the text before it.
    std::size_t at = 0;
    std::string* last = nullptr;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].kind != RunKind::Text) {
            const std::size_t mark = ItemMark(runs[i]).size();
            if (last) *last += before[at];
            at += mark;
            continue;
        }
        std::string out;
        for (std::size_t k = 0; k < runs[i].text.size(); ++k, ++at) {
            out += before[at];
            out += changed[at] ? replaced[at] : std::string(1, text[at]);
        }
        runs[i].text = std::move(out);
        last = &runs[i].text;
    }
}

// The characters a place's text wrote as references ("&middot;",
// "&nbsp;"), each with the references in the order the text wrote them, so
// that its translation writes them so again: the first of a character as
// the first, and so on, the last for any more.
struct PlaceReferences {
    std::map<uint32_t, std::vector<std::string>> forms;
    std::map<uint32_t, std::size_t> used;

    const std::string* Next(uint32_t u) {
        const auto it = forms.find(u);
        if (it == forms.end() || it->second.empty()) return nullptr;
        std::size_t& n = used[u];
        return &it->second[std::min(n++, it->second.size() - 1)];
    }
};

// Document text in the page's character set, with what markup would take
// for its own written as references; a character the page's set lacks is
// written as a numeric reference.
std::string PageText(std::string_view text, const PageCharset& charset, bool attribute,
                     PlaceReferences* references = nullptr) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const uint32_t u = NextTextChar(text, pos);
        const std::string* reference = references ? references->Next(u) : nullptr;
        if (const char blank = AuthorsBlank(u)) out += blank;
        else if (reference) out += *reference;
        else if (u == '&') out += "&amp;";
        else if (u == '<') out += "&lt;";
        else if (u == '>') out += "&gt;";
        else if (u == '"' && attribute) out += "&quot;";
        else if ((u == '\n' || u == '\r' || u == '\t') && attribute) out += ' ';
        else if (u < 0x20 && u != '\n' && u != '\t' && u != '\r') continue;  // no character of HTML
        else if (!charset.Encode(u, out)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned>(u));
            out += buffer;
        }
    }
    return out;
}

struct Splice {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string bytes;
};

// The markup of a paragraph's place in the page, and how a translation is
// written into it: the one merger (PairMerger.h) says where each pair of
// codes of the paragraph opens and closes and where each kept element and
// line break goes among the translated words; the place gives their bytes.
class PlaceWriter {
public:
    PlaceWriter(std::string_view page, std::size_t begin, std::size_t end, std::string_view pageLanguage,
                const PageCharset& charset, const PageLayout& layout,
                const std::vector<std::pair<std::size_t, Format>>& samples, const PageLayout::Marks& marks,
                const std::vector<Splice>& nested)
        : m_page(page), m_begin(begin), m_end(end), m_encoding(charset), m_ends(layout.ends),
          m_closers(layout.closers), m_nested(nested), m_language(pageLanguage), m_marks(marks), m_samples(samples) {
        for (const auto& sample : samples) m_sampled.insert(sample.first);
        Read();
    }

    // The bytes of the place with `translation` written into it; what the
    // merger changed to keep each pair whole is added to `report`.
    std::string Write(const Paragraph& original, const std::vector<Run>& translation, MergeReport& report) {
        Paragraph source = original;
        std::vector<Run> target = translation;
        const std::vector<int> opens = PairsOfPlace(source, target);
        m_openWritten.assign(m_opens.size(), false);
        WordlessPairs(original);
        ItemsOfPlace(source);
        if (source.code == 0) LineBreaks(source, target);
        if (target.empty()) {
            // An emptied place keeps what it keeps as it is, in its pairs.
            std::erase_if(source.runs, [](const Run& r) { return !IsItemRun(r); });
            target = source.runs;
        }
        const std::vector<MergeEvent> events = MergePairs(source, target, report);
        FormatsOf(original);

        m_out.clear();
        m_last = kNone;
        m_written.assign(m_items.size(), false);
        m_separatorWritten.assign(m_separators.size(), false);
        // The blanks before the first text stand after the elements whose
        // start tags the place took in before it; the blanks and markup after
        // the last text, before those whose end tags it took in after it.
        std::size_t suffixAt = events.size();
        while (suffixAt > 0 && events[suffixAt - 1].step == MergeStep::Close &&
               m_opens[static_cast<std::size_t>(opens[static_cast<std::size_t>(events[suffixAt - 1].pair)])].widened == 'e')
            --suffixAt;
        bool prefixed = false, suffixed = false;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const MergeEvent& e = events[i];
            const bool early = e.step == MergeStep::Open &&
                               m_opens[static_cast<std::size_t>(opens[static_cast<std::size_t>(e.pair)])].widened == 's';
            if (!prefixed && !early) {
                m_out.append(Bytes(m_textBegin, m_prefix));
                m_last = kNone;
                prefixed = true;
            }
            if (i == suffixAt && suffixAt < events.size()) {
                m_out += m_suffix;
                m_last = kNone;
                suffixed = true;
            }
            switch (e.step) {
            case MergeStep::Open: {
                const auto at = static_cast<std::size_t>(opens[static_cast<std::size_t>(e.pair)]);
                const Open& o = m_opens[at];
                m_openWritten[at] = true;
                Markup(o.startBegin, o.startEnd, o.start);
                break;
            }
            case MergeStep::Close: {
                const Open& o = m_opens[static_cast<std::size_t>(opens[static_cast<std::size_t>(e.pair)])];
                // An element the page closes only by ending the place gets
                // an end tag where the translation puts words after it.
                const bool wordsAfter =
                    o.end.empty() && !o.implied && std::any_of(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end(),
                                                 [](const MergeEvent& later) { return later.step != MergeStep::Close; });
                Markup(o.endBegin, o.endEnd, wordsAfter ? "</" + o.name + ">" : o.end);
                break;
            }
            case MergeStep::Item: Item(*e.run); break;
            case MergeStep::Text: Text(*e.run, e.text, original); break;
            }
        }
        if (!prefixed) m_out.append(Bytes(m_textBegin, m_prefix));
        // What the paragraph does not name stays, at its end: kept elements
        // and line breaks' markup the reader did not read, and elements of
        // the place that are none of its pairs or pairs that hold none of
        // the translation's words (only blanks), empty.
        m_last = kNone;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (!m_written[i]) m_out.append(Bytes(m_items[i].begin, m_items[i].end));
        }
        for (std::size_t s = 0; s < m_separators.size(); ++s) {
            if (!m_separatorWritten[s]) m_out += m_separators[s].bytes;
        }
        for (std::size_t o = 0; o < m_opens.size(); ++o) {
            const Open& open = m_opens[o];
            if ((!m_used[o] || (m_wordless[o] && !m_openWritten[o])) && open.startBegin != kNone &&
                open.endBegin != kNone)
                m_out += open.start + open.end;
        }
        // The elements the place ends in that began before it, and those it
        // begins that end after it.
        for (std::size_t k = m_start.size(); k-- > 0;) m_out += m_opens[static_cast<std::size_t>(m_start[k])].end;
        for (int o : m_finish)
            if (!m_openWritten[static_cast<std::size_t>(o)]) m_out += m_opens[static_cast<std::size_t>(o)].start;
        if (!suffixed) m_out += m_suffix;
        return m_out;
    }

    // The bytes the place's translation replaces.
    std::size_t Begin() const { return m_begin; }
    std::size_t End() const { return m_end; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Item numbers the walk gives the markup of line breaks, after those of
    // the paragraph: the markup between two lines of the place, and a line
    // break the translation has beyond the place's lines.
    static constexpr int kSeparator = 1 << 24;
    static constexpr int kNewBreak = 1 << 25;

    // The page's bytes from `begin` to `end`, with the translations of the
    // attribute texts among them (a link's title): what the place copies
    // from the page is copied so.
    std::string Bytes(std::size_t begin, std::size_t end) const {
        std::string out;
        std::size_t at = begin;
        const auto first = std::lower_bound(m_nested.begin(), m_nested.end(), begin,
                                            [](const Splice& s, std::size_t b) { return s.begin < b; });
        for (auto s = first; s != m_nested.end() && s->begin < end; ++s) {
            if (s->end > end || s->begin < at) continue;
            out.append(m_page.substr(at, s->begin - at));
            out += s->bytes;
            at = s->end;
        }
        out.append(m_page.substr(at, end - at));
        return out;
    }

    // Whether the reader read the text of a token into the paragraph: the
    // text of an element it does not show is kept as markup is.
    static bool ReadText(std::string_view page, const HtmlToken& t,
                         const std::vector<std::pair<std::size_t, Format>>& samples) {
        const bool blank = std::all_of(page.begin() + static_cast<std::ptrdiff_t>(t.begin),
                                       page.begin() + static_cast<std::ptrdiff_t>(t.end), IsBlank);
        // The samples are in the page's order.
        const auto sample = std::lower_bound(samples.begin(), samples.end(), t.begin,
                                             [](const auto& s, std::size_t at) { return s.first < at; });
        return blank || (sample != samples.end() && sample->first < t.end);
    }

    struct Open {
        std::string name;
        std::string start;  // empty for an element opened before the place
        std::string end;
        // Where its tags lie in the page; kNone: outside the place.
        std::size_t startBegin = kNone, startEnd = kNone;
        std::size_t endBegin = kNone, endEnd = kNone;
        char widened = 0;  // 's', 'e': the place took in its start or end tag
        bool implied = false;  // closed inside the place by other markup, without an end tag
    };
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    struct Separator {
        std::string bytes;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    static bool IsItemRun(const Run& r) { return r.kind != RunKind::Text || r.format.item != 0; }

    // The element of each pair of the paragraph: the inline element of the
    // place whose start tag the reader names; a pair whose element does not
    // open and close inside the place is left out, its words standing in
    // the pair around it.
    std::vector<int> PairsOfPlace(Paragraph& source, std::vector<Run>& target) {
        m_used.assign(m_opens.size(), false);
        std::vector<bool> out(source.pairs.size() + 1, false);
        std::vector<int> opens{-1};
        for (std::size_t k = 1; k <= source.pairs.size(); ++k) {
            const int o = k <= m_marks.pairs.size() ? InsideOpen(m_marks.pairs[k - 1]) : -1;
            if (o < 0) {
                out[k] = true;
                continue;
            }
            m_used[static_cast<std::size_t>(o)] = true;
            opens.push_back(o);
        }
        LeavePairsOut(source, target, out);
        return opens;
    }

    // The element of the place, opened and closed in it, whose start tag
    // begins at `at`, not taken yet; -1 when there is none.
    int InsideOpen(std::size_t at) const {
        const auto found = m_openAt.find(at);
        if (found == m_openAt.end()) return -1;
        const auto o = static_cast<std::size_t>(found->second);
        return m_opens[o].endBegin != kNone && !m_used[o] ? found->second : -1;
    }

    // The elements of the paragraph's pairs that hold none of its text (a
    // span around a blank): no word of a translation takes them along, so
    // they stay as they are after its words rather than go.
    void WordlessPairs(const Paragraph& original) {
        std::vector<bool> held(original.pairs.size() + 1, false);
        for (const Run& r : original.runs) {
            for (int k = r.format.look; k > 0 && k <= static_cast<int>(original.pairs.size()) && !held[k];
                 k = original.pairs[static_cast<std::size_t>(k - 1)].parent)
                held[static_cast<std::size_t>(k)] = true;
        }
        m_wordless.assign(m_opens.size(), false);
        for (std::size_t k = 1; k < held.size() && k <= m_marks.pairs.size(); ++k) {
            const auto found = m_openAt.find(m_marks.pairs[k - 1]);
            if (!held[k] && found != m_openAt.end()) m_wordless[static_cast<std::size_t>(found->second)] = true;
        }
    }

    // The empty elements the reader kept: numbered after its other kept
    // elements.
    void ItemsOfPlace(const Paragraph& source) {
        int highest = 0;
        for (const Run& r : source.runs) highest = std::max({highest, r.item, r.format.item});
        m_regular = std::max(0, highest - static_cast<int>(m_marks.empties.size()));
        m_empties.clear();
        for (std::size_t at : m_marks.empties) {
            Span span{kNone, kNone};
            const int o = InsideOpen(at);
            if (o >= 0) {
                m_used[static_cast<std::size_t>(o)] = true;
                m_openWritten[static_cast<std::size_t>(o)] = true;  // written as the empty element it is
                span = Span{m_opens[static_cast<std::size_t>(o)].startBegin, m_opens[static_cast<std::size_t>(o)].endEnd};
            }
            for (const Span& tag : m_closedTags) {
                if (tag.begin == at) span = tag;
            }
            // The start tag of an element the place ends inside, after some
            // of its words: kept where the translation puts it.
            for (int f : m_finish) {
                Open& open = m_opens[static_cast<std::size_t>(f)];
                if (open.startBegin != at) continue;
                m_openWritten[static_cast<std::size_t>(f)] = true;
                span = Span{open.startBegin, open.startEnd};
            }
            m_empties.push_back(span);
        }
    }

    // The line breaks of the original and of the translation as kept
    // elements: the markup between two lines of the place (a <br>, the end
    // of one block and the start of the next), each where the translation
    // has its line break; one the translation has beyond them a <br> of
    // its own.
    void LineBreaks(Paragraph& source, std::vector<Run>& target) const {
        std::vector<int> items;  // per line end of the original: its item; 0 text, -1 none
        std::vector<bool> taken(m_separators.size(), false);
        for (std::size_t at : m_marks.newlines) {
            if (at == kNone) {
                items.push_back(0);
                continue;
            }
            const auto first = std::upper_bound(m_separators.begin(), m_separators.end(), at,
                                                [](std::size_t a, const Separator& sep) { return a < sep.end; });
            const auto s = static_cast<std::size_t>(first - m_separators.begin());
            // Two line ends of one piece of markup (a <br> before a block's
            // start) are the one piece.
            if (s == m_separators.size() || taken[s]) {
                items.push_back(-1);
                continue;
            }
            taken[s] = true;
            items.push_back(kSeparator + static_cast<int>(s));
        }
        int added = 0;
        auto split = [&](std::vector<Run>& runs, bool translation) {
            std::vector<Run> out;
            std::size_t line = 0;
            for (const Run& r : runs) {
                if (IsItemRun(r) || r.text.find('\n') == std::string::npos) {
                    out.push_back(r);
                    continue;
                }
                Run piece = r;
                piece.text.clear();
                for (char c : r.text) {
                    if (c != '\n') {
                        piece.text += c;
                        continue;
                    }
                    const int item = line < items.size() ? items[line] : translation ? kNewBreak + added++ : 0;
                    ++line;
                    if (item == 0) {
                        piece.text += c;
                        continue;
                    }
                    if (!piece.text.empty()) out.push_back(piece);
                    piece.text.clear();
                    if (item < 0) continue;
                    Run mark = r;
                    mark.text.clear();
                    mark.kind = RunKind::Kept;
                    mark.item = item;
                    out.push_back(mark);
                }
                if (!piece.text.empty()) out.push_back(piece);
            }
            runs = std::move(out);
        };
        split(source.runs, false);
        split(target, true);
    }

    void Item(const Run& r) {
        const int item = r.kind == RunKind::Text ? r.format.item : r.item;
        if (item >= kNewBreak) {
            m_out += "<br>";
            m_last = kNone;
        } else if (item >= kSeparator) {
            const std::size_t s = static_cast<std::size_t>(item - kSeparator);
            if (s >= m_separators.size()) return;
            m_separatorWritten[s] = true;
            Markup(m_separators[s].begin, m_separators[s].end, m_separators[s].bytes);
        } else if (item > m_regular) {
            const std::size_t e = static_cast<std::size_t>(item - m_regular - 1);
            if (e >= m_empties.size() || m_empties[e].begin == kNone) return;
            Markup(m_empties[e].begin, m_empties[e].end, std::string(Bytes(m_empties[e].begin, m_empties[e].end)));
        } else if (item >= 1 && static_cast<std::size_t>(item) <= m_items.size()) {
            // A kept element goes back as it was, once.
            const std::size_t i = static_cast<std::size_t>(item - 1);
            if (m_written[i]) return;
            m_written[i] = true;
            Markup(m_items[i].begin, m_items[i].end, std::string(Bytes(m_items[i].begin, m_items[i].end)));
        }
    }

    // Markup of the place that lies at [begin, end) in the page: after the
    // markup written before it with nothing read between them in the page,
    // the blanks and markup between the two come along.
    void Markup(std::size_t begin, std::size_t end, const std::string& bytes) {
        if (m_last != kNone && begin != kNone && Follows(m_last, begin)) m_out.append(Bytes(m_last, begin));
        m_out += bytes;
        m_last = end;
    }

    // Whether the markup that begins at `begin` is the next the place holds
    // after the markup that ends at `after`, with nothing the reader read,
    // nor the place's first blanks or last, between them.
    bool Follows(std::size_t after, std::size_t begin) const {
        if (after > begin) return false;
        auto between = [&](std::size_t from, std::size_t to) { return from < begin && to > after; };
        if (between(m_textBegin, m_prefix) || between(m_suffixBegin, m_suffixEnd)) return false;
        // The first text read that ends after `after`, the first markup that
        // begins there or later (both in the page's order).
        const auto read = std::upper_bound(m_read.begin(), m_read.end(), after,
                                           [](std::size_t at, const Span& r) { return at < r.end; });
        if (read != m_read.end() && between(read->begin, read->end)) return false;
        // A separator takes in the blanks that end the text before it, so
        // it may begin before `after`.
        const auto separator = std::upper_bound(m_separators.begin(), m_separators.end(), after,
                                                [](std::size_t at, const Separator& sep) { return at < sep.end; });
        if (separator != m_separators.end() && between(separator->begin, separator->end)) return false;
        const auto markup = std::lower_bound(m_markup.begin(), m_markup.end(), after,
                                             [](const Span& m, std::size_t at) { return m.begin < at; });
        return markup == m_markup.end() || markup->begin >= begin;
    }

    // Translated text, with markup made for a format the place's text
    // never had.
    // What a format is to the page's text, whatever pair it stands in.
    static std::string FormatKey(const Format& f) {
        return std::string{static_cast<char>('0' + f.bold), static_cast<char>('0' + f.italic),
                           static_cast<char>('0' + f.underline), static_cast<char>('0' + f.code),
                           static_cast<char>('0' + static_cast<int>(f.baseline))} +
               std::to_string(f.halfPoints) + '\n' + f.face + '\n' + f.link + '\n' + f.field;
    }

    // The formats of the original's text, and the run whose format a run
    // of each pair takes: one of the pair's own, else the first.
    void FormatsOf(const Paragraph& original) {
        m_formats.clear();
        m_links.clear();
        m_lookRuns.clear();
        m_firstText = nullptr;
        for (const Run& o : original.runs) {
            if (IsItemRun(o)) continue;
            m_formats.insert(FormatKey(o.format));
            m_links.insert(o.format.link);
            m_lookRuns.emplace(o.format.look, &o);
            if (!m_firstText) m_firstText = &o;
        }
    }

    void Text(const Run& r, const std::string& text, const Paragraph& original) {
        m_last = kNone;
        const auto own = m_lookRuns.find(r.format.look);
        const Run* base = own != m_lookRuns.end() ? own->second : m_firstText;
        std::string open, close;
        if (base && !m_formats.count(FormatKey(r.format))) {
            const Format& had = base->format;
            const Format& f = r.format;
            auto wrap = [&](bool want, bool have, const char* name) {
                if (!want || have) return;
                open += std::string("<") + name + ">";
                close = std::string("</") + name + ">" + close;
            };
            if (!f.link.empty() && !m_links.count(f.link)) {
                open += "<a href=\"" + PageText(f.link, m_encoding, true) + "\">";
                close = "</a>" + close;
            }
            wrap(f.bold, had.bold, "b");
            wrap(f.italic, had.italic, "i");
            wrap(f.underline, had.underline, "u");
            wrap(f.code && original.code == 0, had.code, "code");
            wrap(f.baseline == Baseline::Superscript, had.baseline == Baseline::Superscript, "sup");
            wrap(f.baseline == Baseline::Subscript, had.baseline == Baseline::Subscript, "sub");
        }
        m_out += open + PageText(text, m_encoding, false, &m_references) + close;
    }

    void Read() {
        std::vector<int> stack;
        std::size_t skipTo = m_begin;
        // What the place holds, in order: 't' text, 'i' an item, 'e' an
        // element closed by its own tag, 's' a separator's markup, 'b' a
        // line break.
        struct Part {
            char kind;
            std::size_t begin, end;
        };
        std::vector<Part> parts;
        std::vector<int> outer;  // elements opened before the place, outermost first
        TokenizeHtml(m_page, m_begin, m_end, [&](const HtmlToken& t) {
            if (t.begin < skipTo) return;
            switch (t.kind) {
            case HtmlTokenKind::Text:
                // Bytes that show nothing, kept by the reader among the words.
                if (std::find(m_marks.empties.begin(), m_marks.empties.end(), t.begin) != m_marks.empties.end()) {
                    parts.push_back({'e', t.begin, t.end});
                    return;
                }
                if (m_sampled.count(t.begin)) m_read.push_back(Span{t.begin, t.end});
                parts.push_back({ReadText(m_page, t, m_samples) ? 't' : 's', t.begin, t.end});
                return;
            case HtmlTokenKind::Comment: parts.push_back({'i', t.begin, t.end}); return;
            case HtmlTokenKind::Other: parts.push_back({'s', t.begin, t.end}); return;
            case HtmlTokenKind::StartTag: {
                const auto attribute = [&](const char* name) { return AttributeOfTag(m_page, t, name, m_encoding); };
                const PageElement kind =
                    t.name == "html" ? PageElement::Block : KindOfPageElement(t.name, attribute, m_language);
                const bool closed = t.end >= 2 && m_page[t.end - 2] == '/';
                // A start tag that made no element (a second body or head),
                // kept by the reader among the words.
                if (kind != PageElement::Inline && std::find(m_marks.empties.begin(), m_marks.empties.end(),
                                                             t.begin) != m_marks.empties.end()) {
                    parts.push_back({'e', t.begin, t.end});
                    return;
                }
                if (t.name == "br") {
                    parts.push_back({'b', t.begin, t.end});
                } else if (kind == PageElement::Kept) {
                    const std::size_t end = std::min(ElementEndIn(m_ends, t.begin, t.end), m_end);
                    parts.push_back({'i', t.begin, end});
                    skipTo = end;
                } else if (kind == PageElement::Inline && !closed) {
                    Open o;
                    o.name = t.name;
                    o.start.assign(Bytes(t.begin, t.end));
                    o.end = "</" + t.name + ">";
                    o.startBegin = t.begin;
                    o.startEnd = t.end;
                    m_opens.push_back(std::move(o));
                    stack.push_back(static_cast<int>(m_opens.size() - 1));
                } else {
                    const bool empty = kind == PageElement::Inline &&
                                       std::find(m_marks.empties.begin(), m_marks.empties.end(), t.begin) !=
                                           m_marks.empties.end();
                    parts.push_back({empty ? 'e' : 's', t.begin, t.end});
                    if (t.name == "select") skipTo = std::min(ElementEndIn(m_ends, t.begin, t.end), m_end);
                }
                return;
            }
            case HtmlTokenKind::EndTag: {
                // An end tag that closed nothing, as the reader built the
                // page, is kept as the markup it is: among the paragraph's
                // words, as an empty element the reader kept.
                if (!std::binary_search(m_closers.begin(), m_closers.end(), t.begin)) {
                    const bool kept = std::find(m_marks.empties.begin(), m_marks.empties.end(), t.begin) !=
                                      m_marks.empties.end();
                    parts.push_back({kept ? 'e' : 's', t.begin, t.end});
                    return;
                }
                // The end tag of an element opened before the place that
                // the reader kept among the words it follows.
                if (std::find(m_marks.empties.begin(), m_marks.empties.end(), t.begin) != m_marks.empties.end()) {
                    parts.push_back({'e', t.begin, t.end});
                    return;
                }
                for (std::size_t k = stack.size(); k-- > 0;) {
                    Open& o = m_opens[static_cast<std::size_t>(stack[k])];
                    if (o.name != t.name) continue;
                    if (o.start.empty()) break;
                    o.end.assign(Bytes(t.begin, t.end));
                    o.endBegin = t.begin;
                    o.endEnd = t.end;
                    // The elements opened inside it that are still open end
                    // with it, without end tags of their own.
                    for (std::size_t j = k + 1; j < stack.size(); ++j) {
                        Open& inner = m_opens[static_cast<std::size_t>(stack[j])];
                        inner.end.clear();
                        inner.endBegin = inner.endEnd = t.begin;
                        inner.implied = true;
                    }
                    stack.resize(k);
                    return;
                }
                const auto none = [](const char*) { return std::string(); };
                const bool inlineEnd = KindOfPageElement(t.name, none, m_language) == PageElement::Inline;
                const bool onlyOuter = std::all_of(stack.begin(), stack.end(), [&](int o) {
                    return m_opens[static_cast<std::size_t>(o)].start.empty();
                });
                if (inlineEnd && onlyOuter) {
                    // The end of an element opened before the place: the text
                    // before it stood inside it.
                    Open o;
                    o.name = t.name;
                    o.end.assign(Bytes(t.begin, t.end));
                    o.endBegin = t.begin;
                    o.endEnd = t.end;
                    m_opens.push_back(std::move(o));
                    outer.insert(outer.begin(), static_cast<int>(m_opens.size() - 1));
                    return;
                }
                parts.push_back({'s', t.begin, t.end});
                return;
            }
            }
        });
        m_start = outer;
        m_finish = stack;
        // Text that is all blanks between markup belongs to the markup.
        auto blank = [&](const Part& p) {
            return p.kind == 't' &&
                   std::all_of(m_page.begin() + static_cast<std::ptrdiff_t>(p.begin),
                               m_page.begin() + static_cast<std::ptrdiff_t>(p.end),
                               [](char c) { return IsBlank(c); });
        };
        // The blanks before the first text and after the last stay as they are.
        m_prefix = m_begin;
        std::size_t first = 0;
        if (!parts.empty() && parts[0].kind == 't') {
            std::size_t b = parts[0].begin;
            while (b < parts[0].end && ShowsNothing(m_page[b])) ++b;
            m_prefix = b;
            parts[0].begin = b;
            if (parts[0].begin == parts[0].end) first = 1;
        }
        std::size_t last = parts.size();
        while (last > first && (parts[last - 1].kind == 's' || parts[last - 1].kind == 'b' || blank(parts[last - 1])))
            --last;
        m_suffixBegin = last < parts.size() ? parts[last].begin : m_end;
        if (last > first && parts[last - 1].kind == 't') {
            std::size_t e = parts[last - 1].end;
            while (e > parts[last - 1].begin && ShowsNothing(m_page[e - 1])) --e;
            m_suffix.assign(Bytes(e, parts[last - 1].end));
            m_suffixBegin = e;
            parts[last - 1].end = e;
        }
        // The start tags of elements the place ends in that begin among the
        // markup after its last text (holding none of it) stay there.
        std::vector<std::pair<std::size_t, std::size_t>> after;
        for (std::size_t k = last; k < parts.size(); ++k) after.emplace_back(parts[k].begin, parts[k].end);
        for (auto f = m_finish.begin(); f != m_finish.end();) {
            const Open& o = m_opens[static_cast<std::size_t>(*f)];
            if (last < parts.size() && o.startBegin >= m_suffixBegin) {
                after.emplace_back(o.startBegin, o.startEnd);
                f = m_finish.erase(f);
            } else {
                ++f;
            }
        }
        std::sort(after.begin(), after.end());
        for (const auto& [begin, end] : after) m_suffix.append(Bytes(begin, end));
        // Separators: markup and line breaks between the lines, with the
        // blanks around them.
        bool inSeparator = false;
        std::size_t textEnd = kNone;  // where the text before the separator ends
        std::size_t textBegin = 0;
        for (std::size_t k = first; k < last; ++k) {
            Part& p = parts[k];
            const bool markup = p.kind == 's' || p.kind == 'b' || (inSeparator && blank(p));
            if (markup) {
                if (!inSeparator) {
                    Separator s;
                    s.begin = p.begin;
                    // The blanks that end the text before it.
                    if (textEnd != kNone) {
                        std::size_t e = textEnd;
                        while (e > textBegin && IsBlank(m_page[e - 1])) --e;
                        s.bytes.assign(Bytes(e, textEnd));
                        s.begin = e;
                    }
                    m_separators.push_back(std::move(s));
                    inSeparator = true;
                }
                m_separators.back().bytes.append(Bytes(p.begin, p.end));
                m_separators.back().end = p.end;
                continue;
            }
            if (inSeparator) {
                Separator& s = m_separators.back();
                inSeparator = false;
                if (p.kind == 't') {
                    std::size_t b = p.begin;
                    while (b < p.end && IsBlank(m_page[b])) ++b;
                    s.bytes.append(Bytes(p.begin, b));
                    s.end = b;
                    p.begin = b;
                }
            }
            textEnd = kNone;
            if (p.kind == 't') {
                References(p.begin, p.end);
                textBegin = p.begin;
                textEnd = p.end;
            } else if (p.kind == 'i') {
                m_items.push_back(Span{p.begin, p.end});
            } else {
                m_closedTags.push_back(Span{p.begin, p.end});
            }
        }
        Widen();
        // Every piece of markup of the place, by where it begins.
        for (const Open& o : m_opens) {
            if (o.startBegin != kNone) m_markup.push_back(Span{o.startBegin, o.startEnd});
            if (o.endBegin != kNone) m_markup.push_back(Span{o.endBegin, o.endEnd});
        }
        for (const Span& i : m_items) m_markup.push_back(i);
        for (const Span& e : m_closedTags) m_markup.push_back(e);
        for (const Separator& s : m_separators) m_markup.push_back(Span{s.begin, s.end});
        std::sort(m_markup.begin(), m_markup.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
        for (std::size_t o = 0; o < m_opens.size(); ++o) {
            if (m_opens[o].startBegin != kNone) m_openAt.emplace(m_opens[o].startBegin, static_cast<int>(o));
        }
    }

    // The place takes in the start tags of the pairs around its text that
    // open right before it, and the end tags of those opened in it that
    // close right after it (blanks between them too), so that its
    // translation can stand in them wholly, or leave them, without an
    // element opened or closed twice.
    void Widen() {
        const auto isPair = [&](std::size_t at) {
            return std::find(m_marks.pairs.begin(), m_marks.pairs.end(), at) != m_marks.pairs.end();
        };
        m_textBegin = m_begin;
        while (!m_start.empty()) {
            std::size_t at = m_begin;
            while (at > 0 && IsBlank(m_page[at - 1])) --at;
            Open& o = m_opens[static_cast<std::size_t>(m_start.back())];
            const std::size_t lt = at > 0 && m_page[at - 1] == '>' ? m_page.rfind('<', at - 1) : std::string_view::npos;
            HtmlToken tag;
            if (lt == std::string_view::npos || !isPair(lt) || !StartTagAt(m_page, lt, tag) || tag.end != at ||
                tag.name != o.name)
                break;
            if (m_textBegin == m_begin) m_textBegin = at;
            o.start.assign(Bytes(lt, at));
            o.startBegin = lt;
            o.startEnd = at;
            o.widened = 's';
            m_begin = lt;
            m_start.pop_back();
        }
        m_suffixEnd = m_end;
        while (!m_finish.empty()) {
            std::size_t at = m_end;
            while (at < m_page.size() && IsBlank(m_page[at])) ++at;
            Open& o = m_opens[static_cast<std::size_t>(m_finish.back())];
            if (at + 2 >= m_page.size() || m_page[at] != '<' || m_page[at + 1] != '/' || !isPair(o.startBegin)) break;
            const std::size_t gt = m_page.find('>', at);
            if (gt == std::string_view::npos || TagNameAt(m_page, at + 2, gt) != o.name) break;
            if (m_suffixEnd == m_end) {
                m_suffix.append(Bytes(m_end, at));
                m_suffixEnd = at;
            }
            o.end.assign(Bytes(at, gt + 1));
            o.endBegin = at;
            o.endEnd = gt + 1;
            o.widened = 'e';
            m_end = gt + 1;
            m_finish.pop_back();
        }
        // A pair opened in the place that other markup of the place closes
        // (a link a second link's start tag closes) ends there: its end is
        // no bytes, and words after it stand outside it.
        std::erase_if(m_finish, [&](int f) {
            Open& o = m_opens[static_cast<std::size_t>(f)];
            const std::size_t end = ElementEndIn(m_ends, o.startBegin, kNone);
            if (!isPair(o.startBegin) || end == kNone || end <= o.startEnd || end >= m_end) return false;
            o.end.clear();
            o.endBegin = o.endEnd = end;
            o.implied = true;
            return true;
        });
        // A pair opened in the place that the page closes without an end
        // tag after the place's text (a <b> left open before </p>, or to
        // the page's end) closes where the place ends: its end is no bytes
        // at all. Being a pair, it holds no text of another paragraph.
        while (!m_finish.empty()) {
            Open& o = m_opens[static_cast<std::size_t>(m_finish.back())];
            const std::size_t end = ElementEndIn(m_ends, o.startBegin, kNone);
            if (!isPair(o.startBegin) || end == kNone || end < m_end) break;
            o.end.clear();
            o.endBegin = o.endEnd = m_end;
            m_finish.pop_back();
        }
    }

    // The characters the place's text writes as references ("&middot;",
    // "&nbsp;"), which its translation writes so again.
    void References(std::size_t begin, std::size_t end) {
        for (std::size_t at = m_page.substr(0, end).find('&', begin); at != std::string_view::npos && at < end;
             at = m_page.substr(0, end).find('&', at + 1)) {
            // The reference: to its semicolon, or the longest name that
            // is one without it ("&copy").
            std::size_t stop = at + 1;
            while (stop < end && stop - at <= 32 && (std::isalnum(static_cast<unsigned char>(m_page[stop])) ||
                                                     m_page[stop] == '#'))
                ++stop;
            if (stop < end && m_page[stop] == ';') ++stop;
            for (; stop > at + 2; --stop) {
                const std::string_view reference = m_page.substr(at, stop - at);
                const std::string decoded = DecodedPageText(reference, m_encoding);
                std::size_t pos = 0;
                const std::string text = Utf8ToText(decoded);
                if (text.empty() || decoded == reference) continue;
                const uint32_t u = NextTextChar(text, pos);
                if (pos != text.size()) continue;
                if (u != '&' && u != '<' && u != '>') m_references.forms[u].emplace_back(reference);
                break;
            }
        }
    }

    std::string_view m_page;
    std::size_t m_begin;
    std::size_t m_end;
    const PageCharset& m_encoding;
    const std::vector<std::pair<std::size_t, std::size_t>>& m_ends;
    const std::vector<std::size_t>& m_closers;
    const std::vector<Splice>& m_nested;  // the translated texts of attributes, in order
    std::string m_language;
    const PageLayout::Marks& m_marks;
    const std::vector<std::pair<std::size_t, Format>>& m_samples;
    std::set<std::size_t> m_sampled;  // where the texts the reader read begin
    std::vector<Span> m_read;         // the texts the reader read
    std::vector<Open> m_opens;
    std::vector<Span> m_items;
    std::vector<Span> m_closedTags;  // inline elements closed by their own tag
    std::vector<Separator> m_separators;
    std::vector<Span> m_markup;      // by where it begins
    std::map<std::size_t, int> m_openAt;  // the element whose start tag begins there
    std::size_t m_prefix = 0;
    std::size_t m_textBegin = 0;    // where the place's first blanks begin
    std::size_t m_suffixBegin = 0;  // where its last blanks and markup begin
    std::size_t m_suffixEnd = 0;
    std::string m_suffix;
    std::vector<int> m_start;   // open when the place begins
    std::vector<int> m_finish;  // open when it ends
    PlaceReferences m_references;
    // What a write uses: which elements are pairs or empty elements, the
    // kept elements numbered after the others, how many others there are,
    // what is written, and where the markup written last ends.
    std::vector<bool> m_used;
    std::vector<Span> m_empties;
    int m_regular = 0;
    std::vector<bool> m_written;
    std::vector<bool> m_separatorWritten;
    std::vector<bool> m_openWritten;  // by element: written, or to be written as an empty element
    std::vector<bool> m_wordless;     // by element: a pair of the paragraph around none of its text
    std::set<std::string> m_formats;
    std::set<std::string> m_links;
    std::map<int, const Run*> m_lookRuns;
    const Run* m_firstText = nullptr;
    std::size_t m_last = kNone;
    std::string m_out;
};

// The html element's lang (and xml:lang) naming `language`: the value
// replaced, or the attribute added after the element's name.
void NameLanguage(std::string_view page, const std::string& language, std::vector<Splice>& splices) {
    if (language.empty()) return;
    bool done = false;
    const std::size_t to = std::min(page.size(), std::size_t{1} << 16);
    TokenizeHtml(page, 0, to, [&](const HtmlToken& t) {
        if (done || t.kind != HtmlTokenKind::StartTag) return;
        done = true;
        if (t.name != "html") return;
        bool named = false;
        for (const HtmlAttribute& a : AttributesOfTag(page, t)) {
            if (a.name != "lang" && a.name != "xml:lang") continue;
            named = true;
            // An attribute written without a value ("<html lang>") takes
            // its "=" too.
            const std::size_t before = page.find_last_not_of(" \t\r\n\f", a.valueBegin - 1);
            const bool valued = a.quoted || (before != std::string_view::npos && page[before] == '=');
            if (a.quoted) splices.push_back({a.valueBegin, a.valueEnd, language});
            else splices.push_back({a.valueBegin, a.valueEnd, (valued ? "\"" : "=\"") + language + "\""});
        }
        if (!named) splices.push_back({t.begin + 5, t.begin + 5, " lang=\"" + language + "\""});
    });
}

// A paragraph's runs in the formats an MDF file carries (CarriedFormat), as
// the walk holds the page's own.
Paragraph Carried(Paragraph p) {
    for (Run& r : p.runs) r.format = CarriedFormat(r.format);
    return p;
}

// The walk of a web page for the write-back: the page read as on import,
// each place written from its paragraphs, a place left as it was when its
// paragraph is the one read there.
class HtmlWalk : public PackageWalk {
public:
    explicit HtmlWalk(std::string language) : m_language(std::move(language)) {}

    int32_t Read(const std::string& skeleton, Document& doc) override {
        const int32_t code = ReadHtmlPage(skeleton, doc, &m_layout);
        if (code != MDF_OK) return code;
        // A page the reader could not place its text in is not one to write into.
        if (doc.packageFormat != PackageFormat::Html) return MDF_DATAINTEGRITY;
        // The formats as the project's MDF gives them back, so that a run
        // the translation left as it was is known for the page's run.
        for (Paragraph& p : doc.paragraphs) {
            for (Run& r : p.runs) r.format = CarriedFormat(r.format);
            if (!p.anchor.empty()) m_original.emplace(p.anchor, p);
        }
        for (auto& [anchor, samples] : m_layout.samples) {
            for (auto& sample : samples) sample.second = CarriedFormat(sample.second);
        }
        return MDF_OK;
    }

    int32_t Write(const std::string& skeleton, const std::vector<Placement>& plan, std::string& out,
                  std::vector<std::string>& missed) override {
        // The places are in the bytes the reader walked: the page's own, or
        // its text in UTF-8, turned back into the page's set at the end.
        const PageSource source(skeleton);
        if (!source.Writable()) return MDF_PACKAGEUNUSABLE;
        const std::string_view page = source.Walked();
        const PageCharset& encoding = source.Charset();
        const std::string pageLanguage = LanguageOfPage(page);
        // The texts of attributes first: a paragraph's place copies those of
        // the elements among its text (a link's title) translated.
        std::vector<Splice> values, splices;
        std::vector<std::pair<const Placement*, const Paragraph*>> texts;
        for (const Placement& place : plan) {
            const auto original = m_original.find(place.anchor);
            char kind = 0;
            std::size_t begin = 0, end = 0;
            if (original == m_original.end() || !ReadPageAnchor(place.anchor, kind, begin, end) ||
                end > page.size()) {
                missed.push_back(place.anchor);
                continue;
            }
            if (place.unchanged) continue;
            if (kind == 't') {
                texts.emplace_back(&place, &original->second);
                continue;
            }
            Paragraph joined = Carried(JoinedParagraph(place.texts));
            KeepAuthorsBlanks(original->second, m_layout.gaps[place.anchor], joined.runs);
            std::string text;
            for (const Run& r : joined.runs) {
                if (r.kind == RunKind::Text) text += r.text;
            }
            // A text area's text keeps its line breaks; an attribute's value
            // and a title are one line.
            std::string value = PageText(text, encoding, kind != 'r');
            if (kind == 'u') value = "\"" + value + "\"";
            values.push_back({begin, end, std::move(value)});
        }
        std::sort(values.begin(), values.end(), [](const Splice& a, const Splice& b) { return a.begin < b.begin; });
        for (const auto& [place, original] : texts) {
            Paragraph joined = Carried(JoinedParagraph(place->texts));
            if (original->code == 0) KeepAuthorsBlanks(*original, m_layout.gaps[place->anchor], joined.runs);
            char kind = 0;
            std::size_t begin = 0, end = 0;
            (void)ReadPageAnchor(place->anchor, kind, begin, end);
            PlaceWriter writer(page, begin, end, pageLanguage, encoding, m_layout, m_layout.samples[place->anchor],
                               m_layout.marks[place->anchor], values);
            std::string bytes = writer.Write(*original, joined.runs, m_merged);
            splices.push_back({writer.Begin(), writer.End(), std::move(bytes)});
        }
        splices.insert(splices.end(), values.begin(), values.end());
        NameLanguage(page, m_language, splices);
        std::stable_sort(splices.begin(), splices.end(),
                         [](const Splice& a, const Splice& b) { return a.begin < b.begin; });
        std::string written;
        std::size_t at = 0;
        for (const Splice& s : splices) {
            // Places never overlap; one that did would stay as it was.
            if (s.begin < at) continue;
            written.append(page.substr(at, s.begin - at));
            written += s.bytes;
            at = s.end;
        }
        written.append(page.substr(at));
        if (!source.Transcoded()) {
            out = std::move(written);
            return MDF_OK;
        }
        return source.Restore(written, out) ? MDF_OK : MDF_PACKAGEUNUSABLE;
    }

    bool Check(const std::string& written) override {
        Document doc;
        return ReadHtml(written, doc) == MDF_OK;
    }

    MergeReport Merged() const override { return m_merged; }

private:
    std::string m_language;
    PageLayout m_layout;
    MergeReport m_merged;
    std::map<std::string, Paragraph> m_original;
};

}  // namespace

int32_t WriteHtmlIntoPage(const Document& doc, std::string& out, WriteBackReport& report) {
    HtmlWalk walk(doc.language);
    return WriteBack(doc, walk, out, report);
}

}  // namespace mdfconv
