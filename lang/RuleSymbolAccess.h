#pragma once

#include "core/AttrValue.h"
#include "core/StringDyn.h"

#include <cstdint>

// What the language layer asks of the rule language's symbol table. The rule
// library installs its table at start-up; until then no name is known.
class CRuleSymbolAccess {
public:
    static constexpr uint16_t kNodeAttribute = 269;
    static constexpr uint16_t kUnknownName = 316;

    virtual ~CRuleSymbolAccess() = default;

    // Registers the predefined symbols once; later calls do nothing.
    virtual void DefinePredefinedSymbols() = 0;
    // The grammar token kind of a name (269 for node attributes); a name not
    // in the table is added and answers 316.
    virtual uint16_t Kind(const CStringDyn& name) = 0;
    // The value record of a name read as a number, and as an attribute value;
    // a name not in the table is added with a value built from the name.
    virtual int32_t ValueAsNumber(const CStringDyn& name) = 0;
    virtual CAttrValue ValueAsAttrValue(const CStringDyn& name) = 0;
};

// The symbol table installed for the calling thread; null while none is.
void SetRuleSymbolAccess(CRuleSymbolAccess* symbols);
CRuleSymbolAccess* RuleSymbolAccess();
