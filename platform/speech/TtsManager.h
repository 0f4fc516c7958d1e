#pragma once
// The speech manager: a shared library of the program's own over espeak-ng,
// loaded at run time from the program folder (libttsmgr.so). The program
// calls its entry points through the addresses it looks up; this header
// gives their types and the records they exchange.
//
// An engine speaks one text at a time in the calling thread. While it
// speaks it calls the program's progress callback regularly; the callback
// may ask it to stop (TtsStopSpeech), and the speaking call then returns
// early. Texts are UTF-8.
//
// Speech values, each 1 to 9 (others are taken as the nearer limit):
//   voice  - the language's voice (1) or one of eight variants of it
//   volume - espeak-ng's volume, 8 being its normal loudness
//   pitch  - espeak-ng's base pitch, 5 being its normal pitch
//   rate   - words per minute, 5 being espeak-ng's normal 175

#include <cstdint>

extern "C" {

// Results.
enum : int32_t {
    kTtsOk = 0,
    kTtsNoMemory = -4,
    kTtsBadEngine = -5,
    kTtsSpeechFailed = -6,
    kTtsStopped = -7,
    kTtsNotSupported = -8,
    // espeak-ng or its data cannot be had.
    kTtsNoEngine = -17,
    // The sound output cannot be opened.
    kTtsNoDevice = -18,
};

using TtsEngine = intptr_t;

// Filled by the program before TtsInitialize.
struct TTtsInitRecord {
    uint32_t size;       // sizeof(TTtsInitRecord)
    char language[8];    // espeak-ng's language name: "en", "es", "fr", "de", "it", "pt"
    // Null: the sound device. Otherwise the sound goes, without a device,
    // into this WAV file (16-bit mono), made anew; each text is added.
    const char* outputFile;
};

// What TtsGetEngineInfo answers.
struct TTtsEngineInfo {
    uint32_t size;          // sizeof(TTtsEngineInfo), set by the caller
    char version[32];       // espeak-ng's version
    char dataPath[256];     // where espeak-ng's data is looked for
    int32_t dataPresent;    // 1 when the data is there
    int32_t sampleRate;     // samples per second of the sound made (0 before any initialise)
};

// Called while an engine speaks: the engine and three values the program
// does not need.
using TtsProgressCallback = void (*)(TtsEngine engine, intptr_t, intptr_t, intptr_t);

using TtsInitializeFn = int32_t (*)(TtsEngine* engine, intptr_t thread, TTtsInitRecord* record);
// mode is 0; the two last values are -1.
using TtsSetSpeechModeFn = int32_t (*)(TtsEngine engine, int32_t mode, int32_t volume, int32_t voice, int32_t rate,
                                       int32_t pitch, int32_t reserved1, int32_t reserved2);
// The wave output rate code (8, 10 or 11): espeak-ng makes its own rate,
// so the code is kept only.
using TtsSetFreqFn = int32_t (*)(TtsEngine engine, int32_t rateCode);
// Makes the engine the one that speaks, with its voice and values (1, 1).
using TtsSelectEngineFn = int32_t (*)(TtsEngine engine, int32_t select, int32_t mode);
// on 1 installs the callback, 0 removes it.
using TtsSetCallbackFn = int32_t (*)(TtsEngine engine, int32_t on, TtsProgressCallback callback);
// Speaks the text (length in bytes) and returns when it is spoken or
// stopped; *result receives the samples made.
using TtsSpeakTextFn = int32_t (*)(TtsEngine engine, int32_t mode, const char* text, int32_t length, int32_t flags,
                                   int32_t* result);
using TtsStopSpeechFn = int32_t (*)(TtsEngine engine, int32_t mode);
using TtsUninitializeFn = int32_t (*)(TtsEngine engine);
using TtsGetEngineInfoFn = int32_t (*)(TTtsEngineInfo* info);
// espeak-ng cannot hold speech and go on later: answers kTtsNotSupported.
using TtsPauseSpeechFn = int32_t (*)(TtsEngine engine, int32_t on);
// Whether the sound output that espeak-ng plays through can be opened for
// 8-bit mono sound at that many samples per second: opens it and closes it
// again. kTtsOk, or kTtsNoDevice when it cannot be opened.
using TtsQueryOutputFn = int32_t (*)(int32_t samplesPerSecond);

} // extern "C"

// The library's file name in the program folder.
inline constexpr const char* kTtsLibraryName = "libttsmgr.so";
