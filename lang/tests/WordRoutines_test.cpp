/*
 * Checks the routines that classify or rewrite a single word: gender by ending, numbers, reflexive
 * verbs, Spanish marks, contact with the next word, and case and accents. The tests are tables of
 * rows, each with an input, in most tables a language code, and the expected result. Most of the
 * routines change their arguments in place, so a row builds its own strings and masks before the
 * call. Text holds one Latin-1 byte per letter, which is why accented letters appear as hex
 * escapes.
 */
#include "lang/WordRoutines.h"

#include <gtest/gtest.h>

#include "lang/LanguageTable.h"

namespace {

// The language decides as much as the ending: "nube" is feminine by the French rule and not by the
// Spanish one, and "casa" is not feminine in English. In Portuguese a final "e" is not enough,
// since "crise" passes and "passe" does not. An empty word gives false.
TEST(WordRoutines, HasFeminineEnding) {
    struct Case {
        const char* word;
        int32_t language;
        bool feminine;
    } cases[] = {
        {"casa", LangSpanish, true},      {"libro", LangSpanish, false},
        {"ciudad", LangSpanish, true},    {"cancion", LangSpanish, true},
        {"nube", LangSpanish, false},     {"nube", LangFrench, true},
        {"chose", LangItalian, true},     {"cidade", LangPortuguese, true},
        {"viagem", LangPortuguese, true}, {"passe", LangPortuguese, false},
        {"crise", LangPortuguese, true},  {"na\xE7\xE3o", LangPortuguese, true},
        {"livro", LangPortuguese, false}, {"casa", LangEnglish, false},
        {"Frau", LangGerman, false},      {"", LangSpanish, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(HasFeminineEnding(CStringDyn(c.word), c.language), c.feminine);
    }
}

// The call rewrites the number's text as well as filling the masks. Ordinal endings are cut off,
// so "21st" becomes "21", and a Portuguese hour gets a colon, so "14h" becomes "14:00". "ah30" and
// "14h3x" stay as they are because both sides of the "h" must be digits.
TEST(WordRoutines, SetNumberForms) {
    struct Case {
        const char* text;
        int32_t language;
        const char* after;
        int byteIndex;      // byte of the first and third masks that changes
        // In French "1er" gains 1 and "1\xE8re" gains 2, while "2e" serves both genders and gains
        // 3, which is 1 + 2. Plural numbers such as "12" gain 12, which is 4 + 8.
        uint8_t bits;       // what it gains
        // Only the bare "1" gives 4 in this table; ordinals and larger numbers give 32.
        uint8_t secondBits; // byte 1 of the second mask
        // Set to 1 when an ordinal ending was removed from the text.
        uint8_t ordinal;
        // Set to 1 when the text was read as an hour and rewritten with a colon.
        uint8_t time;
    } cases[] = {
        {"1", LangEnglish, "1", 1, 1, 4, 0, 0},
        {"1", LangFrench, "1", 1, 3, 4, 0, 0},
        {"21st", LangEnglish, "21", 1, 2, 32, 1, 0},
        {"3rd", LangEnglish, "3", 1, 2, 32, 1, 0},
        {"12", LangEnglish, "12", 1, 2, 32, 0, 0},
        {"12", LangSpanish, "12", 1, 12, 32, 0, 0},
        {"12", LangGerman, "12", 4, 15, 32, 0, 0},
        {"1er", LangFrench, "1", 1, 1, 32, 1, 0},
        {"1\xE8re", LangFrench, "1", 1, 2, 32, 1, 0},
        {"2e", LangFrench, "2", 1, 3, 32, 1, 0},
        {"20", LangFrench, "20", 1, 12, 32, 0, 0},
        {"1\xBA", LangPortuguese, "1", 1, 1, 32, 1, 0},
        {"2\xAA", LangPortuguese, "2", 1, 2, 32, 1, 0},
        {"14h30", LangPortuguese, "14:30", 1, 12, 32, 0, 1},
        {"14h", LangPortuguese, "14:00", 1, 12, 32, 0, 1},
        {"9H15", LangPortuguese, "9:15", 1, 12, 32, 0, 1},
        {"ah30", LangPortuguese, "ah30", 1, 12, 32, 0, 0},
        {"14h3x", LangPortuguese, "14h3x", 1, 12, 32, 0, 0},
        {"12", LangNone, "12", 1, 0, 32, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.language);
        // The masks start at zero, so the bytes read back below hold just what the call added.
        CMorphMask first(0), second(0), third(0);
        CStringDyn text(c.text);
        uint8_t ordinal = 0, time = 0;
        SetNumberForms(first, second, third, text, c.language, ordinal, time);
        EXPECT_EQ(text, CStringDyn(c.after));
        EXPECT_EQ(first.GetByte(c.byteIndex), c.bits);
        EXPECT_EQ(third.GetByte(c.byteIndex), c.bits);
        EXPECT_EQ(second.GetByte(1), c.secondBits);
        EXPECT_EQ(ordinal, c.ordinal);
        EXPECT_EQ(time, c.time);
    }
    // German "1" fits every singular gender.
    CMorphMask first(0), second(0), third(0);
    // This case stands outside the table because it changes three bytes, and a row can name only
    // one.
    CStringDyn one("1");
    uint8_t ordinal = 0, time = 0;
    SetNumberForms(first, second, third, one, LangGerman, ordinal, time);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(first.GetByte(i), 15);
        EXPECT_EQ(third.GetByte(i), 15);
    }
    // Byte 4 is the one the German "12" fills in the table, so singular and plural forms must not
    // mix here.
    EXPECT_EQ(first.GetByte(4), 0);
}

// German is the only row that uses byte 5 of the morph mask and byte 4 of the second mask.
// LangNone adds nothing to any of the three.
TEST(WordRoutines, SetDefaultMorphMasks) {
    struct Case {
        int32_t language;
        uint8_t morph1, morph5, second1, second4, third1;
    } cases[] = {
        {LangEnglish, 3, 0, 3, 0, 36},
        {LangGerman, 15, 15, 15, 15, 36},
        {LangSpanish, 15, 0, 15, 0, 36},
        {LangPortuguese, 15, 0, 15, 0, 36},
        {LangNone, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CMorphMask second(0), third(0), morph(0);
        // The morph mask comes last in the call. All three arguments have the same type, so the
        // compiler would accept them in the wrong order.
        SetDefaultMorphMasks(second, third, morph, c.language);
        EXPECT_EQ(morph.GetByte(1), c.morph1);
        EXPECT_EQ(morph.GetByte(5), c.morph5);
        EXPECT_EQ(second.GetByte(1), c.second1);
        EXPECT_EQ(second.GetByte(4), c.second4);
        // Byte 5 of the second mask stays 0 even for German, whose morph mask holds 15 in that
        // byte.
        EXPECT_EQ(second.GetByte(5), 0);
        EXPECT_EQ(third.GetByte(1), c.third1);
    }
}

// The first routine measures a reflexive pronoun in front of the verb, and the second removes the
// reflexive wherever the language puts it. The French elided form is first written out, so
// "s'asseoir" becomes "se asseoir" and the length 3 counts bytes of the new text. "sichern" gives
// 0 because "sich" must be followed by a space.
TEST(WordRoutines, Reflexives) {
    struct PrefixCase {
        int32_t language;
        const char* text;
        // Counts the space after the pronoun too: "se " is 3 and "sich " is 5. 0 means that no
        // reflexive was found.
        uint16_t length;
        const char* after;
    } prefixes[] = {
        {LangFrench, "s'asseoir", 3, "se asseoir"},
        {LangFrench, "se laver", 3, "se laver"},
        {LangPortuguese, "se lavar", 3, "se lavar"},
        {LangGerman, "sich waschen", 5, "sich waschen"},
        {LangSpanish, "se lavar", 0, "se lavar"},
        {LangPortuguese, "s'asseoir", 0, "s'asseoir"},
        {LangGerman, "sichern", 0, "sichern"},
    };
    for (const PrefixCase& c : prefixes) {
        SCOPED_TRACE(c.text);
        CStringDyn text(c.text);
        EXPECT_EQ(ReflexivePrefixLength(c.language, text), c.length);
        EXPECT_EQ(text, CStringDyn(c.after));
    }

    // Removing the pronoun can mean restoring the infinitive: Italian "lavarsi" loses "si" and
    // gets its "e" back, giving "lavare". Portuguese accepts the pronoun on either side. English
    // is not handled by this routine; CEnglishModule::StripReflexive removes " oneself".
    struct StripCase {
        int32_t language;
        const char* text;
        bool stripped;
        const char* after;
    } strips[] = {
        {LangSpanish, "lavarse", true, "lavar"},
        {LangSpanish, "lavar", false, "lavar"},
        {LangGerman, "sich waschen", true, "waschen"},
        {LangFrench, "se laver", true, "laver"},
        {LangItalian, "lavarsi", true, "lavare"},
        {LangPortuguese, "lavar-se", true, "lavar"},
        {LangPortuguese, "se lavar", true, "lavar"},
        {LangEnglish, "wash oneself", false, "wash oneself"},
        {LangItalian, "lavare", false, "lavare"},
    };
    for (const StripCase& c : strips) {
        SCOPED_TRACE(c.text);
        CStringDyn text(c.text);
        EXPECT_EQ(StripReflexive(c.language, text), c.stripped);
        EXPECT_EQ(text, CStringDyn(c.after));
    }
}

// \xA1 and \xBF are the opening exclamation and question marks in Latin-1. They are added for
// Spanish only, and a sentence ending in a full stop gets neither.
TEST(WordRoutines, SpanishMarksAndWords) {
    struct MarkCase {
        int32_t language;
        const char* sentence;
        const char* target;
        const char* after;
    } marks[] = {
        {LangSpanish, "Come here!", "Ven aqu\xED!", "\xA1Ven aqu\xED!"},
        {LangSpanish, "Why?", "Por qu\xE9?", "\xBFPor qu\xE9?"},
        {LangSpanish, "Yes.", "S\xED.", "S\xED."},
        {LangFrench, "Why?", "Pourquoi?", "Pourquoi?"},
        {LangSpanish, "", "x", "x"},
    };
    for (const MarkCase& c : marks) {
        SCOPED_TRACE(c.sentence);
        CStringDyn target(c.target);
        AddSpanishOpeningMark(c.language, CStringDyn(c.sentence), target);
        EXPECT_EQ(target, CStringDyn(c.after));
    }

    // The whole word is compared without regard to case, and the replacement is in lower case:
    // "VD" becomes "usted". "dio" is untouched although it begins with "di".
    struct WordCase {
        int32_t language;
        const char* word;
        const char* after;
    } words[] = {
        {LangSpanish, "Ud", "usted"},    {LangSpanish, "VD", "usted"},
        {LangSpanish, "Usted", "usted"}, {LangSpanish, "uds", "ustedes"},
        {LangSpanish, "Di", "d\xED"},    {LangSpanish, "dio", "dio"},
        {LangItalian, "Ud", "Ud"},
    };
    for (const WordCase& c : words) {
        SCOPED_TRACE(c.word);
        CStringDyn word(c.word);
        NormalizeSpanishWord(c.language, word);
        EXPECT_EQ(word, CStringDyn(c.after));
    }
}

// True means that "vieux" must not turn into "vieil", the form French uses before a masculine
// singular noun with a vowel sound. So "vieux amis" (plural) and "vieux et" keep it, while "vieux
// homme" does not. The capital in "Vieux" makes no difference, and other languages give false.
TEST(WordRoutines, FrenchKeepsVieux) {
    EXPECT_TRUE(FrenchKeepsVieux(LangFrench, CStringDyn("vieux"), CStringDyn("amis")));
    EXPECT_TRUE(FrenchKeepsVieux(LangFrench, CStringDyn("Vieux"), CStringDyn("et")));
    EXPECT_FALSE(FrenchKeepsVieux(LangFrench, CStringDyn("vieux"), CStringDyn("homme")));
    EXPECT_FALSE(FrenchKeepsVieux(LangFrench, CStringDyn("vieil"), CStringDyn("amis")));
    EXPECT_FALSE(FrenchKeepsVieux(LangItalian, CStringDyn("vieux"), CStringDyn("amis")));
}

// Either word may change. "a" becomes "an" before "hour", and German "zu" + "der" becomes "zur"
// with the second word emptied. A backquote before "h" allows elision and is removed from the
// result: "je" + "`habite" gives "j'" + "habite", whereas unmarked "homme" leaves "le" alone.
// Words ending in "que" are not all alike, since "puisque" elides and "presque" does not.
TEST(WordRoutines, AdjustBeforeNextWord) {
    struct Case {
        int32_t language;
        const char* word;
        const char* next;
        // "ce" elides before "est" only when this is 1.
        uint8_t elideCe;
        // 1 keeps the German preposition and article apart, so "zu der" stays as two words.
        uint8_t noContraction;
        const char* wordAfter;
        const char* nextAfter;
        // 1 after an elision or a German contraction, when no space belongs between the two
        // results. A change such as "a" to "an" leaves it 0.
        uint8_t joined;
    } cases[] = {
        {LangEnglish, "a", "hour", 0, 0, "an", "hour", 0},
        {LangEnglish, "a", "house", 0, 0, "a", "house", 0},
        {LangEnglish, "A", "apple", 0, 0, "An", "apple", 0},
        {LangEnglish, "a", "", 0, 0, "a", "", 0},
        {LangEnglish, "the", "apple", 0, 0, "the", "apple", 0},
        {LangSpanish, "y", "hijo", 0, 0, "e", "hijo", 0},
        {LangSpanish, "Y", "Isabel", 0, 0, "e", "Isabel", 0},
        {LangSpanish, "o", "otro", 0, 0, "u", "otro", 0},
        {LangSpanish, "o", "hombre", 0, 0, "u", "hombre", 0},
        {LangSpanish, "o", "casa", 0, 0, "o", "casa", 0},
        {LangFrench, "le", "onze", 0, 0, "le", "onze", 0},
        {LangFrench, "le", "ami", 0, 0, "l'", "ami", 1},
        {LangFrench, "je", "\x60habite", 0, 0, "j'", "habite", 1},
        {LangFrench, "le", "\x60hibou", 0, 0, "l'", "hibou", 1},
        {LangFrench, "que", "il", 0, 0, "qu'", "il", 1},
        {LangFrench, "puisque", "il", 0, 0, "puisqu'", "il", 1},
        {LangFrench, "puisque", "nous", 0, 0, "puisque", "nous", 0},
        {LangFrench, "quelque", "une", 0, 0, "quelqu'", "une", 1},
        {LangFrench, "jusque", "ici", 0, 0, "jusqu'", "ici", 1},
        {LangFrench, "alors que", "il", 0, 0, "alors qu'", "il", 1},
        {LangFrench, "presque", "un", 0, 0, "presque", "un", 0},
        {LangFrench, "ce", "est", 1, 0, "c'", "est", 1},
        {LangFrench, "ce", "est", 0, 0, "ce", "est", 0},
        {LangFrench, "de", "\xE9t\xE9", 0, 0, "d'", "\xE9t\xE9", 1},
        {LangFrench, "le", "homme", 0, 0, "le", "homme", 0},
        {LangItalian, "il", "studente", 0, 0, "lo", "studente", 0},
        {LangItalian, "il", "amico", 0, 0, "l'", "amico", 1},
        {LangItalian, "Il", "amico", 0, 0, "L'", "amico", 1},
        {LangItalian, "la", "amica", 0, 0, "l'", "amica", 1},
        {LangItalian, "La", "amica", 0, 0, "L'", "amica", 1},
        {LangItalian, "il", "zio", 0, 0, "lo", "zio", 0},
        {LangItalian, "il", "psicologo", 0, 0, "lo", "psicologo", 0},
        {LangItalian, "il", "sole", 0, 0, "il", "sole", 0},
        {LangItalian, "e", "altri", 0, 0, "ed", "altri", 0},
        {LangGerman, "zu", "der", 0, 0, "zur", "", 1},
        {LangGerman, "zu", "der", 0, 1, "zu", "der", 0},
        {LangGerman, "Von", "dem", 0, 0, "Vom", "", 1},
        {LangGerman, "in", "das", 0, 0, "ins", "", 1},
        {LangGerman, "bei", "das", 0, 0, "bei", "das", 0},
        {LangNone, "a", "hour", 0, 0, "a", "hour", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " + " << c.next << " in " << c.language);
        CStringDyn word(c.word), next(c.next);
        // 7 is neither of the expected values, so a call that fails to set the flag is noticed.
        uint8_t joined = 7;
        AdjustBeforeNextWord(c.language, word, next, c.elideCe, c.noContraction, joined);
        EXPECT_EQ(word, CStringDyn(c.wordAfter));
        EXPECT_EQ(next, CStringDyn(c.nextAfter));
        EXPECT_EQ(joined, c.joined);
    }
}

// An empty word counts as lower case, without accents and with an empty pattern.
TEST(WordRoutines, AnalyzeCaseAndAccents) {
    struct Case {
        const char* word;
        int32_t language;
        // 1 means no capitals, 3 a capital in first place only, and 2 any other use of capitals,
        // as in "cAsa" or a word all in capitals.
        uint8_t caseKind;
        uint8_t accented;
        // Shows the accents letter by letter: a space for a plain letter, "/" for acute, "*" for
        // grave. An umlaut takes two quotes and a sharp s takes "ss", so the pattern can be longer
        // than the word: the five letters of "gr\xF6\xDFe" give seven characters.
        const char* pattern;
    } cases[] = {
        {"\xC9t\xE9", LangFrench, 3, 1, "/ /"},
        {"M\xDCLLER", LangGerman, 2, 1, " \"\"    "},
        {"gr\xF6\xDF"
         "e",
         LangGerman, 1, 1, "  \"\"ss "},
        {"citt\xE0", LangItalian, 1, 1, "    *"},
        {"casa", LangSpanish, 1, 0, "    "},
        {"Casa", LangSpanish, 3, 0, "    "},
        {"cAsa", LangSpanish, 2, 0, "    "},
        {"", LangEnglish, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The starting values here and in the pattern match no row, so a result left unwritten
        // fails the test.
        uint8_t caseKind = 0, accented = 9;
        CStringDyn pattern("old");
        AnalyzeCaseAndAccents(CLangString(c.word, c.language), caseKind, accented, pattern);
        EXPECT_EQ(caseKind, c.caseKind);
        EXPECT_EQ(accented, c.accented);
        EXPECT_EQ(pattern, CStringDyn(c.pattern));
    }
    EXPECT_TRUE(LanguageIsGerman(LangGerman));
    EXPECT_FALSE(LanguageIsGerman(LangEnglish));
}

} // namespace
