// Amounts keep their value in every direction. Each source language's ways
// of writing 1,200.50 and 2,500 (its own marks; thousands grouped by a
// space or a no-break space where it groups them so), with the euro, the
// dollar and the pound before or after the number, with a blank or
// without, are translated by the engine loaded from the build's program
// folder; the translation's number, read with the target's marks, must be
// the same amount, with its sign once.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qztest;

// How a language writes numbers, in UTF-8.
struct TNumberMarks {
    const char* decimal;
    const char* thousands;
};

struct TLanguage {
    int32_t id;
    const char* sentence; // "%" stands for the amount
    TNumberMarks marks;   // as the translation writes them
    // The amounts as the language writes them: 1,200.50, then 2,500.
    std::vector<std::pair<std::string, long>> amounts;
};

const char* const kNoBreak = "\xC2\xA0";

const std::vector<TLanguage>& Languages() {
    static const std::vector<TLanguage> languages = {
        {kEnglishId, "The price is %.", {".", ","}, {{"1,200.50", 120050}, {"2,500", 250000}}},
        {kSpanishId,
         "El precio es %.",
         {",", "."},
         {{"1.200,50", 120050}, {"1 200,50", 120050}, {std::string("1") + kNoBreak + "200,50", 120050},
          {"2.500", 250000}}},
        {kFrenchId,
         "Le prix est de %.",
         {",", kNoBreak},
         {{"1 200,50", 120050}, {std::string("1") + kNoBreak + "200,50", 120050}, {"1.200,50", 120050},
          {"2 500", 250000}, {std::string("2") + kNoBreak + "500", 250000}}},
        {kGermanId, "Der Preis ist %.", {",", "."}, {{"1.200,50", 120050}, {"2.500", 250000}, {"2 500", 250000}}},
        {kItalianId, "Il prezzo \xC3\xA8 %.", {",", "."}, {{"1.200,50", 120050}, {"2.500", 250000}}},
        {kPortugueseId,
         "O pre\xC3\xA7o \xC3\xA9 %.",
         {",", "."},
         {{"1.200,50", 120050}, {"1 200,50", 120050}, {"2.500", 250000}}},
    };
    return languages;
}

const TLanguage& LanguageOf(int32_t id) {
    for (const TLanguage& language : Languages())
        if (language.id == id) return language;
    return Languages().front();
}

// The amount in cents of the first number of the text, read with the marks
// given; -1 when it is none.
long CentsOf(const std::string& text, const TNumberMarks& marks) {
    const std::size_t start = text.find_first_of("0123456789");
    if (start == std::string::npos) return -1;
    std::string number;
    for (std::size_t i = start; i < text.size();) {
        if (text.compare(i, std::string(marks.thousands).size(), marks.thousands) == 0) {
            i += std::string(marks.thousands).size();
            continue;
        }
        const char c = text[i];
        if (c >= '0' && c <= '9') number += c;
        else if (c == marks.decimal[0] && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
            number += '.';
        else break;
        ++i;
    }
    const std::size_t point = number.find('.');
    if (point == std::string::npos) return std::stol(number) * 100;
    if (number.find('.', point + 1) != std::string::npos || number.size() - point != 3) return -1;
    return std::stol(number.substr(0, point)) * 100 + std::stol(number.substr(point + 1));
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(AmountValues, AnAmountKeepsItsValueInEveryDirection) {
    CProgramFolderEngine engine;
    const std::vector<std::pair<int32_t, int32_t>> directions = {
        {kEnglishId, kSpanishId},    {kSpanishId, kEnglishId},    {kEnglishId, kFrenchId},
        {kFrenchId, kEnglishId},     {kEnglishId, kGermanId},     {kGermanId, kEnglishId},
        {kEnglishId, kItalianId},    {kItalianId, kEnglishId},    {kEnglishId, kPortugueseId},
        {kPortugueseId, kEnglishId}, {kGermanId, kFrenchId},      {kFrenchId, kGermanId},
    };
    const char* const signs[] = {"\xE2\x82\xAC", "$", "\xC2\xA3"};
    for (const auto& [source, target] : directions) {
        const TLanguage& from = LanguageOf(source);
        const TLanguage& to = LanguageOf(target);
        for (const auto& [number, cents] : from.amounts) {
            for (const std::string sign : signs) {
                for (const std::string& amount :
                     {sign + number, sign + " " + number, number + sign, number + " " + sign}) {
                    std::string text = from.sentence;
                    text.replace(text.find('%'), 1, amount);
                    const std::string out = engine.TranslateUtf8(source, target, text);
                    SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(target) + ": " + text + " => " + out);
                    EXPECT_EQ(CentsOf(out, to.marks), cents);
                    EXPECT_EQ(Count(out, sign), 1u);
                }
            }
        }
    }
}

// The rule that reads amounts reads every number: one counted in millions
// takes the target's decimal mark, a version and a shell's argument stay
// as they were.
TEST(AmountValues, QuantitiesTakeTheTargetsMarksAndCodeStays) {
    CProgramFolderEngine engine;
    const struct {
        int32_t source;
        int32_t target;
        const char* text;
        const char* number; // the number as the translation must hold it
    } cases[] = {
        {kEnglishId, kSpanishId, "About 1.5 million people came.", "1,5"},
        {kEnglishId, kGermanId, "About 2.75 billion people came.", "2,75"},
        {kFrenchId, kEnglishId, "Environ 1,5 million de personnes.", "1.5"},
        {kSpanishId, kEnglishId, "Unos 1,5 millones de personas.", "1.5"},
        {kFrenchId, kEnglishId, "Environ 2 500 personnes.", "2,500"},
        {kEnglishId, kSpanishId, "Version 1.5 is out.", "1.5"},
        {kEnglishId, kSpanishId, "Run echo $1 now.", "$1"},
    };
    for (const auto& c : cases) {
        const std::string out = engine.TranslateUtf8(c.source, c.target, c.text);
        EXPECT_NE(out.find(c.number), std::string::npos) << c.text << " => " << out;
    }
}

} // namespace
