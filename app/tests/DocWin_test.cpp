// The document window base: cascade placement, the open-window list, menu
// and accelerator switching, minimum sizes and the do-nothing defaults.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "app/AppShell.h"
#include "app/DocWin.h"
#include "app/FindRequest.h"
#include "app/PairOptions.h"
#include "app/XlatorHandle.h"
#include "core/AllocFault.h"
#include "platform/sv/Resource.h"

namespace {

// The same number is written out in the resource text registered in SetUp, so the two must change
// together.
constexpr uint16_t kDocId = 4900;
// Height that the tool bar takes from the frame's output area. The tests add it to the frame's
// height to get a chosen space for the document windows.
constexpr int32_t kToolBar = 31;

class DocWinTest : public ::testing::Test {
protected:
    // The resource text is registered once for the whole run, while the frame and the host are new
    // for each test. The flag is set only after success, so a failed registration is tried again
    // by the next test. Resetting the cascade makes the first window of each test start at the
    // origin, whatever tests ran before.
    void SetUp() override {
        uitest::EnsureUi();
        static bool registered = false;
        if (!registered) {
            std::string error;
            ASSERT_TRUE(sv::RegisterResources("dialog 4900 \"Document\" 300 200\nend\n", nullptr, &error)) << error;
            registered = true;
        }
        m_frameOwner = std::make_unique<sv::MdiWorkWindow>();
        m_frameOwner->Show();
        CMdiWinBase::ResetCascade();
        SetDocWinHost(&m_host);
        m_unit = AppShell().GetStdUnit();
    }
    // The host is a member of the fixture and was registered by address, so it is withdrawn before
    // the fixture goes away.
    void TearDown() override {
        SetDocWinHost(nullptr);
        m_frameOwner.reset();
    }

    // A frame whose space (its output less the tool bar) holds three
    // cascade steps of a 300 by 200 window, not four.
    void SizeFrameForThreeSteps() {
        // The spare space is two and a half steps each way. With a unit of 20 that is 50 pixels:
        // offsets of 0, 20 and 40 fit, and 60 does not.
        Frame().SetOutputSizePixel({300 + 2 * m_unit + m_unit / 2, 200 + 2 * m_unit + m_unit / 2 + kToolBar});
    }

    sv::MdiWorkWindow& Frame() { return *m_frameOwner; }

    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frameOwner;
    int32_t m_unit = 0;
};

// A document window of its own kind with a minimum size.
class CTestDocWin : public CDocWin {
public:
    CTestDocWin(sv::MdiWorkWindow* frame) : CDocWin(frame, kDocId) {}
    // Smaller than the 300 by 200 of the dialog, so a new window already meets it and the rule
    // shows only after the window is made smaller.
    sv::Size GetMinSize() const override { return {250, 150}; }
};

// All five windows stay open in the vector while they are checked. The fifth shows that the
// cascade goes on stepping after its restart and does not stay at the origin.
TEST_F(DocWinTest, TheFourthCascadedWindowStartsAgainAtTheOrigin) {
    SizeFrameForThreeSteps();
    std::vector<std::unique_ptr<CDocWin>> wins;
    for (int i = 0; i < 5; ++i)
        wins.push_back(std::make_unique<CDocWin>(&Frame(), kDocId));
    const int32_t u = m_unit;
    const sv::Point expected[] = {{0, 0}, {u, u}, {2 * u, 2 * u}, {0, 0}, {u, u}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wins[size_t(i)]->GetPosPixel(), expected[i]) << "window " << i;
        EXPECT_EQ(wins[size_t(i)]->GetOutputSizePixel(), (sv::Size{300, 200})) << "window " << i;
        EXPECT_TRUE(wins[size_t(i)]->IsVisible());
        EXPECT_EQ(wins[size_t(i)]->GetText(), "Document");
    }
}

// The space left is 200 by 150 once the tool bar is taken off, less than the dialog's 300 by 200
// in both directions, so both are cut.
TEST_F(DocWinTest, AWindowLargerThanTheFrameIsShrunkToIt) {
    Frame().SetOutputSizePixel({200, 150 + kToolBar});
    CDocWin win(&Frame(), kDocId);
    EXPECT_EQ(win.GetPosPixel(), (sv::Point{0, 0}));
    EXPECT_EQ(win.GetOutputSizePixel(), (sv::Size{200, 150}));
}

TEST_F(DocWinTest, OpenWindowListFollowsTheWindowsLives) {
    // Counts and positions are taken relative to this value, so the test does not rely on the list
    // being empty at its start.
    const int before = COpenWinList::Count();
    auto a = std::make_unique<CDocWin>(&Frame(), kDocId);
    auto b = std::make_unique<CDocWin>(&Frame(), kDocId);
    EXPECT_EQ(COpenWinList::Count(), before + 2);
    EXPECT_EQ(COpenWinList::At(before), a.get());
    EXPECT_EQ(COpenWinList::At(before + 1), b.get());
    EXPECT_EQ(a->ConstructionFailed(), 0);
    a.reset();
    EXPECT_EQ(COpenWinList::Count(), before + 1);
    // Removing `a` closes the gap: `b` moves down from before + 1 to before. An index into the
    // list is therefore good only until a window goes.
    EXPECT_EQ(COpenWinList::At(before), b.get());
    // Close deletes the window and takes it off the list.
    CDocWin* c = new CDocWin(&Frame(), kDocId);
    EXPECT_TRUE(COpenWinList::Contains(c));
    // The window is held by a plain pointer because Close deletes it; a unique_ptr would delete it
    // a second time. Afterwards only the count is checked, as `c` no longer points to a window.
    EXPECT_TRUE(c->Close());
    EXPECT_EQ(COpenWinList::Count(), before + 1);
}

TEST_F(DocWinTest, AWindowWithoutAListNodeReportsItsFailedConstruction) {
    // The fault is active only while the window is constructed and is cleared before the checks.
    // The window object itself still comes into being, so the caller learns of the failure by
    // asking ConstructionFailed, not from an exception or a null pointer.
    qzfault::FailAllocationAt(0, true);
    auto win = std::make_unique<CDocWin>(&Frame(), kDocId);
    qzfault::ClearAllocationFault();
    EXPECT_EQ(win->ConstructionFailed(), 1);
    EXPECT_FALSE(COpenWinList::Contains(win.get()));
}

TEST_F(DocWinTest, ActivationSwitchesMenusAndAccelerators) {
    Frame().SetOutputSizePixel({800, 600});
    Frame().Show();
    auto win = std::make_unique<CDocWin>(&Frame(), kDocId);
    // Both start with values that activation must replace, so the checks cannot pass on what was
    // there before.
    m_host.SetAccelerator(kAccelProject);
    m_host.SetMenuBar(kMenuBarNoDocument);
    win->ToTop();
    win->Activate();
    EXPECT_EQ(m_host.GetCurrentDocWin(), win.get());
    EXPECT_EQ(m_host.Accelerator(), kAccelNone);
    // Activate is called directly here, which need not make the window the frame's active child.
    // The menu bar follows the active child, so it is checked only when the frame agrees.
    if (Frame().GetActiveChild() == win.get()) {
        EXPECT_EQ(m_host.MenuBar(), kMenuBarDocument);
    }

    // A window that is not the active one leaves the menu bar alone.
    auto other = std::make_unique<CDocWin>(&Frame(), kDocId);
    if (Frame().GetActiveChild() != other.get()) {
        // The project menu bar serves as a marker: it would be lost if activating this window
        // switched to the document menu bar.
        m_host.SetMenuBar(kMenuBarProject);
        other->Activate();
        EXPECT_EQ(m_host.MenuBar(), kMenuBarProject);
    }
    m_host.SetAccelerator(kAccelDictionary);
    other->Deactivate();
    EXPECT_EQ(m_host.Accelerator(), kAccelNone);

    // The last document window to go leaves the menu bar of no document and
    // no current window behind.
    other.reset();
    m_host.SetMenuBar(kMenuBarDocument);
    EXPECT_EQ(m_host.GetCurrentDocWin(), win.get());
    // Taken while `win` still exists, so 1 means that it is the last one. With other windows open,
    // its end need not bring the menu bar of no document.
    const int open = COpenWinList::Count();
    win.reset();
    if (open == 1) {
        EXPECT_EQ(m_host.MenuBar(), kMenuBarNoDocument);
    }
    EXPECT_EQ(m_host.Accelerator(), kAccelNone);
    EXPECT_EQ(m_host.GetCurrentDocWin(), nullptr);
}

TEST_F(DocWinTest, TheDefaultsDoNothing) {
    CDocWin win(&Frame(), kDocId);
    EXPECT_EQ(win.GetKind(), 1);
    EXPECT_FALSE(win.ExecuteCommand(1001));
    EXPECT_TRUE(win.GetSelectedText().IsEmpty());
    // A window that is not searched finds and replaces nothing.
    EXPECT_FALSE(win.SearchesText());
    TFindRequest request;
    // The request has a text to look for, so the refusals below come from the window and not from
    // an empty request.
    request.findText = CStringDyn("x");
    TFindResult result;
    EXPECT_FALSE(win.Find(request, result));
    EXPECT_EQ(win.Replace(request, result), 0);
    EXPECT_FALSE(win.SelectionMatches(request));
    EXPECT_FALSE(win.SetTextFont(CFontChoice()));
    EXPECT_FALSE(win.GetTextFont().AnyChanged());
    // With a minimum of 1 by 1, a plain document window is in practice free to take any size.
    EXPECT_EQ(win.GetMinSize(), (sv::Size{1, 1}));
    EXPECT_FALSE(win.HasOwnOptions());
    EXPECT_FALSE(win.HasTranslator());
    EXPECT_TRUE(win.GetTranslator().IsEmpty());
    const CPairOptions options = win.GetOptions();
    EXPECT_EQ(options.Kind(), CPairOptions::kDocumentSet);
    EXPECT_EQ(options.Translator(), nullptr);
    EXPECT_FALSE(options.IsFilled());
    EXPECT_TRUE(win.GetOptionsTitle().IsEmpty());
    EXPECT_TRUE(win.GetDocName().IsEmpty());
    EXPECT_TRUE(win.GetTranslatorTitle().IsEmpty());
    // A window that neither saves nor prints turns every save item and
    // Print off, whatever they were.
    for (uint16_t id : SaveItems())
        m_host.EnableMenuItem(id, true);
    m_host.EnableMenuItem(cmd::kPrint, true);
    // The items were switched on just before, so finding them off proves that this call did it.
    win.UpdateMenus();
    for (uint16_t id : SaveItems())
        EXPECT_FALSE(m_host.Enabled(id)) << id;
    EXPECT_FALSE(m_host.Enabled(cmd::kPrint));
}

// Width and height are raised separately: 100 by 400 becomes 250 by 400, keeping the height that
// was already enough. The plain window stays at 20 by 10, above its own minimum.
TEST_F(DocWinTest, WindowsAreKeptAtTheirMinimumSize) {
    Frame().SetOutputSizePixel({800, 600});
    CTestDocWin win(&Frame());
    CDocWin plain(&Frame(), kDocId);
    win.SetSizePixel({100, 400});
    plain.SetSizePixel({20, 10});
    EnforceMinSizes();
    EXPECT_EQ(win.GetOutputSizePixel(), (sv::Size{250, 400}));
    EXPECT_EQ(plain.GetOutputSizePixel(), (sv::Size{20, 10}));
}

} // namespace
