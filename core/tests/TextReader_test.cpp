/*
 * Checks how text files are cut into lines and written back, using real files in a scratch
 * directory, and then how the raw file class below them treats errors. The mode letter given on
 * opening decides the line ends: 't' takes a CR, an LF or the pair, 'b' ends at LF and keeps the
 * CR, 'm' does the reverse. A closed reader or file reopens at its old position on the next call.
 */
#include "core/FileSystem.h"
#include "core/TextReader.h"
#include "core/WinFile.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qztest::ScratchDir;

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

class TextReaderTest : public ::testing::Test {
protected:
    void SetUp() override { InitFileSystem(dir.Path().c_str()); }

    // Reading stops at the end in two ways: an empty line there means nothing was left and is not
    // added, while text there is a last line without a line end and is kept. So "a\nb" and
    // "a\nb\n" both give two lines.
    std::vector<std::string> Lines(const std::string& bytes, char mode) {
        dir.Write("t.txt", bytes);
        auto r = OpenTextFileRead(kDirBase, "t.txt", mode);
        EXPECT_TRUE(r);
        std::vector<std::string> lines;
        if (!r) return lines;
        // The bound stops a reader that would never report the end; it also caps the result at 100
        // lines.
        for (int guard = 0; guard < 100; ++guard) {
            CStringDyn line;
            r->ReadLine(line);
            if (r->IsEof() && line.Length() == 0) break;
            lines.push_back(S(line));
            if (r->IsEof()) break;
        }
        return lines;
    }
    ScratchDir dir;
};

TEST_F(TextReaderTest, LineEndsFollowTheMode) {
    using V = std::vector<std::string>;
    // The NUL case passes its length, 5, because the string would otherwise stop at the NUL. With
    // 79 x the CR is at offset 79 and the LF at 80; with 80 x both move on by one.
    struct Case {
        std::string what;
        char mode;
        std::string bytes;
        V lines;
    } cases[] = {
        {"CR-LF ends a line", 't', "a\r\nb", V{"a", "b"}},
        {"a lone LF ends a line", 't', "a\nb\r\n", V{"a", "b"}},
        {"a lone CR ends a line", 't', "a\rb\r\n", V{"a", "b"}},
        {"LF-only text", 't', "one\n\nthree\n", V{"one", "", "three"}},
        {"CR-only text", 't', "one\rtwo", V{"one", "two"}},
        {"a CR-LF pair is one line end", 't', "a\r\n\r\nb", V{"a", "", "b"}},
        {"LF mode keeps the CR", 'b', "a\r\nb\n", V{"a\r", "b"}},
        {"CR mode keeps the LF", 'm', "a\rb\n", V{"a", "b\n"}},
        {"a NUL ends a line", 't', std::string("ab\0cd", 5), V{"ab", "cd"}},
        {"an empty file gives nothing", 't', "", V{}},
        {"empty lines count", 'b', "\n\nx", V{"", "", "x"}},
        {"a CR-LF split over two chunks", 't', std::string(79, 'x') + "\r\ny",
         V{std::string(79, 'x'), "y"}},
        {"a CR-LF split after the CR", 't', std::string(80, 'x') + "\r\ny",
         V{std::string(80, 'x'), "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lines(c.bytes, c.mode), c.lines);
    }
}

// The 70000 characters come as three entries. The first two take at least 30000 each, so at most
// 10000 are left for the third, and "end" is the fourth.
TEST_F(TextReaderTest, LongLinesComeInPieces) {
    auto lines = Lines(std::string(70000, 'q') + "\r\nend\r\n", 't');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_GE(lines[0].size(), 30000u);
    EXPECT_LT(lines[0].size(), 30080u);
    EXPECT_GE(lines[1].size(), 30000u);
    EXPECT_EQ(lines[0].size() + lines[1].size() + lines[2].size(), 70000u);
    EXPECT_EQ(lines[3], "end");
}

TEST_F(TextReaderTest, WritesLineEndsOfItsMode) {
    struct Case {
        char mode;
        std::string expected;
    } cases[] = {{'t', "x\r\na\r\nb"}, {'b', "x\na\nb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto w = CreateTextFile(kDirBase, "out.txt", c.mode);
        ASSERT_TRUE(w);
        w->WriteLine("x");
        // The result counts the 3 characters given, although mode 't' stores 4 bytes for them.
        EXPECT_EQ(w->Write("a\nb", 3), 3);
        w.reset();
        EXPECT_EQ(ScratchDir::Read(dir / "out.txt"), c.expected);
    }
}

TEST_F(TextReaderTest, LargeFilesRoundTripThroughTheWindow) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
    auto w = CreateTextFile(kDirBase, "big.txt", 't');
    ASSERT_TRUE(w);
    w->WriteString(text.c_str());
    w.reset();
    auto r = OpenTextFileRead(kDirBase, "big.txt", 't');
    ASSERT_TRUE(r);
    std::string back;
    for (uint16_t c = r->GetChar(); c != CTextReader::kNoChar; c = r->GetChar()) {
        ASSERT_NE(c, '\r');
        back += static_cast<char>(c);
    }
    EXPECT_TRUE(r->IsEof());
    EXPECT_EQ(back, text);

    // Block reads cross window borders too.
    auto b = OpenTextFileRead(kDirBase, "big.txt", 'b');
    ASSERT_TRUE(b);
    b->Seek(10);
    std::string block(9000, '\0');
    EXPECT_EQ(b->Read(block.data(), 9000), 9000);
    std::string raw = ScratchDir::Read(dir / "big.txt");
    EXPECT_EQ(block, raw.substr(10, 9000));
}

TEST_F(TextReaderTest, ReopensAfterCloseAtTheSamePlace) {
    dir.Write("r.txt", "one\r\ntwo\r\n");
    auto r = OpenTextFileRead(kDirBase, "r.txt", 't');
    ASSERT_TRUE(r);
    CStringDyn line;
    r->ReadLine(line);
    // The first line took 5 bytes with its CR-LF; the next read goes on from there and ends at 10.
    r->Close();
    r->ReadLine(line);
    EXPECT_EQ(S(line), "two");
    EXPECT_EQ(r->Tell(), 10);

    // IsEof is true before the first read although the file has 10 bytes, so a loop must read
    // first and ask afterwards, as Lines does.
    CTextReader fresh((dir / "r.txt").c_str(), false, true, true);
    EXPECT_TRUE(fresh.IsEof());
    EXPECT_FALSE(OpenTextFileRead(kDirBase, "none.txt", 't'));
}

TEST(WinFileTest, ErrorsAreStickyAndEndsAreTold) {
    ScratchDir dir;
    dir.Write("w.bin", "abc");
    CWinFile f((dir / "w.bin").c_str(), false, true, true);
    f.Open();
    ASSERT_EQ(f.Error(), 0);
    char buf[8];
    uint16_t got = 99;
    f.Seek(3);
    f.ReadSome(buf, 8, got);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(f.Error(), 0);
    // At the end of the file ReadSome just reports 0 bytes, while Read, which gets none at all,
    // sets the error.
    f.Read(buf, 8);
    EXPECT_EQ(f.Error(), kFileErrRead);
    f.Seek(0);
    EXPECT_EQ(f.Tell(), -1); // nothing happens while in error
    f.ClearError();
    // The position is still 3: the Seek(0) made during the error was dropped, not put off.
    EXPECT_EQ(f.Tell(), 3);
    f.Seek(1);
    f.Read(buf, 8); // a short read is no error
    EXPECT_EQ(f.Error(), 0);
    EXPECT_EQ(f.Size(), 3);
    f.Close();
    EXPECT_TRUE(f.IsClosed());
    EXPECT_EQ(f.Tell(), 3); // reopened where it was
}

} // namespace
