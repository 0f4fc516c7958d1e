#pragma once
// The application's configuration, kept in KELDA.CFG in the program folder:
// the option set of every installed language pair (an options block), the
// journaling initials, the two check-box settings of the General page, the
// sizes of six window kinds, a stored command line and the five most
// recently used files. Every line is written complemented; plain and
// complemented lines are read alike.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/PairOptions.h"
#include "core/StringDyn.h"

class CTextReader;

struct TWinSize {
    int16_t width = 0;
    int16_t height = 0;
    friend bool operator==(const TWinSize&, const TWinSize&) = default;
};

class CAppConfig : public CPairOptions {
public:
    static constexpr int kRecentFiles = 5;
    // The window kinds whose sizes are kept, in the order of the file.
    enum : int { kInflWin = 0, kDictWin, kConvWin, kRuleWin, kProjWin, kApplWin, kWinKinds };
    // "Error reading Options file '"
    // "Error writing Options file '"
    static constexpr const char* kFileName = "KELDA.CFG";

    // Empty settings; the first configuration constructed in the process
    // then loads KELDA.CFG (Load).
    CAppConfig();
    CAppConfig(const CAppConfig&) = default;
    CAppConfig& operator=(const CAppConfig&) = default;
    // The application's configuration (SetAppConfig) saves itself first.
    ~CAppConfig() override;

    // Reads KELDA.CFG when it exists, then builds one record per installed
    // pair: from the file's record of the same engine and pair, else from
    // the engine's own values. Without a translator manager only the file
    // is read.
    void Load();
    // Reads the options block and the lines after it.
    void ReadFile(CTextReader& file);
    // Writes KELDA.CFG whole to a new file beside it, which then replaces
    // it; false (the old file unchanged) when any step fails.
    [[nodiscard]] bool Save() const;
    // Saves, and shows the error box when that fails: settings that could
    // not be kept are not lost without a word.
    void SaveOrReport() const;
    // The plain lines the file holds: the options block, then the settings.
    void FileLines(std::vector<CStringDyn>& lines) const;

    // The application set and the settings around it.
    void CopyFrom(const CAppConfig& other);

    // The path is made absolute and moved (or put) first; the fifth is
    // dropped. Saves unless told not to (a failure is shown). An empty path
    // is ignored.
    void AddRecentFile(const CStringDyn& path, bool noSave = false);
    void RemoveRecentFile(const CStringDyn& path);
    // Empty for an index outside 0 to 4.
    CStringDyn GetRecentFile(int i) const;

    CStringDyn GetInitials() const { return m_initials; }
    // Keeps the first three characters.
    void SetInitials(const CStringDyn& initials);
    bool GetSoundAlert() const { return m_soundAlert != 0; }
    void SetSoundAlert(bool on) { m_soundAlert = on ? 1 : 0; }
    bool GetDetailedInfo() const { return m_detailedInfo != 0; }
    void SetDetailedInfo(bool on) { m_detailedInfo = on ? 1 : 0; }
    TWinSize GetWindowSize(int kind) const;
    void SetWindowSize(int kind, TWinSize size);
    TWinSize GetFullScreenSize() const { return m_fullScreen; }
    void SetFullScreenSize(TWinSize size) { m_fullScreen = size; }
    const CStringDyn& GetCommandLine() const { return m_commandLine; }
    void SetCommandLine(const CStringDyn& text) { m_commandLine = text; }

    // The full path of the KELDA.CFG that is written: in the settings
    // folder when one is set, else in the program folder.
    static std::string FilePath();
    // The folder of the user's own KELDA.CFG (the program sets the user's
    // configuration folder at its start): it is written there, and read
    // from there when it exists, else from the program folder, whose copy
    // then gives the installed defaults. Empty: the program folder alone.
    static void SetSettingsFolder(const std::string& folder);

protected:
    void ParseConfigValue(int kind, const CStringDyn& value, bool recordValid) override;

private:
    // The file's lines after the block; false when a read error stopped it.
    [[nodiscard]] bool ReadSettingLines(CTextReader& file);
    // Builds the records from the installed pairs, taking what the file
    // gave for the same engine and pair.
    void RebuildRecords();

    std::array<CStringDyn, kRecentFiles> m_recent;
    uint8_t m_soundAlert = 0;
    CStringDyn m_initials;
    uint8_t m_detailedInfo = 0;
    std::array<TWinSize, kWinKinds> m_sizes{};
    TWinSize m_fullScreen;
    CStringDyn m_commandLine;
};

// The application's configuration; null until the program sets it. Its
// destruction saves KELDA.CFG (a failure is shown), the copies the Options
// dialog edits do not.
CAppConfig* TheAppConfig();
void SetAppConfig(CAppConfig* config);

// The error boxes for a configuration file that could not be read, and
// one that could not be written.
void ReportConfigReadError();
void ReportConfigWriteError();

// Tests: the nth system call of the next saves (creating the new file, each
// write, flushing, closing, renaming; counted from 0) fails; -1 for none.
void FailConfigWriteAt(int step);
