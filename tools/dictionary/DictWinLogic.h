#pragma once
// The dictionary window's decisions that need no window: the states of its
// eight tool buttons, the word shown when a look-up finds nothing, the
// window limit and which open window a request may reuse.

#include <cstdint>

#include "core/StringDyn.h"

// What the tool-bar states depend on.
struct TDictToolInputs {
    bool active = false;
    bool bandShown = false;
    bool editing = false;
    bool showsEntries = false;
    bool erasable = false;
    // The entry panel's current row: 1 headword, 3 translation, else other.
    int rowKind = 0;
    // The row's roots, cleaned (no '*', no outer blanks).
    CStringDyn sourceRoot;
    CStringDyn translationRoot;
};

// Button states as the bitmap buttons know them: 1 up, 3 disabled,
// 4 latched.
struct TDictToolStates {
    enum : uint8_t { kUp = 1, kDisabled = 3, kLatched = 4 };
    uint8_t search = kDisabled;
    uint8_t switchLanguages = kDisabled;
    uint8_t inflect = kDisabled;
    uint8_t copy = kDisabled;
    uint8_t edit = kDisabled;
    uint8_t add = kDisabled;
    uint8_t erase = kDisabled;
    uint8_t help = kDisabled;

    bool operator==(const TDictToolStates&) const = default;
};

TDictToolStates DictToolStates(const TDictToolInputs& in);

// The word a look-up that found nothing shows instead: for an empty search
// word the source language's own name, else the nearest headword.
CStringDyn NotFoundReplacement(const CStringDyn& searchWord, const CStringDyn& nearestHeadword,
                               const CStringDyn& sourceLanguageName);

// No further window may open once twice as many are open as there are
// language pairs.
bool DictWinLimitReached(int openWindows, int pairCount);

// Opening kinds of FindDictWin: 0 and 1 look a word up and never reuse a
// window that is editing; 2 and 3 edit or add and may.
bool DictWinReusable(bool sameTranslator, bool editing, int kind);

// What a key does to the entry editor's Accept and Reject while the window
// edits: Alt+A and Alt+R (the buttons' mnemonics) and Escape (Reject) answer
// cmd::kAccept or cmd::kReject, which the window takes before the menu bar
// (whose Translate menu has R too); any key while not editing, and any
// other key, answers 0.
uint16_t EditorButtonOfKey(bool editing, uint16_t keyCode);
