// The word analyser's word objects: candidate units and the attributes the
// rules test, over real dictionaries.

#include <gtest/gtest.h>

#include <vector>

#include "analysis/PhraseReadingList.h"
#include "analysis/tests/LookupFixture.h"
#include "model/NodeRef.h"
#include "model/NodeWord.h"
#include "model/TransUnitHandle.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "model/FileEntry.h"
#include "platform/os/tests/ScratchDir.h"
#include "storage/DictionaryFile.h"

using namespace qztest;

namespace {

// The word object as its units, then the attributes set on it beyond the
// word's own text: C (Capitalized), A (AllCaps), U (UnknownWord),
// L (LiteralWord), and W (Word) when it differs from the first unit's text.
std::string Describe(const CNodeWord& word) {
    std::string s = S(word.DebugText());
    if (s.find("Compound(") != std::string::npos)
        s += " W=" + S(word.GetAttr(CNodeRef(), 0).ToText());
    const struct {
        uint16_t id;
        const char* name;
        bool text;
    } attrs[] = {{10, "C", false}, {11, "A", false}, {60, "U", false}, {61, "L", true}};
    for (const auto& a : attrs) {
        const CAttrValue value = word.GetAttr(CNodeRef(), a.id);
        if (value.Kind() == 0) continue;
        s += std::string(" ") + a.name;
        if (a.text)
            s += "=" + S(value.ToText());
        else if (value.ToInt() != 1008)
            s += "?";
    }
    return s;
}

std::string Describe(const CNodeWordArray& words) {
    std::string s;
    for (uint32_t i = 0; i < words.GetCount(); ++i)
        s += (i ? " | " : "") + Describe(words.GetAt(i));
    return s;
}

// Stands in for the sentence's list of phrase records: the left side of a
// pattern is the text before ":", and every record is kept as its pattern.
class CPhraseListDouble : public CPhraseReadingList {
public:
    CStringDyn LeftText(int32_t, const CStringDyn&, uint8_t, uint8_t,
                        const CStringDyn& pattern) override {
        uint16_t colon = 0;
        return pattern.FindChar(':', colon) ? " " + pattern.Mid(0, colon) + " " : CStringDyn();
    }
    void Append(int32_t, const CStringDyn& root, uint8_t pofs, uint8_t, const CStringDyn& pattern,
                const CNodeWord& word) override {
        records.push_back(S(root) + "/" + std::to_string(pofs) + " " + S(pattern) + " " +
                          S(word.DebugText()));
    }
    std::vector<std::string> records;
};

const char* const kEnglish = "word the | 9 | 0 | el\n"
                             "word a | 9 | 0 | un\n"
                             "word house | 1 | 1 | casa\n"
                             "word can | 3 | 0 | poder\n"
                             "word can | 1 | 1 | lata\n"
                             "word not | 5 | 0 | no\n"
                             "word 256 | 20 | 0 | doscientos cincuenta y seis\n"
                             "word kick | 1 | 1 | patada\n"
                             "word kick | 3 | 0 | estirar la pata | | | kick the bucket\n"
                             "word kick | 1 | 0 | dar la lata | | | kick up a fuss\n"
                             "word by | 6 | 0 | por | | | by and large\n";

struct TWordCase {
    const char* word;
    uint8_t firstWord;
    const char* objects;
};

TEST(WordAnalyzerTest, WordsBecomeWordObjects) {
    CLookupFixture english(1000, 1001, kEnglish);
    const TWordCase cases[] = {
        {"house", 0, "Word(Unknown((house, casa), 0)) L=house"},
        // A capital that only starts the sentence is no capital.
        {"The", 0, "Word(Unknown((the, el), 0)) C L=The"},
        {"The", 1, "Word(Unknown((the, el), 0)) L=The"},
        {"A", 0, "Word(Unknown((a, un), 0)) C A L=A"},
        {"A", 1, "Word(Unknown((a, un), 0)) L=A"},
        // Unknown words are literal nouns.
        {"Smith", 0, "Word(Unknown((Smith, Smith), 0)) C U"},
        {"xyz", 0, "Word(Unknown((xyz, xyz), 0)) U"},
        // Numbers, by their digits: 256 too, although its low byte is 0.
        {"1994", 0, "Word(Unknown((1994, 1994), 0)) C A L=1994"},
        {"256", 0, "Word(Unknown((256, 256), 0)) C A L=256"},
        {"-3", 0, "Word(Unknown((-3, -3), 0)) C A L=-3"},
        {"12th", 0, "Word(Unknown((12th, 12th), 0)) C L=12th"},
        // A contraction gives one object per part, each with its text as
        // written (which phrase patterns meet); the whole word is not added.
        {"can't", 0, "Word(Unknown((can, poder), 0)) L=can | Word(Unknown((not, no), 0)) L=not"},
        {"CAN'T", 0, "Word(Unknown((can, poder), 0)) C A L=CAN | Word(Unknown((not, no), 0)) A L=not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.firstWord ? " (first word)" : ""));
        EXPECT_EQ(Describe(english->AnalyzeWord(c.word, c.firstWord, kNoPhraseList)), c.objects);
        EXPECT_EQ(english->Status(), 0);
        // Words that need no split give the same object word by word.
        if (std::string(c.word).find('\'') != std::string::npos) continue;
        EXPECT_EQ(Describe(english->LookupWord(CStringDyn(c.word), c.firstWord,
                                                   static_cast<CPhraseReadingList*>(nullptr))),
                      c.objects);
    }
}

// A user dictionary of the keyed store beside the general dictionary: its
// words are found through the set like the general ones.
TEST(WordAnalyzerTest, AUserDictionaryFileAddsItsWords) {
    CLookupFixture english(1000, 1001, kEnglish);
    qztest::ScratchDir dir;
    std::unique_ptr<CDictionaryBase> user(new CDictionaryFile(
        1000, 1001, CStringDyn((dir / "MINE").c_str()), CDictionaryFile::ModeCreate, "Mine"));
    ASSERT_EQ(user->GetError(), 0);
    CFileEntryHandle entry(new CFileEntry(1, 1000, 1001));
    ASSERT_TRUE(entry.AddWord(MakeDictWord("grok", 3, 0, NoFormsMask(), CFeatureSet(), "entender",
                                           CStringDyn(), CStringDyn())));
    ASSERT_TRUE(user->WriteEntry(entry));
    ASSERT_TRUE(english.Set().Add(user, "MINE", CDictionarySet::KindUser));
    EXPECT_EQ(Describe(english->AnalyzeWord("grok", 0, kNoPhraseList)),
              "Word(Unknown((grok, entender), 0)) L=grok");
    EXPECT_EQ(Describe(english->AnalyzeWord("house", 0, kNoPhraseList)),
              "Word(Unknown((house, casa), 0)) L=house");
}

TEST(WordAnalyzerTest, PronounsCutOffAVerbBecomeWordsOfTheirOwn) {
    const struct {
        int32_t language;
        const char* dictionary;
        const char* word;
        const char* objects;
    } cases[] = {
        {1004,
         "word da | 3 | 0 | give\nword mi | 14 | 0 | me\nword mi | 1 | 0 | E note\n",
         // Only the personal-pronoun units of a pronoun stay.
         "dammi", "Word(Unknown((da, give), 0)) L=dammi | Word((mi, me))"},
        {1001,
         "word di | 3 | 0 | say\nword me | 14 | 0 | me\nword lo | 14 | 0 | it\n"
         "word lo | 9 | 0 | the\n",
         "d\xEDmelo",
         "Word(Unknown((di, say), 0)) L=d\xEDmelo | Word(Unknown((me, me), 0)) | Word((lo, it))"},
        // A pronoun that no dictionary knows is left out.
        {1001, "word di | 3 | 0 | say\nword me | 14 | 0 | me\n", "d\xEDmelo",
         "Word(Unknown((di, say), 0)) L=d\xEDmelo | Word(Unknown((me, me), 0))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        CLookupFixture fixture(c.language, 1000, c.dictionary);
        EXPECT_EQ(Describe(fixture->AnalyzeWord(c.word, 0, kNoPhraseList)), c.objects);
    }
}

TEST(WordAnalyzerTest, ACompoundIsOneCompoundUnit) {
    CLookupFixture german(1002, 1001,
                          "word Leben | 1 | 0 | vida\nword Versicherung | 1 | 0 | seguro\n");
    const CNodeWordArray words = german->AnalyzeWord("Lebensversicherung", 0, kNoPhraseList);
    ASSERT_EQ(words.GetCount(), 1u);
    const CNodeWord& word = words.GetAt(0);
    ASSERT_EQ(word.CandidateCount(), 1u);
    EXPECT_TRUE(word.Candidate(0).IsCompound());
    EXPECT_EQ(word.Candidate(0).PartCount(), 2);
    EXPECT_EQ(S(word.GetAttr(CNodeRef(), CWordAnalyzer::kAttrWord).ToText()), "Lebensversicherung");
    EXPECT_EQ(S(word.GetAttr(CNodeRef(), CWordAnalyzer::kAttrLiteralWord).ToText()),
              "Lebensversicherung");
}

TEST(WordAnalyzerTest, PhraseReadingsGoToThePhraseList) {
    CLookupFixture english(1000, 1001, kEnglish);
    CPhraseListDouble phrases;
    const CNodeWord kick = english->LookupWord(CStringDyn("kick"), 0, &phrases);
    // The plain reading is the word's only candidate; each phrase reading
    // is a phrase record, a verb's with the part of speech of a verb, so
    // that its verb may stand in any of its forms.
    EXPECT_EQ(Describe(kick), "Word(Unknown((kick, patada), 0)) L=kick");
    ASSERT_EQ(phrases.records.size(), 2u);
    EXPECT_EQ(phrases.records[0],
              "kick/3 kick the bucket:estirar la pata Word(Unknown((kick, estirar la pata), 0))");
    EXPECT_EQ(phrases.records[1],
              "kick/11 kick up a fuss:dar la lata Word(Unknown((kick, dar la lata), 0))");
    // The scratch entry now shows the phrase as the reading's root.
    EXPECT_EQ(S(english->ScratchEntry().WordRoot(2)), "kick up a fuss");

    // A word whose only reading is a phrase is a literal of its key text.
    const CNodeWord by = english->LookupWord(CStringDyn("by"), 0, &phrases);
    EXPECT_EQ(Describe(by), "Word(Unknown((by, by), 0)) L=by");
    EXPECT_EQ(phrases.records.size(), 3u);
    // Without a list the phrases are ignored.
    EXPECT_EQ(Describe(english->LookupWord(CStringDyn("kick"), 0,
                                           static_cast<CPhraseReadingList*>(nullptr))),
              "Word(Unknown((kick, patada), 0)) L=kick");
}

TEST(WordAnalyzerTest, AHandleWithoutAnalyserAnswersEmpty) {
    CWordAnalyzerRef none;
    EXPECT_FALSE(none.IsKnown("house", 0, 0));
    EXPECT_TRUE(none.LookupWord("house", 0, 0).IsEmpty());
}

} // namespace
