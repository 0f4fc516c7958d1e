// What the dictionary and inflections windows share (tools/dictionary/
// LookUpWin.h), over an engine double: no program folder is needed to see
// that a window follows its handle's direction, falls back to the source
// language's own name, answers the search field's commands alike and closes
// every session it opened.

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/DocWin.h"
#include "app/tests/EngineDouble.h"
#include "app/tests/UiTestSupport.h"
#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "tools/dictionary/DictWin.h"
#include "tools/inflections/InflWin.h"

namespace {

constexpr int32_t kEnglish = 9;
constexpr int32_t kSpanish = 10;

// One of the two windows as the test drives it.
struct TWindowCase {
    const char* name;
    // Opens the window over the handle.
    std::function<CLookUpWin*(sv::MdiWorkWindow*, const CXlatorHandle&)> open;
    std::function<CWordSearchPanel&(CLookUpWin&)> band;
    // Switch Languages as its tool button does it.
    std::function<void(CLookUpWin&)> switchLanguages;
    const char* titleWord;
    // A paste into the search field: the dictionary window looks the word
    // up trimmed, the inflections window leaves it in the field as it is.
    bool pasteLooksUp;
};

const TWindowCase kWindows[] = {
    {"Dictionary",
     [](sv::MdiWorkWindow* frame, const CXlatorHandle& h) -> CLookUpWin* {
         return CreateDictWin(frame, h, CDictWin::kModeLookUp, CStringDyn(), false);
     },
     [](CLookUpWin& w) -> CWordSearchPanel& { return static_cast<CDictWin&>(w).Band(); },
     [](CLookUpWin& w) { static_cast<CDictWin&>(w).SwitchLanguages(); }, "Dictionary", true},
    {"Inflections", [](sv::MdiWorkWindow* frame, const CXlatorHandle& h) -> CLookUpWin* { return NewInflWin(frame, h); },
     [](CLookUpWin& w) -> CWordSearchPanel& { return static_cast<CInflWin&>(w).Panel(); },
     [](CLookUpWin& w) { static_cast<CInflWin&>(w).SwitchLanguages(); }, "Inflections", false},
};

// The case's name in place of its bytes in the test's description.
void PrintTo(const TWindowCase& c, std::ostream* out) { *out << c.name; }

class LookUpWinTest : public ::testing::TestWithParam<TWindowCase> {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        SetDocWinHost(&m_host);
        SetDictPairCounter([] { return 2; });
        CDictWin::SetBeepRunner([] {});
        m_frame = std::make_unique<sv::MdiWorkWindow>();
        m_frame->SetPosSizePixel({0, 0}, {900, 700});
        m_frame->Show();
        m_handle = CXlatorHandle(&m_engine, m_engine.OpenDirection(kEnglish, kSpanish));
        ASSERT_FALSE(m_handle.IsEmpty());
    }
    void TearDown() override {
        delete m_window;
        m_handle.Reset();
        // Every handle the window made of the one it was given was closed.
        EXPECT_EQ(m_engine.OpenSessionCount(), 0);
        m_frame.reset();
        CDictWin::SetBeepRunner(nullptr);
        SetDictPairCounter(nullptr);
        SetDocWinHost(nullptr);
    }

    CLookUpWin& Open() {
        m_window = GetParam().open(m_frame.get(), m_handle);
        EXPECT_NE(m_window, nullptr);
        m_window->SetPosSizePixel({10, 10}, {760, 560});
        m_window->Resize();
        m_window->Activate();
        return *m_window;
    }
    CWordSearchPanel& Band() { return GetParam().band(*m_window); }
    std::string Title(const char* pair) const { return std::string(pair) + " " + GetParam().titleWord; }
    bool LookedUp(int32_t source, const std::string& word) const {
        for (const auto& l : m_engine.LookUps())
            if (l.source == source && l.word == word)
                return true;
        return false;
    }

    apptest::CEngineDouble m_engine;
    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
    CXlatorHandle m_handle;
    CLookUpWin* m_window = nullptr;
    uitest::BoxRecorder m_boxes;
};

TEST_P(LookUpWinTest, ANewWindowNamesItsPairAndFallsBackToTheSourceLanguagesName) {
    CLookUpWin& win = Open();
    EXPECT_EQ(win.GetText(), Title("English / Spanish"));
    // Nothing is found, so the search field shows the source language's
    // own name, which was looked up in the English direction.
    EXPECT_EQ(Band().Field().GetText(), "English");
    EXPECT_TRUE(LookedUp(kEnglish, "English"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_P(LookUpWinTest, SwitchLanguagesTurnsToTheReverseDirectionAndBack) {
    CLookUpWin& win = Open();
    GetParam().switchLanguages(win);
    EXPECT_EQ(win.GetText(), Title("Spanish / English"));
    EXPECT_EQ(win.GetTranslator().SourceLanguage(), kSpanish);
    EXPECT_TRUE(LookedUp(kSpanish, ""));
    GetParam().switchLanguages(win);
    EXPECT_EQ(win.GetText(), Title("English / Spanish"));
    EXPECT_EQ(win.GetTranslator().SourceLanguage(), kEnglish);
}

TEST_P(LookUpWinTest, TheSearchFieldsCommandsWorkOnlyWhileItHasTheKeyboard) {
    CLookUpWin& win = Open();
    CAccentCombo& field = Band().Field();
    field.SetText("before");
    // Outside the field Paste and Clear leave it alone.
    Band().List().GrabFocus();
    sv::clipboard::CopyString("  dog  ");
    EXPECT_TRUE(win.ExecuteCommand(cmd::kPaste));
    EXPECT_TRUE(win.ExecuteCommand(cmd::kClear));
    EXPECT_EQ(field.GetText(), "before");

    field.GrabFocus();
    ASSERT_TRUE(field.HasFocus());
    EXPECT_TRUE(win.ExecuteCommand(cmd::kPasteKey));
    if (GetParam().pasteLooksUp)
        EXPECT_TRUE(LookedUp(kEnglish, "dog"));
    else
        EXPECT_EQ(field.GetText(), "  dog  ");
    // Cut takes the selection to the clipboard and out of the field.
    field.SetText("abcd");
    field.SetSelection({1, 3});
    EXPECT_TRUE(win.ExecuteCommand(cmd::kCutKey));
    EXPECT_EQ(sv::clipboard::PasteString(), "bc");
    EXPECT_EQ(field.GetText(), "ad");
    // Tab leads from the field to the band's list.
    EXPECT_TRUE(win.ExecuteCommand(cmd::kNextField));
    EXPECT_TRUE(Band().List().HasFocus());
    // A command the windows do not know is left to the frame.
    EXPECT_FALSE(win.ExecuteCommand(cmd::kFind));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_P(LookUpWinTest, SearchHidesAndShowsTheBand) {
    CLookUpWin& win = Open();
    ASSERT_TRUE(Band().List().IsVisible());
    EXPECT_TRUE(win.ExecuteCommand(cmd::kToggleSearch));
    EXPECT_FALSE(Band().List().IsVisible());
    EXPECT_TRUE(win.ExecuteCommand(cmd::kToggleSearch));
    EXPECT_TRUE(Band().List().IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, LookUpWinTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<TWindowCase>& info) { return info.param.name; });

} // namespace
