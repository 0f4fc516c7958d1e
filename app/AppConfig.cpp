/*
 * Keeps the program's settings in memory and moves them to and from one text file. Load reads the
 * options block and the lines after it, whose values arrive through ParseConfigValue, and then
 * rebuilds the pair records from the installed pairs. Save turns the same state back into lines
 * with FileLines and puts a finished new file in place of the old one. A process-wide pointer
 * names the one configuration that saves itself when destroyed. What FileLines writes and what
 * ParseConfigValue accepts must stay in step, the order of the recent files included.
 */
#include "app/AppConfig.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/ConfigKeywords.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "core/ConfigLine.h"
#include "core/FileSystem.h"
#include "core/TextReader.h"
#include "engine/EngineApi.h"
#include "lang/XlatorRegistry.h"
#include "platform/os/File.h"

namespace {

CStringDyn Narrow(const CStr16& text) { return StrDynFromStr16(text); }

CAppConfig*& ApplicationConfig() {
    static CAppConfig* config = nullptr;
    return config;
}

bool& LoadedOnce() {
    static bool loaded = false;
    return loaded;
}

// The write-failure switch of the tests: the step that fails and the count
// of steps taken so far.
struct WriteFault {
    int failAt = -1;
    int step = 0;
};

WriteFault& Fault() {
    static WriteFault fault;
    return fault;
}

// Steps are counted only while a failing one is set. The setting outlasts a save, so later saves
// fail at the same step until it is set to -1.
bool StepFails() { return Fault().failAt >= 0 && Fault().step++ == Fault().failAt; }

// One part of a window size: an optional sign and the digits, blanks and
// control characters skipped; 0 without digits.
int16_t ParseSizePart(const char* begin, const char* end) {
    bool negative = false, sign = false;
    int32_t value = 0;
    for (const char* p = begin; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c <= ' ') continue;
        if (!sign && value == 0 && (c == '+' || c == '-')) {
            negative = c == '-';
            sign = true;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            // Limiting the value after every digit keeps the next multiplication small: at most
            // 65535 * 10 + 9, which int32_t holds however long the text is.
            if (value > 0xFFFF) value = 0xFFFF;
        } else {
            break;
        }
    }
    return int16_t(negative ? -value : value);
}

// "640x480" gives 640 and 480; without an x the whole text is the width and the height is 0.
TWinSize ParseSize(const CStringDyn& value) {
    const char* text = value.c_str();
    const char* end = text + value.Length();
    const char* x = text;
    while (x < end && *x != 'x') ++x;
    TWinSize size;
    size.width = ParseSizePart(text, x);
    size.height = x < end ? ParseSizePart(x + 1, end) : int16_t(0);
    return size;
}

CStringDyn SizeText(TWinSize size) {
    return CStringDyn(int32_t(size.width)) + "x" + CStringDyn(int32_t(size.height));
}

// Makes different spellings of one file comparable: "/a/b/../c.txt" becomes "/a/c.txt". The dots
// are resolved in the text alone, so the file need not exist. A relative path depends on the
// current folder at the time of the call, and if that cannot be found the path comes back as
// given.
CStringDyn AbsolutePath(const CStringDyn& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(DiskName(path), error);
    return error ? path : FromDiskName(full.lexically_normal().string());
}

} // namespace

CAppConfig* TheAppConfig() { return ApplicationConfig(); }

// The pointer is stored without taking ownership. A configuration that was set before is neither
// saved nor deleted here.
void SetAppConfig(CAppConfig* config) { ApplicationConfig() = config; }

void FailConfigWriteAt(int step) { Fault() = WriteFault{step, 0}; }

void ReportConfigReadError() {
    ShowErrorText(ResText(str::kReadErrorText) + CAppConfig::kFileName + "'");
}

void ReportConfigWriteError() {
    ShowErrorText(ResText(str::kWriteErrorText) + CAppConfig::kFileName + "'");
}

CAppConfig::CAppConfig() : CPairOptions(kApplicationSet) {
    // The flag belongs to the process, not to the object, and is set before the load, so a
    // configuration constructed later starts with empty settings whether or not the file could be
    // read.
    if (!LoadedOnce()) {
        LoadedOnce() = true;
        Load();
    }
}

CAppConfig::~CAppConfig() {
    // Copies reach this point too and must not write their unconfirmed state to the file. The
    // pointer is cleared after the save so that TheAppConfig never returns a destroyed object.
    if (ApplicationConfig() == this) {
        SaveOrReport();
        ApplicationConfig() = nullptr;
    }
}

namespace {

std::string& SettingsFolder() {
    static std::string folder;
    return folder;
}

} // namespace

void CAppConfig::SetSettingsFolder(const std::string& folder) {
    SettingsFolder() = folder;
}

// The result is a name as the disk spells it; Load turns it back with FromDiskName before handing
// it to OpenTextFileRead.
std::string CAppConfig::FilePath() {
    if (!SettingsFolder().empty())
        return (std::filesystem::path(SettingsFolder()) / kFileName).string();
    CStringDyn path(kFileName);
    MakeFilePath(kDirBase, path);
    return DiskName(path);
}

// --- reading ----------------------------------------------------------------------------------------

void CAppConfig::Load() {
    RestartRecords();
    // The user's own file, else the one installed with the program.
    std::unique_ptr<CTextReader> file;
    if (!SettingsFolder().empty() && os::PathExists(FilePath()))
        file = OpenTextFileRead(kDirBase, FromDiskName(FilePath()), 't');
    else
        file = OpenTextFileRead(kDirBase, kFileName, 't');
    if (file) {
        ReadFile(*file);
        file->Close();
    }
    // This runs even when no file was opened, so the installed pairs still get records with the
    // engines' own values.
    RebuildRecords();
}

void CAppConfig::ReadFile(CTextReader& file) {
    // Without a readable block the settings after it are not read either.
    if (!ReadBlock(*this, file)) return;
    // A read error is shown there; the lines read before it stand.
    (void)ReadSettingLines(file);
}

bool CAppConfig::ReadSettingLines(CTextReader& file) {
    // The loop ends at the end of the file or at the first line that is empty after trimming, so a
    // blank line cuts off the settings after it. The starting value only has to be non-empty to
    // let the loop begin.
    CStringDyn last("}");
    while (!file.IsEof() && !last.IsEmpty()) {
        CStringDyn line;
        file.ReadLine(line);
        if (file.Error() != 0) {
            ReportConfigReadError();
            return false;
        }
        line = TrimConfigBlanks(line);
        last = line;
        // A plain line parses as read and means nothing complemented; a
        // complemented line the other way round.
        ParseLine(DecodeConfigText(line));
        // Blanks that were complemented show up as blanks only after the inversion, hence the
        // second trimming.
        InvertConfigLine(true, line);
        ParseLine(DecodeConfigText(TrimConfigBlanks(line)));
    }
    return true;
}

void CAppConfig::RebuildRecords() {
    CXlatorManager* manager = TheXlatorManager();
    // Without a manager the records stay as the file gave them.
    if (manager == nullptr || manager->Registry() == nullptr) return;
    manager->Registry()->ResetFilters();
    manager->Registry()->SetMinInterface(2);
    // A negative count would turn into a huge size in the cast below.
    const int32_t pairs = std::max(manager->CountPairs(), 0);

    // The file's records are moved out first, because the same vector is about to be filled with
    // one record for each installed pair.
    std::vector<TPairRecord> fromFile = std::move(Records());
    if (!MakeRecords(size_t(pairs))) return;
    const int32_t uiLanguage = manager->UiLanguage();
    // Everything below is read with the user-interface language at 9, so the records do not depend
    // on the language in use. The loop leaves an item only with continue; a return from inside it
    // would skip the line that puts the language back.
    if (uiLanguage != 9) manager->SetUiLanguage(9);
    for (int32_t i = 0; i < pairs; ++i) {
        TPairRecord& record = Records()[size_t(i)];
        record.engineName = manager->PairServerName(i);
        record.engineVersion = manager->PairServerVersion(i);
        record.interfaceNumber = manager->PairServerInterface(i);
        record.source = manager->PairSource(i);
        record.target = manager->PairTarget(i);
        const TPairRecord* stored = nullptr;
        for (const TPairRecord& candidate : fromFile) {
            // All five parts must agree. A stored record for another version of the engine is
            // therefore not used, and its options are gone once this method returns.
            if (candidate.engineName == record.engineName &&
                candidate.engineVersion == record.engineVersion &&
                candidate.interfaceNumber == record.interfaceNumber &&
                candidate.source == record.source && candidate.target == record.target) {
                stored = &candidate;
                break;
            }
        }
        if (stored != nullptr) {
            record.options = stored->options;
            record.dictionaries = stored->dictionaries;
            continue;
        }
        const CXlatorHandle handle = manager->OpenPair(i);
        // A pair that cannot be opened keeps its record, with no options, so that record i still
        // describes pair i.
        if (handle.IsEmpty()) continue;
        CEngineApi3* engine = handle.Engine();
        const int32_t session = handle.SessionId();
        const int32_t n = std::max(engine->OptionCount(session), 0);
        for (int32_t j = 0; j < n; ++j)
            record.options.Add(TOptionValue{Narrow(engine->OptionName(session, j)),
                                            Narrow(engine->OptionValueText(session, j))});
        // The dictionaries are listed when the pair is first used
        // (SyncDictionaries): listing them now would load every pair
        // before the first window shows.
    }
    if (uiLanguage != 9) manager->SetUiLanguage(uiLanguage);
    SetFilled(true);
}

void CAppConfig::ParseConfigValue(int kind, const CStringDyn& value, bool recordValid) {
    switch (kind) {
    case kKwDetail:
        // The number is kept as a byte, but FileLines writes back only 0 or 1: a 5 in the file
        // counts as on and becomes 1 at the next save.
        if (recordValid) m_detailedInfo = uint8_t(ParseConfigNumber(value) & 0xFF);
        break;
    case kKwRecentFile:
        // Saving is turned off here, since it would replace the file with settings that are still
        // only partly read.
        AddRecentFile(value, true);
        break;
    case kKwBell:
        if (recordValid) m_soundAlert = uint8_t(ParseConfigNumber(value) & 0xFF);
        break;
    case kKwInitials:
        SetInitials(value);
        break;
    case kKwFullScreen:
        m_fullScreen = ParseSize(value);
        break;
    case kKwCmdLine:
        m_commandLine = value;
        break;
    default:
        // The size keywords must be consecutive and in the order of the window kinds, because
        // their distance from the first one is the index. FileLines relies on the same order.
        if (kind >= kKwInflWinSize && kind <= kKwApplWinSize)
            m_sizes[size_t(kind - kKwInflWinSize)] = ParseSize(value);
        break;
    }
}

// --- writing ----------------------------------------------------------------------------------------

void CAppConfig::FileLines(std::vector<CStringDyn>& lines) const {
    BlockLines(this, lines);
    lines.push_back(FindConfigKeyword(kKwInitials) + m_initials);
    lines.push_back(FindConfigKeyword(kKwBell) + (m_soundAlert ? "1" : "0"));
    lines.push_back(FindConfigKeyword(kKwDetail) + (m_detailedInfo ? "1" : "0"));
    for (int kind = 0; kind < kWinKinds; ++kind)
        lines.push_back(FindConfigKeyword(kKwInflWinSize + kind) + SizeText(m_sizes[size_t(kind)]));
    lines.push_back(FindConfigKeyword(kKwFullScreen) + SizeText(m_fullScreen));
    if (!m_commandLine.IsEmpty()) lines.push_back(FindConfigKeyword(kKwCmdLine) + m_commandLine);
    // Written oldest first, because reading puts each file at the front: A, B, C is written as C,
    // B, A and comes back as A, B, C.
    for (int i = kRecentFiles - 1; i >= 0; --i)
        if (!m_recent[size_t(i)].IsEmpty()) lines.push_back(FindConfigKeyword(kKwRecentFile) + m_recent[size_t(i)]);
}

bool CAppConfig::Save() const {
    std::vector<CStringDyn> lines;
    FileLines(lines);
    const std::string path = FilePath();
    // Counting starts afresh with each save. With 20 lines and the first name free, step 0 creates
    // the file, 1 to 20 write, 21 flushes, 22 closes and 23 renames.
    Fault().step = 0;
    if (!SettingsFolder().empty()) {
        // The user's configuration folder may not exist yet.
        std::error_code ignored;
        std::filesystem::create_directories(SettingsFolder(), ignored);
    }

    // The new file is made beside the old one, so that the rename that
    // replaces it stays inside one file system; its name is new each time.
    os::OpenResult created;
    std::string temporary;
    for (int attempt = 0; attempt < 100 && !created.Ok(); ++attempt) {
        temporary = path + ".new" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (StepFails()) return false;
        created = os::CreateExclusive(temporary);
        // Only a name already in use is worth another attempt with the next number; any other
        // error ends the save with nothing written.
        if (!created.Ok() && created.error != EEXIST) return false;
    }
    if (!created.Ok()) return false;
    bool ok = true;
    for (const CStringDyn& line : lines) {
        const std::string bytes = EncodeConfigLine(std::string(line.c_str(), line.Length())) + "\r\n";
        if (StepFails() || !os::WriteFile(created.handle, bytes.data(), bytes.size())) {
            ok = false;
            break;
        }
    }
    // The data is flushed before the rename, so that the real name does not come to stand for
    // contents that never reached the disk.
    if (ok && (StepFails() || fsync(created.handle) != 0)) ok = false;
    // The test switch is asked beforehand and CloseFile stands first in the condition, so the
    // handle is closed even when an earlier step has failed.
    const bool closeFails = StepFails();
    if (!os::CloseFile(created.handle) || closeFails) ok = false;
    if (ok && (StepFails() || std::rename(temporary.c_str(), path.c_str()) != 0)) ok = false;
    // The save has failed already; a new file left behind is only clutter.
    if (!ok) (void)os::RemoveFile(temporary);
    return ok;
}

void CAppConfig::SaveOrReport() const {
    if (!Save())
        ReportConfigWriteError();
}

// --- copying and the settings -----------------------------------------------------------------------

void CAppConfig::CopyFrom(const CAppConfig& other) {
    Assign(other);
    m_detailedInfo = other.m_detailedInfo;
    m_initials = other.m_initials;
    m_soundAlert = other.m_soundAlert;
    m_sizes = other.m_sizes;
    m_fullScreen = other.m_fullScreen;
    m_commandLine = other.m_commandLine;
    // Oldest first again, so that the other list's newest file ends up in front. Files already in
    // this list move back behind them and may drop out.
    for (int i = kRecentFiles - 1; i >= 0; --i) AddRecentFile(other.m_recent[size_t(i)], true);
}

void CAppConfig::AddRecentFile(const CStringDyn& path, bool noSave) {
    if (path.IsEmpty()) return;
    const CStringDyn full = AbsolutePath(path);
    int at = kRecentFiles;
    for (int i = 0; i < kRecentFiles; ++i) {
        // A result of 3 is what this class takes as the same file; letter case is ignored.
        if (!m_recent[size_t(i)].IsEmpty() && m_recent[size_t(i)].Compare(full, CompareNoCase) == 3) {
            at = i;
            break;
        }
    }
    // With A B C D E, adding D moves A to C down one place and gives D A B C E, while a new F
    // pushes E out. A file that is already first stays as it is, spelling included.
    if (at != 0) {
        const int last = at < kRecentFiles ? at : kRecentFiles - 1;
        for (int i = last; i > 0; --i) m_recent[size_t(i)] = m_recent[size_t(i - 1)];
        m_recent[0] = full;
    }
    if (!noSave) SaveOrReport();
}

void CAppConfig::RemoveRecentFile(const CStringDyn& path) {
    if (path.IsEmpty()) return;
    const CStringDyn full = AbsolutePath(path);
    for (int i = 0; i < kRecentFiles; ++i) {
        if (!m_recent[size_t(i)].IsEmpty() && m_recent[size_t(i)].Compare(full, CompareNoCase) == 3) {
            // Closing the gap leaves the last entry in two places, so the final slot is emptied
            // afterwards.
            for (int k = i; k + 1 < kRecentFiles; ++k) m_recent[size_t(k)] = m_recent[size_t(k + 1)];
            m_recent[kRecentFiles - 1] = CStringDyn();
            break;
        }
    }
    // The save happens even when the path was not in the list.
    SaveOrReport();
}

CStringDyn CAppConfig::GetRecentFile(int i) const {
    return i >= 0 && i < kRecentFiles ? m_recent[size_t(i)] : CStringDyn();
}

void CAppConfig::SetInitials(const CStringDyn& initials) {
    m_initials = initials.Length() > 3 ? initials.Mid(0, 3) : initials;
}

TWinSize CAppConfig::GetWindowSize(int kind) const {
    return kind >= 0 && kind < kWinKinds ? m_sizes[size_t(kind)] : TWinSize();
}

void CAppConfig::SetWindowSize(int kind, TWinSize size) {
    if (kind >= 0 && kind < kWinKinds) m_sizes[size_t(kind)] = size;
}
