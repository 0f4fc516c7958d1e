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

// The months as each language abbreviates them in dates, January first.
// `written` is what translation writes; `read` are further forms a source
// may use. A form that is the month's full name ("mars", "Mai", "Juni") is
// written but never read as an abbreviation.
struct TMonths {
    int32_t language;
    const char* written[12];
    const char* full[12];
};
constexpr TMonths kMonths[] = {
    {LangEnglish,
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
      "November", "December"}},
    {LangSpanish,
     {"ene.", "feb.", "mar.", "abr.", "may.", "jun.", "jul.", "ago.", "sept.", "oct.", "nov.", "dic."},
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
      "noviembre", "diciembre"}},
    {LangFrench,
     {"janv.", "f\xE9vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\xFBt", "sept.", "oct.", "nov.",
      "d\xE9" "c."},
     {"janvier", "f\xE9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\xFBt", "septembre", "octobre",
      "novembre", "d\xE9" "cembre"}},
    {LangGerman,
     {"Jan.", "Feb.", "M\xE4rz", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."},
     {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
      "November", "Dezember"}},
    {LangItalian,
     {"gen.", "feb.", "mar.", "apr.", "mag.", "giu.", "lug.", "ago.", "set.", "ott.", "nov.", "dic."},
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
      "ottobre", "novembre", "dicembre"}},
    {LangPortuguese,
     {"jan.", "fev.", "mar.", "abr.", "mai.", "jun.", "jul.", "ago.", "set.", "out.", "nov.", "dez."},
     {"janeiro", "fevereiro", "mar\xE7o", "abril", "maio", "junho", "julho", "agosto", "setembro",
      "outubro", "novembro", "dezembro"}},
};
// Further abbreviations a source may write, with their month.
struct TMonthVariant {
    int32_t language;
    const char* form;
    int month;
};
constexpr TMonthVariant kMonthVariants[] = {
    {LangEnglish, "Sept", 8}, {LangSpanish, "sep", 8}, {LangSpanish, "set", 8},
    {LangGerman, "Mrz", 2},   {LangGerman, "Sep", 8},  {LangFrench, "fev", 1},
};

const TMonths* MonthsOf(int32_t language) {
    for (const TMonths& m : kMonths)
        if (m.language == language) return &m;
    return nullptr;
}

// Whether two words are the same but for the case of their first letter.
bool SameButFirstCase(const CStringDyn& a, const char* b) {
    const uint16_t n = a.Length();
    if (n == 0 || std::strlen(b) != n) return false;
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

int MonthAbbreviation(const CStringDyn& token, int32_t language) {
    const TMonths* months = MonthsOf(language);
    if (months == nullptr) return -1;
    const CStringDyn bare = WithoutPoint(token);
    for (const TMonthVariant& v : kMonthVariants)
        if (v.language == language && SameButFirstCase(bare, v.form)) return v.month;
    for (int k = 0; k < 12; ++k) {
        const CStringDyn written = WithoutPoint(CStringDyn(months->written[k]));
        if (std::strcmp(months->written[k], months->full[k]) != 0 &&
            SameButFirstCase(bare, written.c_str()))
            return k;
    }
    return -1;
}

std::vector<TMeasure> FindMeasures(const std::vector<CStringDyn>& tokens, const std::vector<bool>& numbers,
                                   int32_t source) {
    std::vector<TMeasure> out;
    const size_t n = std::min(tokens.size(), numbers.size());
    // The token after a month abbreviation at k, past the point that ends
    // it when the scanner kept that apart.
    const auto afterMonth = [&](size_t k) { return k + 1 < n && tokens[k + 1] == "." ? k + 2 : k + 1; };
    for (size_t i = 0; i < n; ++i) {
        // A date: a day or a year after the month ("Mar 2014"), or a day
        // before it ("12 Mar 2014").
        if (MonthAbbreviation(tokens[i], source) >= 0 && afterMonth(i) < n && numbers[afterMonth(i)]) {
            out.push_back(TMeasure{i, afterMonth(i)});
            i = afterMonth(i);
            continue;
        }
        if (numbers[i] && i + 1 < n && MonthAbbreviation(tokens[i + 1], source) >= 0) {
            size_t last = i + 1;
            if (afterMonth(last) < n && numbers[afterMonth(last)]) last = afterMonth(last);
            out.push_back(TMeasure{i, last});
            i = last;
            continue;
        }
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
    const TMonths* months = MonthsOf(target);
    for (size_t k = 0; k < tokens.size(); ++k) {
        const CStringDyn& t = tokens[k];
        if (IsCurrencySign(t) && currency.IsEmpty()) {
            currency = t;
            continue;
        }
        if (t == "." && k > 0 && MonthAbbreviation(tokens[k - 1], source) >= 0) continue;
        CStringDyn written = t;
        if (const int month = MonthAbbreviation(t, source); month >= 0 && months != nullptr) {
            written = CStringDyn(months->written[month]);
        } else if (IsDigit(t.IsEmpty() ? 'x' : t[0])) {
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
