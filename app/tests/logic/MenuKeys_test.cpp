// The menus' keys: the platform's standard keys of the File, Edit and Find
// commands resolved against the program's own keys (the windows' tables and
// the keys a text pane handles itself), so that no standard key shadows one
// of them, and one key gives one command.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/CommandIds.h"
#include "app/MenuKeys.h"
#include "app/ResourceIds.h"
#include "app/UiResources.h"
#include "platform/sv/Menu.h"
#include "platform/sv/Resource.h"

namespace {

uint16_t Key(const char* name) {
    const uint16_t code = sv::KeyCodeFromName(name);
    EXPECT_NE(code, 0) << name;
    return code;
}

TEST(MenuKeysTest, ResolvingDropsWhatClashesWithTheProgramsOwnKeys) {
    const uint16_t ctrlC = Key("Ctrl+C"), ctrlInsert = Key("Ctrl+Insert"), ctrlRight = Key("Ctrl+Right"),
                   f6 = Key("F6"), ctrlS = Key("Ctrl+S"), ctrlG = Key("Ctrl+G"), f3 = Key("F3");
    struct TCase {
        const char* what;
        std::vector<TKeyBinding> standard, own, expected;
    };
    const TCase cases[] = {
        {"nothing of the program's: every key stays",
         {{ctrlC, cmd::kCopy}, {ctrlInsert, cmd::kCopy}}, {}, {{ctrlC, cmd::kCopy}, {ctrlInsert, cmd::kCopy}}},
        {"a window's key for the same command (its twin) stays",
         {{ctrlC, cmd::kCopy}}, {{ctrlC, cmd::kCopyKey}}, {{ctrlC, cmd::kCopy}}},
        {"a window's key for another command goes; the command keeps its other key",
         {{ctrlC, cmd::kCopy}, {ctrlInsert, cmd::kCopy}}, {{ctrlC, cmd::kAccept}}, {{ctrlInsert, cmd::kCopy}}},
        {"a key the pane handles itself goes",
         {{ctrlRight, cmd::kFindNext}, {f3, cmd::kFindNext}}, {{ctrlRight, 0}}, {{f3, cmd::kFindNext}}},
        {"F6 stays the pane switch",
         {{f6, cmd::kFindNext}, {ctrlS, cmd::kSave}}, {{f6, cmd::kSwitchPane}}, {{ctrlS, cmd::kSave}}},
        {"a key two standard commands name goes to the first",
         {{ctrlG, cmd::kFindNext}, {ctrlG, cmd::kReplace}}, {}, {{ctrlG, cmd::kFindNext}}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ResolveMenuKeys(c.standard, c.own), c.expected) << c.what;
    // Each command shows the first key it kept.
    const std::vector<TKeyBinding> resolved = {{ctrlInsert, cmd::kCopy}, {ctrlC, cmd::kCopy}, {ctrlS, cmd::kSave}};
    EXPECT_EQ(ShownMenuKeys(resolved), (std::vector<TKeyBinding>{{ctrlInsert, cmd::kCopy}, {ctrlS, cmd::kSave}}));
    EXPECT_TRUE(SameKeyCommand(cmd::kPasteKey, cmd::kPaste));
    EXPECT_TRUE(SameKeyCommand(cmd::kUndo, cmd::kUndoAlt));
    EXPECT_FALSE(SameKeyCommand(cmd::kCopyKey, cmd::kCut));
    EXPECT_FALSE(SameKeyCommand(0, 0)) << "a pane's key is no command";
}

// The program's tables with the desktop's usual bindings of each standard
// key (those of a Linux desktop): every standard command keeps its usual
// key, no resolved key is one of the program's own for another command, and
// no key gives two commands.
TEST(MenuKeysTest, TheProgramsTablesAreFreeOfClashes) {
    std::string error;
    ASSERT_TRUE(LoadUiResources(&error)) << error;
    const std::map<std::string, std::vector<const char*>> usual = {
        {"New", {"Ctrl+N"}},          {"Open", {"Ctrl+O"}},
        {"Save", {"Ctrl+S"}},         {"SaveAs", {"Ctrl+Shift+S"}},
        {"Print", {"Ctrl+P"}},        {"Close", {"Ctrl+F4", "Ctrl+W"}},
        {"Quit", {"Ctrl+Q"}},         {"Undo", {"Ctrl+Z"}},
        {"Cut", {"Ctrl+X", "Shift+Delete"}}, {"Copy", {"Ctrl+C", "Ctrl+Insert"}},
        {"Paste", {"Ctrl+V", "Shift+Insert"}}, {"SelectAll", {"Ctrl+A"}},
        {"Find", {"Ctrl+F"}},         {"FindNext", {"F3", "Ctrl+G"}},
        {"Replace", {"Ctrl+H"}},
    };
    const sv::AccelDef* menuKeys = sv::FindAccel(acc::kMenuKeys);
    ASSERT_NE(menuKeys, nullptr);
    std::vector<TKeyBinding> standard;
    std::vector<uint16_t> commands;
    for (const sv::AccelKeyDef& k : menuKeys->keys) {
        ASSERT_FALSE(k.standard.empty()) << "the menu keys are the platform's";
        ASSERT_TRUE(usual.count(k.standard)) << k.standard;
        for (const char* name : usual.at(k.standard))
            standard.push_back({Key(name), k.id});
        commands.push_back(k.id);
    }
    EXPECT_EQ(commands.size(), usual.size()) << "each standard key once";
    std::vector<TKeyBinding> own(PaneOwnKeys().begin(), PaneOwnKeys().end());
    for (uint16_t table : {acc::kEntryEditor, acc::kDictionary, acc::kInflections, acc::kProject, acc::kSpare}) {
        const sv::AccelDef* def = sv::FindAccel(table);
        ASSERT_NE(def, nullptr) << table;
        for (const sv::AccelKeyDef& k : def->keys) {
            ASSERT_NE(k.keyCode, 0) << "a window's table names its keys, table " << table;
            own.push_back({k.keyCode, k.id});
        }
    }
    const std::vector<TKeyBinding> resolved = ResolveMenuKeys(standard, own);
    for (const TKeyBinding& r : resolved) {
        for (const TKeyBinding& o : own)
            EXPECT_FALSE(o.key == r.key && !SameKeyCommand(o.command, r.command))
                << "key " << r.key << " of command " << r.command << " shadows " << o.command;
        EXPECT_EQ(std::count_if(resolved.begin(), resolved.end(), [&r](const TKeyBinding& x) { return x.key == r.key; }),
                  1)
            << r.key;
    }
    // Every command keeps its usual key, and its item shows it; but Save As,
    // whose usual Ctrl+Shift+S is the pane's own (the sentence numbers),
    // has none.
    struct TShown {
        uint16_t command;
        const char* key;
    };
    const TShown shown[] = {
        {cmd::kNewProject, "Ctrl+N"}, {cmd::kOpen, "Ctrl+O"},     {cmd::kSave, "Ctrl+S"},
        {cmd::kPrint, "Ctrl+P"},      {cmd::kClose, "Ctrl+F4"},
        {cmd::kExit, "Ctrl+Q"},       {cmd::kUndo, "Ctrl+Z"},     {cmd::kCut, "Ctrl+X"},
        {cmd::kCopy, "Ctrl+C"},       {cmd::kPaste, "Ctrl+V"},    {cmd::kSelectAll, "Ctrl+A"},
        {cmd::kFind, "Ctrl+F"},       {cmd::kFindNext, "F3"},     {cmd::kReplace, "Ctrl+H"},
    };
    const std::vector<TKeyBinding> items = ShownMenuKeys(resolved);
    EXPECT_EQ(items.size(), std::size(shown));
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](const TKeyBinding& b) { return b.command == cmd::kSaveAs; }));
    for (const TShown& s : shown)
        EXPECT_NE(std::find(items.begin(), items.end(), TKeyBinding{Key(s.key), s.command}), items.end())
            << s.key;
}

} // namespace
