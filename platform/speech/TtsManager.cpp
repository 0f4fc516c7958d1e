// The speech manager over espeak-ng. espeak-ng is one synthesiser per
// process: engines share it, and an engine's voice and values are set on it
// each time the engine is selected. It is made when the first engine is
// initialised and kept for the life of the process: espeak-ng cannot give
// back all its memory when it ends, so once it has started this library
// stays loaded (a later unload by the program leaves it in place) and its
// memory stays reachable.
//
// Two ways to make sound:
//  - to the sound device: espeak-ng speaks in its own thread; the speaking
//    call waits for it, calling the progress callback between short waits
//    and cancelling the speech when the engine is stopped;
//  - into a WAV file: espeak-ng synthesises in the calling thread and hands
//    each buffer to us; the progress callback runs after each buffer, and a
//    stop ends the synthesis at the next one.
#include "platform/speech/TtsManager.h"

#include "platform/check/SoftCheck.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <pcaudiolib/audio.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>
#include <string>
#include <dlfcn.h>
#include <sys/stat.h>

#define TTS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The eight voice variants after the language's own voice.
constexpr const char* kVariants[] = {"", "m2", "m3", "m4", "m5", "f1", "f2", "f3", "f4"};
constexpr int32_t kWaitMs = 20;

struct Engine {
    std::string language;
    std::string outputFile;
    FILE* wav = nullptr;
    uint32_t dataBytes = 0;
    int32_t volume = 8;
    int32_t voice = 1;
    int32_t rate = 5;
    int32_t pitch = 5;
    int32_t rateCode = 11;
    TtsProgressCallback callback = nullptr;
    bool stop = false;
    bool speaking = false;
    // Uninitialised while it spoke (from the callback): freed when the
    // speaking call returns.
    bool closing = false;
    int32_t samples = 0;
};

struct Shared {
    bool started = false;
    int engines = 0;
    bool toFile = false;
    Engine* speaking = nullptr;
    Engine* selected = nullptr;
};

Shared& State() {
    static Shared s;
    return s;
}

int32_t Clamp9(int32_t v) { return std::clamp(v, 1, 9); }

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

void PutLe(unsigned char* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = (unsigned char)(v >> (8 * i));
}

// Writes (or rewrites) the 44-byte header for the data written so far.
void WriteWavHeader(Engine& e) {
    if (!e.wav)
        return;
    const uint32_t rate = uint32_t(std::max(espeak_ng_GetSampleRate(), 1));
    unsigned char h[44] = {};
    std::memcpy(h, "RIFF", 4);
    PutLe(h + 4, 36 + e.dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe(h + 16, 16, 4);
    PutLe(h + 20, 1, 2); // PCM
    PutLe(h + 22, 1, 2); // mono
    PutLe(h + 24, rate, 4);
    PutLe(h + 28, rate * 2, 4);
    PutLe(h + 32, 2, 2);
    PutLe(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    PutLe(h + 40, e.dataBytes, 4);
    const long end = std::ftell(e.wav);
    std::fseek(e.wav, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, e.wav);
    std::fseek(e.wav, end < 44 ? 44 : end, SEEK_SET);
    std::fflush(e.wav);
}

int SynthCallback(short* wav, int count, espeak_EVENT*) {
    Engine* e = State().speaking;
    if (!e)
        return 0;
    if (wav && count > 0 && e->wav) {
        std::fwrite(wav, sizeof(short), size_t(count), e->wav);
        e->dataBytes += uint32_t(count) * sizeof(short);
    }
    if (count > 0)
        e->samples += count;
    if (e->callback && !e->closing)
        e->callback(reinterpret_cast<TtsEngine>(e), 0, 0, 0);
    return e->stop || e->closing ? 1 : 0;
}

// Keeps this library loaded to the end of the process.
void PinLibrary() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PinLibrary), &info) && info.dli_fname)
        (void)dlopen(info.dli_fname, RTLD_NOW | RTLD_NODELETE | RTLD_NOLOAD);
}

int32_t SetOutput(bool toFile) {
    const espeak_ng_OUTPUT_MODE mode = toFile ? ENOUTPUT_MODE_SYNCHRONOUS : ENOUTPUT_MODE_SPEAK_AUDIO;
    const espeak_ng_STATUS status = espeak_ng_InitializeOutput(mode, 0, nullptr);
    if (status != ENS_OK)
        return status == ENOMEM ? kTtsNoMemory : kTtsNoEngine;
    espeak_SetSynthCallback(toFile ? SynthCallback : nullptr);
    State().toFile = toFile;
    return kTtsOk;
}

// Looks for espeak-ng's data again (its place may have changed since the
// last engine); false when it is not there.
bool FindData() {
    espeak_ng_InitializePath(nullptr);
    const char* path = nullptr;
    (void)espeak_Info(&path);
    return path && FileExists(std::string(path) + "/phontab");
}

int32_t StartEspeak(bool toFile) {
    // espeak-ng sets the process's character-type locale; the program's own
    // stays as it was.
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = was ? was : "C";
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    std::setlocale(LC_CTYPE, saved.c_str());
    if (context)
        espeak_ng_ClearErrorContext(&context);
    if (status == ENOMEM)
        return kTtsNoMemory;
    if (status != ENS_OK)
        return kTtsNoEngine;
    PinLibrary();
    State().started = true;
    return SetOutput(toFile);
}

void FreeEngine(Engine* e) {
    // The speaking call lets go of its engine before it frees it, and each
    // engine counted at its start is freed once.
    if (!QZ_CHECK(State().speaking != e && State().engines > 0)) return;
    if (e->wav) {
        WriteWavHeader(*e);
        std::fclose(e->wav);
    }
    Shared& s = State();
    if (s.selected == e)
        s.selected = nullptr;
    delete e;
    --s.engines;
}

Engine* Valid(TtsEngine handle) { return handle ? reinterpret_cast<Engine*>(handle) : nullptr; }

// Sets espeak-ng to the engine's voice and values.
int32_t Apply(Engine& e) {
    const int variant = Clamp9(e.voice) - 1;
    if (!QZ_CHECK(variant >= 0 && variant < int(std::size(kVariants)))) return kTtsSpeechFailed;
    const std::string name = e.language + (variant > 0 ? std::string("+") + kVariants[variant] : "");
    if (espeak_ng_SetVoiceByName(name.c_str()) != ENS_OK && espeak_ng_SetVoiceByName(e.language.c_str()) != ENS_OK)
        return kTtsSpeechFailed;
    espeak_ng_SetParameter(espeakVOLUME, Clamp9(e.volume) * 100 / 8, 0);
    espeak_ng_SetParameter(espeakPITCH, Clamp9(e.pitch) * 10, 0);
    espeak_ng_SetParameter(espeakRATE, 175 + (Clamp9(e.rate) - 5) * 20, 0);
    State().selected = &e;
    return kTtsOk;
}

void Wait() {
    timespec t{0, kWaitMs * 1000000L};
    nanosleep(&t, nullptr);
}

} // namespace

TTS_EXPORT int32_t TtsInitialize(TtsEngine* engine, intptr_t, TTtsInitRecord* record) {
    if (!engine)
        return kTtsBadEngine;
    *engine = 0;
    if (!record || record->size < sizeof(TTtsInitRecord))
        return kTtsBadEngine;
    Shared& s = State();
    const bool toFile = record->outputFile != nullptr;
    if (s.engines > 0 && s.toFile != toFile)
        return kTtsNotSupported;
    if (!s.speaking && !FindData())
        return kTtsNoEngine;
    Engine* e = new (std::nothrow) Engine;
    if (!e)
        return kTtsNoMemory;
    e->language.assign(record->language, strnlen(record->language, sizeof record->language));
    if (e->language.empty())
        e->language = "en";
    if (toFile) {
        e->outputFile = record->outputFile;
        e->wav = std::fopen(record->outputFile, "wbx"); // made anew, never over another file
        if (!e->wav) {
            delete e;
            return kTtsSpeechFailed;
        }
    }
    if (!s.started || s.toFile != toFile) {
        const int32_t started = s.started ? SetOutput(toFile) : StartEspeak(toFile);
        if (started != kTtsOk) {
            if (e->wav) {
                std::fclose(e->wav);
                std::remove(e->outputFile.c_str());
            }
            delete e;
            return started;
        }
    }
    ++s.engines;
    WriteWavHeader(*e);
    *engine = reinterpret_cast<TtsEngine>(e);
    return kTtsOk;
}

TTS_EXPORT int32_t TtsSetSpeechMode(TtsEngine engine, int32_t, int32_t volume, int32_t voice, int32_t rate,
                                    int32_t pitch, int32_t, int32_t) {
    Engine* e = Valid(engine);
    if (!e)
        return kTtsBadEngine;
    e->volume = volume;
    e->voice = voice;
    e->rate = rate;
    e->pitch = pitch;
    if (State().selected == e && !e->speaking)
        return Apply(*e);
    return kTtsOk;
}

TTS_EXPORT int32_t TtsSetFreq(TtsEngine engine, int32_t rateCode) {
    Engine* e = Valid(engine);
    if (!e)
        return kTtsBadEngine;
    e->rateCode = rateCode;
    return kTtsOk;
}

TTS_EXPORT int32_t TtsSelectEngine(TtsEngine engine, int32_t, int32_t) {
    Engine* e = Valid(engine);
    if (!e)
        return kTtsBadEngine;
    if (State().speaking)
        return kTtsNotSupported;
    return Apply(*e);
}

TTS_EXPORT int32_t TtsSetCallback(TtsEngine engine, int32_t on, TtsProgressCallback callback) {
    Engine* e = Valid(engine);
    if (!e)
        return kTtsBadEngine;
    e->callback = on ? callback : nullptr;
    return kTtsOk;
}

TTS_EXPORT int32_t TtsSpeakText(TtsEngine engine, int32_t, const char* text, int32_t length, int32_t,
                                int32_t* result) {
    Engine* e = Valid(engine);
    if (result)
        *result = 0;
    if (!e || e->closing)
        return kTtsBadEngine;
    Shared& s = State();
    // espeak-ng speaks one text at a time: a text asked for from the
    // callback of another is refused.
    if (s.speaking)
        return kTtsNotSupported;
    if (!text || length < 0)
        return kTtsSpeechFailed;
    if (s.selected != e && Apply(*e) != kTtsOk)
        return kTtsSpeechFailed;
    const std::string copy(text, strnlen(text, size_t(length)));
    e->stop = false;
    e->samples = 0;
    e->speaking = true;
    s.speaking = e;
    espeak_ng_STATUS status = espeak_ng_Synthesize(copy.c_str(), copy.size() + 1, 0, POS_CHARACTER, 0,
                                                   espeakCHARS_UTF8, nullptr, nullptr);
    if (!s.toFile && status == ENS_OK) {
        while (espeak_IsPlaying()) {
            if (e->callback && !e->closing)
                e->callback(engine, 0, 0, 0);
            if (e->stop || e->closing) {
                espeak_ng_Cancel();
                break;
            }
            Wait();
        }
    }
    s.speaking = nullptr;
    e->speaking = false;
    const bool stopped = e->stop || e->closing || status == ENS_SPEECH_STOPPED;
    if (result)
        *result = e->samples;
    WriteWavHeader(*e);
    if (e->closing) {
        FreeEngine(e);
        return kTtsStopped;
    }
    if (stopped)
        return kTtsStopped;
    return status == ENS_OK ? kTtsOk : kTtsSpeechFailed;
}

TTS_EXPORT int32_t TtsStopSpeech(TtsEngine engine, int32_t) {
    Engine* e = Valid(engine);
    if (!e)
        return kTtsBadEngine;
    e->stop = true;
    if (!e->speaking && !State().toFile && State().started)
        espeak_ng_Cancel();
    return kTtsOk;
}

TTS_EXPORT int32_t TtsUninitialize(TtsEngine engine) {
    Engine* e = Valid(engine);
    if (!e)
        return kTtsBadEngine;
    if (e->speaking) {
        // Called from the progress callback: the speaking call ends the
        // speech and frees the engine when it returns.
        e->closing = true;
        return kTtsOk;
    }
    FreeEngine(e);
    return kTtsOk;
}

TTS_EXPORT int32_t TtsGetEngineInfo(TTtsEngineInfo* info) {
    if (!info || info->size < sizeof(TTtsEngineInfo))
        return kTtsBadEngine;
    std::memset(reinterpret_cast<char*>(info) + sizeof info->size, 0, sizeof(TTtsEngineInfo) - sizeof info->size);
    info->dataPresent = State().speaking || FindData() ? 1 : 0;
    const char* path = nullptr;
    const char* version = espeak_Info(&path);
    std::snprintf(info->version, sizeof info->version, "%s", version ? version : "");
    std::snprintf(info->dataPath, sizeof info->dataPath, "%s", path ? path : "");
    info->sampleRate = State().started ? espeak_ng_GetSampleRate() : 0;
    return info->dataPresent ? kTtsOk : kTtsNoEngine;
}

TTS_EXPORT int32_t TtsQueryOutput(int32_t samplesPerSecond) {
    if (samplesPerSecond <= 0)
        return kTtsNoDevice;
    // The output espeak-ng plays through, chosen the way espeak-ng chooses
    // it (the default device of the first sound system that answers).
    audio_object* output = create_audio_device_object(nullptr, "eSpeak", "Text-to-Speech");
    if (!output)
        return kTtsNoDevice;
    const int error = audio_object_open(output, AUDIO_OBJECT_FORMAT_U8, uint32_t(samplesPerSecond), 1);
    if (error == 0)
        audio_object_close(output);
    audio_object_destroy(output);
    return error == 0 ? kTtsOk : kTtsNoDevice;
}

TTS_EXPORT int32_t TtsPauseSpeech(TtsEngine engine, int32_t) {
    return Valid(engine) ? kTtsNotSupported : kTtsBadEngine;
}
