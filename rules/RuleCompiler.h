#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/CompileError.h"
#include "core/BlockDyn.h"
#include "rules/IntermediateRuleSet.h"
#include "rules/PatternPathTable.h"
#include "rules/RuleEmitter.h"
#include "rules/RuleScanner.h"
#include "rules/RuleSymbolTable.h"
#include "rules/SymbolValue.h"

// The state of one compilation: the symbol table with the predefined
// vocabulary and the names the source brings, the scanner, the parser's
// bookkeeping of the rule being read, the error, the intermediate form being
// built, the pattern-failure counter and the emitter that holds the finished
// code. Each compilation starts from a fresh compiler, so no compilation sees
// another's names or numbering.
class CRuleCompiler {
public:
    // The most ALL markers one rule holds, and the most action groups open
    // at once in a production.
    static constexpr size_t kMaxAllMarkers = 64;
    static constexpr size_t kMaxActionGroups = 64;

    // The predefined symbols are entered at once.
    CRuleCompiler();

    // Compiles the body of one rule set of a kind (10 "Procedure", 12
    // "DepthTraverse", 13 "RightReduce", 14 "TopTraverse", 15 "VERBFRAME",
    // 16 "REDUCESETXXX", 17 a stub that is not parsed; any other kind is
    // compiled as a procedure and recorded as one). With the listing switch a
    // traversal rule set is written as a decision tree, with its listing in
    // "debug.out" in the application folder. Answers the compiled record, or
    // an empty block with the reason and the 0-based line of the source on
    // which compilation stopped (0 when no line is known).
    CBlockDyn CompileRule(const CStringDyn& source, int16_t kind, bool listing,
                          CStringDyn& errorText, uint16_t& errorLine);
    // The same for a source longer than a string holds (the command-line
    // tool reads whole files).
    CBlockDyn CompileRule(const std::string& source, int16_t kind, bool listing,
                          CStringDyn& errorText, uint16_t& errorLine);

    // Runs the parser over the scanner's text: 0 when the text was accepted,
    // 1 after an error message, kNoMemory or the rule set's status when a unit
    // could not be built.
    [[nodiscard]] int16_t ParseRuleSource();
    // Hands the scanner the next piece of the source, at most `room` bytes,
    // from where the last piece ended; 0 when the source is used up.
    size_t ScannerInput(char* buffer, size_t room);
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
    [[nodiscard]] bool BeginIntermediate();
    void EndIntermediate() { m_intermediate.reset(); }

    // The emitter holding the code of the last unit built; null when none.
    CRuleEmitter* CurrentEmitter() { return m_emitter.get(); }
    void DropEmitter() { m_emitter.reset(); }

    // The end of a unit: builds its code into a new emitter and keeps the
    // emitter as the current one when it and the intermediate form are sound.
    // A traversal rule set (kinds 12 to 14) is split at its optional parts
    // first; a verb frame is written as a frame block; a procedure body
    // (kinds 10 and 16) as plain code. Each answers the intermediate form's
    // status afterwards (kNoMemory when no emitter could be made).
    int16_t BuildTraversal() { return BuildBlock(false); }
    int16_t BuildVerbFrame() { return BuildBlock(true); }
    [[nodiscard]] int16_t BuildProcedure(const CTupleSet& body, uint8_t kind);

    // Every AddReference or SetPrimaryRef among the statements must name a
    // node that one of the children moves into the group; otherwise the
    // error is set (at the scanner's line) and the answer is false.
    bool CheckGroupReference(const CSymbolValue& statements, const CSymbolValue& children);

    // --- The grammar's actions (RuleActions.cpp). A check that fails sets
    // the error and answers false; the parse then ends with result 1. The
    // state arguments are the parser's state, whose description the
    // messages quote.

    void BeginSource();
    void SyntaxError(uint16_t state);
    void StackOverflow(int state);

    // Units: their code is built and kept as the current emitter.
    bool CompleteTraversal(const CSymbolValue& kind, const CSymbolValue& name, uint16_t state);
    bool CompleteVerbFrame(const CSymbolValue& name, uint16_t state);
    bool CompleteProcedure(const CSymbolValue& kind, const CSymbolValue& name,
                           const CSymbolValue& body, uint16_t state);
    void AddRule(const CSymbolValue& patterns, const CSymbolValue& production);

    // Pattern positions.
    void RuleStart();
    bool NextPosition(uint16_t state);
    bool GroupOpen(uint16_t state);
    void GroupClose();
    bool AllMarker(uint16_t state);
    void RecordNode(CSymbolValue& test, bool optional);
    void FrameConditionStart();
    bool EndOfRule(uint16_t state);

    // Production checks.
    bool NodeNumber(CSymbolValue& value, uint16_t state);
    bool NodeNumberStep(CSymbolValue& value, const CSymbolValue& number, uint16_t state);
    bool AllGroup(CSymbolValue& value, uint16_t state);
    bool OptionalCheck(bool optional, uint16_t state);
    bool ActionGroupOpen(uint16_t state);
    void ActionGroupClose();
    bool NodeLinkCheck(const CSymbolValue& number, uint16_t state);
    void SetNodeAdded(bool added) { m_nodeAdded = added; }
    void ExpectVerbal(const CSymbolValue& word, uint16_t state);
    bool ParentWithType(uint16_t state);
    bool AppendStep(CSymbolValue& path, const CSymbolValue& step, uint16_t state);

    // if/else in a production.
    void IfStart();
    void ElseStart();
    bool IfElse(CSymbolValue& result, const CSymbolValue& test, const CSymbolValue& whenTrue,
                const CSymbolValue& whenFalse, uint16_t state);

    // Tuples and values.
    CTuple NewTuple(uint8_t opcode) const;
    CTuple NewConstTuple(uint8_t opcode, const CSymbolValue& constant);
    CTuple NewTextTuple(uint8_t opcode, const CSymbolValue& text);
    CTuple NewArgTuple(uint8_t opcode, const CSymbolValue& arg) const;
    CTuple NewPathArgTuple(uint8_t opcode, const CSymbolValue& arg) const;
    CTuple WithOpcode(const CSymbolValue& value, uint8_t opcode) const;
    CTuple WithRef(CTuple tuple, const CSymbolValue& ref);
    CTuple AtCurrent(const CSymbolValue& test, const CSymbolValue& ref);
    CTuple TypeTest(uint8_t opcode, const CSymbolValue& ref, const CSymbolValue& type);
    CTuple GlobalTest(uint8_t opcode, const CSymbolValue& attr, const CSymbolValue& constant);
    CTuple AgreementTest(const CSymbolValue& first, const CSymbolValue& node,
                         const CSymbolValue& second) const;
    CTuple ParticleTest(const CSymbolValue& node) const;
    CTuple ChildCountTuple() const;
    bool FirstNodeNumber(CSymbolValue& value, const CSymbolValue& number, uint16_t state);
    CTuple AttributeEquals(const CSymbolValue& target, const CSymbolValue& constant);
    CTuple StringAttrTuple(const CSymbolValue& pofs, const CSymbolValue& name);
    CTuple NodeLink(const CSymbolValue& ref, const CSymbolValue& link, const CSymbolValue& node);
    CTuple NodeValue(const CSymbolValue& node, const CSymbolValue& ref,
                     const CSymbolValue& target);
    CSymbolValue CopyLink(const CSymbolValue& ref, const CSymbolValue& link,
                          const CSymbolValue& node, const CSymbolValue& fromRef,
                          const CSymbolValue& fromLink);
    CSymbolValue Query(int16_t kind, const CSymbolValue& sub, const CSymbolValue* constant,
                       bool text);
    CSymbolValue AttrValueQuery(const CSymbolValue& attr, const CSymbolValue& constant);
    CSymbolValue AddObject(const CSymbolValue& slot, const CSymbolValue& first,
                           const CSymbolValue& second);
    CSymbolValue MakeVerb(const CSymbolValue& opcode, const CSymbolValue& first,
                          const CSymbolValue& second);
    static CSymbolValue Negation(const CSymbolValue& test);
    static uint8_t AttrActionOpcode(const CSymbolValue& kind);

    // Node references.
    static CSymbolValue Selector(uint16_t selector);
    static CSymbolValue PathStep(int32_t kind, int32_t type, int32_t number);
    static CSymbolValue Trans(int32_t trans, int32_t partOfSpeech);
    static CSymbolValue Pair(int32_t pair);
    static CSymbolValue Side(int16_t side);

private:
    struct TAllMarker {
        CPatternPath path;
        bool used = false;
    };
    struct TActionGroup {
        CPatternPath path;
        bool afterAddedNode = false;
    };
    // What a production has named so far, set aside while the branches of
    // an if/else are read.
    struct TNamed {
        std::vector<uint8_t> nodes;
        std::vector<bool> markers;
        bool operator==(const TNamed& other) const {
            return nodes == other.nodes && markers == other.markers;
        }
    };

    // Sets the error at the scanner's line; with a state, ": " and the
    // state's description follow the text. Answers false.
    bool Fail(const CStringDyn& text);
    bool Fail(const CStringDyn& text, uint16_t state);
    // Ends the parse with a result other than 1.
    bool Abort(int16_t result);
    bool CompleteUnit();
    CBlockDyn Compile(const std::string& source, int16_t kind, bool listing,
                      CStringDyn& errorText, uint16_t& errorLine);
    // Whether the position is that of an action group opened right after
    // naming a pattern node.
    bool IsOpenGroup(const CPatternPath& path) const;
    // Appends to the value a copy of the move with the opcode (and, when not
    // 0, the argument) for each ancestor of its node that is not an open
    // action group.
    void AppendRemovals(CSymbolValue& value, const CTuple& move, uint8_t opcode,
                        int16_t arg) const;
    TNamed Named();
    void Restore(const TNamed& named);
    COperandPool& Pool();

    [[nodiscard]] int16_t BuildBlock(bool verbFrame);
    std::unique_ptr<CRuleEmitter> NewEmitter(bool decisionTree = false);
    int16_t Keep(std::unique_ptr<CRuleEmitter> emitter);

    CRuleSymbolTable m_symbols;
    CCompileError m_error;
    CRuleScanner m_scanner;
    uint16_t m_patternFailures = 0;
    bool m_listing = false;
    std::unique_ptr<CIntermediateRuleSet> m_intermediate;
    std::unique_ptr<CRuleEmitter> m_emitter;

    // The escaped source and how far the scanner has taken it.
    std::string m_source;
    size_t m_sourcePos = 0;
    // A result other than 1 that ended the parse (kNoMemory, a rule set's status).
    int16_t m_parseResult = 0;

    // The rule being read: pattern positions, the pattern nodes (info: the
    // node was written as optional; mark: the production named it), the ALL
    // markers and the action groups open in the production.
    CPatternPath m_position;
    CPatternPathTable m_patternNodes;
    uint16_t m_lastGroupChildren = 0;
    std::vector<TAllMarker> m_allMarkers;
    std::vector<TActionGroup> m_actionGroups;
    CPatternPath m_actionPosition;
    bool m_nodeAdded = false;
    // Whether the last unit build made an emitter at all.
    bool m_emitterMade = false;
    // The if/else forms being read, innermost last, each with what was named
    // before it and what its first branch named.
    struct TIfFrame {
        TNamed before;
        TNamed whenTrue;
    };
    std::vector<TIfFrame> m_ifs;
    uint16_t m_ifCount = 0;
};

// Installs this compiler behind the rules store's CompileRule.
void InstallRuleCompiler();

// The parser made from the grammar (RuleGrammar.y): runs over the
// compiler's scanner and answers bison's result (0 accepted).
int ParseRuleGrammar(CRuleCompiler& compiler);
// The number of states of that parser.
int RuleParserStateCount();
