#pragma once
// The elements of a web page, built from its tokens (HtmlTokens.h) as
// browsers build them, each node knowing where it lies in the page's bytes.
// The tree is libxml2's, for the reader's walk; libxml2 also gives the table
// of named character references. Its HTML parser no longer reads pages: it
// ends scripts, comments and CDATA sections elsewhere than browsers do and
// changes character set in the middle of a page, so that where it put a
// text and where the page holds it could not be kept in agreement.
#include "platform/convert/HtmlTokens.h"
#include "platform/convert/PageCharset.h"
#include "platform/convert/Xml.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mdfconv {

// Where a node of the tree lies in the bytes walked.
struct PageNodePlace {
    static constexpr std::size_t kImplied = static_cast<std::size_t>(-1);
    std::size_t begin = kImplied;  // a text's, comment's or start tag's first byte; kImplied: no tag of its own
    std::size_t tagEnd = 0;        // past a start tag; a text's or comment's end
    std::size_t end = 0;           // past the element: its end tag, or where it was closed
    bool unclosed = false;         // its token runs to the end of the page without its end (HtmlToken)
};

// The content of the comment node that stands for an end tag that closed
// nothing, or a start tag that made no element (a second html, head or
// body).
inline constexpr const char* kStrayEndComment = "end";

class PageTree {
public:
    // Builds the tree of the walked bytes: 0, or MDF_DOCUMENTTOOLARGE when
    // the page holds more than kMdfMaxElements elements.
    [[nodiscard]] std::int32_t Build(std::string_view walked, const PageCharset& charset);

    xmlDoc* Doc() const { return m_doc.get(); }
    // The place of a node of the tree; null for one the page has no bytes
    // of (the html element a page leaves out).
    static const PageNodePlace* PlaceOf(const xmlNode* node);
    // Where each element that has a start tag ends, by the start tag's
    // first byte, in the page's order.
    const std::vector<std::pair<std::size_t, std::size_t>>& ElementEnds() const { return m_ends; }
    // Where each end tag that closed an element begins, in order (an end
    // tag of an element not open, or beyond structure opened since, closes
    // nothing: the tree holds it as a comment node whose content is
    // kStrayEndComment; a comment of the page has none).
    const std::vector<std::size_t>& Closers() const { return m_closers; }
    // Characters of the page's text that could not be read (now U+FFFD).
    std::size_t Unreadable() const { return m_unreadable; }

private:
    XmlDocPtr m_doc;
    std::deque<PageNodePlace> m_places;
    std::vector<std::pair<std::size_t, std::size_t>> m_ends;
    std::vector<std::size_t> m_closers;
    std::size_t m_unreadable = 0;
};

// Where the element whose start tag begins at `tagBegin` ends, from
// ElementEnds(); `fallback` for a start tag the tree has no element of.
std::size_t ElementEndIn(const std::vector<std::pair<std::size_t, std::size_t>>& ends, std::size_t tagBegin,
                         std::size_t fallback);

// Character data or an attribute's value (references undecoded) as UTF-8
// with its references decoded, as browsers read them; characters that
// cannot be read are counted in `unreadable`.
std::string DecodedPageText(std::string_view bytes, const PageCharset& charset, bool attribute = false,
                            std::size_t* unreadable = nullptr);

// Text as a page shows it: the control characters browsers show nothing
// for (a NUL, a bell) are none of it.
std::string WithoutControls(std::string text);

// The decoded value (UTF-8) of the named attribute of a start tag (its
// first, as browsers take it); empty when the tag has none.
std::string AttributeOfTag(std::string_view bytes, const HtmlToken& tag, std::string_view name,
                           const PageCharset& charset);

}  // namespace mdfconv
