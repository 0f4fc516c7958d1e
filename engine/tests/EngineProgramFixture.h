#pragma once
// Test support: a program folder built in the test's own temporary folder
// (string resources, option files, general dictionaries written from text,
// the build's inflection and morphology tables on request) and the engine
// loaded from it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/OutputMessage.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"
#include "lang/LanguageTable.h"
#include "platform/os/tests/ScratchDir.h"
#include "storage/Dictionary700Writer.h"

namespace qztest {

// The engine with a view of what tests look at.
class CLoadingEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
    uint32_t FeatureListsBuilt() const { return m_featureListsBuilt; }
    uint32_t InflectionListsBuilt() const { return m_inflectionListsBuilt; }
    uint32_t FormListsBuilt() const { return m_formListsBuilt; }
    // The directory with every pair loaded, as each is at its first use.
    CLexiconDirectory* Directory() const {
        auto* directory = dynamic_cast<CLexiconDirectory*>(m_directory.get());
        if (directory != nullptr) directory->LoadAllPairs();
        return directory;
    }
};

inline std::string S(const CStr16& text) { return StrDynFromStr16(text).c_str(); }
inline CStr16 W(const char* text) { return Str16FromStrDyn(CStringDyn(text)); }

class EngineProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        m_registry = (fs::path(m_dir.Path()) / "registry.txt").string();
        setenv("QZ_REGISTRY_FILE", m_registry.c_str(), 1);
        fs::create_directories(Program());
        fs::copy_file(fs::path(QZ_PROGRAM_DIR) / "KELDA.MNU", Program() / "KELDA.MNU");
        AddOptionFiles("ES", "SE");
        WriteDictionary("ESGEN", LangEnglish, LangSpanish, "word house | 1 | 1 | casa\n");
        WriteDictionary("SEGEN", LangSpanish, LangEnglish, "word casa | 1 | 1 | house\n");
        Messages().clear();
        MessageOutputHook = Collect;
    }
    void TearDown() override {
        MessageOutputHook = nullptr;
        unsetenv("QZ_REGISTRY_FILE");
    }

    std::filesystem::path Program() const { return std::filesystem::path(m_dir.Path()) / "program"; }

    // The option files and rules of both directions of a pair ("ES", "SE").
    void AddOptionFiles(const char* forward, const char* back) {
        namespace fs = std::filesystem;
        for (const char* direction : {forward, back}) {
            fs::copy_file(fs::path(QZ_TEST_DATA_DIR) / "Options.bop",
                          Program() / (std::string(direction) + ".bop"),
                          fs::copy_options::overwrite_existing);
            // A direction is offered only with its rules.
            const std::string rules = std::string(direction) + "GEN.RUL";
            if (fs::exists(fs::path(QZ_PROGRAM_DIR) / rules))
                fs::copy_file(fs::path(QZ_PROGRAM_DIR) / rules, Program() / rules,
                              fs::copy_options::overwrite_existing);
        }
    }

    // A general dictionary written from the word-list text, replacing the
    // files of the same name. A general dictionary is used only with its
    // index of word forms: a text without forms gets one that no sentence
    // of the tests holds.
    void WriteDictionary(const char* base, int32_t source, int32_t target, const char* text) {
        namespace fs = std::filesystem;
        for (const char* extension : {".IDD", ".IID"})
            fs::remove(Program() / (std::string(base) + extension));
        CDictionary700Writer writer(source, target);
        std::string error;
        std::string words = text;
        if (words.rfind("form ", 0) != 0 && words.find("\nform ") == std::string::npos)
            words += "form QZUNUSED | qzunused | 1 | 1 | 1\n";
        ASSERT_TRUE(writer.AddSource(words, base, error)) << error;
        ASSERT_TRUE(writer.Write((Program() / base).string(), error)) << error;
    }

    // The build's inflection and morphology tables and writing files of
    // the languages, so that the program's own word analysers are made.
    void CopyTables(std::initializer_list<const char*> languages) {
        namespace fs = std::filesystem;
        for (const char* language : languages)
            for (const char* extension : {".VER", ".MOD", ".WRT"})
                fs::copy_file(fs::path(QZ_PROGRAM_DIR) / (std::string(language) + extension),
                              Program() / (std::string(language) + extension),
                              fs::copy_options::overwrite_existing);
    }

    // Loads the engine from the program folder with its own analysers.
    void LoadProgram(CLoadingEngine& engine) {
        engine.LoadFor(CStringDyn((Program() / "qzpro").string().c_str()));
    }

    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Collect(const char* text) { Messages().emplace_back(text); }

    ScratchDir m_dir;
    std::string m_registry;
};

} // namespace qztest
