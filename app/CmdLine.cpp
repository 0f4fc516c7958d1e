/*
 * Describes the program's command line as tables and feeds its words through them. Parse first
 * converts the words, then sets up the file system if no base folder is known, then hands each
 * word to ParseArg, and finally applies the folders that were given. Results are kept as entries
 * under the keys named in the tables.
 */
#include "app/CmdLine.h"

#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "platform/os/FileName.h"

namespace {

constexpr TCmdModeWord kModeWords[] = {
    {"DEVELOP", CCmdLine::kEntryDevelop},
    {"ADVANCED", CCmdLine::kEntryAdvanced},
    {"LOG", CCmdLine::kEntryLog},
    {"BACKGROUND", CCmdLine::kEntryBackground},
    {"LOCALIZED", CCmdLine::kEntryLocalized},
    {"NOGLOBE", CCmdLine::kEntryNoGlobe},
    {"INHOUSE", CCmdLine::kEntryInHouse},
};

constexpr TCmdSwitch kSwitches[] = {
    {'A', CCmdLine::kEntryAppDir, ECmdOperand::kPath, 0},
    {'D', CCmdLine::kEntryDataDir, ECmdOperand::kPath, 0},
    {'P', CCmdLine::kEntryProgramDir, ECmdOperand::kPath, 0},
    {'I', CCmdLine::kEntryFile, ECmdOperand::kPathAndPair, CCmdLine::kEntryFilePair},
    {'Q', 0, ECmdOperand::kNone, 0},
};

// The user-interface strings 15582, 15583 and 15584.
constexpr const char* kMissingParameter = "Missing parameter after: ";
constexpr const char* kMissingPair =
    "Missing language-specifier for /I switch. Defaulting to English->Spanish.";
constexpr const char* kUnrecognized = "Unrecognized command-line parameter: ";

constexpr TCmdLineGrammar kGrammar = {
    .modeWords = kModeWords,
    .switches = kSwitches,
    .plainKey = CCmdLine::kEntryDocument,
    .unknownSlashWordIsPlain = false,
    .missingOperand = kMissingParameter,
    .missingPair = kMissingPair,
    .unknownLetter = kUnrecognized,
    .unknownWordBefore = kUnrecognized,
    .unknownWordAfter = " !\n",
    .tooLong = "Command-line parameter longer than 4096 characters: it and the parameters after it "
               "are ignored.",
};

} // namespace

bool CCmdLine::ParseArg(int argc, const char* const* argv, int& index) {
    return ParseArgBy(kGrammar, argc, argv, index);
}

bool CCmdLine::Parse(int argc, const char* const* argv, const CStringDyn& programPath) {
    // The words are the system's (UTF-8); each is read as a file name is,
    // so that a word naming a file comes back to the same name on disk.
    std::vector<std::string> words;
    // A null word becomes an empty one, so that the positions stay those of argv.
    for (int i = 0; argv && i < argc; ++i)
        words.push_back(argv[i] ? os::ProgramFileName(argv[i]) : std::string());
    // The pointers are taken only once all words are stored, since a growing vector moves its
    // strings and would leave them dangling.
    std::vector<const char*> programWords;
    for (const std::string& w : words)
        programWords.push_back(w.c_str());
    const int count = int(programWords.size());

    if (GetBaseDir().IsEmpty()) {
        const CStringDyn path = !programPath.IsEmpty() || count < 1 ? programPath : CStringDyn(programWords[0]);
        const CStringDyn dir = ProgramDirOf(path);
        SetEntry(kEntryProgramDir, dir);
        // A failure is only noted in the flag; parsing goes on.
        if (!InitFileSystem(dir)) m_flag = 1;
    }
    // The loop does not advance index itself: ParseArg has to move it past what it used.
    for (int index = 1; index < count;)
        if (!ParseArg(count, programWords.data(), index)) return false;
    // Applied after all words are read; a word that stops the parsing leaves both folders unset.
    if (HasEntry(kEntryAppDir)) SetAppDir(Entry(kEntryAppDir));
    if (HasEntry(kEntryDataDir)) SetDataDir(Entry(kEntryDataDir));
    return true;
}
