/*
 * Shows the program's message boxes and converts text on its way between the window layer and the
 * core strings. The error, question and information functions fetch or convert their text and then
 * meet in RunBox, which runs the box and hands back the button chosen. The functions for text from
 * outside check its length first and use the same boxes to refuse it. InstallMessageOutput must
 * run before the core library's messages can reach OutputToErrorBox.
 */
#include "app/Messages.h"

#include <algorithm>
#include <string>

#include "app/AppShell.h"
#include "app/ResourceIds.h"
#include "core/OutputMessage.h"
#include "platform/sv/Application.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Resource.h"
#include "platform/sv/Shield.h"

namespace {
// Boxes opened through here share the program's title, and AfterMessageBox runs before the result
// goes back, so a step needed after these boxes belongs there.
int16_t RunBox(sv::Window* parent, sv::BoxKind kind, uint16_t style, const sv::String& text) {
    sv::MessageBoxRequest r;
    r.kind = kind;
    r.style = style;
    r.title = kAppTitle;
    r.text = text;
    r.parent = parent;
    const int16_t result = sv::RunMessageBox(r);
    AfterMessageBox();
    return result;
}

sv::Window* AppWin() { return sv::Application::GetAppWindow(); }

uint16_t YesNoStyle(bool yesIsDefault) { return sv::mb::kYesNo | (yesIsDefault ? sv::mb::kDefYes : sv::mb::kDefNo); }

// The core library hands over a plain pointer; a null one becomes an empty text, since a string
// must not be built from null.
void OutputToErrorBox(const char* text) {
    RunBox(AppWin(), sv::BoxKind::kError, sv::mb::kOk | sv::mb::kDefOk, text ? text : "");
}
} // namespace

void AfterMessageBox() {}

void ShowError(uint16_t id) { ShowErrorOn(AppWin(), id); }
void ShowErrorOn(sv::Window* parent, uint16_t id) {
    RunBox(parent, sv::BoxKind::kError, sv::mb::kOk | sv::mb::kDefOk, sv::ResString(id));
}
void ShowErrorText(const CStringDyn& text) { ShowErrorTextOn(AppWin(), text); }
void ShowErrorTextOn(sv::Window* parent, const CStringDyn& text) {
    RunBox(parent, sv::BoxKind::kError, sv::mb::kOk | sv::mb::kDefOk, StrDynToString(text));
}
void ShowErrorWithText(uint16_t id, const CStringDyn& text) { ShowErrorWithTextOn(AppWin(), id, text); }
void ShowErrorWithTextOn(sv::Window* parent, uint16_t id, const CStringDyn& text) {
    sv::String s = sv::ResString(id);
    ReplacePlaceholder(s, StrDynToString(text));
    RunBox(parent, sv::BoxKind::kError, sv::mb::kOk | sv::mb::kDefOk, s);
}
bool AskYesNo(uint16_t id, bool yesIsDefault) { return AskYesNoOn(AppWin(), id, yesIsDefault); }
// Only the Yes button counts as consent: any other result of the box, whatever closed it, comes
// back as false.
bool AskYesNoOn(sv::Window* parent, uint16_t id, bool yesIsDefault) {
    return RunBox(parent, sv::BoxKind::kQuery, YesNoStyle(yesIsDefault), sv::ResString(id)) == sv::ret::kYes;
}
bool AskYesNoText(const CStringDyn& text, bool yesIsDefault) { return AskYesNoTextOn(AppWin(), text, yesIsDefault); }
bool AskYesNoTextOn(sv::Window* parent, const CStringDyn& text, bool yesIsDefault) {
    return RunBox(parent, sv::BoxKind::kQuery, YesNoStyle(yesIsDefault), StrDynToString(text)) == sv::ret::kYes;
}
int16_t AskYesNoCancel(uint16_t id) { return AskYesNoCancelOn(AppWin(), id); }
// The raw result is returned because No and Cancel mean different things; a caller that tests only
// for kYes loses that difference.
int16_t AskYesNoCancelOn(sv::Window* parent, uint16_t id) {
    return RunBox(parent, sv::BoxKind::kQuery, sv::mb::kYesNoCancel | sv::mb::kDefYes, sv::ResString(id));
}
void ShowMessageOn(sv::Window* parent, uint16_t id) {
    RunBox(parent, sv::BoxKind::kQuery, sv::mb::kOk, sv::ResString(id));
}
void ShowMessageText(const CStringDyn& text) { ShowMessageTextOn(AppWin(), text); }
void ShowMessageTextOn(sv::Window* parent, const CStringDyn& text) {
    RunBox(parent, sv::BoxKind::kQuery, sv::mb::kOk, StrDynToString(text));
}
void ShowInfoText(const CStringDyn& text) { ShowInfoTextOn(AppWin(), text); }
void ShowInfoTextOn(sv::Window* parent, const CStringDyn& text) {
    RunBox(parent, sv::BoxKind::kInfo, sv::mb::kOk, StrDynToString(text));
}

namespace {
// A failure that abandoned an action of a window (a text past its limit,
// no memory) is said in an error box once the action has been undone.
void ReportAbandonedAction(const std::bad_alloc& failure) { CBlockDyn::Report(failure); }
} // namespace

void InstallMessageOutput() {
    MessageOutputHook = OutputToErrorBox;
    sv::SetFailureReporter(ReportAbandonedAction);
}

// Only one marker is used up per call, so a text with several is filled by calling again. A word
// that itself contains the marker would be found by the next call.
void ReplacePlaceholder(sv::String& text, const sv::String& word, char marker) {
    const std::size_t pos = text.find(marker);
    if (pos != sv::String::npos)
        text.replace(pos, 1, word);
}

void ReplacePlaceholderDyn(CStringDyn& text, const CStringDyn& word, char marker) {
    sv::String s = StrDynToString(text);
    ReplacePlaceholder(s, StrDynToString(word), marker);
    text = StringToStrDyn(s);
}

CStr16 StringToStr16(const sv::String& text) { return CStr16(text.c_str()); }

sv::String Str16ToString(const CStr16& text) { return CStr8(text).Text(); }

// Code tables apply to the 8-bit text, so the conversion is done on a copy before widening;
// Str16ToStrDyn goes the other way and converts after narrowing.
CStr16 StrDynToStr16(const CStringDyn& text, int fromTable, int toTable) {
    return CStr16(text.ConvertedCopy(fromTable, toTable).c_str());
}

CStringDyn Str16ToStrDyn(const CStr16& text, int fromTable, int toTable) {
    CStringDyn s(CStr8(text).Text());
    s.ConvertCodeTable(fromTable, toTable);
    return s;
}

CStringDyn StringToStrDyn(const sv::String& text) { return CStringDyn::FromBytes(text.data(), text.size()); }

// Passes the length along with the pointer, as StringToStrDyn does, so the copy does not depend on
// where a zero byte stands.
sv::String StrDynToString(const CStringDyn& text) { return sv::String(text.c_str(), text.Length()); }

CStringDyn ResText(uint16_t id) { return StringToStrDyn(sv::ResString(id)); }

// Each number fills the first mark still left; the digits and commas put in contain no mark, so
// the next number moves on to the next one. Numbers beyond the last mark change nothing, and marks
// beyond the last number stay in the text.
CStringDyn ResTextWithNumbers(uint16_t id, std::initializer_list<std::size_t> numbers) {
    CStringDyn text = ResText(id);
    for (const std::size_t number : numbers) {
        const std::string digits = std::to_string(number);
        std::string grouped;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A comma goes in where the digits still to come are a multiple of three: for 1000000
            // that is at i = 1 (six left) and i = 4 (three left). The test for i = 0 keeps 123
            // from becoming ",123".
            if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
            grouped += digits[i];
        }
        ReplacePlaceholderDyn(text, CStringDyn(grouped.c_str()));
    }
    return text;
}

bool OutsideTextFor(sv::Window* parent, const sv::String& text, std::size_t most,
                    uint16_t messageId, CStringDyn& out) {
    // Lowered before the comparison, so that the limit named in the error box is the one really
    // applied.
    most = std::min<std::size_t>(most, CStringDyn::MaxLength);
    // A text of exactly the limit is accepted. The check comes before the conversion, and on
    // refusal out keeps its old content, so callers must look at the answer before using it.
    if (text.size() > most) {
        ShowErrorTextOn(parent, ResTextWithNumbers(messageId, {most}));
        return false;
    }
    out = StringToStrDyn(text);
    return true;
}

bool PasteTextFor(sv::Window* parent, std::size_t most, CStringDyn& text, uint16_t messageId) {
    return OutsideTextFor(parent, sv::clipboard::PasteString(), most, messageId, text);
}

// No field limits a path here, so the only bound is what a CStringDyn can hold.
bool ChosenFileNameFor(sv::Window* parent, const sv::String& chosen, CStringDyn& path) {
    return OutsideTextFor(parent, chosen, CStringDyn::MaxLength, str::kFileNameTooLong, path);
}
