#pragma once
// A text font as it travels between a document window, the tool bar and the
// Font dialog: the font and which of its parts the user changed, so that the
// window applies only those to the selected text.

#include "platform/sv/Font.h"

struct CFontChoice {
    sv::Font font = sv::GetAppFont();
    bool nameChanged = false;
    bool sizeChanged = false;
    bool italicChanged = false;
    bool weightChanged = false;
    // Set only by the Font dialog's colour list.
    bool colorChanged = false;

    void ClearFlags() { nameChanged = sizeChanged = italicChanged = weightChanged = colorChanged = false; }
    bool AnyChanged() const { return nameChanged || sizeChanged || italicChanged || weightChanged || colorChanged; }
};
