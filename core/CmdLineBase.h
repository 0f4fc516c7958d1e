#pragma once

#include <cstdint>

#include "core/DynArray.h"

// Base of the command-line readers: holds their argument strings; derived
// classes take the arguments they understand in ParseArg.
class CCmdLineBase {
public:
    CCmdLineBase() = default;
    virtual ~CCmdLineBase() = default;
    // Reads the argument at index, moves index past what it took and answers
    // whether it was accepted. The base takes nothing and accepts.
    virtual bool ParseArg(int argc, const char* const* argv, int& index);

    uint8_t Flag() const { return m_flag; }
    const CStringArray& Arguments() const { return m_arguments; }

protected:
    uint8_t m_flag = 0;
    CStringArray m_arguments;
};
