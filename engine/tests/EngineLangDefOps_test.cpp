/*
 * Checks the engine's questions about a language definition file: the attributes of a part of
 * speech and the names of their forms. A session picks a direction by its index, and the answers
 * come from the definition of that direction's source language. The program folder is a scratch
 * folder holding only the Spanish definition, so the one direction finds its file and the other
 * does not. Either result is remembered, so a file that turns up later changes nothing.
 */
#include <gtest/gtest.h>

#include "engine/tests/QuietAnalyzer.h"

#include <filesystem>
#include <string>

#include "core/FileSystem.h"
#include "core/StringTable.h"
#include "engine/TransEngine.h"
#include "model/NodeWord.h"
#include "platform/os/tests/ScratchDir.h"
#include "rules/RuleSymbolTable.h"

namespace fs = std::filesystem;

namespace {

std::string S(const CStr16& text) { return StrDynFromStr16(text).c_str(); }

class CDirections : public CLexiconDirectoryBase {
public:
    CIntPairArray DefaultDictionaryOrder(int32_t, int32_t) const override {
        return CIntPairArray();
    }
};

// Sessions take their languages from the direction's analysers.
using CNamedAnalyzer = CQuietAnalyzer;

class CLangDefEngine : public CTransEngine {
public:
    // The order of the two Add calls fixes the indexes the tests pass to SelectPair: 0 is Spanish
    // to English, 1 is English to Spanish. The resources hold the addresses of this object's own
    // analyser members, so they are valid only while it lives.
    CLangDefEngine() {
        CPairResources esEn;
        esEn.sourceAnalyzer = &m_spanish;
        esEn.targetAnalyzer = &m_english;
        CPairResources enEs;
        enEs.sourceAnalyzer = &m_english;
        enEs.targetAnalyzer = &m_spanish;
        m_pairs.Add({10, 9, esEn});
        m_pairs.Add({9, 10, enEs});
        m_defaultResources = esEn;
        m_directory = std::make_unique<CDirections>();
    }

private:
    CWordAnalyzerRef m_spanish{new CNamedAnalyzer(1001)};
    CWordAnalyzerRef m_english{new CNamedAnalyzer(1000)};
};

class EngineLangDefOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitFileSystem(CStringDyn((m_dir.Path() + "/").c_str()));
        InstallRuleSymbolAccess(); // the definitions name rule attributes
        fs::copy_file(fs::path(QZ_TEST_DATA_DIR) / "Spanish.idf",
                      fs::path(m_dir.Path()) / "Spanish.idf");
        // The definitions name parts of speech by their long names.
        ASSERT_TRUE(ResourceStringTable().Load(CStringDyn(QZ_PROGRAM_DIR "/KELDA.MNU")));
    }
    qztest::ScratchDir m_dir;
    // Built before SetUp runs, so the engine exists before the file system is pointed at the
    // scratch folder; the definition is read only once a test asks for it.
    CLangDefEngine m_engine;
};

constexpr int32_t kNoun = 1, kVerb = 3;

TEST_F(EngineLangDefOpsTest, AnswersFromTheSourceLanguagesDefinition) {
    const int32_t s = m_engine.OpenSession();
    m_engine.SelectPair(s, 0); // Spanish to English
    EXPECT_EQ(m_engine.LangDefAttrCount(s, kVerb), 2);
    EXPECT_EQ(S(m_engine.LangDefAttrName(s, kVerb, 0)), "Regular -ar");
    EXPECT_EQ(m_engine.LangDefFormCount(s, kVerb, 0), 2);
    // Attributes and forms count from 0: this is the second form of the noun's first attribute.
    EXPECT_EQ(S(m_engine.LangDefFormName(s, kNoun, 0, 1)), "Plural");

    // A second session with another option language shares the definition
    // read for the first.
    const int32_t t = m_engine.OpenSession();
    m_engine.SetOptionLanguage(t, 10);
    m_engine.SelectPair(t, 0);
    EXPECT_EQ(S(m_engine.LangDefAttrName(t, kVerb, 0)), "Regular -ar");
}

TEST_F(EngineLangDefOpsTest, AMissingDefinitionIsNotReadAgain) {
    const int32_t s = m_engine.OpenSession();
    m_engine.SelectPair(s, 1); // English to Spanish: no English.idf
    EXPECT_EQ(m_engine.LangDefAttrCount(s, kVerb), 0);
    // The copy has the Spanish contents, so reading it now would give 2 attributes for verbs; the
    // 0 that follows shows the earlier miss was kept.
    fs::copy_file(fs::path(m_dir.Path()) / "Spanish.idf", fs::path(m_dir.Path()) / "English.idf");
    EXPECT_EQ(m_engine.LangDefAttrCount(s, kVerb), 0);
    EXPECT_EQ(S(m_engine.LangDefAttrName(s, kVerb, 0)), "");
    // 99 is no open session; the answer is 0, the same as for a missing definition.
    EXPECT_EQ(m_engine.LangDefAttrCount(99, kVerb), 0);
}

} // namespace
