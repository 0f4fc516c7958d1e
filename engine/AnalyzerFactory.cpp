#include "analysis/WordAnalyzer.h"
#include "engine/LexiconDirectory.h"

TAnalyzerFactory DefaultAnalyzerFactory() {
    return [](CTableLoader* loader, CDictionarySet* dictionaries, int32_t source, int32_t target) {
        return CreateWordAnalyzer(dictionaries, loader, source, target);
    };
}
