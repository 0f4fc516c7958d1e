// A word as it stands in a text is traced back to its entry in the
// dictionary set of the direction: by undoing the change rules of the
// language's table when the set has no index of forms, and through the
// index items when it has one.

#include <gtest/gtest.h>

#include "langmods/LanguageInflectors.h"
#include "langmods/tests/InflectionFixture.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "storage/DictionarySet.h"
#include "storage/EntryRecordFormat.h"

namespace {

using qztest::CLanguageInflector;
using qztest::CWordListDictionary;
using qztest::Roots;
using qztest::S;

struct TTraceCase {
    int32_t language;
    const char* source;
    const char* text;     // as it stands in the text
    const char* headword; // the entry it comes from
    uint8_t pofs;
    uint8_t inflectionClass;
    uint8_t maskByte; // the form it is
    uint8_t formBit;
};

// A dictionary set holding the headword among a few others.
std::unique_ptr<CDictionarySet> SetWith(const TTraceCase& c,
                                        const std::vector<CWordListDictionary::TReading>& more,
                                        CWordListDictionary** member = nullptr) {
    auto set = std::make_unique<CDictionarySet>(c.language, c.language == 1000 ? 1001 : 1000);
    auto words = std::make_unique<CWordListDictionary>(c.language);
    words->Put({c.headword, c.pofs, c.inflectionClass});
    for (const auto& reading : more) words->Put(reading);
    if (member) *member = words.get();
    std::unique_ptr<CDictionaryBase> owned(std::move(words));
    EXPECT_TRUE(set->Add(owned, "words.cds", CDictionarySet::KindGeneral));
    return set;
}

// The entry's word with the headword as root, and whether it carries the form.
void ExpectTracedTo(const CLexEntryHandle& entry, const TTraceCase& c) {
    bool seen = false;
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        if (S(entry.WordRoot(i)) != c.headword || entry.WordPofS(i, false) != c.pofs) continue;
        seen = true;
        EXPECT_NE(entry.WordMorphByte(i, c.maskByte) & (1u << (c.formBit - 1)), 0u)
            << c.text << ": mask byte " << int(c.maskByte);
        CDictWordHandle word(*entry.WordAt(i));
        const CTaggedTextArray forms = word.DictAttrListRef();
        bool listed = false;
        for (uint32_t k = 0; k < forms.GetCount(); ++k)
            listed |= forms.GetAt(k).tag1 == c.maskByte && forms.GetAt(k).tag2 == c.formBit;
        EXPECT_TRUE(listed) << c.text << ": the matched forms lack the form";
    }
    EXPECT_TRUE(seen) << c.text << " gave " << Roots(entry);
}

const TTraceCase kCases[] = {
    {1000, "english.txt", "houses", "house", 1, 1, 1, 2},
    {1000, "english.txt", "went", "go", 3, 41, 1, 3},
    {1000, "english.txt", "stopped", "stop", 3, 3, 1, 3},
    {1000, "english.txt", "cities", "city", 1, 3, 1, 2},
    {1000, "english.txt", "children", "child", 1, 8, 1, 2},
    {1000, "english.txt", "better", "good", 4, 5, 1, 2},
    {1001, "spanish.txt", "habl\xF3", "hablar", 3, 1, 3, 3},
    {1001, "spanish.txt", "pienso", "pensar", 3, 4, 2, 1},
    {1001, "spanish.txt", "j\xF3venes", "joven", 1, 7, 1, 3},
    {1001, "spanish.txt", "fui", "ir", 3, 64, 3, 1},
    {1001, "spanish.txt", "tengo", "tener", 3, 60, 2, 1},
    {1002, "german.txt", "f\xE4ngt", "fangen", 3, 10, 2, 3},
    {1002, "german.txt", "kann", "k\xF6nnen", 3, 100, 2, 1},
    {1002, "german.txt", "H\xE4user", "Haus", 1, 9, 6, 1},
    {1002, "german.txt", "sprach", "sprechen", 3, 11, 5, 3},
    {1002, "german.txt", "gemacht", "machen", 3, 1, 1, 2},
    {1002, "german.txt", "gefangen", "fangen", 3, 10, 1, 2},
    {1002, "german.txt", "gegessen", "essen", 3, 29, 1, 2},
    {1002, "german.txt", "geschrieben", "schreiben", 3, 18, 1, 2},
    {1002, "german.txt", "geflogen", "fliegen", 3, 38, 1, 2},
    {1002, "german.txt", "gefunden", "finden", 3, 19, 1, 2},
    {1002, "german.txt", "schrieb", "schreiben", 3, 18, 5, 1},
    {1002, "german.txt", "verbogen", "verbiegen", 3, 38, 1, 2},
    {1003, "french.txt", "ach\xE8te", "acheter", 3, 8, 2, 1},
    {1003, "french.txt", "journaux", "journal", 1, 2, 1, 3},
    {1004, "italian.txt", "finisco", "finire", 3, 4, 2, 1},
    {1004, "italian.txt", "amici", "amico", 1, 5, 1, 3},
    {1005, "portuguese.txt", "can\xE7\xF5" "es", "can\xE7\xE3o", 1, 2, 1, 3},
    {1005, "portuguese.txt", "tenho", "ter", 3, 37, 2, 1},
};

TEST(TraceBack, UndoingTheChangeRulesFindsTheEntry) {
    for (const TTraceCase& c : kCases) {
        auto set = SetWith(c, {{"hose", 1, 1}, {"habla", 1, 1}});
        CLanguageInflector inflector(c.language, c.source, set.get());
        CLookupEntryHandle entry(c.language, set->TargetLanguage());
        const CStringDyn folded = FoldedEntryKey(c.text, c.language);
        EXPECT_TRUE(inflector->LookUpDerivedEntries(folded, entry)) << c.text;
        ExpectTracedTo(entry, c);
    }
}

TEST(TraceBack, AWordTracedAgainFindsWhatTheDictionaryHoldsThen) {
    // The second look-up of each word answers as the first; a headword added
    // in between is found the next time the word is traced.
    for (const TTraceCase& c : kCases) {
        CWordListDictionary* member = nullptr;
        auto set = SetWith({c.language, c.source, c.text, "zzzz", 1, 1, 1, 1}, {}, &member);
        CLanguageInflector inflector(c.language, c.source, set.get());
        const CStringDyn folded = FoldedEntryKey(c.text, c.language);
        CLookupEntryHandle before(c.language, set->TargetLanguage());
        EXPECT_FALSE(inflector->LookUpDerivedEntries(folded, before)) << c.text;
        member->Put({c.headword, c.pofs, c.inflectionClass});
        CLookupEntryHandle first(c.language, set->TargetLanguage());
        EXPECT_TRUE(inflector->LookUpDerivedEntries(folded, first)) << c.text;
        ExpectTracedTo(first, c);
        CLookupEntryHandle again(c.language, set->TargetLanguage());
        EXPECT_TRUE(inflector->LookUpDerivedEntries(folded, again)) << c.text;
        EXPECT_EQ(Roots(again), Roots(first)) << c.text;
    }
}

TEST(TraceBack, StrongParticiplesOfSeparableVerbs) {
    // The ge- stands behind the prefix: aufgeschrieben from aufschreiben.
    const TTraceCase c = {1002, "german.txt", "aufgeschrieben", "aufschreiben", 3, 18, 1, 2};
    auto set = std::make_unique<CDictionarySet>(1002, 1000);
    auto words = std::make_unique<CWordListDictionary>(1002);
    words->Put({c.headword, c.pofs, c.inflectionClass, CGermanInflector::kSeparable});
    std::unique_ptr<CDictionaryBase> owned(std::move(words));
    ASSERT_TRUE(set->Add(owned, "words.cds", CDictionarySet::KindGeneral));
    CLanguageInflector inflector(1002, c.source, set.get());
    CLookupEntryHandle entry(1002, 1000);
    EXPECT_TRUE(inflector->LookUpDerivedEntries(FoldedEntryKey(c.text, 1002), entry));
    ExpectTracedTo(entry, c);
}

TEST(TraceBack, SensesThatCannotGiveTheWordAreDropped) {
    // "saw" as the past of "see" (class 46) and as a noun of class 1: only
    // the verb gives "saw" from another headword; a noun "sea" is no candidate.
    const TTraceCase c = {1000, "english.txt", "saw", "see", 3, 46, 1, 3};
    auto set = SetWith(c, {{"see", 1, 1}});
    CLanguageInflector inflector(c.language, c.source, set.get());
    CLookupEntryHandle entry(1000, 1001);
    ASSERT_TRUE(inflector->LookUpDerivedEntries("SAW", entry));
    EXPECT_EQ(Roots(entry), "see/3;");
}

// A look-up whose entry cannot take the reading it found (the entry is
// full) does not answer the word as found.
TEST(TraceBack, AReadingTheEntryCannotTakeIsNotAnsweredAsFound) {
    const TTraceCase c = kCases[0];
    auto set = SetWith(c, {});
    CLanguageInflector inflector(c.language, c.source, set.get());
    CLookupEntryHandle entry(1000, 1001);
    const CDictWordHandle filler = MakeDictWord("filler", 1, 0, NoFormsMask(), CFeatureSet(),
                                                CStringDyn(), CStringDyn(), CStringDyn());
    while (entry.AddWord(filler)) {
    }
    ASSERT_EQ(entry.WordCount(), 255);
    EXPECT_FALSE(inflector->LookUpDerivedEntries("HOUSES", entry));

    CLookupEntryHandle room(1000, 1001);
    ASSERT_TRUE(inflector->LookUpDerivedEntries("HOUSES", room));
    ExpectTracedTo(room, c);
}

TEST(TraceBack, AWordNoRuleExplainsFindsNothing) {
    const TTraceCase c = {1000, "english.txt", "xyzzy", "house", 1, 1, 1, 1};
    auto set = SetWith(c, {});
    CLanguageInflector inflector(c.language, c.source, set.get());
    CLookupEntryHandle entry(1000, 1001);
    EXPECT_FALSE(inflector->LookUpDerivedEntries("XYZZY", entry));
    EXPECT_FALSE(inflector->LookUpDerivedEntries("", entry));
    EXPECT_EQ(entry.WordCount(), 0);
}

// A set whose dictionary has an index holding the given items for the
// case's text {headword, mask byte, form bit}.
std::unique_ptr<CDictionarySet> IndexedSetWith(
    const TTraceCase& c, std::initializer_list<std::tuple<const char*, uint8_t, uint8_t>> items,
    CWordListDictionary** member) {
    auto set = SetWith(c, {}, member);
    (*member)->SetHasIndex(true);
    for (const auto& [headword, maskByte, formBit] : items)
        (*member)->PutIndex(S(FoldedEntryKey(c.text, c.language)), headword, 0, maskByte, formBit);
    return set;
}

TEST(TraceBack, TheIndexNamesTheHeadwordAndItsForms) {
    const TTraceCase c = {1000, "english.txt", "went", "go", 3, 41, 1, 3};
    CWordListDictionary* words = nullptr;
    // The same headword twice is looked up once.
    auto set = IndexedSetWith(c, {{"go", 1, 3}, {"go", 1, 4}}, &words);
    CLanguageInflector inflector(c.language, c.source, set.get());
    CLookupEntryHandle entry(1000, 1001);
    const int before = words->lookUps;
    ASSERT_TRUE(inflector->LookUpDerivedEntries("WENT", entry));
    ExpectTracedTo(entry, c);
    EXPECT_EQ(words->lookUps - before, 1);
    // A form the index names that the word is not ("gone") is not kept.
    EXPECT_EQ(entry.WordMorphByte(0, 1), 1u << 2);
}

TEST(TraceBack, EnglishWordsEndingInAnApostropheFindNothingThroughTheIndex) {
    const TTraceCase c = {1000, "english.txt", "houses'", "house", 1, 1, 1, 4};
    CWordListDictionary* words = nullptr;
    auto set = IndexedSetWith(c, {{"house", 1, 4}}, &words);
    CLanguageInflector inflector(c.language, c.source, set.get());
    CLookupEntryHandle entry(1000, 1001);
    EXPECT_FALSE(inflector->LookUpDerivedEntries("HOUSES'", entry));
}

TEST(TraceBack, DeclinedGermanParticiplesGiveAdjectiveSenses) {
    const struct {
        const char* text;      // as it stands in the text
        const char* headword;  // the verb
        uint8_t inflectionClass;
        const char* indexed;   // the participle the index names
        uint8_t formBit;       // of the participle: 2 past, 3 present
        const char* root;      // of the adjective sense; empty when none is added
        uint8_t maskByte;      // of the declined form
        uint8_t declinedBit;
        const char* tag;
    } cases[] = {
        {"lachende", "lachen", 1, "LACHEND", 3, "lachend", 1, 1, "GermAdjFromPresPart"},
        {"lachender", "lachen", 1, "LACHEND", 3, "lachend", 5, 1, "GermAdjFromPresPart"},
        {"lachendem", "lachen", 1, "LACHEND", 3, "lachend", 5, 3, "GermAdjFromPresPart"},
        {"gebrochenen", "brechen", 11, "GEBROCHEN", 2, "gebrochen", 1, 2, "GermAdjFromPastPart"},
        {"gebrochenes", "brechen", 11, "GEBROCHEN", 2, "gebrochen", 7, 1, "GermAdjFromPastPart"},
        // no adjective ending, or too short a text
        {"lachend", "lachen", 1, "LACHEN", 3, "", 0, 0, ""},
        {"le", "lachen", 1, "L", 3, "", 0, 0, ""},
        // the index names a finite form, not a participle
        {"lachte", "lachen", 1, "LACHT", 4, "", 0, 0, ""},
    };
    for (const auto& c : cases) {
        const TTraceCase trace = {1002, "german.txt", c.text, c.headword, 3, c.inflectionClass,
                                  1, c.formBit};
        CWordListDictionary* words = nullptr;
        auto set = SetWith(trace, {}, &words);
        words->SetHasIndex(true);
        words->PutIndex(c.indexed, c.headword, 0, c.formBit == 4 ? 2 : 1,
                        c.formBit == 4 ? 3 : c.formBit);
        CLanguageInflector inflector(1002, "german.txt", set.get());
        CLookupEntryHandle entry(1002, 1000);
        const bool adds = c.root[0] != '\0';
        EXPECT_EQ(inflector->LookUpDerivedEntries(FoldedEntryKey(c.text, 1002), entry), adds)
            << c.text;
        if (!adds) {
            EXPECT_EQ(entry.WordCount(), 0) << c.text;
            continue;
        }
        ASSERT_EQ(entry.WordCount(), 1) << c.text;
        CDictWordHandle word(*entry.WordAt(0));
        EXPECT_EQ(S(word.Root()), c.root);
        EXPECT_EQ(word.PofS(), 4);
        EXPECT_EQ(word.FormCode(), 1);
        EXPECT_EQ(S(word.Text()), c.text);
        EXPECT_TRUE(word.Attributes().Has(CStringDyn(c.tag))) << c.text;
        EXPECT_TRUE(word.Attributes().Has(CStringDyn("TPofS"))) << c.text;
        EXPECT_NE(word.MorphMask().GetByte(c.maskByte) & (1u << (c.declinedBit - 1)), 0u)
            << c.text;
        const CTaggedTextArray forms = word.DictAttrListRef();
        ASSERT_EQ(forms.GetCount(), 1u) << c.text;
        EXPECT_EQ(forms.GetAt(0).tag1, c.maskByte) << c.text;
        EXPECT_EQ(forms.GetAt(0).tag2, c.declinedBit) << c.text;
        EXPECT_EQ(S(forms.GetAt(0).text), c.text);
    }
}

TEST(TraceBack, AParticipleAdjectiveInTheDictionaryIsNotDerivedAgain) {
    const TTraceCase c = {1002, "german.txt", "lachende", "lachen", 3, 1, 1, 3};
    CWordListDictionary* words = nullptr;
    auto set = SetWith(c, {}, &words);
    words->SetHasIndex(true);
    words->PutIndex("LACHEND", "lachen", 0, 1, 3);
    CLanguageInflector inflector(1002, "german.txt", set.get());
    CLookupEntryHandle entry(1002, 1000);
    ASSERT_TRUE(entry.AddWord(MakeDictWord("lachend", 4, 1, NoFormsMask(), CFeatureSet(), "", "",
                                           "")));
    CStringDyn text = "LACHENDE";
    bool found = false;
    EXPECT_TRUE(inflector->AddDerivedSenses(text, entry, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(entry.WordCount(), 1);
    EXPECT_EQ(S(text), "LACHENDE");
}

} // namespace
