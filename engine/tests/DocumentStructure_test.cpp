// Documents made by LibreOffice and pandoc (tests/data/structure, with the
// script that made them), translated from English into Spanish by the
// engine loaded from the build's program folder and written back in their
// own format, then read by real office software: pandoc reads source and
// output directly where it reads the format well, and LibreOffice converts
// both into Word files in one run, which pandoc reads. The structure counts
// (headings by level, list items by kind, table rows and cells, links with
// their targets and whether their text is the address, pictures, footnotes,
// superscripts and subscripts) of the output equal the source's, or differ
// only in what the conversion reported as kept only as text. The code
// blocks, which pandoc does not see in every format, are read back by the
// library: the output's are the source's, character for character. Without
// pandoc or LibreOffice the test is skipped and says so.
//
// QZ_STRUCTURE_DOCS (paths separated by ':') adds documents of one's own:
// their table is printed, nothing is asserted about them.
#include "engine/tests/DocumentConvertFixture.h"

#include "documents/DocStructure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text of each code block of an MDF file, in order: the text of its
// paragraphs (those tagged "pV" with the block's number) without codes,
// joined by line breaks.
std::vector<std::string> CodeBlocks(const std::string& mdf) {
    std::vector<std::string> blocks;
    std::string last;
    for (size_t at = mdf.find("<pa1"); at != std::string::npos;) {
        const size_t next = mdf.find("<pa1", at + 4);
        const std::string paragraph = mdf.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next;
        const size_t tag = paragraph.find("<pV1");
        if (tag == std::string::npos) {
            last.clear();
            continue;
        }
        const std::string number = paragraph.substr(tag, paragraph.find('>', tag) - tag);
        std::string text;
        for (size_t i = paragraph.find('>', tag) + 1; i < paragraph.size(); ++i) {
            if (paragraph[i] == '<') i = paragraph.find('>', i);
            else text += paragraph[i];
            if (i == std::string::npos) break;
        }
        if (number == last) blocks.back() += "\n" + text;
        else blocks.push_back(text);
        last = number;
    }
    return blocks;
}


struct TFixture {
    const char* file;
    // pandoc reads the format well enough to count it directly.
    bool pandocReads;
};

const TFixture kFixtures[] = {
    {"sample-pandoc.html", true}, {"sample-pandoc.odt", true}, {"sample-pandoc.docx", true},
    {"sample-lo.docx", true},     {"sample-lo.odt", true},     {"sample-lo.rtf", false},
};

class DocumentStructureTest : public CDocumentConvertTest {
protected:
    DocumentStructureTest() : CDocumentConvertTest({"pandoc", "soffice"}) {}

    // The counts as pandoc reads them, with the code blocks as the library
    // reads them.
    static TStructureCounts Counts(const std::string& file) {
        TStructureCounts counts;
        EXPECT_TRUE(PandocStructure(file, counts)) << file;
        if (const size_t blocks = ReadCodeBlocks(file).size()) counts.n["code blocks"] = static_cast<int>(blocks);
        return counts;
    }

    static std::vector<std::string> ReadCodeBlocks(const std::string& file) {
        const std::string mdf = file + ".code.mdf";
        EXPECT_EQ(MdfConvertFile(file.c_str(), mdf.c_str()), 0) << file;
        const std::vector<std::string> blocks = CodeBlocks(qztest::WithoutLooks(qztest::ScratchDir::Read(mdf)));
        fs::remove(mdf);
        return blocks;
    }

};

TEST_F(DocumentStructureTest, TranslatedDocumentsKeepTheirStructure) {
    struct TRun {
        std::string name, source, output;
        bool pandocReads, assert;
        uint16_t reported;
    };
    std::vector<TRun> runs;
    // LibreOffice names its Word file after the stem: each file's stem
    // holds its extension, so that no two of them share one.
    auto named = [](const std::string& file) {
        const fs::path path(file);
        return path.stem().string() + "-" + path.extension().string().substr(1) + path.extension().string();
    };
    for (const TFixture& f : kFixtures) {
        TRun r{f.file, Path("src-" + named(f.file)), Path("out-" + named(f.file)), f.pandocReads, true, 0};
        fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/structure/" + f.file, r.source);
        runs.push_back(r);
    }
    if (const char* extra = std::getenv("QZ_STRUCTURE_DOCS")) {
        std::stringstream list(extra);
        int n = 0;
        for (std::string file; std::getline(list, file, ':');) {
            if (file.empty()) continue;
            const std::string name = "own" + std::to_string(++n) + "-" + named(fs::path(file).filename().string());
            const std::string ext = fs::path(file).extension().string();
            TRun r{file, Path("src-" + name), Path("out-" + name), ext != ".rtf", false, 0};
            fs::copy_file(file, r.source);
            runs.push_back(r);
        }
    }
    std::vector<std::string> all;
    for (TRun& r : runs) {
        r.reported = Translate(r.source, r.output);
        // These documents hold nothing the library keeps only as text; they
        // come out in Spanish, accented letters and code as they were.
        if (r.assert) {
            EXPECT_EQ(r.reported, 0) << r.name;
            const std::string mdf = r.output + ".mdf";
            ASSERT_EQ(MdfConvertFile(r.output.c_str(), mdf.c_str()), 0) << r.name;
            const std::string text = qztest::WithoutLooks(qztest::ScratchDir::Read(mdf));
            fs::remove(mdf);
            // Addresses whose text changes formatting inside them come back
            // whole in their links (their bold or italic part as it was, or
            // none).
            std::string unformatted = text;
            for (const char* code : {"<ca1l1>", "<ca1l0>", "<cb1l1>", "<cb1l0>"})
                for (std::size_t at = unformatted.find(code); at != std::string::npos; at = unformatted.find(code, at))
                    unformatted.erase(at, std::strlen(code));
            for (const char* expected : {"<cH1s\"https://lists.debian.org/debian-user/\">https://lists.debian.org/debian-user/",
                                         "<cH1s\"mailto:debian-user@lists.debian.org\">debian-user@lists.debian.org"})
                EXPECT_NE(unformatted.find(expected), std::string::npos) << r.name << ": " << expected << "\n" << text;
            for (const char* expected : {"Casa roja", "Peque\xF1o", "apt-get install foo", "https://fsf.org/"})
                EXPECT_NE(text.find(expected), std::string::npos) << r.name << ": " << expected << "\n" << text;
            // The code block and the preformatted text, as written.
            const std::vector<std::string> code = ReadCodeBlocks(r.source);
            EXPECT_EQ(code, (std::vector<std::string>{
                                "$ diff -u file.old file.new \\062file.patch\nSection: perl\nPriority:\toptional",
                                "# dpkg-reconfigure locales\n  Package:   hello   (2.10)"}))
                << r.name;
            EXPECT_EQ(ReadCodeBlocks(r.output), code) << r.name;
        }
        all.push_back(r.source);
        all.push_back(r.output);
    }
    ASSERT_TRUE(ConvertWithLibreOffice(Path("lo-profile"), Path("lo"), all));

    std::string table;
    std::vector<std::string> problems, ignored;
    for (const TRun& r : runs) {
        std::vector<std::string>& found = r.assert ? problems : ignored;
        if (r.pandocReads)
            table += CompareStructure(r.name + " (pandoc)", Counts(r.source), Counts(r.output), r.reported, found);
        table += CompareStructure(r.name + " (LibreOffice, then pandoc)",
                                  Counts(LibreOfficeWordFile(Path("lo"), r.source)),
                                  Counts(LibreOfficeWordFile(Path("lo"), r.output)), r.reported, found);
    }
    std::printf("%s", table.c_str());
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
