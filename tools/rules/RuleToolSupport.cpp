/*
 * Answers the rule tools' run modes, wait pointer and modal dialogs, mostly by asking the
 * application, with process-wide overrides for modes and dialogs that are created on first use.
 */
#include "tools/rules/RuleToolSupport.h"

#include <string_view>

#include "app/CmdLine.h"
#include "app/Messages.h"
#include "app/TransApp.h"

namespace {

// A negative value leaves the question to the command line; 0 forces the mode off and any positive
// value forces it on.
struct TModes {
    int develop = -1;
    int inHouse = -1;
};

TModes& Modes() {
    static TModes modes;
    return modes;
}

bool CommandLineEntry(uint8_t entry) {
    CTransApp* app = TheApp();
    // Without an application or a command line, every entry counts as absent.
    CCmdLine* cmdLine = app ? app->GetCmdLine() : nullptr;
    return cmdLine && cmdLine->HasEntry(entry);
}

TRuleDialogRunner& Runner() {
    static TRuleDialogRunner runner;
    return runner;
}

} // namespace

bool IsDevelopMode() {
    return Modes().develop >= 0 ? Modes().develop != 0 : CommandLineEntry(CCmdLine::kEntryDevelop);
}

bool IsInHouseMode() {
    return Modes().inHouse >= 0 ? Modes().inHouse != 0 : CommandLineEntry(CCmdLine::kEntryInHouse);
}

void SetRuleToolModesForTest(int develop, int inHouse) { Modes() = TModes{develop, inHouse}; }

CRuleToolWait::CRuleToolWait() {
    if (CTransApp* app = TheApp())
        app->BeginWait();
}

CRuleToolWait::~CRuleToolWait() {
    if (CTransApp* app = TheApp())
        app->EndWait();
}

void SetRuleDialogRunner(TRuleDialogRunner runner) { Runner() = std::move(runner); }

int16_t RunRuleDialog(sv::ModalDialog& dialog) {
    return Runner() ? Runner()(dialog) : dialog.Execute();
}

bool ContainsMark(const CStringDyn& text, uint16_t markStringId) {
    const CStringDyn mark = ResText(markStringId);
    // An empty mark must be refused here, since searching for an empty string succeeds at position
    // 0 in any text.
    if (mark.IsEmpty())
        return false;
    const std::string_view t(text.c_str(), text.Length());
    return t.find(std::string_view(mark.c_str(), mark.Length())) != std::string_view::npos;
}
