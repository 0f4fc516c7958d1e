#pragma once

#include <cstdint>

#include "core/CmdLineBase.h"
#include "core/StringDyn.h"

// The program's command line as the user interface reads it: run-mode words,
// directory switches, a file with its language pair and a document to open,
// kept as numbered entries. Parsing first sets the file system up from the
// program's own folder when nothing has yet; the flag word is 1 when that
// failed.
class CCmdLine : public CCmdLineBase {
public:
    // Word DEVELOP: the developer commands.
    static constexpr uint8_t kEntryDevelop = 0;
    // Word ADVANCED: the main frame is not shown.
    static constexpr uint8_t kEntryAdvanced = 1;
    // Word LOG; the start-up overwrites it with whether the user-interface
    // language is other than English.
    static constexpr uint8_t kEntryLog = 2;
    // The program folder (set while the file system is set up here), or
    // switch P.
    static constexpr uint8_t kEntryProgramDir = 3;
    // Switch D: the data folder.
    static constexpr uint8_t kEntryDataDir = 4;
    // Switch A: the application folder.
    static constexpr uint8_t kEntryAppDir = 5;
    // Switch I: a file to open and its language pair, source letter first
    // ("ES" when not given).
    static constexpr uint8_t kEntryFile = 6;
    static constexpr uint8_t kEntryFilePair = 7;
    // The first plain word: a document to open from English to Spanish.
    static constexpr uint8_t kEntryDocument = 8;
    // Word NOGLOBE: document translation without progress callback and
    // animated pointer.
    static constexpr uint8_t kEntryNoGlobe = 9;
    // Word INHOUSE: the rule editor's menus and the rule debugger.
    static constexpr uint8_t kEntryInHouse = 10;
    // Words BACKGROUND and LOCALIZED, each in an entry of its own so that
    // they leave the folders of the P and D switches alone.
    static constexpr uint8_t kEntryBackground = 11;
    static constexpr uint8_t kEntryLocalized = 12;

    // Reads every word after the first (the program's path as given); the
    // program path names the program file and is used for its folder, the
    // first word standing in when it is empty. False when a second plain
    // word stopped the parse: the folders of the A and D switches are then
    // not applied. The words are the system's and are held as file names
    // are (core/FileSystem.h); the program path is in the program's form.
    bool Parse(int argc, const char* const* argv, const CStringDyn& programPath);
    bool ParseArg(int argc, const char* const* argv, int& index) override;
};
