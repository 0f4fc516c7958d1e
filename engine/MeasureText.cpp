#include "engine/MeasureText.h"

#include <algorithm>
#include <string_view>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether two words are the same but for the case of their first letter.
bool SameButFirstCase(const CStringDyn& a, std::string_view b) {
    const uint16_t n = a.Length();
    if (n == 0 || b.size() != n) return false;
    for (uint16_t k = 0; k < n; ++k) {
        const char x = a[k], y = b[k];
        if (x == y) continue;
        if (k > 0 || (x | 0x20) != (y | 0x20) || ((x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
    }
    return true;
}

// The token without a final point ("Sept." -> "Sept").
CStringDyn WithoutPoint(const CStringDyn& token) {
    const uint16_t n = token.Length();
    return n > 1 && token[uint16_t(n - 1)] == '.' ? token.Mid(0, uint16_t(n - 1)) : token;
}
std::string_view WithoutPoint(std::string_view text) {
    return text.size() > 1 && text.back() == '.' ? text.substr(0, text.size() - 1) : text;
}

bool Equals(const CStringDyn& token, const std::string& text) {
    return std::string_view(token.c_str(), token.Length()) == text;
}

bool OneOf(const CStringDyn& token, const std::vector<std::string>& list) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return Equals(token, s); });
}

// The unit as the target writes it: the target's own letters for a unit it
// writes otherwise ("Mo" for "MB" in French), the symbol the target writes
// for another language's letters ("MB" for "Mo"), else as written.
CStringDyn UnitForTarget(const CStringDyn& unit, const CWritingSet& writing, const TLanguageWriting& target) {
    for (const auto& [own, symbols] : target.unitsFor)
        if (OneOf(unit, symbols)) return CStringDyn(own.c_str());
    if (OneOf(unit, target.units)) return unit;
    for (const TLanguageWriting& other : writing.Languages())
        for (const auto& [own, symbols] : other.unitsFor) {
            if (!Equals(unit, own)) continue;
            for (const std::string& symbol : symbols)
                if (std::find(target.units.begin(), target.units.end(), symbol) != target.units.end())
                    return CStringDyn(symbol.c_str());
        }
    return unit;
}

// The blank the target writes before a piece of a measure: the one of the
// sign the piece begins with ("%", the degree sign), else a space.
std::string_view BlankBefore(const CStringDyn& piece, const TLanguageWriting& target) {
    const std::string_view text(piece.c_str(), piece.Length());
    for (const auto& [sign, blank] : target.signBlanks)
        if (text.substr(0, sign.size()) == sign) return blank;
    return " ";
}

// The digits of a number written with the grouping and decimal marks given;
// false when the text is not such a number. `grouped` says whether its
// thousands were grouped, `fraction` receives the digits after the decimal
// mark.
bool ReadNumber(const CStringDyn& text, const std::string& groups, char decimal, CStringDyn& whole,
                CStringDyn& fraction, bool& grouped) {
    const uint16_t n = text.Length();
    const auto group = [&](uint16_t i) { return i < n && groups.find(text[i]) != std::string::npos; };
    uint16_t i = 0, run = 0;
    grouped = false;
    whole = CStringDyn();
    fraction = CStringDyn();
    while (i < n && IsDigit(text[i])) whole.AppendChar(text[i++]), ++run;
    if (run == 0 || run > (group(i) ? 3 : 0xFFFF)) return false;
    while (group(i)) {
        uint16_t k = 0;
        for (++i; i < n && IsDigit(text[i]) && k < 4; ++i, ++k) whole.AppendChar(text[i]);
        if (k != 3) return false;
        grouped = true;
    }
    if (i < n && text[i] == decimal) {
        for (++i; i < n && IsDigit(text[i]); ++i) fraction.AppendChar(text[i]);
        if (fraction.IsEmpty()) return false;
    }
    return i == n;
}

// Whether the text is a number with its marks: digits first and last,
// marks of numbers (and the blanks of its parts) between, more than one
// digit.
bool IsNumberText(std::string_view text) {
    if (text.size() < 2 || !IsDigit(text.front()) || !IsDigit(text.back())) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.' || c == ',' || c == ' '; });
}

} // namespace

bool SplitAmount(const CStringDyn& token, const CWritingSet& writing, CStringDyn& sign, CStringDyn& number) {
    const std::string_view text(token.c_str(), token.Length());
    for (const std::string& currency : writing.CurrencySigns()) {
        if (text.size() <= currency.size()) continue;
        const bool before = text.substr(0, currency.size()) == currency;
        const bool after = text.substr(text.size() - currency.size()) == currency;
        if (!before && !after) continue;
        const std::string_view rest =
            before ? text.substr(currency.size()) : text.substr(0, text.size() - currency.size());
        if (!IsNumberText(rest)) continue;
        sign = CStringDyn(currency.c_str());
        number = CStringDyn(std::string(rest).c_str());
        return true;
    }
    return false;
}

std::vector<TMeasure> BlankGroupedNumbers(const std::vector<CStringDyn>& tokens, const std::vector<bool>& numbers,
                                          const CWritingSet& writing, const TLanguageWriting& source) {
    std::vector<TMeasure> out;
    if (source.thousandsRead.find(' ') == std::string::npos) return out;
    const size_t n = std::min(tokens.size(), numbers.size());
    // The token without a currency sign glued before it (`before`) or after
    // it ("\x80" "1 200,50", "1 200,50\x80").
    const auto bare = [&](size_t k, bool before) {
        const std::string_view text(tokens[k].c_str(), tokens[k].Length());
        for (const std::string& sign : writing.CurrencySigns()) {
            if (text.size() <= sign.size()) continue;
            if (before && text.substr(0, sign.size()) == sign) return text.substr(sign.size());
            if (!before && text.substr(text.size() - sign.size()) == sign)
                return text.substr(0, text.size() - sign.size());
        }
        return text;
    };
    const auto digits = [](std::string_view text, size_t least, size_t most) {
        return text.size() >= least && text.size() <= most && std::all_of(text.begin(), text.end(), IsDigit);
    };
    // A later part: three digits, and whether decimals follow them.
    const auto part = [&](size_t k, bool& decimals) {
        if (k >= n || !numbers[k]) return false;
        const std::string_view text = bare(k, false);
        decimals = text.size() > 4 && text[3] == source.decimalMark;
        return digits(text.substr(0, 3), 3, 3) && (decimals ? digits(text.substr(4), 1, 0xFFFF) : text.size() == 3);
    };
    for (size_t i = 0; i < n; ++i) {
        if (!numbers[i] || !digits(bare(i, true), 1, 3)) continue;
        size_t last = i;
        bool decimals = false;
        // A sign glued after a part ends the number.
        while (!decimals && part(last + 1, decimals)) {
            ++last;
            if (bare(last, false).size() != tokens[last].Length()) break;
        }
        if (last > i) out.push_back(TMeasure{i, last});
        i = last;
    }
    return out;
}

bool IsNumberWord(const CStringDyn& token, const TLanguageWriting& language) {
    const std::string_view text(token.c_str(), token.Length());
    return std::find(language.numberWords.begin(), language.numberWords.end(), text) != language.numberWords.end();
}

int MonthAbbreviation(const CStringDyn& token, const TLanguageWriting& language) {
    if (language.language == 0) return -1;
    const CStringDyn bare = WithoutPoint(token);
    for (const auto& [form, month] : language.monthForms)
        if (SameButFirstCase(bare, form)) return month;
    for (int k = 0; k < 12; ++k) {
        if (language.months[k] != language.monthNames[k] && SameButFirstCase(bare, WithoutPoint(language.months[k])))
            return k;
    }
    return -1;
}

std::vector<TMeasure> FindMeasures(const std::vector<CStringDyn>& tokens, const std::vector<bool>& numbers,
                                   const CWritingSet& writing, int32_t source) {
    const TLanguageWriting& language = writing.Of(source);
    const auto isMonth = [&](size_t k) { return MonthAbbreviation(tokens[k], language) >= 0; };
    const auto isUnit = [&](size_t k) { return writing.IsUnit(tokens[k]); };
    const auto isCurrency = [&](size_t k) { return writing.IsCurrencySign(tokens[k]); };
    const auto isAmount = [&](size_t k) {
        CStringDyn sign, number;
        return numbers[k] && SplitAmount(tokens[k], writing, sign, number);
    };
    std::vector<TMeasure> out;
    const size_t n = std::min(tokens.size(), numbers.size());
    // The token after a month abbreviation at k, past the point that ends
    // it when the scanner kept that apart.
    const auto afterMonth = [&](size_t k) { return k + 1 < n && tokens[k + 1] == "." ? k + 2 : k + 1; };
    for (size_t i = 0; i < n; ++i) {
        // A date: a day or a year after the month ("Mar 2014"), or a day
        // before it ("12 Mar 2014").
        if (isMonth(i) && afterMonth(i) < n && numbers[afterMonth(i)]) {
            out.push_back(TMeasure{i, afterMonth(i)});
            i = afterMonth(i);
            continue;
        }
        if (numbers[i] && i + 1 < n && isMonth(i + 1)) {
            size_t last = i + 1;
            if (afterMonth(last) < n && numbers[afterMonth(last)]) last = afterMonth(last);
            out.push_back(TMeasure{i, last});
            i = last;
            continue;
        }
        const bool currency = isCurrency(i) && i + 1 < n && numbers[i + 1];
        if (!currency && !numbers[i]) continue;
        size_t last = currency ? i + 1 : i;
        const bool amount = currency || isAmount(i);
        bool measure = amount;
        if (!amount && last + 1 < n && isCurrency(last + 1)) {
            ++last;
            measure = true;
        }
        for (;;) {
            if (last + 1 < n && isUnit(last + 1) && numbers[last]) {
                ++last;
                measure = true;
                continue;
            }
            // "210 mm x 297 mm", "1920 x 1080": a further number after "x".
            if (last + 2 < n && tokens[last + 1] == "x" && numbers[last + 2] &&
                (numbers[last] || isUnit(last))) {
                last += 2;
                continue;
            }
            break;
        }
        if (measure) out.push_back(TMeasure{i, last});
        i = last;
    }
    return out;
}

CStringDyn NumberForTarget(const CStringDyn& number, const TLanguageWriting& source, const TLanguageWriting& target,
                           bool measure) {
    if (source.language == 0 || target.language == 0) return number;
    CStringDyn whole, fraction;
    bool grouped = false;
    if (!ReadNumber(number, source.thousandsRead, source.decimalMark, whole, fraction, grouped)) return number;
    if (!grouped && (fraction.IsEmpty() || !measure)) return number;
    CStringDyn out;
    const uint16_t n = whole.Length();
    for (uint16_t k = 0; k < n; ++k) {
        if (grouped && k > 0 && (n - k) % 3 == 0) out.AppendChar(target.thousandsWritten);
        out.AppendChar(whole[k]);
    }
    if (!fraction.IsEmpty()) {
        out.AppendChar(target.decimalMark);
        out.Append(fraction);
    }
    return out;
}

CStringDyn MeasureForTarget(const std::vector<CStringDyn>& tokens, const CWritingSet& writing, int32_t source,
                            int32_t target) {
    // Pieces in the target's order: the currency sign stands where the
    // target writes it.
    const TLanguageWriting& from = writing.Of(source);
    const TLanguageWriting& to = writing.Of(target);
    std::vector<CStringDyn> pieces;
    std::vector<std::string_view> blanks; // the blank before each piece
    CStringDyn currency;
    for (size_t k = 0; k < tokens.size(); ++k) {
        CStringDyn t = tokens[k];
        if (writing.IsCurrencySign(t) && currency.IsEmpty()) {
            currency = t;
            continue;
        }
        if (CStringDyn sign, number; currency.IsEmpty() && SplitAmount(t, writing, sign, number)) {
            currency = sign;
            t = number;
        }
        if (t == "." && k > 0 && MonthAbbreviation(tokens[k - 1], from) >= 0) continue;
        CStringDyn written = t;
        if (const int month = MonthAbbreviation(t, from); month >= 0 && to.language != 0) {
            written = CStringDyn(to.months[static_cast<size_t>(month)].c_str());
        } else if (IsDigit(t.IsEmpty() ? 'x' : t[0])) {
            written = NumberForTarget(t, from, to, true);
        } else {
            written = UnitForTarget(t, writing, to);
        }
        blanks.push_back(pieces.empty() ? std::string_view() : BlankBefore(t, to));
        pieces.push_back(written);
    }
    CStringDyn out;
    const CStringDyn currencyBlank(to.currencyBlank.c_str());
    if (!currency.IsEmpty() && to.currencyBefore) out.Append(currency + currencyBlank);
    for (size_t k = 0; k < pieces.size(); ++k) {
        for (const char c : blanks[k]) out.AppendChar(c);
        out.Append(pieces[k]);
    }
    if (!currency.IsEmpty() && !to.currencyBefore) out.Append(currencyBlank + currency);
    return out;
}
