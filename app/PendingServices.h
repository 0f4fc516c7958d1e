#pragma once
// Stand-ins for services that other parts of the shell provide, each with
// only what start-up, the frame and shut-down use, so that the program runs
// and is tested now:
//
// - `CAppConfigStandIn` for the configuration file KELDA.CFG: it reads the
//   frame's size, the screen size and the recent files and writes them back,
//   keeping every other line of the file as it was;
// - `CTranslatorsStandIn` for the translator manager: the translator
//   registry over the engine, its language pairs;
// - `SpeechEngineAvailable` for the speech client;
// - `CSplashStandIn` for the splash window.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/StringDyn.h"
#include "platform/sv/Dialog.h"

class CXlatorRegistry;

class CAppConfigStandIn {
public:
    static constexpr const char* kFileName = "KELDA.CFG";
    static constexpr int kRecentFiles = 5;

    // Reads the file (missing: the defaults). Lines may be plain or have
    // every byte complemented.
    explicit CAppConfigStandIn(const std::string& path);
    // Writes every line complemented, CR LF after each. False when the file
    // cannot be written.
    bool Save() const;

    sv::Size GetFrameSize() const { return m_frame; }
    void SetFrameSize(sv::Size s) { m_frame = s; }
    sv::Size GetScreenSize() const { return m_screen; }
    void SetScreenSize(sv::Size s) { m_screen = s; }
    // Sets every saved window size to 0 x 0.
    void ForgetWindowSizes();

    // Entry i, empty when there is none.
    CStringDyn GetRecentFile(int i) const;
    // Puts the path first (moving it up when it is already listed).
    void AddRecentFile(const CStringDyn& path);
    void RemoveRecentFile(const CStringDyn& path);

    // A line of the file as it is stored: every byte complemented.
    static std::string Complement(const std::string& line);

private:
    std::string m_path;
    std::vector<std::string> m_otherLines;
    std::vector<std::pair<std::string, sv::Size>> m_windowSizes;
    sv::Size m_frame;
    sv::Size m_screen;
    std::vector<CStringDyn> m_recent;
};

class CTranslatorsStandIn {
public:
    // Null when the registry cannot be made.
    static std::unique_ptr<CTranslatorsStandIn> Create(uint16_t uiLanguage);
    ~CTranslatorsStandIn();
    int CountPairs();
    // The pairs as (source, target) Windows language ids.
    std::vector<std::pair<int32_t, int32_t>> Pairs();

private:
    explicit CTranslatorsStandIn(CXlatorRegistry* registry) : m_registry(registry) {}
    CXlatorRegistry* m_registry;
};

// Whether a speech engine is there: the program's speech library in the
// program folder.
bool SpeechEngineAvailable();

// A small window titled "Loading..." with the program's name, shown while
// the program starts.
class CSplashStandIn : public sv::Dialog {
public:
    CSplashStandIn();
    void Paint(const sv::Rectangle& rect) override;
};
