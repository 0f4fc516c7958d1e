#pragma once
// What the rule editor and its dialogs share: the run
// modes of the command line, the wait pointer, and the hook through which
// tests answer their modal dialogs.

#include <cstdint>
#include <functional>

#include "core/StringDyn.h"
#include "platform/sv/Dialog.h"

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
