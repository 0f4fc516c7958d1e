// Measures and amounts in the target's conventions: which tokens make a
// measure, how a number's marks change between languages and how the
// whole measure is written.
#include "engine/MeasureText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "lang/LanguageTable.h"
#include "lang/tests/SourceWriting.h"

namespace {

const TLanguageWriting& Of(int32_t language) { return qztest::SourceWritings().Of(language); }

std::vector<CStringDyn> Texts(const std::vector<const char*>& texts) {
    std::vector<CStringDyn> out;
    for (const char* t : texts) out.emplace_back(t);
    return out;
}

std::string Text(const CStringDyn& text) { return std::string(text.c_str(), text.Length()); }

TEST(MeasureText, NumbersTakeTheTargetsMarks) {
    struct TCase {
        const char* number;
        int32_t source;
        int32_t target;
        bool measure;
        const char* written;
    } const cases[] = {
        {"1,200.00", LangEnglish, LangSpanish, false, "1.200,00"},
        {"1,200.00", LangEnglish, LangFrench, false, "1\xA0" "200,00"},
        {"900,000", LangEnglish, LangGerman, false, "900.000"},
        {"3,141,622", LangEnglish, LangItalian, false, "3.141.622"},
        {"1.200,00", LangSpanish, LangEnglish, false, "1,200.00"},
        {"1.200,00", LangGerman, LangFrench, false, "1\xA0" "200,00"},
        {"1.200,00", LangGerman, LangSpanish, false, "1.200,00"},
        // Thousands grouped by a blank, where the source groups them so.
        {"1 200,50", LangFrench, LangEnglish, false, "1,200.50"},
        {"1\xA0" "200,50", LangFrench, LangEnglish, false, "1,200.50"},
        {"12 000 000", LangPortuguese, LangGerman, false, "12.000.000"},
        {"2 500", LangSpanish, LangFrench, false, "2\xA0" "500"},
        {"1 200", LangEnglish, LangSpanish, false, "1 200"},
        // A quantity's decimals ("1.5" million).
        {"1.5", LangEnglish, LangItalian, true, "1,5"},
        {"1,5", LangGerman, LangEnglish, true, "1.5"},
        // Read as the source writes it: a decimal comma is no thousands
        // mark in Spanish, nor a decimal point in English.
        {"2,500", LangSpanish, LangEnglish, true, "2.500"},
        {"1.200,50", LangEnglish, LangSpanish, true, "1.200,50"},
        // A decimal number alone is a version or a section unless it is a
        // measure's.
        {"2.5", LangEnglish, LangPortuguese, false, "2.5"},
        {"2.5", LangEnglish, LangPortuguese, true, "2,5"},
        {"11,3", LangFrench, LangEnglish, true, "11.3"},
        // Not numbers of either kind: kept.
        {"2.6.1", LangEnglish, LangSpanish, true, "2.6.1"},
        {"1,2345", LangEnglish, LangSpanish, false, "1,2345"},
        {"12,00,000", LangEnglish, LangSpanish, false, "12,00,000"},
        {"2010", LangEnglish, LangGerman, true, "2010"},
        {"12-30", LangEnglish, LangGerman, true, "12-30"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Text(NumberForTarget(c.number, Of(c.source), Of(c.target), c.measure)), c.written) << c.number;
}

TEST(MeasureText, FindsMeasures) {
    struct TCase {
        std::vector<const char*> tokens;
        // first and last token of each measure, in order
        std::vector<size_t> bounds;
    } const cases[] = {
        {{"210", "mm", "x", "297", "mm"}, {0, 4}},
        {{"The", "file", "is", "50", "MB", "."}, {3, 4}},
        {{"\x80", "1,200.00"}, {0, 1}},
        {{"Price", ":", "45,50", "\x80", "per", "night"}, {2, 3}},
        {{"1920", "x", "1080", "px", "and", "30.6", "%"}, {0, 3, 5, 6}},
        // Numbers without a unit or a sign are no measure.
        {{"Debian", "12", "has", "59000", "packages"}, {}},
        {{"x", "2", "mm"}, {1, 2}},
        // Dates with an abbreviated month: before or after a number, with
        // or without its point; a month alone or a full name is no date.
        {{"Mar", "2014"}, {0, 1}},
        {{"Sept", "2010", "-", "Mar", "2014"}, {0, 1, 3, 4}},
        {{"12", "Oct", "2015"}, {0, 2}},
        {{"From", "Jan", ".", "2001"}, {1, 3}},
        {{"Mar", "the", "surface"}, {}},
        {{"May", "2014"}, {}},
        // An amount written as one word, a sign before or after its number;
        // but a shell's argument.
        {{"Price", ":", "\x80" "45.50", "per", "night"}, {2, 2}},
        {{"costs", "1.200,50$", "today"}, {1, 1}},
        {{"echo", "$1", "now"}, {}},
        {{"$", "5"}, {0, 1}},
        {{"5", "\xA3"}, {0, 1}},
    };
    for (const TCase& c : cases) {
        const std::vector<CStringDyn> tokens = Texts(c.tokens);
        // A token with a digit is a number, as pass 1 classes it.
        std::vector<bool> numbers;
        for (const char* t : c.tokens) numbers.push_back(std::strpbrk(t, "0123456789") != nullptr);
        std::vector<size_t> bounds;
        for (const TMeasure& m : FindMeasures(tokens, numbers, qztest::SourceWritings(), LangEnglish)) {
            bounds.push_back(m.first);
            bounds.push_back(m.last);
        }
        EXPECT_EQ(bounds, c.bounds) << c.tokens[0];
    }
}

TEST(MeasureText, SplitsAnAmountWrittenAsOneWord) {
    struct TCase {
        const char* token;
        const char* sign; // nullptr: no amount
        const char* number;
    } const cases[] = {
        {"\x80" "1,200", "\x80", "1,200"},
        {"1.200,50\x80", "\x80", "1.200,50"},
        {"$1,200.50", "$", "1,200.50"},
        {"\xA3" "45", "\xA3", "45"},
        {"\xA5" "1,200", "\xA5", "1,200"},
        {"$10", "$", "10"},
        {"\x80" "1 200,50", "\x80", "1 200,50"},
        // A sign before one digit is a shell's argument; no number, or a
        // number that is more than one, is no amount.
        {"$1", nullptr, ""},
        {"$", nullptr, ""},
        {"$HOME", nullptr, ""},
        {"\x80" "12a", nullptr, ""},
        {"\x80" "1,200.", nullptr, ""},
        {"1,200", nullptr, ""},
    };
    for (const TCase& c : cases) {
        CStringDyn sign, number;
        const bool amount = SplitAmount(c.token, qztest::SourceWritings(), sign, number);
        EXPECT_EQ(amount, c.sign != nullptr) << c.token;
        if (amount && c.sign != nullptr) {
            EXPECT_EQ(Text(sign), c.sign) << c.token;
            EXPECT_EQ(Text(number), c.number) << c.token;
        }
    }
}

TEST(MeasureText, ReadsNumbersGroupedByABlank) {
    struct TCase {
        std::vector<const char*> tokens;
        int32_t language;
        std::vector<size_t> bounds; // first and last token of each number
    } const cases[] = {
        {{"1", "200,50", "\x80"}, LangFrench, {0, 1}},
        {{"environ", "2", "500", "personnes"}, LangFrench, {1, 2}},
        {{"12", "000", "000"}, LangPortuguese, {0, 2}},
        // The decimals end the number; a part of other than three digits,
        // a first part of four, a year, are no part of one.
        {{"1", "200,5", "300"}, LangSpanish, {0, 1}},
        {{"01", "23", "45", "67"}, LangFrench, {}},
        {{"en", "2014", "300", "personnes"}, LangFrench, {}},
        {{"1", "200"}, LangEnglish, {}},
        {{"1", "200.50"}, LangFrench, {}},
        // A currency sign glued before the first part or after the last.
        {{"\x80" "1", "200,50"}, LangFrench, {0, 1}},
        {{"1", "200,50\x80", "300"}, LangFrench, {0, 1}},
        {{"2", "500$", "000"}, LangSpanish, {0, 1}},
    };
    for (const TCase& c : cases) {
        const std::vector<CStringDyn> tokens = Texts(c.tokens);
        std::vector<bool> numbers;
        for (const char* t : c.tokens) numbers.push_back(std::strpbrk(t, "0123456789") != nullptr);
        std::vector<size_t> bounds;
        for (const TMeasure& m : BlankGroupedNumbers(tokens, numbers, qztest::SourceWritings(), Of(c.language))) {
            bounds.push_back(m.first);
            bounds.push_back(m.last);
        }
        EXPECT_EQ(bounds, c.bounds) << c.tokens[0] << " " << c.tokens[1];
    }
}

TEST(MeasureText, ReadsMonthAbbreviations) {
    struct TCase {
        const char* token;
        int32_t language;
        int month;
    } const cases[] = {
        {"Jan", LangEnglish, 0},     {"Sept", LangEnglish, 8},    {"Sep.", LangEnglish, 8},
        {"dec", LangEnglish, 11},    {"May", LangEnglish, -1},    {"March", LangEnglish, -1},
        {"ene", LangSpanish, 0},     {"dic.", LangSpanish, 11},   {"set", LangSpanish, 8},
        {"mars", LangFrench, -1},    {"f\xE9vr.", LangFrench, 1}, {"juil", LangFrench, 6},
        {"Okt", LangGerman, 9},      {"M\xE4rz", LangGerman, -1}, {"Mrz", LangGerman, 2},
        {"gen", LangItalian, 0},     {"ott.", LangItalian, 9},    {"out", LangPortuguese, 9},
        {"Mar", LangNone, -1},
    };
    for (const TCase& c : cases) EXPECT_EQ(MonthAbbreviation(c.token, Of(c.language)), c.month) << c.token;
}

TEST(MeasureText, WritesTheWholeMeasure) {
    struct TCase {
        std::vector<const char*> tokens;
        int32_t source;
        int32_t target;
        const char* written;
    } const cases[] = {
        {{"210", "mm", "x", "297", "mm"}, LangEnglish, LangGerman, "210 mm x 297 mm"},
        {{"50", "MB"}, LangEnglish, LangFrench, "50 Mo"},
        {{"4", "Go"}, LangFrench, LangGerman, "4 GB"},
        {{"\x80", "1,200.00"}, LangEnglish, LangSpanish, "1.200,00 \x80"},
        {{"1.200,00", "\x80"}, LangItalian, LangEnglish, "\x80" "1,200.00"},
        {{"30.6", "%"}, LangEnglish, LangSpanish, "30,6%"},
        {{"30.6", "%"}, LangEnglish, LangFrench, "30,6\xA0%"},
        {{"2.5", "kg"}, LangEnglish, LangItalian, "2,5 kg"},
        // Amounts written as one word, and every currency alike.
        {{"$1,200.50"}, LangEnglish, LangFrench, "1\xA0" "200,50 $"},
        {{"\x80" "45.50"}, LangEnglish, LangSpanish, "45,50 \x80"},
        {{"1 200,50", "\x80"}, LangFrench, LangEnglish, "\x80" "1,200.50"},
        {{"2.500", "\xA3"}, LangGerman, LangEnglish, "\xA3" "2,500"},
        {{"\xA5", "1,200"}, LangEnglish, LangItalian, "1.200 \xA5"},
        // Months take the target's abbreviation and its point.
        {{"Mar", "2014"}, LangEnglish, LangSpanish, "mar. 2014"},
        {{"12", "Oct", ".", "2015"}, LangEnglish, LangGerman, "12 Okt. 2015"},
        {{"Feb", "2020"}, LangEnglish, LangFrench, "f\xE9vr. 2020"},
        {{"Dec", "2003"}, LangEnglish, LangPortuguese, "dez. 2003"},
        {{"giu.", "2019"}, LangItalian, LangEnglish, "Jun 2019"},
        {{"Okt.", "2014"}, LangGerman, LangFrench, "oct. 2014"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Text(MeasureForTarget(Texts(c.tokens), qztest::SourceWritings(), c.source, c.target)), c.written)
            << c.tokens[0];
}

} // namespace
