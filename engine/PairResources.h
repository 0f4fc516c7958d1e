#pragma once
// What one translation direction brings to the sessions that select it. The
// directory that loads the language pairs owns the objects these records
// point to and outlives the engine's pair list and sessions.

#include <cstdint>

#include "core/DynArray.h"
#include "core/OptionFile.h"

class CWordAnalyzerRef;
class CWordSet;
class CDictionaryBase;
class CTranslationProcedure;
class CWritingSet;

struct CPairResources {
    // The word analysers of the source and of the target language.
    CWordAnalyzerRef* sourceAnalyzer = nullptr;
    CWordAnalyzerRef* targetAnalyzer = nullptr;
    // The word sets of the source and of the target dictionary set.
    CWordSet* sourceWords = nullptr;
    CWordSet* targetWords = nullptr;
    // Runs the sentences of the direction and owns its rules store.
    CTranslationProcedure* options = nullptr;
    // The translation options of the direction and their values.
    COptionFileHandle optionFile;
    // The dictionary set the source analyser looks words up in; a session's
    // dictionary order is applied to it.
    CDictionaryBase* sourceDictionaries = nullptr;
    // What the sentence passes know of the languages' writing.
    const CWritingSet* writing = nullptr;
};

// One direction of the engine's pair list (Windows language ids). A
// direction published before it was loaded is pending: its resources hold
// the option file and the translation procedure only, and the directory
// loads the rest when the direction is first used.
struct TPairEntry {
    int32_t source = 0;
    int32_t target = 0;
    CPairResources resources;
    bool pending = false;
    // It could not be loaded when first used, and is offered no more.
    bool withdrawn = false;
};
QZ_DYN_ARRAY_CLASS(CPairEntryArray, TPairEntry);
