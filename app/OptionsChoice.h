#pragma once
// Which option set the Options dialog edits and how it opens for it,
// decided from what the active document window offers, without a dialog.

#include <cstdint>
#include <optional>

class COptionsWindow;

enum class EOptionsSet : uint8_t {
    kWindowOptions,    // the window's own options (a project)
    kWindowTranslator, // the translator of a window without options of its own
    kDefaults,         // the application's defaults: no window, or one with neither
};

// A window with options of its own has them edited; one with only a
// translator has that translator's; otherwise the application's defaults.
EOptionsSet ChooseOptionsSet(const COptionsWindow* window);

// How the dialog opens for the set it edits.
struct TOptionsOpening {
    bool translateTab = true;   // the Translate tab can be chosen
    bool generalTab = true;     // the General tab can be chosen
    bool defaultBoxEnabled = true;
    // What the Save as Default box shows; none: what the pages set it to.
    std::optional<bool> defaultBoxChecked;
    int page = 0;               // 0 Translate, 1 Dictionaries, 2 General
    bool operator==(const TOptionsOpening&) const = default;
};
// A translator's set offers only its dictionaries and is never saved as
// the defaults; the defaults are always saved as such; `startPage` (clamped
// to the three pages) is the page asked for.
TOptionsOpening OptionsOpening(EOptionsSet set, int startPage);
