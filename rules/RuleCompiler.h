#pragma once

#include <cstdint>
#include <memory>

#include "rules/CompileError.h"
#include "rules/IntermediateRuleSet.h"
#include "rules/RuleEmitter.h"
#include "rules/RuleScanner.h"
#include "rules/RuleSymbolTable.h"
#include "rules/SymbolValue.h"

// The state of one compilation: the symbol table with the predefined
// vocabulary and the names the source brings, the scanner, the error, the
// intermediate form being built, the pattern-failure counter and the emitter
// that holds the finished code. Each compilation starts from a fresh
// compiler, so no compilation sees another's names or numbering.
class CRuleCompiler {
public:
    // The predefined symbols are entered at once.
    CRuleCompiler();
    CRuleCompiler(const CRuleCompiler&) = delete;
    CRuleCompiler& operator=(const CRuleCompiler&) = delete;

    CRuleSymbolTable& Symbols() { return m_symbols; }
    CRuleScanner& Scanner() { return m_scanner; }
    CCompileError& Error() { return m_error; }
    uint16_t& PatternFailures() { return m_patternFailures; }

    // The listing switch the caller of a compilation passed.
    bool Listing() const { return m_listing; }
    void SetListing(bool listing) { m_listing = listing; }

    // The intermediate form of the rule set being parsed; null when none.
    CIntermediateRuleSet* Intermediate() { return m_intermediate.get(); }
    // A fresh intermediate form; false when memory ran out.
    bool BeginIntermediate();
    void EndIntermediate() { m_intermediate.reset(); }

    // The emitter holding the code of the last unit built; null when none.
    CRuleEmitter* CurrentEmitter() { return m_emitter.get(); }
    void DropEmitter() { m_emitter.reset(); }

    // The end of a unit: builds its code into a new emitter and keeps the
    // emitter as the current one when it and the intermediate form are sound.
    // A traversal rule set (kinds 12 to 14) is split at its optional parts
    // first; a verb frame is written as a frame block; a procedure body
    // (kinds 10 and 16) as plain code. Each answers the intermediate form's
    // status afterwards (3000 when no emitter could be made).
    int16_t BuildTraversal() { return BuildBlock(false); }
    int16_t BuildVerbFrame() { return BuildBlock(true); }
    int16_t BuildProcedure(const CTupleSet& body, uint8_t kind);

    // Every AddReference or SetPrimaryRef among the statements must name a
    // node that one of the children moves into the group; otherwise the
    // error is set (at the scanner's line) and the answer is false.
    bool CheckGroupReference(const CSymbolValue& statements, const CSymbolValue& children);

private:
    int16_t BuildBlock(bool verbFrame);
    std::unique_ptr<CRuleEmitter> NewEmitter();
    int16_t Keep(std::unique_ptr<CRuleEmitter> emitter);

    CRuleSymbolTable m_symbols;
    CCompileError m_error;
    CRuleScanner m_scanner;
    uint16_t m_patternFailures = 0;
    bool m_listing = false;
    std::unique_ptr<CIntermediateRuleSet> m_intermediate;
    std::unique_ptr<CRuleEmitter> m_emitter;
};
