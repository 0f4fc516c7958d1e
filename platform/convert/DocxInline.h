#pragma once
// The inline content of a Word paragraph (w:p) as the reader and the writer
// into the original package both see it: text of runs, and the elements kept
// as they are (fields, drawings, note and comment marks, content controls,
// equations), numbered in order from 1 within the paragraph. The reader
// makes runs of the one and objects of the other; writing back into the
// package puts the translated text and the same elements, by number, in
// place of the paragraph's content. One walk serves both, so that the
// numbers agree.
#include "platform/convert/Xml.h"

#include <string>
#include <vector>

namespace mdfconv {

inline constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* kMarkupCompatibilityNs = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// What a paragraph's walk meets.
class DocxInlineVisitor {
public:
    virtual ~DocxInlineVisitor() = default;
    // Text of run `run`: a w:t holding text, a w:tab, w:br (of a line), w:cr or
    // w:noBreakHyphen element; `hyperlink` is the w:hyperlink around the
    // run, or null.
    virtual void Text(const xmlNode* run, const xmlNode* child, const xmlNode* hyperlink) = 0;
    // Element `number` kept as it is, one child of a run (a drawing, a
    // picture, a note mark, a comment mark, a page break, a field
    // character or instruction outside any field...). Character data in a
    // run outside any w:t, which shows nothing, is such a child too (a
    // text node), numbered after the paragraph's other elements as
    // deletions are.
    virtual void RunItem(int number, const xmlNode* run, const xmlNode* child, const xmlNode* hyperlink) = 0;
    // Element `number` kept as it is, made of whole elements in order: a
    // field from its beginning to its end (its instruction `instr`, what it
    // shows `shown`, UTF-8), a simple field, a content control inside the
    // paragraph, an equation.
    virtual void ElementItem(int number, const std::vector<const xmlNode*>& nodes, const std::string& instr,
                              const std::string& shown, const xmlNode* hyperlink) = 0;
    // A mark of a range (a bookmark's or a comment's start or end), which
    // the writer keeps at the paragraph's start or end.
    virtual void Marker(const xmlNode*) {}
    // Tracked deleted text, which is not read: the text is taken with every
    // change accepted. The deletion is then an element kept as it is
    // (ElementItem), showing nothing, numbered after the paragraph's other
    // elements. So is character data directly in the paragraph or a link
    // (a text node), which shows nothing either.
    virtual void Deleted(const xmlNode*) {}
    // Markup nested deeper than the walk follows, kept whole as an element.
    virtual void TooDeep() {}
};

// A field that a paragraph leaves open (a table of contents runs over many
// paragraphs): what follows in the next paragraphs belongs to it until it
// ends. One state per part, carried from paragraph to paragraph in the
// order the walk meets them.
struct DocxFieldState {
    int depth = 0;
    bool result = false;  // past the outermost field's separator
    std::string instr;
    std::string shown;
};

// Walks the inline content of paragraph `p` (without descending into the
// paragraphs of its text boxes, which are paragraphs of their own).
void WalkDocxParagraph(const xmlNode* p, DocxFieldState& fields, DocxInlineVisitor& visitor);

// Whether an element is a range mark (bookmark, comment range, permission).
bool IsDocxMarker(const xmlNode* node);
// Whether a range mark begins its range.
bool IsDocxStartMarker(const xmlNode* node);

// The shown text (UTF-8) of the w:t elements below a node, with tabs and
// line breaks.
std::string DocxShownText(const xmlNode* node);

}  // namespace mdfconv
