// The mnemonic letters of every dialog and window, read from the resource
// definitions the program shows: Alt and a letter reaches one control of a
// dialog, never two (a check box ticked where a tab was asked for); and a
// window that stands inside the frame, where the menu bar's mnemonics reach
// too, takes a letter the menu bar also has before the menu bar does, or
// has none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CommandIds.h"
#include "app/ResourceIds.h"
#include "app/ResourceNameTable.h"
#include "app/UiResources.h"
#include "platform/sv/Resource.h"
#include "platform/sv/Types.h"
#include "tools/dictionary/DictWinLogic.h"

namespace {

// The letter after "~", small; 0 for a text without a mnemonic.
char MnemonicOf(const sv::String& text) {
    const size_t marker = text.find('~');
    if (marker == sv::String::npos || marker + 1 >= text.size())
        return 0;
    return char(std::tolower(static_cast<unsigned char>(text[marker + 1])));
}

// Texts a control takes at run time in place of its resource text.
struct TRunTimeText {
    uint16_t dialog, control, string;
};
constexpr TRunTimeText kRunTimeTexts[] = {
    {dlg::kOptions, ctl::options::kActivate, str::kActivate},
    {dlg::kOptions, ctl::options::kActivate, str::kDeactivate},
};

// Controls of one dialog that are never shown together, so that they may
// share a letter: the Find dialog shows "Replace..." in Find mode and
// "Replace" in its place in Replace mode.
struct TTakingTurns {
    uint16_t dialog, first, second;
};
constexpr TTakingTurns kTakingTurns[] = {
    {dlg::kFind, ctl::find::kReplaceMode, ctl::find::kReplace},
};

bool TakeTurns(uint16_t dialog, uint16_t a, uint16_t b) {
    for (const TTakingTurns& t : kTakingTurns)
        if (t.dialog == dialog && ((t.first == a && t.second == b) || (t.first == b && t.second == a)))
            return true;
    return false;
}

// Each letter of a dialog with the controls that show it.
std::map<char, std::vector<uint16_t>> LettersOf(const sv::DialogDef& def) {
    std::map<char, std::vector<uint16_t>> letters;
    for (const sv::ControlDef& c : def.controls)
        if (const char letter = MnemonicOf(c.text))
            letters[letter].push_back(c.id);
    for (const TRunTimeText& r : kRunTimeTexts)
        if (r.dialog == def.id)
            if (const char letter = MnemonicOf(sv::ResString(r.string))) {
                std::vector<uint16_t>& ids = letters[letter];
                if (std::find(ids.begin(), ids.end(), r.control) == ids.end())
                    ids.push_back(r.control);
            }
    return letters;
}

class DialogMnemonics : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadUiResources(&error)) << error;
    }
};

TEST_F(DialogMnemonics, EachLetterReachesOneControlOfItsDialog) {
    size_t dialogsWithLetters = 0;
    for (const resnames::TName& d : resnames::kDialogs) {
        const sv::DialogDef* def = sv::FindDialog(d.number);
        ASSERT_NE(def, nullptr) << d.name;
        const auto letters = LettersOf(*def);
        dialogsWithLetters += letters.empty() ? 0 : 1;
        for (const auto& [letter, ids] : letters)
            for (size_t i = 0; i < ids.size(); ++i)
                for (size_t j = i + 1; j < ids.size(); ++j)
                    EXPECT_TRUE(TakeTurns(d.number, ids[i], ids[j]))
                        << "dialog " << d.name << ": Alt+" << letter << " reaches controls " << ids[i] << " and "
                        << ids[j];
    }
    // The walk saw the dialogs (the resources were there to read).
    EXPECT_GT(dialogsWithLetters, 0u);
}

// The faults this walk is for, as they were: the Options dialog's General
// page had "Save ~Detailed Translation Info" beside the "~Dictionaries" tab,
// and "~Activate" beside "Save ~As Default".
TEST_F(DialogMnemonics, TheOptionsTabsKeepTheirLetters) {
    const sv::DialogDef* options = sv::FindDialog(dlg::kOptions);
    ASSERT_NE(options, nullptr);
    const auto letters = LettersOf(*options);
    const struct {
        char letter;
        uint16_t control;
    } kept[] = {
        {'d', ctl::options::kDictionariesTab},
        {'r', ctl::options::kTranslateTab},
        {'g', ctl::options::kGeneralTab},
        {'a', ctl::options::kSaveAsDefault},
    };
    for (const auto& k : kept) {
        ASSERT_EQ(letters.count(k.letter), 1u) << k.letter;
        EXPECT_EQ(letters.at(k.letter), std::vector<uint16_t>{k.control}) << k.letter;
    }
}

// The windows that stand inside the frame, with the key each takes before
// the menu bar (none: the window claims no key).
struct TFrameWindow {
    const char* name;
    uint16_t dialog;
    uint16_t (*claims)(uint16_t keyCode);
};

uint16_t NoClaim(uint16_t) { return 0; }
// The dictionary window while it edits, when its Accept and Reject show.
uint16_t DictionaryEditing(uint16_t keyCode) { return EditorButtonOfKey(true, keyCode); }

TEST_F(DialogMnemonics, AWindowInsideTheFrameTakesItsLettersBeforeTheMenuBar) {
    std::set<char> barLetters;
    for (const uint16_t bar : {mnu::kBarDocument, mnu::kBarProject}) {
        const sv::MenuDef* menu = sv::FindMenu(bar);
        ASSERT_NE(menu, nullptr);
        for (const sv::MenuItemDef& item : menu->items)
            if (const char letter = MnemonicOf(item.text))
                barLetters.insert(letter);
    }
    ASSERT_TRUE(barLetters.count('r')) << "the Translate menu's R";
    const TFrameWindow windows[] = {
        {"Dictionary", dlg::kDictionary, &DictionaryEditing},
        {"Inflections", dlg::kInflections, &NoClaim},
        {"Rule Editor", dlg::kRuleEditor, &NoClaim},
        {"Project", dlg::kProject, &NoClaim},
    };
    for (const TFrameWindow& w : windows) {
        const sv::DialogDef* def = sv::FindDialog(w.dialog);
        ASSERT_NE(def, nullptr) << w.name;
        for (const auto& [letter, ids] : LettersOf(*def)) {
            if (!barLetters.count(letter))
                continue;
            const uint16_t key = uint16_t(sv::key::kMod2 | (sv::key::kA + (letter - 'a')));
            EXPECT_NE(w.claims(key), 0) << w.name << ": Alt+" << letter << " is the menu bar's too";
        }
    }
}

// What the dictionary window's keys do to the entry editor, and the window's
// accelerator gives each of those keys the same command.
TEST_F(DialogMnemonics, TheEntryEditorsKeysPressAcceptAndReject) {
    using namespace sv::key;
    const uint16_t altA = kMod2 | kA;
    const uint16_t altR = kMod2 | uint16_t(kA + ('R' - 'A'));
    const uint16_t altT = kMod2 | uint16_t(kA + ('T' - 'A'));
    const struct {
        bool editing;
        uint16_t key;
        uint16_t command;
    } cases[] = {
        {true, altA, cmd::kAccept}, {true, altR, cmd::kReject},  {true, kEscape, cmd::kReject},
        {true, altT, 0},            {true, kReturn, 0},          {false, altA, 0},
        {false, altR, 0},           {false, kEscape, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorButtonOfKey(c.editing, c.key), c.command) << c.key << (c.editing ? " editing" : "");

    const sv::AccelDef* table = sv::FindAccel(acc::kDictionary);
    ASSERT_NE(table, nullptr);
    const std::map<uint16_t, uint16_t> want = {{altA, cmd::kAccept}, {altR, cmd::kReject}, {kEscape, cmd::kEscapeKey}};
    for (const auto& [key, command] : want) {
        bool bound = false;
        for (const sv::AccelKeyDef& k : table->keys)
            bound = bound || (k.keyCode == key && k.id == command);
        EXPECT_TRUE(bound) << "key " << key;
    }
}

} // namespace
