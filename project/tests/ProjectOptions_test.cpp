// A project window over the engine of a copy of the build's program folder:
// the options of the project (the Options dialog edits them, the window's
// translator takes them, the project file keeps them) and the translator's
// abbreviations while the source is typed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PaneTestSupport.h"
#include "ProjectTestSupport.h"
#include "app/AppConfig.h"
#include "app/DocPairOptions.h"
#include "app/OptionsDlg.h"
#include "app/OptionsWindow.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "project/ProjectWin.h"
#include "project/panes/TextPane.h"

namespace projtest {
namespace {

std::string Text(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

CProjectWin*& Active() {
    static CProjectWin* window = nullptr;
    return window;
}

class ProjectOptionsTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        panetest::EnsureQt();
        std::filesystem::remove(Program().Folder() / "KELDA.CFG");
        m_manager = std::make_unique<CXlatorManager>();
        m_config = std::make_unique<CAppConfig>();
        m_config->Load();
        m_config->SetInitials("QZ");
        SetAppConfig(m_config.get());
        SetDocWinHost(&m_host);
        SetActiveOptionsWindowSource([]() -> COptionsWindow* { return Active(); });
        m_frame = std::make_unique<sv::MdiWorkWindow>();
        m_frame->SetOutputSizePixel({900, 700});
        m_frame->Show();
        CProjectWin::ResetUntitledCounter();
    }
    void TearDown() override {
        Active() = nullptr;
        while (COpenWinList::Count() > 0)
            delete COpenWinList::At(0);
        SetActiveOptionsWindowSource(nullptr);
        SetDocWinHost(nullptr);
        SetAppConfig(nullptr);
        m_frame.reset();
        m_config.reset();
        m_manager->ReleaseAll();
        m_manager.reset();
        std::filesystem::remove(Program().Folder() / "KELDA.CFG");
    }

    CXlatorHandle EnglishSpanish() { return m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn()); }

    // A project of the sources with the options a new project gets from its
    // translator, in a window over that translator.
    CProjectWin& OpenProject(const std::vector<std::string>& sources) {
        const CXlatorHandle translator = EnglishSpanish();
        EXPECT_FALSE(translator.IsEmpty());
        auto doc = MakeProject(sources);
        doc->SetOptions(std::make_unique<CDocPairOptions>());
        DocumentPairOptions(*doc)->InitFromTranslator(translator);
        auto* win = new CProjectWin(m_frame.get(), dlg::kProject, translator, std::move(doc));
        win->SetOutputSizePixel({700, 500});
        win->Resize();
        Active() = win;
        return *win;
    }

    // The index of an engine option of the session by its English name.
    static int32_t OptionIndex(const CXlatorHandle& handle, const char* name) {
        CEnglishOptionLanguage english(handle);
        CEngineApi3* engine = handle.Engine();
        for (int32_t i = 0; i < engine->OptionCount(handle.SessionId()); ++i)
            if (StrDynFromStr16(engine->OptionName(handle.SessionId(), i)) == name)
                return i;
        return -1;
    }
    static std::string OptionValue(const CXlatorHandle& handle, const char* name) {
        const int32_t i = OptionIndex(handle, name);
        CEnglishOptionLanguage english(handle);
        return i < 0 ? std::string() : Text(StrDynFromStr16(handle.Engine()->OptionValueText(handle.SessionId(), i)));
    }

    std::string Path(const std::string& name) const { return m_scratch.Path() + "/" + name; }

    qztest::ScratchDir m_scratch;
    std::unique_ptr<CXlatorManager> m_manager;
    std::unique_ptr<CAppConfig> m_config;
    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
};

// The project window has options of its own: the Options dialog edits a
// copy of them under the project's name, and Save hands them back to the
// window and to its translator, so that the next translation follows them.
TEST_F(ProjectOptionsTest, TheOptionsDialogEditsTheProjectsOptionsAndItsTranslatorTakesThem) {
    CProjectWin& win = OpenProject({"You have a house. "});
    win.Document()->SetFileName(CStringDyn(Path("letter.mtp").c_str()));
    win.Document()->SetModified(false);
    EXPECT_TRUE(static_cast<CDocWin&>(win).HasOwnOptions());
    ASSERT_EQ(OptionValue(win.GetTranslator(), "Address"), "Formal");
    EXPECT_EQ(Text(win.GetTranslator().Translate(CStringDyn("You have a house."))), "Tiene una casa.");

    COptionsDlg dlg(nullptr);
    ASSERT_TRUE(dlg.IsValid());
    EXPECT_EQ(dlg.GetText(), "Options for Project: letter.mtp");
    EXPECT_FALSE(dlg.DefaultBox().IsChecked());
    EXPECT_EQ(dlg.TranslatePage().PairLabel().GetText(), "English / Spanish");
    const int r = dlg.CurrentRecord();
    int address = -1;
    for (int i = 0; i < dlg.TranslatePage().OptionControlCount(); ++i)
        if (dlg.EditedSet().OptionName(r, i) == CStringDyn("Address"))
            address = i;
    ASSERT_GE(address, 0);
    sv::DropDownList* list = dlg.TranslatePage().OptionList(address);
    ASSERT_NE(list, nullptr);
    list->SelectEntryPos(list->GetEntryPos("Familiar"));
    list->Select();
    dlg.OnSave();
    EXPECT_TRUE(dlg.IsEnded());

    // The window's options, its translator and its next translation.
    const CPairOptions options = static_cast<CDocWin&>(win).GetOptions();
    EXPECT_EQ(options.OptionValue(0, address), CStringDyn("Familiar"));
    EXPECT_EQ(OptionValue(win.GetTranslator(), "Address"), "Familiar");
    EXPECT_EQ(Text(win.GetTranslator().Translate(CStringDyn("You have a house."))), "Tienes una casa.");
    EXPECT_TRUE(win.Document()->IsModified());
    // The application's defaults did not change.
    EXPECT_FALSE(std::filesystem::exists(Program().Folder() / "KELDA.CFG"));
    EXPECT_NE(m_config->OptionValue(m_config->IndexOf(win.GetTranslator()), address), CStringDyn("Familiar"));
}

// The project file keeps the project's options: read again, they give a
// new translator the same choice.
TEST_F(ProjectOptionsTest, TheProjectFileKeepsTheOptions) {
    CProjectWin& win = OpenProject({"You have a house. "});
    CPairOptions changed = static_cast<CDocWin&>(win).GetOptions();
    const int32_t address = OptionIndex(win.GetTranslator(), "Address");
    ASSERT_GE(address, 0);
    changed.SetOptionValue(0, address, CStringDyn("Familiar"));
    static_cast<CDocWin&>(win).SetOptions(changed);
    changed.ApplyToActiveWindow();
    ASSERT_EQ(OptionValue(win.GetTranslator(), "Address"), "Familiar");
    win.Document()->SaveAs(CStringDyn(Path("kept.mtp").c_str()));
    ASSERT_FALSE(win.Document()->HasError());

    CVmProjectDoc read;
    read.SetOptions(std::make_unique<CDocPairOptions>());
    int32_t source = 0, target = 0;
    read.Load(CStringDyn(Path("kept.mtp").c_str()), source, target);
    ASSERT_FALSE(read.HasError());
    read.ReadData(false);
    const CPairOptions* options = DocumentPairOptions(read);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->OptionValue(0, address), CStringDyn("Familiar"));
    const CXlatorHandle fresh = EnglishSpanish();
    ASSERT_EQ(OptionValue(fresh, "Address"), "Formal");
    CPairOptions(*options).ApplyFirst(fresh);
    EXPECT_EQ(OptionValue(fresh, "Address"), "Familiar");
}

// Typing the source cuts it into sentences, but not after an abbreviation
// that the translator's dictionaries list.
TEST_F(ProjectOptionsTest, TypingKeepsAnAbbreviationOfTheTranslatorInItsSentence) {
    const struct {
        const char* typed;
        int32_t sentences; // how many the typed text makes
    } cases[] = {
        {"Ask Mr. Smith now", 1},
        {"Use tools, e.g. pliers", 1},
        {"It rains. Then", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CProjectWin& win = OpenProject({""});
        CTextPane& pane = win.Panes().SourcePane();
        pane.Invalidate();
        (void)pane.Snapshot();
        const int32_t before = win.Document()->GetCount();
        Click(pane, PointOf(pane, 1, int32_t(PaneText(*win.Document(), kTextSource, 1).size())));
        Type(pane, c.typed);
        EXPECT_EQ(win.Document()->GetCount() - before, c.sentences - 1);
        delete &win;
        Active() = nullptr;
    }
}

} // namespace
} // namespace projtest
