// The Options dialog's choice of the set it edits, and how it opens for
// it, without a dialog: over windows that answer as a project, a dictionary
// window and a window with neither would.

#include <gtest/gtest.h>

#include "app/OptionsChoice.h"
#include "app/OptionsWindow.h"

namespace {

class CFakeOptionsWindow : public COptionsWindow {
public:
    CFakeOptionsWindow(bool ownOptions, bool translator) : m_ownOptions(ownOptions), m_translator(translator) {}
    bool HasOwnOptions() const override { return m_ownOptions; }
    CPairOptions GetOptions() const override { return CPairOptions(CPairOptions::kDocumentSet); }
    void SetOptions(const CPairOptions&) override {}
    CStringDyn GetOptionsTitle() const override { return CStringDyn(); }
    CStringDyn GetDocName() const override { return CStringDyn(); }
    bool HasTranslator() const override { return m_translator; }
    CXlatorHandle GetTranslator() const override { return CXlatorHandle(); }
    void SetTranslator(const CXlatorHandle&) override {}
    CStringDyn GetTranslatorTitle() const override { return CStringDyn(); }
    int GetKind() const override { return m_ownOptions ? kProjectKind : 1; }
    void SetModified() override {}

private:
    bool m_ownOptions;
    bool m_translator;
};

TEST(OptionsChoice, TheWindowsOwnOptionsComeFirstThenItsTranslatorThenTheDefaults) {
    struct Case {
        const char* name;
        bool window;
        bool ownOptions;
        bool translator;
        EOptionsSet want;
    };
    const Case cases[] = {
        {"no window", false, false, false, EOptionsSet::kDefaults},
        {"a project (options and translator)", true, true, true, EOptionsSet::kWindowOptions},
        {"options without a translator", true, true, false, EOptionsSet::kWindowOptions},
        {"a dictionary window (translator only)", true, false, true, EOptionsSet::kWindowTranslator},
        {"a window with neither", true, false, false, EOptionsSet::kDefaults},
    };
    for (const Case& c : cases) {
        CFakeOptionsWindow window(c.ownOptions, c.translator);
        EXPECT_EQ(ChooseOptionsSet(c.window ? &window : nullptr), c.want) << c.name;
    }
}

TEST(OptionsChoice, TheDialogOpensAsTheSetAllows) {
    struct Case {
        const char* name;
        EOptionsSet set;
        int startPage;
        TOptionsOpening want;
    };
    const Case cases[] = {
        // A translator's set: its dictionaries only, never the defaults.
        {"translator, any page asked", EOptionsSet::kWindowTranslator, 2, {false, false, false, false, 1}},
        {"translator, first page asked", EOptionsSet::kWindowTranslator, 0, {false, false, false, false, 1}},
        // A project's own options: every page; the box as the pages set it.
        {"project", EOptionsSet::kWindowOptions, 2, {true, true, true, std::nullopt, 2}},
        // The defaults are always saved as such.
        {"defaults", EOptionsSet::kDefaults, 1, {true, true, false, true, 1}},
        // A page out of range is brought to the nearest one.
        {"page below", EOptionsSet::kDefaults, -3, {true, true, false, true, 0}},
        {"page above", EOptionsSet::kWindowOptions, 9, {true, true, true, std::nullopt, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OptionsOpening(c.set, c.startPage), c.want) << c.name;
}

} // namespace
