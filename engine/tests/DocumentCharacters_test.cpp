// Characters Windows-1252 has no code for (an arrow, Greek and Cyrillic
// words inside the text) through whole documents: imported in every format,
// translated by the engine of the build's program folder in two pairs,
// both directions, and written back in the source's format. The characters
// come out as they went in, byte for byte, and the words around them are
// translated. A document whose full path is 200 characters goes the same
// way in every format. Documents made by LibreOffice and pandoc
// (tests/data/characters, with the script that made them) go there and
// back (English to Spanish or French and back to English) and are read by
// both programs, which find the same characters beyond Windows-1252 as in
// the source, and the same structure around them.
#include "engine/TransEngine.h"

#include "documents/MdfConvertFile.h"
#include "documents/tests/StructureCounts.h"
#include "engine/tests/DocumentEngineTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qztest::ScratchDir;

// UTF-8 of the characters the documents carry.
const std::string kArrow = "\xE2\x86\x92";
const std::string kGreek = "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82";  // logos
const std::string kCyrillic = "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE"; // slovo

struct TDirection {
    int32_t source, target;
    const char* name;
    // A sentence of the source language with the three inside it, and
    // words its translation holds: the arrow stands between the phrases as
    // a mark, which translate around it.
    std::string text;
    const char* translated;
};

const TDirection kDirections[] = {
    {qztest::kEnglishId, qztest::kSpanishId, "en-es",
     "The red house " + kArrow + " the green tree. The word " + kGreek + " and the word " + kCyrillic + " are old.",
     "La casa roja " "\xE2\x86\x92" " el"},
    {qztest::kSpanishId, qztest::kEnglishId, "es-en",
     "La casa roja " + kArrow + " el \xC3\xA1rbol verde. La palabra " + kGreek + " y la palabra " + kCyrillic +
         " son viejas.",
     "The red house " "\xE2\x86\x92" " the"},
    {qztest::kEnglishId, qztest::kFrenchId, "en-fr",
     "The red house " + kArrow + " the green tree. The word " + kGreek + " and the word " + kCyrillic + " are old.",
     "La maison rouge " "\xE2\x86\x92" " l'arbre"},
    {qztest::kFrenchId, qztest::kEnglishId, "fr-en",
     "La maison rouge " + kArrow + " l'arbre vert. Le mot " + kGreek + " et le mot " + kCyrillic + " sont vieux.",
     "The red house " "\xE2\x86\x92" " the"},
};

const char* const kExtensions[] = {"txt", "rtf", "html", "odt", "docx"};

// The characters of UTF-8 text that Windows-1252 has no code for, in
// order, each as its number.
std::vector<uint32_t> BeyondWindows1252(const std::string& utf8) {
    static const std::u32string kHigh = U"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152"
                                        U"\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161"
                                        U"\u203A\u0153\u017E\u0178";
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        uint32_t u = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + size_t(k) < utf8.size(); ++k)
            u = (u << 6) | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3F);
        i += size_t(extra) + 1;
        if (u >= 0x100 && kHigh.find(char32_t(u)) == std::u32string::npos) out.push_back(u);
    }
    return out;
}

class DocumentCharactersTest : public qztest::DocumentEngineTest {
protected:
    // A document of the format the extension names, made from UTF-8 text by
    // the library (text into MDF, MDF into the format).
    static void MakeDocument(const std::string& text, const std::string& path) {
        const std::string txt = path + ".src.txt", mdf = path + ".src.mdf";
        std::ofstream(txt, std::ios::binary) << text << "\n";
        ASSERT_EQ(MdfConvertFile(txt.c_str(), mdf.c_str()), 0);
        if (fs::path(path).extension() == ".txt") fs::copy_file(txt, path);
        else ASSERT_EQ(MdfConvertFile(mdf.c_str(), path.c_str()), 0) << path;
        fs::remove(txt);
        fs::remove(mdf);
    }

    // The document's text in UTF-8, through MDF and plain text.
    static std::string TextOf(const std::string& path) {
        const std::string mdf = path + ".check.mdf", txt = path + ".check.txt";
        EXPECT_EQ(MdfConvertFile(path.c_str(), mdf.c_str()), 0) << path;
        EXPECT_EQ(MdfConvertFile(mdf.c_str(), txt.c_str()), 0) << path;
        const std::string text = ScratchDir::Read(txt);
        fs::remove(mdf);
        fs::remove(txt);
        return text;
    }

    // Translates a file into another in the direction; the error the run
    // ended with (0 when it completed).
    static int32_t Translate(const TDirection& d, const std::string& source, const std::string& target) {
        const int32_t pair = s_engine->FindPair(d.source, d.target);
        EXPECT_GE(pair, 0) << d.name;
        const int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, pair);
        EXPECT_EQ(s_engine->StartDocumentConvert(session, CStr16(source.c_str()), CStr16(target.c_str())), 0);
        int32_t answer = 0;
        for (int step = 0; step < 1000 && answer != 100 && answer != -1; ++step)
            answer = s_engine->DocumentConvert(session);
        const int32_t error = answer == 100 ? 0 : std::max<int32_t>(1, s_engine->TakeError(session));
        (void)s_engine->EndDocumentConvert(session);
        s_engine->CloseSession(session);
        return error;
    }

    // Makes, translates and checks one document in every direction.
    void CheckEveryDirection(const std::string& folder, const std::string& stem, const std::string& ext) {
        for (const TDirection& d : kDirections) {
            SCOPED_TRACE(std::string(d.name) + " " + ext);
            const std::string source = folder + "/" + stem + "." + ext;
            const std::string target = folder + "/" + stem + "-out." + ext;
            MakeDocument(d.text, source);
            ASSERT_EQ(Translate(d, source, target), 0);
            const std::string out = TextOf(target);
            for (const std::string& kept : {" " + kArrow + " ", " " + kGreek + " ", " " + kCyrillic + " "})
                EXPECT_NE(out.find(kept), std::string::npos) << out;
            EXPECT_NE(out.find(d.translated), std::string::npos) << out;
            EXPECT_EQ(out.find('?'), std::string::npos) << out;
            // Formats that keep text as it is hold the characters' own UTF-8.
            if (ext == "txt" || ext == "html") {
                const std::string bytes = ScratchDir::Read(target);
                for (const std::string& kept : {kArrow, kGreek, kCyrillic})
                    EXPECT_NE(bytes.find(kept), std::string::npos) << bytes;
            }
            fs::remove(source);
            fs::remove(target);
        }
    }

    qztest::ScratchDir m_dir;
};

TEST_F(DocumentCharactersTest, KeptThroughTranslationInEveryFormat) {
    for (const char* ext : kExtensions) CheckEveryDirection(m_dir.Path(), "chars", ext);
}

// A full path of 200 characters (more than fit the 128-byte buffers of old)
// is opened, translated and saved whole in every format.
TEST_F(DocumentCharactersTest, DocumentWithALongPath) {
    std::string folder = m_dir.Path();
    const size_t fileLength = std::string("/chars-out.docx").size();
    while (folder.size() + fileLength < 200)
        folder += "/" + std::string(std::min<size_t>(50, 200 - fileLength - folder.size() - 1), 'd');
    while (folder.size() + fileLength < 200) folder += 'e';
    ASSERT_TRUE(fs::create_directories(folder));
    ASSERT_EQ((folder + "/chars-out.docx").size(), 200u);
    for (const char* ext : kExtensions) {
        const TDirection& d = kDirections[0];
        SCOPED_TRACE(ext);
        const std::string source = folder + "/chars." + ext;
        const std::string target = folder + "/chars-out." + ext;
        MakeDocument(d.text, source);
        ASSERT_EQ(Translate(d, source, target), 0);
        EXPECT_NE(TextOf(target).find(d.translated), std::string::npos);
    }
}

// The fixtures of LibreOffice and pandoc, English, into Spanish and
// French and back into English, in a folder whose path makes each file's
// 200 characters long. pandoc reads every output but the RTF file, and
// LibreOffice converts each into a Word file for pandoc to read; both find
// the source's characters beyond Windows-1252 in the same order.
TEST_F(DocumentCharactersTest, OfficeDocumentsThereAndBack) {
    for (const char* tool : {"pandoc", "soffice"}) {
        if (!ToolOnPath(tool)) GTEST_SKIP() << "SKIPPED: " << tool << " is not installed";
    }
    const char* const fixtures[] = {"characters-pandoc.html", "characters-pandoc.odt", "characters-pandoc.docx",
                                    "characters-lo.docx",     "characters-lo.odt",     "characters-lo.rtf"};
    std::string folder = m_dir.Path() + "/";
    // LibreOffice names its Word file after the stem: each file's stem
    // holds its extension.
    auto named = [](const std::string& fixture) {
        const fs::path path(fixture);
        return path.stem().string() + "-" + path.extension().string().substr(1) + path.extension().string();
    };
    while (folder.size() + named("characters-pandoc.docx").size() + 3 < 200) folder += 'p';
    ASSERT_TRUE(fs::create_directories(folder));
    const TDirection& toSpanish = kDirections[0];
    const TDirection& fromSpanish = kDirections[1];
    const TDirection& toFrench = kDirections[2];
    const TDirection& fromFrench = kDirections[3];
    struct TRun {
        std::string name, file;
        bool pandocReads;
    };
    std::vector<TRun> runs;
    for (const char* fixture : fixtures) {
        const std::string source = folder + "en-" + named(fixture);
        fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/characters/" + fixture, source);
        const bool pandocReads = fs::path(fixture).extension() != ".rtf";
        runs.push_back({std::string("source ") + fixture, source, pandocReads});
        for (const auto& [there, back, code] : {std::tuple{&toSpanish, &fromSpanish, "es"},
                                                std::tuple{&toFrench, &fromFrench, "fr"}}) {
            const std::string middle = folder + code + "-" + named(fixture);
            const std::string home = folder + code + "-en-" + named(fixture);
            ASSERT_EQ(Translate(*there, source, middle), 0) << fixture;
            ASSERT_EQ(Translate(*back, middle, home), 0) << fixture;
            runs.push_back({std::string(there->name) + " " + fixture, middle, pandocReads});
            runs.push_back({std::string(there->name) + " and back " + fixture, home, pandocReads});
        }
    }
    ASSERT_EQ((folder + "en-" + named("characters-pandoc.docx")).size(), 200u);
    std::vector<std::string> all;
    for (const TRun& r : runs) all.push_back(r.file);
    const std::string lo = m_dir.Path() + "/lo";
    ASSERT_TRUE(ConvertWithLibreOffice(m_dir.Path() + "/lo-profile", lo, all));

    auto plain = [&](const std::string& file) {
        const std::string txt = m_dir.Path() + "/plain.txt";
        EXPECT_TRUE(RunTool({"pandoc", file, "-t", "plain", "-o", txt})) << file;
        const std::string text = ScratchDir::Read(txt);
        fs::remove(txt);
        return text;
    };
    const std::vector<uint32_t> expected = BeyondWindows1252(plain(std::string(QZ_TEST_DATA_DIR) + "/characters/characters-pandoc.docx"));
    ASSERT_EQ(expected.size(), 33u);
    std::string table = "characters beyond Windows-1252 (source " + std::to_string(expected.size()) + ")\n";
    std::string structure;
    std::vector<std::string> problems;
    TStructureCounts sourceByPandoc, sourceByLibreOffice;
    for (const TRun& r : runs) {
        SCOPED_TRACE(r.name);
        const std::vector<uint32_t> byLibreOffice = BeyondWindows1252(plain(LibreOfficeWordFile(lo, r.file)));
        EXPECT_EQ(byLibreOffice, expected);
        std::string line = "  " + r.name + ": LibreOffice " + std::to_string(byLibreOffice.size());
        if (r.pandocReads) {
            const std::vector<uint32_t> byPandoc = BeyondWindows1252(plain(r.file));
            EXPECT_EQ(byPandoc, expected);
            line += ", pandoc " + std::to_string(byPandoc.size());
        }
        table += line + "\n";
        // The structure around the characters stays as it was.
        TStructureCounts byPandoc, byWord;
        EXPECT_TRUE(PandocStructure(LibreOfficeWordFile(lo, r.file), byWord));
        if (r.pandocReads) {
            EXPECT_TRUE(PandocStructure(r.file, byPandoc));
        }
        if (r.name.rfind("source ", 0) == 0) {
            sourceByPandoc = byPandoc;
            sourceByLibreOffice = byWord;
            continue;
        }
        if (r.pandocReads) structure += CompareStructure(r.name + " (pandoc)", sourceByPandoc, byPandoc, 0, problems);
        structure += CompareStructure(r.name + " (LibreOffice, then pandoc)", sourceByLibreOffice, byWord, 0, problems);
    }
    std::printf("%s%s", table.c_str(), structure.c_str());
    EXPECT_EQ(problems, std::vector<std::string>{});
}

} // namespace
