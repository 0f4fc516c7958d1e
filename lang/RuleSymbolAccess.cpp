#include "lang/RuleSymbolAccess.h"

namespace {

// Each thread installs its own: the table grows as names are asked, and
// engines on several threads load their language files side by side.
CRuleSymbolAccess*& Installed() {
    static thread_local CRuleSymbolAccess* symbols = nullptr;
    return symbols;
}

} // namespace

void SetRuleSymbolAccess(CRuleSymbolAccess* symbols) {
    Installed() = symbols;
}

CRuleSymbolAccess* RuleSymbolAccess() {
    return Installed();
}
