#pragma once
// What the project benchmarks share: an engine loaded straight from a
// program folder, the English to Spanish pair found in it, and the window
// layer started with the program's strings.

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/UiResources.h"
#include "engine/TransEngine.h"
#include "platform/sv/Application.h"

namespace projbench {

class CBenchEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

// The index of the English to Spanish pair, or -1 (said on stderr).
inline int32_t EnglishSpanishPair(CBenchEngine& engine, const std::string& folder) {
    for (int32_t i = 0; i < engine.PairCount(); ++i)
        if ((engine.PairSource(i) & 0x3FF) == 9 && (engine.PairTarget(i) & 0x3FF) == 10)
            return i;
    std::fprintf(stderr, "no English to Spanish pair in %s\n", folder.c_str());
    return -1;
}

// Starts the window layer and reads the strings; false (said) when they
// cannot be read.
inline bool StartWindows(int& argc, char** argv) {
    sv::Application::Init(argc, argv);
    std::string error;
    if (!LoadUiResources(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace projbench
