#include "platform/convert/HtmlTree.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace mdfconv {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool NameIn(std::string_view name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// Named references browsers know beside HTML 4's (libxml2's table).
bool MoreNamedReferences(std::string_view name, std::uint32_t& value) {
    static const struct {
        const char* name;
        std::uint32_t value;
    } kMore[] = {{"AMP", 38},     {"LT", 60},     {"GT", 62},      {"QUOT", 34},     {"COPY", 169},   {"REG", 174},
                 {"Tab", 9},      {"NewLine", 10}, {"excl", 33},   {"num", 35},      {"dollar", 36},  {"percnt", 37},
                 {"lpar", 40},    {"rpar", 41},   {"ast", 42},     {"plus", 43},     {"comma", 44},   {"period", 46},
                 {"sol", 47},     {"colon", 58},  {"semi", 59},    {"equals", 61},   {"quest", 63},   {"commat", 64},
                 {"lsqb", 91},    {"bsol", 92},   {"rsqb", 93},    {"lowbar", 95},   {"grave", 96},   {"lcub", 123},
                 {"verbar", 124}, {"vert", 124},  {"rcub", 125},   {"dash", 0x2010}, {"check", 0x2713}};
    for (const auto& m : kMore) {
        if (name == m.name) {
            value = m.value;
            return true;
        }
    }
    return false;
}

bool NamedReference(const std::string& name, std::uint32_t& value) {
    if (const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()))) {
        value = entity->value;
        return true;
    }
    return MoreNamedReferences(name, value);
}

// The references browsers read without their semicolon: those of Latin-1
// and of the characters of markup.
bool LegacyReference(const std::string& name, std::uint32_t& value) {
    if (!NamedReference(name, value)) return false;
    return (value >= 160 && value <= 255) || NameIn(name, {"amp", "lt", "gt", "quot", "AMP", "LT", "GT", "QUOT"});
}

std::uint32_t DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (hex && c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    if (hex && c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    return 99;
}

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Elements that bound what browsers call a scope: an end tag or a start
// tag does not close anything beyond them.
bool IsScopeBoundary(std::string_view name) {
    return NameIn(name, {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"});
}

// The elements browsers treat as structure rather than formatting: the end
// tag of a formatting element does not close them.
bool IsSpecial(std::string_view name) {
    return NameIn(name, {"address", "applet",   "area",     "article", "aside",    "base",    "basefont", "bgsound",
                         "blockquote", "body",  "br",       "button",  "caption",  "center",  "col",      "colgroup",
                         "dd",      "details",  "dir",      "div",     "dl",       "dt",      "embed",    "fieldset",
                         "figcaption", "figure", "footer",  "form",    "frame",    "frameset", "h1",      "h2",
                         "h3",      "h4",       "h5",       "h6",      "head",     "header",  "hgroup",   "hr",
                         "html",    "iframe",   "img",      "input",   "keygen",   "li",      "link",     "listing",
                         "main",    "marquee",  "menu",     "meta",    "nav",      "noembed", "noframes", "noscript",
                         "object",  "ol",       "p",        "param",   "plaintext", "pre",    "script",   "search",
                         "section", "select",   "source",   "style",   "summary",  "table",   "tbody",    "td",
                         "template", "textarea", "tfoot",   "th",      "thead",    "title",   "tr",       "track",
                         "ul",      "wbr",      "xmp"});
}

// Start tags that end an open paragraph.
bool ClosesParagraph(std::string_view name) {
    return NameIn(name, {"address", "article", "aside",  "blockquote", "center", "details", "dialog", "dir",
                         "div",     "dl",      "fieldset", "figcaption", "figure", "footer", "form",  "h1",
                         "h2",      "h3",      "h4",     "h5",         "h6",     "header",  "hgroup", "hr",
                         "main",    "menu",    "nav",    "ol",         "p",      "pre",     "section", "summary",
                         "table",   "ul",      "listing", "xmp",       "plaintext", "search", "li",   "dd",
                         "dt"});
}

bool IsHeading(std::string_view name) { return NameIn(name, {"h1", "h2", "h3", "h4", "h5", "h6"}); }

// What a head holds; anything else ends it.
bool BelongsInHead(std::string_view name) {
    return NameIn(name, {"base", "basefont", "bgsound", "link", "meta", "title", "style", "script", "noscript",
                         "template", "noframes"});
}

// The tree as it is built: the open elements, and for each name and each
// kind of boundary where the topmost open one stands, so that each question
// of scope takes a look instead of a walk.
class Builder {
public:
    Builder(std::string_view page, const PageCharset& charset, xmlDoc* doc, std::deque<PageNodePlace>& places,
            std::vector<std::pair<std::size_t, std::size_t>>& ends, std::vector<std::size_t>& closers)
        : m_page(page), m_charset(charset), m_doc(doc), m_places(places), m_ends(ends), m_closers(closers) {
        xmlNode* root = xmlNewDocNode(doc, nullptr, X("html"), nullptr);
        xmlDocSetRootElement(doc, root);
        Place(root, PageNodePlace::kImplied, 0);
        Push(root, "html");
    }

    bool Token(const HtmlToken& t) {
        const bool afterPre = m_afterPre;
        m_afterPre = false;
        switch (t.kind) {
        case HtmlTokenKind::Text: Text(t, afterPre); return true;
        case HtmlTokenKind::Comment: Comment(t); return true;
        case HtmlTokenKind::Other: return true;
        case HtmlTokenKind::StartTag: return Start(t);
        case HtmlTokenKind::EndTag: {
            // An end tag that closes nothing is markup the author wrote
            // where it stands: a comment node of the tree holds its place.
            const std::size_t closed = m_closers.size();
            End(t);
            if (m_closers.size() == closed) Comment(t, kStrayEndComment);
            return true;
        }
        }
        return true;
    }

    void Finish() { PopTo(0, m_page.size()); }

    std::size_t Unreadable() const { return m_unreadable; }

private:
    struct Open {
        xmlNode* node;
        std::string name;
        std::size_t endIndex;  // its entry of m_ends, or npos
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    PageNodePlace& Place(xmlNode* node, std::size_t begin, std::size_t tagEnd) {
        m_places.push_back(PageNodePlace{begin, tagEnd, tagEnd});
        node->_private = &m_places.back();
        return m_places.back();
    }

    // The topmost open element of a name; -1 when none is open.
    long Top(const std::string& name) const {
        const auto it = m_byName.find(name);
        return it == m_byName.end() || it->second.empty() ? -1 : static_cast<long>(it->second.back());
    }
    static long TopOf(const std::vector<std::size_t>& v) { return v.empty() ? -1 : static_cast<long>(v.back()); }

    enum class Scope { Default, Button, List, Table };
    bool InScope(const std::string& name, Scope scope) const {
        const long at = Top(name);
        if (at < 0) return false;
        long boundary = TopOf(scope == Scope::Table ? m_tableBounds : m_bounds);
        if (scope == Scope::Button) boundary = std::max(boundary, Top("button"));
        if (scope == Scope::List) boundary = std::max({boundary, Top("ol"), Top("ul")});
        return at >= boundary;
    }

    void Push(xmlNode* node, const std::string& name, std::size_t endIndex = kNone) {
        const std::size_t at = m_open.size();
        m_open.push_back({node, name, endIndex});
        m_byName[name].push_back(at);
        if (IsScopeBoundary(name)) m_bounds.push_back(at);
        if (NameIn(name, {"html", "table", "template"})) m_tableBounds.push_back(at);
        if (IsSpecial(name)) m_specials.push_back(at);
        if (IsSpecial(name) && !NameIn(name, {"address", "div", "p"})) m_listStops.push_back(at);
    }

    // Closes the open elements from `at` up: each ends at `end`.
    void PopTo(std::size_t at, std::size_t end) {
        while (m_open.size() > at) {
            const Open& o = m_open.back();
            const std::size_t index = m_open.size() - 1;
            if (auto* place = static_cast<PageNodePlace*>(o.node->_private)) place->end = std::max(place->tagEnd, end);
            if (o.endIndex != kNone) m_ends[o.endIndex].second = std::max(m_ends[o.endIndex].first, end);
            m_byName[o.name].pop_back();
            for (std::vector<std::size_t>* v : {&m_bounds, &m_tableBounds, &m_specials, &m_listStops}) {
                if (!v->empty() && v->back() == index) v->pop_back();
            }
            if (static_cast<long>(index) == m_foreign) m_foreign = -1;
            m_open.pop_back();
        }
    }

    void PopName(const std::string& name, std::size_t end) {
        const long at = Top(name);
        if (at >= 0) PopTo(static_cast<std::size_t>(at), end);
    }

    xmlNode* Current() const { return m_open.back().node; }

    // Links a node as the current element's last child. (libxml2's own
    // linking joins a text to the text before it, which would lose the
    // second one's place.)
    void Append(xmlNode* node) {
        xmlNode* parent = Current();
        node->parent = parent;
        node->doc = m_doc;
        if (!parent->children) {
            parent->children = parent->last = node;
            return;
        }
        node->prev = parent->last;
        parent->last->next = node;
        parent->last = node;
    }
    const std::string& CurrentName() const { return m_open.back().name; }

    // Text that is not all blanks ends an open head.
    void LeaveHead(std::size_t at) {
        const long head = Top("head");
        if (head >= 0) PopTo(static_cast<std::size_t>(head), at);
    }

    void Text(const HtmlToken& t, bool afterPre) {
        std::size_t begin = t.begin;
        // Browsers drop the line break right after <pre>, <listing> and <textarea>.
        if (afterPre) {
            if (m_page.substr(begin, 2) == "\r\n") begin += 2;
            else if (begin < t.end && (m_page[begin] == '\n' || m_page[begin] == '\r')) ++begin;
        }
        if (begin >= t.end) return;
        const std::string_view bytes = m_page.substr(begin, t.end - begin);
        const bool blank = bytes.find_first_not_of(" \t\r\n\f") == std::string_view::npos;
        if (!blank && CurrentName() == "head") LeaveHead(t.begin);
        // Words before the html tag begin the page's html element without
        // it: the tag after them makes no element.
        if (!blank) m_seenContent = true;
        const std::string text = WithoutControls(DecodedPageText(bytes, m_charset, false, &m_unreadable));
        xmlNode* node = xmlNewDocTextLen(m_doc, X(text.c_str()), static_cast<int>(text.size()));
        Place(node, begin, t.end);
        Append(node);
    }

    // A start tag that makes no element (a second html, head or body) is
    // markup the author wrote where it stands, as an end tag that closes
    // nothing is: a comment node of the tree holds its place.
    bool Ignored(const HtmlToken& t) {
        if (!t.unclosed) Comment(t, kStrayEndComment);
        return true;
    }

    void Comment(const HtmlToken& t, const char* content = "") {
        xmlNode* node = xmlNewDocComment(m_doc, X(content));
        Place(node, t.begin, t.end).unclosed = t.unclosed;
        Append(node);
    }

    void Attributes(xmlNode* node, const HtmlToken& t) {
        for (const HtmlAttribute& a : AttributesOfTag(m_page, t)) {
            if (a.name.empty() || xmlHasProp(node, X(a.name.c_str()))) continue;  // browsers take the first
            const std::string value =
                DecodedPageText(m_page.substr(a.valueBegin, a.valueEnd - a.valueBegin), m_charset, true);
            xmlNewProp(node, X(a.name.c_str()), X(value.c_str()));
        }
    }

    // A new element of the current one; `end` names its entry of the
    // element ends.
    xmlNode* NewElement(const HtmlToken& t, std::size_t& end) {
        xmlNode* node = xmlNewDocNode(m_doc, nullptr, X(t.name.c_str()), nullptr);
        PageNodePlace& place = Place(node, t.begin, t.tagEnd);
        place.end = t.end;
        place.unclosed = t.unclosed;
        Attributes(node, t);
        Append(node);
        m_ends.emplace_back(t.begin, t.end);
        end = m_ends.size() - 1;
        return node;
    }

    bool Start(const HtmlToken& t) {
        if (++m_elements > kMdfMaxElements) return false;
        const std::string& name = t.name;
        const bool selfClosing = IsSelfClosing(m_page, t);
        if (m_foreign >= 0) {
            if (!LeavesForeignContent(name)) {
                std::size_t end = kNone;
                xmlNode* node = NewElement(t, end);
                if (!selfClosing) Push(node, name, end);
                return true;
            }
            PopTo(static_cast<std::size_t>(m_foreign), t.begin);
        }
        if (name == "html") {
            // The page's html element is the root, where it comes first.
            xmlNode* root = m_open.front().node;
            auto* place = static_cast<PageNodePlace*>(root->_private);
            if (place->begin == PageNodePlace::kImplied && !m_seenContent && m_ends.empty()) {
                place->begin = t.begin;
                place->tagEnd = t.tagEnd;
                m_ends.emplace_back(t.begin, m_page.size());
                Attributes(root, t);
            } else {
                Ignored(t);
            }
            return true;
        }
        const bool seen = m_seenContent;
        m_seenContent = true;
        std::size_t end = kNone;
        // A head tag after anything of the page makes no element: browsers
        // began the head (and the body) without it.
        if (name == "head") {
            if (m_headSeen || m_bodySeen || seen) return Ignored(t);
            m_headSeen = true;
            PopTo(1, t.begin);
            xmlNode* node = NewElement(t, end);
            Push(node, name, end);
            return true;
        }
        if (!BelongsInHead(name)) LeaveHead(t.begin);
        if (name == "body") {
            if (m_bodySeen) return Ignored(t);
            m_bodySeen = m_headSeen = true;
            PopTo(1, t.begin);
            xmlNode* node = NewElement(t, end);
            Push(node, name, end);
            return true;
        }
        CloseBefore(t);
        xmlNode* node = NewElement(t, end);
        // Elements whole in their token, or without content.
        if (IsVoidElement(name) || IsRawTextElement(name) || ((name == "svg" || name == "math") && selfClosing))
            return true;
        Push(node, name, end);
        if (name == "svg" || name == "math") m_foreign = static_cast<long>(m_open.size() - 1);
        m_afterPre = NameIn(name, {"pre", "listing", "textarea"});
        return true;
    }

    // What a start tag closes before its element opens: a paragraph before
    // a block, an item before the next, a cell, row or part of a table
    // before the next, a link before another.
    void CloseBefore(const HtmlToken& t) {
        const std::string& name = t.name;
        if (ClosesParagraph(name) && InScope("p", Scope::Button)) PopName("p", t.begin);
        if (IsHeading(name) && IsHeading(CurrentName())) PopTo(m_open.size() - 1, t.begin);
        if (name == "li" || name == "dd" || name == "dt") {
            // Unless that item lies beyond structure of its own (a list
            // inside it).
            const long item = name == "li" ? Top("li") : std::max(Top("dd"), Top("dt"));
            if (item >= 0 && item >= TopOf(m_listStops)) PopTo(static_cast<std::size_t>(item), t.begin);
        }
        if (NameIn(name, {"a", "button", "nobr"}) && InScope(name, Scope::Default)) PopName(name, t.begin);
        if (name == "option" || name == "optgroup") {
            if (CurrentName() == "option") PopTo(m_open.size() - 1, t.begin);
            if (name == "optgroup" && CurrentName() == "optgroup") PopTo(m_open.size() - 1, t.begin);
        }
        if (NameIn(name, {"td", "th", "tr", "tbody", "thead", "tfoot", "caption", "colgroup"})) {
            const long cell = std::max(Top("td"), Top("th"));
            if (cell >= 0 && cell >= TopOf(m_tableBounds)) PopTo(static_cast<std::size_t>(cell), t.begin);
            if (name != "td" && name != "th" && InScope("tr", Scope::Table)) PopName("tr", t.begin);
            if (NameIn(name, {"tbody", "thead", "tfoot", "caption", "colgroup"})) {
                for (const char* part : {"tbody", "thead", "tfoot", "caption", "colgroup"}) {
                    if (InScope(part, Scope::Table)) PopName(part, t.begin);
                }
            }
        }
        // A table begun right inside another's rows ends that one.
        if (name == "table" && NameIn(CurrentName(), {"table", "tbody", "thead", "tfoot", "tr"}))
            PopName("table", t.begin);
    }

    void End(const HtmlToken& t) {
        const std::string& name = t.name;
        if (m_foreign >= 0) {
            for (std::size_t i = m_open.size(); i-- > static_cast<std::size_t>(m_foreign);) {
                if (m_open[i].name == name) {
                    PopAt(i, t);
                    return;
                }
            }
        }
        if (name == "html" || name == "body" || name == "br") return;  // what follows is still the body's
        if (name == "head") {
            if (CurrentName() == "head") PopAt(m_open.size() - 1, t);
            return;
        }
        const long at = Top(name);
        if (at < 0) return;
        Scope scope = Scope::Default;
        if (name == "p") scope = Scope::Button;
        else if (name == "li") scope = Scope::List;
        else if (NameIn(name, {"td", "th", "tr", "tbody", "thead", "tfoot", "table", "caption", "colgroup"}))
            scope = Scope::Table;
        if (IsHeading(name)) {
            // Any heading's end tag ends the heading open.
            long heading = -1;
            for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6"}) {
                if (InScope(h, Scope::Default)) heading = std::max(heading, Top(h));
            }
            if (heading >= 0) PopAt(static_cast<std::size_t>(heading), t);
            return;
        }
        if (IsSpecial(name)) {
            if (InScope(name, scope)) PopAt(static_cast<std::size_t>(at), t);
            return;
        }
        // Formatting and other elements: closed unless structure was opened
        // inside them since.
        if (TopOf(m_specials) > at) return;
        PopAt(static_cast<std::size_t>(at), t);
    }

    // Closes the element at `at` with its end tag `t`, and those opened
    // inside it, which end where the end tag begins.
    void PopAt(std::size_t at, const HtmlToken& t) {
        PopTo(at + 1, t.begin);
        PopTo(at, t.end);
        m_closers.push_back(t.begin);
    }

    std::string_view m_page;
    const PageCharset& m_charset;
    xmlDoc* m_doc;
    std::deque<PageNodePlace>& m_places;
    std::vector<std::pair<std::size_t, std::size_t>>& m_ends;
    std::vector<std::size_t>& m_closers;
    std::vector<Open> m_open;
    std::map<std::string, std::vector<std::size_t>> m_byName;
    std::vector<std::size_t> m_bounds, m_tableBounds, m_specials, m_listStops;
    long m_foreign = -1;  // the outermost open SVG picture or formula
    std::size_t m_elements = 0;
    std::size_t m_unreadable = 0;
    bool m_headSeen = false;
    bool m_bodySeen = false;
    bool m_seenContent = false;
    bool m_afterPre = false;
};

}  // namespace

std::string DecodedPageText(std::string_view bytes, const PageCharset& charset, bool attribute,
                            std::size_t* unreadable) {
    std::string utf8;
    charset.Decode(bytes, utf8, unreadable);
    if (utf8.find('&') == std::string::npos) return utf8;
    std::string out;
    out.reserve(utf8.size());
    const std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (utf8[i] != '&') {
            out += utf8[i];
            continue;
        }
        const std::size_t start = i + 1;
        if (start < size && utf8[start] == '#') {
            std::size_t j = start + 1;
            const bool hex = j < size && (utf8[j] == 'x' || utf8[j] == 'X');
            if (hex) ++j;
            const std::size_t digits = j;
            std::uint32_t value = 0;
            for (; j < size && DigitValue(utf8[j], hex) < 16; ++j) {
                if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + DigitValue(utf8[j], hex);
            }
            if (j == digits) {
                out += '&';
                continue;
            }
            if (j < size && utf8[j] == ';') ++j;
            // A number that names no character of text (zero, half a
            // surrogate pair, past U+10FFFF, a control) is one that cannot
            // be read; those of the C1 controls are read as Windows-1252's
            // characters of the same number, as browsers do.
            if (value >= 0x80 && value <= 0x9F) value = Cp1252ToUnicode(static_cast<unsigned char>(value));
            const bool text = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                              (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
            if (!text) {
                value = kReplacement;
                if (unreadable) ++*unreadable;
            }
            AppendUtf8(out, value);
            i = j - 1;
            continue;
        }
        std::size_t k = start;
        while (k < size && IsAlnum(utf8[k])) ++k;
        const std::string name = utf8.substr(start, k - start);
        std::uint32_t value = 0;
        if (!name.empty() && k < size && utf8[k] == ';' && NamedReference(name, value)) {
            AppendUtf8(out, value);
            i = k;
            continue;
        }
        // The longest name read without its semicolon; in a value, not
        // where a letter, digit or "=" follows it.
        std::size_t length = name.size();
        for (; length >= 2; --length) {
            if (LegacyReference(name.substr(0, length), value)) break;
        }
        if (length >= 2) {
            const std::size_t after = start + length;
            const bool joined = after < size && (IsAlnum(utf8[after]) || utf8[after] == '=');
            if (!(attribute && joined)) {
                AppendUtf8(out, value);
                i = after - 1;
                continue;
            }
        }
        out += '&';
    }
    return out;
}

std::string WithoutControls(std::string text) {
    std::erase_if(text, [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f';
    });
    return text;
}

std::string AttributeOfTag(std::string_view bytes, const HtmlToken& tag, std::string_view name,
                           const PageCharset& charset) {
    for (const HtmlAttribute& a : AttributesOfTag(bytes, tag)) {
        if (a.name == name)
            return DecodedPageText(bytes.substr(a.valueBegin, a.valueEnd - a.valueBegin), charset, true);
    }
    return {};
}

std::int32_t PageTree::Build(std::string_view walked, const PageCharset& charset) {
    m_doc.reset(htmlNewDocNoDtD(nullptr, nullptr));
    m_places.clear();
    m_ends.clear();
    m_closers.clear();
    m_unreadable = 0;
    if (!m_doc) return MDF_MEMORYALLOCERROR;
    Builder builder(walked, charset, m_doc.get(), m_places, m_ends, m_closers);
    bool within = true;
    TokenizeHtml(walked, 0, walked.size(), [&](const HtmlToken& t) {
        if (within) within = builder.Token(t);
    });
    if (!within) {
        m_doc.reset();
        return MDF_DOCUMENTTOOLARGE;
    }
    builder.Finish();
    m_unreadable = builder.Unreadable();
    return MDF_OK;
}

const PageNodePlace* PageTree::PlaceOf(const xmlNode* node) {
    const auto* place = node ? static_cast<const PageNodePlace*>(node->_private) : nullptr;
    return place && place->begin != PageNodePlace::kImplied ? place : nullptr;
}

std::size_t ElementEndIn(const std::vector<std::pair<std::size_t, std::size_t>>& ends, std::size_t tagBegin,
                         std::size_t fallback) {
    const auto it = std::lower_bound(ends.begin(), ends.end(), std::make_pair(tagBegin, std::size_t{0}));
    return it != ends.end() && it->first == tagBegin ? it->second : fallback;
}

}  // namespace mdfconv
