#pragma once
// The tokens of a web page, found in its bytes as browsers find them: the
// one lexer of pages. The reader builds the page's elements from these
// tokens and the writer walks the same tokens, so that the place the reader
// gives a text is the place the writer puts its translation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mdfconv {

enum class HtmlTokenKind : std::uint8_t {
    Text,     // character data, references undecoded
    StartTag, // "<name ...>"; an element of raw text (script, style...) is one token through its end tag
    EndTag,   // "</name ...>"
    // "<!-- ... -->", what browsers take for a comment ("<? ... >", "<! ... >", "</ ... >"), and an empty end
    // tag "</>", which browsers pass over: markup that shows nothing, kept where it stands among the words
    Comment,
    Other,    // a doctype, a byte-order mark, a CDATA section of an SVG or formula
};

struct HtmlToken {
    HtmlTokenKind kind = HtmlTokenKind::Text;
    std::size_t begin = 0;
    std::size_t end = 0;    // past the token (an element of raw text: past its end tag)
    std::size_t tagEnd = 0; // past the start tag itself
    std::string name;       // a tag's name in small letters
    // The token runs to the end of the range without its own end: a
    // comment or a tag without its ">", an element of raw text without its
    // end tag. What follows it at the end would be inside it.
    bool unclosed = false;
};

// Calls `visit` with each token of bytes[from, to), in order; the bytes of
// the tokens are all the bytes of the range. A range starts where the
// page's text or markup starts (never inside a comment, a tag, the raw text
// of a script or the text of a title or text area).
void TokenizeHtml(std::string_view bytes, std::size_t from, std::size_t to,
                  const std::function<void(const HtmlToken&)>& visit);

// Elements whose content is raw text, no markup and no references (script,
// style, xmp, iframe, noembed, noframes, noscript, plaintext): their start
// tag's token runs through their end tag.
bool IsRawTextElement(std::string_view name);
// Elements whose content is text with references but no markup (title,
// textarea): their text is one token between their tags.
bool IsEscapableTextElement(std::string_view name);
// Elements that have no content and no end tag (br, img, input, meta...).
bool IsVoidElement(std::string_view name);
// A tag's name from `at` (its first letter) up to a blank, "/" or ">", in
// small letters, a NUL read as U+FFFD (UTF-8), as browsers read it.
std::string TagNameAt(std::string_view bytes, std::size_t at, std::size_t to);
// Start tags that end an SVG picture or a formula written into the page
// without closing it: browsers take them for the page's own elements again.
bool LeavesForeignContent(std::string_view name);
// Whether a start tag ends with "/>".
bool IsSelfClosing(std::string_view bytes, const HtmlToken& tag);

// An attribute of a start tag: its name in small letters and where its
// value lies (inside its quotes; empty for one without a value).
struct HtmlAttribute {
    std::string name;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    bool quoted = false;
};
std::vector<HtmlAttribute> AttributesOfTag(std::string_view bytes, const HtmlToken& tag);

// The start tag that begins at `at`, read as a token.
bool StartTagAt(std::string_view bytes, std::size_t at, HtmlToken& tag);

}  // namespace mdfconv
