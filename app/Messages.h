#pragma once
// The message functions: error, query and information boxes from a string
// resource number or a text, the placeholder replacement, and the text
// conversions between the window layer's text, CStringDyn and CStr16.
// Functions without a window argument use the application window as parent;
// those ending in On take the parent.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "app/ResourceIds.h"
#include "core/Str16.h"
#include "core/StringDyn.h"
#include "platform/sv/Types.h"

namespace sv {
class Window;
}

void ShowError(uint16_t stringId);
void ShowErrorOn(sv::Window* parent, uint16_t stringId);
void ShowErrorText(const CStringDyn& text);
void ShowErrorTextOn(sv::Window* parent, const CStringDyn& text);
// The string resource with its first "%" replaced by the text.
void ShowErrorWithText(uint16_t stringId, const CStringDyn& text);
void ShowErrorWithTextOn(sv::Window* parent, uint16_t stringId, const CStringDyn& text);
// Yes and No; Yes is the default when yesIsDefault. True for Yes.
bool AskYesNo(uint16_t stringId, bool yesIsDefault = true);
bool AskYesNoOn(sv::Window* parent, uint16_t stringId, bool yesIsDefault = true);
bool AskYesNoText(const CStringDyn& text, bool yesIsDefault = true);
bool AskYesNoTextOn(sv::Window* parent, const CStringDyn& text, bool yesIsDefault = true);
// Yes, No and Cancel, Yes the default; answers sv::ret::kYes, kNo or kCancel.
int16_t AskYesNoCancel(uint16_t stringId);
int16_t AskYesNoCancelOn(sv::Window* parent, uint16_t stringId);
void ShowMessageOn(sv::Window* parent, uint16_t stringId);
void ShowMessageText(const CStringDyn& text);
void ShowMessageTextOn(sv::Window* parent, const CStringDyn& text);
void ShowInfoText(const CStringDyn& text);
void ShowInfoTextOn(sv::Window* parent, const CStringDyn& text);
// Called once after every box has closed; it does nothing now.
void AfterMessageBox();

// Installs the core library's message output: an error box on the
// application window (no parent while there is none). An action of a
// window abandoned on a failed string or allocation is reported there too.
void InstallMessageOutput();

// Replaces the first marker character by the word; no marker, no change.
void ReplacePlaceholder(sv::String& text, const sv::String& word, char marker = '%');
void ReplacePlaceholderDyn(CStringDyn& text, const CStringDyn& word, char marker = '%');

// Text conversions. Code tables: 0 DOS, 1 Windows, 2 Macintosh.
CStr16 StringToStr16(const sv::String& text);
sv::String Str16ToString(const CStr16& text);
CStr16 StrDynToStr16(const CStringDyn& text, int fromTable, int toTable);
CStringDyn Str16ToStrDyn(const CStr16& text, int fromTable, int toTable);
CStringDyn StringToStrDyn(const sv::String& text);
sv::String StrDynToString(const CStringDyn& text);
// A string resource as the program's string.
CStringDyn ResText(uint16_t stringId);

// The most characters a one-line field of the window layer holds.
constexpr std::size_t kLongestFieldText = 32767;
// Text from outside (a field, the clipboard, a chosen file name) as the
// program's text, where at most `most` characters fit (no more than a
// string holds). A longer text is not taken, nor cut at some arbitrary
// place: an error box on the parent shows the message with "%" replaced by
// the limit, and the answer is false.
[[nodiscard]] bool OutsideTextFor(sv::Window* parent, const sv::String& text, std::size_t most,
                                  uint16_t messageId, CStringDyn& out);
// The clipboard's text for a field that takes at most `most` characters,
// as OutsideTextFor.
[[nodiscard]] bool PasteTextFor(sv::Window* parent, std::size_t most, CStringDyn& text,
                                uint16_t messageId = str::kClipboardTooLong);
// A file name the user chose, in the program's form, as OutsideTextFor.
[[nodiscard]] bool ChosenFileNameFor(sv::Window* parent, const sv::String& chosen,
                                     CStringDyn& path);
// The string resource with its "%" marks replaced, in order, by the
// numbers written in groups of three digits ("1,000,000").
CStringDyn ResTextWithNumbers(uint16_t stringId, std::initializer_list<std::size_t> numbers);
