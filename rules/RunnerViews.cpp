/*
 * Read-only queries on a CRuleRunner's current position: the rule set's name and the paths of
 * nodes from the root. Each gives an empty result when there is no interpreter.
 */
#include "rules/ByteCode.h"
#include "rules/RuleEmitterBase.h"
#include "rules/RuleInterpreter.h"
#include "rules/RuleRunner.h"

CStringDyn CRuleRunner::CurrentRuleSetName() const {
    const CRuleInterpreter* interpreter = Interpreter();
    return interpreter != nullptr ? interpreter->Name().DeepCopy() : CStringDyn();
}

CNodePath CRuleRunner::CurrentNodePath() const {
    const CRuleInterpreter* interpreter = Interpreter();
    if (interpreter == nullptr)
        return CNodePath();
    return m_root.PathTo(interpreter->CurrentNode());
}

CNodePath CRuleRunner::OperandNodePath() const {
    const CRuleInterpreter* interpreter = Interpreter();
    if (interpreter == nullptr || m_status != 0 || m_state != kReady)
        return CNodePath();
    const CRuleEmitterBase* code = interpreter->Code();
    if (code == nullptr || !code->HasCode())
        return CNodePath();
    bytecode::TInstruction ins;
    // The path count is tested only once decoding has succeeded. An instruction without paths has
    // no operand 0 to look up.
    if (bytecode::Decode(code->Code(), code->CodeLength(), interpreter->Pc(), ins) !=
            bytecode::kDecoded ||
        ins.pathCount == 0)
        return CNodePath();
    return m_root.PathTo(interpreter->NodeAt(ins, 0));
}
