/*
 * Picks the option set by what the active window offers, then turns that choice and the wanted
 * page into the dialog's opening state.
 */
#include "app/OptionsChoice.h"

#include <algorithm>

#include "app/OptionsWindow.h"

EOptionsSet ChooseOptionsSet(const COptionsWindow* window) {
    if (window != nullptr && window->HasOwnOptions())
        return EOptionsSet::kWindowOptions;
    if (window != nullptr && window->HasTranslator())
        return EOptionsSet::kWindowTranslator;
    return EOptionsSet::kDefaults;
}

TOptionsOpening OptionsOpening(EOptionsSet set, int startPage) {
    TOptionsOpening opening;
    if (set == EOptionsSet::kWindowTranslator) {
        opening.translateTab = false;
        opening.generalTab = false;
        opening.defaultBoxEnabled = false;
        opening.defaultBoxChecked = false;
        opening.page = 1;
        return opening;
    }
    // A start page of 5 becomes 2 and -1 becomes 0; for a translator's set the wanted page has no
    // effect.
    opening.page = std::clamp(startPage, 0, 2);
    if (set == EOptionsSet::kDefaults) {
        opening.defaultBoxEnabled = false;
        opening.defaultBoxChecked = true;
    }
    return opening;
}
