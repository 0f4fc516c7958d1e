#pragma once

#include <cstdint>

#include "core/CmdLineBase.h"
#include "core/StringDyn.h"

#include <string>
#include <vector>

// The engine's start-up settings: its mode words and directory switches,
// read from the built-in word "/ostravine" and the first line of engine.cfg
// in the program folder (never from the process's command line), after which
// the file system's folders are set up from them. The flag word is the
// settings' status: 0 good, 1 when the file system could not be set up.
class CEngineSettings : public CCmdLineBase {
public:
    // Mode words: the entry holds "T" when the word was given.
    static constexpr uint8_t kKeyDevelop = 0;
    static constexpr uint8_t kKeyAdvanced = 1;
    static constexpr uint8_t kKeyTarpo = 2;
    static constexpr uint8_t kKeyLog = 3;
    static constexpr uint8_t kKeyBackground = 4;
    static constexpr uint8_t kKeyLocalized = 5;
    static constexpr uint8_t kKeyBtree = 6;
    static constexpr uint8_t kKeyLive = 7;
    static constexpr uint8_t kKeyOstravine = 8;
    static constexpr uint8_t kKeyAutomation = 9;
    static constexpr uint8_t kKeyEmbedding = 10;
    // Switch P: the program folder (before parsing, the program's own).
    static constexpr uint8_t kKeyProgramDir = 11;
    // Switch D: the data folder.
    static constexpr uint8_t kKeyDataDir = 12;
    // Switch Q: the local folder; after parsing the program folder when none
    // was given.
    static constexpr uint8_t kKeyLocalDir = 13;
    // Switch A: the application folder.
    static constexpr uint8_t kKeyAppDir = 14;
    // The first word when it is neither switch nor mode word.
    static constexpr uint8_t kKeyFirstWord = 15;
    // Switch I: a file and its language pair ("ES" when not given).
    static constexpr uint8_t kKeyFile = 16;
    static constexpr uint8_t kKeyFilePair = 17;

    // The file beside the program that holds further words.
    static constexpr const char* kConfigFile = "engine.cfg";

    // Reads the settings for the program at that path and sets the folders
    // up; false when a word stopped the parse (the folders are then left as
    // they were).
    [[nodiscard]] bool Parse(const CStringDyn& programPath);
    // Every entry as plain bytes, for a settings object made from them on
    // another thread (FromValues) without parsing again or setting the
    // folders up.
    std::vector<std::string> Values() const;
    void FromValues(const std::vector<std::string>& values);
    [[nodiscard]] bool ParseArg(int argc, const char* const* argv, int& index) override;
};
