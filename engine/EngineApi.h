#pragma once
// The engine's numbered operations as the user interface and outside callers
// reach them, in three interface levels, each extending the one before.
// Sessions are numbered from 0; texts cross as CStr16 (one character per
// byte of the engine's Windows-1252 text); language ids crossing these
// operations are Windows primary language ids (English 9, Spanish 10, German
// 7, French 12, Italian 16, Portuguese 22). An operation never throws: an
// invalid session id gives the fixed neutral answer of the operation and
// changes nothing; a failure inside a valid session leaves an error code in
// it (see TakeError). The operation's number is given in brackets.

#include <cstdint>

#include "core/SentencePairList.h"
#include "core/Str16.h"
#include "model/NodeHandle.h"
#include "model/TranslationRecord.h"

// Called now and then during a long rule run with the value given with it;
// its answer is not used.
using TProgressCallback = int32_t (*)(int32_t value);

// Level 1: sessions, language pairs, options.
class CEngineApi {
public:
    virtual void Reserved0() = 0; // 0
    // A fresh session's id; -1 when no room for it can be had.
    virtual int32_t OpenSession() = 0; // 1
    // A new session copying the given one; -1 for an invalid id or no room.
    virtual int32_t CloneSession(int32_t session) = 0; // 2
    // Frees the session's id for a later OpenSession.
    virtual void CloseSession(int32_t session) = 0;       // 3
    virtual CStr16 EngineName(int32_t uiLanguage) = 0;    // 4
    virtual CStr16 CopyrightText(int32_t uiLanguage) = 0; // 5
    virtual CStr16 Version() = 0;                         // 6
    virtual int32_t InterfaceVersion() = 0;               // 7
    virtual int32_t PairCount() = 0;                      // 8
    // -1 for a pair index outside the list.
    virtual int32_t PairSource(int32_t pair) = 0; // 9
    virtual int32_t PairTarget(int32_t pair) = 0; // 10
    // The first pair of that direction; -1 when there is none.
    virtual int32_t FindPair(int32_t source, int32_t target) = 0;          // 11
    virtual CStr16 LanguageName(int32_t language, int32_t uiLanguage) = 0; // 12
    // The Windows language id of the language the text is written in; 0 when
    // no language leads clearly.
    virtual int32_t GuessLanguage(const CStr16& text) = 0; // 13
    // Error 10 for a language that is none of the six.
    virtual void SetOptionLanguage(int32_t session, int32_t language) = 0; // 14
    virtual int32_t OptionLanguage(int32_t session) = 0;                   // 15
    // Error 12 for a pair index outside the list.
    virtual void SelectPair(int32_t session, int32_t pair) = 0;                             // 16
    virtual int32_t SourceLanguage(int32_t session) = 0;                                    // 17
    virtual int32_t TargetLanguage(int32_t session) = 0;                                    // 18
    virtual int32_t OptionCount(int32_t session) = 0;                                       // 19
    virtual CStr16 OptionName(int32_t session, int32_t option) = 0;                         // 20
    virtual int32_t OptionValueCount(int32_t session, int32_t option) = 0;                  // 21
    virtual CStr16 OptionValueName(int32_t session, int32_t option, int32_t value) = 0;     // 22
    virtual CStr16 OptionValueText(int32_t session, int32_t option) = 0;                    // 23
    virtual int32_t OptionValueIndex(int32_t session, int32_t option) = 0;                  // 24
    virtual void SetOptionByName(int32_t session, int32_t option, const CStr16& value) = 0; // 25
    virtual void SetOptionValue(int32_t session, int32_t option, int32_t value) = 0;        // 26
    // The translation of a text (one sentence) in the session; "" for an
    // invalid session.
    virtual CStr16 Translate(int32_t session, const CStr16& text) = 0; // 27
    // 1 when the word with its final period is an abbreviation that the
    // source dictionaries know.
    virtual int32_t IsKnownWord(int32_t session, const CStr16& word) = 0; // 28
    // The session's error code, which is then cleared.
    virtual int32_t TakeError(int32_t session) = 0; // 29
    virtual ~CEngineApi() = default;                // 30
};

// Level 2: document conversion.
class CEngineApi2 : public CEngineApi {};

// Level 3: the services of the linguistic tools and the detailed runs.
class CEngineApi3 : public CEngineApi2 {
public:
    virtual int32_t Reserved34() = 0; // 34
    // GuessLanguage among the session's two languages.
    virtual int32_t GuessSessionLanguage(int32_t session, const CStr16& text) = 0; // 35
    // Kept engine-wide and handed to every later detailed run.
    virtual void SetProgressCallback(TProgressCallback callback, int32_t value) = 0; // 36
    // The flag of an option in the option file; an engine of an older level
    // has none to give.
    virtual int32_t OptionFlag(int32_t session, int32_t option) { return 0; } // 37

    // The detailed translation: the caller's token list (one pair per token
    // with its format data), record and tree are stored, run, and the
    // results and record taken back.
    virtual void TranslateDetailed(int32_t session, const CSentencePairList& sentences,
                                   const CTranslationRecord& record, const CNodeHandle& tree) = 0; // 76
    virtual int32_t RunDetailed(int32_t session) = 0;                                         // 77
    virtual CSentencePairList DetailedResults(int32_t session) = 0;                           // 78
    virtual CTranslationRecord DetailedRecord(int32_t session) = 0;                           // 79
};
