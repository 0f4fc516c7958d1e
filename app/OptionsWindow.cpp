/*
 * Holds the registered function that finds the active window and asks it afresh on each call.
 */
#include "app/OptionsWindow.h"

namespace {

TActiveOptionsWindowFn& Source() {
    static TActiveOptionsWindowFn source = nullptr;
    return source;
}

} // namespace

COptionsWindow* ActiveOptionsWindow() { return Source() != nullptr ? Source()() : nullptr; }

void SetActiveOptionsWindowSource(TActiveOptionsWindowFn source) { Source() = source; }
