#include "app/SpeechClient.h"

#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/FileSystem.h"
#include "core/SoftCheck.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/sv/Application.h"
#include "platform/sv/Text.h"

// The loaded library with its entry points. Shared between the client and
// a Speak in progress, so that the library stays loaded until the text
// being spoken has ended, even when the client goes first.
class CSpeechLibrary {
public:
    CSpeechLibrary() = default;
    ~CSpeechLibrary() { os::UnloadModule(m_module); }
    CSpeechLibrary(const CSpeechLibrary&) = delete;
    CSpeechLibrary& operator=(const CSpeechLibrary&) = delete;

    // Loads the library at the absolute path and looks up all ten entry
    // points; false when either fails.
    bool Load(const std::string& path) {
        m_module = os::LoadModule(path);
        if (!m_module)
            return false;
        return Find(m_getEngineInfo, "TtsGetEngineInfo") && Find(m_initialize, "TtsInitialize") &&
               Find(m_pauseSpeech, "TtsPauseSpeech") && Find(m_selectEngine, "TtsSelectEngine") &&
               Find(m_setCallback, "TtsSetCallback") && Find(m_setFreq, "TtsSetFreq") &&
               Find(m_setSpeechMode, "TtsSetSpeechMode") && Find(m_speakText, "TtsSpeakText") &&
               Find(m_stopSpeech, "TtsStopSpeech") && Find(m_uninitialize, "TtsUninitialize") &&
               Find(m_queryOutput, "TtsQueryOutput");
    }

    TtsGetEngineInfoFn m_getEngineInfo = nullptr;
    TtsInitializeFn m_initialize = nullptr;
    TtsPauseSpeechFn m_pauseSpeech = nullptr;
    TtsSelectEngineFn m_selectEngine = nullptr;
    TtsSetCallbackFn m_setCallback = nullptr;
    TtsSetFreqFn m_setFreq = nullptr;
    TtsSetSpeechModeFn m_setSpeechMode = nullptr;
    TtsSpeakTextFn m_speakText = nullptr;
    TtsStopSpeechFn m_stopSpeech = nullptr;
    TtsUninitializeFn m_uninitialize = nullptr;
    TtsQueryOutputFn m_queryOutput = nullptr;

private:
    template <class F> bool Find(F& fn, const char* name) {
        fn = reinterpret_cast<F>(os::ModuleSymbol(m_module, name));
        return fn != nullptr;
    }

    os::ModuleHandle m_module = nullptr;
};

namespace {

struct SpeechState {
    bool stop = false;
    // The library of the text being spoken (kept loaded by that Speak).
    CSpeechLibrary* speaking = nullptr;
    bool inCallback = false;
    std::string outputFile;
    CSpeechClient::WaveProbe probe;
    std::function<void()> progressHook;
    std::function<bool()> stopQuery;
    CSpeechClient::SpeechRecorder recorder;
};

SpeechState& State() {
    static SpeechState s;
    return s;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The espeak-ng language of a language letter.
const char* LanguageOf(char letter) {
    switch (letter) {
    case 'S': case 's': return "es";
    case 'F': case 'f': return "fr";
    case 'G': case 'g': return "de";
    case 'I': case 'i': return "it";
    case 'P': case 'p': return "pt";
    default: return "en";
    }
}

// Called by the library while it speaks: lets the message loop run, then
// stops the text when the user asked for it. Entered once at a time: the
// loop run here may reach code that would call it again.
void ProgressCallback(TtsEngine engine, intptr_t, intptr_t, intptr_t) {
    SpeechState& s = State();
    if (s.inCallback)
        return;
    s.inCallback = true;
    sv::Application::Reschedule();
    if (s.progressHook)
        s.progressHook();
    if (s.stopQuery && s.stopQuery())
        s.stop = true;
    s.inCallback = false;
    // The library stays loaded while it speaks, whatever the loop did.
    if (s.stop && s.speaking)
        s.speaking->m_stopSpeech(engine, 1);
}

// How long the sound output may take to open before it counts as absent.
constexpr int kProbeTimeoutMs = 5000;

// The rates the client asks the wave output for, in the order it asks.
constexpr uint32_t kProbedRates[] = {10000, 11025, 8000};

// The library at the program folder's absolute path, loaded; null when it
// is not there or not whole.
std::shared_ptr<CSpeechLibrary> LoadSpeechLibrary() {
    const std::string path = SpeechLibraryPath();
    if (path.empty() || path[0] != '/' || !FileExists(path))
        return nullptr;
    auto library = std::make_shared<CSpeechLibrary>();
    return library->Load(path) ? library : nullptr;
}

// The probe in force: the test's when it set one; every rate while sound
// goes into a file; else the library's query of the sound output that
// espeak-ng plays through (no rate without the library). Each rate is
// asked once.
CSpeechClient::WaveProbe CurrentProbe() {
    const SpeechState& s = State();
    CSpeechClient::WaveProbe probe = s.probe;
    if (!probe && !s.outputFile.empty())
        probe = [](uint32_t) { return true; };
    // A recorder stands for the sound device, and takes every rate.
    if (!probe && s.recorder)
        probe = [](uint32_t) { return true; };
    if (!probe) {
        // The sound systems behind the output abort or hang the process
        // that opens them on some machines, so the output is opened in a
        // child process: there it can only answer no.
        std::shared_ptr<CSpeechLibrary> library = LoadSpeechLibrary();
        probe = [library](uint32_t rate) {
            return library && os::AnswerInChildProcess(
                                  [&] { return library->m_queryOutput(int32_t(rate)) == kTtsOk; }, kProbeTimeoutMs);
        };
    }
    auto answers = std::make_shared<std::vector<std::pair<uint32_t, bool>>>();
    return [probe, answers](uint32_t rate) {
        for (const auto& [asked, taken] : *answers)
            if (asked == rate)
                return taken;
        const bool taken = probe(rate);
        answers->emplace_back(rate, taken);
        return taken;
    };
}

bool TakesAnyRate(const CSpeechClient::WaveProbe& probe) {
    for (uint32_t rate : kProbedRates)
        if (probe(rate))
            return true;
    return false;
}

} // namespace

std::string SpeechLibraryPath() {
    std::string dir = DiskName(GetBaseDir());
    if (dir.empty())
        dir = os::ProgramDir();
    while (!dir.empty() && os::IsSeparator(dir.back()))
        dir.pop_back();
    return dir + "/" + kTtsLibraryName;
}

bool IsSpeechAvailable() {
    const std::shared_ptr<CSpeechLibrary> library = LoadSpeechLibrary();
    if (!library)
        return false;
    TTtsEngineInfo info{};
    info.size = sizeof info;
    if (library->m_getEngineInfo(&info) != kTtsOk || info.dataPresent == 0)
        return false;
    return TakesAnyRate(CurrentProbe());
}

CSpeechQuestion::CSpeechQuestion(const std::function<bool()>& question, std::function<void(bool)> answer)
    : m_asked(std::make_unique<os::ChildQuestion>(question, kTimeLimitMs)), m_look(std::make_unique<sv::Timer>()),
      m_answer(std::move(answer)) {
    m_look->SetTimeout(kLookMs);
    m_look->SetTimeoutHdl([this] {
        if (!m_asked->HasAnswer()) {
            m_look->Start();
            return;
        }
        m_answered = true;
        if (m_answer)
            m_answer(m_asked->Answer());
    });
    m_look->Start();
}

CSpeechQuestion::~CSpeechQuestion() = default;

void RequestSpeechStop() { State().stop = true; }
bool IsSpeechStopRequested() { return State().stop; }
bool IsSpeaking() { return State().speaking != nullptr; }

int16_t CSpeechClient::ChooseRateCode(const WaveProbe& probe) {
    static_assert(std::size(kProbedRates) == 3);
    if (!probe || probe(kProbedRates[0]))
        return 10;
    if (probe(kProbedRates[1]))
        return 11;
    if (probe(kProbedRates[2]))
        return 8;
    return 11;
}

void CSpeechClient::SetOutputFile(const std::string& path) { State().outputFile = path; }
void CSpeechClient::SetWaveProbe(WaveProbe probe) { State().probe = std::move(probe); }
void CSpeechClient::SetProgressHook(std::function<void()> hook) { State().progressHook = std::move(hook); }
void CSpeechClient::SetSpeechRecorder(SpeechRecorder recorder) { State().recorder = std::move(recorder); }
void CSpeechClient::SetStopQuery(std::function<bool()> query) { State().stopQuery = std::move(query); }

CSpeechClient::CSpeechClient(char languageLetter, TSpeechSettings* settings)
    : m_settings(settings), m_outputFile(State().outputFile) {
    const WaveProbe probe = CurrentProbe();
    m_rateCode = ChooseRateCode(probe);
    m_outputOpens = TakesAnyRate(probe);
    std::snprintf(m_language, sizeof m_language, "%s", LanguageOf(languageLetter));
}

CSpeechClient::~CSpeechClient() {
    *m_alive = false;
    if (m_library && m_engine) {
        m_library->m_stopSpeech(m_engine, 1);
        // While a text is being spoken the library ends it and frees the
        // engine when the speaking call returns.
        m_library->m_uninitialize(m_engine);
    }
}

// Loads the library and initialises the engine. Any failure is said once:
// a missing library at each attempt, a refused initialisation once, after
// which this client speaks no more.
bool CSpeechClient::Start() {
    if (m_startFailed)
        return false;
    std::shared_ptr<CSpeechLibrary> library = LoadSpeechLibrary();
    if (!library) {
        ShowError(str::kSpeechMissing);
        return false;
    }
    // Without a sound output that opens, speaking would make no sound.
    if (!m_outputOpens) {
        ShowError(str::kSpeechNoDevice);
        m_startFailed = true;
        return false;
    }
    TTtsInitRecord record{};
    record.size = sizeof record;
    std::snprintf(record.language, sizeof record.language, "%s", m_language);
    record.outputFile = m_outputFile.empty() ? nullptr : m_outputFile.c_str();
    TtsEngine engine = 0;
    const int32_t result = library->m_initialize(&engine, 0, &record);
    if (result != kTtsOk || engine == 0) {
        ShowError(result == kTtsNoMemory ? str::kSpeechNoMemory : str::kSpeechMissing);
        m_startFailed = true;
        return false;
    }
    m_library = std::move(library);
    m_engine = engine;
    if (m_settings)
        m_library->m_setSpeechMode(m_engine, 0, m_settings->volume, m_settings->voice, m_settings->rate,
                                 m_settings->pitch, -1, -1);
    m_library->m_setFreq(m_engine, m_rateCode);
    return true;
}

bool CSpeechClient::Speak(const CStringDyn& text, bool withCallback) {
    SpeechState& s = State();
    // One text at a time: a Speak from inside another's callback is refused
    // and leaves the other's stop request alone.
    if (s.speaking)
        return false;
    s.stop = false;
    if (s.recorder)
        return s.recorder(m_language, text);
    if (!m_library && !Start()) {
        s.stop = true;
        return false;
    }
    // A started client has its library and its engine.
    if (!QZ_CHECK(m_library && m_engine != 0))
        return false;
    m_library->m_selectEngine(m_engine, 1, 1);
    // The callback is installed when the caller asks for it, and stays for
    // the texts after it.
    if (withCallback)
        m_library->m_setCallback(m_engine, 1, ProgressCallback);
    const std::string utf8 = sv::Utf8FromAnsi(std::string_view(text.c_str(), size_t(text.Length())));
    // Both outlive this client if the loop run from the callback deletes it.
    const std::shared_ptr<CSpeechLibrary> library = m_library;
    const std::shared_ptr<bool> alive = m_alive;
    const TtsEngine engine = m_engine;
    int32_t samples = 0;
    s.speaking = library.get();
    const int32_t result = library->m_speakText(engine, 1, utf8.c_str(), int32_t(utf8.size()), 1, &samples);
    s.speaking = nullptr;
    if (!*alive)
        return false;
    return result == kTtsOk && !s.stop;
}

void CSpeechClient::SetSpeechMode(int16_t voice, int16_t volume, int16_t rate, int16_t pitch) {
    if (m_settings) {
        m_settings->voice = voice;
        m_settings->volume = volume;
        m_settings->rate = rate;
        m_settings->pitch = pitch;
    }
    if (m_library && m_engine)
        m_library->m_setSpeechMode(m_engine, 0, volume, voice, rate, pitch, -1, -1);
}
