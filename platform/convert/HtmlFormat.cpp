#include "platform/convert/HtmlFormat.h"

#include "platform/convert/Base64.h"
#include "platform/convert/Blocks.h"
#include "platform/convert/Codepage.h"
#include "platform/convert/Detect.h"
#include "platform/convert/HtmlPage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/Xml.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace mdfconv {
namespace {

bool NameIs(const xmlNode* node, std::initializer_list<const char*> names) {
    const char* n = reinterpret_cast<const char*>(node->name);
    for (const char* candidate : names) {
        if (strcasecmp(n, candidate) == 0) return true;
    }
    return false;
}

bool NameIn(std::string_view name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r\n\f'\"");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n\f'\"");
    return std::string(s.substr(b, e - b + 1));
}

// White space collapsed, none at either end, at most 255 characters: a
// title or a picture's description.
std::string Collapsed(const std::string& cp1252) {
    std::string out;
    for (char c : cp1252) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out.substr(0, 255);
}

std::string TitleOf(const xmlNode* e) { return Collapsed(Utf8ToCp1252(TextOf(e))); }

// The first face of a font-family list.
std::string FirstFace(std::string_view families) {
    const size_t comma = families.find(',');
    return CleanFaceName(Utf8ToCp1252(Trim(families.substr(0, comma))));
}

// Applies the declarations of a style attribute that the document keeps.
void ApplyCss(std::string_view css, Format& f) {
    size_t pos = 0;
    while (pos < css.size()) {
        size_t end = css.find(';', pos);
        if (end == std::string_view::npos) end = css.size();
        const std::string_view decl = css.substr(pos, end - pos);
        pos = end + 1;
        const size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string prop = Lower(Trim(decl.substr(0, colon)));
        const std::string value = Lower(Trim(decl.substr(colon + 1)));
        if (prop == "font-weight") {
            f.bold = value == "bold" || value == "bolder" || (std::isdigit(static_cast<unsigned char>(value[0])) &&
                                                              std::atoi(value.c_str()) >= 600);
        } else if (prop == "font-style") {
            f.italic = value == "italic" || value == "oblique";
        } else if (prop == "text-decoration" || prop == "text-decoration-line") {
            if (value.find("underline") != std::string::npos) f.underline = true;
            else if (value == "none") f.underline = false;
        } else if (prop == "font-family") {
            std::string face = FirstFace(Trim(decl.substr(colon + 1)));
            if (!face.empty()) f.face = face;
        } else if (prop == "font-size") {
            if (const int size = ParseCssSize(value); size > 0) f.halfPoints = size;
        } else if (prop == "vertical-align") {
            f.baseline = BaselineOf(value);
        }
    }
}

// Sizes 1 to 7 of the font element, in half points.
int FontElementSize(std::string_view value) {
    static constexpr int kSizes[] = {16, 20, 24, 27, 36, 48, 72};
    const std::string v = Trim(value);
    if (v.empty()) return 0;
    // Sizes beyond 1 to 7, absolute or relative to 3, are cut to that range.
    long n = std::clamp(std::strtol(v.c_str() + ((v[0] == '+' || v[0] == '-') ? 1 : 0), nullptr, 10), 0L, 10L);
    if (v[0] == '+') n = 3 + n;
    else if (v[0] == '-') n = 3 - n;
    n = std::clamp(n, 1L, 7L);
    return kSizes[n - 1];
}

// A length of an img attribute (pixels at 96 per inch) in 1/3600 inch.
int PixelLength(const std::string& value) {
    const long px = std::strtol(value.c_str(), nullptr, 10);
    return px > 0 && px < 100000 ? static_cast<int>(px * 3600 / 96) : 0;
}

// The picture of an img element: the bytes of a data URL, or a reference.
bool ImageOfElement(const xmlNode* e, Image& image) {
    const std::string src = Trim(Attribute(e, nullptr, "src"));
    image.description = Collapsed(Utf8ToCp1252(Attribute(e, nullptr, "alt")));
    image.width = PixelLength(Attribute(e, nullptr, "width"));
    image.height = PixelLength(Attribute(e, nullptr, "height"));
    if (Lower(src.substr(0, 5)) == "data:") {
        const size_t comma = src.find(',');
        if (comma == std::string::npos) return false;
        const std::string head = Lower(src.substr(5, comma - 5));
        const std::string_view payload = std::string_view(src).substr(comma + 1);
        if (head.size() >= 7 && head.compare(head.size() - 7, 7, ";base64") == 0) {
            if (!Base64Decode(payload, image.data)) return false;
        } else {
            image.data = PercentDecoded(payload);
        }
        image.mime = ImageMimeOf(image.data);
        if (image.mime.empty()) image.mime = head.substr(0, head.find(';')).substr(0, 64);
        return !image.data.empty();
    }
    image.reference = CleanLink(src);
    return !image.reference.empty();
}

// Where a note's mark points: "fn1" for "#fn1".
std::string NoteTarget(const xmlNode* a) {
    const std::string href = Attribute(a, nullptr, "href");
    return href.size() > 1 && href[0] == '#' ? href.substr(1) : std::string();
}

bool HasClass(const xmlNode* e, const char* name) {
    const std::string classes = " " + Attribute(e, nullptr, "class") + " ";
    return classes.find(std::string(" ") + name + " ") != std::string::npos;
}

bool IsNoteMark(const xmlNode* e) {
    return NameIs(e, {"a"}) && (HasClass(e, "footnote-ref") || Attribute(e, nullptr, "role") == "doc-noteref") &&
           !NoteTarget(e).empty();
}

bool IsNoteBackLink(const xmlNode* e) {
    return NameIs(e, {"a"}) && (HasClass(e, "footnote-back") || Attribute(e, nullptr, "role") == "doc-backlink");
}

bool IsNotesSection(const xmlNode* e) {
    const std::string role = Attribute(e, nullptr, "role");
    return (NameIs(e, {"section", "div", "aside"}) && HasClass(e, "footnotes")) || role == "doc-endnotes" ||
           role == "doc-footnotes";
}

// The page the walk reads: its walked bytes, their character set, and the
// place of each node of its tree.
struct PageInfo {
    std::string_view page;
    const PageCharset& charset;
    const std::vector<std::pair<std::size_t, std::size_t>>& ends;  // PageTree::ElementEnds
};

class HtmlWalker {
public:
    explicit HtmlWalker(Document& doc, const PageInfo* places = nullptr, PageLayout* layout = nullptr)
        : m_doc(doc), m_places(places), m_layout(layout) {
        if (m_places) m_language = LanguageOfPage(m_places->page);
    }

    void Walk(const xmlNode* node, Format format, bool pre, int depth) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                TextNode(c, format, pre);
                continue;
            }
            if (c->type == XML_COMMENT_NODE) {
                Comment(c);
                continue;
            }
            if (c->type != XML_ELEMENT_NODE) continue;
            Element(c, format, pre, depth);
        }
    }

    void Finish(const xmlNode* root) {
        Close();
        if (m_places) PageOnlyTexts(root);
    }

    // Characters of the title and attribute texts that could not be read.
    std::size_t Unreadable() const { return m_unreadable; }

private:
    struct ListLevel {
        ListKind kind = ListKind::Bullet;
        int start = 1;
    };
    struct TableState {
        int number = 0;
        int row = 0;
        int cell = 0;
        bool head = false;     // inside thead
        bool rowHeader = false;
    };

    static bool Skipped(const xmlNode* e) {
        return NameIs(e, {"script", "style", "noscript", "template", "head", "object", "svg", "math", "iframe",
                          "noembed", "noframes", "xmp", "plaintext"});
    }

    void Element(const xmlNode* e, Format format, bool pre, int depth) {
        std::size_t tagBegin = kNoPlace, tagEnd = 0;
        if (const PageNodePlace* place = m_places ? PageTree::PlaceOf(e) : nullptr) {
            // What runs to the end of the page without its end (a script, a
            // tag) ends the paragraph before it: a translation written after
            // it would be inside it.
            if (place->unclosed) {
                Close();
                return;
            }
            tagBegin = place->begin;
            tagEnd = place->tagEnd;
        }
        // Form fields and buttons end the paragraph before them, so that
        // the page's field stays between the texts around it; the choices
        // of a list and the text of a text area are paragraphs of their own.
        // (In a list item too: a field's text is never a line of the item's.)
        const bool control = NameIs(e, {"input", "select", "textarea", "button"});
        if (control) Close();
        if (Skipped(e)) {
            if (NameIs(e, {"head"})) Head(e);
            else KeptElement(e, tagBegin);
            return;
        }
        if (control) {
            m_textArea = NameIs(e, {"textarea"});
            ElementContent(e, format, pre, depth, tagBegin, tagEnd);
            Close();
            m_textArea = false;
            return;
        }
        ElementContent(e, format, pre, depth, tagBegin, tagEnd);
    }

    // A text node: its text, at its place in the page.
    void TextNode(const xmlNode* c, const Format& format, bool pre) {
        if (!c->content) return;
        const PageNodePlace* place = m_places ? PageTree::PlaceOf(c) : nullptr;
        // Bytes of the page that show nothing (control characters alone)
        // between words: kept where they stand, as markup that holds no
        // words is.
        if (place && !*c->content && place->tagEnd > place->begin && place->begin != kNoPlace) {
            if (m_open && !m_doc.paragraphs.back().runs.empty()) KeepEmpty(place->begin);
            return;
        }
        m_textBegin = place ? place->begin : kNoPlace;
        m_textEnd = place ? place->tagEnd : 0;
        Text(reinterpret_cast<const char*>(c->content), format, pre);
        m_textBegin = kNoPlace;
    }

    void ElementContent(const xmlNode* e, Format format, bool pre, int depth, std::size_t tagBegin,
                        std::size_t tagEnd) {
        if (depth > kMaxNesting) {
            Flatten(e, format, pre);
            return;
        }
        if (NameIs(e, {"title"})) {
            // The page's first title names it, in a place of its own; any
            // other is kept as it is.
            if (m_doc.name.empty()) {
                m_doc.name = TitleOf(e);
                Break();
            } else {
                KeptElement(e, tagBegin);
            }
            return;
        }
        if (NameIs(e, {"br"})) {
            LineBreak(format, tagBegin);
            Extend(tagBegin, tagEnd);
            return;
        }
        if (NameIs(e, {"img"})) {
            Picture(e, format, tagBegin);
            return;
        }
        if (IsNoteMark(e)) {
            NoteMark(e, format, tagBegin);
            return;
        }
        if (IsNoteBackLink(e) || (m_inNotes && NameIs(e, {"hr"}))) return;
        if (m_places && ForeignLanguage(e)) {
            ForeignText(e, format, tagBegin);
            return;
        }
        if (IsNotesSection(e) && !m_inNotes) {
            Close();
            m_inNotes = true;
            Walk(e->children, format, pre, depth + 1);
            Close();
            m_inNotes = false;
            return;
        }
        if (m_inNotes && m_noteDepth == 0 && NameIs(e, {"li"})) {
            NoteText(e, format, pre, depth);
            return;
        }
        if (m_inNotes && m_noteDepth == 0 && NameIs(e, {"ol", "ul"})) {
            Walk(e->children, format, pre, depth + 1);
            return;
        }
        if (NameIs(e, {"b", "strong"})) format.bold = true;
        if (NameIs(e, {"i", "em", "cite", "var", "dfn"})) format.italic = true;
        if (NameIs(e, {"u", "ins"})) format.underline = true;
        if (NameIs(e, {"code", "kbd", "samp", "tt"})) format.code = true;
        if (NameIs(e, {"sup"})) format.baseline = Baseline::Superscript;
        if (NameIs(e, {"sub"})) format.baseline = Baseline::Subscript;
        const int heading = HeadingLevel(e);
        if (heading > 0 || NameIs(e, {"th"})) format.bold = true;
        if (NameIs(e, {"font"})) {
            const std::string face = FirstFace(Attribute(e, nullptr, "face"));
            if (!face.empty()) format.face = face;
            if (const int size = FontElementSize(Attribute(e, nullptr, "size")); size > 0) format.halfPoints = size;
        }
        if (NameIs(e, {"a"})) {
            const std::string href = Attribute(e, nullptr, "href");
            if (!href.empty()) {
                format.link = CleanLink(href);
                if (format.link.empty()) m_doc.simplified |= kSimplifiedLinks;
            }
        }
        ApplyCss(Attribute(e, nullptr, "style"), format);
        if (NameIs(e, {"pre", "textarea", "listing", "xmp", "plaintext"})) {
            pre = true;
            format.code = true;
        }
        // Preformatted text is a code block of its own; inside a list item
        // it is a code block inside the item.
        const bool codeBlock = NameIs(e, {"pre", "listing", "xmp", "plaintext"}) && m_code == 0;
        const std::string css = Lower(Attribute(e, nullptr, "style"));
        if (css.find("white-space:pre") != std::string::npos || css.find("white-space: pre") != std::string::npos)
            pre = true;

        if (NameIs(e, {"ul", "ol"})) {
            List(e, format, pre, depth);
            return;
        }
        if (NameIs(e, {"li"}) && !m_lists.empty()) {
            ListItemElement(e, format, pre, depth);
            return;
        }
        if (NameIs(e, {"table"})) {
            Table(e, format, pre, depth);
            return;
        }
        if (!m_tables.empty() && NameIs(e, {"tr", "td", "th", "thead", "tbody", "tfoot"})) {
            TablePart(e, format, pre, depth);
            return;
        }

        const bool paragraph = NameIs(e, {"p"}) || heading > 0;
        // The elements that bound a paragraph are those the write-back keeps
        // between the lines of a place.
        const auto none = [](const char*) { return std::string(); };
        const bool block =
            paragraph || KindOfPageElement(Lower(reinterpret_cast<const char*>(e->name)), none, {}) == PageElement::Block;
        // A code block ends the paragraph before it, a list item's too.
        if (codeBlock) Close();
        else if (block) Break();
        if (paragraph) {
            m_heading = heading;
            Open();
        }
        if (codeBlock) m_code = ++m_doc.codeBlocks;
        const bool inlineElement = !block && !codeBlock && EnterInline(e, tagBegin, tagEnd);
        Walk(e->children, format, pre, depth + 1);
        if (inlineElement) LeaveInline(EndTagOf(e));
        if (codeBlock) Close();
        else if (block) Break();
        if (codeBlock) m_code = 0;
        if (paragraph) m_heading = 0;
    }

    static int HeadingLevel(const xmlNode* e) {
        const char* n = reinterpret_cast<const char*>(e->name);
        if ((n[0] == 'h' || n[0] == 'H') && n[1] >= '1' && n[1] <= '6' && n[2] == 0) return n[1] - '0';
        return 0;
    }

    void Head(const xmlNode* head) {
        for (const xmlNode* c = head->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE && NameIs(c, {"title"}) && m_doc.name.empty())
                m_doc.name = TitleOf(c);
        }
    }

    void List(const xmlNode* e, const Format& format, bool pre, int depth) {
        Close();
        if (m_lists.size() >= static_cast<size_t>(kMaxListLevel)) {
            // Deeper lists are items of the deepest level the formats keep.
            Walk(e->children, format, pre, depth + 1);
            Close();
            return;
        }
        if (m_lists.empty()) ++m_listCount;
        ListLevel level;
        if (NameIs(e, {"ol"})) {
            const std::string type = Attribute(e, nullptr, "type");
            level.kind = type.empty() ? ListKind::Decimal : ListKindOf(type);
            const long start = std::strtol(Attribute(e, nullptr, "start").c_str(), nullptr, 10);
            level.start = start > 0 && start < 10000 ? static_cast<int>(start) : 1;
        }
        m_lists.push_back(level);
        const bool inItem = m_itemOpen;
        m_itemOpen = false;
        Walk(e->children, format, pre, depth + 1);
        Close();
        m_lists.pop_back();
        m_itemOpen = inItem;
    }

    // A list item: its text is one paragraph; blocks inside it continue the
    // paragraph on a new line, lists inside it follow as deeper items.
    void ListItemElement(const xmlNode* e, const Format& format, bool pre, int depth) {
        Close();
        m_itemOpen = true;
        m_itemUsed = false;
        Walk(e->children, format, pre, depth + 1);
        Close();
        m_itemOpen = false;
    }

    void Table(const xmlNode* e, const Format& format, bool pre, int depth) {
        Close();
        if (!m_tables.empty()) {
            // A table inside a cell: its text stays in the cell.
            m_doc.simplified |= kSimplifiedTables;
            m_nestedTables.push_back(true);
            Walk(e->children, format, pre, depth + 1);
            m_nestedTables.pop_back();
            Close();
            return;
        }
        TableState t;
        t.number = ++m_tableCount;
        m_tables.push_back(t);
        const bool inCell = m_inCell;
        m_inCell = false;
        Walk(e->children, format, pre, depth + 1);
        Close();
        m_tables.pop_back();
        m_inCell = inCell;
    }

    void TablePart(const xmlNode* e, const Format& format, bool pre, int depth) {
        TableState& t = m_tables.back();
        if (!m_nestedTables.empty()) {
            // Rows and cells of a nested table only break lines.
            Break();
            Walk(e->children, format, pre, depth + 1);
            Break();
            return;
        }
        if (NameIs(e, {"thead"})) {
            t.head = true;
            Walk(e->children, format, pre, depth + 1);
            t.head = false;
        } else if (NameIs(e, {"tbody", "tfoot"})) {
            Walk(e->children, format, pre, depth + 1);
        } else if (NameIs(e, {"tr"})) {
            Close();
            ++t.row;
            t.cell = 0;
            t.rowHeader = t.head || AllCellsAreHeadings(e);
            Walk(e->children, format, pre, depth + 1);
            Close();
        } else {
            Close();
            if (t.row == 0) {
                ++t.row;
                t.rowHeader = t.head;
            }
            ++t.cell;
            m_cellUsed = false;
            m_inCell = true;
            Walk(e->children, format, pre, depth + 1);
            Close();
            // A cell without text is still a cell.
            if (!m_cellUsed) Open();
            Close();
            m_inCell = false;
        }
    }

    static bool AllCellsAreHeadings(const xmlNode* tr) {
        bool any = false;
        for (const xmlNode* c = tr->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (!NameIs(c, {"th"})) return false;
            any = true;
        }
        return any;
    }

    void NoteText(const xmlNode* li, const Format& format, bool pre, int depth) {
        Close();
        const std::string id = Attribute(li, nullptr, "id");
        auto it = m_noteNumbers.find(id);
        m_note = it != m_noteNumbers.end() ? it->second : ++m_noteCount;
        ++m_noteDepth;
        Walk(li->children, format, pre, depth + 1);
        Close();
        --m_noteDepth;
        m_note = 0;
    }

    void NoteMark(const xmlNode* a, const Format& format, std::size_t tagBegin) {
        const std::string target = NoteTarget(a);
        auto [it, added] = m_noteNumbers.emplace(target, 0);
        if (added) it->second = ++m_noteCount;
        Open();
        Format f = format;
        f.link.clear();
        f.baseline = Baseline::Normal;  // a mark is raised by what it is
        m_doc.paragraphs.back().AppendObject(Here(f), RunKind::NoteRef, it->second, ItemPlace(tagBegin));
        m_space = false;
    }

    void Picture(const xmlNode* e, const Format& format, std::size_t tagBegin) {
        Image image;
        int number = 0;
        if (!ImageOfElement(e, image)) m_doc.simplified |= kSimplifiedImages;
        else number = m_doc.AddImage(std::move(image));
        if (number == 0) {
            // The page keeps a picture that the document could not.
            KeptElement(e, tagBegin);
            return;
        }
        Open();
        m_doc.paragraphs.back().AppendObject(Here(format), RunKind::Image, number, ItemPlace(tagBegin));
        m_space = false;
    }

    // An element of the paragraph that is kept as it is (a script, a
    // comment, a picture, a footnote's mark): the next of the paragraph's
    // items, whose place the paragraph's place takes in.
    int ItemPlace(std::size_t tagBegin) {
        if (!m_places) return 0;
        const std::size_t end = tagBegin == kNoPlace ? kNoPlace : ElementEndIn(m_places->ends, tagBegin, kNoPlace);
        if (end == kNoPlace) {
            m_rangeValid = false;
            return 0;
        }
        Extend(tagBegin, end);
        return ++m_items;
    }

    void KeptElement(const xmlNode* e, std::size_t tagBegin) {
        (void)e;
        // Outside a paragraph it stays where it is with every byte the page
        // holds around paragraphs.
        if (!m_open || !m_places) return;
        const int item = ItemPlace(tagBegin);
        if (item > 0) m_doc.paragraphs.back().AppendKept(Here(Format{}), item, {});
        AfterItem();
    }

    // After an element kept in the paragraph's text, the blanks that follow
    // it are a space of their own, as those before it are: a translation
    // that moves no word writes both.
    void AfterItem() {
        m_space = false;
        m_gapOpen = false;
    }

    void Comment(const xmlNode* c) {
        const PageNodePlace* place = m_places ? PageTree::PlaceOf(c) : nullptr;
        if (place && c->content && std::strcmp(reinterpret_cast<const char*>(c->content), kStrayEndComment) == 0) {
            KeepEmpty(place->begin);
            return;
        }
        if (place && place->unclosed) Close();
        if (!place || place->unclosed || !m_open) return;
        Extend(place->begin, place->tagEnd);
        m_doc.paragraphs.back().AppendKept(Here(Format{}), ++m_items, {});
        AfterItem();
    }

    bool ForeignLanguage(const xmlNode* e) const {
        if (NameIs(e, {"html"})) return false;
        const auto attribute = [e](const char* name) { return Attribute(e, nullptr, name); };
        const std::string name = Lower(reinterpret_cast<const char*>(e->name));
        return KindOfPageElement(name, attribute, m_language) == PageElement::Kept;
    }

    // Text the page marks as another language's: kept as written, as the
    // text of an item, which the page gets back as it was.
    void ForeignText(const xmlNode* e, const Format& format, std::size_t tagBegin) {
        std::string text;
        for (char c : Utf8ToText(TextOf(e))) {
            const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
            if (blank && (text.empty() || text.back() == ' ')) continue;
            text += blank ? ' ' : c;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!m_open && text.empty()) return;
        Open();
        Format f = Here(format);
        f.item = ItemPlace(tagBegin);
        if (f.item == 0) {
            m_rangeValid = false;
            m_doc.paragraphs.back().Append(Here(format), text);
        } else if (text.empty()) {
            m_doc.paragraphs.back().AppendKept(Here(format), f.item, {});
        } else {
            m_doc.paragraphs.back().Append(f, text);
        }
        m_spaces += static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
        m_space = false;
        m_gapOpen = false;
    }

    // The place of what the paragraph now holds grows to [begin, end).
    void Extend(std::size_t begin, std::size_t end) {
        if (!m_places || !m_open) return;
        if (begin == kNoPlace) {
            m_rangeValid = false;
            return;
        }
        m_rangeBegin = std::min(m_rangeBegin, begin);
        m_rangeEnd = std::max(m_rangeEnd, end);
    }

    // The title and the texts of attributes a reader sees (a picture's
    // alternative text, an element's title, a field's placeholder, a
    // button's caption), each a paragraph after the text, which only the
    // page has a place for.
    void PageOnlyTexts(const xmlNode* root) {
        const std::string_view page = m_places->page;
        auto add = [&](char kind, std::size_t begin, std::size_t end, bool attribute) {
            std::string text;
            std::vector<std::pair<std::size_t, std::string>> gaps;
            std::size_t spaces = 0;
            for (char c : Utf8ToText(WithoutControls(DecodedPageText(page.substr(begin, end - begin),
                                                                     m_places->charset, attribute, &m_unreadable)))) {
                const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
                if (blank && (text.empty() || text.back() == ' ')) {
                    if (!text.empty()) gaps.back().second += c;
                    continue;
                }
                if (blank) gaps.emplace_back(spaces++, std::string(1, c));
                text += blank ? ' ' : c;
            }
            while (!text.empty() && text.back() == ' ') {
                text.pop_back();
                gaps.pop_back();
            }
            if (std::none_of(text.begin(), text.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0;
                }))
                return;
            Paragraph& p = m_doc.AddParagraph();
            p.anchor = PageAnchor(kind, begin, end);
            p.Append(Format{}, text);
            std::erase_if(gaps, [](const auto& gap) { return gap.second == " "; });
            if (m_layout && !gaps.empty()) m_layout->gaps[p.anchor] = std::move(gaps);
        };
        bool title = false;
        auto visit = [&](const xmlNode* e) {
            if (e->type != XML_ELEMENT_NODE) return false;
            const PageNodePlace* place = PageTree::PlaceOf(e);
            // What an SVG picture, a formula or a template holds is not
            // the page's own text.
            if (NameIs(e, {"svg", "math", "template"})) return false;
            if (NameIs(e, {"title"}) && !title) {
                title = true;
                const xmlNode* text = e->children;
                const PageNodePlace* at = text && !text->next ? PageTree::PlaceOf(text) : nullptr;
                if (at) {
                    std::size_t b = at->begin, end = at->tagEnd;
                    while (b < end && std::isspace(static_cast<unsigned char>(page[b]))) ++b;
                    while (end > b && std::isspace(static_cast<unsigned char>(page[end - 1]))) --end;
                    if (end > b) add('v', b, end, false);
                }
                return false;
            }
            // What the head holds beside the title is not shown.
            if (!place || NameIs(e, {"link", "meta", "base", "html", "head"})) return true;
            HtmlToken tag;
            if (!StartTagAt(page, place->begin, tag)) return true;
            const std::string name = Lower(reinterpret_cast<const char*>(e->name));
            const std::string type = Lower(Trim(Attribute(e, nullptr, "type")));
            std::vector<std::string> seen;  // browsers take an attribute's first value
            for (const HtmlAttribute& a : AttributesOfTag(page, tag)) {
                if (std::find(seen.begin(), seen.end(), a.name) != seen.end()) continue;
                seen.push_back(a.name);
                const bool shown =
                    a.name == "title" || (a.name == "alt" && NameIn(name, {"img", "area", "input"})) ||
                    (a.name == "placeholder" && NameIn(name, {"input", "textarea"})) ||
                    (a.name == "label" && name == "optgroup") ||
                    (a.name == "value" && name == "input" && NameIn(type, {"submit", "button", "reset"}));
                if (shown && a.valueEnd > a.valueBegin) add(a.quoted ? 'v' : 'u', a.valueBegin, a.valueEnd, true);
            }
            return true;
        };
        if (visit(root)) WalkBelow(root, visit);
    }

    // What lies deeper than the walk follows: its text, in the format in
    // force, with its line breaks.
    void Flatten(const xmlNode* e, const Format& format, bool pre) {
        m_doc.simplified |= kSimplifiedNesting;
        WalkBelow(e, [&](const xmlNode* c) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                TextNode(c, format, pre);
                return false;
            }
            if (c->type != XML_ELEMENT_NODE || Skipped(c)) return false;
            if (NameIs(c, {"br"})) LineBreak(format, kNoPlace);
            return true;
        });
    }

    // A block boundary: inside a list item whose paragraph has text, a new
    // line of the same paragraph; elsewhere the end of the paragraph.
    void Break() {
        if (m_itemOpen && m_open && m_itemUsed) {
            Paragraph& p = m_doc.paragraphs.back();
            if (!p.runs.empty() && p.runs.back().kind == RunKind::Text && !p.runs.back().text.empty() &&
                p.runs.back().text.back() != '\n') {
                TrimGaps(TrimEnd(p));
                if (!p.runs.empty()) {
                    p.Append(Here(p.runs.back().format), "\n");
                    m_newlines.push_back(m_rangeEnd);
                    m_space = true;
                }
            }
            return;
        }
        Close();
    }

    void Open() {
        if (m_open) return;
        m_rangeBegin = kNoPlace;
        m_rangeEnd = 0;
        m_rangeValid = true;
        m_items = 0;
        m_samples.clear();
        m_gaps.clear();
        m_spaces = 0;
        m_newlines.clear();
        m_pairStarts.clear();
        m_emptyStarts.clear();
        m_doc.AddParagraph();
        Paragraph& p = m_doc.paragraphs.back();
        p.heading = m_heading;
        p.note = m_note;
        p.code = m_code;
        if (m_itemOpen && !m_lists.empty()) {
            p.list.level = static_cast<int>(m_lists.size());
            p.list.kind = m_lists.back().kind;
            p.list.start = m_lists.back().start;
            p.list.list = m_listCount;
            m_itemUsed = true;
        }
        if (!m_tables.empty() && m_inCell) {
            const TableState& t = m_tables.back();
            p.cell = CellPlace{t.number, std::max(t.row, 1), std::max(t.cell, 1), t.rowHeader};
            m_cellUsed = true;
        }
        m_open = true;
        m_space = true;
    }

    // Spaces and line breaks at the end of a paragraph are not text; in
    // preformatted text only a line break is not.
    // Answers how many spaces it cut.
    std::size_t TrimEnd(Paragraph& p) {
        std::size_t spaces = 0;
        while (!p.runs.empty() && p.runs.back().kind == RunKind::Text) {
            std::string& t = p.runs.back().text;
            while (!t.empty() && ((t.back() == ' ' && p.code == 0) || t.back() == '\n')) {
                spaces += t.back() == ' ';
                if (t.back() == '\n' && !m_newlines.empty()) m_newlines.pop_back();
                t.pop_back();
            }
            if (!t.empty()) break;
            p.runs.pop_back();
        }
        return spaces;
    }

    void Close() {
        if (!m_open) return;
        Paragraph& p = m_doc.paragraphs.back();
        TrimGaps(TrimEnd(p));
        // An empty element after the paragraph's last words stays outside
        // its place, as it was.
        while (!p.runs.empty() && p.runs.back().kind == RunKind::Kept && p.runs.back().item >= kEmptyElement) {
            p.runs.pop_back();
            TrimGaps(TrimEnd(p));
        }
        m_open = false;
        // The paragraph's place in the page: from the first byte of what it
        // holds to the last.
        const bool anchored = m_places && m_rangeValid && m_rangeBegin != kNoPlace && m_rangeEnd > m_rangeBegin;
        if (anchored) p.anchor = PageAnchor(m_textArea ? 'r' : 't', m_rangeBegin, m_rangeEnd);
        FinishPairs(p);
        if (anchored && m_layout) {
            m_layout->samples[p.anchor] = std::move(m_samples);
            std::erase_if(m_gaps, [](const auto& gap) { return gap.second == " "; });
            if (!m_gaps.empty()) m_layout->gaps[p.anchor] = std::move(m_gaps);
        }
        m_samples.clear();
        m_gaps.clear();
        ++m_closed;
    }

    // The inline elements of the page a paragraph's text stood in, as the
    // paragraph's pairs of codes (Paragraph::pairs): an element lying wholly
    // inside the paragraph is a pair around the words it holds; one that
    // holds none of its words is an element kept as it is, among them.
    struct InlineElement {
        std::size_t tagBegin = 0;
        PairKind kind = PairKind::Look;
        int closed = 0;  // the paragraphs closed when it began (m_closed)
        int pair = 0;    // its pair in the paragraph being filled; 0: none yet
        // The runs the paragraph held when it began after some of its words;
        // kNoPlace when it began before them.
        std::size_t run = kNoPlace;
    };

    static PairKind PairKindOf(std::string_view name, const std::function<std::string(const char*)>& attribute) {
        if (name == "a") return attribute("href").empty() ? PairKind::Element : PairKind::Link;
        // How words look, and nothing a link could name.
        static constexpr const char* kLooks[] = {"b",   "strong", "i",    "em",  "u",   "s",   "strike",
                                                 "small", "big",  "mark", "span", "font", "code", "kbd",
                                                 "samp", "tt",    "var",  "sup", "sub", "ins", "del"};
        const bool look = std::any_of(std::begin(kLooks), std::end(kLooks), [&](const char* n) { return name == n; });
        return look && attribute("id").empty() && attribute("name").empty() ? PairKind::Look : PairKind::Element;
    }

    // Whether an element around text is one the page's write-back keeps
    // around its words: an inline element with a place.
    bool EnterInline(const xmlNode* e, std::size_t tagBegin, std::size_t tagEnd) {
        if (!m_places || tagBegin == kNoPlace) return false;
        const std::string name = Lower(reinterpret_cast<const char*>(e->name));
        const auto attribute = [e](const char* n) { return Attribute(e, nullptr, n); };
        if (KindOfPageElement(name, attribute, m_language) != PageElement::Inline) return false;
        InlineElement element;
        element.tagBegin = tagBegin;
        element.kind = PairKindOf(name, attribute);
        element.closed = m_closed;
        if (m_open && !m_doc.paragraphs.back().runs.empty()) element.run = m_doc.paragraphs.back().runs.size();
        m_inline.push_back(element);
        // A tag closed by its own "/>" holds nothing.
        const std::string_view page = m_places->page;
        if (tagEnd >= 2 && tagEnd <= page.size() && page[tagEnd - 2] == '/') {
            LeaveInline();
            return false;
        }
        return true;
    }

    // Where the end tag that closed an element begins; kNoPlace when the
    // page closed it otherwise (or has no place for it).
    std::size_t EndTagOf(const xmlNode* e) const {
        const PageNodePlace* place = m_places ? PageTree::PlaceOf(e) : nullptr;
        if (!place || place->end < 4 || place->end > m_places->page.size()) return kNoPlace;
        const std::string_view page = m_places->page;
        const std::size_t at = page.rfind("</", place->end - 1);
        if (at == std::string_view::npos || page[place->end - 1] != '>') return kNoPlace;
        const std::string name = Lower(reinterpret_cast<const char*>(e->name));
        const std::string tag = Lower(page.substr(at + 2, name.size()));
        const std::size_t after = at + 2 + name.size();
        if (tag != name || after >= place->end || std::string_view(" \t\r\n\f/>").find(page[after]) == std::string_view::npos)
            return kNoPlace;
        return at;
    }

    // `endTag`: where the end tag that closed the element left begins.
    void LeaveInline(std::size_t endTag = kNoPlace) {
        const InlineElement e = m_inline.back();
        m_inline.pop_back();
        // An element begun before the open paragraph whose end tag follows
        // some of its words: the end tag is kept among them, where it stands,
        // so that the words after it stay outside the element.
        if (e.closed != m_closed) {
            if (endTag != kNoPlace && m_open && !m_doc.paragraphs.back().runs.empty()) KeepEmpty(endTag);
            return;
        }
        if (e.pair != 0) return;
        KeepEmpty(e.tagBegin);
    }

    // An element that holds nothing, or an end tag that closed nothing,
    // among the words of the open paragraph: kept where it stands (numbered
    // after the paragraph's other kept elements when it closes; after its
    // last words, outside it).
    void KeepEmpty(std::size_t tagBegin) {
        if (!m_open) return;
        m_emptyStarts.push_back(tagBegin);
        m_doc.paragraphs.back().AppendKept(Here(Format{}), kEmptyElement + static_cast<int>(m_emptyStarts.size()) - 1,
                                           {});
        AfterItem();
    }

    // The pair of the open paragraph that text added now stands in: the
    // innermost inline element begun since the paragraph before closed,
    // each of them a pair of the paragraph from its first text on.
    int PairHere() {
        if (!m_open) return 0;
        Paragraph& p = m_doc.paragraphs.back();
        int parent = 0;
        for (InlineElement& e : m_inline) {
            if (e.closed != m_closed) continue;
            if (e.pair == 0) {
                p.pairs.push_back(InlinePair{parent, e.kind});
                m_pairStarts.push_back(e.tagBegin);
                e.pair = static_cast<int>(p.pairs.size());
            }
            parent = e.pair;
        }
        return parent;
    }

    Format Here(Format format) {
        format.look = PairHere();
        return format;
    }

    // The closing paragraph's pairs: an element the paragraph ends inside
    // lies in more than one and is no pair (its words stand in the pair
    // around it); a paragraph without a place has none. Its empty elements
    // are numbered after its other kept elements; the page's layout gets
    // where each pair, each empty element and each line break is.
    void FinishPairs(Paragraph& p) {
        // An element begun after some of the paragraph's words that it ends
        // inside: its start tag is kept among the words, where it stands, so
        // that the words before it stay outside it and those after it inside.
        for (std::size_t k = m_inline.size(); k-- > 0 && !p.anchor.empty();) {
            const InlineElement& e = m_inline[k];
            if (e.closed != m_closed || e.pair == 0 || e.run >= p.runs.size()) continue;
            Format format;
            format.look = p.pairs[static_cast<std::size_t>(e.pair - 1)].parent;
            Run start{format, {}};
            start.kind = RunKind::Kept;
            start.item = start.object = kEmptyElement + static_cast<int>(m_emptyStarts.size());
            m_emptyStarts.push_back(e.tagBegin);
            p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(e.run), std::move(start));
        }
        std::vector<bool> leaves(p.pairs.size() + 1, p.anchor.empty());
        for (InlineElement& e : m_inline) {
            if (e.closed == m_closed && e.pair != 0) leaves[static_cast<std::size_t>(e.pair)] = true;
            e.pair = 0;
        }
        std::vector<int> renumbered(p.pairs.size() + 1, 0);
        std::vector<InlinePair> pairs;
        std::vector<std::size_t> starts;
        for (std::size_t k = 1; k <= p.pairs.size(); ++k) {
            const InlinePair& pair = p.pairs[k - 1];
            const int parent = renumbered[static_cast<std::size_t>(pair.parent)];
            if (leaves[k]) {
                renumbered[k] = parent;
                continue;
            }
            pairs.push_back(InlinePair{parent, pair.kind});
            starts.push_back(m_pairStarts[k - 1]);
            renumbered[k] = static_cast<int>(pairs.size());
        }
        p.pairs = std::move(pairs);
        std::vector<std::size_t> empties;
        std::vector<Run> runs;
        runs.reserve(p.runs.size());
        for (Run& r : p.runs) {
            r.format.look = renumbered[static_cast<std::size_t>(r.format.look)];
            if (r.kind == RunKind::Kept && r.item >= kEmptyElement) {
                if (p.anchor.empty()) continue;
                empties.push_back(m_emptyStarts[static_cast<std::size_t>(r.item - kEmptyElement)]);
                r.item = r.object = m_items + static_cast<int>(empties.size());
            }
            // Text of a pair left out joins the text before it of the same
            // format, as a file of the project holds them.
            if (r.kind == RunKind::Text && !runs.empty() && runs.back().kind == RunKind::Text &&
                runs.back().format == r.format) {
                runs.back().text += r.text;
                continue;
            }
            runs.push_back(std::move(r));
        }
        p.runs = std::move(runs);
        if (m_layout && !p.anchor.empty())
            m_layout->marks[p.anchor] = PageLayout::Marks{std::move(starts), std::move(empties), m_newlines};
    }

    void LineBreak(const Format& format, std::size_t tagBegin) {
        Open();
        m_doc.paragraphs.back().Append(Here(format), "\n");
        m_newlines.push_back(tagBegin);
        m_space = true;
        m_gapOpen = false;  // the blanks after a break are the markup's
    }

    // After the paragraph's last spaces were cut: the blanks of the spaces
    // that are left.
    void TrimGaps(std::size_t cut) {
        m_spaces -= std::min(cut, m_spaces);
        while (!m_gaps.empty() && m_gaps.back().first >= m_spaces) m_gaps.pop_back();
        m_gapOpen = false;
    }

    void Text(const char* utf8, const Format& format, bool pre) {
        const std::string text = Utf8ToText(utf8);
        std::string out;
        if (pre) {
            for (char c : text) {
                if (c == '\r') continue;
                out += c;
            }
        }
        // The blanks each space of the text stands for, by its place in `out`.
        std::vector<std::pair<std::size_t, std::string>> gaps;
        if (!pre) {
            for (char c : text) {
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
                    if (!m_space) {
                        gaps.emplace_back(out.size(), std::string(1, c));
                        out += ' ';
                        m_gapOpen = true;
                    } else if (m_gapOpen && !(gaps.empty() && m_gaps.empty())) {
                        (gaps.empty() ? m_gaps.back().second : gaps.back().second) += c;
                    }
                    m_space = true;
                } else {
                    out += c;
                    m_space = false;
                    m_gapOpen = false;
                }
            }
            // Whitespace alone outside a paragraph separates blocks.
            if (!m_open && out.find_first_not_of(' ') == std::string::npos) {
                m_gapOpen = false;
                return;
            }
        }
        if (out.empty()) return;
        if (!m_open) {
            Open();
            if (!pre && out[0] == ' ') {
                out.erase(0, 1);
                gaps.erase(gaps.begin());
                for (auto& gap : gaps) --gap.first;
            }
            m_space = !out.empty() && out.back() == ' ';
            m_gapOpen = m_gapOpen && !gaps.empty();
        }
        for (const auto& [at, raw] : gaps)
            m_gaps.emplace_back(m_spaces + static_cast<std::size_t>(std::count(out.begin(), out.begin() +
                                                                                   static_cast<std::ptrdiff_t>(at),
                                                                               ' ')),
                                raw);
        m_spaces += static_cast<std::size_t>(std::count(out.begin(), out.end(), ' '));
        if (m_places) {
            if (m_textBegin == kNoPlace) {
                m_rangeValid = false;
            } else {
                Extend(m_textBegin, m_textEnd);
                m_samples.emplace_back(m_textBegin, format);
            }
        }
        // Line ends of preformatted text are its text.
        m_newlines.insert(m_newlines.end(), static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')),
                          kNoPlace);
        m_doc.paragraphs.back().Append(Here(format), out);
    }

    static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
    // The numbers of the open paragraph's empty elements until it closes.
    static constexpr int kEmptyElement = 1 << 28;

    Document& m_doc;
    const PageInfo* m_places;  // null: the page's places are not wanted
    std::size_t m_unreadable = 0;
    bool m_textArea = false;  // reading a text area's text
    // The author's blanks where the paragraph being filled reads one space
    // (a line end, two spaces, a tab), by the number of that space in the
    // paragraph's text; how many spaces it holds; whether blanks that follow
    // belong to the last one.
    std::vector<std::pair<std::size_t, std::string>> m_gaps;
    std::size_t m_spaces = 0;
    bool m_gapOpen = false;
    PageLayout* m_layout;
    std::string m_language;  // the page's own language, primary part
    // The place of the paragraph being filled and of the text node being read.
    std::size_t m_rangeBegin = kNoPlace;
    std::size_t m_rangeEnd = 0;
    bool m_rangeValid = true;
    std::size_t m_textBegin = kNoPlace;
    std::size_t m_textEnd = 0;
    int m_items = 0;  // the paragraph's kept elements so far
    std::vector<std::pair<std::size_t, Format>> m_samples;
    // The inline elements the walk is in, outermost first; the paragraphs
    // closed so far; the start tags of the open paragraph's pairs and empty
    // elements; for each line end of its text, where the line break that
    // made it is (kNoPlace: one of preformatted text).
    std::vector<InlineElement> m_inline;
    int m_closed = 0;
    std::vector<std::size_t> m_pairStarts;
    std::vector<std::size_t> m_emptyStarts;
    std::vector<std::size_t> m_newlines;
    bool m_open = false;
    bool m_space = true;  // the last character was a space (or none yet)
    int m_heading = 0;
    std::vector<ListLevel> m_lists;
    int m_listCount = 0;
    bool m_itemOpen = false;
    bool m_itemUsed = false;
    std::vector<TableState> m_tables;
    std::vector<bool> m_nestedTables;
    int m_tableCount = 0;
    bool m_cellUsed = false;
    bool m_inCell = false;
    bool m_inNotes = false;
    int m_noteDepth = 0;
    int m_note = 0;
    int m_noteCount = 0;
    std::map<std::string, int> m_noteNumbers;  // target id of a mark: note number
    int m_code = 0;  // the code block being read; 0: none
};

// Writes runs, blocks and footnotes as HTML.
class HtmlWriter {
public:
    explicit HtmlWriter(const Document& doc) : m_doc(doc) {}

    std::string Write() {
        m_out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
        m_out += XmlEscape(m_doc.name);
        m_out += "</title>\n</head>\n<body>\n";
        Blocks(MainBlocks(m_doc));
        const std::vector<NoteText> notes = NoteBlocks(m_doc);
        if (!notes.empty()) {
            // Footnotes as pandoc and browsers' readers know them: a list at
            // the end, each note linking back to its mark.
            m_out += "<section class=\"footnotes\" role=\"doc-endnotes\">\n<hr>\n<ol>\n";
            for (const NoteText& note : notes) {
                const std::string n = std::to_string(note.note);
                m_out += "<li id=\"fn" + n + "\" value=\"" + n + "\">";
                m_backLink = n;
                Blocks(note.blocks);
                if (!m_backLink.empty()) BackLink();
                m_out += "</li>\n";
            }
            m_out += "</ol>\n</section>\n";
        }
        m_out += "</body>\n</html>\n";
        return m_out;
    }

private:
    void BackLink() {
        m_out += "<a href=\"#fnref" + m_backLink + "\" class=\"footnote-back\" role=\"doc-backlink\">\xE2\x86\xA9</a>";
        m_backLink.clear();
    }

    void Blocks(const std::vector<Block>& blocks) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            // The back link of a note goes into its last paragraph.
            m_lastBlock = i + 1 == blocks.size();
            switch (b.kind) {
            case Block::Kind::Paragraph: Para(*b.paragraph); break;
            case Block::Kind::List: List(b); break;
            case Block::Kind::Table: Table(b); break;
            case Block::Kind::Code: Code(b); break;
            }
        }
    }

    // A code block: its paragraphs as lines of one preformatted element,
    // every blank, tab and line break as written.
    void Code(const Block& code) {
        m_out += "<pre><code>";
        for (size_t i = 0; i < code.lines.size(); ++i) {
            if (i > 0) m_out += "\n";
            m_pre = true;
            Runs(*code.lines[i], false);
            m_pre = false;
        }
        if (m_lastBlock && !m_backLink.empty()) BackLink();
        m_out += "</code></pre>\n";
    }

    void Para(const Paragraph& p) {
        const int h = p.heading >= 1 && p.heading <= kMaxHeading ? p.heading : 0;
        const std::string tag = h ? "h" + std::to_string(h) : "p";
        m_out += "<" + tag + ">";
        Runs(p, h > 0);
        if (m_lastBlock && !m_backLink.empty()) BackLink();
        m_out += "</" + tag + ">\n";
    }

    static const char* ListType(ListKind kind) {
        switch (kind) {
        case ListKind::LowerAlpha: return "a";
        case ListKind::UpperAlpha: return "A";
        case ListKind::LowerRoman: return "i";
        case ListKind::UpperRoman: return "I";
        default: return nullptr;
        }
    }

    void List(const Block& list) {
        const bool ordered = list.listKind != ListKind::Bullet;
        m_out += ordered ? "<ol" : "<ul";
        if (const char* type = ListType(list.listKind)) m_out += std::string(" type=\"") + type + "\"";
        if (ordered && list.start != 1) m_out += " start=\"" + std::to_string(list.start) + "\"";
        m_out += ">\n";
        for (const ListEntry& item : list.items) {
            m_out += "<li>";
            if (item.paragraph) Runs(*item.paragraph, false);
            if (!item.children.empty()) {
                m_out += "\n";
                const bool last = m_lastBlock;
                Blocks(item.children);
                m_lastBlock = last;
            }
            m_out += "</li>\n";
        }
        m_out += ordered ? "</ol>\n" : "</ul>\n";
    }

    void Table(const Block& table) {
        m_out += "<table>\n";
        size_t r = 0;
        if (!table.rows.empty() && table.rows[0].header) {
            m_out += "<thead>\n";
            for (; r < table.rows.size() && table.rows[r].header; ++r) Row(table.rows[r], "th");
            m_out += "</thead>\n";
        }
        if (r < table.rows.size()) {
            m_out += "<tbody>\n";
            for (; r < table.rows.size(); ++r) Row(table.rows[r], table.rows[r].header ? "th" : "td");
            m_out += "</tbody>\n";
        }
        m_out += "</table>\n";
    }

    void Row(const TableRow& row, const std::string& tag) {
        m_out += "<tr>";
        for (const std::vector<Block>& cell : row.cells) {
            m_out += "<" + tag + ">";
            const bool last = m_lastBlock;
            // A cell of one plain paragraph holds its text directly.
            if (cell.size() == 1 && cell[0].kind == Block::Kind::Paragraph && cell[0].paragraph->heading == 0)
                Runs(*cell[0].paragraph, tag == "th");
            else
                Blocks(cell);
            m_lastBlock = last;
            m_out += "</" + tag + ">";
        }
        m_out += "</tr>\n";
    }

    // The runs of a paragraph; in a heading (or heading cell) bold is the
    // element's own, so only text that is not bold says so.
    void Runs(const Paragraph& p, bool boldBase) {
        std::string link;
        for (const Run& r : p.runs) {
            const std::string& wanted = r.kind == RunKind::NoteRef ? std::string() : r.format.link;
            if (wanted != link) {
                if (!link.empty()) m_out += "</a>";
                if (!wanted.empty()) m_out += "<a href=\"" + XmlEscape(wanted) + "\">";
                link = wanted;
            }
            if (r.kind == RunKind::NoteRef) {
                const std::string n = std::to_string(r.object);
                m_out += "<a href=\"#fn" + n + "\" class=\"footnote-ref\" id=\"fnref" + n +
                         "\" role=\"doc-noteref\"><sup>" + n + "</sup></a>";
                continue;
            }
            OpenTag(r.format, boldBase);
            if (r.kind == RunKind::Image) Picture(r.object);
            else Text(r.text);
            CloseTag(r.format, boldBase);
        }
        if (!link.empty()) m_out += "</a>";
    }

    void Picture(int number) {
        if (number < 1 || number > static_cast<int>(m_doc.images.size())) return;
        const Image& image = m_doc.images[static_cast<size_t>(number - 1)];
        m_out += "<img src=\"";
        if (!image.data.empty()) {
            const std::string mime = image.mime.empty() ? "application/octet-stream" : image.mime;
            m_out += "data:" + XmlEscape(mime) + ";base64," + Base64Encode(image.data);
        } else {
            m_out += XmlEscape(image.reference);
        }
        m_out += "\" alt=\"" + XmlEscape(image.description) + "\"";
        if (image.width > 0) m_out += " width=\"" + std::to_string((image.width * 96 + 1800) / 3600) + "\"";
        if (image.height > 0) m_out += " height=\"" + std::to_string((image.height * 96 + 1800) / 3600) + "\"";
        m_out += ">";
    }

    void Text(const std::string& text) {
        if (m_pre) {
            m_out += XmlEscape(text);
            return;
        }
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t special = text.find_first_of("\n\t", pos);
            const size_t end = special == std::string::npos ? text.size() : special;
            m_out += XmlEscape(std::string_view(text).substr(pos, end - pos));
            if (special == std::string::npos) break;
            // A tab is kept from collapsing with the spaces around it.
            m_out += text[special] == '\n' ? "<br>" : "<span style=\"white-space:pre\">\t</span>";
            pos = special + 1;
        }
    }

    void OpenTag(const Format& f, bool boldBase) {
        if (f.bold && !boldBase) m_out += "<b>";
        if (f.italic) m_out += "<i>";
        if (f.underline) m_out += "<u>";
        const bool normalWeight = boldBase && !f.bold;
        if (!f.face.empty() || f.halfPoints > 0 || normalWeight) {
            m_out += "<span style=\"";
            std::string css;
            if (normalWeight) css += "font-weight:normal";
            if (!f.face.empty()) css += std::string(css.empty() ? "" : "; ") + "font-family:'" +
                                        XmlEscape(CleanFaceName(f.face)) + "'";
            if (f.halfPoints > 0) {
                css += std::string(css.empty() ? "" : "; ") + "font-size:" + std::to_string(f.halfPoints / 2);
                if (f.halfPoints % 2) css += ".5";
                css += "pt";
            }
            m_out += css + "\">";
        }
        if (f.baseline == Baseline::Superscript) m_out += "<sup>";
        if (f.baseline == Baseline::Subscript) m_out += "<sub>";
        // Preformatted text is code as a whole.
        if (f.code && !m_pre) m_out += "<code>";
    }

    void CloseTag(const Format& f, bool boldBase) {
        if (f.code && !m_pre) m_out += "</code>";
        if (f.baseline == Baseline::Subscript) m_out += "</sub>";
        if (f.baseline == Baseline::Superscript) m_out += "</sup>";
        if (!f.face.empty() || f.halfPoints > 0 || (boldBase && !f.bold)) m_out += "</span>";
        if (f.underline) m_out += "</u>";
        if (f.italic) m_out += "</i>";
        if (f.bold && !boldBase) m_out += "</b>";
    }

    const Document& m_doc;
    std::string m_out;
    std::string m_backLink;  // the note whose back link is still to come
    bool m_lastBlock = false;
    bool m_pre = false;  // writing the text of a code block
};

}  // namespace

bool LooksLikeHtml(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::string head = Lower(bytes.substr(0, 1024));
    const size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || head[start] != '<') return false;
    return head.find("<!doctype html") != std::string::npos || head.find("<html") != std::string::npos ||
           head.find("<head") != std::string::npos || head.find("<body") != std::string::npos;
}

int32_t ReadHtml(std::string_view bytes, Document& doc) { return ReadHtmlPage(bytes, doc, nullptr); }

int32_t ReadHtmlPage(std::string_view bytes, Document& doc, PageLayout* layout) {
    doc = Document{};
    if (layout) *layout = PageLayout{};
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return MDF_DOCUMENTTOOLARGE;
    // The page's elements are built from its own tokens, so that the place
    // of every text read is where the writer finds it again.
    const PageSource source(bytes);
    PageTree tree;
    if (const int32_t code = tree.Build(source.Walked(), source.Charset()); code != MDF_OK) return code;
    const PageInfo info{source.Walked(), source.Charset(), tree.ElementEnds()};
    // A page that cannot be written into itself is read without its places.
    // Nor can bytes that begin as an archive or an RTF file: the save would
    // take the kept page for a file of that format and refuse it.
    const bool writable = source.Writable() && IsPackageOf(PackageFormat::Html, bytes);
    HtmlWalker walker(doc, writable ? &info : nullptr, layout);
    const xmlNode* root = xmlDocGetRootElement(tree.Doc());
    walker.Walk(root, Format{}, false, 0);
    walker.Finish(root);
    // Every paragraph of text has its place, or the page is not written
    // into: a text without one would stay as it was beside its translation.
    const bool placed = std::all_of(doc.paragraphs.begin(), doc.paragraphs.end(), [](const Paragraph& p) {
        return !p.anchor.empty() || std::none_of(p.runs.begin(), p.runs.end(), [](const Run& r) {
                   return r.kind != RunKind::Text || r.text.find_first_not_of(" \n") != std::string::npos;
               });
    });
    if (writable && placed) {
        // The page comes back whole when the translation is saved as a page:
        // what the document keeps only as text, the page keeps as it was.
        doc.package.assign(bytes);
        doc.packageFormat = PackageFormat::Html;
        doc.packageSimplified |= doc.simplified;
        doc.simplified = 0;
        if (layout) {
            layout->ends = tree.ElementEnds();
            layout->closers = tree.Closers();
        }
    } else {
        std::erase_if(doc.paragraphs, [](const Paragraph& p) { return IsPageOnlyAnchor(p.anchor); });
        // Without its page, a paragraph has no place and no pairs of codes.
        for (Paragraph& p : doc.paragraphs) {
            p.anchor.clear();
            p.pairs.clear();
            for (Run& r : p.runs) r.format.look = 0;
        }
        if (layout) *layout = PageLayout{};
        doc.simplified |= kSimplifiedPage;
    }
    // Said once, however many there were.
    if (tree.Unreadable() + walker.Unreadable() + source.Unreadable() > 0) doc.simplified |= kSimplifiedCharacters;
    return MDF_OK;
}

std::string WriteHtml(const Document& doc) { return HtmlWriter(doc).Write(); }

}  // namespace mdfconv
