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

// A tag's name from `at` (its first letter), in small letters.
std::string NameAt(std::string_view bytes, std::size_t at, std::size_t to) {
    std::size_t e = at;
    while (e < to && !IsBlank(bytes[e]) && bytes[e] != '>' && bytes[e] != '/') ++e;
    std::string name(bytes.substr(at, e - at));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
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
// written into it.
class PlaceWriter {
public:
    PlaceWriter(std::string_view page, std::size_t begin, std::size_t end, std::string_view pageLanguage,
                const PageCharset& charset, const PageLayout& layout,
                const std::vector<std::pair<std::size_t, Format>>& samples, const std::vector<Splice>& nested)
        : m_page(page), m_begin(begin), m_end(end), m_encoding(charset), m_ends(layout.ends), m_nested(nested),
          m_language(pageLanguage) {
        Read(layout, samples);
    }

    std::string Write(const std::vector<Run>& runs, const std::vector<std::pair<std::size_t, Format>>& samples,
                      bool code) {
        m_out.clear();
        m_cur = m_start;
        m_written.assign(m_opens.size(), false);
        for (int o : m_start) m_written[static_cast<std::size_t>(o)] = true;
        m_out.append(Bytes(m_textBegin, m_prefix));
        // The translation's lines, one for each line the place holds.
        std::vector<std::vector<Run>> lines(1);
        for (const Run& r : runs) {
            if (r.kind != RunKind::Text || code || r.text.find('\n') == std::string::npos) {
                lines.back().push_back(r);
                continue;
            }
            std::size_t at = 0;
            for (std::size_t nl; (nl = r.text.find('\n', at)) != std::string::npos; at = nl + 1) {
                Run piece = r;
                piece.text = r.text.substr(at, nl - at);
                if (!piece.text.empty()) lines.back().push_back(piece);
                lines.emplace_back();
            }
            Run piece = r;
            piece.text = r.text.substr(at);
            if (!piece.text.empty()) lines.back().push_back(piece);
        }
        std::size_t breaks = 0;
        for (const Separator& s : m_separators) breaks += s.breaks;
        std::vector<std::vector<Run>> slots(m_separators.size() + 1);
        if (lines.size() == breaks + 1) {
            std::size_t line = 0;
            for (std::size_t k = 0; k < slots.size(); ++k) {
                const std::size_t last = k < m_separators.size() ? line + m_separators[k].breaks : lines.size();
                for (; line < last; ++line) {
                    if (!slots[k].empty() && !lines[line].empty()) slots[k].push_back(Run{Format{}, " "});
                    slots[k].insert(slots[k].end(), lines[line].begin(), lines[line].end());
                }
            }
        } else {
            // Lines the place does not have: the translation stands in the
            // first, its line breaks as breaks of the page.
            for (std::size_t line = 0; line < lines.size(); ++line) {
                if (line > 0) {
                    Run br;
                    br.kind = RunKind::Kept;
                    br.item = -1;
                    slots[0].push_back(br);
                }
                slots[0].insert(slots[0].end(), lines[line].begin(), lines[line].end());
            }
        }
        std::vector<bool> placed(m_items.size(), false);
        std::size_t runIndex = 0;
        std::vector<std::vector<int>> chains;
        Chooser chooser(*this, samples);
        for (const auto& slot : slots) {
            for (const Run& r : slot) chains.push_back(chooser.ChainOf(r));
        }
        LinkOnce(slots, chains);
        for (std::size_t k = 0; k < slots.size(); ++k) {
            for (const Run& r : slots[k]) {
                const std::vector<int>& chain = chains[runIndex++];
                WriteRun(r, chain, samples, placed, code);
            }
            // An element of the line that no run of the translation stood
            // in stays, empty, where the line ends: its markup is the
            // page's, and the elements around it are not written twice.
            for (const Piece& p : m_pieces) {
                if (p.slot != k) continue;
                for (int id : p.chain) {
                    const std::size_t o = static_cast<std::size_t>(id);
                    if (m_written[o] || m_opens[o].start.empty()) continue;
                    m_written[o] = true;
                    m_out += m_opens[o].start + m_opens[o].end;
                }
            }
            if (k < m_separators.size()) {
                Reach(m_separators[k].chain);
                m_out += m_separators[k].bytes;
            }
        }
        // Elements the translation does not hold stay, at its end.
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (placed[i]) continue;
            Reach(m_items[i].chain);
            m_out.append(Bytes(m_items[i].begin, m_items[i].end));
        }
        Reach(m_finish);
        m_out += m_suffix;
        return m_out;
    }

private:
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

    struct Open {
        std::string name;
        std::string start;  // empty for an element opened before the place
        std::string end;
        bool link = false;
    };
    struct Piece {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::vector<int> chain;
        std::size_t slot = 0;  // the line of the place it stands on
    };
    struct Separator {
        std::string bytes;
        std::size_t breaks = 1;
        std::vector<int> chain;
    };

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

    void Read(const PageLayout& layout, const std::vector<std::pair<std::size_t, Format>>& samples) {
        std::vector<int> stack;
        std::size_t skipTo = m_begin;
        // What the place holds, in order: 't' text, 'i' an item, 's' a
        // separator's markup, 'b' a line break.
        struct Part {
            char kind;
            std::size_t begin, end;
            std::vector<int> chain;
        };
        std::vector<Part> parts;
        std::vector<int> outer;  // elements opened before the place, outermost first
        TokenizeHtml(m_page, m_begin, m_end, [&](const HtmlToken& t) {
            if (t.begin < skipTo) return;
            switch (t.kind) {
            case HtmlTokenKind::Text:
                parts.push_back({ReadText(m_page, t, samples) ? 't' : 's', t.begin, t.end, stack});
                return;
            case HtmlTokenKind::Comment: parts.push_back({'i', t.begin, t.end, stack}); return;
            case HtmlTokenKind::Other: parts.push_back({'s', t.begin, t.end, stack}); return;
            case HtmlTokenKind::StartTag: {
                const auto attribute = [&](const char* name) { return AttributeOfTag(m_page, t, name, m_encoding); };
                const PageElement kind =
                    t.name == "html" ? PageElement::Block : KindOfPageElement(t.name, attribute, m_language);
                if (t.name == "br") {
                    parts.push_back({'b', t.begin, t.end, stack});
                } else if (kind == PageElement::Kept) {
                    const std::size_t end = std::min(ElementEndIn(m_ends, t.begin, t.end), m_end);
                    parts.push_back({'i', t.begin, end, stack});
                    skipTo = end;
                } else if (kind == PageElement::Inline && !(t.end >= 2 && m_page[t.end - 2] == '/')) {
                    Open o;
                    o.name = t.name;
                    o.start.assign(Bytes(t.begin, t.end));
                    o.end = "</" + t.name + ">";
                    o.link = t.name == "a";
                    m_opens.push_back(std::move(o));
                    stack.push_back(static_cast<int>(m_opens.size() - 1));
                } else {
                    parts.push_back({'s', t.begin, t.end, stack});
                }
                return;
            }
            case HtmlTokenKind::EndTag: {
                // An end tag that closed nothing, as the reader built the
                // page, is kept as the markup it is.
                if (!std::binary_search(layout.closers.begin(), layout.closers.end(), t.begin)) {
                    parts.push_back({'s', t.begin, t.end, stack});
                    return;
                }
                for (std::size_t k = stack.size(); k-- > 0;) {
                    if (m_opens[static_cast<std::size_t>(stack[k])].name != t.name) continue;
                    if (m_opens[static_cast<std::size_t>(stack[k])].start.empty()) break;
                    m_opens[static_cast<std::size_t>(stack[k])].end.assign(Bytes(t.begin, t.end));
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
                    m_opens.push_back(std::move(o));
                    const int id = static_cast<int>(m_opens.size() - 1);
                    for (Part& p : parts) p.chain.insert(p.chain.begin(), id);
                    outer.insert(outer.begin(), id);
                    return;
                }
                parts.push_back({'s', t.begin, t.end, stack});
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
            while (b < parts[0].end && IsBlank(m_page[b])) ++b;
            m_prefix = b;
            parts[0].begin = b;
            if (parts[0].begin == parts[0].end) first = 1;
        }
        std::size_t last = parts.size();
        while (last > first && (parts[last - 1].kind == 's' || parts[last - 1].kind == 'b' || blank(parts[last - 1])))
            --last;
        std::string suffix;
        if (last > first && parts[last - 1].kind == 't') {
            std::size_t e = parts[last - 1].end;
            while (e > parts[last - 1].begin && IsBlank(m_page[e - 1])) --e;
            suffix.assign(Bytes(e, parts[last - 1].end));
            parts[last - 1].end = e;
        }
        for (std::size_t k = last; k < parts.size(); ++k)
            suffix.append(Bytes(parts[k].begin, parts[k].end));
        m_suffix = suffix;
        // Separators: markup and line breaks between the lines, with the
        // blanks around them.
        bool inSeparator = false;
        for (std::size_t k = first; k < last; ++k) {
            Part& p = parts[k];
            const bool markup = p.kind == 's' || p.kind == 'b' || (inSeparator && blank(p));
            if (markup) {
                if (!inSeparator) {
                    Separator s;
                    s.breaks = 0;
                    s.chain = p.chain;
                    // The blanks that end the text before it.
                    if (!m_pieces.empty() && m_lastKind == 't') {
                        Piece& before = m_pieces.back();
                        std::size_t e = before.end;
                        while (e > before.begin && IsBlank(m_page[e - 1])) --e;
                        s.bytes.assign(Bytes(e, before.end));
                        before.end = e;
                    }
                    m_separators.push_back(std::move(s));
                    inSeparator = true;
                }
                Separator& s = m_separators.back();
                if (p.kind == 'b') ++s.breaks;
                s.bytes.append(Bytes(p.begin, p.end));
                continue;
            }
            if (inSeparator) {
                Separator& s = m_separators.back();
                if (s.breaks == 0) s.breaks = 1;
                inSeparator = false;
                if (p.kind == 't') {
                    std::size_t b = p.begin;
                    while (b < p.end && IsBlank(m_page[b])) ++b;
                    s.bytes.append(Bytes(p.begin, b));
                    p.begin = b;
                }
            }
            if (p.kind == 't') References(p.begin, p.end);
            if (p.kind == 'i') {
                m_items.push_back({p.begin, p.end, p.chain});
                m_lastKind = 'i';
            } else {
                m_pieces.push_back({p.begin, p.end, p.chain, m_separators.size()});
                m_lastKind = 't';
            }
        }
        if (inSeparator && m_separators.back().breaks == 0) m_separators.back().breaks = 1;
        Widen();
    }

    // The place takes in the start tags of the elements around its text
    // that open right before it, and the end tags of those opened in it
    // that close right after it, so that its translation can stand in
    // them wholly, or leave them, without an element opened or closed
    // twice.
    void Widen() {
        m_textBegin = m_begin;
        while (!m_start.empty() && m_begin > 0 && m_page[m_begin - 1] == '>') {
            Open& o = m_opens[static_cast<std::size_t>(m_start.back())];
            const std::size_t lt = m_page.rfind('<', m_begin - 1);
            HtmlToken tag;
            if (lt == std::string_view::npos || !StartTagAt(m_page, lt, tag) || tag.end != m_begin || tag.name != o.name)
                break;
            o.start.assign(Bytes(lt, m_begin));
            m_begin = lt;
            m_start.pop_back();
        }
        while (!m_finish.empty() && m_end + 2 < m_page.size() && m_page[m_end] == '<' && m_page[m_end + 1] == '/') {
            Open& o = m_opens[static_cast<std::size_t>(m_finish.back())];
            const std::size_t gt = m_page.find('>', m_end);
            if (gt == std::string_view::npos || NameAt(m_page, m_end + 2, gt) != o.name) break;
            o.end.assign(Bytes(m_end, gt + 1));
            m_end = gt + 1;
            m_finish.pop_back();
        }
    }

public:
    // The bytes the place's translation replaces.
    std::size_t Begin() const { return m_begin; }
    std::size_t End() const { return m_end; }

private:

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

    // The elements a translated run of this format stands in: those of the
    // page's text of the same format.
    // Chooses, run by run, the elements each translated run stands in.
    // Where the place has several elements for one format (two links to
    // one address), runs of that format take them in order, each group of
    // consecutive runs the next one; a link whose words the translation
    // parted takes its one element again.
    class Chooser {
    public:
        Chooser(const PlaceWriter& place, const std::vector<std::pair<std::size_t, Format>>& samples)
            : m_place(place), m_samples(samples) {
            for (const auto& [at, format] : samples) {
                // A structured binding is named in the lambda through a
                // capture of its own (clang 14 takes no binding by reference).
                auto found = std::find_if(m_kinds.begin(), m_kinds.end(),
                                          [&wanted = format](const Kind& k) { return k.format == wanted; });
                if (found == m_kinds.end()) found = m_kinds.insert(m_kinds.end(), Kind{format, {}, 0});
                std::vector<int> chain = place.ChainAt(at);
                if (std::find(found->chains.begin(), found->chains.end(), chain) == found->chains.end())
                    found->chains.push_back(std::move(chain));
            }
        }

        std::vector<int> ChainOf(const Run& r) {
            if (r.kind != RunKind::Text || r.format.item != 0) {
                const int item = r.kind == RunKind::Text ? r.format.item : r.item;
                if (item >= 1 && static_cast<std::size_t>(item) <= m_place.m_items.size())
                    return m_place.m_items[static_cast<std::size_t>(item - 1)].chain;
                return m_place.m_start;
            }
            if (m_hasLast && r.format == m_last) return m_lastChain;
            m_hasLast = true;
            m_last = r.format;
            m_lastChain = Choose(r.format);
            return m_lastChain;
        }

    private:
        struct Kind {
            Format format;
            std::vector<std::vector<int>> chains;
            std::size_t next = 0;
        };

        std::vector<int> Choose(const Format& format) {
            for (Kind& k : m_kinds) {
                if (!(k.format == format) || k.chains.empty()) continue;
                return k.chains[std::min(k.next++, k.chains.size() - 1)];
            }
            for (const auto& [at, f] : m_samples) {
                if (!format.link.empty() && f.link == format.link) return m_place.ChainAt(at);
            }
            return m_samples.empty() ? m_place.m_start : m_place.ChainAt(m_samples.front().first);
        }

        const PlaceWriter& m_place;
        const std::vector<std::pair<std::size_t, Format>>& m_samples;
        std::vector<Kind> m_kinds;
        bool m_hasLast = false;
        Format m_last;
        std::vector<int> m_lastChain;
    };

    std::vector<int> ChainAt(std::size_t at) const {
        for (const Piece& p : m_pieces) {
            if (at >= p.begin && at < p.end) return p.chain;
        }
        // Blanks the place leaves out of its text: the text after them.
        for (const Piece& p : m_pieces) {
            if (p.begin >= at) return p.chain;
        }
        return m_start;
    }

    // A link whose words the translation parted is one link again, around
    // the words between them.
    void LinkOnce(const std::vector<std::vector<Run>>& slots, std::vector<std::vector<int>>& chains) const {
        (void)slots;
        for (std::size_t o = 0; o < m_opens.size(); ++o) {
            if (!m_opens[o].link || m_opens[o].start.empty()) continue;
            const int id = static_cast<int>(o);
            std::size_t first = chains.size(), last = 0;
            for (std::size_t i = 0; i < chains.size(); ++i) {
                if (std::find(chains[i].begin(), chains[i].end(), id) == chains[i].end()) continue;
                first = std::min(first, i);
                last = i;
            }
            if (first >= last) continue;
            const auto at = std::find(chains[first].begin(), chains[first].end(), id);
            const std::vector<int> prefix(chains[first].begin(), at + 1);
            for (std::size_t i = first + 1; i < last; ++i) {
                if (std::find(chains[i].begin(), chains[i].end(), id) != chains[i].end()) continue;
                std::vector<int> chain = prefix;
                for (int e : chains[i])
                    if (std::find(prefix.begin(), prefix.end(), e) == prefix.end()) chain.push_back(e);
                chains[i] = std::move(chain);
            }
        }
    }

    void WriteRun(const Run& r, const std::vector<int>& chain,
                  const std::vector<std::pair<std::size_t, Format>>& samples, std::vector<bool>& placed, bool code) {
        if (r.kind == RunKind::Kept && r.item == -1) {
            m_out += "<br>";
            return;
        }
        const int item = r.kind == RunKind::Text ? r.format.item : r.item;
        if (item != 0 || r.kind != RunKind::Text) {
            // A kept element goes back as it was, once.
            if (item < 1 || static_cast<std::size_t>(item) > m_items.size()) return;
            const std::size_t i = static_cast<std::size_t>(item - 1);
            if (placed[i]) return;
            placed[i] = true;
            Reach(chain);
            m_out.append(Bytes(m_items[i].begin, m_items[i].end));
            return;
        }
        Reach(chain);
        // A format no text of the place had: its markup made for it.
        bool matched = false;
        for (const auto& [at, format] : samples) matched = matched || format == r.format;
        std::string open, close;
        if (!matched && !samples.empty()) {
            const Format& base = samples.front().second;
            const Format& f = r.format;
            auto wrap = [&](bool want, bool have, const char* name) {
                if (!want || have) return;
                open += std::string("<") + name + ">";
                close = std::string("</") + name + ">" + close;
            };
            const bool linked = std::any_of(samples.begin(), samples.end(),
                                            [&](const auto& s) { return s.second.link == f.link; });
            if (!f.link.empty() && !linked) {
                open += "<a href=\"" + PageText(f.link, m_encoding, true) + "\">";
                close = "</a>" + close;
            }
            wrap(f.bold, base.bold, "b");
            wrap(f.italic, base.italic, "i");
            wrap(f.underline, base.underline, "u");
            wrap(f.code && !code, base.code, "code");
            wrap(f.baseline == Baseline::Superscript, base.baseline == Baseline::Superscript, "sup");
            wrap(f.baseline == Baseline::Subscript, base.baseline == Baseline::Subscript, "sub");
        }
        m_out += open + PageText(r.text, m_encoding, false, &m_references) + close;
    }

    // Closes the elements open beyond what `chain` shares with them and
    // opens the rest of `chain`.
    void Reach(const std::vector<int>& chain) {
        std::size_t common = 0;
        while (common < m_cur.size() && common < chain.size() && m_cur[common] == chain[common]) ++common;
        for (std::size_t k = m_cur.size(); k-- > common;) m_out += m_opens[static_cast<std::size_t>(m_cur[k])].end;
        for (std::size_t k = common; k < chain.size(); ++k) {
            m_written[static_cast<std::size_t>(chain[k])] = true;
            const Open& o = m_opens[static_cast<std::size_t>(chain[k])];
            m_out += o.start.empty() ? (o.link ? std::string() : "<" + o.name + ">") : o.start;
        }
        m_cur = chain;
    }

    struct Item {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::vector<int> chain;
    };

    std::string_view m_page;
    std::size_t m_begin;
    std::size_t m_end;
    const PageCharset& m_encoding;
    const std::vector<std::pair<std::size_t, std::size_t>>& m_ends;
    const std::vector<Splice>& m_nested;  // the translated texts of attributes, in order
    std::string m_language;
    std::vector<Open> m_opens;
    std::vector<Piece> m_pieces;
    std::vector<Item> m_items;
    std::vector<Separator> m_separators;
    char m_lastKind = 0;
    std::size_t m_prefix = 0;
    std::size_t m_textBegin = 0;  // where the place's text begins
    std::string m_suffix;
    std::vector<int> m_start;   // open when the place begins
    std::vector<int> m_finish;  // open when it ends
    std::vector<int> m_cur;
    std::vector<bool> m_written;  // which elements the translation's markup holds
    PlaceReferences m_references;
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
            const auto& samples = m_layout.samples[place->anchor];
            PlaceWriter writer(page, begin, end, pageLanguage, encoding, m_layout, samples, values);
            std::string bytes = writer.Write(joined.runs, samples, original->code != 0);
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

private:
    std::string m_language;
    PageLayout m_layout;
    std::map<std::string, Paragraph> m_original;
};

}  // namespace

int32_t WriteHtmlIntoPage(const Document& doc, std::string& out, WriteBackReport& report) {
    HtmlWalk walk(doc.language);
    return WriteBack(doc, walk, out, report);
}

}  // namespace mdfconv
