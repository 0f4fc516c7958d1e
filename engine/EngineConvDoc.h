#pragma once
// Whole-document translation in the engine: the conversion document with
// the codes around the record being translated, and the cutting of a record's
// MDF text into tokens that carry their formatting and the joining of the
// translated pieces back into MDF text.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/SentencePairList.h"
#include "core/StringDyn.h"
#include "documents/ConvListMDF.h"
#include "documents/DocTranslator.h"
#include "documents/MdfTagList.h"
#include "engine/VerbatimText.h"
#include "model/TranslationRecord.h"

class CTransEngine;

// Asks the engine whether a word with its period is an abbreviation that the
// session's dictionaries know (operation 28), and for their list of
// abbreviations (operation 127).
class CEngineAbbreviations : public CDocTranslator {
public:
    CEngineAbbreviations(CTransEngine* engine, int32_t session)
        : m_engine(engine), m_session(session) {}
    bool IsAbbreviation(const CStringDyn& word) override;
    CStringArray Abbreviations() override;

private:
    CTransEngine* m_engine;
    int32_t m_session;
};

// The codes before and after the core of one record's text, and the
// character formatting at the core's start and end.
struct TMdfRecordCodes {
    CStringDyn m_leading;
    CMdfTagList m_startFormat;
    CStringDyn m_trailing;
    CMdfTagList m_endFormat;
    // The text on either side of each no-break space of the core ("Debian",
    // "11."): where two translated pieces keep that text, the join writes
    // the no-break space between them again.
    TNoBreaks m_noBreaks;
};

class CEngineConvDoc : public CConvListMDF, public TMdfRecordCodes {
public:
    CEngineConvDoc(CTransEngine* engine, int32_t session)
        : m_abbreviations(engine, session), m_engine(engine), m_session(session) {
        SetTranslator(engine ? &m_abbreviations : nullptr);
    }

    CTransEngine* Engine() const { return m_engine; }
    int32_t SessionNumber() const { return m_session; }

private:
    CEngineAbbreviations m_abbreviations;
    CTransEngine* m_engine;
    int32_t m_session;
};

// True when the text holds a character other than a blank, tab or line
// break outside every code in angle brackets.
bool HasVisibleText(const CStringDyn& text);
// Cuts a text into its leading codes (with blanks, tabs and line breaks),
// its core and its trailing codes (with the same).
void SplitOuterCodes(const CStringDyn& text, CStringDyn& leading, CStringDyn& core,
                     CStringDyn& trailing);
// Every code in angle brackets of the text, in order, without the text
// between them.
CStringDyn CollectCodes(const CStringDyn& text);
// The neighbours of the no-break spaces of a marked-up text
// (NoBreakNeighbours of its text without codes and escapes), which a join
// writes back.
TNoBreaks NoBreaksOfMarkedText(const CStringDyn& text);

// The tokens of a record's text, each with the text of the formatting it
// carries; `carried` is the character formatting carried from the record
// before and is updated for the next.
CSentencePairList MdfSplit(CEngineConvDoc& doc, CTransEngine& engine, int32_t session,
                           CMdfTagList& carried, const CStringDyn& text);
// The same for any record: the paragraph style comes from `styles`, and a
// word with its period stays one token when isAbbreviation says so. The
// record's codes and formatting go to `codes`.
CSentencePairList MdfSplit(TMdfRecordCodes& codes, CMdfStyleTable& styles,
                           const std::function<bool(const CStringDyn&)>& isAbbreviation,
                           CMdfTagList& carried, const CStringDyn& text);
// The MDF text of the translated pieces: their formatting as changes, the
// escapes of "\", ">" and "<", and "<cz1l1>" ... "<cz1l0>" around runs of
// unknown words, between the record's leading and trailing codes. The words
// marked are those the plain join marks (CUnknownItems, with isTargetWord).
CStringDyn MdfJoin(const TMdfRecordCodes& doc, const CSentencePairList& results,
                   const CTranslationRecord& record, const CStringDyn& prefix,
                   const CStringDyn& suffix,
                   const std::function<bool(const CStringDyn&)>& isTargetWord = {});
// Which output items of a translation the joins mark as unknown words
// (CUnknownItems over the record, with isTargetWord), one flag per item.
std::vector<bool> UnknownMarks(const CSentencePairList& results, const CTranslationRecord& record,
                               const std::function<bool(const CStringDyn&)>& isTargetWord = {});
// MdfJoin with the marks of UnknownMarks, worked out before (where the
// translation was made).
CStringDyn MdfJoin(const TMdfRecordCodes& doc, const CSentencePairList& results,
                   const std::vector<bool>& marks, const CStringDyn& prefix, const CStringDyn& suffix);
