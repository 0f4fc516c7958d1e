#pragma once
// What the engine does around the sentence run when it translates text:
// cutting the text into tokens, marking words that no dictionary holds and
// joining the translated pieces with the spacing each piece asks for; and
// guessing the language of a text.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/SentencePairList.h"
#include "core/StringDyn.h"
#include "core/ContractMap.h"
#include "engine/PairResources.h"
#include "engine/VerbatimText.h"
#include "model/TranslationRecord.h"

// True when a piece is written without a blank before it (",", ")", ...).
bool NoBlankBefore(const CStringDyn& piece);
// True when the piece after this one follows without a blank ("(", "$",
// ...); `before` is the piece before it (a currency sign after a number
// ends an amount: "5 $ hoy").
bool NoBlankAfter(const CStringDyn& piece, const CStringDyn& before = CStringDyn());

// The double quotation marks of a translation's pieces in turn: the
// scanner takes a mark before a non-letter ("/tmp", "$TERM") for a closing
// one ("\"-"); one that comes while none is open opens a quotation ("-\"").
class CQuotationTurns {
public:
    // The piece, a closing mark that comes while none is open made an
    // opening one; `wordFollows` false keeps it closing (a quotation that
    // opened before the text: "Go.\"").
    CStringDyn Turn(CStringDyn piece, bool wordFollows = true);

private:
    bool m_open = false;
};

// The marks around an unknown word for a value of the option "Unfound Word
// Marker": "*" before it, or "[" and "]" around it; none for "None" and for
// any other value.
void UnfoundWordMarks(const CStringDyn& value, CStringDyn& prefix, CStringDyn& suffix);

// Cuts a text into the token list of one sentence. A word that ends in a
// period keeps it when isKnown says the period belongs to it (an
// abbreviation); otherwise the period becomes a token of its own. Each
// token carries its class (ClassifyToken), so pass 1 need not find it again.
CSentencePairList SplitIntoTokens(const CStringDyn& text,
                                  const std::function<bool(const CStringDyn&)>& isKnown);

// Which output items of a translation carry the unknown-word marks: those
// whose source word no dictionary held (the first word record of the item's
// segment says so), unless the item is code (a path, an option, an
// address, a placeholder, an identifier), which stays as written, or a word
// that isTargetWord (when given) finds among the words of the target
// language: text of one language often quotes words of the other ("root",
// "reset"), which stand in the translation as they are. A name is a word
// like any other. The plain join and the joins of marked-up text ask the
// same object, so that both mark the same words.
class CUnknownItems {
public:
    explicit CUnknownItems(const CTranslationRecord& record,
                           std::function<bool(const CStringDyn&)> isTargetWord = {});
    // Whether the output item at the index stands for a source word that no
    // dictionary held.
    bool IsUnknown(int index) const;
    // Whether the item, whose text is the piece, gets the marks.
    bool Marks(int index, const CStringDyn& piece) const;

private:
    CContractMap m_map;
    std::vector<bool> m_unknown; // per segment of the map
    std::function<bool(const CStringDyn&)> m_isTargetWord;
};
// Appends a piece; a piece of a minus sign and a quotation mark gives only
// the quotation mark.
void AppendJoinedPiece(CStringDyn& out, const CStringDyn& piece);

// Appends the blank before a piece of a joined translation: the source's
// own blank where it had one between the piece and the one before
// (`sourceBlank`, TakeSourceBlank: a no-break space, or the spaces the author
// typed), even before a mark that takes no blank (French
// "syst\xE8me\xA0:"); else a blank when `blank` (the piece before takes one
// after it) and the piece takes one before it.
void AppendBlank(CStringDyn& out, bool blank, const CStringDyn& sourceBlank, const CStringDyn& piece);

// Joins the output items of a translation into one text; an item that
// CUnknownItems marks is put between prefix and suffix. Where the source
// had a no-break space or a run of spaces between two items (`noBreaks`,
// NoBreakNeighbours of the source), the join writes it.
CStringDyn JoinTranslation(const CSentencePairList& results, const CTranslationRecord& record,
                           const CStringDyn& prefix, const CStringDyn& suffix,
                           const std::function<bool(const CStringDyn&)>& isTargetWord = {},
                           const TNoBreaks& noBreaks = {});

// Whether the text holds a letter or a digit.
bool HasLetterOrDigit(const CStringDyn& text);
// The source tokens joined as JoinTranslation joins output items, each one
// with a letter or digit between prefix and suffix: what a sentence gives
// when its translation came back with no word at all, so that no source
// word vanishes without a mark.
CStringDyn MarkedSource(const CSentencePairList& tokens, const CStringDyn& prefix,
                        const CStringDyn& suffix, const TNoBreaks& noBreaks = {});

// The Windows language id of the pair entry whose source language knows the
// most of the text's sampled words, when it leads clearly; 0 otherwise. With
// b and c both non-zero only entries whose source is one of them count.
int32_t GuessLanguageOf(const CStringDyn& text, const CPairEntryArray& pairs, int32_t b,
                        int32_t c);
