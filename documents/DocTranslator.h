#pragma once

#include "core/DynArray.h"
#include "core/StringDyn.h"

// What a document asks of the translator it is bound to: the application's
// translator handle or, in the engine, the engine and a session plug in here.
class CDocTranslator {
public:
    virtual ~CDocTranslator() = default;
    // Whether the word, with its final period, is an abbreviation.
    virtual bool IsAbbreviation(const CStringDyn& word) = 0;
    // Every abbreviation the translator knows ("Mr.", "e.g."), as its
    // dictionaries write them.
    virtual CStringArray Abbreviations() { return CStringArray(); }
};
