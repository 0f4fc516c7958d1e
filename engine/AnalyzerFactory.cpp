/*
 * Supplies the default maker of word analyzers and recognises it again by address in a factory.
 */
#include "analysis/WordAnalyzer.h"
#include "engine/LexiconDirectory.h"

namespace {

CWordAnalyzerRef MakeProgramAnalyzer(CTableLoader* loader, CDictionarySet* dictionaries,
                                     int32_t source, int32_t target) {
    return CreateWordAnalyzer(dictionaries, loader, source, target);
}

using TProgramAnalyzerMaker = decltype(&MakeProgramAnalyzer);

} // namespace

TAnalyzerFactory DefaultAnalyzerFactory() { return &MakeProgramAnalyzer; }

bool UsesLanguageTables(const TAnalyzerFactory& factory) {
    // target() gives null unless the factory holds this exact pointer type, so an empty factory
    // answers false.
    const TProgramAnalyzerMaker* maker = factory.target<TProgramAnalyzerMaker>();
    return maker != nullptr && *maker == &MakeProgramAnalyzer;
}
