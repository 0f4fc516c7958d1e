#include "platform/os/FileName.h"

#include "platform/os/Path.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using qztest::ScratchDir;

// Names on disk (UTF-8 unless said) and their form inside the program.
struct NameCase {
    const char* native;
    const char* program;
};

const NameCase kNames[] = {
    {"plain.docx", "plain.docx"},
    // The letters of the program's languages have a code of their own.
    {"Gu\xC3\xAD" "a.docx", "Gu\xED" "a.docx"},
    {"caf\xC3\xA9.rtf", "caf\xE9.rtf"},
    {"a\xC3\xB1o.mtp", "a\xF1o.mtp"},
    {"\xC3\xBC" "ber.odt", "\xFC" "ber.odt"},
    {"Stra\xC3\x9F" "e.html", "Stra\xDF" "e.html"},
    {"fran\xC3\xA7" "ais.txt", "fran\xE7" "ais.txt"},
    {"irm\xC3\xA3.docx", "irm\xE3.docx"},
    {"\xE2\x82\xAC" "uro \xC5\x93uvre.txt", "\x80" "uro \x9C" "uvre.txt"},
    // Characters without a code are escaped, each one on its own.
    {"\xCE\xB1\xCE\xB2.docx", "\x81" "3B1;\x81" "3B2;.docx"},
    {"\xE4\xB8\xAD.txt", "\x81" "4E2D;.txt"},
    {"\xF0\x9F\x98\x80", "\x81" "1F600;"},
    // A decomposed letter stays decomposed: it is another name on disk.
    {"e\xCC\x81", "e\x81" "301;"},
    // Bytes outside UTF-8, as earlier versions wrote them, and the escape's
    // own character.
    {"traducci\xF3n.docx", "traducci\x81" "DCF3;n.docx"},
    {"\xC0\xAF", "\x81" "DCC0;\x81" "DCAF;"},
    {"\xC2\x81", "\x81" "81;"},
};

TEST(FileNameTest, NamesOnDiskHaveOneProgramForm) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.native);
        EXPECT_EQ(os::ProgramFileName(c.native), c.program);
        EXPECT_EQ(os::NativeFileName(c.program), c.native);
    }
}

TEST(FileNameTest, EveryRowOfBytesComesBack) {
    std::mt19937 random(62);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(size_t(random() % 12), '\0');
        for (char& b : bytes)
            b = char(1 + random() % 255);
        const std::string program = os::ProgramFileName(bytes);
        ASSERT_EQ(os::NativeFileName(program), bytes) << "round " << round;
        // The program's form is its own fixed point.
        ASSERT_EQ(os::ProgramFileName(os::NativeFileName(program)), program);
    }
}

TEST(FileNameTest, TextThatIsNoEscapeIsTakenAsItStands) {
    const NameCase cases[] = {
        {"\xC2\x81" "ZZ;", "\x81" "ZZ;"},           // no digits
        {"\xC2\x81" "3B1", "\x81" "3B1"},           // no end
        {"\xC2\x81" "D800;", "\x81" "D800;"},       // a surrogate that is no stray byte
        {"\xC2\x81" "110000;", "\x81" "110000;"},   // beyond Unicode
        {"\xC2\x81" "0000041;", "\x81" "0000041;"}, // more than six digits
        {"\xCE\xB1", "\x81" "3b1;"},                // lower-case digits read too
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(os::NativeFileName(c.program), c.native);
    }
}

TEST(FileNameTest, ResolvingFoldsAccentedLetters) {
    ScratchDir dir;
    dir.Write("Gu\xC3\xAD" "a/\xC3\x89t\xC3\xA9.docx", "x");
    dir.Write("\xCE\xB1\xCE\xB2.txt", "y");
    const struct {
        std::string asked;
        std::string expected;
    } cases[] = {
        {"GU\xC3\x8D" "A/\xC3\x89T\xC3\x89.DOCX", "Gu\xC3\xAD" "a/\xC3\x89t\xC3\xA9.docx"},
        {"gu\xC3\xAD" "a\\\xC3\xA9t\xC3\xA9.docx", "Gu\xC3\xAD" "a/\xC3\x89t\xC3\xA9.docx"},
        {"\xCE\xB1\xCE\xB2.TXT", "\xCE\xB1\xCE\xB2.txt"},
        // Greek letters are not among the folded ones.
        {"\xCE\x91\xCE\x92.txt", "\xCE\x91\xCE\x92.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(os::ResolvePath(dir / c.asked), dir / c.expected);
    }
}

} // namespace
