// Forms of the classes of each language's table, built from the readable
// sources under resources/inflection exactly as the program folder's tables
// are: one table of (class, word, mask byte, form bit, expected form) per
// language.

#include <gtest/gtest.h>

#include "langmods/tests/InflectionFixture.h"

namespace {

using qztest::CLanguageInflector;

// The class numbers start again for each part of speech, so the code decides which class is meant:
// in the English rows class 1 is want under kVerb, house under kNoun and tall under kAdj.
constexpr uint8_t kNoun = 1, kVerb = 3, kAdj = 4, kAdv = 5, kDem = 8, kArt = 9, kPPro = 14,
                  kQnt = 20;

// One row is a single question to the inflector with its answer. The tables fill the fields by
// position, and four of them share one type, so reordering them would swap numbers without a
// compiler error.
struct TFormCase {
    uint8_t pofs;
    // Counted separately in each language: verb class 5 is watch in English, contar in Spanish and
    // avoir in French. The row states the class itself, so a wrong number asks for the root under
    // another pattern.
    uint8_t inflectionClass;
    const char* root;
    // Chooses a group of forms, counted from 1. Its meaning depends on the language and part of
    // speech: verb byte 5 is the future in Spanish (ir gives iremos) but the past in German
    // (machen gives machte).
    uint8_t maskByte;
    // The place of the form inside its group, counted from 1 and not a bit value: 3 means the
    // third place, not 4 or 8. In the present tense 1 to 3 are the singular persons and 4 to 6 the
    // plural ones, so vivir with byte 2 and place 4 gives vivimos.
    uint8_t formBit;
    // Compared as plain text, the missing-form mark included, so a form that unexpectedly appears
    // fails its row. Accented letters are single bytes written as escapes; typed in as UTF-8 they
    // would take two bytes and no longer compare equal.
    const char* expected; // "<none>" when the form does not exist
};

// Runs all rows of a language through one inflector, so its table is built once per test. The
// check on each row is not fatal: a wrong form is reported with its root, class, byte and bit, and
// the later rows still run, so one run shows everything a table edit changed.
void CheckForms(int32_t language, const char* source, const std::vector<TFormCase>& cases) {
    CLanguageInflector inflector(language, source);
    // Ends the function before a row is asked of a table that was not built. A fatal check returns
    // from the enclosing function, which is why CheckForms must return void; the calling test
    // itself would go on.
    ASSERT_NE(inflector.Get(), nullptr);
    // The numbers are cast to int for the message because a stream prints a uint8_t as a
    // character, so class 1 would show up as a control character.
    for (const TFormCase& c : cases)
        EXPECT_EQ(inflector.Form(c.root, c.pofs, c.inflectionClass, c.maskByte, c.formBit),
                  c.expected)
            << c.root << " class " << int(c.inflectionClass) << " (" << int(c.maskByte) << ","
            << int(c.formBit) << ")";
}

// English uses one mask byte, so the form bit alone tells the forms apart. For verbs 1 is the base
// form, 2 the third person singular, 3 the past, 4 the past participle and 5 the -ing form; for
// nouns 2 is the plural, 3 and 4 the singular and plural possessives; for adjectives 2 and 3 are
// the comparative and superlative. So go gives went at 3 and gone at 4.
TEST(LanguageForms, English) {
    // The pairs do and undo, go and undergo share a class, so a class has to change the end of the
    // root and keep what stands before it. For be the @ sign is part of the expected text. A noun
    // without a plural (news) and an adjective without a one-word comparative (beautiful) expect
    // the missing-form mark.
    CheckForms(1000, "english.txt", {
        // the classes the English generation module names
        {kVerb, 1, "want", 1, 2, "wants"},      {kVerb, 1, "want", 1, 3, "wanted"},
        {kVerb, 1, "want", 1, 5, "wanting"},    {kVerb, 1, "want", 1, 1, "want"},
        {kVerb, 15, "used", 1, 3, "used"},      {kVerb, 17, "do", 1, 2, "does"},
        {kVerb, 17, "do", 1, 3, "did"},         {kVerb, 17, "undo", 1, 4, "undone"},
        {kVerb, 30, "might", 1, 3, "might"},    {kVerb, 32, "be", 1, 2, "@be"},
        {kVerb, 32, "be", 1, 3, "@was"},        {kVerb, 32, "be", 1, 4, "been"},
        {kVerb, 32, "be", 1, 5, "being"},       {kVerb, 41, "go", 1, 3, "went"},
        {kVerb, 41, "go", 1, 4, "gone"},        {kVerb, 41, "undergo", 1, 3, "underwent"},
        {kVerb, 43, "have", 1, 2, "has"},       {kVerb, 43, "have", 1, 3, "had"},
        {kVerb, 43, "have", 1, 5, "having"},    {kVerb, 156, "could", 1, 2, "could"},
        // regular spelling classes
        {kVerb, 2, "hope", 1, 3, "hoped"},      {kVerb, 2, "hope", 1, 5, "hoping"},
        {kVerb, 3, "stop", 1, 3, "stopped"},    {kVerb, 3, "stop", 1, 5, "stopping"},
        {kVerb, 4, "try", 1, 2, "tries"},       {kVerb, 4, "try", 1, 5, "trying"},
        {kVerb, 5, "watch", 1, 2, "watches"},   {kVerb, 6, "die", 1, 5, "dying"},
        {kVerb, 8, "panic", 1, 3, "panicked"},  {kVerb, 10, "put", 1, 3, "put"},
        {kVerb, 10, "put", 1, 5, "putting"},
        // strong verbs
        {kVerb, 12, "sing", 1, 3, "sang"},      {kVerb, 14, "take", 1, 4, "taken"},
        {kVerb, 20, "write", 1, 4, "written"},  {kVerb, 24, "think", 1, 3, "thought"},
        {kVerb, 46, "see", 1, 3, "saw"},        {kVerb, 42, "eat", 1, 3, "ate"},
        // nouns
        {kNoun, 1, "house", 1, 2, "houses"},    {kNoun, 1, "house", 1, 3, "house's"},
        {kNoun, 1, "house", 1, 4, "houses'"},   {kNoun, 2, "box", 1, 2, "boxes"},
        {kNoun, 3, "city", 1, 2, "cities"},     {kNoun, 4, "leaf", 1, 2, "leaves"},
        {kNoun, 5, "knife", 1, 2, "knives"},    {kNoun, 6, "sheep", 1, 2, "sheep"},
        {kNoun, 7, "fireman", 1, 2, "firemen"}, {kNoun, 8, "child", 1, 2, "children"},
        {kNoun, 9, "mouse", 1, 2, "mice"},      {kNoun, 10, "foot", 1, 2, "feet"},
        {kNoun, 13, "person", 1, 2, "people"},  {kNoun, 19, "news", 1, 2, "<none>"},
        // comparison
        {kAdj, 1, "tall", 1, 2, "taller"},      {kAdj, 2, "nice", 1, 3, "nicest"},
        {kAdj, 3, "big", 1, 2, "bigger"},       {kAdj, 4, "happy", 1, 3, "happiest"},
        {kAdj, 5, "good", 1, 2, "better"},      {kAdj, 6, "bad", 1, 3, "worst"},
        {kAdj, 11, "beautiful", 1, 2, "<none>"}, {kAdv, 2, "well", 1, 2, "better"},
        // pronouns and articles
        {kPPro, 1, "I", 1, 2, "me"},            {kPPro, 7, "they", 1, 4, "themselves"},
        {kArt, 1, "a", 1, 2, "an"},
    });
}

// The mask byte picks the tense or mood. Verb byte 1 holds the gerund, the participle and its
// feminine at 1 to 3; 2 is the present, 3 the preterite, 4 the imperfect, 5 the future, 6 the
// conditional, 7 the present subjunctive, 8 and 10 the past subjunctives in -ra and -se, and 9 the
// commands. Thus comer gives comieron at byte 3, bit 6, and comiera at byte 8, bit 1.
TEST(LanguageForms, Spanish) {
    // A literal is cut in two where a hex digit follows an escape, since \x takes in all the hex
    // digits after it: the b and a of -bamos would be swallowed, while the i of -is ends the
    // escape. Do not join the halves. The root empezar stands under class 4 for empieza and under
    // class 13 for empiece, where z also becomes c. In nouns and adjectives 3 and 4 are plurals;
    // adjective bit 5 is the shortened form, as buen and gran, which rojo lacks.
    CheckForms(1001, "spanish.txt", {
        // regular conjugations
        {kVerb, 1, "hablar", 1, 1, "hablando"},  {kVerb, 1, "hablar", 1, 3, "hablada"},
        {kVerb, 1, "hablar", 2, 1, "hablo"},     {kVerb, 1, "hablar", 2, 5, "habl\xE1is"},
        {kVerb, 1, "hablar", 3, 3, "habl\xF3"}, {kVerb, 1, "hablar", 4, 4, "habl\xE1" "bamos"},
        {kVerb, 1, "hablar", 5, 1, "hablar\xE9"}, {kVerb, 1, "hablar", 6, 6, "hablar\xED" "an"},
        {kVerb, 1, "hablar", 7, 4, "hablemos"},  {kVerb, 1, "hablar", 8, 4, "habl\xE1ramos"},
        {kVerb, 1, "hablar", 9, 1, "hables"},    {kVerb, 1, "hablar", 9, 5, "hablad"},
        {kVerb, 1, "hablar", 10, 6, "hablasen"}, {kVerb, 2, "deber", 2, 3, "debe"},
        {kVerb, 2, "comer", 3, 6, "comieron"},   {kVerb, 2, "comer", 8, 1, "comiera"},
        {kVerb, 3, "vivir", 2, 4, "vivimos"},    {kVerb, 3, "vivir", 9, 5, "vivid"},
        // stem and spelling changes
        {kVerb, 4, "pensar", 2, 1, "pienso"},    {kVerb, 4, "pensar", 2, 4, "pensamos"},
        {kVerb, 4, "empezar", 2, 3, "empieza"},  {kVerb, 4, "despertar", 7, 6, "despierten"},
        {kVerb, 4, "pensar", 3, 1, "pens\xE9"}, {kVerb, 5, "contar", 2, 6, "cuentan"},
        {kVerb, 6, "entender", 2, 1, "entiendo"}, {kVerb, 7, "volver", 1, 2, "vuelto"},
        {kVerb, 7, "volver", 2, 2, "vuelves"},   {kVerb, 8, "pedir", 3, 6, "pidieron"},
        {kVerb, 8, "pedir", 1, 1, "pidiendo"},   {kVerb, 9, "sentir", 2, 1, "siento"},
        {kVerb, 10, "dormir", 3, 3, "durmi\xF3"}, {kVerb, 11, "buscar", 3, 1, "busqu\xE9"},
        {kVerb, 12, "pagar", 7, 1, "pague"},     {kVerb, 13, "empezar", 7, 1, "empiece"},
        {kVerb, 14, "conocer", 2, 1, "conozco"}, {kVerb, 15, "construir", 2, 3, "construye"},
        {kVerb, 16, "leer", 3, 3, "ley\xF3"},   {kVerb, 17, "jugar", 7, 1, "juegue"},
        // the irregular classes the Spanish generation module names
        {kVerb, 2, "deber", 5, 2, "deber\xE1s"}, {kVerb, 49, "estar", 2, 1, "estoy"},
        {kVerb, 49, "estar", 2, 3, "est\xE1"},   {kVerb, 49, "estar", 1, 1, "estando"},
        {kVerb, 49, "estar", 3, 3, "estuvo"},     {kVerb, 53, "haber", 2, 3, "ha"},
        {kVerb, 53, "haber", 2, 4, "hemos"},      {kVerb, 53, "haber", 5, 1, "habr\xE9"},
        {kVerb, 53, "haber", 7, 3, "haya"},       {kVerb, 55, "hacer", 1, 2, "hecho"},
        {kVerb, 55, "hacer", 2, 1, "hago"},       {kVerb, 55, "hacer", 3, 3, "hizo"},
        {kVerb, 55, "hacer", 5, 3, "har\xE1"},   {kVerb, 57, "poder", 2, 3, "puede"},
        {kVerb, 57, "poder", 3, 1, "pude"},       {kVerb, 57, "poder", 6, 1, "podr\xED" "a"},
        {kVerb, 57, "poder", 9, 2, "<none>"},     {kVerb, 62, "ser", 2, 1, "soy"},
        {kVerb, 62, "ser", 2, 3, "es"},           {kVerb, 62, "ser", 4, 4, "\xE9ramos"},
        {kVerb, 62, "ser", 5, 3, "ser\xE1"},     {kVerb, 62, "ser", 1, 2, "sido"},
        {kVerb, 64, "ir", 2, 1, "voy"},           {kVerb, 64, "ir", 1, 1, "yendo"},
        {kVerb, 64, "ir", 5, 4, "iremos"},        {kVerb, 64, "ir", 7, 3, "vaya"},
        {kVerb, 60, "tener", 2, 2, "tienes"},     {kVerb, 60, "tener", 5, 1, "tendr\xE9"},
        {kVerb, 60, "obtener", 3, 1, "obtuve"},   {kVerb, 60, "tener", 1, 1, "teniendo"},
        {kVerb, 56, "decir", 2, 1, "digo"},       {kVerb, 61, "venir", 3, 3, "vino"},
        {kVerb, 58, "poner", 1, 2, "puesto"},     {kVerb, 59, "querer", 2, 1, "quiero"},
        {kVerb, 69, "traducir", 3, 1, "traduje"}, {kVerb, 70, "seguir", 2, 1, "sigo"},
        {kVerb, 71, "caer", 2, 1, "caigo"},       {kVerb, 72, "o\xEDr", 2, 3, "oye"},
        {kVerb, 73, "elegir", 2, 1, "elijo"},     {kVerb, 74, "andar", 3, 1, "anduve"},
        // nouns and adjectives
        {kNoun, 1, "casa", 1, 4, "casas"},        {kNoun, 2, "ciudad", 1, 3, "ciudades"},
        {kNoun, 3, "luz", 1, 3, "luces"},         {kNoun, 4, "canci\xF3n", 1, 3, "canciones"},
        {kNoun, 7, "joven", 1, 3, "j\xF3venes"}, {kNoun, 7, "examen", 1, 3, "ex\xE1menes"},
        {kNoun, 6, "ni\xF1o", 1, 4, "ni\xF1" "as"}, {kNoun, 5, "crisis", 1, 3, "crisis"},
        {kAdj, 1, "rojo", 1, 2, "roja"},          {kAdj, 1, "rojo", 1, 5, "<none>"},
        {kAdj, 7, "bueno", 1, 5, "buen"},         {kAdj, 8, "grande", 1, 5, "gran"},
        {kAdj, 3, "feliz", 1, 4, "felices"},      {kAdj, 6, "ingl\xE9s", 1, 2, "inglesa"},
        {kArt, 1, "el", 1, 3, "los"},             {kArt, 2, "un", 1, 2, "una"},
    });
}

// Verb byte 1 holds the infinitive, past participle and present participle; 2 is the present, 5
// the past and 4 the past subjunctive. For nouns the byte joins gender and number (1 and 2
// masculine singular and plural, 4 feminine plural, 6 neuter plural) and the bit is the case in
// the order nominative, accusative, dative, genitive: Tag gives Tages at byte 1, bit 4, and Tagen
// at byte 2, bit 3.
TEST(LanguageForms, German) {
    // The class alone does not settle the ge- of the participle: machen, studieren, verkaufen and
    // bezahlen are all class 1, yet of these only machen takes it. Adjective bytes start at 1 for
    // the weak endings, 5 for the strong, 9 and 13 for the same two in the comparative, and 17 for
    // the superlative, so klein gives kleine at 1 and kleinere at 9. For the article the byte is
    // the gender alone: 2 feminine, 3 neuter.
    CheckForms(1002, "german.txt", {
        // past participles: ge- where the verb takes it
        {kVerb, 1, "machen", 1, 2, "gemacht"},   {kVerb, 1, "fragen", 1, 2, "gefragt"},
        {kVerb, 1, "studieren", 1, 2, "studiert"}, {kVerb, 1, "verkaufen", 1, 2, "verkauft"},
        {kVerb, 1, "bezahlen", 1, 2, "bezahlt"}, {kVerb, 2, "arbeiten", 1, 2, "gearbeitet"},
        {kVerb, 4, "sammeln", 1, 2, "gesammelt"}, {kVerb, 10, "fangen", 1, 2, "gefangen"},
        {kVerb, 18, "schreiben", 1, 2, "geschrieben"}, {kVerb, 22, "bekommen", 1, 2, "bekommen"},
        {kVerb, 23, "gehen", 1, 2, "gegangen"},  {kVerb, 29, "essen", 1, 2, "gegessen"},
        {kVerb, 39, "beginnen", 1, 2, "begonnen"}, {kVerb, 139, "sein", 1, 2, "gewesen"},
        {kVerb, 159, "werden", 1, 2, "geworden"}, {kVerb, 1, "machen", 1, 3, "machend"},
        // finite forms
        {kVerb, 1, "machen", 1, 1, "machen"},    {kVerb, 1, "machen", 2, 3, "macht"},
        {kVerb, 1, "machen", 5, 1, "machte"},    {kVerb, 2, "arbeiten", 2, 3, "arbeitet"},
        {kVerb, 3, "reisen", 2, 2, "reist"},     {kVerb, 4, "sammeln", 2, 1, "sammle"},
        {kVerb, 5, "\xE4ndern", 2, 1, "\xE4ndere"},   {kVerb, 5, "\xE4ndern", 2, 3, "\xE4ndert"},
        {kVerb, 10, "fangen", 2, 3, "f\xE4ngt"}, {kVerb, 10, "fangen", 5, 1, "fing"},
        {kVerb, 10, "anfangen", 2, 2, "anf\xE4ngst"}, {kVerb, 11, "sprechen", 2, 3, "spricht"},
        {kVerb, 11, "sprechen", 5, 3, "sprach"}, {kVerb, 12, "geben", 2, 2, "gibst"},
        {kVerb, 13, "sehen", 2, 3, "sieht"},     {kVerb, 15, "schlafen", 5, 1, "schlief"},
        {kVerb, 16, "fahren", 2, 3, "f\xE4hrt"}, {kVerb, 18, "schreiben", 5, 4, "schrieben"},
        {kVerb, 19, "finden", 5, 3, "fand"},     {kVerb, 20, "trinken", 5, 1, "trank"},
        {kVerb, 21, "nehmen", 2, 3, "nimmt"},    {kVerb, 22, "kommen", 5, 1, "kam"},
        {kVerb, 23, "gehen", 5, 3, "ging"},      {kVerb, 27, "wissen", 2, 1, "wei\xDF"},
        {kVerb, 35, "werfen", 2, 3, "wirft"},    {kVerb, 35, "sterben", 5, 1, "starb"},
        {kVerb, 36, "tragen", 2, 3, "tr\xE4gt"}, {kVerb, 36, "schlagen", 5, 1, "schlug"},
        {kVerb, 37, "halten", 5, 3, "hielt"},    {kVerb, 38, "fliegen", 5, 3, "flog"},
        {kVerb, 39, "beginnen", 5, 3, "begann"}, {kVerb, 40, "hei\xDF" "en", 5, 3, "hie\xDF"},
        // the classes the German generation module names
        {kVerb, 89, "haben", 2, 3, "hat"},       {kVerb, 89, "haben", 4, 1, "h\xE4tte"},
        {kVerb, 100, "k\xF6nnen", 2, 1, "kann"}, {kVerb, 100, "k\xF6nnen", 5, 3, "konnte"},
        {kVerb, 114, "m\xF6gen", 4, 3, "m\xF6" "chte"}, {kVerb, 115, "m\xFCssen", 2, 3, "muss"},
        {kVerb, 139, "sein", 2, 1, "bin"},       {kVerb, 139, "sein", 2, 4, "sind"},
        {kVerb, 139, "sein", 5, 3, "war"},       {kVerb, 139, "sein", 4, 3, "w\xE4re"},
        {kVerb, 145, "sollen", 2, 3, "soll"},    {kVerb, 159, "werden", 2, 3, "wird"},
        {kVerb, 159, "werden", 4, 1, "w\xFCrde"}, {kVerb, 159, "werden", 5, 3, "wurde"},
        {kVerb, 100, "k\xF6nnen", 6, 2, "<none>"},
        // nouns by gender, number and case
        {kNoun, 1, "Tag", 1, 4, "Tages"},        {kNoun, 1, "Tag", 2, 3, "Tagen"},
        {kNoun, 3, "Junge", 1, 2, "Jungen"},     {kNoun, 5, "Frau", 4, 1, "Frauen"},
        {kNoun, 9, "Haus", 6, 1, "H\xE4user"},   {kNoun, 10, "Mann", 2, 3, "M\xE4nnern"},
        {kNoun, 12, "Mutter", 4, 1, "M\xFCtter"}, {kNoun, 16, "Freundin", 4, 1, "Freundinnen"},
        // adjectives: weak, strong, comparative, superlative
        {kAdj, 1, "klein", 1, 1, "kleine"},      {kAdj, 1, "klein", 5, 3, "kleinem"},
        {kAdj, 1, "klein", 9, 1, "kleinere"},    {kAdj, 1, "klein", 17, 5, "kleinsten"},
        {kAdj, 3, "alt", 13, 1, "\xE4lterer"},   {kAdj, 4, "gut", 9, 5, "besser"},
        {kAdj, 5, "hoch", 1, 1, "hohe"},         {kAdj, 6, "dunkel", 2, 1, "dunkle"},
        {kArt, 1, "der", 2, 3, "der"},           {kArt, 1, "der", 3, 1, "das"},
        {kPPro, 1, "ich", 1, 3, "mir"},
    });
}

// The verb bytes used here run as in Spanish: 1 the participles, 2 the present, 3 the simple past,
// 4 the imperfect, 5 the future, 7 the subjunctive. So faire gives font at byte 2, bit 6, and
// fasse at byte 7, bit 1.
TEST(LanguageForms, French) {
    // Neighbouring classes differ in how they keep a sound: manger keeps its e before -ons,
    // commencer takes a cedilla there, and acheter gains a grave accent where appeler doubles its
    // l. The feminine noun is bit 2 of the same root, as actrice from acteur, and adjective bit 5
    // is the form used before a vowel, as bel.
    CheckForms(1003, "french.txt", {
        {kVerb, 1, "parler", 1, 1, "parlant"},   {kVerb, 1, "parler", 2, 6, "parlent"},
        {kVerb, 1, "parler", 5, 1, "parlerai"},  {kVerb, 1, "parler", 3, 6, "parl\xE8rent"},
        {kVerb, 2, "finir", 2, 4, "finissons"},  {kVerb, 3, "vendre", 2, 3, "vend"},
        {kVerb, 3, "vendre", 5, 1, "vendrai"},   {kVerb, 4, "manger", 2, 4, "mangeons"},
        {kVerb, 7, "commencer", 2, 4, "commen\xE7ons"}, {kVerb, 8, "acheter", 2, 1, "ach\xE8te"},
        {kVerb, 8, "lever", 5, 1, "l\xE8verai"}, {kVerb, 9, "appeler", 2, 6, "appellent"},
        {kVerb, 10, "pr\xE9" "f\xE9rer", 2, 1, "pr\xE9" "f\xE8re"}, {kVerb, 11, "payer", 2, 3, "paie"},
        {kVerb, 12, "partir", 2, 1, "pars"},     {kVerb, 13, "prendre", 1, 2, "pris"},
        {kVerb, 16, "venir", 2, 3, "vient"},     {kVerb, 20, "aller", 2, 1, "vais"},
        {kVerb, 24, "\xE9" "crire", 2, 4, "\xE9" "crivons"}, {kVerb, 25, "conna\xEEtre", 1, 2, "connu"},
        {kVerb, 26, "croire", 2, 4, "croyons"},  {kVerb, 27, "lire", 3, 3, "lut"},
        {kVerb, 20, "aller", 5, 4, "irons"},     {kVerb, 22, "voir", 1, 2, "vu"},
        // the classes the French generation module names
        {kVerb, 5, "avoir", 2, 3, "a"},          {kVerb, 5, "avoir", 1, 2, "eu"},
        {kVerb, 5, "avoir", 5, 1, "aurai"},      {kVerb, 6, "\xEAtre", 2, 1, "suis"},
        {kVerb, 6, "\xEAtre", 1, 2, "\xE9t\xE9"}, {kVerb, 6, "\xEAtre", 4, 3, "\xE9tait"},
        {kVerb, 42, "devoir", 2, 6, "doivent"},  {kVerb, 42, "devoir", 1, 2, "d\xFB"},
        {kVerb, 43, "pouvoir", 2, 1, "peux"},    {kVerb, 43, "pouvoir", 7, 1, "puisse"},
        {kVerb, 48, "vouloir", 2, 3, "veut"},    {kVerb, 48, "vouloir", 5, 1, "voudrai"},
        {kVerb, 62, "faire", 2, 6, "font"},      {kVerb, 62, "faire", 1, 2, "fait"},
        {kVerb, 62, "faire", 7, 1, "fasse"},
        {kNoun, 1, "livre", 1, 3, "livres"},     {kNoun, 2, "journal", 1, 3, "journaux"},
        {kNoun, 3, "bateau", 1, 3, "bateaux"},   {kNoun, 4, "prix", 1, 3, "prix"},
        {kNoun, 7, "acteur", 1, 2, "actrice"},
        {kAdj, 1, "petit", 1, 4, "petites"},     {kAdj, 3, "heureux", 1, 2, "heureuse"},
        {kAdj, 5, "beau", 1, 2, "belle"},        {kAdj, 5, "beau", 1, 5, "bel"},
        {kAdj, 7, "actif", 1, 2, "active"},      {kArt, 1, "le", 1, 2, "la"},
    });
}

// Derived verbs are listed under the class of their base, so a class must keep any prefix: porre
// in class 54 gives pongo, and disporre, with the same class, gives dispongono. The verb bytes
// have the Spanish order, with the remote past at 3.
TEST(LanguageForms, Italian) {
    // Before e or i, cercare and pagare insert an h, as in cerchi; mangiare drops its i in the
    // future, while studiare keeps it there but has a single i in studi. Class 50 leaves the
    // consonant before the g in place, giving dipinto and coinvolto. In class 53 the u of
    // rimuovere is lost in rimosso but stays in rimuove. Class 15 is asked for its plural at bit 3
    // (interfacce) and at bit 4 (spiagge), so both places must be filled.
    CheckForms(1004, "italian.txt", {
        {kVerb, 1, "parlare", 1, 1, "parlando"}, {kVerb, 1, "parlare", 2, 1, "parlo"},
        {kVerb, 1, "parlare", 3, 3, "parl\xF2"}, {kVerb, 1, "parlare", 5, 6, "parleranno"},
        {kVerb, 2, "credere", 2, 6, "credono"},  {kVerb, 3, "dormire", 1, 2, "dormito"},
        {kVerb, 4, "finire", 2, 1, "finisco"},   {kVerb, 5, "cercare", 2, 2, "cerchi"},
        {kVerb, 6, "pagare", 5, 1, "pagher\xF2"}, {kVerb, 7, "mangiare", 5, 1, "manger\xF2"},
        {kVerb, 20, "andare", 2, 1, "vado"},     {kVerb, 21, "venire", 2, 3, "viene"},
        {kVerb, 51, "studiare", 2, 2, "studi"},  {kVerb, 51, "studiare", 5, 1, "studier\xF2"},
        {kVerb, 22, "dire", 1, 2, "detto"},      {kVerb, 23, "dare", 3, 3, "diede"},
        {kVerb, 24, "sapere", 2, 1, "so"},       {kVerb, 25, "uscire", 2, 1, "esco"},
        // the classes the Italian generation module names
        {kVerb, 18, "avere", 2, 1, "ho"},        {kVerb, 18, "avere", 1, 2, "avuto"},
        {kVerb, 60, "dovere", 2, 4, "dobbiamo"}, {kVerb, 70, "essere", 2, 3, "\xE8"},
        {kVerb, 70, "essere", 1, 3, "stata"},    {kVerb, 73, "fare", 1, 2, "fatto"},
        {kVerb, 73, "fare", 2, 1, "faccio"},     {kVerb, 119, "potere", 2, 1, "posso"},
        {kVerb, 163, "stare", 1, 1, "stando"},   {kVerb, 163, "stare", 2, 6, "stanno"},
        {kVerb, 188, "volere", 2, 1, "voglio"},  {kVerb, 188, "volere", 5, 1, "vorr\xF2"},
        {kNoun, 1, "libro", 1, 3, "libri"},      {kNoun, 2, "casa", 1, 4, "case"},
        {kNoun, 5, "amico", 1, 3, "amici"},      {kNoun, 6, "lago", 1, 3, "laghi"},
        {kNoun, 9, "uomo", 1, 3, "uomini"},      {kNoun, 4, "citt\xE0", 1, 3, "citt\xE0"},
        {kNoun, 15, "interfaccia", 1, 3, "interfacce"}, {kNoun, 15, "spiaggia", 1, 4, "spiagge"},
        {kAdj, 1, "rosso", 1, 4, "rosse"},       {kAdj, 4, "buono", 1, 5, "buon"},
        {kAdj, 5, "grande", 1, 5, "gran"},       {kAdj, 7, "bianco", 1, 3, "bianchi"},
        // irregular families whose forms share endings with older classes
        {kVerb, 52, "connettere", 1, 2, "connesso"}, {kVerb, 52, "connettere", 3, 1, "connessi"},
        {kVerb, 53, "rimuovere", 1, 2, "rimosso"}, {kVerb, 53, "rimuovere", 2, 3, "rimuove"},
        {kVerb, 53, "muovere", 3, 3, "mosse"},   {kVerb, 53, "rimuovere", 1, 1, "rimuovendo"},
        {kVerb, 54, "porre", 2, 1, "pongo"},     {kVerb, 54, "comporre", 1, 2, "composto"},
        {kVerb, 54, "disporre", 2, 6, "dispongono"}, {kVerb, 54, "porre", 5, 1, "porr\xF2"},
        {kVerb, 54, "supporre", 3, 3, "suppose"}, {kVerb, 54, "esporre", 4, 3, "esponeva"},
        {kVerb, 55, "trarre", 2, 1, "traggo"},   {kVerb, 55, "estrarre", 1, 2, "estratto"},
        {kVerb, 55, "estrarre", 2, 3, "estrae"}, {kVerb, 55, "trarre", 3, 1, "trassi"},
        {kVerb, 55, "sottrarre", 1, 1, "sottraendo"}, {kVerb, 55, "trarre", 7, 6, "traggano"},
        {kVerb, 56, "esprimere", 1, 2, "espresso"}, {kVerb, 56, "comprimere", 3, 3, "compresse"},
        {kVerb, 56, "esprimere", 2, 3, "esprime"}, {kVerb, 57, "risolvere", 1, 2, "risolto"},
        {kVerb, 57, "risolvere", 3, 1, "risolsi"}, {kVerb, 59, "esistere", 1, 2, "esistito"},
        {kVerb, 61, "discutere", 1, 2, "discusso"}, {kVerb, 62, "rimanere", 2, 1, "rimango"},
        {kVerb, 62, "rimanere", 1, 2, "rimasto"}, {kVerb, 62, "rimanere", 5, 3, "rimarr\xE0"},
        {kVerb, 62, "rimanere", 4, 3, "rimaneva"},
        {kVerb, 50, "dipingere", 1, 2, "dipinto"}, {kVerb, 50, "coinvolgere", 1, 2, "coinvolto"},
        // determiners agree with their noun
        {kDem, 1, "questo", 1, 2, "questa"},     {kDem, 1, "quello", 1, 4, "quelle"},
        {kQnt, 1, "tutto", 1, 3, "tutti"},       {kQnt, 1, "alcuno", 1, 4, "alcune"},
        {kQnt, 2, "poco", 1, 3, "pochi"},
    });
}

// Verb byte 12, used by no other language here, is the infinitive that agrees with its subject:
// falar gives falarmos at bit 4. The lower bytes match Spanish, with 5 the future and 6 the
// conditional.
TEST(LanguageForms, Portuguese) {
    // Spelling follows the next vowel to keep the sound: ficar turns c into qu before e in fiquei,
    // and conhecer takes a cedilla before o. The plural ending -es is split off its literal
    // because e is a hex digit.
    CheckForms(1005, "portuguese.txt", {
        {kVerb, 1, "falar", 1, 1, "falando"},    {kVerb, 1, "falar", 2, 1, "falo"},
        {kVerb, 1, "falar", 3, 3, "falou"},      {kVerb, 1, "falar", 5, 6, "falar\xE3o"},
        {kVerb, 1, "falar", 12, 4, "falarmos"},  {kVerb, 3, "partir", 3, 3, "partiu"},
        {kVerb, 4, "ficar", 3, 1, "fiquei"},     {kVerb, 6, "conhecer", 2, 1, "conhe\xE7o"},
        // the classes the Portuguese generation module names
        {kVerb, 2, "dever", 2, 3, "deve"},       {kVerb, 2, "dever", 3, 3, "deveu"},
        {kVerb, 14, "estar", 2, 1, "estou"},     {kVerb, 14, "estar", 3, 3, "esteve"},
        {kVerb, 14, "estar", 1, 1, "estando"},   {kVerb, 33, "fazer", 1, 2, "feito"},
        {kVerb, 33, "fazer", 2, 1, "fa\xE7o"},   {kVerb, 36, "ser", 2, 3, "\xE9"},
        {kVerb, 36, "ser", 6, 3, "seria"},       {kVerb, 37, "ter", 2, 1, "tenho"},
        {kVerb, 37, "ter", 2, 6, "t\xEAm"},      {kVerb, 37, "ter", 1, 2, "tido"},
        {kVerb, 42, "poder", 2, 1, "posso"},     {kVerb, 53, "haver", 2, 3, "h\xE1"},
        {kVerb, 65, "ir", 2, 1, "vou"},          {kVerb, 65, "ir", 5, 1, "irei"},
        {kVerb, 67, "vir", 3, 3, "veio"},        {kVerb, 68, "ver", 1, 2, "visto"},
        {kVerb, 69, "saber", 2, 1, "sei"},       {kVerb, 70, "dar", 2, 1, "dou"},
        {kNoun, 1, "livro", 1, 3, "livros"},     {kNoun, 2, "can\xE7\xE3o", 1, 3, "can\xE7\xF5" "es"},
        {kNoun, 5, "animal", 1, 3, "animais"},   {kNoun, 6, "homem", 1, 3, "homens"},
        {kAdj, 1, "bonito", 1, 2, "bonita"},     {kAdj, 5, "portugu\xEAs", 1, 2, "portuguesa"},
    });
}

} // namespace
