#include "platform/convert/OdtFormat.h"

#include "platform/convert/Blocks.h"
#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/StyleSheet.h"
#include "platform/convert/WriteBack.h"
#include "platform/convert/Xml.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <tuple>
#include <map>
#include <set>

namespace mdfconv {
namespace {

constexpr const char* kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr const char* kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kDraw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr const char* kFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
constexpr const char* kSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
constexpr const char* kXlink = "http://www.w3.org/1999/xlink";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";
constexpr const char* kMeta = "urn:oasis:names:tc:opendocument:xmlns:meta:1.0";
constexpr const char* kXml = "http://www.w3.org/XML/1998/namespace";
constexpr const char* kChart = "urn:oasis:names:tc:opendocument:xmlns:chart:1.0";
constexpr const char* kManifest = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
constexpr const char* kMimeType = "application/vnd.oasis.opendocument.text";
// The longest anchor a paragraph is given: the MDF tag that carries it
// keeps 255 characters.
constexpr size_t kMaxAnchor = 250;
// The most cells a row's repeated cells stand for.
constexpr long kMaxRepeatedCells = 64;

// A length as OpenDocument writes it ("2.5cm", "1in", "12pt") in 1/3600
// inch; 0 when it is none.
int Length(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v) || v <= 0) return 0;
    const std::string unit(end);
    double inches;
    if (unit == "in") inches = v;
    else if (unit == "cm") inches = v / 2.54;
    else if (unit == "mm") inches = v / 25.4;
    else if (unit == "pt") inches = v / 72;
    else if (unit == "pc") inches = v / 6;
    else if (unit == "px") inches = v / 96;
    else return 0;
    const double units = inches * 3600;
    return units >= 1 && units < 360000 ? static_cast<int>(std::lround(units)) : 0;
}

std::string Inches(int units) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4fin", units / 3600.0);
    return buf;
}

class OdtStyles {
public:
    // Reads font-face declarations and the styles of a styles container
    // (office:styles or office:automatic-styles).
    void ReadFontFaces(const xmlNode* decls) {
        for (const xmlNode* c = decls ? decls->children : nullptr; c; c = c->next) {
            if (!IsElement(c, kStyle, "font-face")) continue;
            std::string family = Attribute(c, kSvg, "font-family");
            m_faces[Attribute(c, kStyle, "name")] = family.empty() ? Attribute(c, kStyle, "name") : family;
        }
    }

    void ReadStyles(const xmlNode* container) {
        for (const xmlNode* c = container ? container->children : nullptr; c; c = c->next) {
            if (IsElement(c, kText, "list-style")) {
                ReadListStyle(c);
                continue;
            }
            if (!IsElement(c, kStyle, "style")) continue;
            PartialFormat props;
            if (const xmlNode* t = Child(c, kStyle, "text-properties")) {
                const std::string weight = Attribute(t, kFo, "font-weight");
                if (!weight.empty()) props.bold = weight == "bold" || std::atoi(weight.c_str()) >= 600;
                const std::string style = Attribute(t, kFo, "font-style");
                if (!style.empty()) props.italic = style == "italic" || style == "oblique";
                const std::string under = Attribute(t, kStyle, "text-underline-style");
                if (!under.empty()) props.underline = under != "none";
                std::string face = Attribute(t, kStyle, "font-name");
                if (!face.empty()) {
                    auto it = m_faces.find(face);
                    if (it != m_faces.end()) face = it->second;
                } else {
                    face = Attribute(t, kFo, "font-family");
                }
                props.face = CleanFaceName(Utf8ToCp1252(Unquote(face)));
                props.halfPoints = ParseCssSize(Attribute(t, kFo, "font-size"));
                const std::string position = Attribute(t, kStyle, "text-position");
                if (!position.empty()) props.baseline = static_cast<int>(BaselineOf(position));
            }
            const std::string name = Attribute(c, kStyle, "name");
            const std::string parent = Attribute(c, kStyle, "parent-style-name");
            // A style based on a code style the document does not define
            // (pandoc's "Preformatted Text") is code as well.
            if (IsCodeStyleName(name) || IsCodeStyleName(Attribute(c, kStyle, "display-name")) ||
                IsCodeStyleName(parent))
                props.code = 1;
            m_styles.Add(name, parent, props);
            const std::string list = Attribute(c, kStyle, "list-style-name");
            if (!list.empty()) m_paragraphLists[name] = list;
        }
    }

    void Apply(const std::string& name, Format& f) const { m_styles.Apply(name, f); }

    // The kind and first number of a level (from 1) of a list style.
    void ListLevel(const std::string& style, int level, ListKind& kind, int& start) const {
        kind = ListKind::Bullet;
        start = 1;
        auto it = m_lists.find(style);
        if (it == m_lists.end()) return;
        auto l = it->second.find(level);
        if (l == it->second.end()) return;
        kind = l->second.first;
        start = l->second.second;
    }

    // Whether a level (from 1) of a list style labels its items with blanks
    // only: a bullet of a blank, as LibreOffice writes the level pandoc
    // gives a code block inside a list item.
    bool BlankLabel(const std::string& style, int level) const {
        return m_blankLabels.count({style, level}) != 0;
    }

    // The list style a paragraph style puts its paragraphs in; empty: none.
    std::string ListOfParagraphStyle(const std::string& name) const {
        auto it = m_paragraphLists.find(name);
        return it == m_paragraphLists.end() ? std::string() : it->second;
    }

private:
    static std::string Unquote(const std::string& s) {
        if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
            return s.substr(1, s.size() - 2);
        return s;
    }

    void ReadListStyle(const xmlNode* style) {
        auto& levels = m_lists[Attribute(style, kStyle, "name")];
        for (const xmlNode* l = style->children; l; l = l->next) {
            if (l->type != XML_ELEMENT_NODE) continue;
            const long level = std::strtol(Attribute(l, kText, "level").c_str(), nullptr, 10);
            if (level < 1 || level > 10) continue;
            ListKind kind = ListKind::Bullet;
            int start = 1;
            if (IsElement(l, kText, "list-level-style-number")) {
                const std::string format = Attribute(l, kStyle, "num-format");
                kind = format.empty() ? ListKind::Bullet : ListKindOf(format);
                const long s = std::strtol(Attribute(l, kText, "start-value").c_str(), nullptr, 10);
                start = s > 0 && s < 10000 ? static_cast<int>(s) : 1;
            }
            levels[static_cast<int>(level)] = {kind, start};
            if (IsElement(l, kText, "list-level-style-bullet") &&
                Attribute(l, kText, "bullet-char").find_first_not_of(' ') == std::string::npos)
                m_blankLabels.insert({Attribute(style, kStyle, "name"), static_cast<int>(level)});
        }
    }

    std::map<std::string, std::string> m_faces;
    StyleSheet m_styles;
    std::map<std::string, std::map<int, std::pair<ListKind, int>>> m_lists;
    std::set<std::pair<std::string, int>> m_blankLabels;  // list style, level
    std::map<std::string, std::string> m_paragraphLists;
};

// What an element inside a paragraph is to the reader and to the writer
// that puts translated text back into the package.
enum class InlineRole {
    Blank,    // a run of spaces, a tab, a line break: made again from the text
    Wrapper,  // a span, a link, a piece of metadata: its text is read
    Marker,   // a bookmark, a comment's end, an index mark: kept, holds no text
    // A soft page break or a tracked change's mark: holds no text and stands
    // between two characters, where it is put back.
    Point,
    Piece,    // anything else (a field, a note, a frame, a comment): kept whole
};

InlineRole RoleOf(const xmlNode* c) {
    if (IsElement(c, kText, "s") || IsElement(c, kText, "tab") || IsElement(c, kText, "line-break"))
        return InlineRole::Blank;
    if (IsElement(c, kText, "span") || IsElement(c, kText, "a") || IsElement(c, kText, "meta"))
        return InlineRole::Wrapper;
    if (IsElement(c, kText, "change") || IsElement(c, kText, "change-start") || IsElement(c, kText, "change-end") ||
        IsElement(c, kText, "soft-page-break"))
        return InlineRole::Point;
    static const std::set<std::string, std::less<>> kMarkers = {
        "bookmark", "bookmark-start", "bookmark-end", "reference-mark", "reference-mark-start",
        "reference-mark-end", "toc-mark", "toc-mark-start", "toc-mark-end", "alphabetical-index-mark",
        "alphabetical-index-mark-start", "alphabetical-index-mark-end", "user-index-mark",
        "user-index-mark-start", "user-index-mark-end", "bibliography-mark"};
    if (IsElement(c, kOffice, "annotation-end") ||
        (c->ns && c->ns->href && std::string_view(reinterpret_cast<const char*>(c->ns->href)) == kText &&
         kMarkers.count(std::string_view(reinterpret_cast<const char*>(c->name)))))
        return InlineRole::Marker;
    return InlineRole::Piece;
}

// The text a field shows (Windows-1252).
std::string ShownText(const xmlNode* field) {
    std::string shown;
    WalkBelow(field, [&](const xmlNode* c) {
        if (c->type == XML_TEXT_NODE && c->content) shown += reinterpret_cast<const char*>(c->content);
        else if (IsElement(c, kText, "s")) shown += ' ';
        else if (IsElement(c, kText, "tab")) shown += '\t';
        return c->type == XML_ELEMENT_NODE;
    });
    return Utf8ToText(shown);
}

// Whether a piece of a paragraph holds text of its own that the reader
// takes as a field's (not a note, a picture, a drawing or a comment).
bool IsFieldPiece(const xmlNode* c) {
    return !(IsElement(c, kText, "note") || IsElement(c, kOffice, "annotation") || IsElement(c, kText, "p") ||
             IsElement(c, kText, "h") ||
             (c->ns && c->ns->href && std::string_view(reinterpret_cast<const char*>(c->ns->href)) == kDraw));
}

// The folder of an object embedded in the package ("./Object 1"): empty for
// one outside it or a name that leaves it.
std::string ObjectFolder(std::string href) {
    if (href.rfind("./", 0) == 0) href.erase(0, 2);
    while (!href.empty() && href.back() == '/') href.pop_back();
    if (href.empty() || href.size() > 200 || href[0] == '/' || href.find(':') != std::string::npos ||
        href.find("..") != std::string::npos || href.find('#') != std::string::npos)
        return std::string();
    return href;
}

// The pieces of a paragraph's text between its tabs and line breaks,
// outside the fields, notes and frames in it: each as its text nodes and
// spaces (text:s), for the entries of a table of contents.
std::vector<std::vector<xmlNode*>> TextPieces(xmlNode* paragraph) {
    std::vector<std::vector<xmlNode*>> pieces(1);
    std::function<void(xmlNode*, int)> walk = [&](xmlNode* node, int depth) {
        for (xmlNode* c = node; c && depth <= kMaxNesting; c = c->next) {
            if (c->type == XML_TEXT_NODE) {
                pieces.back().push_back(c);
            } else if (IsElement(c, kText, "s")) {
                pieces.back().push_back(c);
            } else if (c->type != XML_ELEMENT_NODE) {
                continue;
            } else if (RoleOf(c) == InlineRole::Wrapper) {
                walk(c->children, depth + 1);
            } else if (RoleOf(c) == InlineRole::Blank || RoleOf(c) == InlineRole::Piece) {
                if (!pieces.back().empty()) pieces.emplace_back();
            }
        }
    };
    walk(paragraph->children, 0);
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

// The spaces a text:s stands for: its count, 1 without one, at most 1000.
std::string SpacesOf(const xmlNode* space) {
    const long count = std::strtol(Attribute(space, kText, "c").c_str(), nullptr, 10);
    return std::string(static_cast<size_t>(std::clamp(count, 1L, 1000L)), ' ');
}

// The text (UTF-8) of a piece of TextPieces, white space collapsed as a
// reader shows it.
std::string PieceText(const std::vector<xmlNode*>& piece) {
    std::string text;
    for (const xmlNode* n : piece) {
        if (n->type != XML_TEXT_NODE) {
            text += SpacesOf(n);
            continue;
        }
        for (const char* c = reinterpret_cast<const char*>(n->content); c && *c; ++c) {
            const bool blank = *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r';
            if (!blank) text += *c;
            else if (text.empty() || text.back() != ' ') text += ' ';
        }
    }
    return text;
}

// Whether a paragraph is an entry of a table of contents: in the body of
// one, not its title.
bool IsContentsEntry(const xmlNode* paragraph) {
    bool body = false;
    for (const xmlNode* up = paragraph->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent) {
        if (IsElement(up, kText, "index-title")) return false;
        if (IsElement(up, kText, "index-body")) body = true;
        if (IsElement(up, kText, "table-of-content")) return body;
    }
    return false;
}

// Whether a marker ends a range (written back after the text).
bool IsEndMarker(const xmlNode* c) {
    const std::string_view name(reinterpret_cast<const char*>(c->name));
    return name.size() > 4 && name.substr(name.size() - 4) == "-end";
}

// The looks of a paragraph's text: the chains of named spans around each
// piece of its text (text, blanks and tabs; outermost first), each chain
// once in the order met, with how much text it holds. The writer gives text
// that stands in no span of the original the chain the original's text
// outside spans had, else the paragraph's own look, the chain of most text,
// never another look's.
struct SpanLooks {
    std::vector<std::vector<std::string>> chains;
    std::vector<size_t> weights;  // of each chain

    void Note(const std::vector<std::string>& chain, size_t weight) {
        const auto at = std::find(chains.begin(), chains.end(), chain);
        if (at == chains.end()) {
            chains.push_back(chain);
            weights.push_back(weight);
        } else {
            weights[static_cast<size_t>(at - chains.begin())] += weight;
        }
    }
    // The paragraph's own look: the chain of most text, the first of those.
    size_t Own() const {
        size_t own = 0;
        for (size_t i = 1; i < weights.size(); ++i)
            if (weights[i] > weights[own]) own = i;
        return own;
    }
};

void SpanChains(const xmlNode* node, std::vector<std::string>& chain, SpanLooks& seen, int depth = 0) {
    for (const xmlNode* c = node; c && depth <= kMaxNesting; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            seen.Note(chain, c->content ? std::strlen(reinterpret_cast<const char*>(c->content)) : 0);
        } else if (c->type == XML_ELEMENT_NODE && RoleOf(c) == InlineRole::Blank) {
            if (!IsElement(c, kText, "line-break")) seen.Note(chain, 1);
        } else if (c->type == XML_ELEMENT_NODE && RoleOf(c) == InlineRole::Wrapper) {
            const std::string own = IsElement(c, kText, "span") ? Attribute(c, kText, "style-name") : std::string();
            if (!own.empty()) chain.push_back(own);
            SpanChains(c->children, chain, seen, depth + 1);
            if (!own.empty()) chain.pop_back();
        }
    }
}

// The looks of paragraph element `e`.
SpanLooks LooksOf(const xmlNode* e) {
    std::vector<std::string> chain;
    SpanLooks seen;
    SpanChains(e->children, chain, seen);
    return seen;
}

// How a project made before pairs numbered the looks of a paragraph whose
// spans are `looks` (of its first element) and whose pairs are `table` of
// `elements`: a run's look was its chain's place among the chains, from 1
// (the paragraph's own chain 0, in the oldest its place too; all 0 where
// the text had one chain), so that a span's key is the place of the chain
// of spans down to it.
OlderLooks OlderLooksOf(const SpanLooks& looks, const std::vector<InlinePair>& table,
                        const std::vector<const xmlNode*>& elements) {
    OlderLooks older;
    if (looks.chains.size() < 2) {
        older.keyOf.assign(1, kNoOlderNumber);
    } else {
        for (size_t i = 0; i < looks.chains.size(); ++i)
            older.keyOf.push_back(i == looks.Own() ? -1 : static_cast<int>(i));
    }
    for (size_t k = 0; k < table.size() && k < elements.size(); ++k) {
        std::vector<std::string> chain;
        for (size_t at = k + 1; at >= 1 && at <= table.size(); at = static_cast<size_t>(table[at - 1].parent)) {
            if (table[at - 1].kind == PairKind::Look) chain.insert(chain.begin(), Attribute(elements[at - 1], kText, "style-name"));
            if (chain.size() > table.size()) break;
        }
        const auto found = std::find(looks.chains.begin(), looks.chains.end(), chain);
        older.pairKeys.push_back(table[k].kind == PairKind::Look && found != looks.chains.end()
                                     ? static_cast<int>(found - looks.chains.begin())
                                     : -1);
    }
    return older;
}

// Whether an element holds text of its paragraph: text, a space or a tab.
bool HoldsInlineText(const xmlNode* e, int depth = 0) {
    for (const xmlNode* c = e->children; c && depth <= kMaxNesting; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content && *c->content) return true;
        if (c->type != XML_ELEMENT_NODE) continue;
        if (RoleOf(c) == InlineRole::Blank && !IsElement(c, kText, "line-break")) return true;
        if (RoleOf(c) == InlineRole::Wrapper && HoldsInlineText(c, depth + 1)) return true;
    }
    return false;
}

// Which elements around text are pairs: every span, link and piece of
// metadata (Current), or, as projects made before elements without a look
// travelled numbered them, only spans with a text style and links.
enum class PairNumbering { Current, LooksAndLinks };

// The inline pairs of paragraph element `e`, as its reader and its writer
// both number them: each element around text (a span with a text style a
// look, a link a link, a span without one or a piece of metadata an element
// kept with its words) that holds text, inside the one around it, from 1 in
// document order; `elements` gets each pair's element.
void OdtPairs(const xmlNode* e, std::vector<InlinePair>& table, std::vector<const xmlNode*>& elements,
              PairNumbering numbering = PairNumbering::Current, int parent = 0, int depth = 0) {
    for (const xmlNode* c = e->children; c && depth <= kMaxNesting; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || RoleOf(c) != InlineRole::Wrapper) continue;
        int inner = parent;
        const bool span = IsElement(c, kText, "span") && !Attribute(c, kText, "style-name").empty();
        const bool link = IsElement(c, kText, "a");
        if ((span || link || numbering == PairNumbering::Current) && HoldsInlineText(c, depth + 1)) {
            table.push_back(InlinePair{parent, span ? PairKind::Look : link ? PairKind::Link : PairKind::Element});
            elements.push_back(c);
            inner = static_cast<int>(table.size());
        }
        OdtPairs(c, table, elements, numbering, inner, depth + 1);
    }
}

// The paragraphs (text:p, text:h) below `root`, `root` too, numbered in
// document order from `counter` + 1: the reader names a paragraph by its
// number (Paragraph::anchor). With `into`, the paragraphs are also listed
// there in that order, which is how a write-back finds them again.
void NumberParagraphs(xmlNode* root, int& counter, std::vector<xmlNode*>* into = nullptr) {
    auto number = [&counter, into](xmlNode* c) {
        if (!IsElement(c, kText, "p") && !IsElement(c, kText, "h")) return;
        c->_private = reinterpret_cast<void*>(static_cast<std::intptr_t>(++counter));
        if (into) into->push_back(c);
    };
    if (!root) return;
    number(root);
    WalkBelow(root, [&](const xmlNode* c) {
        number(const_cast<xmlNode*>(c));
        return c->type == XML_ELEMENT_NODE;
    });
}

int NumberOf(const xmlNode* paragraph) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(paragraph->_private));
}

// Where paragraphs being read go: a list item, a table cell, the text of a
// footnote.
struct Context {
    std::string listStyle;
    int listLevel = 0;
    int list = 0;
    bool itemOpen = false;  // the next paragraph begins a list item
    CellPlace cell;
    int note = 0;
};

// A package read for writing back into it: each XML part the reader read
// (content.xml, styles.xml, a chart's content.xml), kept whole with its
// bytes and the paragraphs the reader numbered in it, in order, so that the
// walk that numbers paragraphs on import is the one that finds them on
// export.
struct OdtKept {
    struct PartTree {
        std::string bytes;
        XmlDocPtr tree;
        std::vector<xmlNode*> paragraphs;  // by number, from 1
    };
    std::map<std::string, PartTree> parts;
    // The paragraph read at each place, with its pairs, by anchor.
    std::map<std::string, Paragraph> read;
};

class OdtWalker {
public:
    OdtWalker(const PartSource& zip, const OdtStyles& styles, Document& doc)
        : m_zip(zip), m_styles(&styles), m_doc(doc) {}

    // Keeps the parts read and their paragraphs in `kept`.
    void Keep(OdtKept* kept) { m_keep = kept; }
    // The paragraphs of a kept part, numbered there; null when nothing is
    // kept.
    std::vector<xmlNode*>* Numbered(const std::string& part) {
        return m_keep ? &m_keep->parts[part].paragraphs : nullptr;
    }

    // The elements of the text read whole (for writing back into them), in
    // order.
    void Text(const xmlNode* text) {
        for (const xmlNode* c = text ? text->children : nullptr; c; c = c->next) {
            NumberParagraphs(const_cast<xmlNode*>(c), m_numbered, Numbered("content.xml"));
            Block(c, 0, m_body);
        }
    }

    // The styles the paragraphs read from now on refer to.
    void UseStyles(const OdtStyles& styles) { m_styles = &styles; }

    // One element of the body (a paragraph, a list, a table, ...), in
    // order. An element that holds footnotes is kept until their text is
    // read, after the main text; any other may be freed once read.
    void BodyElement(XmlNodePtr element) {
        const size_t notes = m_notes.size();
        NumberParagraphs(element.get(), m_numbered);
        Block(element.get(), 0, m_body);
        if (m_notes.size() != notes) m_kept.push_back(std::move(element));
    }

    // The headers (first, left and right pages) of the master pages, before
    // the main text, or their footers, after it.
    void MasterPages(xmlNode* masterStyles, bool footers) {
        m_part = "s";
        int numbered = 0;
        if (!footers) NumberParagraphs(masterStyles, numbered, Numbered("styles.xml"));
        for (const xmlNode* page = masterStyles ? masterStyles->children : nullptr; page; page = page->next) {
            if (!IsElement(page, kStyle, "master-page")) continue;
            for (const xmlNode* c = page->children; c; c = c->next) {
                const bool footer = IsElement(c, kStyle, "footer") || IsElement(c, kStyle, "footer-left") ||
                                    IsElement(c, kStyle, "footer-first");
                const bool header = IsElement(c, kStyle, "header") || IsElement(c, kStyle, "header-left") ||
                                    IsElement(c, kStyle, "header-first");
                if (footers ? !footer : !header) continue;
                Context context;
                const size_t before = m_doc.paragraphs.size();
                Blocks(c->children, 2, context);
                // In a file of another format they are paragraphs of the text.
                if (HoldsContent(m_doc, before)) m_doc.packageSimplified |= kSimplifiedMargins;
            }
        }
        m_part = "c";
    }

    // The titles of a chart embedded in the package (its main title,
    // subtitle and axis titles), read from the chart's own content.xml;
    // the chart's data stays as it is.
    void ChartTitles(const xmlNode* object, Context& context) {
        const std::string folder = ObjectFolder(Attribute(object, kXlink, "href"));
        std::string bytes;
        XmlDocPtr chart;
        const std::string name = folder + "/content.xml";
        if (folder.empty() || !m_zip.Has(name.c_str())) return;
        // A chart whose part cannot be read keeps its titles untranslated,
        // and the part is named as one not read.
        if (m_zip.Read(name.c_str(), bytes) != MDF_OK || ParseXml(bytes, chart) != MDF_OK) {
            m_doc.unreadParts.push_back(name);
            return;
        }
        xmlNode* root = xmlDocGetRootElement(chart.get());
        int numbered = 0;
        std::vector<xmlNode*>* into = Numbered(name);
        if (into) into->clear();
        NumberParagraphs(root, numbered, into);
        if (m_keep) {
            // A chart named twice is read and kept again, as found then.
            OdtKept::PartTree& kept = m_keep->parts[name];
            kept.bytes = std::move(bytes);
            kept.tree = std::move(chart);
        }
        const std::string part = m_part;
        m_part = "o" + folder + "#";
        WalkBelow(root, [&](const xmlNode* c) {
            if (IsElement(c, kChart, "title") || IsElement(c, kChart, "subtitle")) {
                Context inner;
                inner.cell = context.cell;
                inner.note = context.note;
                Blocks(c->children, 1, inner);
                return false;
            }
            return c->type == XML_ELEMENT_NODE;
        });
        m_part = part;
    }

    // Whether the document holds tracked changes (its text is read with
    // every change accepted).
    bool TrackedChanges() const { return m_trackedChanges; }

    // The anchor of a paragraph element: the part ("c" content.xml, "s"
    // styles.xml, "oObject 1#" a chart's content.xml) and its number there.
    std::string AnchorOf(const xmlNode* e) const {
        const int n = NumberOf(e);
        return n > 0 ? m_part + std::to_string(n) : std::string();
    }

    // The text of the footnotes, after the main text.
    void Notes() {
        for (size_t i = 0; i < m_notes.size(); ++i) {
            Context note;
            note.note = static_cast<int>(i + 1);
            const size_t before = m_doc.paragraphs.size();
            Blocks(m_notes[i]->children, 1, note);
            if (m_doc.paragraphs.size() == before) {
                m_doc.AddParagraph();
                m_doc.paragraphs.back().note = note.note;
            }
        }
    }

    // Everything is read: the last paragraph's pieces are all counted.
    void Done() { EndPieces(); }

private:
    // The elements from `node` on, its siblings after it.
    void Blocks(const xmlNode* node, int depth, Context& context) {
        for (const xmlNode* c = node; c; c = c->next) Block(c, depth, context);
    }

    void Block(const xmlNode* c, int depth, Context& context) {
        if (c->type != XML_ELEMENT_NODE) return;
        if (depth > kMaxNesting) {
            Flatten(c, context);
            return;
        }
        if (IsElement(c, kText, "p") || IsElement(c, kText, "h")) {
            ParagraphElement(c, depth, context);
        } else if (IsElement(c, kText, "list")) {
            List(c, depth, context);
        } else if (IsElement(c, kTable, "table")) {
            Table(c, depth, context);
        } else if (IsElement(c, kText, "tracked-changes")) {
            // Deleted text is kept in the changed regions: the text read
            // is the one with every change accepted.
            if (Child(c, kText, "changed-region")) m_trackedChanges = true;
        } else if (IsElement(c, kDraw, "object")) {
            ChartTitles(c, context);
        } else if (IsDrawing(c)) {
            // A frame or shape anchored to the page: its text is read;
            // a file of another format keeps only that.
            m_doc.packageSimplified |= kSimplifiedObjects;
            Blocks(c->children, depth + 1, context);
        } else if (IsElement(c, kText, "sequence-decls") || IsElement(c, kOffice, "forms") ||
                   IsElement(c, kText, "table-of-content-source") || IsElement(c, kText, "index-title-template") ||
                   IsNonText(c)) {
            return;
        } else {
            // Sections, frames, shapes, comments, indexes and the
            // headers and footers of master pages hold paragraphs.
            Blocks(c->children, depth + 1, context);
        }
    }

    // A paragraph, then the paragraphs of what is anchored in it
    // (comments, text boxes, shapes), in the table cell or footnote it
    // stands in.
    void ParagraphElement(const xmlNode* e, int depth, Context& context) {
        std::vector<const xmlNode*> anchored;
        anchored.swap(m_anchored);
        ParagraphText(e, depth, context);
        anchored.swap(m_anchored);
        if (anchored.empty()) return;
        Context inner;
        inner.cell = context.cell;
        inner.note = context.note;
        for (const xmlNode* a : anchored) {
            if (IsElement(a, kText, "p") || IsElement(a, kText, "h")) ParagraphElement(a, depth + 1, inner);
            else Blocks(a->children, depth + 1, inner);
        }
    }

    void ParagraphText(const xmlNode* e, int depth, Context& context) {
        Format f;
        const std::string style = Attribute(e, kText, "style-name");
        m_styles->Apply(style, f);
        const bool furtherInItem = context.listLevel > 0 && !context.itemOpen && !m_doc.paragraphs.empty() &&
                                   m_doc.paragraphs.back().list.level == context.listLevel &&
                                   m_doc.paragraphs.back().list.list == context.list;
        // A list item of a blank label whose text is code, right after
        // another list item, is a code block inside that one.
        const bool blankItemOfCode = context.listLevel > 0 && context.itemOpen && f.code &&
                                     m_styles->BlankLabel(context.listStyle, context.listLevel) &&
                                     !m_doc.paragraphs.empty() && m_doc.paragraphs.back().list.level > 0 &&
                                     m_doc.paragraphs.back().cell == context.cell &&
                                     m_doc.paragraphs.back().note == context.note;
        if (blankItemOfCode) context.itemOpen = false;
        if ((furtherInItem || blankItemOfCode) && (f.code || m_doc.paragraphs.back().code > 0)) {
            // Preformatted text inside a list item is a code block inside
            // it, a line of the one before when that is code; text after
            // one goes on as an item of the same place.
            const ListItem item = m_doc.paragraphs.back().list;
            const CellPlace cell = m_doc.paragraphs.back().cell;
            m_doc.AddParagraph();
            Paragraph& p = m_doc.paragraphs.back();
            p.list = item;
            p.cell = cell;
            p.note = context.note;
            p.anchor = AnchorOf(e);
            EndPieces();
            m_piece = 0;
            BeginLooks(e);
            if (f.code) m_doc.MarkCode();
            m_space = true;
            Inline(e->children, f, depth + 1);
            return;
        }
        if (furtherInItem) {
            // A further paragraph of a list item: a new line of its text
            // (always one with an anchor, which the writer splits again).
            Paragraph& p = m_doc.paragraphs.back();
            const std::string anchor = AnchorOf(e);
            if (!p.anchor.empty() && !anchor.empty() && p.anchor.size() + anchor.size() >= kMaxAnchor) {
                // An anchor cannot name more: the paragraph is one of its
                // own at the item's place.
                const ListItem item = p.list;
                Paragraph& next = m_doc.AddParagraph();
                next.list = item;
                next.cell = context.cell;
                next.note = context.note;
                next.anchor = anchor;
                EndPieces();
            m_piece = 0;
                BeginLooks(e);
            } else if (!p.anchor.empty() && !anchor.empty()) {
                p.anchor += "," + anchor.substr(m_part.size());
                p.Append(p.runs.empty() ? f : p.runs.back().format, "\n");
                // Its spans and links are pairs of the item's paragraph.
                if (m_doc.paragraphs.size() == m_pairsOf) OdtPairs(e, p.pairs, m_pairElements);
            } else if (!p.runs.empty()) {
                p.Append(p.runs.back().format, "\n");
            }
            m_space = true;
            Inline(e->children, f, depth + 1);
            return;
        }
        m_doc.AddParagraph();
        Paragraph& p = m_doc.paragraphs.back();
        p.cell = context.cell;
        p.note = context.note;
        p.anchor = AnchorOf(e);
        EndPieces();
        m_piece = 0;
        BeginLooks(e);
        if (IsElement(e, kText, "h")) {
            const long level = std::strtol(Attribute(e, kText, "outline-level").c_str(), nullptr, 10);
            p.heading = static_cast<int>(std::clamp(level <= 0 ? 1L : level, 1L, static_cast<long>(kMaxHeading)));
        }
        if (context.listLevel > 0) {
            p.list.level = std::min(context.listLevel, kMaxListLevel);
            p.list.list = context.list;
            m_styles->ListLevel(context.listStyle, context.listLevel, p.list.kind, p.list.start);
            context.itemOpen = false;
        } else if (const std::string list = m_styles->ListOfParagraphStyle(style); !list.empty()) {
            // A paragraph numbered by its style stands for a list item.
            if (m_styleList.first != list || m_styleList.second != m_paragraphCount) ++m_lists;
            m_styleList = {list, m_paragraphCount + 1};
            p.list.level = 1;
            p.list.list = m_lists;
            m_styles->ListLevel(list, 1, p.list.kind, p.list.start);
        }
        ++m_paragraphCount;
        // A paragraph in a code style is a line of preformatted text.
        if (f.code && p.heading == 0 && p.list.level == 0) m_doc.MarkCode();
        m_space = true;
        Inline(e->children, f, depth + 1);
    }

    void List(const xmlNode* e, int depth, Context& context) {
        Context inner = context;
        const std::string style = Attribute(e, kText, "style-name");
        if (!style.empty()) inner.listStyle = style;
        if (inner.listLevel == 0) {
            // A list that goes on with an earlier one (named by its id, or
            // the last of its style) is that list, numbered on: text between
            // them (a code block under an item, say) does not restart it.
            const auto named = m_listIds.find(Attribute(e, kText, "continue-list"));
            const auto ofStyle = m_listOfStyle.find(inner.listStyle);
            if (named != m_listIds.end()) inner.list = named->second;
            else if (Attribute(e, kText, "continue-numbering") == "true" && ofStyle != m_listOfStyle.end())
                inner.list = ofStyle->second;
            else inner.list = ++m_lists;
            m_listOfStyle[inner.listStyle] = inner.list;
            if (const std::string id = Attribute(e, kXml, "id"); !id.empty()) m_listIds[id] = inner.list;
        }
        ++inner.listLevel;
        for (const xmlNode* item = e->children; item; item = item->next) {
            if (!IsElement(item, kText, "list-item") && !IsElement(item, kText, "list-header")) continue;
            inner.itemOpen = true;
            Blocks(item->children, depth + 2, inner);
        }
    }

    void Table(const xmlNode* e, int depth, Context& context) {
        Context inner = context;
        inner.listLevel = 0;
        const bool nested = context.cell.table > 0;
        if (nested) {
            // A table inside a cell: its text stays in the cell of the
            // project, and the OpenDocument written back keeps the table.
            m_doc.packageSimplified |= kSimplifiedTables;
        } else {
            inner.cell = CellPlace{++m_tables, 0, 0, false};
        }
        Rows(e, depth + 1, inner, nested, false);
    }

    void Rows(const xmlNode* e, int depth, Context& context, bool nested, bool header) {
        for (const xmlNode* c = e->children; c; c = c->next) {
            if (IsElement(c, kTable, "table-header-rows")) {
                Rows(c, depth + 1, context, nested, true);
            } else if (IsElement(c, kTable, "table-rows") || IsElement(c, kTable, "table-row-group")) {
                Rows(c, depth + 1, context, nested, header);
            } else if (IsElement(c, kTable, "table-row")) {
                if (!nested) {
                    ++context.cell.row;
                    context.cell.cell = 0;
                    context.cell.header = header;
                }
                for (const xmlNode* cell = c->children; cell; cell = cell->next) {
                    if (!IsElement(cell, kTable, "table-cell")) continue;
                    const long repeat = std::clamp(
                        std::strtol(Attribute(cell, kTable, "number-columns-repeated").c_str(), nullptr, 10), 1L,
                        kMaxRepeatedCells);
                    for (long r = 0; r < repeat; ++r) {
                        if (!nested) ++context.cell.cell;
                        const size_t before = m_doc.paragraphs.size();
                        Blocks(cell->children, depth + 2, context);
                        if (!nested && m_doc.paragraphs.size() == before) {
                            m_doc.AddParagraph();
                            m_doc.paragraphs.back().cell = context.cell;
                            m_doc.paragraphs.back().note = context.note;
                        }
                    }
                }
            }
        }
    }

    void Inline(const xmlNode* node, const Format& format, int depth) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                if (c->content) Add(format, Utf8ToText(Collapse(reinterpret_cast<const char*>(c->content))));
                continue;
            }
            if (c->type != XML_ELEMENT_NODE) continue;
            if (depth > kMaxNesting) {
                FlattenInline(c, format);
                continue;
            }
            const InlineRole role = RoleOf(c);
            if (IsElement(c, kText, "s")) {
                Add(format, SpacesOf(c));
                m_space = false;
            } else if (IsElement(c, kText, "tab")) {
                Add(format, "\t");
                m_space = false;
            } else if (IsElement(c, kText, "line-break")) {
                Add(format, "\n");
                m_space = false;
            } else if (IsElement(c, kText, "span")) {
                Format f = format;
                const std::string own = Attribute(c, kText, "style-name");
                m_styles->Apply(own, f);
                const bool pair = EnterPair(c);
                Inline(c->children, f, depth + 1);
                if (pair) m_open.pop_back();
            } else if (IsElement(c, kText, "a")) {
                Format f = format;
                const std::string href = Attribute(c, kXlink, "href");
                f.link = CleanLink(href);
                if (!href.empty() && f.link.empty()) m_doc.simplified |= kSimplifiedLinks;
                m_styles->Apply(Attribute(c, kText, "style-name"), f);
                const bool pair = EnterPair(c);
                Inline(c->children, f, depth + 1);
                if (pair) m_open.pop_back();
            } else if (role == InlineRole::Wrapper) {
                const bool pair = EnterPair(c);
                Inline(c->children, format, depth + 1);
                if (pair) m_open.pop_back();
            } else if (role == InlineRole::Point) {
                Point(format);
            } else if (role != InlineRole::Piece) {
                continue;  // marks that hold no text
            } else if (IsElement(c, kText, "note")) {
                NoteMark(c, format, ++m_piece);
            } else if (IsElement(c, kDraw, "frame") && Child(c, kDraw, "image")) {
                Frame(c, format, ++m_piece);
            } else if (IsElement(c, kOffice, "annotation") || IsDrawing(c) || IsElement(c, kText, "p") ||
                       IsElement(c, kText, "h")) {
                // Comments, text boxes and shapes anchored in the paragraph
                // hold paragraphs of their own, read after this one; in
                // another format their text is body text, and a drawing
                // without text is left out.
                Kept(format, ++m_piece, std::string());
                m_doc.packageSimplified |=
                    IsElement(c, kOffice, "annotation") ? kSimplifiedMargins : kSimplifiedObjects;
                m_anchored.push_back(c);
            } else {
                // A field (a page number, a date, a cross-reference, a
                // placeholder of a template) or an element this reader does
                // not know: kept, showing its text.
                Field(c, format, ++m_piece);
            }
        }
    }

    // A point of the paragraph (a soft page break, a tracked change's mark):
    // an empty kept element, numbered after the paragraph's pieces once they
    // are all counted (EndPieces), so that a piece keeps the number it has
    // whether or not points stand before it.
    void Point(const Format& format) {
        if (m_doc.paragraphs.empty() || m_doc.paragraphs.back().anchor.empty()) return;
        if (m_points > 0 && m_pointsOf != m_doc.paragraphs.size()) EndPieces();
        m_pointsOf = m_doc.paragraphs.size();
        m_doc.paragraphs.back().AppendKept(WithPair(format), kPointItem + ++m_points, std::string());
    }

    // The paragraph being read holds no more pieces: its points take the
    // numbers after them.
    void EndPieces() {
        if (m_points > 0 && m_pointsOf >= 1 && m_pointsOf <= m_doc.paragraphs.size()) {
            for (Run& r : m_doc.paragraphs[m_pointsOf - 1].runs)
                if (r.kind == RunKind::Kept && r.item > kPointItem) r.item = r.object = m_piece + (r.item - kPointItem);
        }
        m_points = 0;
    }

    // A kept element of the paragraph, marked with its piece number when
    // the paragraph has an anchor (as a field's text, without one).
    void Kept(const Format& format, int piece, const std::string& shown) {
        if (m_doc.paragraphs.empty()) return;
        Paragraph& p = m_doc.paragraphs.back();
        if (!p.anchor.empty()) {
            p.AppendKept(WithPair(format), piece, shown);
        } else {
            Format f = format;
            f.code = true;
            p.Append(f, shown);
        }
    }

    void NoteMark(const xmlNode* note, const Format& format, int piece) {
        const xmlNode* body = Child(note, kText, "note-body");
        // A note without a body shows nothing: kept where it stands.
        if (!body) {
            Kept(format, piece, std::string());
            return;
        }
        m_notes.push_back(body);
        Format f = format;
        f.link.clear();
        f.baseline = Baseline::Normal;  // a mark is raised by what it is
        if (!m_doc.paragraphs.empty())
            m_doc.paragraphs.back().AppendObject(WithPair(f), RunKind::NoteRef, static_cast<int>(m_notes.size()),
                                                 m_doc.paragraphs.back().anchor.empty() ? 0 : piece);
        m_space = false;
    }

    // A field (a page number, a date, a placeholder of a template, ...):
    // the text it shows is kept as it is, not translated. In a paragraph
    // written back into, the field is a kept element showing its text,
    // which the translation places and the writer puts back whole; else its
    // text is code.
    void Field(const xmlNode* field, const Format& format, int piece) {
        const std::string shown = ShownText(field);
        Kept(format, piece, shown);
        if (!shown.empty()) m_space = shown.back() == ' ';
    }

    // A frame that holds a picture: the picture, kept.
    void Frame(const xmlNode* frame, const Format& format, int piece) {
        const xmlNode* picture = Child(frame, kDraw, "image");
        Image image;
        const std::string href = Attribute(picture, kXlink, "href");
        if (!href.empty() && href.find(':') == std::string::npos && href[0] != '/' && href.find("..") == std::string::npos &&
            m_zip.Has(href.c_str())) {
            if (m_zip.Read(href.c_str(), image.data) != MDF_OK) image.data.clear();
            image.mime = ImageMimeOf(image.data);
        } else if (const xmlNode* binary = Child(picture, kOffice, "binary-data")) {
            (void)binary;  // pictures held inside the XML are not read
        } else {
            image.reference = CleanLink(href);
        }
        if (image.data.empty() && image.reference.empty()) {
            // Kept in the package, lost in a file of another format.
            m_doc.packageSimplified |= kSimplifiedImages;
            Kept(format, piece, std::string());
            return;
        }
        image.width = Length(Attribute(frame, kSvg, "width"));
        image.height = Length(Attribute(frame, kSvg, "height"));
        const xmlNode* description = Child(frame, kSvg, "desc");
        if (!description) description = Child(frame, kSvg, "title");
        if (description) image.description = Utf8ToCp1252(TextOf(description)).substr(0, 255);
        const int number = m_doc.AddImage(std::move(image));
        if (number > 0 && !m_doc.paragraphs.empty())
            m_doc.paragraphs.back().AppendObject(WithPair(format), RunKind::Image, number,
                                                 m_doc.paragraphs.back().anchor.empty() ? 0 : piece);
        else Kept(format, piece, std::string());
        m_space = false;
    }

    // What lies deeper than the walk follows, below a block: its text in a
    // paragraph of its own at the place, without formatting.
    void Flatten(const xmlNode* node, const Context& context) {
        m_doc.AddParagraph();
        m_doc.paragraphs.back().cell = context.cell;
        m_doc.paragraphs.back().note = context.note;
        m_space = true;
        FlattenInline(node, Format{});
    }

    // The same inside a paragraph, in the format in force.
    void FlattenInline(const xmlNode* node, const Format& format) {
        m_doc.simplified |= kSimplifiedNesting;
        auto visit = [&](const xmlNode* c) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                if (c->content) Add(format, Utf8ToText(Collapse(reinterpret_cast<const char*>(c->content))));
                return false;
            }
            if (IsElement(c, kText, "s")) Add(format, " ");
            else if (IsElement(c, kText, "tab")) Add(format, "\t");
            else if (IsElement(c, kText, "line-break")) Add(format, "\n");
            return !(IsElement(c, kOffice, "annotation") || IsElement(c, kText, "note"));
        };
        if (visit(node)) WalkBelow(node, visit);
    }

    // Inside a paragraph, white space of the XML collapses to one space and
    // is dropped at the paragraph's start; text:s gives the spaces kept.
    std::string Collapse(const char* text) {
        std::string out;
        for (const char* p = text; *p; ++p) {
            const char c = *p;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (!m_space) out += ' ';
                m_space = true;
            } else {
                out += c;
                m_space = false;
            }
        }
        return out;
    }

    void Add(const Format& f, const std::string& text) {
        if (m_doc.paragraphs.empty()) return;
        m_doc.paragraphs.back().Append(WithPair(f), text);
    }

    // A format with the innermost pair around the text being read, in the
    // paragraph whose pairs were taken.
    Format WithPair(const Format& f) const {
        Format withPair = f;
        if (m_doc.paragraphs.size() == m_pairsOf && !m_open.empty()) withPair.look = m_open.back();
        return withPair;
    }

    // Whether element `c` is a pair of the paragraph being read: then it is
    // the innermost one open.
    bool EnterPair(const xmlNode* c) {
        if (m_doc.paragraphs.size() != m_pairsOf) return false;
        const auto at = std::find(m_pairElements.begin(), m_pairElements.end(), c);
        if (at == m_pairElements.end()) return false;
        m_open.push_back(static_cast<int>(at - m_pairElements.begin()) + 1);
        return true;
    }

    // The pairs of the paragraph just begun, from its element.
    void BeginLooks(const xmlNode* e) {
        m_pairElements.clear();
        m_doc.paragraphs.back().pairs.clear();
        OdtPairs(e, m_doc.paragraphs.back().pairs, m_pairElements);
        m_pairsOf = m_doc.paragraphs.size();
        m_open.clear();
    }

    // Elements of the drawing layer: frames, shapes and their groups.
    static bool IsDrawing(const xmlNode* c) {
        return c->type == XML_ELEMENT_NODE && c->ns && c->ns->href &&
               std::string_view(reinterpret_cast<const char*>(c->ns->href)) == kDraw;
    }

    // Whether a drawing holds paragraphs: a text box, a shape with text.
    static bool HoldsText(const xmlNode* drawing) {
        bool found = false;
        WalkBelow(drawing, [&](const xmlNode* c) {
            if (IsElement(c, kText, "p") || IsElement(c, kText, "h")) found = true;
            return !found && c->type == XML_ELEMENT_NODE;
        });
        return found;
    }

    // What holds no text of the document: a comment's end, the author and
    // date of a comment, a picture's description.
    static bool IsNonText(const xmlNode* c) {
        return IsElement(c, kOffice, "annotation-end") || IsElement(c, kDc, "creator") ||
               IsElement(c, kDc, "date") || IsElement(c, kMeta, "date-string") || IsElement(c, kSvg, "desc") ||
               IsElement(c, kSvg, "title");
    }

    const PartSource& m_zip;
    const OdtStyles* m_styles;
    Document& m_doc;
    OdtKept* m_keep = nullptr;
    bool m_space = true;  // the last text was white space, or none yet
    int m_lists = 0;
    std::map<std::string, int> m_listIds;      // xml:id of a list: its number
    std::map<std::string, int> m_listOfStyle;  // list style: the last list of it
    int m_tables = 0;
    int m_paragraphCount = 0;
    // What is anchored in the paragraph being read, read after it.
    std::vector<const xmlNode*> m_anchored;
    bool m_trackedChanges = false;
    // The part being read: "c" content.xml, "s" styles.xml, "o", the
    // folder and "#" an embedded object's content.xml.
    std::string m_part = "c";
    int m_numbered = 0;   // the paragraphs of content.xml numbered so far
    int m_piece = 0;      // the kept elements of the paragraph being read
    // The points of paragraph number m_pointsOf (counted from 1) read so
    // far, numbered from kPointItem + 1 until EndPieces.
    static constexpr int kPointItem = 1 << 28;
    int m_points = 0;
    size_t m_pointsOf = 0;
    // The pairs of paragraph number m_pairsOf (counted from 1): their
    // elements, and those open around the text being read.
    std::vector<const xmlNode*> m_pairElements;
    size_t m_pairsOf = 0;
    std::vector<int> m_open;
    std::pair<std::string, int> m_styleList;  // the list of numbered paragraphs going on, and where it goes on
    std::vector<const xmlNode*> m_notes;
    // The state of the body's lists between its elements.
    Context m_body;
    // Elements of the body whose footnotes are still to be read.
    std::vector<XmlNodePtr> m_kept;
};

std::string FontKey(const Format& f) { return CleanFaceName(f.face); }

std::string Attr(const std::string& v) { return "\"" + XmlEscape(v) + "\""; }

class OdtWriter {
public:
    explicit OdtWriter(const Document& doc) : m_doc(doc) {}

    int32_t Write(std::string& out) {
        const std::vector<Block> blocks = MainBlocks(m_doc);
        m_notes = NoteBlocks(m_doc);
        m_lists = ListsOf(m_doc);
        std::string body;
        m_out = &body;
        Blocks(blocks);
        m_out = nullptr;

        std::string content =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-content " + Namespaces() + " office:version=\"1.2\"><office:font-face-decls>";
        for (const std::string& face : m_faces) {
            content += "<style:font-face style:name=" + Attr(face) + " svg:font-family=" + Attr(face) + "/>";
        }
        content += "</office:font-face-decls><office:automatic-styles>" + m_textStyles + m_listStyles +
                   "</office:automatic-styles><office:body><office:text>\n" + body +
                   "</office:text></office:body></office:document-content>\n";

        const std::string meta =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-meta " + Namespaces() + " office:version=\"1.2\"><office:meta><dc:title>" +
            XmlEscape(m_doc.name) + "</dc:title></office:meta></office:document-meta>\n";
        std::string manifest =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<manifest:manifest xmlns:manifest=\"" + std::string(kManifest) + "\" manifest:version=\"1.2\">"
            "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
            std::string(kMimeType) +
            "\"/>"
            "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
            "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
            "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>";
        for (size_t i = 0; i < m_doc.images.size(); ++i) {
            if (m_doc.images[i].data.empty()) continue;
            manifest += "<manifest:file-entry manifest:full-path=" + Attr(PicturePath(i)) +
                        " manifest:media-type=" + Attr(m_doc.images[i].mime) + "/>";
        }
        manifest += "</manifest:manifest>\n";

        ZipWriter zip;
        // The mimetype comes first, uncompressed, as readers look for it.
        zip.Add("mimetype", kMimeType, true);
        zip.Add("content.xml", content);
        zip.Add("styles.xml", Styles());
        zip.Add("meta.xml", meta);
        for (size_t i = 0; i < m_doc.images.size(); ++i) {
            if (!m_doc.images[i].data.empty()) zip.Add(PicturePath(i), m_doc.images[i].data);
        }
        zip.Add("META-INF/manifest.xml", manifest);
        return zip.Finish(out);
    }

private:
    static std::string Namespaces() {
        return std::string("xmlns:office=\"") + kOffice + "\" xmlns:style=\"" + kStyle + "\" xmlns:text=\"" + kText +
               "\" xmlns:table=\"" + kTable + "\" xmlns:draw=\"" + kDraw + "\" xmlns:fo=\"" + kFo +
               "\" xmlns:svg=\"" + kSvg + "\" xmlns:xlink=\"" + kXlink + "\" xmlns:dc=\"" + kDc +
               "\" xmlns:meta=\"" + kMeta + "\"";
    }

    std::string PicturePath(size_t index) const {
        return "Pictures/image" + std::to_string(index + 1) + "." + ImageExtensionOf(m_doc.images[index].mime);
    }

    static std::string Styles() {
        std::string out =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles " + Namespaces() +
            " office:version=\"1.2\"><office:font-face-decls><style:font-face style:name=\"Liberation Mono\" "
            "svg:font-family=\"&apos;Liberation Mono&apos;\" style:font-family-generic=\"modern\" "
            "style:font-pitch=\"fixed\"/></office:font-face-decls><office:styles>"
            "<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/>"
            "<style:style style:name=\"Heading\" style:family=\"paragraph\" style:parent-style-name=\"Standard\" "
            "style:class=\"text\"><style:paragraph-properties fo:margin-top=\"0.1665in\" "
            "fo:margin-bottom=\"0.0835in\" fo:keep-with-next=\"always\"/></style:style>";
        for (int level = 1; level <= kMaxHeading; ++level) {
            const std::string n = std::to_string(level);
            out += "<style:style style:name=\"Heading_20_" + n + "\" style:display-name=\"Heading " + n +
                   "\" style:family=\"paragraph\" style:parent-style-name=\"Heading\" "
                   "style:next-style-name=\"Standard\" style:default-outline-level=\"" + n +
                   "\" style:class=\"text\"/>";
        }
        out += "<style:style style:name=\"Footnote\" style:family=\"paragraph\" "
               "style:parent-style-name=\"Standard\" style:class=\"extra\"/>"
               "<style:style style:name=\"Table_20_Contents\" style:display-name=\"Table Contents\" "
               "style:family=\"paragraph\" style:parent-style-name=\"Standard\" style:class=\"extra\"/>"
               "<style:style style:name=\"Source_20_Text\" style:display-name=\"Source Text\" "
               "style:family=\"text\"><style:text-properties style:font-name=\"Liberation Mono\"/></style:style>"
               "<style:style style:name=\"Preformatted_20_Text\" style:display-name=\"Preformatted Text\" "
               "style:family=\"paragraph\" style:parent-style-name=\"Standard\" style:class=\"html\">"
               "<style:paragraph-properties fo:margin-top=\"0in\" fo:margin-bottom=\"0in\"/>"
               "<style:text-properties style:font-name=\"Liberation Mono\" fo:font-size=\"10pt\"/></style:style>"
               "<text:notes-configuration text:note-class=\"footnote\" style:num-format=\"1\" "
               "text:start-value=\"0\" text:footnotes-position=\"page\" text:start-numbering-at=\"document\"/>"
               "</office:styles><office:automatic-styles><style:page-layout style:name=\"pm1\">"
               "<style:page-layout-properties fo:page-width=\"8.5in\" fo:page-height=\"11in\" "
               "style:print-orientation=\"portrait\" fo:margin-top=\"0.7874in\" fo:margin-bottom=\"0.7874in\" "
               "fo:margin-left=\"0.7874in\" fo:margin-right=\"0.7874in\"/></style:page-layout>"
               "</office:automatic-styles><office:master-styles><style:master-page style:name=\"Standard\" "
               "style:page-layout-name=\"pm1\"/></office:master-styles></office:document-styles>\n";
        return out;
    }

    void Blocks(const std::vector<Block>& blocks) {
        for (const Block& b : blocks) {
            switch (b.kind) {
            case Block::Kind::Paragraph: Para(*b.paragraph, m_paragraphStyle); break;
            case Block::Kind::List: List(b); break;
            case Block::Kind::Table: Table(b); break;
            case Block::Kind::Code:
                for (const Paragraph* line : b.lines) Para(*line, "Preformatted_20_Text");
                break;
            }
        }
    }

    // One list style per list of the document, with the kind and first
    // number of each of its levels.
    std::string ListStyle(const Block& list) {
        auto it = m_listStyleNames.find(list.list);
        if (it != m_listStyleNames.end()) return it->second;
        const std::string name = "L" + std::to_string(m_listStyleNames.size() + 1);
        m_listStyleNames[list.list] = name;
        const ListLevels& levels = m_lists[list.list];
        m_listStyles += "<text:list-style style:name=\"" + name + "\">";
        for (int level = 1; level <= 10; ++level) {
            const ListKind kind = levels.Kind(level);
            const int start = levels.Start(level);
            const std::string n = std::to_string(level);
            const std::string indent = Inches(1800 * level);
            const std::string props =
                "<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
                "<style:list-level-label-alignment text:label-followed-by=\"listtab\" text:list-tab-stop-position=\"" +
                indent + "\" fo:text-indent=\"-0.25in\" fo:margin-left=\"" + indent +
                "\"/></style:list-level-properties>";
            if (kind == ListKind::Bullet) {
                m_listStyles += "<text:list-level-style-bullet text:level=\"" + n +
                                "\" text:bullet-char=\"\xE2\x80\xA2\">" + props + "</text:list-level-style-bullet>";
            } else {
                const char* format = kind == ListKind::LowerAlpha   ? "a"
                                     : kind == ListKind::UpperAlpha ? "A"
                                     : kind == ListKind::LowerRoman ? "i"
                                     : kind == ListKind::UpperRoman ? "I"
                                                                    : "1";
                m_listStyles += "<text:list-level-style-number text:level=\"" + n + "\" style:num-suffix=\".\" "
                                "style:num-format=\"" + format + "\" text:start-value=\"" + std::to_string(start) +
                                "\">" + props + "</text:list-level-style-number>";
            }
        }
        m_listStyles += "</text:list-style>";
        return name;
    }

    void List(const Block& list) {
        std::string& out = *m_out;
        out += "<text:list";
        if (list.level == 1) {
            out += " text:style-name=\"" + ListStyle(list) + "\"";
            // A list that goes on after other text goes on counting.
            if (!m_listsSeen.insert(list.list).second) out += " text:continue-numbering=\"true\"";
        }
        out += ">";
        for (const ListEntry& item : list.items) {
            out += "<text:list-item>";
            if (item.paragraph) Para(*item.paragraph, m_paragraphStyle);
            Blocks(item.children);
            out += "</text:list-item>";
        }
        out += "</text:list>\n";
    }

    void Table(const Block& table) {
        std::string& out = *m_out;
        out += "<table:table table:name=\"Table" + std::to_string(++m_tables) +
               "\"><table:table-column table:number-columns-repeated=\"" + std::to_string(std::max(table.columns, 1)) +
               "\"/>";
        const std::string keep = m_paragraphStyle;
        m_paragraphStyle = "Table_20_Contents";
        bool inHeader = false;
        for (const TableRow& row : table.rows) {
            if (row.header != inHeader) {
                out += row.header ? "<table:table-header-rows>" : "</table:table-header-rows>";
                inHeader = row.header;
            }
            out += "<table:table-row>";
            for (const std::vector<Block>& cell : row.cells) {
                out += "<table:table-cell office:value-type=\"string\">";
                if (cell.empty()) out += "<text:p text:style-name=\"Table_20_Contents\"/>";
                Blocks(cell);
                out += "</table:table-cell>";
            }
            out += "</table:table-row>\n";
        }
        if (inHeader) out += "</table:table-header-rows>";
        m_paragraphStyle = keep;
        out += "</table:table>\n";
    }

    void Para(const Paragraph& p, const std::string& style) {
        std::string& out = *m_out;
        const bool heading = p.heading >= 1 && p.heading <= kMaxHeading && p.list.level == 0;
        const std::string n = std::to_string(p.heading);
        if (heading) out += "<text:h text:style-name=\"Heading_20_" + n + "\" text:outline-level=\"" + n + "\">";
        else out += "<text:p text:style-name=\"" + style + "\">";
        m_space = true;
        std::string link;
        for (size_t i = 0; i < p.runs.size(); ++i) {
            const Run& r = p.runs[i];
            const std::string& wanted = r.kind == RunKind::NoteRef ? std::string() : r.format.link;
            if (wanted != link) {
                if (!link.empty()) out += "</text:a>";
                if (!wanted.empty()) out += "<text:a xlink:type=\"simple\" xlink:href=" + Attr(wanted) + ">";
                link = wanted;
            }
            RunXml(r, i + 1 == p.runs.size());
        }
        if (!link.empty()) out += "</text:a>";
        out += heading ? "</text:h>\n" : "</text:p>\n";
    }

    std::string TextStyle(const Format& f) {
        const auto key = std::make_tuple(f.bold, f.italic, f.underline, FontKey(f), f.halfPoints, f.baseline);
        auto it = m_styleNames.find(key);
        if (it != m_styleNames.end()) return it->second;
        const std::string name = "T" + std::to_string(m_styleNames.size() + 1);
        m_styleNames[key] = name;
        m_textStyles += "<style:style style:name=\"" + name + "\" style:family=\"text\"><style:text-properties";
        if (f.bold) m_textStyles += " fo:font-weight=\"bold\"";
        if (f.italic) m_textStyles += " fo:font-style=\"italic\"";
        if (f.underline)
            m_textStyles += " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\""
                            " style:text-underline-color=\"font-color\"";
        if (!FontKey(f).empty()) {
            m_textStyles += " style:font-name=" + Attr(FontKey(f));
            m_faces.insert(FontKey(f));
        }
        if (f.halfPoints > 0) {
            m_textStyles += " fo:font-size=\"" + std::to_string(f.halfPoints / 2) + (f.halfPoints % 2 ? ".5" : "") +
                            "pt\"";
        }
        if (f.baseline == Baseline::Superscript) m_textStyles += " style:text-position=\"super 58%\"";
        if (f.baseline == Baseline::Subscript) m_textStyles += " style:text-position=\"sub 58%\"";
        m_textStyles += "/></style:style>";
        return name;
    }

    void RunXml(const Run& r, bool lastRun) {
        std::string& out = *m_out;
        Format plain = r.format;
        plain.link.clear();
        plain.code = false;
        const bool span = !(plain == Format{});
        // The code style outside, so that a face of the run's own wins.
        if (r.format.code) out += "<text:span text:style-name=\"Source_20_Text\">";
        if (span) out += "<text:span text:style-name=\"" + TextStyle(plain) + "\">";
        if (r.kind == RunKind::Image) {
            Picture(r.object);
            m_space = false;
        } else if (r.kind == RunKind::NoteRef) {
            Note(r.object);
            m_space = false;
        } else {
            for (size_t i = 0; i < r.text.size(); ++i) {
                const char c = r.text[i];
                if (c == ' ') {
                    // A space that XML would collapse or drop is an element.
                    const bool last = i + 1 == r.text.size() && lastRun;
                    out += m_space || last ? "<text:s/>" : " ";
                    m_space = true;
                    continue;
                }
                m_space = false;
                if (c == '\t') out += "<text:tab/>";
                else if (c == '\n') out += "<text:line-break/>";
                else {
                    // A character without a Windows-1252 code is escaped
                    // whole.
                    size_t end = i;
                    (void)NextTextChar(r.text, end);
                    out += XmlEscape(std::string_view(r.text).substr(i, end - i));
                    i = end - 1;
                }
            }
        }
        if (span) out += "</text:span>";
        if (r.format.code) out += "</text:span>";
    }

    void Picture(int number) {
        if (number < 1 || number > static_cast<int>(m_doc.images.size())) return;
        const size_t index = static_cast<size_t>(number - 1);
        const Image& image = m_doc.images[index];
        int width = 0, height = 0;
        ShownSize(image, width, height);
        const std::string href = image.data.empty() ? image.reference : PicturePath(index);
        *m_out += "<draw:frame draw:name=\"Image" + std::to_string(++m_frames) +
                  "\" text:anchor-type=\"as-char\" svg:width=\"" + Inches(width) + "\" svg:height=\"" +
                  Inches(height) + "\" draw:z-index=\"0\"><draw:image xlink:href=" + Attr(href) +
                  " xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>";
        if (!image.description.empty()) *m_out += "<svg:desc>" + XmlEscape(image.description) + "</svg:desc>";
        *m_out += "</draw:frame>";
    }

    void Note(int number) {
        const auto it = std::find_if(m_notes.begin(), m_notes.end(), [&](const NoteText& n) { return n.note == number; });
        std::string& out = *m_out;
        const std::string n = std::to_string(number);
        out += "<text:note text:id=\"ftn" + n + "\" text:note-class=\"footnote\"><text:note-citation>" + n +
               "</text:note-citation><text:note-body>";
        // A note's text is written once, at its first mark.
        if (it != m_notes.end() && m_notesWritten.insert(number).second) {
            const std::string keep = m_paragraphStyle;
            const bool space = m_space;
            m_paragraphStyle = "Footnote";
            Blocks(it->blocks);
            m_paragraphStyle = keep;
            m_space = space;
        } else {
            out += "<text:p text:style-name=\"Footnote\"/>";
        }
        out += "</text:note-body></text:note>";
    }

    const Document& m_doc;
    std::string* m_out = nullptr;
    std::vector<NoteText> m_notes;
    std::set<int> m_notesWritten;
    std::map<std::tuple<bool, bool, bool, std::string, int, Baseline>, std::string> m_styleNames;
    std::string m_textStyles;
    std::set<std::string> m_faces;
    std::map<int, ListLevels> m_lists;
    std::map<int, std::string> m_listStyleNames;
    std::string m_listStyles;
    std::set<int> m_listsSeen;
    std::string m_paragraphStyle = "Standard";
    int m_tables = 0;
    int m_frames = 0;
    bool m_space = true;  // at the start of the paragraph or after a space
};


// Writes translated paragraphs back into a copy of the package they were
// read from: each paragraph element named by an anchor gets the translated
// text, in the text styles of its own runs, with its kept pieces (fields,
// notes, pictures, frames, comments) and marks (bookmarks, index marks) put
// back; everything else in the package stays as it was, the record of
// tracked changes too: their marks in a paragraph go back where they stood.
class OdtPackageWriter {
public:
    OdtPackageWriter() = default;

    ~OdtPackageWriter() {
        for (xmlNode* n : m_trash)
            if (!m_reused.count(n)) xmlFreeNode(n);
    }
    OdtPackageWriter(const OdtPackageWriter&) = delete;
    OdtPackageWriter& operator=(const OdtPackageWriter&) = delete;

    // What the merger changed of the translations written.
    MergeReport Merged() const { return m_merged; }

    // 0 with the package in `out`; MDF_PACKAGEUNUSABLE when the package
    // cannot be read again; an error of the archive otherwise. The anchors
    // of the plan that name no paragraph go into `missed`. A place whose
    // paragraph is the one read there stays as it is, and a part where
    // nothing is written stays byte for byte.
    int32_t Write(const std::string& package, const std::vector<Placement>& plan, OdtKept& kept, std::string& out,
                  std::vector<std::string>& missed) {
        ZipReader zip;
        if (zip.Open(package) != MDF_OK || !kept.parts.count("content.xml")) return MDF_PACKAGEUNUSABLE;
        for (auto& [name, tree] : kept.parts) {
            if (!tree.tree) continue;
            Part& part = m_parts[name];
            part.xml = tree.tree.get();
            part.bytes = &tree.bytes;
            part.paragraphs = &tree.paragraphs;
        }
        OdtStyles named;
        Part* styles = m_parts.count("styles.xml") ? &m_parts["styles.xml"] : nullptr;
        xmlNode* stylesRoot = styles ? xmlDocGetRootElement(styles->xml) : nullptr;
        named.ReadFontFaces(Child(stylesRoot, kOffice, "font-face-decls"));
        named.ReadStyles(Child(stylesRoot, kOffice, "styles"));
        for (auto& [name, part] : m_parts) {
            xmlNode* root = xmlDocGetRootElement(part.xml);
            // The named styles hold for the text and the page styles, not for
            // a chart's own part.
            if (name == "content.xml" || name == "styles.xml") part.styles = named;
            if (name == "content.xml") part.styles.ReadFontFaces(Child(root, kOffice, "font-face-decls"));
            part.automatic = const_cast<xmlNode*>(Child(root, kOffice, "automatic-styles"));
            part.styles.ReadStyles(part.automatic);
            for (xmlNode* a = part.automatic ? part.automatic->children : nullptr; a; a = a->next)
                if (IsElement(a, kStyle, "style")) part.names.insert(Attribute(a, kStyle, "name"));
        }

        std::set<std::pair<std::string, int>> written;
        // Each place found, with its paragraph elements.
        struct Job {
            const Placement* place;
            Part* part;
            std::vector<xmlNode*> nodes;
        };
        std::vector<Job> jobs;
        for (const Placement& place : plan) {
            const std::string& anchor = place.anchor;
            size_t first = 1;
            std::string name = anchor.size() < 2     ? std::string()
                               : anchor[0] == 's' ? "styles.xml"
                               : anchor[0] == 'c' ? "content.xml"
                                                  : std::string();
            if (anchor.size() >= 2 && anchor[0] == 'o') {
                first = anchor.find('#') + 1;
                const std::string folder = first == 0 ? std::string() : anchor.substr(1, first - 2);
                if (!folder.empty() && ObjectFolder(folder) == folder) name = folder + "/content.xml";
            }
            const auto found = name.empty() ? m_parts.end() : m_parts.find(name);
            if (found == m_parts.end()) {
                missed.push_back(anchor);
                continue;
            }
            Part& part = found->second;
            std::vector<xmlNode*> nodes;
            for (size_t at = first; at < anchor.size();) {
                size_t end = anchor.find(',', at);
                if (end == std::string::npos) end = anchor.size();
                const long n = std::strtol(anchor.substr(at, end - at).c_str(), nullptr, 10);
                at = end + 1;
                // A paragraph is written once, from the first place that
                // names it.
                if (n < 1 || n > static_cast<long>(part.paragraphs->size()) ||
                    !written.insert({anchor.substr(0, first), static_cast<int>(n)}).second)
                    continue;
                nodes.push_back((*part.paragraphs)[static_cast<size_t>(n - 1)]);
            }
            // Paragraphs of one anchor stand side by side: one inside
            // another (an anchor made by hand) would be put inside itself.
            std::vector<xmlNode*> apart;
            for (xmlNode* n : nodes) {
                bool inside = false;
                for (const xmlNode* up = n->parent; up && !inside; up = up->parent)
                    inside = std::find(nodes.begin(), nodes.end(), up) != nodes.end();
                if (!inside) apart.push_back(n);
            }
            if (apart.empty()) {
                missed.push_back(anchor);
                continue;
            }
            jobs.push_back(Job{&place, &part, std::move(apart)});
        }
        // The headings' text and their translation, read before anything
        // is written: the entries of a table of contents show the heading
        // they name in its translation, their numbers, tabs and page
        // fields kept, whatever the translation made of the entry.
        ContentsHeadings headings;
        for (const Job& job : jobs) {
            if (job.place->unchanged || !IsElement(job.nodes.front(), kText, "h")) continue;
            std::string shown;
            for (const std::vector<xmlNode*>& piece : TextPieces(job.nodes.front())) shown += PieceText(piece) + " ";
            headings.Add(shown, Cp1252ToUtf8(JoinedParagraph(job.place->texts).Text()));
        }
        for (const Job& job : jobs) {
            if (IsContentsEntry(job.nodes.front()) && FollowHeading(*job.part, job.nodes.front(), headings)) continue;
            if (job.place->unchanged) continue;
            for (xmlNode* n : job.nodes) job.part->Edit().Changed(n);
            const auto read = kept.read.find(job.place->anchor);
            Fill(*job.part, job.nodes, JoinedParagraph(job.place->texts),
                 read != kept.read.end() ? read->second : Paragraph{});
        }
        std::map<std::string, std::string> parts;
        for (auto& [name, part] : m_parts) {
            if (!part.edit) continue;
            if (const int32_t code = part.edit->Write(parts[name]); code != MDF_OK) return code;
        }
        return ReplaceParts(package, parts, out);
    }

private:
    struct Part {
        xmlDoc* xml = nullptr;                     // kept by the reader
        const std::string* bytes = nullptr;        // what it was parsed from
        const std::vector<xmlNode*>* paragraphs = nullptr;  // numbered by the reader
        OdtStyles styles;
        xmlNode* automatic = nullptr;  // office:automatic-styles
        std::set<std::string> names;   // of the automatic styles
        std::map<std::tuple<std::string, bool, bool, bool, Baseline>, std::string> made;
        std::unique_ptr<XmlPartEdit> edit;  // once something is written

        XmlPartEdit& Edit() {
            if (!edit) edit = std::make_unique<XmlPartEdit>(*bytes, xml);
            return *edit;
        }
    };

    // An entry of a table of contents whose text between its tabs is a
    // heading's takes that heading's translation there, its number, tabs,
    // link and page field as they were: true when it did.
    bool FollowHeading(Part& part, xmlNode* entry, const ContentsHeadings& headings) {
        if (headings.Empty()) return false;
        bool changed = false;
        for (const std::vector<xmlNode*>& piece : TextPieces(entry)) {
            const std::string translated = headings.Translate(PieceText(piece));
            const auto text = std::find_if(piece.begin(), piece.end(),
                                           [](const xmlNode* n) { return n->type == XML_TEXT_NODE; });
            if (translated.empty() || text == piece.end()) continue;
            if (!changed) part.Edit().Changed(entry);
            changed = true;
            xmlNodeSetContent(*text, reinterpret_cast<const xmlChar*>(translated.c_str()));
            for (xmlNode* n : piece) {
                if (n == *text) continue;
                xmlUnlinkNode(n);
                m_trash.push_back(n);
            }
        }
        return changed;
    }

    // The blanks between the words of an original paragraph as the author
    // wrote them (spaces, tabs, line ends of the XML, text:s and text:tab
    // side by side), each under the words around it and what the reader
    // made of it. Where the translation keeps the same words (letter case
    // aside) around the same blank, it is written as the author wrote it,
    // not made again from the text. A blank at the paragraph's start that
    // the reader dropped comes back before the same first word.
    struct KeptBlanks {
        // An element of the original (text:s, text:tab) or, without one,
        // blanks of a text.
        struct Piece {
            xmlNode* element = nullptr;
            std::string text;
        };
        // Before, after (small letters, UTF-8; before empty: the paragraph's
        // start), what the reader made of it (UTF-8).
        using Key = std::tuple<std::string, std::string, std::string>;
        std::map<Key, std::deque<std::vector<Piece>>> found;
        // What the translation written so far ends in: the paragraph's start,
        // a word (`word`), or anything else (a blank, a piece, a line break).
        enum class Last { Start, Word, Other } last = Last::Start;
        std::string word;

        // The blanks written for `before` and `after` around `shown`, taken
        // once; null when the original has none there.
        std::vector<Piece>* Take(std::string_view shown, std::string_view after) {
            if (last == Last::Other || after.empty()) return nullptr;
            const auto it = found.find(Key{last == Last::Start ? std::string() : word, std::string(after),
                                           std::string(shown)});
            if (it == found.end() || it->second.empty()) return nullptr;
            taken.push_back(std::move(it->second.front()));
            it->second.pop_front();
            return &taken.back();
        }
        void Char(uint32_t u) {
            if (last != Last::Word) word.clear();
            AppendUtf8(word, u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
            last = Last::Word;
        }

    private:
        std::deque<std::vector<Piece>> taken;
    };

    // The blanks of paragraphs `nodes` (KeptBlanks), read as the reader
    // reads them: white space of a text collapses to one space, dropped at
    // the paragraph's start, and text:s gives its count of spaces.
    static KeptBlanks BlanksOf(const std::vector<xmlNode*>& nodes) {
        using Last = KeptBlanks::Last;
        KeptBlanks blanks;
        // A blank: its pieces, what the reader makes of it, what came before.
        struct Reading {
            std::vector<KeptBlanks::Piece> pieces;
            std::string shown, before;
            Last last = Last::Start;
        };
        Reading blank;    // the blank being read (no pieces: none)
        Reading waiting;  // the last blank read, waiting for the word after it
        std::string word;
        Last last = Last::Start;
        bool readerSpace = true;  // the reader drops white space of a text here
        auto keepWaiting = [&] {
            if (!waiting.pieces.empty() && waiting.last != Last::Other && last == Last::Word)
                blanks.found[{waiting.last == Last::Start ? std::string() : waiting.before, word, waiting.shown}]
                    .push_back(std::move(waiting.pieces));
            waiting = Reading{};
        };
        auto startBlank = [&] {
            if (!blank.pieces.empty()) return;
            keepWaiting();
            blank.last = last;
            blank.before = word;
            last = Last::Other;
        };
        // Anything but a word or a blank ends both.
        auto boundary = [&] {
            keepWaiting();
            blank = Reading{};
            last = Last::Other;
            readerSpace = false;
        };
        std::function<void(xmlNode*, int)> walk = [&](xmlNode* node, int depth) {
            for (xmlNode* c = node; c; c = c->next) {
                if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                    const char* text = reinterpret_cast<const char*>(c->content);
                    for (size_t at = 0; text && text[at]; ++at) {
                        const char ch = text[at];
                        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
                            startBlank();
                            if (blank.pieces.empty() || blank.pieces.back().element) blank.pieces.emplace_back();
                            blank.pieces.back().text += ch;
                            if (!readerSpace) blank.shown += ' ';
                            readerSpace = true;
                            continue;
                        }
                        // A word begins: the blank before it waits for it.
                        if (!blank.pieces.empty()) {
                            waiting = std::move(blank);
                            blank = Reading{};
                        }
                        if (last != Last::Word) word.clear();
                        word += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
                        last = Last::Word;
                        readerSpace = false;
                    }
                    continue;
                }
                if (c->type != XML_ELEMENT_NODE) continue;
                const InlineRole role = RoleOf(c);
                if (IsElement(c, kText, "s") || IsElement(c, kText, "tab")) {
                    startBlank();
                    blank.pieces.push_back({c, {}});
                    if (IsElement(c, kText, "tab")) {
                        blank.shown += '\t';
                    } else {
                        blank.shown += SpacesOf(c);
                    }
                    readerSpace = false;
                } else if (role == InlineRole::Wrapper && depth < kMaxNesting) {
                    walk(c->children, depth + 1);
                } else if (role != InlineRole::Marker && role != InlineRole::Point) {
                    boundary();
                }
            }
        };
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (i > 0) boundary();
            readerSpace = true;
            walk(nodes[i]->children, 0);
        }
        boundary();
        return blanks;
    }

    // What an original paragraph held, found again as the reader found it.
    struct Original {
        std::vector<std::pair<xmlNode*, size_t>> pieces;   // element, paragraph it stands in
        std::vector<std::string> shown;  // the text a field among them shows
        // Whether a piece was followed by a space written as text:s, which
        // a space after it is written as again.
        std::vector<bool> spaceAfter;
        std::vector<std::pair<xmlNode*, size_t>> markers;
        // Soft page breaks and tracked changes' marks, numbered as kept
        // elements after the pieces.
        std::vector<std::pair<xmlNode*, size_t>> points;
        // The format of each piece of its text and the text styles of the
        // spans around it, outermost first.
        std::vector<std::pair<Format, std::vector<std::string>>> formats;
        std::vector<int> lineBreaks;            // per paragraph
        // The chains of spans of the first paragraph's text.
        SpanLooks looks;
        // Whether the original writes a run of spaces after a word wholly as
        // one element (its first space not as text).
        bool wholeBlankRuns = false;
        KeptBlanks blanks;
    };

    void Inventory(const Part& part, xmlNode* node, const Format& format, const std::vector<std::string>& chain,
                   size_t home, Original& original) {
        for (xmlNode* c = node; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                original.formats.emplace_back(format, chain);
                continue;
            }
            if (c->type != XML_ELEMENT_NODE) continue;
            switch (RoleOf(c)) {
            case InlineRole::Blank:
                if (IsElement(c, kText, "line-break")) ++original.lineBreaks[home];
                else original.formats.emplace_back(format, chain);
                if (IsElement(c, kText, "s") && c->prev && c->prev->type == XML_TEXT_NODE && c->prev->content &&
                    *c->prev->content) {
                    const std::string_view before(reinterpret_cast<const char*>(c->prev->content));
                    original.wholeBlankRuns =
                        original.wholeBlankRuns || std::string_view(" \t\n\r").find(before.back()) == std::string_view::npos;
                }
                break;
            case InlineRole::Wrapper: {
                Format f = format;
                std::vector<std::string> inner = chain;
                if (IsElement(c, kText, "span") || IsElement(c, kText, "a")) {
                    const std::string own = Attribute(c, kText, "style-name");
                    part.styles.Apply(own, f);
                    if (IsElement(c, kText, "span") && !own.empty()) inner.push_back(own);
                }
                if (IsElement(c, kText, "a")) f.link = CleanLink(Attribute(c, kXlink, "href"));
                Inventory(part, c->children, f, inner, home, original);
                break;
            }
            case InlineRole::Marker: original.markers.emplace_back(c, home); break;
            case InlineRole::Point: original.points.emplace_back(c, home); break;
            case InlineRole::Piece:
                original.pieces.emplace_back(c, home);
                original.shown.push_back(IsFieldPiece(c) ? ShownText(c) : std::string());
                original.spaceAfter.push_back(c->next && IsElement(c->next, kText, "s"));
                break;
            }
        }
    }

    // How well the looks of a translation's text fit the pairs of `p`: the
    // text runs whose format (link, look) is that of the text the pair they
    // name held.
    static size_t PairsFitted(const Paragraph& p, const std::vector<Run>& translation) {
        auto plain = [](Format f) {
            f.look = 0;
            f.item = 0;
            return f;
        };
        std::vector<std::pair<int, Format>> held;  // pair, the format of its text
        for (const Run& r : p.runs)
            if (r.kind == RunKind::Text && r.format.look > 0) held.emplace_back(r.format.look, plain(r.format));
        size_t fitted = 0;
        for (const Run& r : translation) {
            if (r.kind != RunKind::Text || r.format.look <= 0 || r.text.empty()) continue;
            const std::pair<int, Format> wanted{r.format.look, plain(r.format)};
            fitted += std::find(held.begin(), held.end(), wanted) != held.end();
        }
        return fitted;
    }

    // A translation made while only spans with a look and links were pairs
    // names its pairs as they were numbered then: where its looks fit that
    // numbering better, the spans without a look and the metadata of the
    // paragraph (`read`, whose pairs are `table` of `elements`) are left
    // out, their words joining the text around them as they did then.
    static void OlderPairNumbering(const std::vector<xmlNode*>& nodes, const Paragraph& translated, Paragraph& read,
                                   std::vector<InlinePair>& table, std::vector<const xmlNode*>& elements) {
        if (table != read.pairs) return;
        std::vector<InlinePair> olderTable;
        std::vector<const xmlNode*> olderElements;
        for (const xmlNode* n : nodes) OdtPairs(n, olderTable, olderElements, PairNumbering::LooksAndLinks);
        if (olderTable.size() == table.size()) return;
        std::vector<bool> out(table.size() + 1, false);
        for (size_t k = 1; k <= elements.size(); ++k)
            out[k] = std::find(olderElements.begin(), olderElements.end(), elements[k - 1]) == olderElements.end();
        Paragraph older = read;
        std::vector<Run> none;
        LeavePairsOut(older, none, out);
        if (older.pairs != olderTable || PairsFitted(older, translated.runs) <= PairsFitted(read, translated.runs))
            return;
        read = std::move(older);
        table = std::move(olderTable);
        elements = std::move(olderElements);
    }

    void Fill(Part& part, const std::vector<xmlNode*>& nodes, const Paragraph& translated, const Paragraph& found) {
        Paragraph read = found;
        Original original;
        original.lineBreaks.assign(nodes.size(), 0);
        Format base;
        part.styles.Apply(Attribute(nodes[0], kText, "style-name"), base);
        for (size_t i = 0; i < nodes.size(); ++i) {
            Format f;
            part.styles.Apply(Attribute(nodes[i], kText, "style-name"), f);
            Inventory(part, nodes[i]->children, f, {}, i, original);
        }
        original.looks = LooksOf(nodes[0]);
        original.blanks = BlanksOf(nodes);
        // The pairs of the paragraphs, numbered as the reader did: an empty
        // copy of each one's element. Where they are not those the reader
        // found (paragraphs of an anchor made by hand left out), the
        // translation is written without pairs.
        std::vector<InlinePair> table;
        std::vector<const xmlNode*> elements;
        for (const xmlNode* n : nodes) OdtPairs(n, table, elements);
        OlderPairNumbering(nodes, translated, read, table, elements);
        Paragraph withoutPairs;
        std::vector<Run> runsWithoutPairs;
        const bool pairsHold = table == read.pairs;
        if (!pairsHold) {
            table.clear();
            elements.clear();
            runsWithoutPairs = translated.runs;
            for (Run& r : runsWithoutPairs) r.format.look = 0;
        }
        std::vector<xmlNode*> templates;
        for (const xmlNode* e : elements) {
            templates.push_back(ShallowCopy(e));
            m_trash.push_back(templates.back());
        }
        // The pieces and marks are held apart; the rest of the old content
        // goes (freed at the end, as anchored paragraphs may lie in it).
        for (auto& [n, home] : original.pieces) xmlUnlinkNode(n);
        for (auto& [n, home] : original.markers) xmlUnlinkNode(n);
        for (auto& [n, home] : original.points) xmlUnlinkNode(n);
        for (xmlNode* p : nodes) {
            while (p->children) {
                xmlNode* c = p->children;
                xmlUnlinkNode(c);
                m_trash.push_back(c);
            }
        }
        // Pieces first, then points, by their kept element's number.
        std::vector<bool> placed(original.pieces.size() + original.points.size(), false);
        auto keptNode = [&](size_t i) {
            return i < original.pieces.size() ? original.pieces[i] : original.points[i - original.pieces.size()];
        };
        size_t k = 0;
        int breaksLeft = original.lineBreaks[0];
        auto startMarkers = [&](size_t home) {
            for (auto& [n, h] : original.markers)
                if (h == home && !IsEndMarker(n)) xmlAddChild(nodes[home], n);
        };
        auto finish = [&](size_t home) {
            for (size_t i = 0; i < placed.size(); ++i) {
                // A piece or point the translation lost is never dropped: it
                // goes at the end of its paragraph.
                if (!placed[i] && keptNode(i).second == home) {
                    placed[i] = true;
                    xmlAddChild(nodes[home], keptNode(i).first);
                }
            }
            for (auto& [n, h] : original.markers)
                if (h == home && IsEndMarker(n)) xmlAddChild(nodes[home], n);
            KeepLastSpace(nodes[home]);
        };
        startMarkers(0);
        bool space = true;
        // The pairs open, the outermost first: each one's element once
        // something is written into it (none for a pair that holds
        // nothing), and the style it was written with.
        struct Level {
            int pair = 0;
            xmlNode* node = nullptr;
            std::string style;
        };
        std::vector<Level> open;
        auto elementOf = [&](int pair) -> const xmlNode* {
            return pair >= 1 && static_cast<size_t>(pair) <= elements.size() ? elements[static_cast<size_t>(pair - 1)]
                                                                             : nullptr;
        };
        auto isLook = [&](int pair) {
            return pair >= 1 && static_cast<size_t>(pair) <= table.size() &&
                   table[static_cast<size_t>(pair - 1)].kind == PairKind::Look;
        };
        // The elements of the open pairs written, the innermost look's in
        // a style made from its own when the text's format is not the one
        // its text had (`format` null: as they were); where the text goes.
        auto written = [&](const Format* format) -> xmlNode* {
            size_t innermostLook = open.size();
            for (size_t i = 0; i < open.size(); ++i)
                if (isLook(open[i].pair)) innermostLook = i;
            xmlNode* parent = nodes[k];
            Format have = base;
            for (size_t i = 0; i < open.size(); ++i) {
                Level& level = open[i];
                const xmlNode* e = elementOf(level.pair);
                if (!e) continue;
                std::string style = Attribute(e, kText, "style-name");
                part.styles.Apply(style, have);
                if (i == innermostLook && format && !SameLook(have, *format)) {
                    const std::string made = MadeStyle(part, style, *format);
                    if (!made.empty()) style = made;
                }
                if (!level.node || level.style != style || level.node->parent != parent) {
                    level.node = xmlAddChild(parent, ShallowCopy(templates[static_cast<size_t>(level.pair - 1)]));
                    if (isLook(level.pair))
                        xmlSetNsProp(level.node, SearchNs(level.node, kText), BAD_CAST "style-name",
                                     BAD_CAST style.c_str());
                    level.style = style;
                    for (size_t j = i + 1; j < open.size(); ++j) open[j].node = nullptr;
                }
                parent = level.node;
            }
            return parent;
        };
        auto current = [&]() { return written(nullptr); };
        // Where text of a format goes: into the innermost pair open (a look
        // in a style of its own where its format changed); outside every
        // look, into the paragraph's own spans.
        xmlNode* wrapped = nullptr;  // the span last made for such text
        std::vector<std::string> wrappedChain;
        auto container = [&](const Format& format) -> xmlNode* {
            const bool inLook = std::any_of(open.begin(), open.end(), [&](const Level& l) { return isLook(l.pair); });
            if (inLook) return written(&format);
            xmlNode* parent = current();
            // Text the original had outside every span stays so; else it
            // takes the paragraph's own spans.
            Format wanted = format;
            const auto& chains = original.looks.chains;
            const auto bare = std::find(chains.begin(), chains.end(), std::vector<std::string>{});
            wanted.look = bare == chains.end() ? 0 : static_cast<int>(bare - chains.begin()) + 1;
            const std::vector<std::string> chain = StyleFor(part, original, wanted);
            if (chain.empty()) return parent;
            if (wrapped && parent->last == wrapped && wrappedChain == chain) {
                xmlNode* inner = wrapped;
                while (inner->last && IsElement(inner->last, kText, "span") && inner->last->type == XML_ELEMENT_NODE &&
                       inner->children == inner->last)
                    inner = inner->last;
                return inner;
            }
            xmlNode* outer = nullptr;
            for (const std::string& style : chain) {
                xmlNode* span = xmlNewChild(parent, SearchNs(parent, kText), BAD_CAST "span", nullptr);
                xmlSetNsProp(span, SearchNs(parent, kText), BAD_CAST "style-name", BAD_CAST style.c_str());
                if (!outer) outer = span;
                parent = span;
            }
            wrapped = outer;
            wrappedChain = chain;
            return parent;
        };
        MergeReport report;
        const std::vector<Run> translation =
            pairsHold ? PairsOfOlderLooks(read, OlderLooksOf(original.looks, table, elements), translated.runs)
                      : std::vector<Run>{};
        const std::vector<MergeEvent> events = pairsHold ? MergePairs(read, translation, report)
                                                         : MergePairs(withoutPairs, runsWithoutPairs, report);
        m_merged += report;
        for (const MergeEvent& e : events) {
            if (e.step == MergeStep::Open) {
                open.push_back(Level{e.pair, nullptr, {}});
                continue;
            }
            if (e.step == MergeStep::Close) {
                if (!open.empty()) open.pop_back();
                continue;
            }
            const Run& r = *e.run;
            if (r.kind != RunKind::Text) {
                const size_t i = static_cast<size_t>(r.item) - 1;
                if (r.item > 0 && i < placed.size() && !placed[i]) {
                    placed[i] = true;
                    xmlAddChild(current(), keptNode(i).first);
                    // As the reader takes it: a field ends as its text
                    // does; a comment, a drawing or a point holds no text
                    // here.
                    if (i >= original.pieces.size()) continue;
                    original.blanks.last = KeptBlanks::Last::Other;
                    if (r.kind != RunKind::Kept) space = false;
                    else if (!r.text.empty()) space = r.text.back() == ' ';
                    space = space || original.spaceAfter[i];
                }
                continue;
            }
            const std::string& text = e.step == MergeStep::Item ? r.text : e.text;
            Run piece{r.format, text};
            std::vector<int> openPairs;
            for (const Level& level : open) openPairs.push_back(level.pair);
            if (pairsHold && OutOfItsLook(read, r.format.look, openPairs)) {
                // Out of its look (a blank at its edge): the format of the
                // text around it.
                Format around = base;
                for (const Level& level : open)
                    if (const xmlNode* element = elementOf(level.pair))
                        part.styles.Apply(Attribute(element, kText, "style-name"), around);
                around.link = piece.format.link;
                around.look = 0;
                piece.format = around;
            }
            if (piece.format.code && PlaceFields(piece, original, placed, space, container)) continue;
            size_t from = 0;
            while (from < text.size()) {
                size_t end = text.find('\n', from);
                if (end == std::string::npos) end = text.size();
                if (end > from)
                    AddText(container(piece.format), std::string_view(text).substr(from, end - from), space, original);
                if (end == text.size()) break;
                from = end + 1;
                if (breaksLeft == 0 && k + 1 < nodes.size()) {
                    // The line break that ended a paragraph of the list
                    // item: the pairs open go on in the next one.
                    finish(k);
                    ++k;
                    space = true;
                    original.blanks.last = KeptBlanks::Last::Other;
                    breaksLeft = original.lineBreaks[k];
                    startMarkers(k);
                    for (Level& level : open) level.node = nullptr;
                } else {
                    if (breaksLeft > 0) --breaksLeft;
                    xmlNode* parent = container(piece.format);
                    xmlNewChild(parent, SearchNs(parent, kText), BAD_CAST "line-break", nullptr);
                    space = false;
                    original.blanks.last = KeptBlanks::Last::Other;
                }
            }
        }
        for (size_t home = k; home < nodes.size(); ++home) {
            if (home > k) startMarkers(home);
            finish(home);
        }
    }

    // Whether text of format `b` shows as text of format `a` does as far as
    // a style made for it could change: bold, italic, underline and raising
    // alike (a made style gives no face of code).
    static bool SameLook(const Format& a, const Format& b) {
        return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.baseline == b.baseline;
    }

    // A run of code whose text is, in part or whole, the text fields of
    // the paragraph show: those fields in their place, the rest as text.
    // False when it holds no field's text.
    template <class Container>
    bool PlaceFields(const Run& r, Original& original, std::vector<bool>& placed, bool& space,
                     Container& container) {
        std::vector<std::pair<size_t, size_t>> found;  // where in the text, which piece
        for (size_t at = 0; at < r.text.size();) {
            size_t which = original.pieces.size();
            for (size_t i = 0; i < original.pieces.size() && which == original.pieces.size(); ++i) {
                if (placed[i] || original.shown[i].empty()) continue;
                bool taken = false;
                for (const auto& [pos, piece] : found) taken = taken || piece == i;
                if (!taken && r.text.compare(at, original.shown[i].size(), original.shown[i]) == 0) which = i;
            }
            if (which == original.pieces.size()) {
                ++at;
                continue;
            }
            found.emplace_back(at, which);
            at += original.shown[which].size();
        }
        if (found.empty()) return false;
        size_t from = 0;
        for (const auto& [at, which] : found) {
            if (at > from) AddText(container(r.format), std::string_view(r.text).substr(from, at - from), space, original);
            placed[which] = true;
            original.blanks.last = KeptBlanks::Last::Other;
            // In the spans of the text around it, as it stood.
            Format plain = r.format;
            plain.code = false;
            xmlAddChild(container(plain), original.pieces[which].first);
            space = original.shown[which].back() == ' ' || original.spaceAfter[which];
            from = at + original.shown[which].size();
        }
        if (from < r.text.size())
            AddText(container(r.format), std::string_view(r.text).substr(from), space, original);
        return true;
    }

    // An element with its attributes and no content, in the namespaces
    // declared for the original.
    static xmlNode* ShallowCopy(const xmlNode* original) {
        xmlNode* copy = xmlNewNode(original->ns, original->name);
        for (const xmlAttr* a = original->properties; a; a = a->next) {
            xmlChar* value = xmlNodeListGetString(original->doc, a->children, 1);
            xmlSetNsProp(copy, a->ns, a->name, value);
            xmlFree(value);
        }
        return copy;
    }

    static xmlNs* SearchNs(xmlNode* node, const char* href) {
        return xmlSearchNsByHref(node->doc, node, BAD_CAST href);
    }

    // Text as the paragraph shows it: a space after a space or at the start
    // of the paragraph, and a tab, are elements; spaces side by side are one
    // element of their count. With wholeBlankRuns (the original wrote them
    // so), a run of spaces after a word is one element too, its first space
    // in it. A blank the original had between the same words is written as
    // the original wrote it (KeptBlanks). `space`: whether the paragraph so
    // far is empty or ends in a space (or what a reader takes as one), kept
    // up to date.
    void AddText(xmlNode* parent, std::string_view text, bool& space, Original& original) {
        xmlNs* ns = SearchNs(parent, kText);
        KeptBlanks& blanks = original.blanks;
        std::string utf8;
        auto flush = [&] {
            if (!utf8.empty()) xmlAddChild(parent, xmlNewText(BAD_CAST utf8.c_str()));
            utf8.clear();
        };
        int spaces = 0;  // to be written as one element
        auto flushSpaces = [&] {
            if (spaces == 0) return;
            flush();
            xmlNode* element = xmlNewChild(parent, ns, BAD_CAST "s", nullptr);
            if (spaces > 1) xmlSetNsProp(element, ns, BAD_CAST "c", BAD_CAST std::to_string(spaces).c_str());
            spaces = 0;
        };
        auto isBlank = [](uint32_t u) { return u == ' ' || u == '\t'; };
        // The blanks (UTF-8) from `pos` on, or the word; `pos` goes past them.
        auto stretch = [&](size_t& pos, bool blank) {
            std::string out;
            for (size_t next = pos; next < text.size(); pos = next) {
                const uint32_t u = NextTextChar(text, next);
                if (isBlank(u) != blank) break;
                AppendUtf8(out, !blank && u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
            }
            return out;
        };
        // Writes the original's blank; false when it had none here.
        auto kept = [&](std::string_view shown, size_t wordAt) {
            size_t end = wordAt;
            std::vector<KeptBlanks::Piece>* pieces = blanks.Take(shown, stretch(end, false));
            if (!pieces) return false;
            flushSpaces();
            for (KeptBlanks::Piece& piece : *pieces) {
                if (!piece.element) {
                    utf8 += piece.text;
                    space = true;
                    continue;
                }
                flush();
                xmlUnlinkNode(piece.element);
                xmlAddChild(parent, piece.element);
                m_reused.insert(piece.element);
                space = !IsElement(piece.element, kText, "tab");
            }
            blanks.last = KeptBlanks::Last::Other;
            return true;
        };
        for (size_t pos = 0; pos < text.size();) {
            size_t next = pos;
            uint32_t u = NextTextChar(text, next);
            if (isBlank(u) && blanks.last != KeptBlanks::Last::Other) {
                size_t end = pos;
                const std::string shown = stretch(end, true);
                if (kept(shown, end)) {
                    pos = end;
                    continue;
                }
            } else if (!isBlank(u) && blanks.last == KeptBlanks::Last::Start) {
                kept("", pos);  // a blank the reader dropped at the start
            }
            pos = next;
            if (u == ' ' && (space || (original.wholeBlankRuns && next < text.size() && NextTextChar(text, next) == ' '))) {
                ++spaces;
                space = true;
                blanks.last = KeptBlanks::Last::Other;
                continue;
            }
            flushSpaces();
            if (u == '\t') {
                flush();
                xmlNewChild(parent, ns, BAD_CAST "tab", nullptr);
            } else if (u >= 32 || u == ' ') {
                AppendUtf8(utf8, u);
            }
            space = u == ' ';
            if (isBlank(u)) blanks.last = KeptBlanks::Last::Other;
            else if (u >= 32) blanks.Char(u);
        }
        flushSpaces();
        flush();
    }

    // A space at the end of the paragraph that XML would drop is an element.
    void KeepLastSpace(xmlNode* paragraph) {
        xmlNode* last = paragraph->last;
        while (last && last->type == XML_ELEMENT_NODE && last->last && RoleOf(last) == InlineRole::Wrapper)
            last = last->last;
        if (!last || last->type != XML_TEXT_NODE || !last->content) return;
        std::string t(reinterpret_cast<const char*>(last->content));
        if (t.empty() || t.back() != ' ') return;
        t.pop_back();
        xmlNode* parent = last->parent;
        xmlNode* shorter = xmlNewText(BAD_CAST t.c_str());
        xmlReplaceNode(last, shorter);
        xmlFreeNode(last);
        xmlNewChild(parent, SearchNs(parent, kText), BAD_CAST "s", nullptr);
    }

    // The text style of a translated run: that of an original run of the
    // same format, else a new automatic style made from the paragraph's
    // first one with bold, italic, underline and raising as the run has
    // them: the styles of the spans, outermost first (none: the paragraph's
    // own format). `wanted.look` names a chain of original.looks (from 1)
    // to take when it gives the format; 0: the paragraph's own spans.
    std::vector<std::string> StyleFor(Part& part, const Original& original, const Format& wanted) {
        Format plain = wanted;
        plain.link.clear();
        auto same = [&](const Format& f, bool faces) {
            return f.bold == plain.bold && f.italic == plain.italic && f.underline == plain.underline &&
                   f.baseline == plain.baseline && f.code == plain.code &&
                   (!faces || (f.face == plain.face && f.halfPoints == plain.halfPoints));
        };
        // The spans the text's look came from, when they give its format
        // (their face is the look's own, whatever the translation gives).
        const size_t look = static_cast<size_t>(wanted.look);
        if (look >= 1 && look <= original.looks.chains.size()) {
            for (const auto& [format, chain] : original.formats)
                if (chain == original.looks.chains[look - 1] && same(format, false)) return chain;
        }
        // Else it takes the paragraph's own spans, never those of another
        // look: the own spans of its format, else a new style made from
        // them.
        const bool ownOnly = original.looks.chains.size() >= 2;
        const std::vector<std::string>* own = ownOnly ? &original.looks.chains[original.looks.Own()] : nullptr;
        // The same format; else the same but for the face and size, which
        // the translation may not carry as the document gave them.
        for (const bool faces : {true, false}) {
            for (const auto& [format, chain] : original.formats)
                if ((!own || chain == *own) && same(format, faces)) return chain;
        }
        // A run of code keeps the spans of code it came from.
        std::vector<std::string> chain;
        for (const auto& [format, spans] : original.formats) {
            if (format.code == plain.code && (!own || spans == *own)) {
                chain = spans;
                break;
            }
        }
        if (own && chain.empty()) chain = *own;
        if (chain.empty() && !original.formats.empty() && !plain.code && !own) chain = original.formats.front().second;
        // A style made could change no more than the chain's own text
        // shows already: the chain as it is.
        for (const auto& [format, spans] : original.formats)
            if (spans == chain && SameLook(format, plain)) return chain;
        const std::string base = chain.empty() ? std::string() : chain.back();
        if (!chain.empty()) chain.pop_back();
        const std::string made = MadeStyle(part, base, wanted);
        if (!made.empty()) chain.push_back(made);
        return chain;
    }

    // The name of an automatic text style made from style `base` (none: a
    // style of its own) with bold, italic, underline and raising as `wanted`
    // has them, made once per part; empty when the part has no automatic
    // styles.
    std::string MadeStyle(Part& part, const std::string& base, const Format& wanted) {
        const auto key = std::make_tuple(base, wanted.bold, wanted.italic, wanted.underline, wanted.baseline);
        if (auto it = part.made.find(key); it != part.made.end()) return it->second;
        if (!part.automatic) return {};
        xmlNode* style = nullptr;
        for (xmlNode* a = part.automatic->children; a && !base.empty(); a = a->next) {
            if (IsElement(a, kStyle, "style") && Attribute(a, kStyle, "name") == base) {
                style = ShallowCopy(a);
                for (const xmlNode* c = a->children; c; c = c->next)
                    if (c->type == XML_ELEMENT_NODE) xmlAddChild(style, ShallowCopy(c));
                break;
            }
        }
        xmlNs* styleNs = SearchNs(part.automatic, kStyle);
        xmlNs* foNs = SearchNs(part.automatic, kFo);
        if (!styleNs || !foNs) {
            if (style) xmlFreeNode(style);
            return {};
        }
        if (!style) {
            style = xmlNewNode(styleNs, BAD_CAST "style");
            xmlSetNsProp(style, styleNs, BAD_CAST "family", BAD_CAST "text");
            // A named style of a span stays the base of the new one.
            if (!base.empty()) xmlSetNsProp(style, styleNs, BAD_CAST "parent-style-name", BAD_CAST base.c_str());
        }
        std::string name;
        for (int n = static_cast<int>(part.made.size()) + 1; name.empty() || part.names.count(name); ++n)
            name = "QzT" + std::to_string(n);
        part.names.insert(name);
        xmlSetNsProp(style, styleNs, BAD_CAST "name", BAD_CAST name.c_str());
        xmlNode* props = const_cast<xmlNode*>(Child(style, kStyle, "text-properties"));
        if (!props) props = xmlNewChild(style, styleNs, BAD_CAST "text-properties", nullptr);
        xmlSetNsProp(props, foNs, BAD_CAST "font-weight", BAD_CAST(wanted.bold ? "bold" : "normal"));
        xmlSetNsProp(props, foNs, BAD_CAST "font-style", BAD_CAST(wanted.italic ? "italic" : "normal"));
        xmlSetNsProp(props, styleNs, BAD_CAST "text-underline-style", BAD_CAST(wanted.underline ? "solid" : "none"));
        if (wanted.underline) {
            xmlSetNsProp(props, styleNs, BAD_CAST "text-underline-width", BAD_CAST "auto");
            xmlSetNsProp(props, styleNs, BAD_CAST "text-underline-color", BAD_CAST "font-color");
        }
        const char* position = wanted.baseline == Baseline::Superscript ? "super 58%"
                               : wanted.baseline == Baseline::Subscript ? "sub 58%"
                                                                         : "0% 100%";
        xmlSetNsProp(props, styleNs, BAD_CAST "text-position", BAD_CAST position);
        part.Edit().Appended(part.automatic, style);
        xmlAddChild(part.automatic, style);
        part.made[key] = name;
        return name;
    }

    std::map<std::string, Part> m_parts;  // by name: content.xml, styles.xml, a chart's content.xml
    std::vector<xmlNode*> m_trash;
    // Nodes of the original moved into a paragraph written anew (m_trash
    // holds some of them as well): the tree frees them.
    std::set<const xmlNode*> m_reused;
    MergeReport m_merged;  // what the merger changed, over every place written
};

}  // namespace

bool IsOdtArchive(const PartSource& zip) {
    std::string mime;
    if (zip.Has("mimetype") && zip.Read("mimetype", mime) == MDF_OK) return mime == kMimeType;
    return zip.Has("content.xml");
}

namespace {

// Reads an OpenDocument text; with `keep`, for writing back into it: every
// part read stays there whole with its bytes and its numbered paragraphs.
int32_t ReadOdtPackage(const PartSource& zip, Document& doc, OdtKept* keep) {
    doc = Document{};
    std::string bytes;
    if (!zip.Has("content.xml")) return MDF_NOMAINPART;
    if (const int32_t code = zip.Read("content.xml", bytes); code != MDF_OK) return code;

    OdtStyles styles;
    // The named styles first: automatic styles of the content refer to them.
    std::string stylesBytes;
    XmlDocPtr stylesDoc;
    if (zip.Has("styles.xml")) {
        // Without its styles part the text still reads: the headers and
        // footers it holds are left out, and named as a part not read; one
        // nested deeper than the parser reads refuses the document, as the
        // body would.
        int32_t code = zip.Read("styles.xml", stylesBytes);
        if (code == MDF_OK) code = ParseXml(stylesBytes, stylesDoc);
        if (code == MDF_NESTEDTOODEEP) return code;
        if (code != MDF_OK) {
            stylesDoc.reset();
            doc.unreadParts.push_back("styles.xml");
        }
    }
    if (stylesDoc) {
        const xmlNode* root = xmlDocGetRootElement(stylesDoc.get());
        styles.ReadFontFaces(Child(root, kOffice, "font-face-decls"));
        styles.ReadStyles(Child(root, kOffice, "styles"));
    }
    // The headers and footers use the automatic styles of styles.xml, the
    // main text those of content.xml: they may share names.
    OdtStyles pageStyles = styles;
    // The tree outlives the walker, which may keep elements of it.
    XmlDocPtr content;
    OdtWalker walker(zip, pageStyles, doc);
    walker.Keep(keep);
    if (stylesDoc) {
        const xmlNode* root = xmlDocGetRootElement(stylesDoc.get());
        pageStyles.ReadStyles(Child(root, kOffice, "automatic-styles"));
        walker.MasterPages(const_cast<xmlNode*>(Child(root, kOffice, "master-styles")), false);
    }
    walker.UseStyles(styles);
    // The elements of the text are read as the parser completes them and
    // then freed, so that the tree never holds the whole text; the
    // automatic styles, which come before the body, are read when the text
    // begins.
    if (keep) {
        // Read whole, to be written into.
        if (const int32_t code = ParseXml(bytes, content); code != MDF_OK) return code;
        const xmlNode* root = xmlDocGetRootElement(content.get());
        const xmlNode* text = IsElement(root, kOffice, "document-content")
                                  ? Child(Child(root, kOffice, "body"), kOffice, "text")
                                  : nullptr;
        if (!text) return MDF_INVALIDFILEFORMAT;
        styles.ReadFontFaces(Child(root, kOffice, "font-face-decls"));
        styles.ReadStyles(Child(root, kOffice, "automatic-styles"));
        walker.Text(text);
        OdtKept::PartTree& kept = keep->parts["content.xml"];
        kept.bytes = std::move(bytes);
        kept.tree = std::move(content);
    } else {
        bool inText = false;
        const int32_t parsed = ParseXmlInPieces(bytes, content, [&](xmlDoc& tree, bool last) {
            const xmlNode* root = xmlDocGetRootElement(&tree);
            if (!IsElement(root, kOffice, "document-content")) return;
            xmlNode* text = const_cast<xmlNode*>(Child(Child(root, kOffice, "body"), kOffice, "text"));
            if (!text) return;
            if (!inText) {
                styles.ReadFontFaces(Child(root, kOffice, "font-face-decls"));
                styles.ReadStyles(Child(root, kOffice, "automatic-styles"));
                inText = true;
            }
            TakeChildren(text, last, [&walker](XmlNodePtr element) { walker.BodyElement(std::move(element)); });
        });
        if (parsed != MDF_OK) return parsed;
        if (!inText) return MDF_INVALIDFILEFORMAT;
    }
    std::string().swap(bytes);
    if (stylesDoc) {
        walker.UseStyles(pageStyles);
        walker.MasterPages(const_cast<xmlNode*>(Child(xmlDocGetRootElement(stylesDoc.get()), kOffice, "master-styles")),
                           true);
        walker.UseStyles(styles);
    }
    walker.Notes();
    walker.Done();
    if (walker.TrackedChanges()) doc.simplified |= kSimplifiedChanges;

    if (zip.Has("meta.xml")) {
        std::string metaBytes;
        XmlDocPtr meta;
        // The title is a nicety: a damaged meta.xml costs only the name.
        if (zip.Read("meta.xml", metaBytes) == MDF_OK && ParseXml(metaBytes, meta) == MDF_OK) {
            const xmlNode* title = Child(Child(xmlDocGetRootElement(meta.get()), kOffice, "meta"), kDc, "title");
            if (title) doc.name = Utf8ToCp1252(TextOf(title)).substr(0, 255);
        }
    }
    if (keep && stylesDoc) {
        OdtKept::PartTree& kept = keep->parts["styles.xml"];
        kept.bytes = std::move(stylesBytes);
        kept.tree = std::move(stylesDoc);
    }
    return MDF_OK;
}

}  // namespace

int32_t ReadOdt(const PartSource& zip, Document& doc) { return ReadOdtPackage(zip, doc, nullptr); }

int32_t WriteOdt(const Document& doc, std::string& out) { return OdtWriter(doc).Write(out); }

namespace {

// The OpenDocument walk of the write-back: the reader finds the places, the
// writer above fills them.
class OdtWalk : public PackageWalk {
public:
    int32_t Read(const std::string& skeleton, Document& doc) override {
        ZipReader zip;
        m_kept = OdtKept{};
        if (zip.Open(skeleton) != MDF_OK || !zip.Has("content.xml")) return MDF_PACKAGEUNUSABLE;
        const int32_t code = ReadOdtPackage(zip, doc, &m_kept);
        // Each place keeps the paragraph read there: the merger puts its
        // pairs back around the translation.
        for (const Paragraph& p : doc.paragraphs)
            if (!p.anchor.empty()) m_kept.read.emplace(p.anchor, p);
        return code;
    }
    int32_t Write(const std::string& skeleton, const std::vector<Placement>& plan, std::string& out,
                  std::vector<std::string>& missed) override {
        OdtPackageWriter writer;
        const int32_t code = writer.Write(skeleton, plan, m_kept, out, missed);
        m_merged += writer.Merged();
        return code;
    }
    MergeReport Merged() const override { return m_merged; }
    bool Check(const std::string& written) override {
        ZipReader zip;
        std::string bytes;
        XmlDocPtr tree;
        return zip.Open(written) == MDF_OK && zip.Read("content.xml", bytes) == MDF_OK &&
               ParseXml(bytes, tree) == MDF_OK &&
               IsElement(xmlDocGetRootElement(tree.get()), kOffice, "document-content");
    }

private:
    OdtKept m_kept;  // the skeleton as the reader read it
    MergeReport m_merged;
};

}  // namespace

int32_t WriteOdtIntoPackage(const Document& doc, std::string& out, WriteBackReport& report) {
    OdtWalk walk;
    return WriteBack(doc, walk, out, report);
}

}  // namespace mdfconv
