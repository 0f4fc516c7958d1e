#include "lang/RuleSymbolAccess.h"

namespace {

CRuleSymbolAccess*& Installed() {
    static CRuleSymbolAccess* symbols = nullptr;
    return symbols;
}

} // namespace

void SetRuleSymbolAccess(CRuleSymbolAccess* symbols) {
    Installed() = symbols;
}

CRuleSymbolAccess* RuleSymbolAccess() {
    return Installed();
}
