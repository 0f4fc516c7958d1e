#pragma once
// A web page as the bytes its author wrote: a tokenizer that finds text,
// tags, comments and the raw text of scripts and style sheets where the
// HTML parser finds them, so that the reader can say where each
// paragraph's text lies in the page and the writer can put a translation in
// that place, every other byte as it was.
#include "platform/convert/Document.h"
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

enum class HtmlTokenKind : std::uint8_t {
    Text,      // character data, references undecoded
    StartTag,  // "<name ...>"; a script or style element is one token through its end tag
    EndTag,    // "</name ...>"
    Comment,   // "<!-- ... -->"
    Other,     // a doctype, a processing instruction, "<!...>", a stray "</"
};

struct HtmlToken {
    HtmlTokenKind kind = HtmlTokenKind::Text;
    std::size_t begin = 0;
    std::size_t end = 0;     // past the token (a script's or style's end tag included)
    std::size_t tagEnd = 0;  // past the start tag itself
    std::string name;        // a tag's name in small letters
};

// Calls `visit` with each token of bytes[from, to), in order; the bytes of
// the tokens are all the bytes of the range.
void TokenizeHtml(std::string_view bytes, std::size_t from, std::size_t to,
                  const std::function<void(const HtmlToken&)>& visit);

// An attribute of a start tag: its name in small letters and where its
// value lies (inside its quotes; empty for one without a value).
struct HtmlAttribute {
    std::string name;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    bool quoted = false;
};
std::vector<HtmlAttribute> AttributesOfTag(std::string_view bytes, const HtmlToken& tag);

// How the page's bytes are read: UTF-8, Windows-1252 (what a page that is
// not UTF-8 and names no other character set, or names Latin-1, is read
// in), or another character set that the write-back does not serve.
enum class PageEncoding : std::uint8_t { Utf8, Cp1252, Other };
PageEncoding EncodingOfPage(std::string_view bytes);

// The decoded value (UTF-8) of the named attribute of a start tag; empty
// when the tag has none.
std::string AttributeOfTag(std::string_view bytes, const HtmlToken& tag, std::string_view name,
                           PageEncoding encoding);

// Character data of the page (references undecoded) as UTF-8 with its
// references decoded, as the HTML parser reads them.
std::string DecodedPageText(std::string_view bytes, PageEncoding encoding);

// The page with a marker comment before each text run, start tag and
// comment, which the HTML parser keeps in its tree: each names where its
// token lies in the original bytes. Script and style elements get one
// marker, before the element.
std::string MarkedPage(std::string_view bytes);
// A marker's place, read from a comment's content; false for a comment of
// the page itself.
struct PageMark {
    char kind = 0;  // 't' text, 's' start tag, 'c' comment
    std::size_t begin = 0;
    std::size_t end = 0;  // past the tag itself for a start tag (the whole of a script or style)
};
bool ReadPageMark(std::string_view comment, PageMark& mark);

// Where the element of the start tag `tag` ends: past its end tag, or where
// an element around it ends first; a void element, script or style ends
// with its tag.
std::size_t ElementEndOf(std::string_view bytes, const HtmlToken& tag);
// The start tag that begins at `at`, read as a token.
bool StartTagAt(std::string_view bytes, std::size_t at, HtmlToken& tag);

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
// The language the page names on its html element, primary part only;
// empty when it names none.
std::string LanguageOfPage(std::string_view bytes);

// Anchors of a page's places: "t<begin>-<end>" a paragraph's text with the
// markup among it, "v<begin>-<end>" (quoted) or "u<begin>-<end>"
// (unquoted) an attribute's value or a title, written as plain text.
std::string PageAnchor(char kind, std::size_t begin, std::size_t end);
bool ReadPageAnchor(std::string_view anchor, char& kind, std::size_t& begin, std::size_t& end);
// Whether a paragraph is an attribute's text or the title of a page, which
// only the page itself has a place for.
bool IsPageOnlyAnchor(std::string_view anchor);

// What the reader knows of each anchored paragraph beyond the document: for
// each text node, where it begins and the format it gave, so that the writer
// can find which markup of the page a format of the translation stands for.
struct PageLayout {
    std::map<std::string, std::vector<std::pair<std::size_t, Format>>> samples;
};

// Reads a page as ReadHtml does, giving the layout of its anchored
// paragraphs too.
[[nodiscard]] int32_t ReadHtmlPage(std::string_view bytes, Document& doc, PageLayout* layout);

// Writes the translation of `doc` into its page (Document::package) through
// the one write-back (WriteBack.h): each place gets its paragraphs, with the
// markup of the page's text of the same format and its kept elements in
// their places; a place whose paragraph is the one read there stays as it
// was; the html element's lang names `doc.language` when given; every other
// byte stays as it was.
[[nodiscard]] int32_t WriteHtmlIntoPage(const Document& doc, std::string& out, WriteBackReport& report);

}  // namespace mdfconv
