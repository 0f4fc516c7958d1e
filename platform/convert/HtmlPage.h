#pragma once
// A web page as the bytes its author wrote: the reader builds its elements
// from the page's own tokens (HtmlTokens.h, HtmlTree.h) and says where each
// paragraph's text lies in the page, and the writer puts a translation in
// that place, walking the same tokens, every other byte as it was.
#include "platform/convert/Document.h"
#include "platform/convert/HtmlTokens.h"
#include "platform/convert/HtmlTree.h"
#include "platform/convert/PageCharset.h"
#include "platform/convert/WriteBack.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mdfconv {

// The language the page names on its html element, primary part only;
// empty when it names none.
std::string LanguageOfPage(std::string_view bytes);

// What a page's element is to the reader and the writer alike, judged by
// its name and attributes (`attribute` answers an attribute's value).
enum class PageElement : std::uint8_t {
    Inline,      // formatting around text (b, a, span, ...): kept around the translation
    Block,       // a paragraph's bounds (p, div, li, td, ...)
    Control,     // a form's field or button: ends the paragraph before it
    Kept,        // kept as it is and not translated (script, an image, another language's text, ...)
};
PageElement KindOfPageElement(std::string_view name, const std::function<std::string(const char*)>& attribute,
                              std::string_view pageLanguage);
// The primary language of a language tag, in small letters ("en" of "en-GB").
std::string PrimaryLanguage(std::string_view tag);

// Anchors of a page's places: "t<begin>-<end>" a paragraph's text with the
// markup among it, "v<begin>-<end>" (quoted) or "u<begin>-<end>"
// (unquoted) an attribute's value or a title, written as plain text on one
// line, "r<begin>-<end>" the text of a text area, written as plain text
// with its line breaks. Offsets are into the bytes walked (PageSource).
std::string PageAnchor(char kind, std::size_t begin, std::size_t end);
bool ReadPageAnchor(std::string_view anchor, char& kind, std::size_t& begin, std::size_t& end);
// Whether a paragraph is an attribute's text or the title of a page, which
// only the page itself has a place for.
bool IsPageOnlyAnchor(std::string_view anchor);

// What the reader knows of each anchored paragraph beyond the document: for
// each text node, where it begins and the format it gave (so that the writer
// knows which of the place's text the reader read); where each element
// ends, and which end tags closed one, as the reader's tree built them; and
// the author's blanks where the text reads one space (a line end, two
// spaces, a tab), by the number of that space in the paragraph's text, so
// that blanks the translation does not touch come back as written.
struct PageLayout {
    std::map<std::string, std::vector<std::pair<std::size_t, Format>>> samples;
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    std::vector<std::size_t> closers;
    std::map<std::string, std::vector<std::pair<std::size_t, std::string>>> gaps;
    // Where the codes of an anchored paragraph lie: the start tag of each
    // of its pairs (Paragraph::pairs, in their order) and of each empty
    // element it keeps (numbered after its other kept elements, in this
    // order), and for each line end of its text, where the line break that
    // made it begins (a <br>, or the end of the text before a block's
    // markup); npos for a line end of preformatted text.
    struct Marks {
        std::vector<std::size_t> pairs;
        std::vector<std::size_t> empties;
        std::vector<std::size_t> newlines;
    };
    std::map<std::string, Marks> marks;
};

// Reads a page as ReadHtml does, giving the layout of its anchored
// paragraphs too.
[[nodiscard]] int32_t ReadHtmlPage(std::string_view bytes, Document& doc, PageLayout* layout);

// Writes the translation of `doc` into its page (Document::package) through
// the one write-back (WriteBack.h): each place gets its paragraphs, the
// paragraph's inline elements around their own words as the one merger
// (PairMerger.h) places them, its kept elements and line breaks where the
// translation has them; a place whose paragraph is the one read there
// stays as it was; the html element's lang names `doc.language` when given;
// every other byte stays as it was.
[[nodiscard]] int32_t WriteHtmlIntoPage(const Document& doc, std::string& out, WriteBackReport& report);

}  // namespace mdfconv
