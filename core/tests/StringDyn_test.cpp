/*
 * Pins down the behaviour of the byte string CStringDyn, from construction and buffer sharing to
 * comparing, searching, number parsing, path handling and length-tagged fields. Most cases are
 * tables run through one loop, with the failing input streamed into the message. Many tests keep a
 * second string on the same text while the first is edited, because copies share a block and an
 * edit must detach it first. Output arguments are often preset to an odd value such as 99, so that
 * a call that writes on failure can be told from one that does not.
 */
#include "core/StringDyn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/CharTables.h"

namespace {

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

TEST(StringDyn, ConstructionAndSharing) {
    EXPECT_FALSE(CStringDyn(nullptr).HasBlock());
    EXPECT_FALSE(CStringDyn("").HasBlock());
    // A fill of NUL characters counts as empty text, whatever the repeat count, so no block is
    // taken.
    EXPECT_FALSE(CStringDyn('\0', 5).HasBlock());
    EXPECT_EQ(S(CStringDyn('x', 3)), "xxx");
    CStringDyn a("c\xF4te");
    EXPECT_EQ(a.Length(), 4);
    EXPECT_EQ(a.CBlockDyn::Length(), 5); // the block counts the NUL
    CStringDyn b(a);
    b.AppendChar('s');
    b.AppendChar('\0'); // ignored
    EXPECT_EQ(S(a), "c\xF4te");
    EXPECT_EQ(S(b), "c\xF4tes");
    CStringDyn c;
    c = 'q';
    EXPECT_EQ(S(c), "q");
    // The first byte is the length: 3 takes "abc" and leaves the 'd' behind it out.
    const unsigned char counted[] = {3, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(c.SetFromCounted(counted), 3);
    EXPECT_EQ(S(c), "abc");
    EXPECT_EQ(c.CompareCounted(counted), 3);
    CStringDyn d = c.DeepCopy();
    // Unlike the copy constructor, which may share, DeepCopy must give a buffer of its own at
    // once; the SetAt calls below then cannot reach c.
    EXPECT_NE(d.Data(), c.Data());
    EXPECT_TRUE(d == c);
    d.SetAt(1, 'X');
    d.SetAt(3, 'Y'); // past the end: nothing
    EXPECT_EQ(S(d), "aXc");

    // n counts back from the last character and stops at the first one: in "abc", 2 and 9 both
    // give 'a'. Empty text gives NUL.
    struct FromEnd {
        const char* text;
        uint16_t n;
        char expected;
    } fromEnd[] = {{"abc", 0, 'c'}, {"abc", 2, 'a'}, {"abc", 9, 'a'}, {"", 0, '\0'}};
    for (const FromEnd& c : fromEnd)
        EXPECT_EQ(CStringDyn(c.text).CharFromEnd(c.n), c.expected) << c.text << c.n;
}

TEST(StringDyn, AppendingCharactersGrowsAndUnshares) {
    // Characters appended one at a time through both block sizes and past
    // them; copies taken on the way keep the text they had.
    CStringDyn grown;
    std::string expected;
    std::vector<std::pair<CStringDyn, std::string>> copies;
    for (int i = 0; i < 300; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        grown.AppendChar(c);
        expected += c;
        // Copies are taken at lengths 1, 38, 75 and so on up to 297, nine in total, so the
        // following append meets a shared block at different fill levels.
        if (i % 37 == 0)
            copies.emplace_back(grown, expected);
    }
    EXPECT_EQ(S(grown), expected);
    // strlen checks that the terminating NUL moved along with the growing text, which a check by
    // stored length would miss.
    EXPECT_EQ(std::strlen(grown.c_str()), expected.size());
    for (const auto& [copy, text] : copies) {
        EXPECT_EQ(S(copy), text);
        EXPECT_EQ(std::strlen(copy.c_str()), text.size());
    }
}

TEST(StringDyn, JoiningOperators) {
    CStringDyn a("ab");
    EXPECT_EQ(S(a + CStringDyn("cd")), "abcd");
    EXPECT_EQ(S(a + "cd"), "abcd");
    EXPECT_EQ(S("cd" + a), "cdab");
    EXPECT_EQ(S(a + 'c'), "abc");
    EXPECT_EQ(S('c' + a), "cab");
    EXPECT_EQ(S(a), "ab");
    // Appending a string to itself makes source and target one block, so growing it must not lose
    // the text still to be copied.
    a.Append(a);
    EXPECT_EQ(S(a), "abab");
}

TEST(StringDyn, NumberConstructors) {
    // The arguments are value, least width, format and fill character. Format 0 is decimal, 1 is
    // hexadecimal in capitals and 2 in small letters; the fill is a blank unless given. The width
    // pads but does not cut, so 12345 at width 3 stays whole. A 16-bit -1 is widened with its sign
    // before the hexadecimal form, hence eight F's and not four.
    struct Case {
        CStringDyn value;
        const char* expected;
    } cases[] = {
        {CStringDyn(int32_t(-1)), "-1"},
        {CStringDyn(int32_t(-1), 4, 1), "FFFFFFFF"},
        {CStringDyn(int32_t(255), 4, 2, '0'), "00ff"},
        {CStringDyn(int32_t(255), 4, 1, '0'), "00FF"},
        {CStringDyn(int16_t(-5), 4), "  -5"},
        {CStringDyn(int16_t(-1), 0, 1), "FFFFFFFF"},
        {CStringDyn(uint16_t(65535)), "65535"},
        {CStringDyn(uint32_t(4000000000u)), "4000000000"},
        {CStringDyn(int32_t(-2147483647 - 1)), "-2147483648"},
        {CStringDyn(int32_t(0)), "0"},
        {CStringDyn(int32_t(12345), 3), "12345"},
        {CStringDyn(7L, 3, 0, '0'), "007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(c.value), c.expected);
}

TEST(StringDyn, CompareModes) {
    // The answer is 1 when the first text sorts lower, 2 when it sorts higher and 3 when they are
    // equal. Mode 0 is exact, mode 1 ignores case and mode 2 ignores accents but not case. Mode 7
    // still gives 1 or 2 when one side is empty, but 0 for two equal texts, so a caller can't take
    // a nonzero answer for equality.
    struct Case {
        const char* a;
        const char* b;
        int mode;
        int expected;
    } cases[] = {
        {"abc", "abd", 0, 1},
        {"abd", "abc", 0, 2},
        {"ABC", "abc", 0, 2},
        {"ABC", "abc", 1, 3},
        {"cote", "c\xF4te", 2, 3},
        {"cote", "c\xF4te", 0, 1},
        {"c\xF4te", "cote", 1, 2},
        {"ab", "abc", 0, 1},
        {"abc", "", 0, 2},
        {"", "", 0, 3},
        {"", "abc", 7, 1},
        {"abc", "", 7, 2},
        {"abc", "abc", 7, 0},
        {"abc", "abc", 0, 3},
        // primary keys decide before length: "b" sorts after "abc"
        {"b", "abc", 0, 2},
        // accented letters sort with their base letter, not by code
        {"\xE9t\xE9", "fa", 0, 1},
        {"\xC9T\xC9", "ete", 0, 2},
        {"\xC9T\xC9", "\xE9t\xE9", 1, 3},
        {"stra\xDF" "e", "strasse", 2, 1},
        // same primary keys and length: the collation ranks decide, from the
        // first character that differs
        {"resume", "r\xE9sum\xE9", 0, 1},
        {"r\xE9sum\xE9", "r\xE9sume", 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CStringDyn(c.a).Compare(CStringDyn(c.b), c.mode), c.expected)
            << c.a << " / " << c.b << " mode " << c.mode;
        // Against a plain or a counted text the answer is the same.
        EXPECT_EQ(CStringDyn(c.a).CompareText(c.b, c.mode), c.expected)
            << c.a << " / " << c.b << " mode " << c.mode;
        // Builds the counted form: one length byte, then the text. The cases are short enough for
        // their length to fit that byte.
        std::string counted(1, static_cast<char>(std::strlen(c.b)));
        counted += c.b;
        counted += "tail"; // past the count: not compared
        EXPECT_EQ(CStringDyn(c.a).CompareCounted(
                      reinterpret_cast<const unsigned char*>(counted.data()), c.mode),
                  c.expected)
            << c.a << " / " << c.b << " mode " << c.mode;
    }
    // A null text compares like an empty one: equal to "" and lower than "a".
    EXPECT_EQ(CStringDyn("").CompareText(nullptr), 3);
    EXPECT_EQ(CStringDyn("a").CompareText(nullptr), 2);
    EXPECT_EQ(CStringDyn("a").CompareCounted(nullptr), 2);
    // A counted text stops at a NUL inside its count.
    const unsigned char early[] = {4, 'a', 'b', 0, 'c'};
    EXPECT_EQ(CStringDyn("ab").CompareCounted(early), 3);
    EXPECT_EQ(CStringDyn("abc").CompareText("ABC", 1), 3);
}

TEST(StringDyn, FindAndFriends) {
    CStringDyn s("abcb");
    uint16_t pos = 99;
    // The search starts at 1, and the last argument picks the first match (true) or the last one
    // (false). Positions are counted from that start, not from the beginning of the text: the b's
    // at 1 and 3 are reported as 0 and 2.
    EXPECT_TRUE(s.Find("b", pos, 0, 1, -1, true));
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(s.Find("b", pos, 0, 1, -1, false));
    EXPECT_EQ(pos, 2);
    pos = 99;
    // An empty pattern, or one longer than the text, is turned down before the search and leaves
    // pos alone. A search that ran without a match, as for "z", sets pos to the text length, 4.
    EXPECT_FALSE(s.Find("", pos));
    EXPECT_EQ(pos, 99);
    EXPECT_FALSE(s.Find("abcbx", pos));
    EXPECT_EQ(pos, 99);
    EXPECT_FALSE(s.Find("z", pos));
    EXPECT_EQ(pos, 4);
    // The third argument is the compare mode; 9 here and 5 below are not modes that match, so even
    // a present "b" is not found.
    EXPECT_FALSE(s.Find("b", pos, 9));
    EXPECT_TRUE(s.Find("BC", pos, 1));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(s.Find("b", pos, 0, 0, 0)); // range [0,0] holds only "a"
    EXPECT_FALSE(s.Find("b", pos, 5));
    EXPECT_EQ(pos, 4);

    CStringDyn accents("cr\xE8me");
    struct CharCase {
        char c;
        int mode;
        bool found;
        uint16_t pos;
    } chars[] = {
        {'\xE9', 2, true, 2}, {'e', 2, true, 2}, {'\xE8', 0, true, 2},
        {'e', 0, true, 4},    {'M', 1, true, 3}, {'M', 0, false, 5},
    };
    // On failure the position becomes the text length, 5 for this word, and the 77 proves it was
    // written. With mode 0 a plain 'e' passes over the accented one at 2 and is found at 4.
    for (const CharCase& c : chars) {
        uint16_t p = 77;
        EXPECT_EQ(accents.FindChar(c.c, p, c.mode), c.found) << int(c.c);
        EXPECT_EQ(p, c.pos) << int(c.c);
    }
    EXPECT_TRUE(CStringDyn("Abc").ContainsChar('a', 1));
    EXPECT_FALSE(CStringDyn("Abc").ContainsChar('a', 0));
    EXPECT_TRUE(s.Contains("cb"));
    EXPECT_FALSE(s.Contains("ab", 0, 1));
    EXPECT_TRUE(s.StartsWith("ab"));
    EXPECT_FALSE(s.StartsWith("b"));
    EXPECT_TRUE(s.EndsWith("cb"));
    EXPECT_TRUE(s.EndsWith("CB", 1));
    EXPECT_FALSE(s.EndsWith("xabcb"));
    // Mode 2 folds accents but keeps case, so a capital C does not match "co", while the
    // small-letter word in the next line does.
    EXPECT_TRUE(CStringDyn("C\xD4TE").StartsWith("co", 2) == false);
    EXPECT_TRUE(CStringDyn("c\xF4te").StartsWith("co", 2));
}

TEST(StringDyn, ReplaceAll) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        int mode;
        uint16_t from;
        const char* expected;
        bool replaced;
    } cases[] = {
        {"aaa", "a", "aa", 0, 0, "aaaaaa", true},
        {"a-b-c", "-", "", 0, 0, "abc", true},
        {"a-b-c", "-", "+", 0, 2, "a-b+c", true},
        {"abc", "x", "y", 0, 0, "abc", false},
        {"Abc abc", "ABC", "x", 1, 0, "x x", true},
    };
    for (const Case& c : cases) {
        CStringDyn s(c.text);
        CStringDyn sharer(s);
        // Inserted text is not searched again: "aaa" with a replaced by aa ends at six letters,
        // where a rescan would go on without end. A match before the starting position stays, so
        // from 2 the first dash of "a-b-c", at 1, is kept.
        EXPECT_EQ(s.ReplaceAll(c.pattern, c.replacement, c.mode, c.from), c.replaced) << c.text;
        EXPECT_EQ(S(s), c.expected) << c.text;
        // The sharer was made before the edit and must still hold the old text.
        EXPECT_EQ(S(sharer), c.text);
    }
}

TEST(StringDyn, PiecesAndTrimming) {
    CStringDyn s("abcdef");
    EXPECT_EQ(S(s.Mid(2, 2)), "cd");
    EXPECT_EQ(S(s.Mid(4)), "ef");
    // An empty piece, from a start at the end or a count of 0, comes back without a block, not as
    // a block holding just a NUL.
    EXPECT_FALSE(s.Mid(6).HasBlock());
    EXPECT_FALSE(s.Mid(1, 0).HasBlock());
    CStringDyn k(s);
    k.KeepMid(1, 3);
    EXPECT_EQ(S(k), "bcd");
    // The start 5 lies beyond "bcd", so nothing is kept and the block is given up; s, which k was
    // copied from, keeps its text.
    k.KeepMid(5, 1);
    EXPECT_FALSE(k.HasBlock());
    EXPECT_EQ(S(s), "abcdef");
    CStringDyn d(s);
    d.DropRight(2);
    EXPECT_EQ(S(d), "abcd");
    // Dropping more than is there empties the string; the count must not wrap the length below
    // zero.
    d.DropRight(10);
    EXPECT_EQ(d.Length(), 0);

    struct TrimCase {
        const char* text;
        const char* left;
        const char* right;
    } trims[] = {{"  ab  ", "ab  ", "  ab"}, {"   ", "", ""}, {"", "", ""}, {"ab", "ab", "ab"}};
    for (const TrimCase& c : trims) {
        CStringDyn l(c.text), r(c.text);
        l.TrimLeft(' ');
        r.TrimRight(' ');
        EXPECT_EQ(S(l), c.left);
        EXPECT_EQ(S(r), c.right);
    }
    CStringDyn p("7");
    // The last argument picks the side: 1 pads on the left, 0 on the right.
    p.Pad(3, '0', 1);
    EXPECT_EQ(S(p), "007");
    p.Pad(5, '.', 0);
    EXPECT_EQ(S(p), "007..");
    // A width below the present length changes nothing, so padding cannot be used to shorten a
    // text.
    p.Pad(2, 'x', 0);
    EXPECT_EQ(S(p), "007..");
}

TEST(StringDyn, CaseAccentsAndCodeTables) {
    CStringDyn s("stra\xDF" "e \xE9t\xE9 \xFF \x9A \xF7");
    CStringDyn sharer(s);
    // Case follows Windows code pairs, not a fixed distance between codes: 0xFF pairs with 0x9F
    // and 0x9A with 0x8A. The sharp s (0xDF) has no single-byte capital and stays, and so does the
    // division sign 0xF7, which is not a letter.
    s.ToUpper();
    EXPECT_EQ(S(s), "STRA\xDF" "E \xC9T\xC9 \x9F \x8A \xF7");
    EXPECT_EQ(S(s.LowerCopy()), "stra\xDF" "e \xE9t\xE9 \xFF \x9A \xF7");
    EXPECT_EQ(S(sharer), "stra\xDF" "e \xE9t\xE9 \xFF \x9A \xF7");
    CStringDyn a("\xC6on \xF1o\xF1o \xE7" "a");
    // Replacement is one character for one, so the length holds: 0xC6 becomes a single 'A', not
    // "AE".
    a.StripAccents();
    EXPECT_EQ(S(a), "Aon nono ca");
    CStringDyn c("\xE9t\xE9");
    c.CapitalizeFirst();
    EXPECT_EQ(S(c), "\xC9t\xE9");

    CStringDyn w("\xC4rger \xE9t\xE9");
    // The same letters have other codes in the DOS table: 0xC4 becomes 0x8E and 0xE9 becomes 0x82.
    // Converting back must restore the text exactly.
    CStringDyn dos = w.ConvertedCopy(CodeTableWindows, CodeTableDos);
    EXPECT_EQ(S(dos), "\x8Erger \x82t\x82");
    EXPECT_EQ(S(dos.ConvertedCopy(CodeTableDos, CodeTableWindows)), S(w));
    // A conversion from Windows to Mac, or to a table number such as 9, hands the text back as it
    // was, without an error.
    EXPECT_EQ(S(w.ConvertedCopy(CodeTableWindows, CodeTableMac)), S(w));
    EXPECT_EQ(S(w.ConvertedCopy(1, 9)), S(w));
}

TEST(StringDyn, NumbersOutOfText) {
    EXPECT_EQ(ParseInt(nullptr), 0);
    // Blanks are skipped once the number has begun, so "1 2" reads as 12, but a leading blank
    // before a sign gives 0. A leading no-break space, 0xA0, is passed over. Any other character
    // ends the number, and what was read so far counts: "3x4" gives 3.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"12", 12}, {"-12", -12}, {"+7", 7}, {"1 2", 12}, {" -5", 0},
                 {"3x4", 3}, {"abc", 0}, {"", 0},   {"\xA0" "9", 9}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;

    struct ShortCase {
        const char* text;
        int format;
        bool ok;
        int16_t value;
    } shorts[] = {{"12", 0, true, 12}, {"0", 0, false, 0}, {"abc", 0, false, 0},
                  {"3x4", 0, true, 3}, {"12", 1, false, 0}, {"", 0, false, 0}};
    // Success means a value other than 0, so "0" fails just like "abc"; a caller can't tell the
    // two apart. The value is written in both cases, which is why 99 is gone after a failure.
    // Format 1 refuses even "12".
    for (const ShortCase& c : shorts) {
        int16_t v = 99;
        EXPECT_EQ(CStringDyn(c.text).ToShort(v, c.format), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    uint16_t us = 0;
    EXPECT_TRUE(CStringDyn("65536").ToUShort(us) == false); // low 16 bits are 0
    int32_t l = 0;
    EXPECT_TRUE(CStringDyn("-70000").ToLong(l));
    EXPECT_EQ(l, -70000);
    uint32_t ul = 0;
    // This value is above the signed 32-bit limit of 2147483647, so the parse must keep the full
    // 32 bits.
    EXPECT_TRUE(CStringDyn("4000000000").ToULong(ul));
    EXPECT_EQ(ul, 4000000000u);
    // Only the low byte is kept: 300 - 256 = 44.
    EXPECT_EQ(CStringDyn("300").ToChar(), 44);
    EXPECT_EQ(CStringDyn().ToChar(), 0);
}

TEST(StringDyn, PathPieces) {
    // Backslash, slash and colon each end the folder part, and the one that separates is dropped,
    // so "C:FILE" has the folder "C". A dot counts for the extension only in the last piece:
    // "C:\DIR.X\FILE" has none.
    struct Case {
        const char* path;
        const char* fileName;
        const char* dirName;
        const char* extension;
    } cases[] = {
        {"C:\\DIR\\FILE", "FILE", "C:\\DIR", ""},
        {"C:FILE", "FILE", "C", ""},
        {"\\FILE", "FILE", "", ""},
        {"FILE", "FILE", "", ""},
        {"C:\\DIR.X\\FILE", "FILE", "C:\\DIR.X", ""},
        {"C:\\DIR\\FILE.TXT", "FILE.TXT", "C:\\DIR", "TXT"},
        {"/opt/qz/KELDA.MNU", "KELDA.MNU", "/opt/qz", "MNU"},
        {"A:B.C", "B.C", "A", "C"},
    };
    for (const Case& c : cases) {
        CStringDyn p(c.path);
        EXPECT_EQ(S(p.FileName()), c.fileName) << c.path;
        EXPECT_EQ(S(p.DirName()), c.dirName) << c.path;
        EXPECT_EQ(S(p.Extension()), c.extension) << c.path;
    }
    // Only what follows the last dot of the file name is replaced, a name without one gains it,
    // and an empty path stays empty instead of turning into ".TXT".
    struct ExtCase {
        const char* path;
        const char* expected;
    } exts[] = {{"A.B.DOC", "A.B.TXT"},
                {"README", "README.TXT"},
                {"C:\\D.X\\README", "C:\\D.X\\README.TXT"},
                {"", ""}};
    for (const ExtCase& c : exts)
        EXPECT_EQ(S(CStringDyn(c.path).WithExtension("TXT")), c.expected);

    // The separator added follows the path's own style: a slash for "/opt/qz", a backslash where
    // the path shows no separator. An existing one is not doubled, and an empty path is left
    // alone, since a lone separator would mean the root.
    struct SlashCase {
        const char* path;
        const char* expected;
    } slashes[] = {{"C:\\DIR", "C:\\DIR\\"}, {"C:\\DIR\\", "C:\\DIR\\"}, {"", ""},
                   {"/opt/qz", "/opt/qz/"}, {"DIR", "DIR\\"}};
    for (const SlashCase& c : slashes) {
        CStringDyn p(c.path);
        p.AddBackslash();
        EXPECT_EQ(S(p), c.expected);
    }
}

TEST(StringDyn, FullPathUsesCurrentFolder) {
    std::string cwd = std::filesystem::current_path().string();
    // The root folder already ends in a slash; adding another would spoil the expected text.
    if (cwd.back() != '/')
        cwd += '/';
    EXPECT_EQ(S(CStringDyn("C:\\X\\Y").FullPath()), "C:\\X\\Y");
    EXPECT_EQ(S(CStringDyn("/abs/y").FullPath()), "/abs/y");
    EXPECT_EQ(S(CStringDyn("name.txt").FullPath()), cwd + "name.txt");
    // A drive letter without a separator after it is dropped, and the name is taken from the
    // current folder.
    EXPECT_EQ(S(CStringDyn("C:name.txt").FullPath()), cwd + "name.txt");
}

TEST(StringDyn, LengthTaggedFields) {
    CStringDyn record;
    record.AppendField("abc");
    record.AppendField("");
    // A field is written as ~length#text. The length decides where it ends, so marks inside the
    // text need no escaping: "x~1#y" has 5 characters and is stored as "~5#x~1#y".
    record.AppendField("x~1#y");
    EXPECT_EQ(S(record), "~3#abc~0#~5#x~1#y");
    EXPECT_TRUE(record.HasField());
    EXPECT_EQ(S(record.TakeField()), "abc");
    EXPECT_EQ(S(record), "~0#~5#x~1#y");
    EXPECT_EQ(S(record.TakeField()), "");
    EXPECT_EQ(S(record.TakeField()), "x~1#y");
    EXPECT_EQ(record.Length(), 0);
    EXPECT_FALSE(record.HasField());
    // Taking from an empty record gives an empty text, the same as a stored empty field; HasField
    // tells them apart.
    EXPECT_EQ(S(record.TakeField()), "");

    // A tag without '#' or without digits is not a field, and the text stays untouched. A length
    // beyond the text takes what is there, and 99999999 checks that a count too big for 16 bits
    // does not wrap to a small one.
    struct Case {
        const char* text;
        const char* field;
        const char* rest;
    } cases[] = {{"~3#abc~2#de", "abc", "~2#de"},
                 {"~3abc", "", "~3abc"},
                 {"~#abc", "", "~#abc"},
                 {"~9#ab", "ab", ""},
                 {"~99999999#ab", "ab", ""},
                 {"abc", "", "abc"}};
    for (const Case& c : cases) {
        CStringDyn s(c.text);
        EXPECT_EQ(S(s.TakeField()), c.field) << c.text;
        EXPECT_EQ(S(s), c.rest) << c.text;
    }
}

TEST(StringDyn, LongTextsUpToTheLimit) {
    CStringDyn s('a', CStringDyn::MaxLength);
    EXPECT_EQ(s.Length(), CStringDyn::MaxLength);
    EXPECT_EQ(s.Capacity(), 65408);
    // One more character is refused with a failure of the string limit,
    // and the string keeps its text.
    CStringDyn t('a', CStringDyn::MaxLength);
    // Caught by hand and not with EXPECT_THROW because the kind of the failure is checked too.
    try {
        t.AppendChar('b');
        ADD_FAILURE() << "the string passed its limit";
    } catch (const CBlockFailure& failure) {
        EXPECT_EQ(failure.Kind(), 1);
    }
    EXPECT_EQ(t.Length(), CStringDyn::MaxLength);
    EXPECT_EQ(t[CStringDyn::MaxLength - 1], 'a');
    // 70000 does not fit a 16-bit length; cut to 16 bits it would pass as 4464, so the check has
    // to come before any narrowing.
    EXPECT_THROW(CStringDyn::FromBytes(std::string(70000, 'x').data(), 70000), CBlockFailure);
}

TEST(StringDyn, StaticEmptyString) {
    // The shared empty string must still give a readable, NUL-terminated buffer, not a null
    // pointer.
    EXPECT_EQ(EmptyStringDyn().Length(), 0);
    EXPECT_STREQ(EmptyStringDyn().Data(), "");
}

} // namespace
