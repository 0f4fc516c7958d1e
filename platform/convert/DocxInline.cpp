#include "platform/convert/DocxInline.h"

#include <cstring>

namespace mdfconv {
namespace {

constexpr const char* kWml = kWordNs;
constexpr const char* kMathNs = "http://schemas.openxmlformats.org/officeDocument/2006/math";
// How deep links and other wrappers of runs are followed; what lies deeper
// is kept whole.
constexpr int kMaxWrapping = 64;

bool HoldsText(const xmlNode* t) {
    for (const xmlNode* c = t->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content && *c->content) return true;
    return false;
}

bool IsTextChild(const xmlNode* c) {
    if (IsElement(c, kWml, "br")) {
        // A page or column break is layout, kept as it is.
        const std::string type = Attribute(c, kWml, "type");
        return type.empty() || type == "textWrapping";
    }
    // A w:t without text shows nothing: it is kept where it stands.
    return (IsElement(c, kWml, "t") && HoldsText(c)) || IsElement(c, kWml, "tab") || IsElement(c, kWml, "cr") ||
           IsElement(c, kWml, "noBreakHyphen");
}

// Run children that show nothing and are dropped when the text is written
// anew (the writer's runs are laid out again). A field's instruction is
// none of them: inside a field it is part of the field's element, and one
// outside any field is kept where it stands.
bool IsIgnoredRunChild(const xmlNode* c) {
    return IsElement(c, kWml, "rPr") || IsElement(c, kWml, "lastRenderedPageBreak") || IsElement(c, kWml, "softHyphen") ||
           IsElement(c, kWml, "delText") || IsElement(c, kWml, "delInstrText");
}

// Character data standing where Word reads none (directly in a paragraph,
// a link or a run, outside any w:t): it shows nothing, and is kept where
// it stands. Blanks between elements are layout of the markup, not data.
bool IsStrayData(const xmlNode* c) {
    return (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && !xmlIsBlankNode(const_cast<xmlNode*>(c));
}

// Elements that only wrap runs: their runs are read as the paragraph's.
bool IsTransparent(const xmlNode* c) {
    return IsElement(c, kWml, "ins") || IsElement(c, kWml, "moveTo") || IsElement(c, kWml, "smartTag") ||
           IsElement(c, kWml, "customXml") || IsElement(c, kWml, "dir") || IsElement(c, kWml, "bdo");
}

class Walk {
public:
    // `elements`: how many elements other than deletions and stray
    // character data the paragraph holds, which those are numbered after.
    Walk(DocxFieldState& fields, DocxInlineVisitor& visitor, int elements = 0)
        : m_fields(fields), m_visitor(visitor), m_elements(elements) {}

    // The number of the last element other than a deletion or stray
    // character data.
    int Elements() const { return m_number; }

    void Paragraph(const xmlNode* p) {
        Children(p, nullptr, 0);
        // A field that goes on into the next paragraph: what this one holds
        // of it is one element.
        if (!m_nodes.empty()) EmitField();
    }

private:
    void Children(const xmlNode* parent, const xmlNode* hyperlink, int depth) {
        for (const xmlNode* c = parent->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) {
                if (!IsStrayData(c)) continue;
                if (m_fields.depth > 0) InField(c);
                else m_visitor.ElementItem(m_elements + ++m_after, {c}, std::string(), std::string(), hyperlink);
                continue;
            }
            // The paragraph's own properties are never part of its content,
            // nor of a field going on from the paragraph before.
            if (IsElement(c, kWml, "pPr") || IsElement(c, kWml, "rPr")) continue;
            if (m_fields.depth > 0) {
                InField(c);
                continue;
            }
            const bool wrapper = IsElement(c, kWml, "hyperlink") || IsTransparent(c);
            if (IsElement(c, kWml, "r")) {
                Run(c, hyperlink);
            } else if (wrapper && depth >= kMaxWrapping) {
                m_visitor.TooDeep();
                m_visitor.ElementItem(++m_number, {c}, std::string(), DocxShownText(c), hyperlink);
            } else if (IsElement(c, kWml, "hyperlink")) {
                Children(c, c, depth + 1);
            } else if (IsTransparent(c)) {
                Children(c, hyperlink, depth + 1);
            } else if (IsElement(c, kWml, "del") || IsElement(c, kWml, "moveFrom")) {
                // Deleted text is no text of the paragraph: the deletion
                // is kept whole where it stands, showing nothing.
                m_visitor.Deleted(c);
                m_visitor.ElementItem(m_elements + ++m_after, {c}, std::string(), std::string(), hyperlink);
            } else if (IsDocxMarker(c) || IsElement(c, kWml, "proofErr")) {
                m_visitor.Marker(c);
            } else if (IsElement(c, kWml, "fldSimple")) {
                m_visitor.ElementItem(++m_number, {c}, Attribute(c, kWml, "instr"), DocxShownText(c), hyperlink);
            } else {
                // Content controls, equations, alternative content and
                // whatever else the paragraph holds: kept whole.
                m_visitor.ElementItem(++m_number, {c}, std::string(), DocxShownText(c), hyperlink);
            }
        }
    }

    void Run(const xmlNode* r, const xmlNode* hyperlink) {
        for (const xmlNode* c = r->children; c; c = c->next) {
            if (IsStrayData(c)) {
                m_visitor.RunItem(m_elements + ++m_after, r, c, hyperlink);
                continue;
            }
            if (c->type != XML_ELEMENT_NODE || IsIgnoredRunChild(c)) continue;
            if (IsElement(c, kWml, "fldChar") && Attribute(c, kWml, "fldCharType") == "begin") {
                // The run begins a field: the field, from here to its end,
                // is one element.
                m_hyperlink = hyperlink;
                InField(r);
                return;
            }
            // Anything else a run holds outside a field, a field character
            // that begins none (a separator or an end of no field, one of
            // no type or of a type unknown) included, is an element kept
            // where it stands.
            if (IsTextChild(c)) m_visitor.Text(r, c, hyperlink);
            else m_visitor.RunItem(++m_number, r, c, hyperlink);
        }
    }

    // An element inside an open field (or the run that opens it): part of
    // the field's element; its field characters move the field's depth.
    void InField(const xmlNode* node) {
        m_nodes.push_back(node);
        auto visit = [this](const xmlNode* c) {
            if (IsElement(c, kWml, "fldChar")) {
                const std::string type = Attribute(c, kWml, "fldCharType");
                if (type == "begin") {
                    if (++m_fields.depth == 1) {
                        m_fields.result = false;
                        m_fields.instr.clear();
                        m_fields.shown.clear();
                    }
                } else if (type == "separate" && m_fields.depth == 1) {
                    m_fields.result = true;
                } else if (type == "end" && m_fields.depth > 0) {
                    --m_fields.depth;
                }
            } else if (IsElement(c, kWml, "instrText") && m_fields.depth == 1 && !m_fields.result) {
                if (m_fields.instr.size() < 4096) m_fields.instr += TextOf(c);
            } else if (m_fields.result && m_fields.depth >= 1) {
                if (IsElement(c, kWml, "t")) m_fields.shown += TextOf(c);
                else if (IsElement(c, kWml, "tab")) m_fields.shown += '\t';
                else if (IsElement(c, kWml, "br") || IsElement(c, kWml, "cr")) m_fields.shown += '\n';
            }
            return !(IsElement(c, kWml, "del") || IsElement(c, kWml, "moveFrom"));
        };
        if (visit(node)) WalkBelow(node, visit);
        if (m_fields.depth == 0) EmitField();
    }

    void EmitField() {
        std::vector<const xmlNode*> nodes;
        nodes.swap(m_nodes);
        m_visitor.ElementItem(++m_number, nodes, m_fields.instr, m_fields.shown, m_hyperlink);
        m_fields.shown.clear();
        m_hyperlink = nullptr;
    }

    DocxFieldState& m_fields;
    DocxInlineVisitor& m_visitor;
    int m_number = 0;
    const int m_elements;
    int m_after = 0;  // deletions and stray character data met
    std::vector<const xmlNode*> m_nodes;  // of the field being read
    const xmlNode* m_hyperlink = nullptr;
};

// Sees nothing: a walk that only counts.
class Blind : public DocxInlineVisitor {
public:
    void Text(const xmlNode*, const xmlNode*, const xmlNode*) override {}
    void RunItem(int, const xmlNode*, const xmlNode*, const xmlNode*) override {}
    void ElementItem(int, const std::vector<const xmlNode*>&, const std::string&, const std::string&,
                     const xmlNode*) override {}
};

}  // namespace

void WalkDocxParagraph(const xmlNode* p, DocxFieldState& fields, DocxInlineVisitor& visitor) {
    // Deletions are numbered after the paragraph's other elements, so that
    // an element keeps the number it had when deletions were not kept.
    DocxFieldState counted = fields;
    Blind blind;
    Walk count(counted, blind);
    count.Paragraph(p);
    Walk(fields, visitor, count.Elements()).Paragraph(p);
}

bool IsDocxMarker(const xmlNode* node) {
    if (!node || node->type != XML_ELEMENT_NODE || !node->name) return false;
    const char* name = reinterpret_cast<const char*>(node->name);
    if (!IsElement(node, kWml, name)) return false;
    for (const char* marker : {"bookmarkStart", "bookmarkEnd", "commentRangeStart", "commentRangeEnd", "permStart",
                               "permEnd", "moveFromRangeStart", "moveFromRangeEnd", "moveToRangeStart",
                               "moveToRangeEnd", "customXmlInsRangeStart", "customXmlInsRangeEnd",
                               "customXmlDelRangeStart", "customXmlDelRangeEnd"}) {
        if (std::strcmp(name, marker) == 0) return true;
    }
    return false;
}

bool IsDocxStartMarker(const xmlNode* node) {
    if (!IsDocxMarker(node)) return false;
    const std::string name = reinterpret_cast<const char*>(node->name);
    return name.size() > 5 && name.compare(name.size() - 5, 5, "Start") == 0;
}

std::string DocxShownText(const xmlNode* node) {
    std::string out;
    auto visit = [&out](const xmlNode* c) {
        if (IsElement(c, kWml, "t") || IsElement(c, kMathNs, "t")) out += TextOf(c);
        else if (IsElement(c, kWml, "tab")) out += '\t';
        else if (IsElement(c, kWml, "br") || IsElement(c, kWml, "cr")) out += '\n';
        // Deleted text and field instructions show nothing; the fallback of
        // alternative content repeats its choice.
        return !(IsElement(c, kWml, "del") || IsElement(c, kWml, "moveFrom") || IsElement(c, kWml, "instrText") ||
                 IsElement(c, kMarkupCompatibilityNs, "Fallback"));
    };
    if (visit(node)) WalkBelow(node, visit);
    return out;
}

}  // namespace mdfconv
