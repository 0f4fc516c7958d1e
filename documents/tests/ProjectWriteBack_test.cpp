// The two properties of the write-back (platform/convert/tests/
// WriteBackProperties.h) through a project: every document file of the
// project's tests is imported, saved as a project file and loaded again, and
// exported as its translation, once with no sentence translated and once
// with every sentence translated by raising its small letters. Through the
// conversion library of the build's program folder.
#include "documents/VmListMDF.h"

#include "documents/MdfConvertFile.h"
#include "documents/tests/MdfTestSupport.h"
#include "lang/LanguageTable.h"
#include "platform/convert/tests/DocumentFiles.h"
#include "platform/convert/tests/KnownFailures.h"
#include "platform/convert/tests/WriteBackProperties.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using convtest::Property;

// The sentence's text with its small letters raised, its codes ("<...>")
// and the words of an element kept as written (between "<cO1n0001>" and
// "<cO1n0000>": another language's text, a field's) as they are; adds how
// many were raised. A kept element may hold several sentences of its
// paragraph (a table of contents' entry: its number, its heading's text,
// its page), so `kept` carries from one sentence to the next and starts
// anew with each paragraph.
std::string Raised(const std::string& record, std::size_t& raised, bool& kept) {
    std::string out = record;
    bool code = false;
    if (out.compare(0, 3, "<pa") == 0) kept = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        char& c = out[i];
        if (c == '<') {
            code = true;
            if (out.compare(i, 5, "<cO1n") == 0) kept = out.compare(i, 10, "<cO1n0000>") != 0;
        } else if (c == '>') {
            code = false;
        } else if (!code && !kept && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
            ++raised;
        }
    }
    return out;
}

class ProjectWriteBackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetMdfConvertLibraryForTest((fs::path(QZ_PROGRAM_DIR) / kMdfConvertLibrary).string());
    }
    static void TearDownTestSuite() { SetMdfConvertLibraryForTest(""); }

    // The file imported into a project, saved and loaded again into
    // `project`; false when a step failed.
    bool Open(const convtest::DocumentFile& file, const std::string& bytes, CVmListMDF& project) {
        const std::string name = "original" + fs::path(file.name).extension().string();
        CVmListMDF doc;
        doc.ImportDocument(CStringDyn(m_dir.Write(name, bytes).c_str()));
        const std::uint16_t error = doc.TakeError();
        if (const std::int32_t refused = convtest::RefusalOf(file.name); refused != MDF_OK) {
            EXPECT_NE(error, 0) << "the import reads a file listed in kRefusedFiles";
            EXPECT_EQ(doc.TakeConversionError(), refused);
            return false;
        }
        // The import knows a file by its bytes: bytes kept for the page
        // reader that do not look like a page (a few control bytes) are no
        // web page to it, and are refused as of no known format.
        std::string extension = fs::path(file.name).extension().string();
        if (!extension.empty()) extension.erase(0, 1);
        if (mdfconv::DetectSourceFormat(bytes, extension) != file.format) {
            EXPECT_NE(error, 0) << "the import reads bytes of no known format";
            EXPECT_EQ(doc.TakeConversionError(), MDF_UNKNOWNSOURCEFORMAT);
            return false;
        }
        if (convtest::KnownToFail(file.name, Property::Imported)) {
            EXPECT_NE(error, 0) << "the import now reads it: take the file out of kKnownFailures";
            return false;
        }
        EXPECT_EQ(error, 0) << "import";
        doc.SetLanguages(LangEnglish, LangSpanish);
        doc.SaveAs(CStringDyn((m_dir / "project.mtp").c_str()));
        const std::uint16_t saved = doc.TakeError();
        EXPECT_EQ(saved, 0) << "save";
        std::int32_t source = 0, target = 0;
        project.Load(CStringDyn((m_dir / "project.mtp").c_str()), source, target);
        project.ReadData(false);
        const std::uint16_t loaded = project.TakeError();
        EXPECT_EQ(loaded, 0) << "load";
        project.SetLanguages(LangEnglish, LangSpanish);
        // Only this file's own steps decide: an earlier file's failure must
        // not keep the files after it from being checked.
        return error == 0 && saved == 0 && loaded == 0;
    }

    // The project's translation as a file of the original's format, in
    // `bytes`: what went wrong, "" when the export wrote every paragraph.
    std::string Export(CVmListMDF& project, const convtest::DocumentFile& file, std::string& bytes) {
        const std::string path = m_dir / ("translation" + fs::path(file.name).extension().string());
        project.ExportDocument(kTextTranslation, CStringDyn(path.c_str()), CStringDyn());
        bytes = qztest::ScratchDir::Read(path);
        if (const std::uint16_t error = project.TakeError()) return "the export fails with " + std::to_string(error);
        if (const std::int32_t unplaced = project.TakeUnplaced())
            return "the export places " + std::to_string(unplaced) + " paragraphs nowhere";
        return {};
    }

    qztest::ScratchDir m_dir;
};

TEST_F(ProjectWriteBackTest, EveryDocumentFileComesBackAsItWasOrOnlyItsTextChanged) {
    const std::vector<convtest::DocumentFile> files = convtest::DocumentFiles(QZ_SOURCE_DIR);
    ASSERT_FALSE(files.empty());
    for (const convtest::DocumentFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string original = file.Bytes(QZ_SOURCE_DIR);
        CVmListMDF project;
        if (!Open(file, original, project)) continue;
        std::string untranslated, translated;
        std::string untranslatedFault = Export(project, file, untranslated);
        // Every sentence translated: its small letters raised.
        std::size_t raised = 0;
        bool kept = false;
        for (std::int32_t i = 0; i < project.GetCount(); ++i) {
            project.GoTo(i);
            CSentence& s = project.GetCurrent();
            std::size_t letters = 0;
            const std::string translation = Raised(Str(s.m_source), letters, kept);
            if (!s.IsTranslatable()) continue;
            s.m_translation = CStringDyn(translation.c_str());
            raised += letters;
        }
        std::string translatedFault = Export(project, file, translated);
        if (untranslatedFault.empty()) untranslatedFault = convtest::FirstDifference(file.format, original, untranslated);
        if (translatedFault.empty())
            translatedFault = convtest::DifferenceOutsideText(file.format, original, translated, raised);
        const struct {
            Property property;
            const char* what;
            const std::string& fault;
        } checks[] = {
            {Property::Untranslated, "(a) an export with nothing translated is the original", untranslatedFault},
            {Property::Translated, "(b) a translated export differs only inside its text", translatedFault},
        };
        for (const auto& c : checks) {
            if (convtest::KnownToFailThroughProject(file.name, c.property))
                EXPECT_FALSE(c.fault.empty()) << c.what << " now holds: take the file out of kKnownFailures";
            else
                EXPECT_EQ(c.fault, "") << c.what;
        }
    }
}

}  // namespace
