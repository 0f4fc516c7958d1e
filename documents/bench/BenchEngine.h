#pragma once
// What the document benches share: an engine they load from a program
// folder of their choice, and a clock.
#include "engine/TransEngine.h"

#include <chrono>

namespace bench {

// The engine, loaded from any program folder.
class CBenchEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

// Seconds on a steady clock.
inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace bench
