/*
 * Loads a line-based configuration file into memory and writes it back, lists the translator
 * registry's language pairs, tests for the speech library and paints the loading window. The
 * configuration constructor makes the lines plain, matches them by key prefix and parses them into
 * fields or keeps them as text. Setters change memory only; Save rebuilds the whole file from that
 * state. The translator wrapper holds one registry from Create until its destructor releases it.
 */
#include "app/PendingServices.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/AppShell.h"
#include "core/FileSystem.h"
#include "core/Str16.h"
#include "lang/XlatorRegistry.h"
#include "platform/os/Path.h"
#include "platform/sv/Color.h"

namespace {

constexpr const char* kFrameKey = "APPL_WIN_SIZE:";
// This key has no colon: the digits follow it directly, as in "XYFULL_SCRN_SIZE1024x768". The same
// constants serve reading and Save, so changing one makes existing lines of that kind unknown.
constexpr const char* kScreenKey = "XYFULL_SCRN_SIZE";
constexpr const char* kRecentKey = "MRU_File:";
// The window sizes in the order they are written; the frame's is one of them.
constexpr const char* kSizeKeys[] = {"INFL_WIN_SIZE:", "DICT_WIN_SIZE:", "CONV_WIN_SIZE:", "RULE_WIN_SIZE:",
                                     "PROJ_WIN_SIZE:"};

bool StartsWith(const std::string& s, const char* key) { return s.rfind(key, 0) == 0; }

// "640x480": the width before the first 'x', the height after it.
sv::Size ParseSize(const std::string& v) {
    // Text without a leading number, or too large for long, makes stol throw and gives 0. Other
    // values are clamped to 16 bits, so "99999x10" becomes 32767 by 10 and "640x" becomes 640 by
    // 0.
    auto num = [](const std::string& t) {
        try {
            return int32_t(std::clamp(std::stol(t), -32768L, 32767L));
        } catch (...) {
            return int32_t(0);
        }
    };
    const size_t x = v.find('x');
    if (x == std::string::npos)
        return {num(v), 0};
    return {num(v.substr(0, x)), num(v.substr(x + 1))};
}

std::string SizeText(sv::Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// A line is stored complemented when its first byte is not printable text.
std::string Plain(const std::string& line) {
    // Complementing turns an ASCII byte into one of 0x80 or above ('M', 0x4D, becomes 0xB2), so
    // the first byte decides for the whole line, and plain and complemented lines may be mixed.
    if (!line.empty() && static_cast<unsigned char>(line[0]) >= 0x80)
        return CAppConfigStandIn::Complement(line);
    return line;
}

} // namespace

std::string CAppConfigStandIn::Complement(const std::string& line) {
    std::string out = line;
    for (char& c : out)
        c = char(~static_cast<unsigned char>(c));
    return out;
}

CAppConfigStandIn::CAppConfigStandIn(const std::string& path) : m_path(path) {
    // Seeding the keys first gives the loop below its list to match against, and makes Save write
    // a size line for keys the file lacked.
    for (const char* k : kSizeKeys)
        m_windowSizes.emplace_back(k, sv::Size{});
    std::ifstream in(os::ResolvePath(path), std::ios::binary);
    std::string raw;
    std::vector<CStringDyn> recent;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::string line = Plain(raw);
        bool known = true;
        if (StartsWith(line, kFrameKey))
            m_frame = ParseSize(line.substr(std::string(kFrameKey).size()));
        else if (StartsWith(line, kScreenKey))
            m_screen = ParseSize(line.substr(std::string(kScreenKey).size()));
        else if (StartsWith(line, kRecentKey))
            recent.push_back(CStringDyn(line.substr(std::string(kRecentKey).size()).c_str()));
        else {
            known = false;
            for (auto& [key, size] : m_windowSizes)
                if (StartsWith(line, key.c_str())) {
                    size = ParseSize(line.substr(key.size()));
                    known = true;
                }
        }
        if (!known && !line.empty())
            m_otherLines.push_back(line);
    }
    // The file lists the oldest first; each one read moves to the front.
    for (const CStringDyn& r : recent)
        AddRecentFile(r);
}

bool CAppConfigStandIn::Save() const {
    // Opening truncates the file at once, so the old content is gone even if a later write fails.
    std::ofstream out(os::ResolvePath(m_path), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    auto put = [&](const std::string& line) { out << Complement(line) << "\r\n"; };
    for (const std::string& l : m_otherLines)
        put(l);
    for (const auto& [key, size] : m_windowSizes)
        put(key + SizeText(size));
    put(kFrameKey + SizeText(m_frame));
    put(kScreenKey + SizeText(m_screen));
    // Written from the back: a list C, B, A is stored as A, B, C, and reading puts C in front
    // again.
    for (int i = int(m_recent.size()) - 1; i >= 0; --i)
        if (!m_recent[size_t(i)].IsEmpty())
            put(std::string(kRecentKey) + m_recent[size_t(i)].c_str());
    // Flushing before the test lets a failure to write buffered data show in the result.
    out.flush();
    return bool(out);
}

void CAppConfigStandIn::ForgetWindowSizes() {
    // The entries stay with size 0x0, so Save still writes their lines; the screen size is left
    // alone.
    for (auto& ws : m_windowSizes)
        ws.second = sv::Size{};
    m_frame = sv::Size{};
}

CStringDyn CAppConfigStandIn::GetRecentFile(int i) const {
    return i >= 0 && i < int(m_recent.size()) ? m_recent[size_t(i)] : CStringDyn();
}

void CAppConfigStandIn::AddRecentFile(const CStringDyn& path) {
    if (path.IsEmpty())
        return;
    // Removing first, ignoring case, prevents duplicates and keeps the newest spelling; the resize
    // below then drops the oldest entry.
    RemoveRecentFile(path);
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > size_t(kRecentFiles))
        m_recent.resize(kRecentFiles);
}

void CAppConfigStandIn::RemoveRecentFile(const CStringDyn& path) {
    m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(),
                                  [&](const CStringDyn& r) { return r.Compare(path, CompareNoCase) == CompareEqual; }),
                   m_recent.end());
}

std::unique_ptr<CTranslatorsStandIn> CTranslatorsStandIn::Create(uint16_t uiLanguage) {
    CXlatorRegistry* r = CreateXlatorRegistry();
    if (!r)
        return nullptr;
    r->SetUiLanguage(uiLanguage);
    return std::unique_ptr<CTranslatorsStandIn>(new CTranslatorsStandIn(r));
}

CTranslatorsStandIn::~CTranslatorsStandIn() { m_registry->Release(); }

int CTranslatorsStandIn::CountPairs() {
    m_registry->ResetFilters();
    return m_registry->PairCount();
}

std::vector<std::pair<int32_t, int32_t>> CTranslatorsStandIn::Pairs() {
    std::vector<std::pair<int32_t, int32_t>> out;
    // CountPairs also resets the registry's filters, so the indices below run over the unfiltered
    // pairs.
    const int n = CountPairs();
    for (int i = 0; i < n; ++i)
        out.emplace_back(m_registry->PairSource(i), m_registry->PairTarget(i));
    return out;
}

bool SpeechEngineAvailable() {
    const std::string dir = os::ProgramDir();
    if (dir.empty())
        return false;
    // Opening the file only shows that it can be read; the library is not loaded.
    std::ifstream lib(dir + "/libqzspeech.so");
    return bool(lib);
}

CSplashStandIn::CSplashStandIn() : sv::Dialog(nullptr) {
    SetText("Loading...");
    SetBackground(sv::Color(sv::kColWhite));
    SetOutputSizePixel({360, 120});
}

void CSplashStandIn::Paint(const sv::Rectangle&) {
    SetLineColor(sv::Color(sv::kColBlue));
    SetNoFill();
    const sv::Size s = GetOutputSizePixel();
    DrawRect(sv::Rectangle(sv::Point{4, 4}, sv::Size{s.width - 8, s.height - 8}));
    DrawText({24, 40}, kAppTitle);
    DrawText({24, 70}, "Loading...");
}
