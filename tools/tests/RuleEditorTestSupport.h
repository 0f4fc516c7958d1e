#pragma once
// What the rule editor tests share: the engine over a copy of the build's
// program folder, a frame to open the editor in, handles on a language pair,
// and dialog runners that fill the rule dialogs in instead of a person.

#include <functional>
#include <memory>
#include <string>

#include "app/DocWin.h"
#include "app/XlatorHandle.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "platform/sv/Mdi.h"
#include "tools/rules/RuleEditor.h"

namespace ruletest {

class RuleEditorTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new session on a pair of Windows language ids (9 English, 10 Spanish).
    static CXlatorHandle Handle(int32_t source = 9, int32_t target = 10);
    // A rule editor on English to Spanish (or the handle given), laid out.
    CRuleEditor& Open(CXlatorHandle handle = Handle());
    // The editor while it is open; null after it closed.
    CRuleEditor* Editor() const;
    sv::MdiWorkWindow& Frame() { return *m_frame; }

    // Runs Open Ruleset choosing the group and rule set (nothing chosen when
    // the group is empty: Cancel).
    static void ChooseRuleSet(const std::string& group, const std::string& name);
    // Runs Add Ruleset typing the name (selecting the group in DEVELOP mode).
    static void NameNewRuleSet(const std::string& name, const std::string& group = std::string());
    // Runs Compile All at once.
    static void RunCompileAllAtOnce();

    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
    CRuleEditor* m_editor = nullptr;
};

std::string Text(const CStringDyn& s);
CStringDyn Dyn(const std::string& s);

} // namespace ruletest
