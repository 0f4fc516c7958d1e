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
#include <string_view>

namespace convtest {

// Which properties a file does not keep yet: bits of 1 << Property.
inline constexpr unsigned kUntranslated = 1u << static_cast<unsigned>(Property::Untranslated);
inline constexpr unsigned kTranslated = 1u << static_cast<unsigned>(Property::Translated);
inline constexpr unsigned kImported = 1u << static_cast<unsigned>(Property::Imported);

struct KnownFailure {
    // Below the source folder; "written:<document>.<extension>": a document
    // of the round trips (ConvertTestSupport.h) as the library writes it.
    const char* file;
    unsigned properties;
    const char* why;
};

inline constexpr KnownFailure kKnownFailures[] = {
    // Web pages.
    {"engine/tests/data/characters/characters-pandoc.html", kTranslated,
     "a line break of a translated paragraph is written as a blank"},
    {"engine/tests/data/structure/sample-pandoc.html", kTranslated,
     "a line break of a translated paragraph is written as a blank"},
    {"platform/convert/tests/data/travel-page.html", kTranslated,
     "a line break of a translated paragraph is written as a blank"},
    {"written:sample.html", kTranslated, "a tab leaves its span, which comes back empty"},
    {"written:structured.html", kTranslated, "the alt text of a picture inside a paragraph is not written"},
    {"platform/convert/tests/data/broken-markup/stray-end-and-lone-brackets.html", kTranslated,
     "\"</ \" begins a comment to browsers, the reader reads on as text"},
    {"platform/convert/fuzz/inputs/Html/tag-open-at-end.html", kUntranslated | kTranslated,
     "the text after a tag the page ends in is placed nowhere"},
    {"platform/convert/fuzz/inputs/Html/title-with-nul.html", kUntranslated | kTranslated | kImported,
     "the import refuses a page with a NUL byte; the library drops the byte"},
    {"platform/convert/fuzz/inputs/Html/stray-end-tag.html", kTranslated,
     "an end tag of no name, a comment to browsers, is translated as text"},
    // RTF: every run written anew in a group of its own.
    {"engine/tests/data/characters/characters-lo.rtf", kUntranslated | kTranslated, "every run gets a reset group"},
    {"engine/tests/data/pages/pages.rtf", kUntranslated | kTranslated, "every run gets a reset group"},
    {"engine/tests/data/structure/sample-lo.rtf", kUntranslated | kTranslated, "every run gets a reset group"},
    {"platform/convert/fuzz/inputs/Rtf/word-style-rewritten.rtf", kUntranslated | kTranslated,
     "every run gets a reset group"},
    {"platform/convert/fuzz/inputs/Rtf/word-style.rtf", kUntranslated | kTranslated, "every run gets a reset group"},
    {"platform/convert/tests/data/word-style-lo.rtf", kUntranslated | kTranslated, "every run gets a reset group"},
    {"platform/convert/tests/data/word-style.rtf", kUntranslated | kTranslated, "every run gets a reset group"},
    {"written:sample.rtf", kUntranslated | kTranslated, "every run gets a reset group"},
    {"written:structured.rtf", kUntranslated | kTranslated, "every run gets a reset group"},
    // Word files: a paragraph's runs and their properties written anew.
    {"engine/tests/data/characters/characters-lo.docx", kUntranslated | kTranslated, "run properties written anew"},
    {"engine/tests/data/characters/characters-pandoc.docx", kUntranslated | kTranslated, "the body written anew"},
    {"engine/tests/data/office/letter-lo.docx", kUntranslated | kTranslated, "run properties written anew"},
    {"engine/tests/data/structure/sample-lo.docx", kUntranslated | kTranslated, "run properties written anew"},
    {"engine/tests/data/structure/sample-pandoc.docx", kUntranslated | kTranslated, "the body written anew"},
    {"written:sample.docx", kUntranslated | kTranslated, "run properties written anew"},
    {"written:structured.docx", kUntranslated | kTranslated, "run properties written anew"},
    // OpenDocument files: content and styles written anew.
    {"engine/tests/data/characters/characters-lo.odt", kUntranslated | kTranslated, "styles written anew"},
    {"engine/tests/data/characters/characters-pandoc.odt", kUntranslated | kTranslated, "content written anew"},
    {"engine/tests/data/layout/changes-lo.odt", kUntranslated | kTranslated, "styles written anew"},
    {"engine/tests/data/layout/layout-lo.odt", kUntranslated | kTranslated, "styles written anew"},
    {"engine/tests/data/office/letter-lo.odt", kUntranslated | kTranslated, "styles written anew"},
    {"engine/tests/data/structure/sample-lo.odt", kUntranslated | kTranslated, "styles written anew"},
    {"engine/tests/data/structure/sample-pandoc.odt", kUntranslated | kTranslated, "content written anew"},
    {"written:sample.odt", kUntranslated | kTranslated, "an empty paragraph written as one element"},
    {"written:structured.odt", kUntranslated | kTranslated, "an empty paragraph written as one element"},
};

inline bool KnownToFail(std::string_view file, Property property) {
    for (const KnownFailure& k : kKnownFailures)
        if (file == k.file && (k.properties & (1u << static_cast<unsigned>(property)))) return true;
    return false;
}

// Whether the fuzz target of a format stops at a failure of the property:
// when no file of the format is listed for it, or QZ_FUZZ_STRICT is set.
inline bool FuzzStopsAt(mdfconv::FileFormat format, Property property) {
    if (const char* strict = std::getenv("QZ_FUZZ_STRICT"); strict && *strict && *strict != '0') return true;
    for (const KnownFailure& k : kKnownFailures)
        if (WrittenBackFormatOf(k.file) == format && (k.properties & (1u << static_cast<unsigned>(property))))
            return false;
    return true;
}

}  // namespace convtest
