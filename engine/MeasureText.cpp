#include "engine/MeasureText.h"

#include <cstring>

#include "lang/LanguageTable.h"

namespace {

// Units written as symbols or abbreviations; they are the same in the six
// languages but for the French names of the byte multiples.
constexpr const char* kUnits[] = {"mm", "cm", "dm", "m", "km", "mg", "g", "kg", "t", "ml", "cl", "dl", "l",
                                  "h", "min", "s", "ms", "KB", "kB", "MB", "GB", "TB", "KiB", "MiB", "GiB",
                                  "Ko", "Mo", "Go", "To", "Hz", "kHz", "MHz", "GHz", "W", "kW", "V", "dpi",
                                  "px", "pt", "%", "\xB0" "C", "\xB0"};
// The byte multiples as French writes them, and as the other languages do.
struct TUnitName {
    const char* french;
    const char* other;
};
constexpr TUnitName kByteUnits[] = {{"Ko", "KB"}, {"Mo", "MB"}, {"Go", "GB"}, {"To", "TB"}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool DecimalComma(int32_t language) { return language != LangEnglish; }

// The digits of a number written with the grouping and decimal marks given;
// false when the text is not such a number. `grouped` says whether its
// thousands were grouped, `fraction` receives the digits after the decimal
// mark.
bool ReadNumber(const CStringDyn& text, char group, char decimal, CStringDyn& whole, CStringDyn& fraction,
                bool& grouped) {
    const uint16_t n = text.Length();
    uint16_t i = 0, run = 0;
    grouped = false;
    whole = CStringDyn();
    fraction = CStringDyn();
    while (i < n && IsDigit(text[i])) whole.AppendChar(text[i++]), ++run;
    if (run == 0 || run > (i < n && text[i] == group ? 3 : 0xFFFF)) return false;
    while (i < n && text[i] == group) {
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

} // namespace

bool IsMeasureUnit(const CStringDyn& token) {
    for (const char* unit : kUnits)
        if (token == unit) return true;
    return false;
}

// The euro and the pound; "$" is left out, since technical text writes it
// before numbers that are no amounts ("$1", a shell's first argument).
bool IsCurrencySign(const CStringDyn& token) { return token == "\x80" || token == "\xA3"; }

std::vector<TMeasure> FindMeasures(const std::vector<CStringDyn>& tokens, const std::vector<bool>& numbers) {
    std::vector<TMeasure> out;
    const size_t n = std::min(tokens.size(), numbers.size());
    for (size_t i = 0; i < n; ++i) {
        const bool currency = IsCurrencySign(tokens[i]) && i + 1 < n && numbers[i + 1];
        if (!currency && !numbers[i]) continue;
        size_t last = currency ? i + 1 : i;
        bool measure = currency;
        if (!currency && last + 1 < n && IsCurrencySign(tokens[last + 1])) {
            ++last;
            measure = true;
        }
        for (;;) {
            if (last + 1 < n && IsMeasureUnit(tokens[last + 1]) && numbers[last]) {
                ++last;
                measure = true;
                continue;
            }
            // "210 mm x 297 mm", "1920 x 1080": a further number after "x".
            if (last + 2 < n && tokens[last + 1] == "x" && numbers[last + 2] &&
                (numbers[last] || IsMeasureUnit(tokens[last]))) {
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

CStringDyn NumberForTarget(const CStringDyn& number, int32_t source, int32_t target, bool measure) {
    const bool fromComma = DecimalComma(source), toComma = DecimalComma(target);
    CStringDyn whole, fraction;
    bool grouped = false;
    if (!ReadNumber(number, fromComma ? '.' : ',', fromComma ? ',' : '.', whole, fraction, grouped))
        return number;
    if (!grouped && (fraction.IsEmpty() || !measure)) return number;
    if (fromComma == toComma && !(grouped && (source == LangFrench) != (target == LangFrench)))
        return number;
    // French groups thousands with a no-break space, the others with the
    // mark that is not their decimal mark.
    const char group = target == LangFrench ? '\xA0' : toComma ? '.' : ',';
    CStringDyn out;
    const uint16_t n = whole.Length();
    for (uint16_t k = 0; k < n; ++k) {
        if (grouped && k > 0 && (n - k) % 3 == 0) out.AppendChar(group);
        out.AppendChar(whole[k]);
    }
    if (!fraction.IsEmpty()) {
        out.AppendChar(toComma ? ',' : '.');
        out.Append(fraction);
    }
    return out;
}

CStringDyn MeasureForTarget(const std::vector<CStringDyn>& tokens, int32_t source, int32_t target) {
    // Pieces in the target's order: a currency sign stands before the
    // amount in English and after it, set off by a blank, in the others.
    std::vector<CStringDyn> pieces;
    std::vector<bool> blanks;
    CStringDyn currency;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const CStringDyn& t = tokens[k];
        if (IsCurrencySign(t) && currency.IsEmpty()) {
            currency = t;
            continue;
        }
        CStringDyn written = t;
        if (IsDigit(t.IsEmpty() ? 'x' : t[0])) {
            written = NumberForTarget(t, source, target, true);
        } else {
            for (const TUnitName& u : kByteUnits) {
                if (target == LangFrench && (t == u.other || (std::strcmp(u.other, "KB") == 0 && t == "kB")))
                    written = u.french;
                else if (target != LangFrench && t == u.french)
                    written = u.other;
            }
        }
        const bool sign = t == "%" || t[0] == '\xB0';
        blanks.push_back(!pieces.empty() && (!sign || target == LangFrench));
        pieces.push_back(written);
    }
    CStringDyn out;
    if (!currency.IsEmpty() && target == LangEnglish) out.Append(currency);
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (blanks[k]) out.AppendChar(pieces[k] == "%" ? '\xA0' : ' ');
        out.Append(pieces[k]);
    }
    if (!currency.IsEmpty() && target != LangEnglish) {
        out.AppendChar(' ');
        out.Append(currency);
    }
    return out;
}
