#pragma once
// The fixed vocabulary of the rule language, in definition order. The
// numbers are those the byte code, the interpreter and the parse tree use.

#include <cstddef>
#include <cstdint>

struct TPredefinedSymbol {
    const char* name;
    uint16_t kind;
    int32_t value;
};

// The keywords defined before the part-of-speech names of the string
// resources: a part-of-speech name equal to one of them replaces it.
const TPredefinedSymbol* EarlyPredefinedSymbols(size_t& count);
struct TPredefinedFeature {
    const char* name;
    uint32_t mask;
};

// Everything defined after the part-of-speech names, the features last.
const TPredefinedSymbol* LatePredefinedSymbols(size_t& count);
// The features by their masks; a feature's value is the number of its bit.
const TPredefinedFeature* PredefinedFeatures(size_t& count);
// The part-of-speech codes whose names the string resources supply.
inline constexpr uint8_t kPredefinedPofSCodes = 21;
