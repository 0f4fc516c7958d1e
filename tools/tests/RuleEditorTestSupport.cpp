/*
 * Sets up and takes down the window, modes and dialog runners that the rule editor tests work
 * with. SetUp makes the frame, Open puts an editor in it over a handle from Handle, and TearDown
 * removes both and resets the global hooks. A dialog runner has to be installed before the editor
 * call that shows its dialog; it then operates the dialog's controls and returns the result. It
 * stays installed until another replaces it or TearDown clears it.
 */
#include "RuleEditorTestSupport.h"

#include <gtest/gtest.h>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "engine/TransEngine.h"
#include "tools/rules/AddRuleSetDlg.h"
#include "tools/rules/CompileAllDlg.h"
#include "tools/rules/OpenRuleSetDlg.h"
#include "tools/rules/RuleToolSupport.h"

namespace ruletest {

std::string Text(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }
CStringDyn Dyn(const std::string& s) { return CStringDyn::FromBytes(s.data(), s.size()); }

void RuleEditorTest::SetUp() {
    uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data");
    SetRuleToolModesForTest(0, 0);
    SetDocWinHost(&m_host);
    m_frame = std::make_unique<sv::MdiWorkWindow>();
    m_frame->SetOutputSizePixel({1100, 760});
}

void RuleEditorTest::TearDown() {
    // The editor goes before the frame it was opened in. Editor() gives null if the test has
    // already closed or deleted it, which prevents a second delete.
    if (CRuleEditor* editor = Editor())
        delete editor;
    m_frame.reset();
    SetRuleDialogRunner(nullptr);
    SetRuleToolModesForTest(-1, -1);
    SetDocWinHost(nullptr);
}

CXlatorHandle RuleEditorTest::Handle(int32_t source, int32_t target) {
    CTransEngine& engine = TestEngine();
    const int32_t session = engine.OpenSession();
    engine.SelectPair(session, engine.FindPair(source, target));
    return CXlatorHandle(&engine, session);
}

CRuleEditor& RuleEditorTest::Open(CXlatorHandle handle) {
    m_editor = new CRuleEditor(m_frame.get(), dlg::kRuleEditor, handle);
    EXPECT_EQ(m_editor->Failed(), 0);
    m_editor->SetOutputSizePixel({1000, 600});
    m_editor->Resize();
    return *m_editor;
}

CRuleEditor* RuleEditorTest::Editor() const {
    // m_editor is not cleared when the window closes, so the pointer may be stale; it is looked up
    // in the list of open windows before anyone uses it.
    return m_editor && COpenWinList::Contains(m_editor) ? m_editor : nullptr;
}

void RuleEditorTest::ChooseRuleSet(const std::string& group, const std::string& name) {
    // The names are captured by value because the runner is called after this function has
    // returned.
    SetRuleDialogRunner([group, name](sv::ModalDialog& d) -> int16_t {
        auto* open = dynamic_cast<COpenRuleSetDlg*>(&d);
        EXPECT_NE(open, nullptr);
        if (!open || group.empty())
            return 0;
        sv::ListBox& groups = open->GroupOrKeyList();
        const uint16_t g = groups.GetEntryPos(group);
        EXPECT_NE(g, sv::kListNotFound) << group;
        groups.SelectEntryPos(g);
        // The rule set list depends on the selected group, so it is filled before the name is
        // looked up in it.
        open->FillRuleSets();
        sv::ListBox& sets = open->RuleSetList();
        const uint16_t r = sets.GetEntryPos(name);
        EXPECT_NE(r, sv::kListNotFound) << name;
        sets.SelectEntryPos(r);
        open->RuleSetSelected();
        open->Accept();
        return open->GetResult();
    });
}

void RuleEditorTest::NameNewRuleSet(const std::string& name, const std::string& group) {
    SetRuleDialogRunner([name, group](sv::ModalDialog& d) -> int16_t {
        auto* add = dynamic_cast<CAddRuleSetDlg*>(&d);
        EXPECT_NE(add, nullptr);
        if (!add)
            return 0;
        if (!group.empty()) {
            add->GroupList().SelectEntryPos(add->GroupList().GetEntryPos(group));
            add->GroupSelected();
        }
        add->NameField().SetText(name);
        add->NameChanged();
        add->AcceptName();
        // AcceptName leaves the dialog open when it refuses a name, such as one of blanks only; 0
        // then stands for Cancel.
        return add->IsEnded() ? add->GetResult() : 0;
    });
}

void RuleEditorTest::RunCompileAllAtOnce() {
    SetRuleDialogRunner([](sv::ModalDialog& d) -> int16_t {
        auto* all = dynamic_cast<CCompileAllDlg*>(&d);
        EXPECT_NE(all, nullptr);
        if (!all)
            return 0;
        // The work runs to its end inside this call, so the result is ready on the next line.
        all->RunWork();
        return all->GetResult();
    });
}

} // namespace ruletest
