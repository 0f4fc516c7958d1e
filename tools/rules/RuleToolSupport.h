#pragma once
// What the rule editor and its dialogs share: their string numbers, the run
// modes of the command line, the wait pointer, and the hook through which
// tests answer their modal dialogs.

#include <cstdint>
#include <functional>

#include "core/StringDyn.h"
#include "platform/sv/Dialog.h"

namespace rulestr {
inline constexpr uint16_t kStageHelp = 1501;
inline constexpr uint16_t kProcedureHelp = 1502;
inline constexpr uint16_t kDeleting = 1503;
inline constexpr uint16_t kAreYouSure = 1504;
inline constexpr uint16_t kUserKeyedRules = 1505;
inline constexpr uint16_t kDuplicateName = 1506;
inline constexpr uint16_t kNotAllCompiled = 1507;
inline constexpr uint16_t kNotSavedBefore = 1508;
inline constexpr uint16_t kNotSavedAfter = 1509;
inline constexpr uint16_t kNoEngine = 1510;
inline constexpr uint16_t kBeingEdited = 1511;
inline constexpr uint16_t kCompiling = 1512;
inline constexpr uint16_t kProcessing = 1513;
inline constexpr uint16_t kDeleteTitle = 1514;
inline constexpr uint16_t kDeleteFailed = 1515;
inline constexpr uint16_t kAllCompiled = 1516;
inline constexpr uint16_t kSaveAsTitle = 1517;
inline constexpr uint16_t kNameTooLong = 1518;
inline constexpr uint16_t kErrorOnLine = 1519;
inline constexpr uint16_t kKeysFailed = 1520;
inline constexpr uint16_t kTitlePrefix = 1521;
inline constexpr uint16_t kAddKeysFailed = 1525;
// How the Find dialog's messages name the rule text.
inline constexpr uint16_t kFindScopeWord = 1523;
inline constexpr uint16_t kFindScopeText = 1524;
// A change refused because the rules file cannot be written.
inline constexpr uint16_t kRulesReadOnly = 1526;
inline constexpr uint16_t kWizardGroupMark = 2456;
inline constexpr uint16_t kTemplateRuleMark = 2457;
inline constexpr uint16_t kWizardRuleMark = 2458;
inline constexpr uint16_t kWizardTemplates = 2459;
} // namespace rulestr

// Rule-set names are at most this long when added in the editor.
inline constexpr uint16_t kMaxRuleSetName = 38;

// The run-mode words of the application's command line: DEVELOP and
// INHOUSE. Without an application both are off; tests set them here.
bool IsDevelopMode();
bool IsInHouseMode();
void SetRuleToolModesForTest(int develop, int inHouse); // -1: from the command line

// The wait pointer of the application for its own life.
class CRuleToolWait {
public:
    CRuleToolWait();
    ~CRuleToolWait();
    CRuleToolWait(const CRuleToolWait&) = delete;
    CRuleToolWait& operator=(const CRuleToolWait&) = delete;
};

// Runs a modal dialog of the rule tools and answers its result. Tests
// install a runner that fills the dialog in instead of a person; null goes
// back to running it.
using TRuleDialogRunner = std::function<int16_t(sv::ModalDialog& dialog)>;
void SetRuleDialogRunner(TRuleDialogRunner runner);
int16_t RunRuleDialog(sv::ModalDialog& dialog);

// Whether the text contains the marker string.
bool ContainsMark(const CStringDyn& text, uint16_t markStringId);
