// Whole documents translated by the engine loaded from the build's program
// folder, through the conversion library of that folder: operations 31 to
// 33 with their progress, and the formatting kept from source to output.
#include "engine/TransEngine.h"

#include "core/CodeConvert.h"
#include "core/FileSystem.h"
#include "documents/DocStructure.h"
#include "documents/MdfConvertFile.h"
#include "documents/MdfStyleTable.h"
#include "documents/tests/StructureCounts.h"
#include "engine/EngineConvDoc.h"
#include "engine/tests/DocumentEngineTest.h"
#include "platform/convert/tests/PageCounts.h"
#include "model/NodeHandle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qztest::ScratchDir;

class DocumentConvertTest : public qztest::DocumentEngineTest {
protected:
    void SetUp() override {
        OpenEnglishSpanish(m_session);
    }
    void TearDown() override { s_engine->CloseSession(m_session); }

    std::string Path(const std::string& name) const {
        return (fs::path(m_dir.Path()) / name).string();
    }

    // Runs a conversion to its end; the progress answers in order.
    std::vector<int32_t> Convert(const std::string& source, const std::string& target) {
        EXPECT_EQ(s_engine->StartDocumentConvert(m_session, CStr16(source.c_str()),
                                                 CStr16(target.c_str())),
                  0);
        std::vector<int32_t> progress;
        for (int step = 0; step < 1000; ++step) {
            const int32_t answer = s_engine->DocumentConvert(m_session);
            progress.push_back(answer);
            if (answer == 100 || answer == -1 || answer == 7501) break;
        }
        return progress;
    }

    // The MDF text of a file, through the library.
    // The MDF text of a document file, without the codes of the page's
    // pairs (`cR1`, where each text stood in its page's markup), which only
    // a write-back into the page reads.
    std::string AsMdf(const std::string& file) {
        const std::string mdf = Path("check.mdf");
        EXPECT_EQ(MdfConvertFile(file.c_str(), mdf.c_str()), 0) << file;
        const std::string text = qztest::WithoutLooks(ScratchDir::Read(mdf));
        fs::remove(mdf);
        return text;
    }

    // An HTML page written in the format of the extension (through the
    // library's MDF), translated whole by the session's direction: the
    // translation's MDF text; empty when a step failed.
    std::string TranslatedIn(const std::string& html, const std::string& extension) {
        const std::string page = Path("page.html"), mdf = Path("page.mdf");
        const std::string source = Path("source." + extension), target = Path("target." + extension);
        std::ofstream(page, std::ios::binary) << html;
        EXPECT_EQ(MdfConvertFile(page.c_str(), mdf.c_str()), 0);
        if (extension != "html") EXPECT_EQ(MdfConvertFile(mdf.c_str(), source.c_str()), 0);
        else fs::copy_file(page, source, fs::copy_options::overwrite_existing);
        fs::remove(mdf);
        const std::vector<int32_t> progress = Convert(source, target);
        EXPECT_FALSE(progress.empty());
        if (progress.empty() || progress.back() != 100) return std::string();
        return AsMdf(target);
    }

    // Runs a conversion to its end; the structure it reported as kept only
    // as text.
    uint16_t Simplified(const std::string& source, const std::string& target) {
        const std::vector<int32_t> progress = Convert(source, target);
        EXPECT_TRUE(!progress.empty() && progress.back() == 100) << source;
        return s_engine->SimplifiedConversion(m_session);
    }

    int32_t m_session = -1;
    qztest::ScratchDir m_dir;
};

constexpr const char* kHtml =
    "<html><head><title>Doc</title></head><body>"
    "<p>The <b>red</b> house.</p><p>My house is big.</p><p><i>The new book.</i></p>"
    "</body></html>";

TEST_F(DocumentConvertTest, EachFormatComesBackInSpanishWithItsFormatting) {
    std::ofstream(Path("source.html"), std::ios::binary) << kHtml;
    // The other formats are made from the same text by the library.
    const std::string mdf = Path("source.mdf");
    ASSERT_EQ(MdfConvertFile(Path("source.html").c_str(), mdf.c_str()), 0);
    for (const char* extension : {"docx", "rtf"})
        ASSERT_EQ(MdfConvertFile(mdf.c_str(), Path(std::string("source.") + extension).c_str()), 0);
    fs::remove(mdf);

    for (const char* extension : {"html", "docx", "rtf"}) {
        SCOPED_TRACE(extension);
        const std::string source = Path(std::string("source.") + extension);
        const std::string target = Path(std::string("target.") + extension);
        const std::vector<int32_t> progress = Convert(source, target);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), 10);
        EXPECT_EQ(progress.back(), 100);
        for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
        EXPECT_EQ(progress[progress.size() - 2], 90);
        EXPECT_EQ(s_engine->TakeError(m_session), 0);

        const std::string in = AsMdf(source);
        const std::string out = AsMdf(target);
        EXPECT_NE(out.find("casa"), std::string::npos) << out;
        EXPECT_NE(out.find("libro nuevo"), std::string::npos) << out;
        EXPECT_NE(out.find("grande"), std::string::npos) << out;
        EXPECT_EQ(out.find("house"), std::string::npos) << out;
        // Bold and italic of the source are in the output too.
        for (const char* code : {"<cb1", "<ca1"}) {
            EXPECT_EQ(in.find(code) != std::string::npos, out.find(code) != std::string::npos)
                << code << "\n" << in << "\n" << out;
        }
    }
}

// Character formatting covers the translation of the formatted words only,
// and addresses, options and code come through as they were written.
TEST_F(DocumentConvertTest, FormattingStaysOnItsWordsAndCodeAsWritten) {
    struct TCase {
        const char* html;       // one paragraph
        const char* expected;   // in the output's MDF
        const char* forbidden;  // nowhere in it
    } const cases[] = {
        // (The unknown word keeps the marks the session's option gives it.)
        {"<b>apt-cdrom</b> to use a disc.", "<ca1l1>[apt-cdrom]<ca1l0> para", "para<ca1l0>"},
        {"Use the <b>apt-cdrom</b> command.", "<ca1l1>[apt-cdrom]<ca1l0>.", "]."},
        {"The <i>red</i> house is big.", "<cb1l1>roja<cb1l0> ", "roja <cb1l0>"},
        {"Read the manual at <a href=\"https://fsf.org/\">https://fsf.org/</a>.",
         "<cH1s\"https://fsf.org/\">https://fsf.org/<cH1s\"\">.", "fsf.org /"},
        {"Read the manual at https://fsf.org/.", "https://fsf.org/.", "fsf.org /"},
        {"Run <code>apt-get install foo</code> with the <code>--yes</code> option.",
         "<cV1l1>apt-get install foo<cV1l0>", "obtiene"},
        {"Use the --verbose option.", "--verbose", "detallad"},
        {"Run <code>ls -l</code> now, <b>then</b> stop.", "ls -l<", "ls -l ahora"},
        // A link whose text is its address keeps it whole, an e-mail one too.
        {"The list is at <a href=\"https://db.debian.org/\">https://db.debian.org/</a>.",
         "<cH1s\"https://db.debian.org/\">https://db.debian.org/<cH1s\"\">.", "db.debian.org /"},
        {"Write to <a href=\"mailto:debian-user@lists.debian.org\">debian-user@lists.debian.org</a>.",
         "<cH1s\"mailto:debian-user@lists.debian.org\">debian-user@lists.debian.org<cH1s\"\">.", "debian-usuario"},
        // Raised and lowered text stays a number of its own.
        {"There are 2<sup>64</sup> addresses.", "2<cP1n0001>64<cP1n0000>", "264"},
        {"Water is H<sub>2</sub>O.", "<cP1n0002>2<cP1n0000>O", "H2O"},
        // A permalink of a sign ends its text, glued or not, out of the
        // sentence's words.
        {"User guide<a href=\"#g\">&para;</a>", "usuario<cH1s\"#g\">\xB6", "\xB6 de"},
        {"User guide <a href=\"#g\">&para;</a>", "usuario <cH1s\"#g\">\xB6", "Guide"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.html);
        std::ofstream(Path("f.html"), std::ios::binary)
            << "<html><body><p>" << c.html << "</p></body></html>";
        const std::vector<int32_t> progress = Convert(Path("f.html"), Path("f-es.html"));
        ASSERT_FALSE(progress.empty());
        ASSERT_EQ(progress.back(), 100);
        const std::string out = AsMdf(Path("f-es.html"));
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        EXPECT_EQ(out.find(c.forbidden), std::string::npos) << out;
    }
}

TEST_F(DocumentConvertTest, ProgressOfATwoRecordDocument) {
    std::ofstream(Path("two.txt"), std::ios::binary) << "The red house.";
    const std::vector<int32_t> progress = Convert(Path("two.txt"), Path("out.txt"));
    // A text document has the section record and one sentence.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 10);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_NE(ScratchDir::Read(Path("out.txt")).find("La casa roja."), std::string::npos)
        << ScratchDir::Read(Path("out.txt"));
}

TEST_F(DocumentConvertTest, ErrorsEndTheConversion) {
    // Nothing started.
    EXPECT_EQ(s_engine->DocumentConvert(m_session), 7501);
    EXPECT_EQ(s_engine->TakeError(m_session), 7501);
    EXPECT_EQ(s_engine->EndDocumentConvert(m_session), 7501);
    // A source the library cannot read: its code, then idle again.
    const std::vector<int32_t> progress = Convert(Path("missing.docx"), Path("out.docx"));
    EXPECT_EQ(progress, std::vector<int32_t>{-1});
    EXPECT_NE(s_engine->TakeError(m_session), 0);
    EXPECT_EQ(s_engine->EndDocumentConvert(m_session), 7501);
    // A target path longer than the system takes is refused, never cut.
    std::ofstream(Path("short.txt"), std::ios::binary) << "The red house.";
    const std::string longTarget = Path(std::string(300, 'x') + ".txt");
    const std::vector<int32_t> refused = Convert(Path("short.txt"), longTarget);
    EXPECT_EQ(refused.back(), -1);
    EXPECT_EQ(s_engine->TakeError(m_session), MDF_STG_E_INVALIDNAME);
    EXPECT_FALSE(fs::exists(Path(std::string(255, 'x'))));
    // Invalid sessions.
    EXPECT_EQ(s_engine->StartDocumentConvert(-5, CStr16("a"), CStr16("b")), -1);
    EXPECT_EQ(s_engine->DocumentConvert(9999), -1);
}

// The words no dictionary holds, names among them, carry the marks of the
// option "Unfound Word Marker" alike in the plain translation, in the
// detailed one (the project window's Translate and Interactive) and in a
// whole document; with "None" none of them has marks.
TEST_F(DocumentConvertTest, UnknownWordsAreMarkedAlikeOnEveryPath) {
    const auto chooseMarker = [&](const char* value) {
        for (int32_t i = 0; i < s_engine->OptionCount(m_session); ++i)
            if (StrDynFromStr16(s_engine->OptionName(m_session, i)) == "Unfound Word Marker")
                s_engine->SetOptionByName(m_session, i, CStr16(value));
    };
    const auto plain = [&](const char* text) {
        return std::string(StrDynFromStr16(s_engine->Translate(m_session, CStr16(text))).c_str());
    };
    const auto detailed = [&](const char* text) {
        TMdfRecordCodes codes;
        CMdfStyleTable styles;
        CMdfTagList carried;
        const CSentencePairList tokens =
            MdfSplit(codes, styles, [&](const CStringDyn& word) { return s_engine->IsKnownSourceWord(m_session, word); },
                     carried, CStringDyn(text));
        s_engine->TranslateDetailed(m_session, tokens, CTranslationRecord(), CNodeHandle());
        EXPECT_EQ(s_engine->RunDetailed(m_session), 1) << text;
        return std::string(MdfJoin(codes, s_engine->DetailedResults(m_session), s_engine->DetailedRecord(m_session),
                                   CStringDyn("["), CStringDyn("]"), s_engine->TargetWordTest(m_session))
                               .c_str());
    };
    const auto document = [&](const char* text) {
        std::ofstream(Path("unknown.txt"), std::ios::binary) << text;
        EXPECT_EQ(Convert(Path("unknown.txt"), Path("unknown-out.txt")).back(), 100) << text;
        return ScratchDir::Read(Path("unknown-out.txt"));
    };
    const struct {
        const char* source;
        std::vector<const char*> marked;
    } cases[] = {
        {"The zorblaxq is big.", {"zorblaxq"}},
        {"The Blorptang is big.", {"Blorptang"}},
        // Two unknown words (capitalised in a row they would be a name,
        // which is kept as written and not marked).
        {"The zorblaxq and the blorptang are big.", {"zorblaxq", "blorptang"}},
    };
    chooseMarker("[]");
    for (const auto& c : cases) {
        const std::string a = plain(c.source), b = detailed(c.source), d = document(c.source);
        for (const char* word : c.marked) {
            const std::string mark = std::string("[") + word + "]";
            EXPECT_NE(a.find(mark), std::string::npos) << c.source << " => " << a;
            EXPECT_NE(b.find(mark), std::string::npos) << c.source << " => " << b;
            EXPECT_NE(d.find(mark), std::string::npos) << c.source << " => " << d;
        }
        // The detailed text also marks the word red.
        EXPECT_NE(b.find("<cz1l1>"), std::string::npos) << b;
    }
    chooseMarker("None");
    for (const auto& c : cases) {
        const std::string a = plain(c.source), d = document(c.source);
        EXPECT_EQ(a.find('['), std::string::npos) << a;
        EXPECT_EQ(d.find('['), std::string::npos) << d;
        for (const char* word : c.marked)
            EXPECT_NE(a.find(word), std::string::npos) << a;
    }
}

// A translated piece's backslashes and angle brackets would read as codes
// in the stored record: they are written as their numbered escapes, and a
// piece without them is written as it is.
TEST(EngineConvDoc, MarkupCharactersOfTheTranslationAreEscaped) {
    const struct {
        const char* piece;
        const char* written;
    } cases[] = {
        {"casa", "casa"},
        {"a<b", "a\\060b"},
        {"c>d", "c\\062d"},
        {"C:\\Temp", "C:\\092Temp"},
        {"<\\>", "\\060\\092\\062"},
        {"\\060", "\\092060"},
        {"", ""},
    };
    for (const auto& c : cases) {
        CSentencePairList results;
        results.Append(CStringDyn(c.piece), CStringDyn());
        const CStringDyn joined = MdfJoin(TMdfRecordCodes(), results, std::vector<bool>(), CStringDyn(), CStringDyn());
        EXPECT_EQ(std::string(joined.IsEmpty() ? "" : joined.c_str()), c.written) << c.piece;
    }
}

// A word no source word gave (empty formatting) between two words stands in
// the pairs of the original document both of them stand in: between two
// links in neither, between two looks inside a link in the link, never in
// the pair of the word before it alone.
TEST(EngineConvDoc, AnAddedWordTakesThePairsItsNeighboursShare) {
    const struct {
        const char* before;
        const char* after;
        const char* joined;
    } cases[] = {
        {"<cR1n0001>", "<cR1n0002>", "<cR1n0001>gran<cR1n0000> la <cR1n0002>casa"},
        {"<cR1n0001n0002>", "<cR1n0001n0003>", "<cR1n0001n0002>gran<cR1n0001> la <cR1n0001n0003>casa"},
        {"<cR1n0001n0002>", "<cR1n0001n0002>", "<cR1n0001n0002>gran la casa"},
        {"<cR1n0001>", "<cR1n0000>", "<cR1n0001>gran<cR1n0000> la casa"},
        {"<cR1n0000>", "<cR1n0004n0001>", "<cR1n0000>gran la <cR1n0004n0001>casa"},
        {"<cR1n0001n0002>", "<cR1n0003>", "<cR1n0001n0002>gran<cR1n0000> la <cR1n0003>casa"},
    };
    for (const auto& c : cases) {
        CSentencePairList results;
        results.Append(CStringDyn("gran"), CStringDyn(c.before) + CStringDyn("<cJ1l0>"));
        results.Append(CStringDyn("la"), CStringDyn());
        results.Append(CStringDyn("casa"), CStringDyn(c.after) + CStringDyn("<cJ1l0>"));
        const CStringDyn joined = MdfJoin(TMdfRecordCodes(), results, std::vector<bool>(), CStringDyn(), CStringDyn());
        EXPECT_EQ(std::string(joined.c_str()), c.joined) << c.before << " " << c.after;
    }
}

TEST(EngineConvDoc, OuterCodesAndVisibleText) {
    struct TCase {
        const char* text;
        const char* leading;
        const char* core;
        const char* trailing;
        bool visible;
    } const cases[] = {
        {"<pa1n1024> Hello <cb1l1>world<cb1l0>. <cz1l0>", "<pa1n1024> ",
         "Hello <cb1l1>world<cb1l0>.", " <cz1l0>", true},
        {"<pa1n1024>  <x>", "<pa1n1024>  <x>", "", "", false},
        {"plain", "", "plain", "", true},
        {" \t", " \t", "", "", false},
    };
    for (const TCase& c : cases) {
        CStringDyn leading, core, trailing;
        SplitOuterCodes(CStringDyn(c.text), leading, core, trailing);
        EXPECT_EQ(std::string(leading.c_str() ? leading.c_str() : ""), c.leading) << c.text;
        EXPECT_EQ(std::string(core.IsEmpty() ? "" : core.c_str()), c.core) << c.text;
        EXPECT_EQ(std::string(trailing.IsEmpty() ? "" : trailing.c_str()), c.trailing) << c.text;
        EXPECT_EQ(HasVisibleText(CStringDyn(c.text)), c.visible) << c.text;
    }
    EXPECT_EQ(std::string(CollectCodes(CStringDyn("a<x>b<y z>c")).c_str()), "<x><y z>");
}

} // namespace

// Code formatting covers the code only, in every format: the translated
// words after it are in the text's own face.
TEST_F(DocumentConvertTest, CodeFormattingEndsWithTheCode) {
    for (const char* extension : {"odt", "docx", "rtf", "html"}) {
        SCOPED_TRACE(extension);
        const std::string out = TranslatedIn(
            "<html><body><p>The <code>ln -s target link-name</code> command makes a link.</p></body></html>",
            extension);
        const size_t code = out.find("ln -s target link-name");
        const size_t after = out.find("hace", code);
        ASSERT_NE(code, std::string::npos) << out;
        ASSERT_NE(after, std::string::npos) << out;
        const std::string between = out.substr(code, after - code);
        EXPECT_TRUE(between.find("<ec1>") != std::string::npos || between.find("<cV1l0>") != std::string::npos)
            << out;
    }
}

// A document of every format with a code block, preformatted text, raised
// and lowered text, links whose text is the address (part of it in bold or
// italics in two of them), bullets inside a numbered list and a code block
// inside a list item, translated both ways between English and Spanish and
// between English and French: the code comes back character for character,
// each address whole inside its link, and the rest of the structure with it.
TEST_F(DocumentConvertTest, CodeAndStructureInBothDirectionsOfTwoPairs) {
    struct TDirection {
        int32_t source, target;
        const char* prose;  // a sentence in the source language
    } const directions[] = {
        {qztest::kEnglishId, qztest::kSpanishId, "The red house is big."},
        {qztest::kSpanishId, qztest::kEnglishId, "La casa roja es grande."},
        {qztest::kEnglishId, qztest::kFrenchId, "The red house is big."},
        {qztest::kFrenchId, qztest::kEnglishId, "La maison rouge est grande."},
    };
    const std::string code = "$ diff -u file.old file.new &gt;file.patch\nSection: perl\nPriority:\toptional";
    const std::string mdfCode = "$ diff -u file.old file.new \\062file.patch\nSection: perl\nPriority:\toptional";
    const std::string itemCode = "$ apt install  foo\n  Section: perl\tnow";
    for (const TDirection& d : directions) {
        SCOPED_TRACE(d.prose);
        const int32_t pair = s_engine->FindPair(d.source, d.target);
        ASSERT_GE(pair, 0);
        s_engine->SelectPair(m_session, pair);
        std::ostringstream html;
        html << "<html><body><p>" << d.prose << "</p><pre><code>" << code << "</code></pre><p>" << d.prose
            << " 2<sup>64</sup>, H<sub>2</sub>O, <a href=\"https://db.debian.org/\">https://db.debian.org/</a>, "
               "<a href=\"mailto:debian-user@lists.debian.org\">debian-user@lists.debian.org</a>.</p><p>" << d.prose
            << " <a href=\"https://www.gnu.org/software/coreutils/\">https://www.gnu.org/software/<b>coreutils</b>/</a>"
               " <a href=\"mailto:debian-user@lists.debian.org\">debian-user@<i>lists</i>.debian.org</a>.</p>"
               "<ol><li>" << d.prose << "<ul><li>" << d.prose << "</li><li>" << d.prose << "</li></ul></li><li>"
            << d.prose << "</li><li>" << d.prose << "<pre><code>" << itemCode << "</code></pre></li></ol></body></html>";
        for (const char* extension : {"html", "docx", "odt", "rtf"}) {
            SCOPED_TRACE(extension);
            const std::string out = qztest::WithoutLooks(TranslatedIn(html.str(), extension));
            // The prose is translated, the code kept as written.
            EXPECT_EQ(out.find(d.prose), std::string::npos) << out;
            EXPECT_NE(out.find("<pV1n0001>"), std::string::npos) << out;
            EXPECT_NE(out.find(mdfCode), std::string::npos) << out;
            // The code inside the third item is a code block of its own
            // there, as written.
            const size_t item = out.find("<pL1n0001n0002n0001n0001><pV1");
            ASSERT_NE(item, std::string::npos) << out;
            EXPECT_NE(out.find(itemCode, item), std::string::npos) << out;
            EXPECT_EQ(out.find("Secci\xF3n"), std::string::npos) << out;
            // An address whose text changes formatting inside it is kept
            // whole, without a blank, inside its link (the text with the
            // codes of links only).
            std::string links;
            for (size_t i = 0; i < out.size(); ++i) {
                const size_t end = out.find('>', i);
                if (out[i] == '<' && out.compare(i, 4, "<cH1") != 0 && end != std::string::npos) i = end;
                else links += out[i];
            }
            for (const char* kept : {"<cH1s\"https://www.gnu.org/software/coreutils/\">"
                                     "https://www.gnu.org/software/coreutils/<cH1s\"\">",
                                     "<cH1s\"mailto:debian-user@lists.debian.org\">debian-user@lists.debian.org<cH1s\"\">"})
                EXPECT_NE(links.find(kept), std::string::npos) << kept << "\n" << links;
            for (const char* kept : {"2<cP1n0001>64<cP1n0000>", "<cP1n0002>2<cP1n0000>",
                                     "<cH1s\"https://db.debian.org/\">https://db.debian.org/<cH1s\"\">",
                                     "<cH1s\"mailto:debian-user@lists.debian.org\">debian-user@lists.debian.org",
                                     // numbered, bullets inside it, numbered again
                                     "<pL1n0001n0002n0001n0001>", "<pL1n0002n0001n0001n0001>"})
                EXPECT_NE(out.find(kept), std::string::npos) << kept << "\n" << out;
        }
    }
}

// A paragraph of lines (an address block, a signature) translated from
// English into Spanish in every format: each line is translated on its own
// and stays on its line, the breaks where they were.
TEST_F(DocumentConvertTest, EachLineOfAParagraphIsTranslatedOnItsLine) {
    struct TCase {
        const char* html;  // one paragraph
        // For each line of the output paragraph: a word it holds and one
        // it must not hold (a word of another line).
        std::vector<std::pair<std::string, std::string>> lines;
    } const cases[] = {
        {"The red house<br>My big book", {{"casa", "libro"}, {"libro", "casa"}}},
        {"The house is red.<br>The book is big.<br>The dog", {{"roja.", "libro"}, {"grande.", "casa"}, {"perro", "grande"}}},
        {"John Citizen<br>Contozo Inc<br>12 High Street", {{"John", "Contozo"}, {"Contozo", "John"}, {"12", "Contozo"}}},
    };
    for (const char* extension : {"html", "docx", "odt", "rtf"}) {
        SCOPED_TRACE(extension);
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.html);
            const std::string out =
                TranslatedIn(std::string("<html><body><p>") + c.html + "</p></body></html>", extension);
            // The text of the output's paragraphs without codes, its lines.
            const size_t start = out.find("<pa1");
            ASSERT_NE(start, std::string::npos) << out;
            std::string text;
            for (size_t i = start; i < out.size(); ++i) {
                if (out[i] == '<') {
                    const size_t end = out.find('>', i);
                    if (end == std::string::npos) break;
                    i = end;
                } else if (out[i] != '\r') {
                    text += out[i];
                }
            }
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            std::vector<std::string> lines;
            for (size_t from = 0;;) {
                const size_t br = text.find('\n', from);
                lines.push_back(text.substr(from, br == std::string::npos ? std::string::npos : br - from));
                if (br == std::string::npos) break;
                from = br + 1;
            }
            ASSERT_EQ(lines.size(), c.lines.size()) << out;
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_NE(lines[i].find(c.lines[i].first), std::string::npos) << lines[i];
                EXPECT_EQ(lines[i].find(c.lines[i].second), std::string::npos) << lines[i];
            }
        }
    }
}

namespace {

// What an MDF file says of pages, sections, headers and footers.
struct TPages {
    std::string page;                  // the "dP" tag
    std::vector<std::string> sections; // the "dQ" tags
    std::vector<std::string> parts;    // the "dR" tags
    std::vector<std::string> partText; // the text of each paragraph of a header or footer
    std::string body;                  // the text of the main paragraphs
};

TPages PagesOf(const std::string& mdf) {
    TPages out;
    auto tags = [&](const char* code) {
        std::vector<std::string> found;
        for (size_t at = mdf.find(code); at != std::string::npos; at = mdf.find(code, at + 1))
            found.push_back(mdf.substr(at, mdf.find('>', at) - at + 1));
        return found;
    };
    const std::vector<std::string> page = tags("<dP0");
    out.page = page.empty() ? std::string() : page.front();
    out.sections = tags("<dQ0");
    out.parts = tags("<dR0");
    // Each paragraph's text without codes.
    for (size_t at = mdf.find("<pa1"); at != std::string::npos;) {
        const size_t next = mdf.find("<pa1", at + 4);
        const std::string paragraph = mdf.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::string text;
        for (size_t i = 0; i < paragraph.size(); ++i) {
            if (paragraph[i] == '<') i = paragraph.find('>', i);
            else text += paragraph[i];
            if (i == std::string::npos) break;
        }
        if (paragraph.find("<pH1") != std::string::npos) out.partText.push_back(text);
        else out.body += text + "\n";
        at = next;
    }
    return out;
}

// What stands between two markers of a page.
std::string Between(const std::string& page, const std::string& before, const std::string& after) {
    const size_t b = page.find(before);
    if (b == std::string::npos) return "(no " + before + ")";
    const size_t e = page.find(after, b + before.size());
    return e == std::string::npos ? "(no " + after + ")" : page.substr(b + before.size(), e - b - before.size());
}

// A web page as authors write them (scripts, a style sheet, a form with
// several kinds of fields, comments, a contents list of in-page links,
// lang, a title, alternative texts, titles and placeholders, preformatted
// prompts, a list of links to the page in other languages), translated and
// saved as a page again: every byte outside the translated text is the
// source's, every in-page link leads to its anchor, lang names Spanish, the
// title and the texts of attributes are translated, the prompts keep their
// spaces and their bold, the language links stay as written, and every
// link comes back once.
TEST_F(DocumentConvertTest, APageComesBackWholeButForItsText) {
    const std::string source = std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/travel-page.html";
    const std::string target = Path("reisen.html");
    EXPECT_EQ(qztest::TranslateDocument(*s_engine, m_session, source, target), 0);
    const std::string before = ScratchDir::Read(source);
    const std::string after = ScratchDir::Read(target);
    ASSERT_FALSE(after.empty());

    EXPECT_EQ(convtest::Masked(after), convtest::Masked(before));
    // As many of everything, the words aside, and every in-page link works.
    const convtest::Counts was = convtest::Count(before), is = convtest::Count(after);
    convtest::Counts expected = was;
    expected.words = is.words;
    EXPECT_EQ(is, expected);
    EXPECT_EQ(is.working, was.inPageLinks);

    EXPECT_NE(after.find("<html lang=\"es\">"), std::string::npos);
    // Title and attribute texts are Spanish now.
    for (const auto& [before_, after_] : {std::pair<std::string, std::string>{"<title>", "</title>"},
                                          {"alt=\"", "\""},
                                          {"placeholder=\"", "\""},
                                          {"<input type=\"submit\" value=\"", "\""},
                                          {"<button type=\"reset\" title=\"", "\""},
                                          {"<h1 id=\"booking\">", "</h1>"}}) {
        EXPECT_NE(Between(after, before_, after_), Between(before, before_, after_)) << before_;
        EXPECT_EQ(Between(after, before_, after_).find("(no"), std::string::npos) << before_;
    }
    // Preformatted prompts, the language list and comments as written.
    for (const char* kept : {"<pre>\n$ <b>gzip</b> -d tickets.gz\n$   lpr -P office   tickets.pdf\n</pre>",
                             "<a href=\"/de/\" hreflang=\"de\" lang=\"de\">de</a> |\n     "
                             "<a href=\"/en/\" hreflang=\"en\" lang=\"en\">en</a> |\n     "
                             "<a href=\"/es/\" hreflang=\"es\" lang=\"es\">es</a>",
                             "<!-- Site header: kept as it is -->"}) {
        EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
    }
}

// The values of the attributes a reader sees (title, alt, placeholder, a
// choice group's label, a button's value), in the page's order.
std::vector<std::string> ShownValues(const std::string& page) {
    static const std::regex shown(R"re(\b(title|alt|placeholder|label|value)="([^"]*)")re");
    std::vector<std::string> values;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), shown); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[2]);
    return values;
}

// A page of the texts a reader sees and of blanks its author set
// (platform/convert/tests/data/reader-texts.html: titles of links inside
// paragraphs, three the same; two permalinks; a picture's alt and title
// beside words; a placeholder, a button's value and title; choices and
// their group; a title of two lines; line ends, signs set apart, a no-break
// space in a link, a preformatted block, a ruby, a text area), translated
// into Spanish and into German, where words move most: every text a reader
// sees is translated, and outside its text the page is the source's.
TEST_F(DocumentConvertTest, TheTextsAReaderSeesAreTranslatedAndTheAuthorsBlanksStay) {
    const std::string source = std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/reader-texts.html";
    const std::string before = ScratchDir::Read(source);
    const std::vector<std::string> shown = ShownValues(before);
    ASSERT_EQ(shown.size(), 12u);
    for (const int32_t language : {qztest::kSpanishId, qztest::kGermanId}) {
        SCOPED_TRACE(language);
        const int32_t pair = s_engine->FindPair(qztest::kEnglishId, language);
        ASSERT_GE(pair, 0);
        const int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, pair);
        const std::string target = Path("texts-" + std::to_string(language) + ".html");
        EXPECT_EQ(qztest::TranslateDocument(*s_engine, session, source, target), 0);
        s_engine->CloseSession(session);
        const std::string after = ScratchDir::Read(target);
        ASSERT_FALSE(after.empty());
        // Outside the text, as the author wrote it.
        EXPECT_EQ(convtest::Masked(after), convtest::Masked(before)) << after;
        // Every title and attribute text translated.
        const std::vector<std::string> now = ShownValues(after);
        ASSERT_EQ(now.size(), shown.size()) << after;
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NE(now[i], shown[i]) << shown[i];
        for (const char* english : {"<title>The reading", ">Red<", ">Yellow<", ">Blue<", "Start again"})
            EXPECT_EQ(after.find(english), std::string::npos) << english << "\n" << after;
        for (const char* kept : {"</a> &gt; <a href=\"/docs/\">", "&laquo; ", " &raquo;", " &mdash; ", " :: ",
                                 "&nbsp;", "<code>std::string::size</code>",
                                 "<pre>    int houses = 1;\n    int gardens = 2;</pre>",
                                 "<ruby>&#28450;<rt>kan</rt>&#23383;<rt>ji</rt></ruby>"}) {
            EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
        }
    }
}

} // namespace

// An RTF file made by LibreOffice (tests/data/pages, with the file it was
// made from and the script that made it): an A4 page with 2 cm margins, a
// header and a footer with a page number, a comment, and a second section
// on a landscape page with a header of its own. Translated from English
// into Spanish by the engine of the build's program folder and written back
// as RTF, its headers, footers and comment come back translated in their
// places and its page set-up and sections as they were; LibreOffice reads
// the output with the same pages. Written into another format, their text
// stands in the text and the conversion says so. Without LibreOffice the
// part that needs it is skipped and says so.
TEST_F(DocumentConvertTest, AnRtfKeepsItsHeadersFootersCommentsAndPages) {
    const std::string source = Path("pages.rtf");
    fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/pages/pages.rtf", source);
    const std::string output = Path("pages-es.rtf");
    EXPECT_EQ(Simplified(source, output), 0);

    const TPages in = PagesOf(AsMdf(source)), out = PagesOf(AsMdf(output));
    // Two sections, an A4 page and a landscape one, three headers and
    // footers and a comment (its paragraph, its author): as they were.
    EXPECT_NE(in.page.find("paperh16838 paperw11906 margl1134 margr1134"), std::string::npos) << in.page;
    EXPECT_EQ(out.page, in.page);
    ASSERT_EQ(in.sections.size(), 2u);
    EXPECT_NE(in.sections[1].find("pgwsxn16838 pghsxn11906"), std::string::npos) << in.sections[1];
    EXPECT_EQ(out.sections, in.sections);
    ASSERT_EQ(in.parts.size(), 4u);
    EXPECT_NE(in.parts[2].find("s\"annotation\"v+00000002s\"Ann Smith\""), std::string::npos) << in.parts[2];
    EXPECT_EQ(out.parts, in.parts);
    // Their text translated, the body too.
    ASSERT_EQ(out.partText.size(), in.partText.size());
    const std::vector<std::string> english = {"The annual report of the company",
                                              "Write to the office for a new book. Page 1",
                                              "The red book is good.", "The big table of the house"};
    EXPECT_EQ(in.partText, english);
    for (size_t i = 0; i < out.partText.size(); ++i) {
        EXPECT_NE(out.partText[i], in.partText[i]);
        EXPECT_FALSE(out.partText[i].empty());
    }
    for (const char* spanish : {"informe", "oficina", "libro nuevo", "libro rojo", "casa"}) {
        bool found = false;
        for (const std::string& text : out.partText) found = found || text.find(spanish) != std::string::npos;
        EXPECT_TRUE(found) << spanish;
    }
    EXPECT_NE(out.body.find("La casa roja es grande."), std::string::npos) << out.body;

    // Written as a Word file, the headers' text stands in the text, as the
    // conversion says.
    const std::string word = Path("pages-es.docx");
    EXPECT_EQ(Simplified(source, word), kStructMargins);
    const TPages inWord = PagesOf(AsMdf(word));
    EXPECT_TRUE(inWord.parts.empty());
    for (const std::string& text : out.partText) EXPECT_NE(inWord.body.find(text), std::string::npos) << text;

    if (!ToolOnPath("soffice")) GTEST_SKIP() << "SKIPPED: soffice is not installed";
    // LibreOffice reads both with the same pages: page sizes, margins and
    // orientation of each page style, the headers and footers with their
    // page-number field, the comment and its author, the pages.
    ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + Path("lo-profile"),
                         "--convert-to", "fodt", "--outdir", Path("lo"), source, output}));
    ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + Path("lo-profile"),
                         "--convert-to", "pdf", "--outdir", Path("lo"), source, output}));
    auto layouts = [](const std::string& fodt) {
        std::multiset<std::string> found;
        const std::regex layout("<style:page-layout-properties[^>]*fo:page-width=\"([^\"]*)\"[^>]*"
                                "fo:page-height=\"([^\"]*)\"[^>]*fo:margin-top=\"([^\"]*)\"[^>]*"
                                "fo:margin-bottom=\"([^\"]*)\"[^>]*fo:margin-left=\"([^\"]*)\"[^>]*"
                                "fo:margin-right=\"([^\"]*)\"");
        for (std::sregex_iterator it(fodt.begin(), fodt.end(), layout), end; it != end; ++it)
            found.insert((*it)[1].str() + "x" + (*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[4].str() + " " +
                         (*it)[5].str() + " " + (*it)[6].str());
        return found;
    };
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const std::string loIn = ScratchDir::Read(Path("lo/pages.fodt"));
    const std::string loOut = ScratchDir::Read(Path("lo/pages-es.fodt"));
    ASSERT_FALSE(loIn.empty());
    ASSERT_FALSE(loOut.empty());
    // A portrait page style and a landscape one, in both.
    EXPECT_GE(layouts(loIn).size(), 2u);
    EXPECT_EQ(layouts(loOut), layouts(loIn));
    for (const char* element :
         {"<style:header>", "<style:footer>", "<office:annotation>", "<dc:creator>Ann Smith", "<text:page-number"})
        EXPECT_EQ(count(loOut, element), count(loIn, element)) << element;
    EXPECT_NE(loOut.find("informe"), std::string::npos);
    EXPECT_NE(loOut.find("libro rojo"), std::string::npos);
    const size_t pagesIn = count(ScratchDir::Read(Path("lo/pages.pdf")), "/Type /Page\n") +
                           count(ScratchDir::Read(Path("lo/pages.pdf")), "/Type/Page/");
    const size_t pagesOut = count(ScratchDir::Read(Path("lo/pages-es.pdf")), "/Type /Page\n") +
                            count(ScratchDir::Read(Path("lo/pages-es.pdf")), "/Type/Page/");
    EXPECT_GE(pagesIn, 2u);
    EXPECT_EQ(pagesOut, pagesIn);
}
