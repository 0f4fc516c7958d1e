// Splitting of contractions, elisions and fused words, one table per
// source language.

#include "analysis/ContractionSplitter.h"
#include "analysis/GermanContractions.h"
#include "lang/LanguageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies the text by index up to Length(), so the checks compare contents and a failure prints
// readable text. A zero byte inside the text would be copied as well and make the comparison with
// a literal fail.
std::string Str(const CStringDyn& s) {
    std::string out;
    for (uint16_t i = 0; i < s.Length(); ++i)
        out.push_back(s[i]);
    return out;
}

// One row holds a word with all that the call must give back for it. An empty literal means the
// part must come out empty. Null must not be used in a row, because the pointers go into
// std::string operations.
struct TSplitCase {
    const char* word;
    const char* part1;
    const char* part2;
    const char* part3;
    // The codes go by position, like the parts: "they'll" expects 0, 3, 0 because the 3 belongs to
    // "will", the second part. Refused words expect three zeros.
    uint8_t code1, code2, code3;
    // The answer can't be worked out from the parts. "n't" is split although its first part is
    // empty, and the Italian "gl'uomini" is refused although "uomini" stays in the third part.
    bool answer;
};

// The checks are EXPECT and not ASSERT, so a row that fails does not hide the result of the rows
// after it.
void CheckSplits(int32_t language, const TSplitCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const TSplitCase& c = cases[i];
        // The parts come in with text of an earlier call: every call starts
        // them afresh.
        CStringDyn p1("x"), p2("y"), p3("z");
        // No row expects 99 (the highest code in the tables is 14), so a code that the call
        // forgets to write shows up as a failure, for refused words too.
        uint8_t c1 = 99, c2 = 99, c3 = 99;
        const CStringDyn word(c.word);
        const bool answer = SplitContraction(language, word, p1, p2, p3, c1, c2, c3);
        // All rows share the same check lines, so without this trace a failure would not tell
        // which word it came from. It lasts until the end of the loop pass and covers the checks
        // below.
        SCOPED_TRACE(std::string("language ") + std::to_string(language) + ", word " + c.word);
        EXPECT_EQ(answer, c.answer);
        // The parts are compared for refused words as well, which pins down what is left in them
        // when the answer is false.
        EXPECT_EQ(Str(p1), c.part1);
        EXPECT_EQ(Str(p2), c.part2);
        EXPECT_EQ(Str(p3), c.part3);
        EXPECT_EQ(c1, c.code1);
        EXPECT_EQ(c2, c.code2);
        EXPECT_EQ(c3, c.code3);
        EXPECT_EQ(Str(word), c.word); // the caller's word is not touched
    }
}

// Takes the row count from the array type, so a table can grow without a count to keep in step.
// The call inside has three arguments and therefore reaches the overload above, not this one
// again.
template <std::size_t N> void CheckSplits(int32_t language, const TSplitCase (&cases)[N]) {
    CheckSplits(language, cases, N);
}

// The first part keeps the case of the word while the added word is lower case: "CAN'T" gives
// "CAN" and "not". "i'm" is an exception, as its pronoun comes back as a capital "I".
TEST(ContractionSplitterTest, English) {
    // The same ending can give different results. "'s" becomes "is" after "it", "us" after "let",
    // and stays "'s" after "John". "couldn't've" gives only "could" and "not"; its "'ve" appears
    // in no part.
    const TSplitCase cases[] = {
        {"Can't", "Can", "not", "", 3, 0, 0, true},
        {"CAN'T", "CAN", "not", "", 3, 0, 0, true},
        {"cannot", "can", "not", "", 3, 0, 0, true},
        {"won't", "will", "not", "", 3, 0, 0, true},
        {"What's", "What", "is", "", 0, 0, 0, true},
        {"it's", "it", "is", "", 0, 0, 0, true},
        {"there's", "there", "is", "", 0, 0, 0, true},
        {"I'm", "I", "am", "", 0, 0, 0, true},
        {"i'm", "I", "am", "", 0, 0, 0, true},
        {"I'd", "I", "'d", "", 0, 0, 0, true},
        {"he'd", "he", "'d", "", 0, 0, 0, true},
        {"o'd", "", "", "", 0, 0, 0, false},
        {"An", "A", "", "", 0, 0, 0, true},
        {"an", "a", "", "", 0, 0, 0, true},
        {"AN", "A", "", "", 0, 0, 0, true},
        {"don't", "do", "not", "", 0, 0, 0, true},
        {"Don't", "Do", "not", "", 0, 0, 0, true},
        {"n't", "", "not", "", 0, 0, 0, true},
        {"couldn't've", "could", "not", "", 0, 0, 0, true},
        {"they'll", "they", "will", "", 0, 3, 0, true},
        {"we're", "we", "are", "", 0, 0, 0, true},
        {"I've", "I", "have", "", 0, 0, 0, true},
        {"let's", "let", "us", "", 0, 0, 0, true},
        {"Let's", "Let", "us", "", 0, 0, 0, true},
        {"John's", "John", "'s", "", 0, 0, 0, true},
        {"house", "", "", "", 0, 0, 0, false},
        {"rock'n'roll", "", "", "", 0, 0, 0, false},
        // Only the plain apostrophe splits.
        {"can\x92t", "", "", "", 0, 0, 0, false},
        {"", "", "", "", 0, 0, 0, false},
    };
    CheckSplits(LangEnglish, cases);
}

// Capitals carry over to the first part only, so "DEL" gives "DE" and "el". An abbreviation is
// replaced by a single part: "vd" and "Vd" both give "Ud.", and "VD" gives "UD.".
TEST(ContractionSplitterTest, Spanish) {
    const TSplitCase cases[] = {
        {"Del", "De", "el", "", 0, 0, 0, true},
        {"DEL", "DE", "el", "", 0, 0, 0, true},
        {"del", "de", "el", "", 0, 0, 0, true},
        {"al", "a", "el", "", 0, 0, 0, true},
        {"conmigo", "con", "m\xED", "", 0, 0, 0, true},
        {"Contigo", "Con", "ti", "", 0, 0, 0, true},
        {"Vd", "Ud.", "", "", 0, 0, 0, true},
        {"vd", "Ud.", "", "", 0, 0, 0, true},
        {"VD", "UD.", "", "", 0, 0, 0, true},
        {"casa", "", "", "", 0, 0, 0, false},
        // The apostrophe split leaves the rest in part 3 although no rule
        // takes the word.
        {"l'agua", "", "", "agua", 0, 0, 0, false},
    };
    CheckSplits(LangSpanish, cases);
}

// Where the text goes depends on the kind of word. A fused word fills parts 1 and 2, as "numa"
// gives "em" and "uma", while an apostrophe word leaves part 2 empty and puts its rest in part 3.
TEST(ContractionSplitterTest, Portuguese) {
    // The codes hang on the whole word and not on the preposition found in it: "do" and "dessas"
    // both begin with "de", yet the first expects 6, 0 and the second 0, 0.
    const TSplitCase cases[] = {
        {"d'\xE1gua", "de", "", "\xE1gua", 0, 0, 0, true},
        {"D'\xC1vila", "De", "", "\xC1vila", 0, 0, 0, true},
        {"pelas", "por", "as", "", 6, 9, 0, true},
        {"no", "em", "o", "", 0, 0, 0, true},
        {"naquilo", "em", "aquilo", "", 6, 9, 0, true},
        {"naquele", "em", "aquele", "", 0, 0, 0, true},
        {"Ao", "A", "o", "", 6, 9, 0, true},
        {"AO", "A", "o", "", 6, 9, 0, true},
        {"Dele", "De", "ele", "", 6, 14, 0, true},
        {"do", "de", "o", "", 6, 0, 0, true},
        {"dessas", "de", "essas", "", 0, 0, 0, true},
        {"desses", "", "", "", 0, 0, 0, false},
        {"\xE0s", "a", "as", "", 0, 0, 0, true},
        {"\xC0quele", "A", "aquele", "", 0, 0, 0, true},
        {"comigo", "com", "mim", "", 0, 0, 0, true},
        {"conosco", "com", "n\xF3s", "", 0, 0, 0, true},
        {"numa", "em", "uma", "", 6, 9, 0, true},
        {"nalguns", "em", "alguns", "", 0, 0, 0, true},
        {"Doutra", "De", "outra", "", 0, 0, 0, true},
        {"dalguma", "de", "alguma", "", 0, 0, 0, true},
        {"casa", "", "", "", 0, 0, 0, false},
    };
    CheckSplits(LangPortuguese, cases);
}

// The rest after an apostrophe goes to part 2 here, not to part 3 as in Portuguese. What follows
// can decide the first part: "s'" becomes "si" before "il" and "ils", but "se" before "en".
TEST(ContractionSplitterTest, French) {
    // A "-t-" is dropped and the last pronoun goes to part 3. "a-t-il" gives "a", an empty part 2
    // and "il"; with two of them, "va-t-on-t-il" fills part 2 with "on" as well.
    const TSplitCase cases[] = {
        {"L'homme", "L'", "homme", "", 0, 0, 0, true},
        {"l'homme", "l'", "homme", "", 0, 0, 0, true},
        {"d'accord", "de", "accord", "", 0, 0, 0, true},
        {"J'ai", "Je", "ai", "", 0, 0, 0, true},
        {"c'est", "ce", "est", "", 0, 0, 0, true},
        {"n'est", "ne", "est", "", 0, 0, 0, true},
        {"m'a", "me", "a", "", 0, 0, 0, true},
        {"t'aime", "te", "aime", "", 0, 0, 0, true},
        {"Aujourd'hui", "", "", "", 0, 0, 0, false},
        {"lorsqu'il", "lorsque", "il", "", 0, 0, 0, true},
        {"qu'on", "que", "on", "", 0, 0, 0, true},
        {"Qu'il", "Que", "il", "", 0, 0, 0, true},
        {"s'ils", "si", "ils", "", 0, 0, 0, true},
        {"S'il", "Si", "il", "", 0, 0, 0, true},
        {"s'en", "se", "en", "", 0, 0, 0, true},
        {"au", "\xE0", "le", "", 0, 0, 0, true},
        {"AU", "\xC0", "le", "", 0, 0, 0, true},
        {"aux", "\xE0", "les", "", 0, 0, 0, true},
        {"des", "de", "les", "", 0, 0, 0, true},
        {"Du", "De", "le", "", 0, 0, 0, true},
        {"celui-ci", "", "", "", 0, 0, 0, false},
        {"celle-ci", "", "", "", 0, 0, 0, false},
        {"livre-ci", "livre", "ci", "", 0, 0, 0, true},
        {"celle-l\xE0", "celle", "l\xE0", "", 0, 0, 0, true},
        {"celui-l\xE0", "", "", "", 0, 0, 0, false},
        {"a-t-il", "a", "", "il", 0, 0, 0, true},
        {"-t-il", "", "", "il", 0, 0, 0, true},
        {"va-t-on-t-il", "va", "on", "il", 0, 0, 0, true},
        {"maison", "", "", "", 0, 0, 0, false},
    };
    CheckSplits(LangFrench, cases);
}

// The rest after the apostrophe may be in part 2 or part 3, depending on the word. "dell'uomo"
// needs all three parts, "un'amica" skips part 2, and "d'oro" has its rest in part 2.
TEST(ContractionSplitterTest, Italian) {
    // The word after the apostrophe can decide whether there is a split: "buon'amica" gives
    // "buona" and "amica", while "buon'uomo" is refused and leaves "uomo" in part 3.
    const TSplitCase cases[] = {
        {"dell'uomo", "di", "l'", "uomo", 0, 0, 0, true},
        {"Dell'anno", "Di", "l'", "anno", 0, 0, 0, true},
        {"nella", "in", "la", "", 0, 0, 0, true},
        {"glielo", "gliw", "lo", "", 0, 0, 0, true},
        {"col", "con", "il", "", 0, 0, 0, true},
        {"un'amica", "un'", "", "amica", 0, 0, 0, true},
        {"L'uomo", "L'", "", "uomo", 0, 0, 0, true},
        {"gl'italiani", "gli", "italiani", "", 14, 0, 0, true},
        {"gl'uomini", "", "", "uomini", 0, 0, 0, false},
        {"d'oro", "di", "oro", "", 6, 0, 0, true},
        {"m'ama", "mi", "ama", "", 0, 0, 0, true},
        {"s'alza", "si", "alza", "", 0, 0, 0, true},
        {"dov'\xE8", "dove", "", "\xE8", 0, 0, 0, true},
        {"tutt'altro", "tutt_", "", "altro", 0, 0, 0, true},
        {"buon'amica", "buona", "amica", "", 0, 0, 0, true},
        {"buon'uomo", "", "", "uomo", 0, 0, 0, false},
        {"quell'uomo", "quell'", "uomo", "", 0, 0, 0, true},
        {"degl'anni", "di", "gli", "anni", 0, 0, 0, true},
        {"anch'io", "anche", "io", "", 0, 0, 0, true},
        {"casa", "", "", "", 0, 0, 0, false},
    };
    CheckSplits(LangItalian, cases);
}

// The preposition comes first even where it stands last in the word, and it takes over the
// capital: "Wofür" gives "Für" and "was". For an infinitive, "zu" moves to the front and the verb
// is closed up, so "anzufangen" gives "zu" and "anfangen".
TEST(ContractionSplitterTest, German) {
    // Some literals are broken after a hex escape because the next letter, such as "b" or "c", is
    // itself a hex digit and would be read as part of the escape. Joining the pieces would change
    // the word.
    const TSplitCase cases[] = {
        {"Beim", "Bei", "dem", "", 0, 9, 0, true},
        {"BEIM", "BEI", "dem", "", 0, 9, 0, true},
        {"am", "an", "dem", "", 0, 9, 0, true},
        {"zur", "zu", "der", "", 0, 9, 0, true},
        {"\xFC"
         "bers",
         "\xFC"
         "ber",
         "das", "", 0, 9, 0, true},
        {"darauf", "auf", "es", "", 0, 9, 0, true},
        {"dar\xFC"
         "ber",
         "\xFC"
         "ber",
         "es", "", 0, 9, 0, true},
        {"worauf", "auf", "was", "", 0, 9, 0, true},
        {"Wof\xFCr", "F\xFCr", "was", "", 0, 9, 0, true},
        {"war's", "war", "es", "", 0, 9, 0, true},
        {"w\xE4r's", "w\xE4re", "es", "", 0, 9, 0, true},
        {"geht's", "", "", "s", 0, 0, 0, false},
        {"derselbe", "der", "selbe", "", 9, 0, 0, true},
        {"diejenigen", "die", "jenigen", "", 9, 0, 0, true},
        {"Dasselbe", "Das", "selbe", "", 9, 0, 0, true},
        {"dieselbe", "die", "selbe", "", 9, 0, 0, true},
        {"dennoch", "", "", "", 0, 0, 0, false},
        {"anzufangen", "zu", "anfangen", "", 0, 3, 0, true},
        // A capital first letter alone marks a noun, as the word is written.
        {"Anzufangen", "", "", "", 0, 0, 0, false},
        {"ANZUFANGEN", "ZU", "anfangen", "", 0, 3, 0, true},
        // "hinzu" is a prefix of its own: its "zu" marks no infinitive.
        {"hinzuf\xFCgen", "", "", "", 0, 0, 0, false},
        {"hinzuzuf\xFCgen", "zu", "hinzuf\xFCgen", "", 0, 3, 0, true},
        {"aufzutun", "zu", "auftun", "", 0, 3, 0, true},
        {"anzutun", "zu", "antun", "", 0, 3, 0, true},
        // The longest prefix is tried first.
        {"zur\xFC"
         "ckzukommen",
         "zu",
         "zur\xFC"
         "ckkommen",
         "", 0, 3, 0, true},
        {"anzug", "", "", "", 0, 0, 0, false},
        {"anzuge", "", "", "", 0, 0, 0, false},
        {"Haus", "", "", "", 0, 0, 0, false},
    };
    CheckSplits(LangGerman, cases);
}

// A word with an apostrophe is cut even for a language without rules of its own: "l'homme" is
// refused but leaves "homme" in part 3. Words without an apostrophe leave all parts empty.
TEST(ContractionSplitterTest, OtherLanguage) {
    const TSplitCase cases[] = {
        {"l'homme", "", "", "homme", 0, 0, 0, false},
        {"del", "", "", "", 0, 0, 0, false},
        {"cannot", "", "", "", 0, 0, 0, false},
    };
    CheckSplits(LangNone, cases);
}

// Calls the two German helpers directly, because they keep a different rule from SplitContraction:
// on failure they must not touch the parts, whereas SplitContraction starts them afresh.
TEST(GermanContractionsTest, SplitsLeavePartsAloneWhenTheyFail) {
    // In the article rows that pass, three letters stand before "selb" or "jenig", as in "des" and
    // "selben". "dojenige" has only two and is refused. The empty and one-letter words check that
    // input shorter than an article or prefix is refused too.
    const struct {
        bool zu; // SplitZuInfinitive, else SplitArticleDemonstrative
        const char* word;
        bool answer;
        const char* part1;
        const char* part2;
    } cases[] = {
        {false, "desselben", true, "des", "selben"},
        {false, "Derjenige", true, "Der", "jenige"},
        {false, "dojenige", false, "p", "q"},
        {false, "die", false, "p", "q"},
        {false, "d", false, "p", "q"},
        {false, "", false, "p", "q"},
        {false, "derselbejenige", false, "p", "q"}, // "jenig" comes first, at 9
        {true, "aufzuh\xF6ren", true, "zu", "aufh\xF6ren"},
        {true, "hinzuzuf\xFCgen", true, "zu", "hinzuf\xFCgen"},
        {true, "zu", false, "p", "q"},
        {true, "n", false, "p", "q"},
        {true, "", false, "p", "q"},
        {true, "gehen", false, "p", "q"},
        {true, "Anzufangen", false, "p", "q"}, // a capital first letter alone
    };
    for (const auto& c : cases) {
        // "p" and "q" are not the result of any successful row, so finding them afterwards shows
        // that the helper wrote nothing, not even an empty text.
        CStringDyn p1("p"), p2("q");
        const CStringDyn word(c.word);
        const bool answer =
            c.zu ? SplitZuInfinitive(word, p1, p2) : SplitArticleDemonstrative(word, p1, p2);
        // There is no trace in this loop, so each check adds the word to its own message.
        EXPECT_EQ(answer, c.answer) << c.word;
        EXPECT_EQ(Str(p1), c.part1) << c.word;
        EXPECT_EQ(Str(p2), c.part2) << c.word;
    }
}

} // namespace
