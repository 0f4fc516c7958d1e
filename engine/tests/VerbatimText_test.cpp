// Stretches that translation keeps as written: where CutVerbatim finds
// addresses, paths, options and code, and where it finds none.
#include "engine/VerbatimText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The verbatim stretches of a text, each in brackets.
std::string Marked(const char* text, bool markup, bool inCode = false) {
    const CStringDyn t(text);
    std::string out;
    for (const TTextStretch& s : CutVerbatim(t, markup, inCode)) {
        const std::string part(t.c_str() + s.start, s.end - s.start);
        out += s.verbatim ? "[" + part + "]" : part;
    }
    return out;
}

TEST(VerbatimText, FindsAddressesPathsAndOptions) {
    struct TCase {
        const char* text;
        const char* marked;
    } const cases[] = {
        {"Read the manual at https://fsf.org/.", "Read the manual at [https://fsf.org/]."},
        {"See (http://x.org/a_(b)) now", "See ([http://x.org/a_(b)]) now"},
        {"Go to www.example.org, then", "Go to [www.example.org], then"},
        {"Write to info@example.org.", "Write to [info@example.org]."},
        {"Open /usr/share/doc/foo.txt or ~/notes.txt and ../a/b.", "Open [/usr/share/doc/foo.txt] or [~/notes.txt] and [../a/b]."},
        {"Use --yes, --color=auto and -v.", "Use [--yes], [--color=auto] and [-v]."},
        {"\x93https://x.org/\x94", "\x93[https://x.org/]\x94"},
        // Prose that only looks a little like them.
        {"and/or a well-known -5 dash - here e.g. now", "and/or a well-known -5 dash - here e.g. now"},
        {"a / b and 3.5 km", "a / b and 3.5 km"},
        // The first part of a compound, in German.
        {"die \"deb\"-Zeile in /usr/share/doc-Verzeichnis", "die \"deb\"-Zeile in /usr/share/doc-Verzeichnis"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Marked(c.text, false), c.marked) << c.text;
    }
}

TEST(VerbatimText, CodeFormattingInMarkedUpText) {
    struct TCase {
        const char* text;
        bool inCode;
        const char* marked;
    } const cases[] = {
        {"Run <cV1l1>apt-get install foo<cV1l0> now.", false, "Run [<cV1l1>apt-get install foo]<cV1l0> now."},
        {"Run <cg1n4096><cV1l1>make all<ec1> now.", false, "Run <cg1n4096>[<cV1l1>make all]<ec1> now."},
        {"install foo<cV1l0> now", true, "[install foo]<cV1l0> now"},
        // Codes between words are no part of an address; an escape is.
        {"at <cH1s\"https://fsf.org/\">https://fsf.org/<cH1s\"\">.", false,
         "at <cH1s\"https://fsf.org/\">[https://fsf.org/]<cH1s\"\">."},
        {"see C:\\092Temp\\092a.txt now", false, "see [C:\\092Temp\\092a.txt] now"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Marked(c.text, true, c.inCode), c.marked) << c.text;
    }
    EXPECT_TRUE(IsVerbatimText(CStringDyn("--yes")));
    EXPECT_TRUE(IsVerbatimText(CStringDyn("https://fsf.org/")));
    EXPECT_FALSE(IsVerbatimText(CStringDyn("https://fsf.org/.")));
    EXPECT_FALSE(IsVerbatimText(CStringDyn("house")));
}

} // namespace
