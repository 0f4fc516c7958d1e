// Forms of the classes of each language's table, built from the readable
// sources under resources/inflection exactly as the program folder's tables
// are: one table of (class, word, mask byte, form bit, expected form) per
// language.

#include <gtest/gtest.h>

#include "langmods/tests/InflectionFixture.h"

namespace {

using qztest::CLanguageInflector;

constexpr uint8_t kNoun = 1, kVerb = 3, kAdj = 4, kAdv = 5, kArt = 9, kPPro = 14;

struct TFormCase {
    uint8_t pofs;
    uint8_t inflectionClass;
    const char* root;
    uint8_t maskByte;
    uint8_t formBit;
    const char* expected; // "<none>" when the form does not exist
};

void CheckForms(int32_t language, const char* source, const std::vector<TFormCase>& cases) {
    CLanguageInflector inflector(language, source);
    ASSERT_NE(inflector.Get(), nullptr);
    for (const TFormCase& c : cases)
        EXPECT_EQ(inflector.Form(c.root, c.pofs, c.inflectionClass, c.maskByte, c.formBit),
                  c.expected)
            << c.root << " class " << int(c.inflectionClass) << " (" << int(c.maskByte) << ","
            << int(c.formBit) << ")";
}

TEST(LanguageForms, English) {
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

TEST(LanguageForms, Spanish) {
    CheckForms(1001, "spanish.txt", {
        // regular conjugations
        {kVerb, 1, "hablar", 1, 1, "hablando"},  {kVerb, 1, "hablar", 1, 3, "hablada"},
        {kVerb, 1, "hablar", 2, 1, "hablo"},     {kVerb, 1, "hablar", 2, 5, "habl\xE1is"},
        {kVerb, 1, "hablar", 3, 3, "habl\xF3"}, {kVerb, 1, "hablar", 4, 4, "habl\xE1" "bamos"},
        {kVerb, 1, "hablar", 5, 1, "hablar\xE9"}, {kVerb, 1, "hablar", 6, 6, "hablar\xED" "an"},
        {kVerb, 1, "hablar", 7, 4, "hablemos"},  {kVerb, 1, "hablar", 8, 4, "habl\xE1ramos"},
        {kVerb, 1, "hablar", 9, 1, "<none>"},    {kVerb, 1, "hablar", 9, 5, "hablad"},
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

} // namespace
