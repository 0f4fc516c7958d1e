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

} // namespace
