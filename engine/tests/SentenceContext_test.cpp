/*
 * Builds short sentences by hand as trees of word and punctuation nodes, lets the sentence context
 * write them, and compares the resulting pieces with expected lists. TSentence owns the tree, the
 * context and the translation record they share, so a test can set attributes, write once, and
 * then inspect the word records. Contract takes a shorter path: it hands plain strings to the
 * contraction rules with only an opening boundary in the tree. Accented letters and Spanish marks
 * are written as single-byte escapes such as \xBF, so expectations must use that encoding and not
 * UTF-8.
 */
#include "engine/SentenceContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WordRecord.h"
#include "lang/LanguageTable.h"
#include "lang/TargetWriting.h"
#include "lang/tests/SourceWriting.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/TransUnit.h"

namespace {

using Strings = std::vector<std::string>;

// Target attributes such as text, number, tense and quotation marks go through this side 1 ref,
// while the supplement id goes through a default CNodeRef. New tests must keep the two apart.
CNodeRef Target() {
    CNodeRef ref;
    ref.side = 1;
    return ref;
}

// A word node whose candidate is a literal unit (source text, target text,
// part of speech) and whose composed target text is target.
CNodeHandle MakeWord(const char* source, const char* target, uint8_t pofs, int32_t supplement,
                     int32_t targetLanguage = LangSpanish) {
    CNodeWord word;
    // The literal supplies the candidate's keys, which later appear in the word record as UnitKey
    // and TransKey; the text to be written is set separately as kAttrTargetWord below.
    word.SetLiteral(source, pofs, 0, target, LangEnglish, targetLanguage);
    CNodeHandle node = NewWordNode(word);
    node.SetAttr(Target(), kAttrTargetWord, CAttrValue(CStringDyn(target)));
    // Ids count from 1 and lead to the word record one lower: id 2 belongs to record 1. Zero
    // leaves the attribute unset.
    if (supplement != 0)
        node.SetAttr(CNodeRef(), sentattr::kSupplementId, CAttrValue(supplement));
    return node;
}

// The context is given the address of record, so record is declared before it and is destroyed
// after it. Keep that order, and do not copy a TSentence, since the copy's context would still
// refer to the first one's record.
struct TSentence {
    explicit TSentence(int32_t target = LangSpanish) : language(target) {
        const int32_t source = LangEnglish;
        context = CSentenceContextRef(&source, &target, CWordAnalyzerRef(), &record);
        root = context.Root();
        // The opening boundary must be in the tree before any word; Write adds the closing one.
        root.AppendChild(NewBoundaryNode(true));
    }
    // Returns the handle so that a test can still set attributes on the node after it has joined
    // the tree.
    CNodeHandle Add(CNodeHandle node) {
        root.AppendChild(node);
        return node;
    }
    // Call this once, after the last Add: it appends the closing boundary to the tree, so a later
    // word would stand behind the end and a second call would add another boundary.
    Strings Write() {
        root.AppendChild(NewBoundaryNode(false));
        CSentencePairList out;
        context.Context()->WriteTarget(out);
        Strings texts;
        for (int i = 0; i < out.Count(); ++i)
            texts.emplace_back(out.Source(i).c_str());
        // The written target text is read from the Source half of the pairs, although it is the
        // translation.
        return texts;
    }
    int32_t language;
    CTranslationRecord record;
    CSentenceContextRef context;
    CNodeHandle root;
};

// Goes by the items of the map and not by the pieces, because a join lets one item cover several
// pieces: "de" and "el" are two pieces but the single item "del".
Strings ItemsOf(const CContractMap& map, const CSentencePairList& pieces) {
    Strings items;
    for (int s = 0; s < map.SentenceCount(); ++s)
        items.emplace_back(map.SentenceText(s, pieces).c_str());
    return items;
}

// Runs the contraction rules of a language over output items that no tree
// stands behind (every part of speech reads as 0).
Strings Contract(int32_t language, const Strings& items) {
    // A fresh sentence for each call keeps one table row from influencing the next; its language
    // selects the rules.
    TSentence sentence(language);
    CSentencePairList pieces;
    for (const std::string& item : items)
        pieces.Append(CStringDyn(item.c_str()), CStringDyn());
    CContractMap map;
    // Before the rules run, each piece is an item of its own; ApplyContractions then changes the
    // map in place.
    map.AppendFromPairs(pieces);
    sentence.context.Context()->ApplyContractions(map, pieces);
    return ItemsOf(map, pieces);
}

TEST(SentenceContextTest, ContractionRulesRewriteOutputItems) {
    struct Case {
        const char* what;
        int32_t language;
        Strings items;
        Strings expected;
    };
    // Some rules join two items, so "de", "el" shrinks to "del"; others replace text and keep the
    // count, as "le", "lo" becomes "se", "lo". The output follows the capitals of the input. A
    // single "A" fits both the first-letter and the all-capitals form, and the expected result is
    // "An", not "AN".
    const Case cases[] = {
        {"comma before period", LangEnglish, {"red", ",", "."}, {"red", "."}},
        {"two periods", LangEnglish, {"red", ".", "."}, {"red", "."}},
        {"comma before question mark", LangEnglish, {"red", ",", "?"}, {"red", "?"}},
        {"de el", LangSpanish, {"casa", "de", "el", "padre"}, {"casa", "del", "padre"}},
        {"De el, first letter", LangSpanish, {"De", "el", "padre"}, {"Del", "padre"}},
        {"DE EL, all capitals", LangSpanish, {"DE", "EL", "PADRE"}, {"DEL", "PADRE"}},
        {"a el", LangSpanish, {"voy", "a", "el", "parque"}, {"voy", "al", "parque"}},
        {"no rule for other words", LangSpanish, {"de", "la", "casa"}, {"de", "la", "casa"}},
        {"kind 22: le lo", LangSpanish, {"le", "lo", "doy"}, {"se", "lo", "doy"}},
        {"English a before vowel", LangEnglish, {"a", "apple"}, {"an", "apple"}},
        {"English a before consonant", LangEnglish, {"a", "pear"}, {"a", "pear"}},
        {"English a before a u read you", LangEnglish, {"a", "user"}, {"a", "user"}},
        {"English a before unique", LangEnglish, {"a", "unique"}, {"a", "unique"}},
        {"English a before an unsounded u", LangEnglish, {"a", "update"}, {"an", "update"}},
        {"English a before uninstalled", LangEnglish, {"a", "uninstalled"}, {"an", "uninstalled"}},
        {"English a before one", LangEnglish, {"a", "one"}, {"a", "one"}},
        {"joined item is not tried again", LangSpanish, {"de", "el", "el"}, {"del", "el"}},
        {"last item alone", LangSpanish, {"de"}, {"de"}},
        {"Italian negli before st-", LangItalian, {"in", "i", "studenti"}, {"negli", "studenti"}},
        {"Italian in i before other words", LangItalian, {"in", "i", "libri"}, {"nei", "libri"}},
        {"French ce before autre", LangFrench, {"ce", "autre", "livre"}, {"cet", "autre", "livre"}},
        // "et" or "ou" as the second of any pair ends a kind 22 record for
        // the rest of the sentence, pairs the record does not name included.
        {"French et before the pair", LangFrench, {"pain", "et", "ce", "autre"},
         {"pain", "et", "ce", "autre"}},
        {"French ou after the pair", LangFrench, {"ce", "autre", "ou", "ce", "autre"},
         {"cet", "autre", "ou", "ce", "autre"}},
        // A replacement changes an item that later records then read.
        {"marked h then ce", LangFrench, {"ce", "`homme"}, {"ce", "homme"}},
        {"several joins in one sentence", LangSpanish, {"de", "el", "a", "el", "de", "el"},
         {"del", "al", "del"}},
        // Each rule is tried in its case variants only where an item could
        // be one of them: the variants of patterns, wild words and accented
        // letters still apply, and a text that only looks close does not.
        {"wild word after a hyphen", LangGerman, {"Ost", "-", "West"}, {"Ost-West"}},
        {"wild word before a hyphen", LangGerman, {"Ost", "-ende"}, {"Ost-ende"}},
        {"beginning pattern with an accent", LangItalian, {"ci", "\xE8ra"}, {"c'\xE8ra"}},
        {"Beginning pattern, first letter", LangItalian, {"Ci", "\xE8ra"}, {"C'\xE8ra"}},
        {"BEGINNING PATTERN, ALL CAPITALS", LangItalian, {"CI", "\xC8RA"}, {"C'\xC8RA"}},
        {"upper-case accent only in the capital variant", LangItalian, {"ci", "\xC8ra"},
         {"ci", "\xC8ra"}},
        {"kind 210, all capitals", LangItalian, {"IN", "I", "STUDENTI"}, {"NEGLI", "STUDENTI"}},
        {"French mute h, all capitals", LangFrench, {"CE", "`HOMME"}, {"CE", "HOMME"}},
        {"English vowel pattern, all capitals", LangEnglish, {"A", "APPLE"}, {"An", "APPLE"}},
        {"mixed case is no variant", LangSpanish, {"dE", "el"}, {"dE", "el"}},
        {"second word in capitals alone", LangSpanish, {"de", "EL"}, {"de", "EL"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Contract(c.language, c.items), c.expected) << c.what;
}

TEST(SentenceContextTest, JoinKeepsTheMapFromItemsToPieces) {
    TSentence sentence(LangSpanish);
    CSentencePairList pieces;
    for (const char* p : {"casa", "de", "el", "padre"})
        pieces.Append(p, "");
    CContractMap map;
    map.AppendFromPairs(pieces);
    sentence.context.Context()->ApplyContractions(map, pieces);
    // Four pieces give three items. Piece numbers stay as they were while items behind the join
    // move down by one, so "padre", piece 3, is found in item 2.
    ASSERT_EQ(map.SentenceCount(), 3);
    // Pieces 1 and 2 both lead to the joined item.
    EXPECT_EQ(map.SentenceOf(1), 1);
    EXPECT_EQ(map.SentenceOf(2), 1);
    EXPECT_EQ(map.SentenceOf(3), 2);
}

TEST(SentenceContextTest, JoinRulesWithPartsOfSpeechAskTheTree) {
    // French "de" + "le" joins only for a preposition and an article.
    struct Case {
        uint8_t firstPofS;
        uint8_t secondPofS;
        Strings expected;
    };
    // The texts are the same in both rows and only the first part of speech differs: 6 with 9
    // gives "du", 1 with 9 leaves "de" and "le" apart. Contract could not test this, as it has no
    // word nodes to ask.
    const Case cases[] = {
        {6, 9, {"du", "pain"}},
        {1, 9, {"de", "le", "pain"}},
    };
    for (const Case& c : cases) {
        TSentence s(LangFrench);
        s.Add(MakeWord("of", "de", c.firstPofS, 1, LangFrench));
        s.Add(MakeWord("the", "le", c.secondPofS, 2, LangFrench));
        s.Add(MakeWord("bread", "pain", 1, 3, LangFrench));
        EXPECT_EQ(s.Write(), c.expected) << int(c.firstPofS);
    }
}

TEST(SentenceContextTest, SpanishQuestionGetsItsInvertedMarkAndCapital) {
    TSentence s;
    // End punctuation is an attribute of the sentence and not a node. The writer makes the final
    // "?" from it and, for Spanish, the opening mark too.
    s.root.SetSentenceAttr(sentattr::kEndPunctuation, CAttrValue(CStringDyn("?")));
    // The capital comes from this attribute and not from the question: the next test leaves it out
    // and its first word stays "ve".
    s.root.SetSentenceAttr(sentattr::kFirstWordCaps, CAttrValue(int32_t(1008)));
    s.Add(MakeWord("is", "es", 3, 1));
    s.Add(MakeWord("red", "rojo", 4, 2));
    EXPECT_EQ(s.Write(), (Strings{"\xBF", "Es", "rojo", "?"}));
}

TEST(SentenceContextTest, InvertedMarkFollowsAnOpeningQuotationMarker) {
    TSentence s;
    s.root.SetSentenceAttr(sentattr::kEndPunctuation, CAttrValue(CStringDyn("!")));
    s.Add(NewPunctNode("-\""));
    s.Add(MakeWord("go", "ve", 3, 1));
    // The opening mark goes between the quotation marker and the first word, so it is not simply
    // the first piece of the sentence.
    EXPECT_EQ(s.Write(), (Strings{"-\"", "\xA1", "ve", "!"}));
}

TEST(SentenceContextTest, EndPunctuationAndClosingQuotation) {
    struct Case {
        const char* end;
        Strings expected;
    };
    // A period goes inside the closing quotation and a colon outside it; an empty end mark adds no
    // piece. French is used so that no opening mark appears.
    const Case cases[] = {
        {".", {"ve", ".", "\"-"}},
        {":", {"ve", "\"-", ":"}},
        {"", {"ve", "\"-"}},
    };
    for (const Case& c : cases) {
        TSentence s(LangFrench);
        s.root.SetSentenceAttr(sentattr::kEndPunctuation, CAttrValue(CStringDyn(c.end)));
        s.Add(MakeWord("go", "ve", 3, 1, LangFrench));
        s.Add(NewPunctNode("\"-"));
        EXPECT_EQ(s.Write(), c.expected) << c.end;
    }
}

TEST(SentenceContextTest, CapitalGoesToTheFirstWordNotTheMark) {
    struct Case {
        const char* what;
        const char* first;
        Strings expected;
    };
    // The capital skips the punctuation piece, and within a word it skips a leading grave accent:
    // in "`ecole" the second character is raised and the accent stays.
    const Case cases[] = {
        {"after a quotation mark", "casa", {"-\"", "Casa"}},
        {"grave accent kept before the capital", "`ecole", {"-\"", "`Ecole"}},
    };
    for (const Case& c : cases) {
        TSentence s(LangFrench);
        s.root.SetSentenceAttr(sentattr::kFirstWordCaps, CAttrValue(int32_t(1008)));
        s.Add(NewPunctNode("-\""));
        s.Add(MakeWord("x", c.first, 1, 1, LangFrench));
        EXPECT_EQ(s.Write(), c.expected) << c.what;
    }
}

// Segment indexes count written pieces from 0: "yo" is 0, and "will", "have", "gone" are 1, 2 and
// 3. The two records of the start grow to four because the second word was written as three
// pieces.
TEST(SentenceContextTest, WordRecordsFollowThePieces) {
    TSentence s;
    // Word records of pass 1: one per source segment.
    for (int i = 0; i < 2; ++i) {
        CWordRecord word;
        word.SetWordIndex(i);
        s.record.SetWordRecord(static_cast<uint16_t>(i), word);
    }
    s.Add(MakeWord("I", "yo", 14, 1));
    s.Add(MakeWord("went", "will have gone", 3, 2));
    EXPECT_EQ(s.Write(), (Strings{"yo", "will", "have", "gone"}));

    // Stops the test on a wrong count, since the checks below read records up to index 3.
    ASSERT_EQ(s.record.WordRecordCount(), 4);
    // The node's own record takes the last piece, with its keys.
    const CWordRecord own = s.record.WordRecord(1);
    EXPECT_EQ(own.SegmentIndex(), 3);
    EXPECT_EQ(own.Choice(), 3);
    EXPECT_EQ(own.UnitKey(), "went");
    EXPECT_EQ(own.TransKey(), "will have gone");
    // The other pieces get new records with the node's word index.
    for (int r = 2; r < 4; ++r) {
        // Record 2 stands for "will" at segment 1 and record 3 for "have" at segment 2; both keep
        // word index 1, which ties them to the same source word as "gone".
        EXPECT_EQ(s.record.WordRecord(r).WordIndex(), 1) << r;
        EXPECT_EQ(s.record.WordRecord(r).SegmentIndex(), r - 1) << r;
    }
    EXPECT_EQ(s.record.WordRecord(0).SegmentIndex(), 0);
    // No contraction applies here, so the stored map has one item for each of the four pieces.
    EXPECT_EQ(s.record.ContractMap2().SentenceCount(), 4);
}

TEST(SentenceContextTest, UserFixedValuesStay) {
    TSentence s;
    CWordRecord word;
    word.SetWordIndex(0);
    // The second argument marks the value as fixed. Number 7 is fixed and survives the node's 2,
    // while tense 9 is not fixed and is replaced by the node's 5.
    word.SetTgtNumber(7, true);
    word.SetTgtTense(9, false);
    s.record.SetWordRecord(0, word);
    CNodeHandle node = s.Add(MakeWord("cats", "gatos", 1, 1));
    node.SetAttr(Target(), sentattr::kNumber, CAttrValue(int32_t(2)));
    node.SetAttr(Target(), sentattr::kTense, CAttrValue(int32_t(5)));
    // The returned pieces do not matter here; writing is what carries the node's attributes into
    // the word record.
    s.Write();
    const CWordRecord after = s.record.WordRecord(0);
    EXPECT_EQ(after.TgtNumber(), 7);
    EXPECT_TRUE(after.IsNumberFixed());
    EXPECT_EQ(after.TgtTense(), 5);
    EXPECT_FALSE(after.IsTenseFixed());
}

TEST(SentenceContextTest, QuotationMarksAroundNodesThatShareOne) {
    struct Case {
        const char* what;
        const char* quotes[3];
        Strings expected;
    };
    // The attribute holds the opening and closing marks with a bar between them. Neighbours with
    // the same value share one quotation, and a different value closes the first and opens the
    // next. A quotation that reaches the last word is expected without its closing mark.
    const Case cases[] = {
        {"one quotation over two words", {"\xAB|\xBB", "\xAB|\xBB", ""},
         {"\xAB", "a", "b", "\xBB", "c"}},
        {"quotation runs to the last word", {"", "\xAB|\xBB", "\xAB|\xBB"},
         {"a", "\xAB", "b", "c"}},
        {"two quotations side by side", {"\xAB|\xBB", "<|>", ""},
         {"\xAB", "a", "\xBB", "<", "b", ">", "c"}},
        {"0 counts as none", {"0", "0", "0"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        TSentence s;
        const char* words[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            CNodeHandle node = s.Add(MakeWord(words[i], words[i], 1, i + 1));
            // An empty entry leaves the attribute unset, whereas "0" is really stored, so the last
            // row tests a value that is present but means no marks.
            if (*c.quotes[i])
                node.SetAttr(Target(), sentattr::kQuoteMark, CAttrValue(CStringDyn(c.quotes[i])));
        }
        EXPECT_EQ(s.Write(), c.expected) << c.what;
    }
}

TEST(SentenceContextTest, InvertedMarkIsPlacedBeforeTheQuotationMarksGoIn) {
    // The opening mark is placed by the tree the rules left: a quotation
    // the sentence's first word stands in comes after it; the capital goes
    // to the word, not to the mark.
    TSentence s;
    s.root.SetSentenceAttr(sentattr::kEndPunctuation, CAttrValue(CStringDyn("?")));
    s.root.SetSentenceAttr(sentattr::kFirstWordCaps, CAttrValue(int32_t(1008)));
    CNodeHandle is = s.Add(MakeWord("is", "es", 3, 1));
    is.SetAttr(Target(), sentattr::kQuoteMark, CAttrValue(CStringDyn("\xAB|\xBB")));
    s.Add(MakeWord("red", "rojo", 4, 2));
    EXPECT_EQ(s.Write(), (Strings{"\xBF", "\xAB", "Es", "\xBB", "rojo", "?"}));
    // Segment indexes count the inserted marks as well: the pieces before "Es" are the opening
    // question mark and the opening quotation mark, which puts it at 2, and the closing mark at 3
    // puts "rojo" at 4.
    EXPECT_EQ(s.record.WordRecord(0).SegmentIndex(), 2);
    EXPECT_EQ(s.record.WordRecord(1).SegmentIndex(), 4);
}

TEST(SentenceContextTest, WordWithoutTextKeepsItsRecordWithoutSegment) {
    TSentence s;
    for (int i = 0; i < 3; ++i) {
        CWordRecord word;
        word.SetWordIndex(i);
        // Starts from a value that no result can have, so the -1 expected for "do" proves that
        // writing reset the index and did not just leave it alone.
        word.SetSegmentIndex(7);
        s.record.SetWordRecord(static_cast<uint16_t>(i), word);
    }
    s.Add(MakeWord("I", "yo", 14, 1));
    s.Add(MakeWord("do", "", 3, 2));
    s.Add(MakeWord("go", "voy", 3, 3));
    EXPECT_EQ(s.Write(), (Strings{"yo", "voy"}));
    ASSERT_EQ(s.record.WordRecordCount(), 3);
    EXPECT_EQ(s.record.WordRecord(0).SegmentIndex(), 0);
    EXPECT_EQ(s.record.WordRecord(1).SegmentIndex(), -1);
    EXPECT_EQ(s.record.WordRecord(1).Choice(), 3);
    // The empty word takes no place in the count, so "voy" follows "yo" directly at segment 1.
    EXPECT_EQ(s.record.WordRecord(2).SegmentIndex(), 1);
}

TEST(SentenceContextTest, ElidedWordsJoinTheNextWord) {
    TSentence s(LangFrench);
    s.Add(MakeWord("the", "l'", 9, 1, LangFrench));
    s.Add(MakeWord("man", "homme", 1, 2, LangFrench));
    // The two nodes come out as one piece without a blank, because the first ends in an
    // apostrophe.
    EXPECT_EQ(s.Write(), (Strings{"l'homme"}));
}

TEST(SentenceContextTest, LanguageWritingHelpers) {
    struct Case {
        int32_t language;
        const char* word;
        const char* expected;
    };
    // Spanish address forms are matched whatever their case, so "VD" becomes "usted"; other words
    // come back unchanged, and so does "Ud" under English.
    const Case address[] = {
        {LangSpanish, "Ud", "usted"},   {LangSpanish, "VD", "usted"},
        {LangSpanish, "usted", "usted"}, {LangSpanish, "Uds", "ustedes"},
        {LangSpanish, "di", "d\xED"},    {LangSpanish, "casa", "casa"},
        {LangEnglish, "Ud", "Ud"},
    };
    for (const Case& c : address)
        EXPECT_EQ(AnalyserWord(c.word, qztest::SourceWritings().Of(c.language)), c.expected) << c.word;
    CStringDyn text("x");
    // The mark is put in front of the text passed in. With both "?" and "!" at the end, the
    // exclamation mark decides.
    OpeningMarkFor(LangSpanish, "?!", text);
    EXPECT_EQ(text, "\xA1x");
    // The text is set anew because the call above changed it; French must then leave it as it is.
    text = "x";
    OpeningMarkFor(LangFrench, "?", text);
    EXPECT_EQ(text, "x");
}

} // namespace
