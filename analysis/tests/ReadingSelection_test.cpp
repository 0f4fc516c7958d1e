// Keeping and ordering the readings of a word by how its case and accents
// fit the word as written.

#include <gtest/gtest.h>

#include "analysis/CompoundPair.h"
#include "analysis/tests/LookupFixture.h"
#include "model/DictWordHandle.h"

using namespace qztest;

namespace {

struct TCase {
    const char* word;
    uint8_t firstWord;
    const char* spellings; // the texts of the readings kept, in order; "-" for none
};

void RunCases(CLookupFixture& fixture, const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.firstWord ? " (first word)" : ""));
        const bool known = fixture->IsKnown(c.word, c.firstWord, 0);
        EXPECT_EQ(fixture->Status(), 0);
        EXPECT_EQ(known ? Readings(fixture->ScratchEntry()) : "-", c.spellings);
    }
}

TEST(ReadingSelectionTest, CaseOfTheWordChoosesAndOrdersTheReadings) {
    CLookupFixture english(1000, 1001,
                           "word Bill | 1 | 0 | Guillermo\n"
                           "word bill | 1 | 1 | factura\n"
                           "word Us | 1 | 0 | Nosotros\n"
                           "word us | 2 | 0 | nos\n"
                           "word US | 1 | 0 | EE. UU.\n"
                           "word Paris | 1 | 0 | Par\xEDs\n");
    RunCases(english, {
                          // Inside a sentence a capital keeps only the capitalised reading.
                          {"Bill", 0, "Bill=Guillermo/1"},
                          // As the first word it keeps both, the capitalised one first.
                          {"Bill", 1, "Bill=Guillermo/1; bill=factura/1"},
                          {"bill", 0, "bill=factura/1"},
                          {"BILL", 0, "bill=factura/1; Bill=Guillermo/1"},
                          // Capitals: mixed, then lower case, then capitalised readings.
                          {"US", 0, "US=EE. UU./1; us=nos/2; Us=Nosotros/1"},
                          // A small word keeps no capitalised reading.
                          {"paris", 0, "-"},
                          {"PARIS", 0, "Paris=Par\xEDs/1"},
                      });
}

TEST(ReadingSelectionTest, GermanTakesCapitalisedReadingsForSmallWordsAndVerbsForCapitals) {
    CLookupFixture german(1002, 1000,
                          "word Essen | 1 | 0 | food\n"
                          "word essen | 3 | 0 | eat\n"
                          "word Berlin | 1 | 0 | Berlin\n");
    RunCases(german, {
                         // The verb written small counts as capitalised.
                         {"Essen", 0, "Essen=food/1; essen=eat/3"},
                         {"essen", 0, "essen=eat/3"},
                         {"berlin", 0, "Berlin=Berlin/1"},
                     });
}

TEST(ReadingSelectionTest, AccentsOfTheWordChooseTheReadings) {
    CLookupFixture french(1003, 1000,
                          "word c\xF4te | 1 | 0 | coast\n"
                          "word cot\xE9 | 4 | 0 | rated\n"
                          "word \xC9tat | 1 | 0 | state\n"
                          "word Etat | 1 | 0 | plain state\n"
                          "word \xE9t\xE9 | 1 | 0 | summer\n");
    RunCases(french, {
                         // Written without accents: every accented reading fits.
                         {"cote", 0, "c\xF4te=coast/1; cot\xE9=rated/4"},
                         // An accent written must be there.
                         {"c\xF4te", 0, "c\xF4te=coast/1"},
                         {"cot\xE9", 0, "cot\xE9=rated/4"},
                         // A capital that lost its accent: the exact reading first.
                         {"Etat", 0, "Etat=plain state/1; \xC9tat=state/1"},
                         {"\xC9tat", 0, "\xC9tat=state/1"},
                         {"ete", 0, "\xE9t\xE9=summer/1"},
                         {"\xE9te", 0, "\xE9t\xE9=summer/1"},
                         // A capitalised word inside the sentence that only fits
                         // without its accents is a name; first in the sentence
                         // it may still be a word written without them.
                         {"Cote", 0, "-"},
                         {"Cote", 1, "c\xF4te=coast/1; cot\xE9=rated/4"},
                         {"Ete", 0, "-"},
                     });
}

TEST(ReadingSelectionTest, TakenReadingsAreSpeltAsTheyFit) {
    CLookupFixture french(1003, 1000, "word c\xF4te | 1 | 0 | coast\n");
    ASSERT_TRUE(french->IsKnown("cote", 0, 0));
    EXPECT_EQ(Spellings(french->ScratchEntry()), "c\xF4te");
    EXPECT_EQ(S(french->ScratchEntry().KeyText()), "cote");
}

TEST(ReadingSelectionTest, AlternativeFormsMarkTheFormsThatFit) {
    CLookupFixture english(1000, 1001, "word run | 3 | 0 | correr\n");
    // An entry built by hand: one reading with two alternative forms, in
    // form slots 1 and 2, and a phrase reading with a note.
    CLookupEntryHandle entry(1000, 1001);
    CDictWordHandle reading = Reading("run", 3, "correr");
    reading.DictAttrListRef().Add(Alternative("ran", 1, 3));
    reading.DictAttrListRef().Add(Alternative("runs", 2, 1));
    ASSERT_TRUE(entry.AddWord(reading));
    ASSERT_TRUE(entry.AddWord(Reading("run", 11, "a la carrera", "on the run")));
    ASSERT_TRUE(english->SelectByCaseAndAccents(0, CLangString("ran", 1000), entry));
    ASSERT_EQ(entry.WordCount(), 2);
    // The reading takes the spelling of its alternative that fits, and the
    // phrase reading after it the same.
    EXPECT_EQ(S(entry.WordAt(0)->Text()), "ran");
    EXPECT_EQ(S(entry.WordAt(1)->Text()), "ran");
    EXPECT_TRUE(entry.WordHasNote(1));
    // Only the form of the alternative that fitted is marked.
    EXPECT_EQ(entry.WordMorphByte(0, 1), 1u << 2);
    EXPECT_EQ(entry.WordMorphByte(0, 2), 0);

    CLookupEntryHandle none(1000, 1001);
    ASSERT_TRUE(none.AddWord(reading));
    // Letters are not compared, accents are: a written accent must be there.
    EXPECT_FALSE(english->SelectByCaseAndAccents(0, CLangString("r\xE1n", 1000), none));
    EXPECT_EQ(none.WordCount(), 0);
}

TEST(ReadingSelectionTest, FormsFoundWithoutAccentsGiveWayToTheFormAsWritten) {
    CLookupFixture spanish(1001, 1000, "word comprar | 3 | 0 | buy\n");
    // The look-up found "compre" by its key without accents as two forms of
    // "comprar": the preterite "compr\xE9" (slot 5) and the subjunctive
    // "compre" (slot 3); the forms' mask holds both.
    CDictWordHandle reading = Reading("comprar", 3, "buy");
    reading.DictAttrListRef().Add(Alternative("compr\xE9", 5, 1));
    reading.DictAttrListRef().Add(Alternative("compre", 3, 1));
    reading.DictAttrListRef().Add(Alternative("compre", 3, 3));
    reading.MorphMaskRef().OrMask(5, 1);
    reading.MorphMaskRef().OrMask(3, 5);
    const struct {
        const char* word;
        const char* text;
        uint8_t slot3;
        uint8_t slot5;
    } cases[] = {
        // Written as the subjunctive: only the subjunctive forms stay.
        {"compre", "compre", 5, 0},
        {"compr\xE9", "compr\xE9", 0, 1},
    };
    for (const auto& c : cases) {
        CLookupEntryHandle entry(1001, 1000);
        ASSERT_TRUE(entry.AddWord(reading));
        ASSERT_TRUE(spanish->SelectByCaseAndAccents(0, CLangString(c.word, 1001), entry));
        ASSERT_EQ(entry.WordCount(), 1) << c.word;
        EXPECT_EQ(S(entry.WordAt(0)->Text()), c.text) << c.word;
        EXPECT_EQ(entry.WordMorphByte(0, 3), c.slot3) << c.word;
        EXPECT_EQ(entry.WordMorphByte(0, 5), c.slot5) << c.word;
    }
    // Written without any accent where no form is spelt so: every form
    // that the accents allow stays.
    CDictWordHandle preterite = Reading("comer", 3, "eat");
    preterite.DictAttrListRef().Add(Alternative("com\xED", 5, 1));
    preterite.MorphMaskRef().OrMask(5, 1);
    CLookupEntryHandle entry(1001, 1000);
    ASSERT_TRUE(entry.AddWord(preterite));
    ASSERT_TRUE(spanish->SelectByCaseAndAccents(0, CLangString("comi", 1001), entry));
    EXPECT_EQ(entry.WordMorphByte(0, 5), 1);
}

TEST(ReadingSelectionTest, PartsOfAWordAreChosenOneByOne) {
    CLookupFixture portuguese(1005, 1000, "word porta | 1 | 0 | door\n");
    // A word written as two parts whose second part has no reading: it
    // gets a default reading that stands for itself, so the part is never
    // lost from the translation (German would give up).
    CLookupEntryHandle entry(1005, 1000);
    ASSERT_TRUE(entry.AddWord(Reading("porta", 1, "door")));
    ASSERT_TRUE(entry.AddWord(Reading("Xyz", 1, "xyz")));
    TCompoundPair first;
    first.bytes = {0, 5, 0, 4, 0, 1, 0, 0};
    TCompoundPair second;
    second.bytes = {6, 3, 5, 3, 1, 1, 1, 0};
    ASSERT_TRUE(entry.AddPair(first.ToIntPair().first, first.ToIntPair().second));
    ASSERT_TRUE(entry.AddPair(second.ToIntPair().first, second.ToIntPair().second));
    ASSERT_TRUE(portuguese->SelectByCaseAndAccents(0, CLangString("porta-xyz", 1005), entry));
    EXPECT_EQ(Readings(entry), "porta=door/1; xyz=xyz/0");
    ASSERT_EQ(entry.PairCount(), 2);
    const TCompoundPair kept = TCompoundPair::FromIntPair(entry.PairAt(1));
    EXPECT_EQ(kept.Position(), 6);
    EXPECT_EQ(kept.FirstReading(), 1);
    EXPECT_EQ(kept.ReadingCount(), 1);
}

TEST(ReadingSelectionTest, AccentPatternMatches) {
    const struct {
        const char* reading;
        const char* word;
        bool mask;
        bool exceptFirst;
    } cases[] = {
        {"^   ", "    ", true, true},   {"^   ", "^   ", true, false},
        {"    ", "^   ", false, false}, {" '  ", "    ", true, false},
        {"^'  ", " '  ", true, true},   {"^   ", "   ", false, false},
        {"", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.reading + "] [" + c.word + "]");
        EXPECT_EQ(MatchesAccentMask(c.reading, c.word), c.mask);
        EXPECT_EQ(MatchesAccentMaskExceptFirst(c.reading, c.word), c.exceptFirst);
    }
}

} // namespace
