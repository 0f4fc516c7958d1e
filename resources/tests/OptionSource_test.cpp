// The readable option sources and the ".bop" text built from them, read
// back with the program's own option-file reader.
#include "resources/tools/OptionSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/OptionFile.h"
#include "platform/os/tests/ScratchDir.h"

namespace {

// Checks the source builder from both ends: one valid source goes through BuildOptionFileText, a
// scratch file and COptionFileHandle, and a table of faulty sources must each fail with an exact
// message. Options, values and defaults are all counted from 0, while names are picked by language
// number.
TEST(OptionSource, BuildsAFileTheReaderAccepts) {
    const std::string source =
        "# comment\n"
        "option Unfound Word Marker | es: Marcador\n"
        "value None | es: Ninguno\n"
        "value *\n"
        "value []\n"
        "default 2\n"
        "\n"
        "option Address | es: Tratamiento | fr: Forme\n"
        "value Familiar | es: t\xC3\xBA\n"
        "value Formal\n"
        "default 1\n";
    std::string bop, error;
    ASSERT_TRUE(BuildOptionFileText(source, "ES.txt", bop, error)) << error;
    qztest::ScratchDir dir;
    const std::string path = dir.Path() + "/ES.bop";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it. Binary mode keeps line ends as built.
    std::ofstream(path, std::ios::binary) << bop;

    COptionFileHandle file;
    file.Open(CStringDyn(path.c_str()));
    ASSERT_EQ(file.Status(), 0);
    ASSERT_EQ(file.OptionCount(), 2);
    EXPECT_EQ(file.OptionName(0, 1000), "Unfound Word Marker");
    EXPECT_EQ(file.OptionName(0, 1001), "Marcador");
    EXPECT_EQ(file.OptionName(1, 1003), "Forme");
    ASSERT_EQ(file.ValueCount(0), 3);
    EXPECT_EQ(file.ValueName(0, 2, 1000), "[]");
    // The source's two UTF-8 bytes C3 BA come back as the single Windows-1252 byte FA.
    EXPECT_EQ(file.ValueName(1, 0, 1001), "t\xFA");
    EXPECT_EQ(file.FindValue("Unfound Word Marker", "*", 1000), 1);
    const CShortArray defaults = file.Defaults();
    ASSERT_EQ(defaults.GetCount(), 2u);
    // Index 2 is the third value, "[]", after "None" (0) and "*" (1).
    EXPECT_EQ(defaults.GetAt(0), 2);
    EXPECT_EQ(defaults.GetAt(1), 1);
}

// A default missing at the end of the source is reported at the last line, while a source without
// options gets no line number.
TEST(OptionSource, MistakesAreRefusedWithTheirLine) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"value None\n", "x.txt:1: \"value\" outside an option's value list"},
        {"option A\ndefault 0\n", "x.txt:2: the default must be the index of one of the option's values"},
        {"option A\nvalue B\ndefault 1\n", "x.txt:3: the default must be the index of one of the option's values"},
        {"option A\nvalue B\noption C\n", "x.txt:3: the option before has no default"},
        {"option A\noption C\n", "x.txt:2: the option before has no values"},
        {"option A\nvalue B\ndefault 0\nvalue C\n", "x.txt:4: \"value\" outside an option's value list"},
        {"option | es: Nada\n", "x.txt:1: missing English name"},
        {"option A | Nada\n", "x.txt:1: expected \"<language code>: <name>\" after \"|\", not \"Nada\""},
        {"option A | xx: Nada\n", "x.txt:1: expected \"<language code>: <name>\" after \"|\", not \"xx: Nada\""},
        {"choice A\n", "x.txt:1: unknown line \"choice\""},
        {"option A\nvalue B\n", "x.txt:2: the option before has no default"},
        {"# nothing\n", "x.txt: no options"},
    };
    for (const auto& c : cases) {
        // Fresh strings for each case keep an earlier message from satisfying a later comparison.
        std::string bop, error;
        EXPECT_FALSE(BuildOptionFileText(c.source, "x.txt", bop, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

} // namespace
