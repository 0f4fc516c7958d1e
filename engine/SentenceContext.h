#pragma once
// The context of one sentence on its way through the engine: the parse tree
// that the first pass builds from the tokens and the rules rewrite, and the
// second pass that composes the target text from the tree, with its
// punctuation, capitals, word records and the target language's
// contraction rules.

#include <cstdint>
#include <utility>
#include <vector>

#include "analysis/ScanTokenList.h"
#include "core/ContractMap.h"
#include "core/SentencePairList.h"
#include "core/StringDyn.h"
#include "lang/Contraction.h"
#include "lang/WritingSet.h"
#include "core/WordRecord.h"
#include "model/NodeHandle.h"
#include "model/NodeWord.h"
#include "model/SharedBody.h"
#include "model/TranslationRecord.h"
#include "model/WordAnalyzerRef.h"

// Node and sentence attributes that the sentence passes read and write.
namespace sentattr {
// Sentence attributes on the root.
constexpr uint16_t kIsQuestion = 0;
constexpr uint16_t kEndPunctuation = 1;
constexpr uint16_t kFirstWordCaps = 2;
// A heading, title, label or table cell: a short sentence without an end
// mark, which the rules read as a noun phrase first.
constexpr uint16_t kIsHeading = 8;
// Node attributes.
constexpr uint16_t kWord = 0;
constexpr uint16_t kTense = 2;
constexpr uint16_t kNumber = 3;
constexpr uint16_t kMood = 4;
constexpr uint16_t kPerfect = 5;
constexpr uint16_t kVoice = 8;
constexpr uint16_t kPerson = 13;
constexpr uint16_t kCase = 23;
constexpr uint16_t kSupplementId = 45;
constexpr uint16_t kPreventLexical = 51;
constexpr uint16_t kParenthetical = 53;
constexpr uint16_t kQuoteMark = 54;
constexpr uint16_t kFormatData = 55;
constexpr uint16_t kUnknownWord = 60;
} // namespace sentattr

struct TPassOneTokens;

// Contraction record kinds.
enum : uint16_t {
    kContractReplace = 11,
    kContractJoin = 21,
    kContractForm = 22,
    kContractJoinBefore = 210,
};

class CSentenceContext : public CSharedBody {
public:
    // `writing` (which outlives the context) says what the passes know of
    // the languages; without it they know nothing.
    CSentenceContext(int32_t sourceLanguage, int32_t targetLanguage,
                     const CWordAnalyzerRef& analyzer, CTranslationRecord* record,
                     const CWritingSet* writing = nullptr);
    CSentenceContext(const CSentenceContext&) = delete;
    CSentenceContext& operator=(const CSentenceContext&) = delete;
    ~CSentenceContext() override;

    int32_t SourceLanguage() const { return m_sourceLanguage; }
    int32_t TargetLanguage() const { return m_targetLanguage; }
    const CNodeHandle& Root() const { return m_root; }
    const CWordAnalyzerRef& Analyzer() const { return m_analyzer; }
    CTranslationRecord* Record() const { return m_record; }
    // The phrase patterns of the sentence's words, which the analyser adds
    // while pass 1 looks the words up; the rule run gets a copy.
    const CScanTokenList& Tokens() const { return m_tokens; }

    // Sentence pass 1: builds the tree from the sentence's tokens (pairs of
    // token text and format data, each with the class the splitter gave it
    // or none), renews the record's word records and applies the user's
    // earlier choices to the word nodes.
    void BuildTree(const CSentencePairList& pairs);
    // The look-up of one word token: the words the analyser found in it.
    CNodeWordArray AnalyzeToken(const CNodeHandle& root, const CStringDyn& token);

    // Sentence pass 2: appends the output items to targetList (after what it
    // holds), updates and extends the word records of the context's record
    // and sets its second contract map.
    void WriteTarget(CSentencePairList& targetList);
    // The target language's join test of two adjacent pieces; may rewrite
    // previous.
    void ShouldJoin(CStringDyn& previous, const CStringDyn& piece, const CNodeHandle& node,
                    bool& join) const;

    // Each piece with text cut from the node texts in tree order: its node
    // and its pair in the piece list.
    using TPiecePairs = std::vector<std::pair<const CNodeHandle*, int>>;

    // The target contraction rules over contract map 2 and its piece list:
    // the six punctuation rules, then the target language's records.
    void ApplyContractions(CContractMap& map, CSentencePairList& pieces) const;
    // The part of speech of the target word behind each pair of the piece
    // list, from the tree; -1 for a pair that no piece of the tree gives,
    // kPofSKeptAsWritten for one of text kept as written.
    std::vector<int16_t> PairPofS(const CSentencePairList& pieces) const;
    static constexpr int16_t kPofSKeptAsWritten = -2;
    // The value PairPofS gives the pair of a node's piece.
    static int16_t PieceKind(const CNodeHandle& node);

    // What the rules read of the output items: each item's text and part
    // of speech (that of the last piece leading to it), taken once and
    // again after every change to the map, since every rule and variant
    // reads every item.
    struct TTargetItems {
        std::vector<int16_t> pairPofS; // as PairPofS gives it, for the whole run
        std::vector<uint8_t> pofs;
        // Per item: text kept as written leads to it.
        std::vector<bool> kept;
        std::vector<CStringDyn> texts;
        // Each text's length and upper-cased first letter, by which the
        // rules pass over items quickly.
        std::vector<uint32_t> keys;
        int Count() const { return static_cast<int>(texts.size()); }
        // Item i's text; empty past the last item.
        CStringDyn Text(int i) const {
            return i >= 0 && i < Count() ? texts[static_cast<std::size_t>(i)] : CStringDyn();
        }
        bool Kept(int i) const {
            return i >= 0 && static_cast<std::size_t>(i) < kept.size() && kept[static_cast<std::size_t>(i)];
        }
        // Item i's part of speech; 0 when no piece of the tree leads to it.
        uint8_t PofS(int i) const {
            return i >= 0 && static_cast<std::size_t>(i) < pofs.size()
                       ? pofs[static_cast<std::size_t>(i)]
                       : 0;
        }
    };
    // Reads the items of the map anew.
    void RefreshItems(const CContractMap& map, const CSentencePairList& pieces,
                      TTargetItems& items) const;

    // The four rule operations. joinOffset -1 computes each join's cut from
    // the two texts' lengths; any other value is the cut of every join.
    void ApplyReplaceRule(CContractMap& map, CSentencePairList& pieces, TTargetItems& items,
                          const CContraction& rule) const;
    void ApplyJoinRule(CContractMap& map, CSentencePairList& pieces, TTargetItems& items,
                       const CContraction& rule, int32_t joinOffset) const;
    void ApplyFormRule(CContractMap& map, CSentencePairList& pieces, TTargetItems& items,
                       const CContraction& rule) const;
    void ApplyJoinBeforeRule(CContractMap& map, CSentencePairList& pieces, TTargetItems& items,
                             const CContraction& rule, int32_t joinOffset) const;

private:
    // ApplyContractions with the parts of speech of the pairs already read.
    void ApplyContractions(CContractMap& map, CSentencePairList& pieces,
                           std::vector<int16_t> pairPofS) const;
    // Pass 1 after the passes over the tokens: the nodes of the tokens in
    // order, their contract map cut where a token gave several words, and
    // the record renewed over the nodes, with the user's earlier choices.
    void PlaceNodes(const CSentencePairList& pairs, const TPassOneTokens& tokens, CContractMap& map);
    void RenewRecord(const CSentencePairList& pairs, const TPassOneTokens& tokens, const CContractMap& map);
    void ApplyWordRecord(CNodeHandle& node, const CWordRecord& record, int item,
                         const CStringDyn& itemText);
    // Calls fn(node, pairIndex) for every piece cut from the node texts in
    // tree order, passing over the pair of the opening mark.
    template <typename Fn> void ForEachPiece(const CSentencePairList& pieces, Fn&& fn) const;
    // The contract map of the piece list with the pieces that the target
    // language writes together joined into one item.
    CContractMap JoinPieces(CSentencePairList& pieces, const TPiecePairs& pairs) const;
    void JoinItems(CContractMap& map, CSentencePairList& pieces, int item,
                   const CStringDyn& joined, const CStringDyn& first, const CStringDyn& second,
                   int32_t joinOffset) const;

    int32_t m_sourceLanguage;
    int32_t m_targetLanguage;
    const CWritingSet& m_writing;
    CNodeHandle m_root;
    CWordAnalyzerRef m_analyzer;
    CScanTokenList m_tokens;
    CTranslationRecord* m_record; // not owned
    // The format data of each item of the first contract map (each source
    // word), as pass 1 read it.
    std::vector<CStringDyn> m_itemFormats;
    bool m_firstWord = true;
    // Pair index of the opening mark that pass 2 put in the piece list; -1
    // when there is none.
    int m_openingMarkPair = -1;
};

// Counted handle on a sentence context; the last handle destroys it.
class CSentenceContextRef : public CCountedRef<CSentenceContext> {
public:
    CSentenceContextRef() = default;
    // Creates the context; without memory the status is kNoMemory and the handle
    // holds none.
    CSentenceContextRef(const int32_t* sourceLanguage, const int32_t* targetLanguage,
                        CWordAnalyzerRef analyzer, CTranslationRecord* record,
                        const CWritingSet* writing = nullptr);

    CSentenceContext* Context() const { return m_object; }
    CNodeHandle Root() const { return m_object ? m_object->Root() : CNodeHandle(); }
    CScanTokenList Tokens() const { return m_object ? m_object->Tokens() : CScanTokenList(); }
    int16_t Status() const { return m_status; }
};

// Token classes of pass 1. A verbatim token (an address, a path, an option,
// code) is never looked up: it becomes a literal word kept as written.
enum : int { kTokenWord = 0, kTokenNumber = 1, kTokenPunctuation = 2, kTokenVerbatim = 3 };
// A token with a digit is a number; else one with a letter is a word; else
// one with a mark is punctuation; an empty or blank token counts as a word.
// The characters are read with the scanner's classes, but for the seven
// bytes where pass 1 differs (see SentencePass1.cpp).
int ClassifyToken(const CStringDyn& text);
// Whether a sentence's tokens (with their classes) are a heading, a title,
// a label or a table cell: a few words whose last mark, before closing
// quotation marks and brackets, ends no sentence. The splitter cuts only
// after an end mark or at the end of a paragraph or cell, so such a
// sentence stands alone there.
bool IsHeadingSegment(const std::vector<CStringDyn>& tokens, const std::vector<int>& classes);
// A word token as the analyser takes it: typographic apostrophes made plain
// and a form the language reads as another word written as that word (in
// Spanish, the forms of address written out: "Ud" as "usted").
CStringDyn AnalyserWord(const CStringDyn& token, const TLanguageWriting& source);

// The six rules that tidy doubled punctuation, applied before a language's
// own contraction records.
const CContraction& PunctuationContraction(int row);
constexpr int kPunctuationContractionCount = 6;
