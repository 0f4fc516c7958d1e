#pragma once
// What the project benchmarks share: an engine loaded straight from a
// program folder, the English to Spanish pair found in it, and the window
// layer started with the program's strings.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/UiResources.h"
#include "engine/TransEngine.h"
#include "platform/sv/Application.h"

namespace projbench {

class CBenchEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

// The index of the pair of a direction written as two language codes
// ("en-es", "es-en", "de-fr"), or -1 (said on stderr).
inline int32_t DirectionPair(CBenchEngine& engine, const std::string& folder, const std::string& direction) {
    const auto id = [](const std::string& code) -> int32_t {
        static const std::pair<const char*, int32_t> codes[] = {
            {"en", 9}, {"es", 10}, {"fr", 12}, {"it", 16}, {"de", 7}, {"pt", 22}};
        for (const auto& [name, language] : codes)
            if (code == name) return language;
        return -1;
    };
    const size_t dash = direction.find('-');
    const int32_t source = dash == std::string::npos ? -1 : id(direction.substr(0, dash));
    const int32_t target = dash == std::string::npos ? -1 : id(direction.substr(dash + 1));
    for (int32_t i = 0; source >= 0 && target >= 0 && i < engine.PairCount(); ++i)
        if ((engine.PairSource(i) & 0x3FF) == source && (engine.PairTarget(i) & 0x3FF) == target)
            return i;
    std::fprintf(stderr, "no %s pair in %s\n", direction.c_str(), folder.c_str());
    return -1;
}

// The index of the English to Spanish pair, or -1 (said on stderr).
inline int32_t EnglishSpanishPair(CBenchEngine& engine, const std::string& folder) {
    return DirectionPair(engine, folder, "en-es");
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
