#include "engine/LexiconDirectory.h"

TAnalyzerFactory DefaultAnalyzerFactory() {
    return TAnalyzerFactory(); // replaced by the word analyser when it lands
}
