// What the rule grammar's reductions do: they number the pattern's nodes,
// check the production against them, and build the tuples of the
// intermediate form.
#include "rules/RuleCompiler.h"

#include "core/AllocFault.h"
#include "core/SoftCheck.h"
#include "core/Status.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleEmitter.h"
#include "rules/RuleMessages.h"
#include "rules/RuleTokens.h"

#include <new>

namespace {

// Query kinds of attribute tests whose constant is a node attribute value.
constexpr int16_t kQueryNodeAttr = 150;
// The largest child number a pattern position holds.
constexpr uint8_t kMaxChild = 254;

} // namespace

// --- Errors ------------------------------------------------------------------

bool CRuleCompiler::Fail(const CStringDyn& text) {
    // The line is where the scanner stands at the time of the report. The false result lets an
    // action report and give up in one statement; m_parseResult is not touched, unlike in Abort.
    m_error.Report(text, m_scanner.Line());
    return false;
}

bool CRuleCompiler::Fail(const CStringDyn& text, uint16_t state) {
    return Fail(text + CStringDyn(": ") + RuleMessageText(state));
}

// For failures that carry a status code rather than a message, such as a lack of memory: nothing
// is reported here, the code is only stored.
bool CRuleCompiler::Abort(int16_t result) {
    m_parseResult = result;
    return false;
}

void CRuleCompiler::BeginSource() {
    m_error.Clear();
}

void CRuleCompiler::SyntaxError(uint16_t state) {
    Fail("syntax error", state);
}

void CRuleCompiler::StackOverflow(int state) {
    Fail("pcyacc internal stack overflow", uint16_t(state));
}

COperandPool& CRuleCompiler::Pool() {
    // Gives callers a valid reference even without a rule set. Operands put here belong to no unit
    // and stay until the thread ends.
    static thread_local COperandPool scratch; // each thread its own
    if (!QZ_CHECK(m_intermediate != nullptr)) return scratch;
    return m_intermediate->Operands();
}

// --- Units -------------------------------------------------------------------

bool CRuleCompiler::CompleteUnit() {
    // The unit's code is the current emitter now; the next unit starts from
    // a fresh rule set.
    m_intermediate.reset(new (qzfault::kMayFail) CIntermediateRuleSet);
    // The finished rule set is gone by now, so a failed allocation leaves the pointer null. The
    // checks at the head of the other actions cover that state.
    if (!m_intermediate) return Abort(qzstatus::kNoMemory);
    return true;
}

// Name and kind must be in the rule set before the build, which works from members rather than
// arguments. The unit is closed only after the build has worked, so a failure leaves the rule set
// in place.
bool CRuleCompiler::CompleteTraversal(const CSymbolValue& kind, const CSymbolValue& name,
                                      uint16_t state) {
    if (!QZ_CHECK(m_intermediate != nullptr)) return Abort(qzstatus::kNoMemory);
    m_intermediate->SetName(name.ToText());
    switch (kind.AsNumber()) {
    case kTokDepthTraverse: m_intermediate->SetKind(kRuleSetDepthTraverse); break;
    case kTokRightReduce: m_intermediate->SetKind(kRuleSetRightReduce); break;
    case kTokTopTraverse: m_intermediate->SetKind(kRuleSetTopTraverse); break;
    default: break; // LeftTraverse keeps the kind the rule set has
    }
    // One test covers both setters above, since the rule set keeps its status.
    if (m_intermediate->Status() != 0) return Abort(m_intermediate->Status());
    CRuleEmitter* const before = m_emitter.get();
    BuildTraversal();
    // BuildTraversal's outcome is read from the emitter: a successful build has put a new one in
    // place, so an unchanged pointer means failure.
    if (m_emitter.get() == before) return Fail("Error building compiled image", state);
    return CompleteUnit();
}

bool CRuleCompiler::CompleteVerbFrame(const CSymbolValue& name, uint16_t state) {
    if (!QZ_CHECK(m_intermediate != nullptr)) return Abort(qzstatus::kNoMemory);
    m_intermediate->SetName(name.ToText());
    // A verb frame has just this one kind, so unlike a traversal it needs no kind symbol from the
    // grammar.
    m_intermediate->SetKind(kRuleSetVerbFrame);
    if (m_intermediate->Status() != 0) return Abort(m_intermediate->Status());
    CRuleEmitter* const before = m_emitter.get();
    BuildVerbFrame();
    if (m_emitter.get() == before) return Fail("Error building compiled image", state);
    return CompleteUnit();
}

bool CRuleCompiler::CompleteProcedure(const CSymbolValue& kind, const CSymbolValue& name,
                                      const CSymbolValue& body, uint16_t state) {
    if (!QZ_CHECK(m_intermediate != nullptr)) return Abort(qzstatus::kNoMemory);
    // Any kind number other than 0 makes a reduce set.
    const uint8_t procedureKind = kind.AsNumber() == 0 ? kRuleSetProcedure : kRuleSetReduceSet;
    m_intermediate->SetName(name.ToText());
    m_intermediate->SetKind(procedureKind);
    if (m_intermediate->Status() != 0) return Abort(m_intermediate->Status());
    CRuleEmitter* const before = m_emitter.get();
    // Success shows as a new emitter; the status stays in the rule set.
    (void)BuildProcedure(body.AsTupleSet(), procedureKind);
    // m_emitterMade separates the two failures: an emitter was made but its code could not be
    // completed, or there was no memory for the emitter itself.
    if (m_emitter.get() == before)
        return Fail(m_emitterMade ? "Error creating compiled code" : "Out of memory", state);
    return CompleteUnit();
}

void CRuleCompiler::AddRule(const CSymbolValue& patterns, const CSymbolValue& production) {
    if (!QZ_CHECK(m_intermediate != nullptr)) return;
    CIntermediateRule rule;
    // The count is taken before the rule is appended, so numbers start at 0 and match the rule's
    // place in the set.
    rule.number = m_intermediate->Count();
    rule.patterns = patterns.AsAlternatives();
    rule.production = production.AsTupleSet();
    m_intermediate->AppendRule(rule);
}

// --- Pattern positions -------------------------------------------------------

void CRuleCompiler::RuleStart() {
    // Pattern positions count from 1. The node and marker lists must start empty because EndOfRule
    // demands that everything in them was placed by this rule's production.
    m_position.Reset(1);
    m_patternNodes.Clear();
    m_allMarkers.clear();
    m_actionGroups.clear();
}

// Moves to the next sibling, so 2.3 becomes 2.4. The test comes before the increment: 254 is the
// last number reached, and a failure leaves the position unchanged.
bool CRuleCompiler::NextPosition(uint16_t state) {
    // A position's steps are bytes: the numbering must not wrap.
    if (m_position.Last() >= kMaxChild)
        return Fail("More than 254 nodes in one level of a pattern", state);
    m_position.IncrementLast();
    return true;
}

bool CRuleCompiler::GroupOpen(uint16_t state) {
    if (m_position.Count() >= CPatternPath::kMaxSteps)
        return Fail("Pattern groups nested more than 8 levels deep", state);
    // Goes down one level: at position 2, the group's first child is 2.1.
    m_position.Append(1);
    return true;
}

void CRuleCompiler::GroupClose() {
    // The last step already points past the final child: after three children the position is 2.4,
    // which gives 3. Dropping that step then returns to the group's own position, 2.
    m_lastGroupChildren = uint16_t(m_position.Last() - 1);
    m_position.DropLast();
}

bool CRuleCompiler::AllMarker(uint16_t state) {
    if (m_allMarkers.size() >= kMaxAllMarkers)
        return Fail("More than 64 {ALL} markers in one rule", state);
    // The marker is remembered with the position it stands at and counts as unused until AllGroup
    // finds it under the same path.
    m_allMarkers.push_back(TAllMarker{m_position, false});
    return true;
}

void CRuleCompiler::RecordNode(CSymbolValue& test, bool optional) {
    // Optionality is noted twice: in the test for matching, and in the node list, where
    // OptionalCheck compares it with the way the production writes the node.
    if (optional) test.MarkOptional(m_position, 1);
    m_patternNodes.Add(m_position, optional ? 1 : 0);
}

void CRuleCompiler::FrameConditionStart() {
    // Only the position starts over; unlike in RuleStart, the recorded nodes and markers stay.
    m_position.Reset(1);
}

// A pattern node may not vanish silently: each one has to be named by the production, and so does
// each {ALL} marker. The first one missing ends the check, so one error is reported per rule.
bool CRuleCompiler::EndOfRule(uint16_t state) {
    m_patternNodes.Sort();
    for (uint16_t i = 0; i < m_patternNodes.Count(); ++i)
        if (m_patternNodes.Mark(i) == 0)
            return Fail("Node missing in production: " + m_patternNodes.PathAt(i).ToText(), state);
    for (const TAllMarker& marker : m_allMarkers)
        if (!marker.used)
            return Fail("{" + marker.path.ToText() + "} missing in production", state);
    return true;
}

// --- Production checks -------------------------------------------------------

bool CRuleCompiler::IsOpenGroup(const CPatternPath& path) const {
    // A group opened after an added node has no pattern path, so its path field means nothing and
    // must not be compared.
    for (const TActionGroup& group : m_actionGroups)
        if (!group.afterAddedNode && group.path == path) return true;
    return false;
}

bool CRuleCompiler::FirstNodeNumber(CSymbolValue& value, const CSymbolValue& number,
                                    uint16_t state) {
    const int32_t n = number.AsNumber();
    // The range is tested before the number is cut to a byte; otherwise 257 would turn into 1 and
    // name another node. Whether the node is in the pattern is left to NodeNumber, once the whole
    // path is known.
    if (n < 1 || n > kMaxChild) return Fail("Node does not appear in pattern: " + number.ToText());
    CTuple tuple = NewTuple(kOpMoveNode);
    CPatternPath path;
    path.Reset(uint8_t(n));
    tuple.SetPath(path);
    value = CSymbolValue(tuple);
    return true;
}

bool CRuleCompiler::NodeNumberStep(CSymbolValue& value, const CSymbolValue& number,
                                   uint16_t state) {
    CPatternPath path = value.AsTuple().Path();
    const int32_t n = number.AsNumber();
    if (path.Count() >= CPatternPath::kMaxSteps || n < 1 || n > kMaxChild)
        return Fail("Node does not appear in pattern: " + path.ToText() + "." + number.ToText());
    // Value 2 with number 3 gives 2.3. The depth was tested above, so the path has room for this
    // step.
    path.Append(uint8_t(n));
    CTuple tuple = NewTuple(kOpMoveNode);
    tuple.SetPath(path);
    value = CSymbolValue(tuple);
    return true;
}

// Called with the complete path. It marks the node as placed, which is what EndOfRule and the
// if/else comparison look at, and adds the removals that must go with the move.
bool CRuleCompiler::NodeNumber(CSymbolValue& value, uint16_t state) {
    const CTuple move = value.AsTuple();
    const CPatternPath path = move.Path();
    if (!m_patternNodes.Contains(path))
        return Fail("Node does not appear in pattern: " + path.ToText());
    const int index = m_patternNodes.IndexOf(path);
    // A mark left by an earlier mention means the node would be placed twice. Between the two
    // branches of an if, ElseStart resets the marks, so each may name it once.
    if (m_patternNodes.Mark(uint16_t(index)) != 0)
        return Fail("Node appears twice in production: " + path.ToText(), state);
    m_patternNodes.SetMark(uint16_t(index), 1);
    // OptionalCheck and ActionGroupOpen refer to the node named last through this member, so they
    // have to run before another node number is read.
    m_actionPosition = path;
    AppendRemovals(value, move, kOpRemoveRef, 0);
    return true;
}

// Works from the innermost group outwards. For a move of 2.3.1 with group 2 open, only 2.3 gets a
// removal; a top-level node such as 4 gets none.
void CRuleCompiler::AppendRemovals(CSymbolValue& value, const CTuple& move, uint8_t opcode,
                                   int16_t arg) const {
    // The node leaves the groups it was matched in, unless the production
    // has just opened that group again.
    CPatternPath ancestor = move.Path();
    while (ancestor.Count() > 1) {
        ancestor.DropLast();
        if (IsOpenGroup(ancestor)) continue;
        CTuple remove = move;
        remove.SetOpcode(opcode);
        remove.SetPath(ancestor);
        // With 0 the tuple keeps the argument it copied from the move.
        if (arg != 0) remove.SetArg(arg);
        value.And(CSymbolValue(remove));
    }
}

bool CRuleCompiler::AllGroup(CSymbolValue& value, uint16_t state) {
    const CTuple move = value.AsTuple();
    const CPatternPath path = move.Path();
    // The pointer leads into the vector, which stays valid because no marker is added before its
    // last use.
    TAllMarker* found = nullptr;
    for (TAllMarker& marker : m_allMarkers)
        if (marker.path == path) {
            found = &marker;
            break;
        }
    if (found == nullptr) return Fail("{ALL} does not exist in that position: " + path.ToText());
    if (found->used) return Fail("{" + path.ToText() + "} appears twice in production", state);
    found->used = true;
    CTuple all = move;
    all.SetOpcode(kOpMoveAllGroup);
    value = CSymbolValue(all);
    // The removals start from the original move rather than from the rewritten tuple, and carry
    // the number of action groups open at this point.
    AppendRemovals(value, move, kOpRemoveAllRef, int16_t(m_actionGroups.size()));
    return true;
}

bool CRuleCompiler::OptionalCheck(bool optional, uint16_t state) {
    // The node meant is the one NodeNumber accepted last. The production has to repeat the
    // pattern's optional mark exactly, in both directions.
    const bool writtenOptional = m_patternNodes.InfoOf(m_actionPosition) == 1;
    if (writtenOptional != optional) return Fail("Optional node mismatch", state);
    return true;
}

bool CRuleCompiler::ActionGroupOpen(uint16_t state) {
    if (m_actionGroups.size() >= kMaxActionGroups)
        return Fail("More than 64 action groups open at once", state);
    TActionGroup group;
    // After an added node there is no pattern position to remember. The flag keeps such a group
    // from matching in IsOpenGroup, so removals are still produced for moved nodes.
    group.afterAddedNode = m_nodeAdded;
    if (!m_nodeAdded) group.path = m_actionPosition;
    m_actionGroups.push_back(group);
    return true;
}

void CRuleCompiler::ActionGroupClose() {
    // Groups close in reverse order of opening, so the last entry is the innermost one. A close
    // with nothing open is ignored.
    if (!m_actionGroups.empty()) m_actionGroups.pop_back();
}

bool CRuleCompiler::NodeLinkCheck(const CSymbolValue& number, uint16_t state) {
    // A link only needs the node to exist. It does not mark it, so the production must still place
    // that node elsewhere.
    if (!m_patternNodes.Contains(number.AsTuple().Path()))
        return Fail("Node reference points to a node that does not exist in the pattern", state);
    return true;
}

void CRuleCompiler::ExpectVerbal(const CSymbolValue& word, uint16_t state) {
    // "Phrasal" where a word class belongs: reported, but the parse goes on.
    if (word.AsNumber() != 0) Fail("Expected 'Verbal'", state);
}

bool CRuleCompiler::ParentWithType(uint16_t state) {
    return Fail("Parent takes no node type", state);
}

bool CRuleCompiler::AppendStep(CSymbolValue& path, const CSymbolValue& step, uint16_t state) {
    // The lengths are added up before anything is joined: 7 and 5 steps pass, 8 and 5 are refused,
    // and the path then stays as it was.
    if (path.AsNodeRef().path.Count() + step.AsNodeRef().path.Count() > CNodePath::kMaxSteps)
        return Fail("Node reference longer than 12 steps", state);
    path.AppendRef(step);
    return true;
}

// --- if/else -----------------------------------------------------------------

CRuleCompiler::TNamed CRuleCompiler::Named() {
    TNamed named;
    // Snapshots are compared and restored by index, so the list has to be in the same order each
    // time one is taken.
    m_patternNodes.Sort();
    for (uint16_t i = 0; i < m_patternNodes.Count(); ++i)
        named.nodes.push_back(m_patternNodes.Mark(i));
    for (const TAllMarker& marker : m_allMarkers) named.markers.push_back(marker.used);
    return named;
}

// The counterpart of Named: it sorts the same way, then writes the marks back. The size tests
// cover a snapshot shorter than the lists.
void CRuleCompiler::Restore(const TNamed& named) {
    m_patternNodes.Sort();
    for (uint16_t i = 0; i < m_patternNodes.Count() && i < named.nodes.size(); ++i)
        m_patternNodes.SetMark(i, named.nodes[i]);
    for (size_t i = 0; i < m_allMarkers.size() && i < named.markers.size(); ++i)
        m_allMarkers[i].used = named.markers[i];
}

void CRuleCompiler::IfStart() {
    // Ifs can nest, so each one keeps its own state from before the branches on a stack.
    m_ifs.push_back(TIfFrame{Named(), TNamed()});
}

void CRuleCompiler::ElseStart() {
    if (!QZ_CHECK(!m_ifs.empty())) return;
    // What the then branch placed is saved first; the marks then go back to the state before the
    // if. Without that, a node named in both branches would be refused as appearing twice.
    m_ifs.back().whenTrue = Named();
    Restore(m_ifs.back().before);
}

bool CRuleCompiler::IfElse(CSymbolValue& result, const CSymbolValue& test,
                           const CSymbolValue& whenTrue, const CSymbolValue& whenFalse,
                           uint16_t state) {
    if (!QZ_CHECK(!m_ifs.empty())) return Abort(qzstatus::kUnsupported);
    // A copy, since the pop below destroys the entry. The pop comes before the checks, so the
    // stack is also right when they fail.
    const TIfFrame frame = m_ifs.back();
    m_ifs.pop_back();
    // Both branches must place the same pattern nodes: a node that only one
    // of them names would be lost from the tree in the other.
    const TNamed whenFalseNamed = Named();
    // When both branches agree, the marks left by the else branch hold for the then branch too,
    // and the rule goes on with them unchanged.
    for (uint16_t i = 0; i < m_patternNodes.Count(); ++i)
        if (whenFalseNamed.nodes[i] != frame.whenTrue.nodes[i])
            return Fail("Node missing in production: " + m_patternNodes.PathAt(i).ToText(), state);
    for (size_t i = 0; i < m_allMarkers.size(); ++i)
        if (whenFalseNamed.markers[i] != frame.whenTrue.markers[i])
            return Fail("{" + m_allMarkers[i].path.ToText() + "} missing in production", state);

    // The test's alternatives in turn: a failing test moves on to the next
    // alternative, the last one to the else branch; an alternative whose
    // tests all hold goes to the then branch.
    const uint16_t n = m_ifCount++;
    const CStringDyn number(n);
    const CStringDyn thenLabel = "IfTrue_" + number;
    const CStringDyn elseLabel = "IfFalse_" + number;
    const CStringDyn endLabel = "IfEnd_" + number;
    // Targets are named by label text, so a jump can be written before the place it leads to.
    // Defining a label uses the same tuple form with another opcode.
    auto jump = [&](uint8_t op, const CStringDyn& label) {
        CTuple tuple = NewTuple(op);
        tuple.SetConstant(Pool(), CAttrValue(label));
        return CSymbolValue(tuple);
    };
    auto label = [&](const CStringDyn& label) { return jump(kOpDefineLabel, label); };
    CSymbolValue code;
    const CTupleSetList alternatives = test.AsAlternatives();
    for (uint16_t a = 0; a < alternatives.Count(); ++a) {
        // For the alternatives {A, B} and {C} in if 0, a failing A or B jumps to IfNext_0_1, where
        // C is tested; a failing C jumps to IfFalse_0.
        const CStringDyn next = a + 1 < alternatives.Count()
                                    ? "IfNext_" + number + "_" + CStringDyn(uint16_t(a + 1))
                                    : elseLabel;
        const CTupleSet tests = alternatives.At(a);
        for (uint16_t i = 0; i < tests.Count(); ++i) {
            code.And(CSymbolValue(tests.At(i)));
            code.And(jump(kOpJumpIfFalse, next));
        }
        // Reached when each test of this alternative held. It skips the remaining alternatives,
        // which would otherwise be tested as well.
        code.And(jump(kOpJump, thenLabel));
        if (a + 1 < alternatives.Count()) code.And(label(next));
    }
    code.And(label(thenLabel));
    code.And(whenTrue);
    // Without this jump the then branch would run on into the else branch.
    code.And(jump(kOpJump, endLabel));
    code.And(label(elseLabel));
    code.And(whenFalse);
    code.And(label(endLabel));
    // The code is gathered in a local, so the result may be the same object as one of the operands
    // without spoiling it early.
    result = code;
    return true;
}

// --- Tuples and values -------------------------------------------------------

CTuple CRuleCompiler::NewTuple(uint8_t opcode) const {
    CTuple tuple;
    tuple.SetOpcode(opcode);
    return tuple;
}

CTuple CRuleCompiler::NewConstTuple(uint8_t opcode, const CSymbolValue& constant) {
    CTuple tuple = NewTuple(opcode);
    // The constant goes into the operand pool of the current rule set, so the tuple belongs to the
    // unit being compiled. Its own type is kept, whereas NewTextTuple stores a text whatever the
    // symbol holds.
    tuple.SetConstant(Pool(), constant.AsConstant());
    return tuple;
}

CTuple CRuleCompiler::NewTextTuple(uint8_t opcode, const CSymbolValue& text) {
    CTuple tuple = NewTuple(opcode);
    tuple.SetConstant(Pool(), CAttrValue(text.ToText()));
    return tuple;
}

CTuple CRuleCompiler::NewArgTuple(uint8_t opcode, const CSymbolValue& arg) const {
    CTuple tuple = NewTuple(opcode);
    // The argument field has 16 bits, so the number must fit that range.
    tuple.SetArg(int16_t(arg.AsNumber()));
    return tuple;
}

CTuple CRuleCompiler::NewPathArgTuple(uint8_t opcode, const CSymbolValue& arg) const {
    CTuple tuple = NewArgTuple(opcode, arg);
    // The position is read at the moment of the call, so the tuple has to be made while m_position
    // still stands at the node it tests.
    tuple.SetPath(m_position);
    return tuple;
}

CTuple CRuleCompiler::WithOpcode(const CSymbolValue& value, uint8_t opcode) const {
    CTuple tuple = value.AsTuple();
    tuple.SetOpcode(opcode);
    return tuple;
}

CTuple CRuleCompiler::WithRef(CTuple tuple, const CSymbolValue& ref) {
    tuple.SetRef(Pool(), ref.AsNodeRef());
    return tuple;
}

CTuple CRuleCompiler::AtCurrent(const CSymbolValue& test, const CSymbolValue& ref) {
    CTuple tuple = test.AsTuple();
    // The test was parsed without a place; here it is tied to the current pattern node, in a copy
    // that leaves the symbol unchanged.
    tuple.SetPath(m_position);
    return WithRef(tuple, ref);
}

CTuple CRuleCompiler::TypeTest(uint8_t opcode, const CSymbolValue& ref, const CSymbolValue& type) {
    CTuple tuple = NewArgTuple(opcode, type);
    tuple.SetPath(m_position);
    return WithRef(tuple, ref);
}

CTuple CRuleCompiler::GlobalTest(uint8_t opcode, const CSymbolValue& attr,
                                 const CSymbolValue& constant) {
    CTuple tuple = NewArgTuple(opcode, attr);
    tuple.SetPath(m_position);
    tuple.SetConstant(Pool(), constant.AsConstant());
    return tuple;
}

CTuple CRuleCompiler::AgreementTest(const CSymbolValue& first, const CSymbolValue& node,
                                    const CSymbolValue& second) const {
    // Two nodes share one tuple: the current one with its attribute in the path and argument, the
    // other in the second path and the sub field.
    CTuple tuple = NewArgTuple(kOpAgreesWith, first);
    tuple.SetPath(m_position);
    tuple.SetSecondPath(node.AsTuple().Path());
    tuple.SetSub(uint16_t(second.AsNumber()));
    return tuple;
}

CTuple CRuleCompiler::ParticleTest(const CSymbolValue& node) const {
    CTuple tuple = NewTuple(kOpIsParticleOf);
    tuple.SetPath(m_position);
    tuple.SetSecondPath(node.AsTuple().Path());
    return tuple;
}

CTuple CRuleCompiler::ChildCountTuple() const {
    CTuple tuple = NewTuple(kOpChildCount);
    tuple.SetPath(m_position);
    // Only the group closed last is remembered, so this has to run after its GroupClose and before
    // another group closes. The position is then that of the group itself.
    tuple.SetArg(int16_t(m_lastGroupChildren));
    return tuple;
}

// Turns a tuple that would push an attribute into one that compares it. A tuple with any other
// opcode keeps it and only receives the constant.
CTuple CRuleCompiler::AttributeEquals(const CSymbolValue& target, const CSymbolValue& constant) {
    CTuple tuple = target.AsTuple();
    if (tuple.Opcode() == kOpPushSynthAttr) {
        tuple.SetOpcode(kOpSynthEquals);
    } else if (tuple.Opcode() == kOpPushStringAttr) {
        tuple.SetOpcode(kOpStringAttrEqual);
        // The constant slot still holds the attribute's name, put there by StringAttrTuple. Its
        // index has to move to the sub field before the compared value takes the slot below.
        tuple.SetSub(tuple.ConstIndex());
    }
    tuple.SetConstant(Pool(), constant.AsConstant());
    return tuple;
}

CTuple CRuleCompiler::StringAttrTuple(const CSymbolValue& pofs, const CSymbolValue& name) {
    CTuple tuple = NewPathArgTuple(kOpPushStringAttr, pofs);
    tuple.SetConstant(Pool(), CAttrValue(name.ToText()));
    return tuple;
}

CTuple CRuleCompiler::NodeLink(const CSymbolValue& ref, const CSymbolValue& link,
                               const CSymbolValue& node) {
    CTuple tuple = NewArgTuple(kOpSetNodeRefAttr, link);
    tuple.SetPath(node.AsTuple().Path());
    return WithRef(tuple, ref);
}

CSymbolValue CRuleCompiler::CopyLink(const CSymbolValue& ref, const CSymbolValue& link,
                                     const CSymbolValue& node, const CSymbolValue& fromRef,
                                     const CSymbolValue& fromLink) {
    CTuple push = NewArgTuple(kOpPushProdSynth, fromLink);
    push.SetPath(node.AsTuple().Path());
    push = WithRef(push, fromRef);
    CSymbolValue result(push);
    // The second tuple starts as a copy of the push and so keeps its node path; reference, opcode
    // and link number are then replaced. The push has to stand first because the set uses the
    // value it leaves.
    CTuple set = WithRef(push, ref);
    set.SetOpcode(kOpSetSynthAttr);
    set.SetArg(int16_t(link.AsNumber()));
    result.And(CSymbolValue(set));
    return result;
}

CTuple CRuleCompiler::NodeValue(const CSymbolValue& node, const CSymbolValue& ref,
                                const CSymbolValue& target) {
    CTuple tuple = WithRef(target.AsTuple(), ref);
    tuple.SetPath(node.AsTuple().Path());
    // The target brings its argument along but also its own opcode, which has to be replaced so
    // that the value is pushed.
    tuple.SetOpcode(kOpPushProdSynth);
    return tuple;
}

CSymbolValue CRuleCompiler::Query(int16_t kind, const CSymbolValue& sub,
                                  const CSymbolValue* constant, bool text) {
    CTuple tuple;
    tuple.SetPath(m_position);
    tuple.SetArg(kind);
    tuple.SetSub(uint16_t(sub.AsNumber()));
    // A query without a constant leaves that operand out altogether. Otherwise the flag decides
    // whether it is stored as a text or as a number.
    if (constant != nullptr)
        tuple.SetConstant(Pool(), text ? CAttrValue(constant->ToText())
                                       : CAttrValue(constant->AsNumber()));
    return CSymbolValue(tuple);
}

CSymbolValue CRuleCompiler::AttrValueQuery(const CSymbolValue& attr, const CSymbolValue& constant) {
    CTuple tuple;
    tuple.SetPath(m_position);
    tuple.SetArg(kQueryNodeAttr);
    tuple.SetSub(uint16_t(attr.AsNumber()));
    // Unlike in Query, the constant keeps the type it was parsed with.
    tuple.SetConstant(Pool(), constant.AsConstant());
    return CSymbolValue(tuple);
}

CSymbolValue CRuleCompiler::AddObject(const CSymbolValue& slot, const CSymbolValue& first,
                                      const CSymbolValue& second) {
    CSymbolValue result(NewTextTuple(kOpPushCValue, first));
    // Both texts have to be pushed, first before second, ahead of the tuple that adds the object;
    // the slot travels as that tuple's own constant.
    result.And(CSymbolValue(NewTextTuple(kOpPushCValue, second)));
    result.And(CSymbolValue(NewConstTuple(kOpAddObj, slot)));
    return result;
}

CSymbolValue CRuleCompiler::MakeVerb(const CSymbolValue& opcode, const CSymbolValue& first,
                                     const CSymbolValue& second) {
    CSymbolValue result(NewConstTuple(kOpPushCValue, first));
    // Only the first value is pushed; the second is the constant of the verb tuple, whose opcode
    // comes from the grammar symbol.
    result.And(CSymbolValue(NewConstTuple(uint8_t(opcode.AsNumber()), second)));
    return result;
}

CSymbolValue CRuleCompiler::Negation(const CSymbolValue& test) {
    CTupleSetList alternatives = test.AsAlternatives();
    // A test can consist of several alternatives, so the negation applies to the list as a whole
    // and not to a single tuple.
    alternatives.Negate();
    return CSymbolValue(alternatives);
}

uint8_t CRuleCompiler::AttrActionOpcode(const CSymbolValue& kind) {
    switch (kind.AsNumber()) {
    case kTokSetAttr: return kOpSetAttr;
    case kTokExcludeAttr: return kOpExcludeAttr;
    // Any token other than the two above counts as a subtraction, so a new kind of attribute
    // action needs its own case.
    default: return kOpSubtractAttr;
    }
}

// --- Node references ---------------------------------------------------------

CSymbolValue CRuleCompiler::Selector(uint16_t selector) {
    // This helper and those below fill in one aspect of a reference and leave the others at their
    // defaults.
    CNodeRef ref;
    ref.selector = selector;
    return CSymbolValue(ref);
}

CSymbolValue CRuleCompiler::PathStep(int32_t kind, int32_t type, int32_t number) {
    CNodeRef ref;
    // Type and number are stored as bytes and must lie between 0 and 255. The path gets a single
    // step, which AppendStep can join to a longer one.
    ref.path.Append(kind, uint8_t(type), uint8_t(number));
    return CSymbolValue(ref);
}

CSymbolValue CRuleCompiler::Trans(int32_t trans, int32_t partOfSpeech) {
    CNodeRef ref;
    ref.trans = int16_t(trans);
    ref.partOfSpeech = uint8_t(partOfSpeech);
    return CSymbolValue(ref);
}

CSymbolValue CRuleCompiler::Pair(int32_t pair) {
    CNodeRef ref;
    ref.pair = int16_t(pair);
    return CSymbolValue(ref);
}

CSymbolValue CRuleCompiler::Side(int16_t side) {
    CNodeRef ref;
    ref.side = side;
    return CSymbolValue(ref);
}
