#pragma once
// The document files whose write-back does not keep a property
// (WriteBackProperties.h) yet, and why. Whoever makes a format keep it takes
// its files out: the test over the files fails for a file listed here that
// keeps the property, so that the table always says what is so. While a
// format has a file listed for a property, its fuzz target checks that
// property without stopping at a failure (QZ_FUZZ_STRICT=1 stops it there).
#include "platform/convert/Detect.h"
#include "platform/convert/tests/DocumentFiles.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace convtest {

// Which properties a file does not keep yet: bits of 1 << Property.
inline constexpr unsigned kUntranslated = 1u << static_cast<unsigned>(Property::Untranslated);
inline constexpr unsigned kTranslated = 1u << static_cast<unsigned>(Property::Translated);
inline constexpr unsigned kImported = 1u << static_cast<unsigned>(Property::Imported);

struct KnownFailure {
    // Below the source folder; "written:<document>.<extension>": a document
    // of the round trips (ConvertTestSupport.h) as the library writes it;
    // "project:<file>": a file that keeps the property when the library
    // writes it back but not through a project (imported, exported).
    const char* file;
    unsigned properties;
    const char* why;
};

inline constexpr KnownFailure kKnownFailures[] = {
    // Web pages fuzzing found.
    {"platform/convert/fuzz/inputs/Html/control-byte-between-ff-fe.html", kTranslated,
     "a control character the translation is written without joins the bytes around it into a byte-order mark "
     "(\\xFF\\xFE): the page written reads as UTF-16"},
    {"platform/convert/fuzz/inputs/Html/nul-inside-utf-8-sequence.html", kTranslated,
     "a NUL the translation is written without joins the bytes around it into a UTF-8 character: the page "
     "written reads in another character set"},
    {"platform/convert/fuzz/inputs/Html/line-feed-reference-ends-text.html", kTranslated,
     "a line end written as a reference (&#10) after a paragraph's last word is a blank to the reader, but the "
     "writer keeps only blanks written as themselves: its translation is written over it"},
    {"platform/convert/fuzz/inputs/Html/blanks-opening-element-after-line-break.html", kTranslated,
     "the blanks after a line break are written with the break, before the start tag of an element they "
     "stand in (<br><span>\\n two</span> comes back as <br>\\n <span>TWO</span>)"},
    {"platform/convert/fuzz/inputs/Html/utf-16-without-byte-order-mark.html", kTranslated,
     "the library reads a page of ASCII markup every other byte NUL as UTF-16 without a byte-order mark; the "
     "tests' reading does not"},
    // RTF files fuzzing found.
    {"platform/convert/fuzz/inputs/Rtf/write-back-0dad2bd5b7b8.rtf", kTranslated,
     "a byte the text's code page (1251) has no character for (\\x98) is read as \"?\", which the import "
     "reports, and its word's translation writes \"?\" where the byte stood"},
    // OpenDocument files fuzzing found.
    {"platform/convert/fuzz/inputs/Odt/link-address-with-gt.odt", kTranslated,
     "an element inside a paragraph written anew (a link) gets the start tag the tree gives: a \">\" in a "
     "value is written \"&gt;\""},
    {"platform/convert/fuzz/inputs/Odt/unknown-encoding-declared.odt", kTranslated,
     "a part whose declaration names an encoding libxml2 does not know is written with \"UTF-8\" in its "
     "declaration"},
    {"platform/convert/fuzz/inputs/Odt/contents-heading-bookmark.odt", kTranslated,
     "a heading that a table of contents names gets a bookmark it did not have"},
    {"platform/convert/fuzz/inputs/Odt/change-mark-after-paragraph.odt", kTranslated,
     "a tracked change's mark whose element name is damaged is written at the start of the next paragraph"},
    {"platform/convert/fuzz/inputs/Odt/letters-lost.odt", kTranslated,
     "a table of contents entry that follows its heading loses the letter before an element of no known kind "
     "(\"e<xt1t:tab/>\")"},
};

inline bool KnownToFail(std::string_view file, Property property) {
    for (const KnownFailure& k : kKnownFailures)
        if (file == k.file && (k.properties & (1u << static_cast<unsigned>(property)))) return true;
    return false;
}

// Whether a file written back through a project is listed for the property.
inline bool KnownToFailThroughProject(std::string_view file, Property property) {
    return KnownToFail(file, property) || KnownToFail("project:" + std::string(file), property);
}

// Whether the fuzz target of a format stops at a failure of the property:
// when no file of the format is listed for it, or QZ_FUZZ_STRICT is set.
inline bool FuzzStopsAt(mdfconv::FileFormat format, Property property) {
    if (const char* strict = std::getenv("QZ_FUZZ_STRICT"); strict && *strict && *strict != '0') return true;
    for (const KnownFailure& k : kKnownFailures)
        if (std::string_view(k.file).rfind("project:", 0) != 0 && WrittenBackFormatOf(k.file) == format &&
            (k.properties & (1u << static_cast<unsigned>(property))))
            return false;
    return true;
}

}  // namespace convtest
