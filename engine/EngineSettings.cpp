/*
 * Collects the engine's start-up settings as entries under numbered keys and sets the program's
 * directories from them. Parse fills the entries from the program path, a built-in word and the
 * first line of a configuration file, in that order, and then opens the file system. The tables at
 * the top describe the words and switches to the shared command-line parser. Values and FromValues
 * carry the entries across as a plain list of strings.
 */
#include "engine/EngineSettings.h"

#include "core/CodeConvert.h"
#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "core/TextReader.h"

#include <string>
#include <vector>

namespace {

constexpr TCmdModeWord kModeWords[] = {
    {"DEVELOP", CEngineSettings::kKeyDevelop},
    {"ADVANCED", CEngineSettings::kKeyAdvanced},
    {"TARPO", CEngineSettings::kKeyTarpo},
    {"LOG", CEngineSettings::kKeyLog},
    {"BACKGROUND", CEngineSettings::kKeyBackground},
    {"LOCALIZED", CEngineSettings::kKeyLocalized},
    {"BTREE", CEngineSettings::kKeyBtree},
    {"LIVE", CEngineSettings::kKeyLive},
    {"OSTRAVINE", CEngineSettings::kKeyOstravine},
    {"AUTOMATION", CEngineSettings::kKeyAutomation},
    {"EMBEDDING", CEngineSettings::kKeyEmbedding},
};

constexpr TCmdSwitch kSwitches[] = {
    {'A', CEngineSettings::kKeyAppDir, ECmdOperand::kPath, 0},
    {'D', CEngineSettings::kKeyDataDir, ECmdOperand::kPath, 0},
    {'P', CEngineSettings::kKeyProgramDir, ECmdOperand::kPath, 0},
    {'Q', CEngineSettings::kKeyLocalDir, ECmdOperand::kPath, 0},
    {'I', CEngineSettings::kKeyFile, ECmdOperand::kPathAndPair, CEngineSettings::kKeyFilePair},
};

constexpr TCmdLineGrammar kGrammar = {
    .modeWords = kModeWords,
    .switches = kSwitches,
    .plainKey = CEngineSettings::kKeyFirstWord,
    .unknownSlashWordIsPlain = true,
    .missingOperand = "Missing parameter for ",
    .missingPair = "Missing language-specifier for /I switch. Defaulting to English->Spanish...",
    .unknownLetter = "Unrecognized parameter: ",
    .unknownWordBefore = "Unrecognized command line switch: '",
    .unknownWordAfter = "' !\n\nValid switches are: \n",
};

// The words of the first line of the file: blanks and tabs separate them,
// runs of them count as one. The line is taken whole, however long.
std::vector<std::string> ConfigWords(const CStringDyn& path) {
    std::vector<std::string> words;
    std::unique_ptr<CTextReader> file = OpenTextFileRead(kDirNone, path, 't');
    // A file that cannot be opened gives no words, so Parse goes on with its defaults. Quotes get
    // no special treatment: a path with a blank in it comes out as two words.
    if (!file) return words;
    CStringDyn line;
    file->ReadLine(line);
    file->Close();
    // The file is written on this system: UTF-8, or Windows-1252 already.
    const CStringDyn text = StringDynFromUtf8(std::string_view(line.c_str(), line.Length()));
    std::string word;
    // Runs one place past the text so that the closing NUL ends the last word. For "/A x" the
    // blank at 2 stores "/A" and the NUL at 4 stores "x".
    for (uint16_t i = 0; i <= text.Length(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

} // namespace

bool CEngineSettings::ParseArg(int argc, const char* const* argv, int& index) {
    return ParseArgBy(kGrammar, argc, argv, index);
}

bool CEngineSettings::Parse(const CStringDyn& programPath) {
    // Must come first, because the configuration file is looked for in this directory. A P switch
    // in that file can then replace the entry for the steps that follow.
    SetEntry(kKeyProgramDir, ProgramDirOf(programPath));

    // The built-in word, read as the first word of a list of its own.
    const char* const builtIn[] = {"", "/ostravine"};
    // Index 0 holds the place of the program name, so reading starts at 1, here and in the loop
    // below.
    int index = 1;
    (void)ParseArg(2, builtIn, index);

    std::vector<std::string> words = ConfigWords(Entry(kKeyProgramDir) + kConfigFile);
    // Holds pointers into words and programPath, so neither may change until the loop has
    // finished.
    std::vector<const char*> argv;
    argv.push_back(programPath.c_str());
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    const int argc = static_cast<int>(argv.size());
    // The loop has no step of its own: ParseArg moves index past the word and any operands it
    // used. A false result leaves Parse before the file system and directories are set up.
    for (index = 1; index < argc;)
        if (!ParseArg(argc, argv.data(), index)) return false;

    // The local directory defaults to the program directory. It is stored back as a full path with
    // a closing backslash, so a file name can be appended directly.
    CStringDyn local = HasEntry(kKeyLocalDir) ? Entry(kKeyLocalDir) : Entry(kKeyProgramDir);
    local = local.FullPath();
    local.AddBackslash();
    SetEntry(kKeyLocalDir, local);

    if (!InitFileSystem(Entry(kKeyProgramDir))) {
        // A file system that fails to start is noted in m_flag and reported, but Parse still sets
        // the directories and returns true.
        m_flag = 1;
        OutputMessage("MT File System");
    }
    SetAppDir(Entry(kKeyProgramDir));
    if (HasEntry(kKeyAppDir)) SetAppDir(Entry(kKeyAppDir));
    if (HasEntry(kKeyDataDir)) SetDataDir(Entry(kKeyDataDir));
    if (HasEntry(kKeyLocalDir)) SetLocalDir(Entry(kKeyLocalDir));
    return true;
}

std::vector<std::string> CEngineSettings::Values() const {
    std::vector<std::string> values;
    // The place in the list is the key, so entries without a value must be kept as empty strings
    // or the later ones would move to wrong keys.
    for (uint32_t key = 0; key < Entries().GetCount(); ++key) {
        const CStringDyn entry = Entry(key);
        values.emplace_back(entry.c_str(), entry.Length());
    }
    return values;
}

void CEngineSettings::FromValues(const std::vector<std::string>& values) {
    // Empty strings are skipped, so an entry that was absent stays absent for HasEntry. Entries
    // already set here are not cleared by an empty value.
    for (uint32_t key = 0; key < values.size(); ++key)
        if (!values[key].empty())
            SetEntry(key, CStringDyn::FromBytes(values[key].data(), values[key].size()));
}
