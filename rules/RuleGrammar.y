/* The grammar of the rule language. bison makes a pure LALR(1) parser of it;
   everything the parse keeps (the pattern bookkeeping, the rule set being
   built, the error) lives in the compiler object passed to it. The actions
   only pick the values apart and call the compiler. */

%require "3.8"
%define api.pure full
%define api.prefix {qzrule}
%define api.value.type {CSymbolValue}
%define parse.error custom
%param {CRuleCompiler& c}
%expect 0

%code requires {
#include "rules/SymbolValue.h"
class CRuleCompiler;
}

%code {
#include "core/StringDyn.h"
#include "model/NodeRef.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleEmitterBase.h"
#include "rules/RuleTokens.h"

namespace {

int qzrulelex(CSymbolValue* value, CRuleCompiler& c) {
    const int token = c.Scanner().ScanRuleToken();
    // Every token carries the value the scanner holds: the last number,
    // string or name read.
    *value = c.Scanner().TokenValue();
    return token;
}

} // namespace

// Stack exhaustion is the only error bison reports through this routine.
#define qzruleerror(c, text) (c).StackOverflow(yystate)
#define YYINITDEPTH 200
#define YYMAXDEPTH 200
// The stack never grows (its first size is its greatest), so bison never
// moves it; were it to, the values would be copied as objects.
#define YYCOPY(to, from, count) \
    do { for (YYPTRDIFF_T i = 0; i < (count); ++i) (to)[i] = (from)[i]; } while (0)
// The generated helpers for listing expected tokens are not used.
#pragma GCC diagnostic ignored "-Wunused-function"

// The state the parser stands in while it reduces: the message texts of the
// checks describe it.
#define STATE static_cast<uint16_t>(yystate)
#define CHECK(call) do { if (!(call)) YYABORT; } while (0)
}

%token COMMA 258 NIL 259 ADD_PUNCT 260 ADD_SOURCE_WORD 261 ADD_TARGET_WORD 262
%token VALUE 263 LPAREN 264 PART_OF_SPEECH 265 PLUS 266 STRING 267 RPAREN 268
%token NODE_ATTR 269 SENTENCE_ATTR 270 NODE 271 DOT 272 CUR_NODE 273
%token EXCLUDE_MORPH 274 EXCLUDE_ATTR 275 SET_ATTR 276 REF_ATTR 277 ASSIGN 278
%token CONSTANT 279 GREATER 280 LBRACKET 281 RBRACKET 282 LESS 283 ADD_GROUP 284
%token SLASH 285 BACKSLASH 286 IF 287 LBRACE 288 RBRACE 289 ELSE 290 VERBAL 291
%token NOMINAL 292 EQUAL 293 CATEGORY 294 NOT_EQUAL 295 COLON 296 FORM_CODE 297
%token FEATURE 298 HAS_ATTR 299 IS_ATTR 300 SOURCE 301 TARGET 302 CPAIR 303
%token LAST 304 FIRST 305 TRANS 306 NODE_TYPE_NAME 307 CHILD 308 PARENT 309
%token PUNCT_TYPE_NAME 310 NOT 311 DEPTH_TRAVERSE 312 LEFT_TRAVERSE 313
%token RIGHT_REDUCE 314 TOP_TRAVERSE 315 IDENTIFIER 316 SEMICOLON 317 PROCEDURE 318
%token ARROW 320 CATEGORY_VALUE 321 NODE_TYPE 322 PUNCT_TYPE 323 REFERENTS 324
%token PRIMARY 325 ALL 326 GUESS 327 DISAMBIGUATE 328 UNIT_OP 329 NODE_LINK 330
%token PROC_NAME 331 ADD_AUX_NODE 332 ADD_AUX2_NODE 333 ADD_AUX3_NODE 334
%token ADD_STRING_NODE 335 AS 336 AGREES_WITH 337 IS_PARTICLE_OF 338
%token ADD_SUBJECT_PPRO 339 CALL_KEYED_RULES 340 VERBFRAME 341 FRAME_SLOT 342
%token ADD_OBJ 346 MAKE 347 CHANGE_WORD 348 COMBINE_PARTICLE 349 SET_PRIMARY 350
%token ADD_SECONDARY 351 VERB_ACTION 352 AND 353 OR 354

/* OR binds more tightly than AND; both group to the left. */
%left AND
%left OR

%start RuleSource

%%

RuleSource: BeginSource UnitList ;

BeginSource: %empty { c.BeginSource(); } ;

UnitList: UnitList Unit | %empty ;

Unit: RuleProcedure | ProcedureDefinition | VerbFrameDefinition ;

VerbFrameDefinition:
    VERBFRAME IDENTIFIER LPAREN RPAREN LBRACE FrameEntryList RBRACE
        { CHECK(c.CompleteVerbFrame($2, STATE)); } ;

FrameEntryList: FrameEntryList FrameEntry | %empty ;

FrameEntry: FramePattern ARROW FrameActions SEMICOLON { c.AddRule($1, $3); } ;

FramePattern: STRING FrameSlotList
        { $$ = CSymbolValue(c.NewTextTuple(kOpMatchVerb, $1)); $$.And($2); } ;

FrameSlotList: FrameSlotList FrameSlot { $$.And($2); } | %empty { $$ = CSymbolValue(); } ;

FrameSlot: FrameSlotKind LPAREN LiteralValue FrameSlotCondition RPAREN
        { $$ = CSymbolValue(c.NewConstTuple(uint8_t($1.AsNumber()), $3)); $$.And($4); } ;

FrameSlotKind: FRAME_SLOT { $$ = CSymbolValue($1.AsNumber()); } ;

FrameSlotCondition:
    %empty { $$ = CSymbolValue(); }
  | COMMA FrameConditionStart TestExpression { $$ = $3; } ;

FrameConditionStart: %empty { c.FrameConditionStart(); } ;

FrameActions: STRING FrameActionList
        { $$ = CSymbolValue(c.NewTextTuple(kOpChangeVerb, $1)); $$.And($2); } ;

FrameActionList: FrameActionList FrameAction { $$.And($2); } | %empty { $$ = CSymbolValue(); } ;

FrameAction:
    ADD_OBJ LPAREN LiteralValue COMMA STRING COMMA STRING RPAREN
        { $$ = c.AddObject($3, $5, $7); }
  | ADD_OBJ LPAREN LiteralValue COMMA STRING COMMA STRING COMMA AssignmentList RPAREN
        { $$ = c.AddObject($3, $5, $7); $$.And($9); }
  | MAKE LPAREN LiteralValue COMMA LiteralValue RPAREN
        { $$ = c.MakeVerb($1, $3, $5); }
  | MAKE LPAREN LiteralValue COMMA LiteralValue COMMA AssignmentList RPAREN
        { $$ = c.MakeVerb($1, $3, $5); $$.And($7); }
  | UNIT_OP LPAREN LiteralValue RPAREN
        { $$ = CSymbolValue(c.NewConstTuple(uint8_t($1.AsNumber()), $3)); }
  | VERB_ACTION LPAREN AssignmentList RPAREN
        { $$ = CSymbolValue(c.NewTuple(kOpGotoVerb)); $$.And($3); } ;

ProcedureDefinition:
    PROCEDURE IDENTIFIER LPAREN RPAREN LBRACE CallList RBRACE
        { CHECK(c.CompleteProcedure($1, $2, $6, STATE)); } ;

CallList: CallList Call { $$.And($2); } | %empty { $$ = CSymbolValue(); } ;

Call:
    IDENTIFIER LPAREN RPAREN SEMICOLON { $$ = CSymbolValue(c.NewTextTuple(kOpCall, $1)); }
  | CALL_KEYED_RULES LPAREN CONSTANT RPAREN SEMICOLON
        { $$ = CSymbolValue(c.NewArgTuple(kOpCallKeyedRules, $3)); } ;

RuleProcedure:
    TraversalKind IDENTIFIER LPAREN RPAREN LBRACE RuleList RBRACE
        { CHECK(c.CompleteTraversal($1, $2, STATE)); } ;

TraversalKind:
    RIGHT_REDUCE { $$ = CSymbolValue(int32_t(RIGHT_REDUCE)); }
  | LEFT_TRAVERSE { $$ = CSymbolValue(int32_t(LEFT_TRAVERSE)); }
  | TOP_TRAVERSE { $$ = CSymbolValue(int32_t(TOP_TRAVERSE)); }
  | DEPTH_TRAVERSE { $$ = CSymbolValue(int32_t(DEPTH_TRAVERSE)); } ;

RuleList: RuleList Rule | %empty ;

Rule: startRule Pattern ARROW ActionList SEMICOLON
        { CHECK(c.EndOfRule(STATE)); c.AddRule($2, $4); } ;

startRule: %empty { c.RuleStart(); } ;

Pattern:
    Pattern PatternElement { $$.And($2); CHECK(c.NextPosition(STATE)); }
  | PatternElement { CHECK(c.NextPosition(STATE)); } ;

PatternElement:
    NodeTest
  | NodeTest GroupOpen Pattern GroupClose
        { $$.And($3); $$.And(CSymbolValue(c.ChildCountTuple())); }
  | NodeTest GroupOpen Pattern AllMarker GroupClose { $$.And($3); }
  | NodeTest GroupOpen AllMarker GroupClose ;

AllMarker: LBRACE ALL RBRACE { CHECK(c.AllMarker(STATE)); } ;

GroupOpen: SLASH { CHECK(c.GroupOpen(STATE)); } ;

GroupClose: BACKSLASH { c.GroupClose(); } ;

NodeTest:
    LESS TestExpression GREATER { $$ = $2; c.RecordNode($$, false); }
  | LBRACKET TestExpression RBRACKET { $$ = $2; c.RecordNode($$, true); } ;

TestExpression:
    TestExpression AND TestExpression { $$.And($3); }
  | TestExpression OR TestExpression { $$.Or($3); }
  | UnaryTestExpression ;

UnaryTestExpression:
    LPAREN TestExpression RPAREN { $$ = $2; }
  | Test
  | NOT UnaryTestExpression { $$ = c.Negation($2); } ;

Test:
    NodeReference AttrTest { $$ = CSymbolValue(c.AtCurrent($2, $1)); }
  | GroupReference NODE_TYPE NODE_TYPE_NAME
        { $$ = CSymbolValue(c.TypeTest(kOpGroupNode, $1, $3)); }
  | GroupReference PUNCT_TYPE PUNCT_TYPE_NAME
        { $$ = CSymbolValue(c.TypeTest(kOpPunctNode, $1, $3)); }
  | SENTENCE_ATTR EQUAL LiteralValue
        { $$ = CSymbolValue(c.GlobalTest(kOpGlobalEqual, $1, $3)); }
  | SENTENCE_ATTR NOT_EQUAL LiteralValue
        { $$ = CSymbolValue(c.GlobalTest(kOpNotGlobalEqual, $1, $3)); }
  | AS AgreementClass AGREES_WITH NodeNumber AS AgreementClass
        { $$ = CSymbolValue(c.AgreementTest($2, $4, $6)); }
  | IS_PARTICLE_OF NodeNumber { $$ = CSymbolValue(c.ParticleTest($2)); } ;

AgreementClass:
    PART_OF_SPEECH { $$ = CSymbolValue($1.AsNumber()); }
  | NOMINAL { $$ = CSymbolValue(int32_t(64)); }
  | VERBAL { $$ = CSymbolValue(int32_t($1.AsNumber() == 0 ? 65 : 66)); } ;

NodeReference:
    CurNodePath ReferenceSelector TransStep CPairStep SideStep
        { $$.AppendRef($2); $$.AppendRef($3); $$.AppendRef($4); $$.AppendRef($5); } ;

GroupReference: CurNodePath ReferenceSelector { $$.AppendRef($2); } ;

ReferenceSelector:
    REFERENTS DOT { $$ = c.Selector(2); }
  | PRIMARY DOT { $$ = c.Selector(1); }
  | %empty { $$ = c.Selector(0); } ;

CurNodePath:
    CUR_NODE DOT PathStepList DOT { $$ = $3; }
  | %empty { $$ = CSymbolValue(); } ;

PathStepList:
    PathStepList DOT PathStep { CHECK(c.AppendStep($$, $3, STATE)); }
  | PathStep ;

PathStep:
    CONSTANT { $$ = c.PathStep(CNodePath::kStepChild, 0, $1.AsNumber()); }
  | CHILD LPAREN NODE_TYPE_NAME RPAREN
        { $$ = c.PathStep($1.AsNumber(), $3.AsNumber(), 0); }
  | PARENT LPAREN NODE_TYPE_NAME RPAREN { CHECK(c.ParentWithType(STATE)); }
  | PARENT { $$ = c.PathStep(CNodePath::kStepParent, 0, 0); } ;

TransStep: TransIndex DOT | %empty { $$ = CSymbolValue(); } ;

TransIndex:
    TRANS LBRACKET CONSTANT RBRACKET { $$ = c.Trans($3.AsNumber(), 0); }
  | TRANS LBRACKET PART_OF_SPEECH RBRACKET { $$ = c.Trans(-3, $3.AsNumber()); }
  | TRANS LBRACKET FirstOrLast RBRACKET { $$ = c.Trans($3.AsNumber() == FIRST ? -1 : -2, 0); } ;

FirstOrLast:
    FIRST { $$ = CSymbolValue(int32_t(FIRST)); }
  | LAST { $$ = CSymbolValue(int32_t(LAST)); } ;

CPairStep: CPairIndex DOT | %empty { $$ = CSymbolValue(); } ;

CPairIndex:
    CPAIR LBRACKET CONSTANT RBRACKET { $$ = c.Pair($3.AsNumber()); }
  | CPAIR LBRACKET FirstOrLast RBRACKET { $$ = c.Pair($3.AsNumber() == FIRST ? -1 : -2); } ;

SideStep:
    SOURCE DOT { $$ = c.Side(0); }
  | %empty { $$ = c.Side(0); }
  | TARGET DOT { $$ = c.Side(1); } ;

AttrTest:
    AttrTestKind AttrParm
        { $$ = CSymbolValue(c.WithOpcode($2, $1.AsNumber() == IS_ATTR ? kOpIsAttr : kOpHasAttr)); }
  | AttributeTarget EQUAL LiteralValue { $$ = CSymbolValue(c.AttributeEquals($1, $3)); } ;

AttrTestKind:
    IS_ATTR { $$ = CSymbolValue(int32_t(IS_ATTR)); }
  | HAS_ATTR { $$ = CSymbolValue(int32_t(HAS_ATTR)); } ;

AttrParm:
    PART_OF_SPEECH { $$ = c.Query(144, $1, nullptr, false); }
  | PART_OF_SPEECH PLUS FEATURE { $$ = c.Query(145, $1, &$3, false); }
  | PART_OF_SPEECH PLUS STRING { $$ = c.Query(146, $1, &$3, true); }
  | PART_OF_SPEECH COLON STRING { $$ = c.Query(147, $1, &$3, true); }
  | WordClass COLON FORM_CODE { $$ = c.Query(148, $1, &$3, false); }
  | PART_OF_SPEECH COLON FORM_CODE { $$ = c.Query(151, $1, &$3, false); }
  | CATEGORY EQUAL CATEGORY_VALUE { $$ = c.Query(149, $1, &$3, false); }
  | NODE_ATTR EQUAL LiteralValue { $$ = c.AttrValueQuery($1, $3); } ;

WordClass:
    NOMINAL { $$ = CSymbolValue(int32_t(1)); }
  | VERBAL { c.ExpectVerbal($1, STATE); $$ = CSymbolValue(int32_t(3)); } ;

LiteralValue: STRING | CONSTANT ;

AttributeTarget:
    NODE_ATTR { $$ = CSymbolValue(c.NewPathArgTuple(kOpPushSynthAttr, $1)); }
  | VALUE LPAREN PART_OF_SPEECH PLUS STRING RPAREN
        { $$ = CSymbolValue(c.StringAttrTuple($3, $5)); } ;

ActionList:
    ActionList Action { $$.And($2); }
  | Action ;

Action:
    IfHead ThenActions ElseHead ActionList RBRACE { CHECK(c.IfElse($$, $1, $2, $4, STATE)); }
  | BasicAction ActionGroupOpen ActionList ActionGroupClose
        { CHECK(c.CheckGroupReference($1, $3)); $$.And($2); $$.And($3); $$.And($4); }
  | BasicAction ;

IfHead: IF LBRACE TestExpression RBRACE { $$ = $3; c.IfStart(); } ;

// The actions taken when the test holds: in braces, or written straight
// after the test up to the "else" ("if { test } AddPunct(Comma) else { }").
ThenActions:
    LBRACE ActionList RBRACE { $$ = $2; }
  | ActionList ;

ElseHead: ELSE LBRACE { c.ElseStart(); } ;

ActionGroupOpen: SLASH { CHECK(c.ActionGroupOpen(STATE)); $$ = CSymbolValue(c.NewTuple(kOpDescendInto)); } ;

ActionGroupClose: BACKSLASH { $$ = CSymbolValue(c.NewTuple(kOpAscendToParent)); c.ActionGroupClose(); } ;

BasicAction:
    ADD_GROUP LPAREN NODE_TYPE_NAME COMMA GroupMemberList RPAREN
        { $$ = CSymbolValue(c.NewArgTuple(kOpAddGroup, $3)); $$.And($5); c.SetNodeAdded(true); }
  | ADD_STRING_NODE ValueExpression
        { $$ = $2; $$.And(CSymbolValue(c.NewTuple(kOpAddStringNode))); }
  | AuxNodeKind NODE LPAREN NodeNumber RPAREN
        { CTuple t = $4.AsTuple(); t.SetOpcode(kOpAddAuxNode); t.SetArg(int16_t($1.AsNumber()));
          $$ = CSymbolValue(t); }
  | AddWordKind LPAREN ValueExpression COMMA PART_OF_SPEECH RPAREN
        { $$ = $3;
          $$.And(CSymbolValue(c.NewArgTuple($1.AsNumber() == ADD_TARGET_WORD ? kOpAddTargetWord
                                                                            : kOpAddSourceWord, $5)));
          c.SetNodeAdded(true); }
  | ADD_PUNCT LPAREN PUNCT_TYPE_NAME RPAREN
        { $$ = CSymbolValue(c.NewArgTuple(kOpAddPunctuation, $3)); }
  | LESS NodeSelector AssignmentList GREATER
        { CHECK(c.OptionalCheck(false, STATE)); $$ = $2; $$.And($3); c.SetNodeAdded(false); }
  | LBRACE AllSelector RBRACE { $$ = $2; c.SetNodeAdded(false); }
  | LESS NodeSelector UNIT_OP GREATER
        { CHECK(c.OptionalCheck(false, STATE)); $$ = $2;
          $$.And(CSymbolValue(c.NewTuple(kOpDelete))); c.SetNodeAdded(false); }
  | LBRACKET NodeSelector AssignmentList RBRACKET
        { CHECK(c.OptionalCheck(true, STATE)); $$ = $2; $$.And($3);
          $$.And(CSymbolValue(c.NewTuple(kOpEndOfOptional))); c.SetNodeAdded(false); } ;

AuxNodeKind:
    ADD_AUX_NODE { $$ = CSymbolValue(int32_t(1)); }
  | ADD_AUX2_NODE { $$ = CSymbolValue(int32_t(2)); }
  | ADD_AUX3_NODE { $$ = CSymbolValue(int32_t(3)); }
  | ADD_SUBJECT_PPRO { $$ = CSymbolValue(int32_t(4)); } ;

GroupMemberList:
    GroupMemberList COMMA NodeNumber { $$.And(CSymbolValue(c.WithOpcode($3, kOpAddReference))); }
  | NIL { $$ = CSymbolValue(); }
  | NodeNumber { $$ = CSymbolValue(c.WithOpcode($1, kOpSetPrimaryRef)); } ;

AddWordKind:
    ADD_TARGET_WORD { $$ = CSymbolValue(int32_t(ADD_TARGET_WORD)); }
  | ADD_SOURCE_WORD { $$ = CSymbolValue(int32_t(ADD_SOURCE_WORD)); } ;

AllSelector: NodeNumber { CHECK(c.AllGroup($$, STATE)); } ;

NodeSelector: NodeNumber { CHECK(c.NodeNumber($$, STATE)); } ;

NodeNumber:
    NodeNumber DOT CONSTANT { CHECK(c.NodeNumberStep($$, $3, STATE)); }
  | CONSTANT { CHECK(c.FirstNodeNumber($$, $1, STATE)); } ;

AssignmentList:
    AssignmentList Assignment { $$.And($2); }
  | %empty { $$ = CSymbolValue(); } ;

Assignment:
    SENTENCE_ATTR ASSIGN ValueExpression
        { $$ = $3; $$.And(CSymbolValue(c.NewArgTuple(kOpSetGlobal, $1))); }
  | NodeAssignment
  | ProcedureCall
  | GroupRoleKind LPAREN NodeNumber RPAREN
        { CTuple t = c.WithOpcode($3, $1.AsNumber() == SET_PRIMARY ? kOpSetPrimaryRef
                                                                   : kOpAddReference);
          t.SetArg(0); $$ = CSymbolValue(t); } ;

GroupRoleKind:
    SET_PRIMARY { $$ = CSymbolValue(int32_t(SET_PRIMARY)); }
  | ADD_SECONDARY { $$ = CSymbolValue(int32_t(ADD_SECONDARY)); } ;

ProcedureCall: PROC_NAME LPAREN RPAREN { $$ = CSymbolValue(c.NewArgTuple(kOpCallIntrinsic, $1)); } ;

NodeAssignment:
    NodeReference AttrAction { $$ = CSymbolValue(c.WithRef($2.AsTuple(), $1)); }
  | NodeReference NODE_ATTR ASSIGN ValueExpression
        { $$ = $4; $$.And(CSymbolValue(c.WithRef(c.NewArgTuple(kOpSetSynthAttr, $2), $1))); }
  | NodeReference NODE_LINK ASSIGN NODE LPAREN NodeNumber RPAREN
        { CHECK(c.NodeLinkCheck($6, STATE)); $$ = CSymbolValue(c.NodeLink($1, $2, $6)); }
  | NodeReference NODE_LINK ASSIGN NODE LPAREN NodeNumber RPAREN DOT NodeReference NODE_LINK
        { $$ = c.CopyLink($1, $2, $6, $9, $10); }
  | NodeReference WordChangeKind ValueExpression
        { $$ = $3;
          $$.And(CSymbolValue(c.WithRef(c.NewTuple($2.AsNumber() == CHANGE_WORD ? kOpChangeWord
                                                                               : kOpCombineParticle), $1))); } ;

AttrAction:
    AttrActionKind AttrParm { $$ = CSymbolValue(c.WithOpcode($2, c.AttrActionOpcode($1))); }
  | GUESS AttrParm CONSTANT
        { CTuple t = c.WithOpcode($2, kOpGuessAttr); t.SetExtra(uint16_t($3.AsNumber()));
          $$ = CSymbolValue(t); }
  | DISAMBIGUATE { $$ = CSymbolValue(c.NewTuple(kOpDisambiguate)); } ;

WordChangeKind:
    CHANGE_WORD { $$ = CSymbolValue(int32_t(CHANGE_WORD)); }
  | COMBINE_PARTICLE { $$ = CSymbolValue(int32_t(COMBINE_PARTICLE)); } ;

AttrActionKind:
    SET_ATTR { $$ = CSymbolValue(int32_t(SET_ATTR)); }
  | EXCLUDE_ATTR { $$ = CSymbolValue(int32_t(EXCLUDE_ATTR)); }
  | EXCLUDE_MORPH { $$ = CSymbolValue(int32_t(EXCLUDE_MORPH)); } ;

ValueExpression:
    SimpleValue
  | NODE LPAREN NodeNumber RPAREN DOT NodeReference AttributeTarget
        { $$ = CSymbolValue(c.NodeValue($3, $6, $7)); } ;

SimpleValue:
    LiteralValue { $$ = CSymbolValue(c.NewConstTuple(kOpPushConstant, $1)); }
  | SENTENCE_ATTR { $$ = CSymbolValue(c.NewArgTuple(kOpPushGlobal, $1)); } ;

%%

// The parser's terminals are the token kinds the scanner and the symbol
// table hand out.
static_assert(int(COMMA) == int(kTokComma));
static_assert(int(NIL) == int(kTokNil));
static_assert(int(ADD_PUNCT) == int(kTokAddPunct));
static_assert(int(ADD_SOURCE_WORD) == int(kTokAddSourceWord));
static_assert(int(ADD_TARGET_WORD) == int(kTokAddTargetWord));
static_assert(int(VALUE) == int(kTokValue));
static_assert(int(PART_OF_SPEECH) == int(kTokPartOfSpeech));
static_assert(int(PLUS) == int(kTokPlus));
static_assert(int(STRING) == int(kTokString));
static_assert(int(NODE_ATTR) == int(kTokNodeAttr));
static_assert(int(SENTENCE_ATTR) == int(kTokSentenceAttr));
static_assert(int(NODE) == int(kTokNode));
static_assert(int(DOT) == int(kTokDot));
static_assert(int(CUR_NODE) == int(kTokCurNode));
static_assert(int(EXCLUDE_MORPH) == int(kTokExcludeMorph));
static_assert(int(EXCLUDE_ATTR) == int(kTokExcludeAttr));
static_assert(int(SET_ATTR) == int(kTokSetAttr));
static_assert(int(REF_ATTR) == int(kTokRefAttr));
static_assert(int(ASSIGN) == int(kTokAssign));
static_assert(int(CONSTANT) == int(kTokConstant));
static_assert(int(GREATER) == int(kTokGreater));
static_assert(int(LESS) == int(kTokLess));
static_assert(int(ADD_GROUP) == int(kTokAddGroup));
static_assert(int(SLASH) == int(kTokSlash));
static_assert(int(BACKSLASH) == int(kTokBackslash));
static_assert(int(IF) == int(kTokIf));
static_assert(int(ELSE) == int(kTokElse));
static_assert(int(VERBAL) == int(kTokVerbal));
static_assert(int(NOMINAL) == int(kTokNominal));
static_assert(int(EQUAL) == int(kTokEqual));
static_assert(int(CATEGORY) == int(kTokCategory));
static_assert(int(NOT_EQUAL) == int(kTokNotEqual));
static_assert(int(COLON) == int(kTokColon));
static_assert(int(FORM_CODE) == int(kTokFormCode));
static_assert(int(FEATURE) == int(kTokFeature));
static_assert(int(HAS_ATTR) == int(kTokHasAttr));
static_assert(int(IS_ATTR) == int(kTokIsAttr));
static_assert(int(SOURCE) == int(kTokSource));
static_assert(int(TARGET) == int(kTokTarget));
static_assert(int(CPAIR) == int(kTokCPair));
static_assert(int(LAST) == int(kTokLast));
static_assert(int(FIRST) == int(kTokFirst));
static_assert(int(TRANS) == int(kTokTrans));
static_assert(int(NODE_TYPE_NAME) == int(kTokNodeTypeName));
static_assert(int(CHILD) == int(kTokChild));
static_assert(int(PARENT) == int(kTokParent));
static_assert(int(PUNCT_TYPE_NAME) == int(kTokPunctTypeName));
static_assert(int(NOT) == int(kTokNot));
static_assert(int(DEPTH_TRAVERSE) == int(kTokDepthTraverse));
static_assert(int(LEFT_TRAVERSE) == int(kTokLeftTraverse));
static_assert(int(RIGHT_REDUCE) == int(kTokRightReduce));
static_assert(int(TOP_TRAVERSE) == int(kTokTopTraverse));
static_assert(int(IDENTIFIER) == int(kTokIdentifier));
static_assert(int(SEMICOLON) == int(kTokSemicolon));
static_assert(int(PROCEDURE) == int(kTokProcedure));
static_assert(int(ARROW) == int(kTokArrow));
static_assert(int(CATEGORY_VALUE) == int(kTokCategoryValue));
static_assert(int(NODE_TYPE) == int(kTokNodeType));
static_assert(int(PUNCT_TYPE) == int(kTokPunctType));
static_assert(int(REFERENTS) == int(kTokReferents));
static_assert(int(PRIMARY) == int(kTokPrimary));
static_assert(int(ALL) == int(kTokAll));
static_assert(int(GUESS) == int(kTokGuess));
static_assert(int(DISAMBIGUATE) == int(kTokDisambiguate));
static_assert(int(UNIT_OP) == int(kTokUnitOp));
static_assert(int(NODE_LINK) == int(kTokNodeLink));
static_assert(int(PROC_NAME) == int(kTokProcName));
static_assert(int(ADD_AUX_NODE) == int(kTokAddAuxNode));
static_assert(int(ADD_AUX2_NODE) == int(kTokAddAux2Node));
static_assert(int(ADD_AUX3_NODE) == int(kTokAddAux3Node));
static_assert(int(ADD_STRING_NODE) == int(kTokAddStringNode));
static_assert(int(AS) == int(kTokAs));
static_assert(int(AGREES_WITH) == int(kTokAgreesWith));
static_assert(int(IS_PARTICLE_OF) == int(kTokIsParticleOf));
static_assert(int(ADD_SUBJECT_PPRO) == int(kTokAddSubjectPPro));
static_assert(int(CALL_KEYED_RULES) == int(kTokCallKeyedRules));
static_assert(int(VERBFRAME) == int(kTokVerbFrame));
static_assert(int(FRAME_SLOT) == int(kTokFrameSlot));
static_assert(int(ADD_OBJ) == int(kTokAddObj));
static_assert(int(MAKE) == int(kTokMake));
static_assert(int(CHANGE_WORD) == int(kTokChangeWord));
static_assert(int(COMBINE_PARTICLE) == int(kTokCombineParticle));
static_assert(int(SET_PRIMARY) == int(kTokSetPrimary));
static_assert(int(ADD_SECONDARY) == int(kTokAddSecondary));
static_assert(int(VERB_ACTION) == int(kTokVerbAction));
static_assert(int(AND) == int(kTokAnd));
static_assert(int(OR) == int(kTokOr));
static_assert(int(LPAREN) == int(kTokLParen));
static_assert(int(RPAREN) == int(kTokRParen));
static_assert(int(LBRACKET) == int(kTokLBracket));
static_assert(int(RBRACKET) == int(kTokRBracket));
static_assert(int(LBRACE) == int(kTokLBrace));
static_assert(int(RBRACE) == int(kTokRBrace));

static int yyreport_syntax_error(const yypcontext_t* context, CRuleCompiler& c) {
    c.SyntaxError(static_cast<uint16_t>(*context->yyssp));
    return 0;
}

int ParseRuleGrammar(CRuleCompiler& c) {
    return qzruleparse(c);
}

int RuleParserStateCount() {
    return YYNSTATES;
}
