#include "analysis/ContractionSplitter.h"

#include "analysis/ContractionRules.h"
#include "core/CharTables.h"
#include "lang/LanguageTable.h"

namespace {

// "what's" and the like stand for the word and "is".
const char* const kIsContractions[] = {
    "what's", "how's", "when's", "that's", "it's", "he's", "she's", "who's", "there's",
};

// The text before the first occurrence of the pattern, when there is one.
bool TextBefore(const CStringDyn& word, const char* pattern, CStringDyn& before) {
    uint16_t pos = 0;
    if (!word.Find(CStringDyn(pattern), pos)) return false;
    before = word.Mid(0, pos);
    return true;
}

// The word without its last n characters.
CStringDyn WithoutLast(const CStringDyn& word, uint16_t n) {
    CStringDyn copy = word;
    copy.DropRight(n);
    return copy;
}

} // namespace

bool SplitEnglishContraction(const CStringDyn& word, TContractionParts& parts) {
    CStringDyn& part1 = parts.part1;
    CStringDyn& part2 = parts.part2;
    if (word == "cannot") {
        part1 = "can";
        part2 = "not";
        parts.code1 = 3;
        return true;
    }
    if (word == "an") {
        part1 = "a";
        return true;
    }
    if (!word.ContainsChar('\'')) return false;
    if (word == "won't" || word == "can't") {
        part1 = word == "won't" ? "will" : "can";
        part2 = "not";
        parts.code1 = 3;
        return true;
    }
    for (const char* text : kIsContractions) {
        if (word == text) {
            part1 = WithoutLast(word, 2);
            part2 = "is";
            return true;
        }
    }
    if (word == "let's") {
        part1 = "let";
        part2 = "us";
        return true;
    }
    if (word == "i'm") {
        part1 = "I";
        part2 = "am";
        return true;
    }
    // Whatever follows the pattern is dropped ("couldn't've" is "could not").
    if (TextBefore(word, "n't", part1)) {
        part2 = "not";
        return true;
    }
    if (TextBefore(word, "'ll", part1)) {
        part2 = "will";
        parts.code2 = 3;
        return true;
    }
    if (TextBefore(word, "'re", part1)) {
        part2 = "are";
        return true;
    }
    if (TextBefore(word, "'ve", part1)) {
        part2 = "have";
        return true;
    }
    // "'d" and "'s" stay as they are written: "had" or "would", "is" or the
    // possessive, are for the analysis to tell.
    if (word.EndsWith(CStringDyn("'d")) && (word.Length() > 3 || word == "i'd")) {
        part1 = WithoutLast(word, 2);
        part2 = "'d";
        return true;
    }
    if (word.EndsWith(CStringDyn("'s")) && word.Length() > 3) {
        part1 = WithoutLast(word, 2);
        part2 = "'s";
        return true;
    }
    return false;
}

bool SplitContraction(int32_t language, CStringDyn word, CStringDyn& part1, CStringDyn& part2,
                      CStringDyn& part3, uint8_t& code1, uint8_t& code2, uint8_t& code3) {
    // The rules see the word in lower case; part 1 gets the capitals back.
    const CStringDyn written = word;
    bool allCapitals = false;
    if (word == word.UpperCopy()) {
        allCapitals = true;
        word = word.LowerCopy();
    }
    bool initialCapital = false;
    const unsigned char first = static_cast<unsigned char>(word[0]);
    if (UpperCaseMap[first] == first) {
        initialCapital = true;
        word.SetAt(0, static_cast<char>(LowerCaseMap[first]));
    }

    part1 = CStringDyn();
    part2 = CStringDyn();
    part3 = CStringDyn();
    code1 = code2 = code3 = 0;

    // Except in English and French the rules see the word up to its first
    // apostrophe; the text after it is part 3.
    if (language != LangEnglish && language != LangFrench) {
        uint16_t pos = 0;
        if (word.FindChar('\'', pos)) {
            part3 = word.Mid(pos + 1);
            word.KeepMid(0, pos + 1);
        }
    }

    TContractionParts parts{part1, part2, part3, code1, code2, code3};
    bool matched = false;
    switch (language) {
    case LangEnglish:
        matched = SplitEnglishContraction(word, parts);
        break;
    case LangSpanish:
        SplitSpanishContraction(word, parts);
        break;
    case LangGerman:
        matched = SplitGermanContraction(word, written, parts);
        break;
    case LangFrench:
        matched = SplitFrenchContraction(word, parts);
        break;
    case LangItalian:
        SplitItalianContraction(word, parts);
        break;
    case LangPortuguese:
        SplitPortugueseContraction(word, parts);
        break;
    default:
        break;
    }

    if (initialCapital && part1.Length() > 0)
        part1.SetAt(0, static_cast<char>(UpperCaseMap[static_cast<unsigned char>(part1[0])]));
    if (allCapitals) part1 = part1.UpperCopy();
    return matched || part1.Length() > 0 || part2.Length() > 0;
}
