/*
 * Checks that asking for a language yields the right kind of module, together with the inflector
 * and morphology table that its handle carries. It then covers the failing paths, an unknown
 * language and an absent inflection table, and the answers of the base class when no language
 * overrides them. The handle counts references to its module, and copies share it.
 */
#include "langmods/LanguageModule.h"

#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "langmods/EnglishModule.h"
#include "langmods/GermanModule.h"
#include "langmods/Morphology.h"
#include "langmods/RomanceModule.h"
#include "model/LexEntryHandle.h"
#include "core/Status.h"

using namespace qztest;

namespace {

TEST(LanguageModuleTest, FactoryMakesTheModuleOfEachLanguage) {
    const struct {
        int32_t language;
        const char* source;
        bool english;
        bool romance;
    } cases[] = {
        {1000, "english.txt", true, false},    {1001, "spanish.txt", false, true},
        {1002, "german.txt", false, false},    {1003, "french.txt", false, true},
        {1004, "italian.txt", false, true},    {1005, "portuguese.txt", false, true},
    };
    for (const auto& c : cases) {
        CModuleFixture module(c.language, c.source);
        ASSERT_NE(module.Ref().Module(), nullptr) << c.language;
        EXPECT_EQ(module.Ref().Status(), 0) << c.language;
        EXPECT_EQ(module->Language(), c.language);
        EXPECT_EQ(module->IsEnglishModule(), c.english);
        EXPECT_EQ(dynamic_cast<CEnglishModule*>(&*module) != nullptr, c.english);
        EXPECT_EQ(dynamic_cast<CRomanceModule*>(&*module) != nullptr, c.romance);
        // German is neither English nor Romance, so both flags are false for it and only this cast
        // identifies its module.
        EXPECT_EQ(dynamic_cast<CGermanModule*>(&*module) != nullptr, c.language == 1002);
        EXPECT_NE(module.Ref().InflectorRef().Inflector(), nullptr);
        EXPECT_NE(module.Ref().MorphologyRef().Table(), nullptr);
        EXPECT_EQ(module->RefCount(), 1u);
    }
}

TEST(LanguageModuleTest, UnknownLanguagesAndMissingTables) {
    CLanguageModuleRef none = CreateLanguageModule(nullptr, nullptr, LangNone);
    EXPECT_EQ(none.Module(), nullptr);
    EXPECT_EQ(none.Status(), qzstatus::kNoMemory);
    EXPECT_EQ(none.InflectorRef().Inflector(), nullptr);
    EXPECT_EQ(none.MorphologyRef().Table(), nullptr);
    CStringDyn text("wash oneself");
    // A handle without a module answers false itself, so callers may ask it without a null check.
    EXPECT_FALSE(none.StripReflexive(text));

    // Without its inflection table the module keeps status 3 and makes no
    // morphology table.
    CMessageCapture messages;
    CModuleFixture missing(1001, "");
    ASSERT_NE(missing.Ref().Module(), nullptr);
    EXPECT_EQ(missing.Ref().Status(), 3);
    // The two statuses differ: the handle reports the failed load as 3, while the module it still
    // holds reports 0.
    EXPECT_EQ(missing->Status(), 0);
    EXPECT_EQ(missing.Ref().MorphologyRef().Table(), nullptr);
    std::vector<TInflAttr> list;
    EXPECT_EQ(missing.Ref().MorphologyRef().Apply("x", 3, 0, list), 0);
}

TEST(LanguageModuleTest, BaseDefaultsAreNeutral) {
    // The base module itself, over the German tables.
    CProgramFolder folder;
    // The table must be in the folder before the module is constructed, because the status checked
    // below is already settled by then.
    folder.Put(std::string(InflectionTableName(1002).c_str()), TableFromSource("german.txt"));
    CTableLoader loader;
    const CLanguageModuleRef base(new CLanguageModule(nullptr, &loader, 1002));
    ASSERT_EQ(base.Status(), 0);
    CLanguageModule* german = base.Module();
    CPlainEntryHandle entry;
    CStringDyn text("sich waschen");
    EXPECT_FALSE(german->StripReflexive(text));
    EXPECT_FALSE(german->TestVerbForms(entry));
    EXPECT_FALSE(german->SetMorphForm(entry, 3, 1));
    EXPECT_FALSE(german->HasMorphForm(entry, 3, 1));
    // The label is filled beforehand so that an empty result shows old text is not handed back.
    CStringDyn label("old");
    EXPECT_EQ(S(german->FormGroupLabel(label, 1, 1)), "");
    label = "old";
    EXPECT_EQ(S(german->FormLabel(label, 1, 1, 1)), "");

    // Copies of the handle share the module.
    CLanguageModuleRef copy = base;
    EXPECT_EQ(copy.Module()->RefCount(), 2u);
}

} // namespace
