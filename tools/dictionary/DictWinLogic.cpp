/*
 * Works out the dictionary window's choices from the values passed in and keeps no state, so the
 * calls need no order and the caller must apply each answer itself.
 */
#include "tools/dictionary/DictWinLogic.h"

#include "app/CommandIds.h"
#include "platform/sv/Types.h"

namespace {
constexpr int kHeadwordRow = 1;
constexpr int kTranslationRow = 3;
} // namespace

TDictToolStates DictToolStates(const TDictToolInputs& in) {
    using S = TDictToolStates;
    // A button that no branch below sets keeps this default, so in an inactive window even Help is
    // disabled.
    TDictToolStates s; // every button disabled
    if (!in.active)
        return s;
    if (in.bandShown)
        s.search = in.editing ? S::kDisabled : S::kLatched;
    else
        s.search = S::kUp;
    const bool translationRow = in.rowKind == kTranslationRow;
    if (in.showsEntries && !in.editing && translationRow && !in.translationRoot.ContainsChar(' '))
        s.switchLanguages = S::kUp;
    // The source root is tested on translation rows too; an empty root passes, one with an inner
    // blank does not.
    if (in.showsEntries && (translationRow || in.rowKind == kHeadwordRow) && !in.sourceRoot.ContainsChar(' '))
        s.inflect = S::kUp;
    s.copy = S::kUp;
    if (in.showsEntries && in.bandShown)
        s.edit = in.editing ? S::kLatched : S::kUp;
    s.add = in.bandShown ? S::kUp : S::kDisabled;
    s.erase = in.editing && in.erasable ? S::kUp : S::kDisabled;
    s.help = S::kUp;
    return s;
}

CStringDyn NotFoundReplacement(const CStringDyn& searchWord, const CStringDyn& nearestHeadword,
                               const CStringDyn& sourceLanguageName) {
    return searchWord.IsEmpty() ? sourceLanguageName : nearestHeadword;
}

// With 3 pairs a sixth window may open (5 < 6) but not a seventh; with none, not even the first.
bool DictWinLimitReached(int openWindows, int pairCount) { return openWindows >= 2 * pairCount; }

bool DictWinReusable(bool sameTranslator, bool editing, int kind) {
    if (!sameTranslator)
        return false;
    return kind >= 2 || !editing;
}

uint16_t EditorButtonOfKey(bool editing, uint16_t keyCode) {
    using namespace sv::key;
    if (!editing)
        return 0;
    switch (keyCode) {
    case kMod2 | kA:
        return cmd::kAccept;
    // R is reached as kA + 17, which relies on letter key codes being consecutive.
    case kMod2 | uint16_t(kA + ('R' - 'A')):
    case kEscape:
        return cmd::kReject;
    default:
        return 0;
    }
}
