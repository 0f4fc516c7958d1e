/*
 * Turns the parsed form of a rule set into code. BeginIntermediate supplies the form that the
 * parse fills; BuildBlock or BuildProcedure then passes a kind and the operands to a new emitter,
 * has it write the code, and hands it to Keep, which decides whether it becomes the current
 * emitter. CheckGroupReference stands apart from this path and checks the nodes that a
 * production's statements name.
 */
#include "rules/RuleCompiler.h"
#include "core/AllocFault.h"

#include "core/Status.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleDebugEmitter.h"

#include <new>

// The scanner is built from the symbol table and the error, so both members must stay declared
// before it in the class.
CRuleCompiler::CRuleCompiler() : m_scanner(m_symbols, m_error) {
    m_symbols.DefinePredefinedSymbols();
}

bool CRuleCompiler::BeginIntermediate() {
    m_intermediate.reset(new (qzfault::kMayFail) CIntermediateRuleSet);
    return m_intermediate != nullptr;
}

std::unique_ptr<CRuleEmitter> CRuleCompiler::NewEmitter(bool decisionTree) {
    std::unique_ptr<CRuleEmitter> emitter(
        decisionTree ? new (qzfault::kMayFail) CRuleDebugEmitter(m_patternFailures)
                     : new (qzfault::kMayFail) CRuleEmitter(m_patternFailures));
    m_emitterMade = emitter != nullptr;
    if (emitter == nullptr && m_intermediate) m_intermediate->SetStatus(qzstatus::kNoMemory);
    return emitter;
}

// Needs a non-null emitter and an intermediate form. A failure in either one leaves m_emitter as
// it was, and the nonzero status goes back to the caller.
int16_t CRuleCompiler::Keep(std::unique_ptr<CRuleEmitter> emitter) {
    if (emitter->Status() != 0) m_intermediate->SetStatus(emitter->Status());
    if (emitter->Status() == 0 && m_intermediate->Status() == 0) m_emitter = std::move(emitter);
    return m_intermediate->Status();
}

int16_t CRuleCompiler::BuildBlock(bool verbFrame) {
    if (!m_intermediate) return qzstatus::kNoMemory;
    if (!verbFrame) m_intermediate->SplitOptional();
    // With the listing switch, traversal blocks are written as decision trees.
    std::unique_ptr<CRuleEmitter> emitter = NewEmitter(m_listing && !verbFrame);
    if (!emitter) return qzstatus::kNoMemory;
    // Kind and operands must be set before the block is written, because the decision tree reads
    // both while it emits.
    emitter->SetKind(m_intermediate->Kind());
    emitter->SetName(m_intermediate->Name());
    emitter->SetOperands(m_intermediate->Operands());
    if (verbFrame)
        emitter->EmitVerbFrameBlock(*m_intermediate);
    else
        emitter->EmitBlock(*m_intermediate);
    return Keep(std::move(emitter));
}

int16_t CRuleCompiler::BuildProcedure(const CTupleSet& body, uint8_t kind) {
    if (!m_intermediate) return qzstatus::kNoMemory;
    std::unique_ptr<CRuleEmitter> emitter = NewEmitter();
    if (!emitter) return qzstatus::kNoMemory;
    emitter->SetKind(kind);
    emitter->SetOperands(m_intermediate->Operands());
    emitter->EmitProcedure(body);
    return Keep(std::move(emitter));
}

bool CRuleCompiler::CheckGroupReference(const CSymbolValue& statements,
                                        const CSymbolValue& children) {
    CTupleIterator each(statements);
    CTuple statement;
    while (each.Next(statement)) {
        if (statement.Opcode() != kOpAddReference && statement.Opcode() != kOpSetPrimaryRef)
            continue;
        bool moved = false;
        // The search uses the iterator up, so each statement needs a new one that starts at the
        // first child.
        CTupleIterator child(children);
        CTuple tuple;
        while (!moved && child.Next(tuple))
            moved = tuple.Opcode() == kOpMoveNode && tuple.Path() == statement.Path();
        if (moved) continue;
        CStringDyn text("AddGroup/SetPrimary/AddSecondary references a node that is not a child node: ");
        const CPatternPath path = statement.Path();
        for (uint8_t i = 0; i < path.Count(); ++i) {
            if (i > 0) text.AppendChar(' ');
            text.Append(CStringDyn(uint16_t(path.Step(i))));
        }
        m_error.Report(text, m_scanner.Line());
        return false;
    }
    return true;
}
