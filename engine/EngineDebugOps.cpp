// The look-up operations of the dictionary and inflection windows and the
// rule debugger's stepped run.
#include "engine/TransEngine.h"

#include "analysis/ScanTokenList.h"
#include "analysis/SourceScanner.h"
#include "core/ChoiceList.h"
#include "engine/SentenceContext.h"
#include "engine/TranslationOptions.h"
#include "lang/PofSTable.h"
#include "model/NodeFactory.h"
#include "model/TransUnitHandle.h"
#include "core/Status.h"

namespace {

// Aux, Aux2, Aux3: the auxiliary texts of a verb group.
constexpr uint16_t kAttrAux = 20, kAttrAux2 = 21, kAttrAux3 = 22;
constexpr int32_t kTrue = 1008;

// Takes and clears the analyser's status; true when it was not 0 or there
// is no analyser.
bool AnalyzerFailed(const CWordAnalyzerRef* analyzer) {
    // With no analyser the answer is true, so a look-up without one ends as an error of the
    // session and not as an empty success.
    if (analyzer == nullptr || analyzer->Analyzer() == nullptr) return true;
    const int16_t status = analyzer->Analyzer()->Status();
    // The status is set back to 0 once it is read; otherwise the check after the next operation
    // would report this failure again.
    analyzer->Analyzer()->SetStatus(0);
    return status != 0;
}

// Takes and clears the run's status: the handle's own, else its runner's.
bool RunnerFailed(CRuleRunnerRef& runner) {
    bool failed = false;
    // The handle's status comes first; the runner behind it is asked only when the handle reports
    // 0 and there is a runner at all.
    if (runner.Status() != 0) {
        failed = true;
        runner.ClearStatus();
    } else if (runner.Runner() != nullptr && runner.Runner()->Status() != 0) {
        failed = true;
        runner.Runner()->ClearStatus();
    }
    return failed;
}

// Any value but 0 counts as unknown. The attribute is read through a default CNodeRef.
bool IsUnknown(const CNodeWord& word) {
    return word.GetAttr(CNodeRef(), sentattr::kUnknownWord).ToInt() != 0;
}

} // namespace

CNodeWordArray CTransEngine::LookUpEntries(int32_t session, const CStr16& word) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return CNodeWordArray();
    const CWordAnalyzerRef* analyzer = s->resources.sourceAnalyzer;
    CNodeWordArray words;
    if (analyzer != nullptr) {
        words = SessionCall(*s, CNodeWordArray(), [&] {
            return analyzer->AnalyzeWord(StrDynFromStr16(word), true, nullptr);
        });
        // The first word decides for the whole answer: when it is marked unknown, all words are
        // dropped and the caller gets an empty array. The count is tested first because GetAt(0)
        // needs an element.
        if (words.GetCount() > 0 && IsUnknown(words.GetAt(0))) words.RemoveAll();
    }
    // This stands outside the test for the analyser on purpose of the result: a missing analyser
    // is recorded as kRuleRunFailed too. The words found so far are still returned.
    if (AnalyzerFailed(analyzer)) s->error = qzstatus::kRuleRunFailed;
    return words;
}

CNodeWordArray CTransEngine::LookUpMore(int32_t session, const CStr16& word) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return CNodeWordArray();
    const CWordAnalyzerRef* analyzer = s->resources.sourceAnalyzer;
    CNodeWordArray words;
    if (analyzer != nullptr) {
        // The words of the pieces the look-up cut the word into.
        words = SessionCall(*s, CNodeWordArray(), [&] {
            // The same analysis as in LookUpEntries, but its answer is discarded and the token
            // list passed as third argument is what counts. The list is local, so the words are
            // taken out of it before the lambda ends.
            CScanTokenList tokens;
            (void)analyzer->AnalyzeWord(StrDynFromStr16(word), true, &tokens);
            CNodeWordArray pieces;
            // One word is added per token, in token order, so position i of the answer belongs to
            // piece i of the word.
            for (uint32_t i = 0; i < tokens.Count(); ++i)
                pieces.Add(tokens.Token(i).Word());
            return pieces;
        });
    }
    if (AnalyzerFailed(analyzer)) s->error = qzstatus::kRuleRunFailed;
    return words;
}

// Translates one word outside a sentence: the word is narrowed to its own root and part of speech,
// turned to the other side, put under a root node of its own and inflected there. The text is then
// read back from the node. Without a session the answer is empty.
CStr16 CTransEngine::TranslateWord(int32_t session, const CNodeWord& given) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return CStr16();
    const CWordAnalyzerRef* source = s->resources.sourceAnalyzer;
    const CWordAnalyzerRef* target = s->resources.targetAnalyzer;
    // Stands in for a missing analyser, so that the two references below can be bound. It must
    // live as long as they do. AnalyzerFailed still gets the pointers, so a missing analyser is
    // reported at the end.
    const CWordAnalyzerRef none;
    const CWordAnalyzerRef& sourceRef = source != nullptr ? *source : none;
    const CWordAnalyzerRef& targetRef = target != nullptr ? *target : none;

    const CLiteralWordHandle lexical = given.GetLexWord(CNodeRef());
    const uint8_t pofs = lexical.PofS();
    const CStringDyn root = lexical.Root();
    // The query is built once from the given word and used for both narrowings, so a compound
    // looked up afresh is held to the same root and part of speech.
    const TAttrQuery narrow(kTestRoot, pofs, CAttrValue(root));
    CNodeWord word = given;
    word.Disambiguate(CNodeRef(), narrow);
    // The count is tested before Candidate(0) is read, as the narrowing may leave no candidate. A
    // compound is replaced by a fresh look-up of its root.
    if (word.CandidateCount() > 0 && word.Candidate(0).IsCompound()) {
        word = sourceRef.LookupWord(root, 1, 0);
        word.Disambiguate(CNodeRef(), narrow);
        // The fresh word does not come from the caller, so attributes 2 to 63 are carried over
        // from the given one. Attributes 0 and 1 stay as the look-up set them.
        for (uint16_t id = 2; id < 64; ++id)
            word.SetAttr(CNodeRef(), id, given.GetAttr(CNodeRef(), id));
    }
    // The swap comes after the narrowing and the copying of attributes, which work on the word as
    // the caller gave it.
    word.SwapSides();
    CNodeHandle tree = NewRootNode();
    CNodeHandle node = NewWordNode(word);
    tree.AppendChild(node);

    CStringDyn text;
    CNodeRef targetSide;
    targetSide.side = 1;
    // Part of speech 3 takes the verb path, whose result may be spread over several attributes;
    // the others have their result in the node's text.
    if (pofs == 3) {
        sourceRef.InflectVerb(node, tree, targetRef);
        // The list gives the word order of the result: Aux, Aux2, the target word, then Aux3. An
        // attribute that holds no text is skipped together with its space, so no double gap
        // arises.
        for (uint16_t id : {kAttrAux, kAttrAux2, uint16_t(kAttrTargetWord), kAttrAux3}) {
            const CAttrValue value = node.GetAttr(targetSide, id);
            if (value.Kind() == CAttrValue::kText) {
                text.AppendChar(' ');
                text.Append(value.ToText());
            }
        }
        // Each part was added with a space before it: "has" and "gone" make " has gone", which
        // becomes "has gone" here.
        text.TrimLeft();
        text.TrimRight();
    } else {
        sourceRef.InflectWord(node, tree, targetRef);
        text = node.Text();
    }
    // A word marked unknown after inflection has no translation, so whatever text was gathered is
    // dropped.
    if (node.GetAttr(CNodeRef(), sentattr::kUnknownWord).ToInt() == kTrue) text = CStringDyn();
    // The source's status is taken into a variable and the target's is tested first below, so both
    // are read and cleared. Joining the two calls with || would leave the target's status standing
    // whenever the source had failed.
    const bool failed = AnalyzerFailed(source);
    if (AnalyzerFailed(target) || failed) s->error = qzstatus::kRuleRunFailed;
    return Str16FromStrDyn(text);
}

CStringArray CTransEngine::PartOfSpeechNames(int32_t session) {
    CStringArray names;
    CEngineSession* s = Session(session);
    if (s == nullptr) return names;
    // Codes 0 to 20 are added in order, so the index in the array is the code. Only the first name
    // of each pair is used.
    for (uint8_t code = 0; code <= 20; ++code)
        names.Add(GetPofSNames(code, static_cast<uint16_t>(s->optionLanguage)).first);
    return names;
}

int32_t CTransEngine::StartDebugRun(int32_t session) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return 0;
    // PrepareSentence gets the session's own lists, tree and runner. Without options there is
    // nothing to prepare, and the runner is released so that no earlier run is taken for the new
    // one.
    if (s->resources.options != nullptr)
        s->resources.options->PrepareSentence(s, s->sentences, s->results, s->record, s->tree,
                                              s->runner, s->options);
    else
        s->runner.Release();
    // Both tests are needed: a runner handle may carry an error, or hold no runner at all. Either
    // gives 5 and sets the session's error; 0 means the run can be stepped with Resume.
    if (s->runner.HasError() || s->runner.Runner() == nullptr) {
        s->error = qzstatus::kRuleRunFailed;
        return 5;
    }
    return 0;
}

void CTransEngine::SetBreakPoint(int32_t session, const CStr16& ruleSet) {
    CEngineSession* s = Session(session);
    if (s == nullptr || s->runner.Runner() == nullptr) return;
    // A name past what the program's strings hold names no rule set: the
    // break point stays as it was.
    if (CStringDyn name; NarrowInto(*s, {{ruleSet, name}})) s->runner.BreakPointName() = name;
    if (RunnerFailed(s->runner)) s->error = qzstatus::kRuleRunFailed;
}

CStr16 CTransEngine::BreakPoint(int32_t session) {
    CEngineSession* s = Session(session);
    return s != nullptr ? Str16FromStrDyn(s->runner.BreakPointName()) : CStr16();
}

int32_t CTransEngine::Resume(int32_t session, char modeCharacter) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return 1;
    // '2', '3' and '5' choose the three stepped modes; any other character lets the rules run
    // free.
    const int32_t mode = modeCharacter == '2'   ? CRuleRunner::kSingleStep
                         : modeCharacter == '3' ? CRuleRunner::kToRestart
                         : modeCharacter == '5' ? CRuleRunner::kToBlockEnd
                                                : CRuleRunner::kRunFree;
    // Without a runner the run counts as ended, so a Resume without a prepared run does not
    // execute anything.
    const int result = s->runner.Runner() != nullptr ? s->runner.Runner()->Execute(mode)
                                                     : CRuleInterpreter::kEnded;
    if (RunnerFailed(s->runner)) s->error = qzstatus::kRuleRunFailed;
    // The answer tells whether the run ended, not whether it failed: 0 for a result of 0 or
    // kSuspended, else 1. A failure is left in the session's error.
    return result == 0 || result == CRuleInterpreter::kSuspended ? 0 : 1;
}

CStr16 CTransEngine::DebugStatusText(int32_t session) {
    CEngineSession* s = Session(session);
    // This and the queries below only read the runner's state between two steps; with no session
    // or no runner they give an empty value.
    return s != nullptr && s->runner.Runner() != nullptr
               ? Str16FromStrDyn(s->runner.Runner()->StatusText())
               : CStr16();
}

CStr16 CTransEngine::DebugRuleSetName(int32_t session) {
    CEngineSession* s = Session(session);
    return s != nullptr && s->runner.Runner() != nullptr
               ? Str16FromStrDyn(s->runner.Runner()->CurrentRuleSetName())
               : CStr16();
}

CNodeHandle CTransEngine::DebugTree(int32_t session) {
    CEngineSession* s = Session(session);
    return s != nullptr && s->runner.Runner() != nullptr ? s->runner.Runner()->Root()
                                                         : CNodeHandle();
}

CNodePath CTransEngine::DebugNodePath(int32_t session) {
    CEngineSession* s = Session(session);
    return s != nullptr && s->runner.Runner() != nullptr ? s->runner.Runner()->CurrentNodePath()
                                                         : CNodePath();
}

CNodePath CTransEngine::DebugOperandPath(int32_t session) {
    CEngineSession* s = Session(session);
    return s != nullptr && s->runner.Runner() != nullptr ? s->runner.Runner()->OperandNodePath()
                                                         : CNodePath();
}

void CTransEngine::EndDebugRun(int32_t session) {
    CEngineSession* s = Session(session);
    // Gives up the session's runner. A new stepped run has to begin with StartDebugRun.
    if (s != nullptr) s->runner.Release();
}
