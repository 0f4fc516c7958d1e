#pragma once
// The speech client: loads the program's speech manager (libttsmgr.so, over
// espeak-ng) from the program folder by its absolute path, initialises one
// speech engine for the language of the texts it will speak, and speaks
// texts with the voice, volume, pitch and rate of a TSpeechSettings record.
//
// While a text is spoken the library calls the progress callback, which
// lets the message loop run so that the Speech Status dialog answers. The
// callback is never entered twice, a text is never started from inside
// another one, and a client or dialog that goes away during a text is not
// touched afterwards: the library stays loaded until the text has ended.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/UiSettings.h"
#include "core/StringDyn.h"
#include "platform/speech/TtsManager.h"

// Error strings.

// The library's absolute path: the program folder (the file layer's base
// folder, else the folder of the running program) and the library's name.
std::string SpeechLibraryPath();
// Whether speech can be offered: the library is in the program folder,
// espeak-ng's data is installed and the sound output takes at least one of
// the rates the client asks for (10,000, 11,025 or 8,000 samples per
// second; see CSpeechClient::SetWaveProbe).
bool IsSpeechAvailable();

namespace os {
class ChildQuestion;
}
namespace sv {
class Timer;
}

// Asks whether speech can be offered without holding the window up: the
// question (IsSpeechAvailable, which loads the library and opens the sound
// output) runs in a child process of its own, and a timer of the window's
// thread looks for the answer and hands it on once (the handler must not
// end the question). A question still running when this goes is ended
// with it.
class CSpeechQuestion {
public:
    // The longest the question may take: the library's load and the sound
    // output's probe at each of the three rates. Past it the answer is no.
    static constexpr int kTimeLimitMs = 20000;
    // How often the timer looks for the answer.
    static constexpr uint32_t kLookMs = 20;

    CSpeechQuestion(const std::function<bool()>& question, std::function<void(bool)> answer);
    ~CSpeechQuestion();
    CSpeechQuestion(const CSpeechQuestion&) = delete;
    CSpeechQuestion& operator=(const CSpeechQuestion&) = delete;

    bool HasAnswered() const { return m_answered; }
    // The timer that looks for the answer (tests stand for the time passing).
    sv::Timer& LookTimer() { return *m_look; }

private:
    std::unique_ptr<os::ChildQuestion> m_asked;
    std::unique_ptr<sv::Timer> m_look;
    std::function<void(bool)> m_answer;
    bool m_answered = false;
};

// The process-wide stop request: set by Cancel of the Speech Status dialog
// and by a failed start, cleared when a Speak begins.
void RequestSpeechStop();
bool IsSpeechStopRequested();
// Whether a text is being spoken now.
bool IsSpeaking();

class CSpeechLibrary;

class CSpeechClient {
public:
    // Whether the wave output takes a rate (samples per second).
    using WaveProbe = std::function<bool(uint32_t samplesPerSecond)>;

    // languageLetter: E, S, F, G, I or P, the language of the texts (others
    // speak English). The settings record is not owned.
    CSpeechClient(char languageLetter, TSpeechSettings* settings);
    virtual ~CSpeechClient();
    CSpeechClient(const CSpeechClient&) = delete;
    CSpeechClient& operator=(const CSpeechClient&) = delete;

    // Speaks the Windows-1252 text; true when it was spoken to its end,
    // false when it was stopped or speech could not start (said once per
    // client, or for a missing library at each call; without a sound output
    // that opens, "no sound device").
    [[nodiscard]] bool Speak(const CStringDyn& text, bool withCallback);
    // Stores the values in the settings record and hands them to the engine.
    void SetSpeechMode(int16_t voice, int16_t volume, int16_t rate, int16_t pitch);

    bool IsLoaded() const { return m_library != nullptr; }
    bool HasEngine() const { return m_engine != 0; }
    int16_t GetRateCode() const { return m_rateCode; }
    const char* GetLanguage() const { return m_language; }

    // The wave output rate code: 10 when the output takes 10,000 samples per
    // second, else 11 for 11,025, else 8 for 8,000, else 11.
    static int16_t ChooseRateCode(const WaveProbe& probe);

    // Test hooks. The sound goes into a new WAV file of that name instead of
    // the sound device (empty: the device).
    static void SetOutputFile(const std::string& path);
    // The wave output probe, so that tests need no sound device. Null: the
    // library opens the sound output espeak-ng plays through for each rate
    // asked; with an output file (above) every rate is taken.
    static void SetWaveProbe(WaveProbe probe);
    // Runs in the progress callback after the message loop has run.
    static void SetProgressHook(std::function<void()> hook);
    // Asked in the progress callback: true stops the text as Cancel does
    // (the Speech Status dialog answers whether it was closed).
    static void SetStopQuery(std::function<bool()> query);
    // Takes each text in place of the library, with the espeak-ng language
    // it would be spoken in, and answers whether it was spoken; Speak then
    // answers that (null: the library speaks).
    using SpeechRecorder = std::function<bool(const std::string& language, const CStringDyn& text)>;
    static void SetSpeechRecorder(SpeechRecorder recorder);

private:
    [[nodiscard]] bool Start();

    std::shared_ptr<CSpeechLibrary> m_library;
    TtsEngine m_engine = 0;
    TSpeechSettings* m_settings;
    int16_t m_rateCode = 11;
    // Whether the wave output took one of the probed rates.
    bool m_outputOpens = false;
    char m_language[8] = {};
    std::string m_outputFile;
    bool m_startFailed = false;
    // Cleared by the destructor; a Speak still running looks at it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
