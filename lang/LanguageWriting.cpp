/*
 * Parses a language's writing file into a TLanguageWriting and stops at the first fault with a
 * message. Read walks through the lines, Split cuts each into Windows-1252 values, and Line stores
 * them by their key with the help of small checkers. Each checker returns false after leaving its
 * message in m_message, and Read then adds the line number. Once the lines are done, Read checks
 * that the file was complete and that the required keys were given. ReadLanguageWriting resets the
 * result before reading and again on failure, so a caller never receives a half-filled one.
 */
#include "lang/LanguageWriting.h"

#include <algorithm>
#include <set>

#include "core/CharTables.h"
#include "core/CodeConvert.h"
#include "lang/LanguageTable.h"

namespace {

// The values of one line, each as Windows-1252 text.
using TValues = std::vector<std::string>;

// The blanks named in the file.
bool NamedBlank(const std::string& value, std::string& blank) {
    // "none" is a recognised name that yields an empty string, so callers must look at the
    // returned flag and not at whether the blank is empty. For any other value the blank is left
    // as it was.
    if (value == "space") blank = " ";
    else if (value == "no-break-space") blank = "\xA0";
    else if (value == "none") blank.clear();
    else return false;
    return true;
}

std::string InCapitals(std::string text) {
    for (char& c : text) c = static_cast<char>(UpperCaseMap[static_cast<unsigned char>(c)]);
    return text;
}

// The full name must match exactly, case included. The answer for no match is 0, not LangNone,
// because 0 is what TLanguageWriting::language holds before it is set.
int32_t LanguageNamed(const std::string& name) {
    const CLanguage* table = LanguageTable();
    for (int i = 0; i < LanguageCount; ++i)
        if (name == std::string_view(table[i].name.c_str(), table[i].name.Length())) return table[i].id;
    return 0;
}

// Reads the file line by line into `out`; the message of the first fault.
class CWritingReader {
public:
    explicit CWritingReader(TLanguageWriting& out) : m_out(out) {}

    bool Read(std::string_view text, std::string& error) {
        bool ended = false;
        // A last line without a newline ends at text.size(), which puts start past the end and
        // stops the loop. Blank lines and comment lines are counted as well, so the numbers in
        // messages agree with an editor's.
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++m_line;
            TValues values;
            const bool split = Split(text.substr(start, end - start), values);
            start = end + 1;
            if (!split) return Fail(error);
            if (values.empty()) continue;
            // Split has already dropped comments, so blank lines and comments may still follow
            // "end".
            if (ended) return Fail(error, "nothing may follow \"end\"");
            // "end" counts only when it stands alone and a language has been named. Otherwise it
            // goes on to Line, which rejects it with the message that fits: no language yet, or no
            // such key.
            if (values[0] == "end" && values.size() == 1 && m_out.language != 0) {
                ended = true;
                continue;
            }
            if (!Line(values)) return Fail(error);
        }
        // Reached only when the text held no values at all, since Line refuses any other key that
        // comes before "language".
        if (m_out.language == 0) {
            error = "the file must begin with \"language\"";
            return false;
        }
        if (!ended) {
            error = "the file must end with \"end\": it was cut short";
            return false;
        }
        // A key enters m_seen before its values are checked, but a bad value ends the reading at
        // once, so a key found here was read in full. The first one missing in this order is
        // reported, without a line number.
        for (const char* key : {"decimal-mark", "thousands-read", "thousands-written", "currency-place", "months",
                                "month-names", "quotation-marks"}) {
            if (m_seen.count(key) == 0) {
                error = std::string("\"") + key + "\" is missing";
                return false;
            }
        }
        return true;
    }

private:
    // Without a message of its own it uses the one that Wrong left behind.
    bool Fail(std::string& error, const char* message = nullptr) {
        if (message != nullptr) m_message = message;
        error = "line " + std::to_string(m_line) + ": " + m_message;
        return false;
    }
    // Returns false so that a check can report and fail in one return statement. Values quoted in
    // a message are in Windows-1252, as Split converted them.
    bool Wrong(std::string message) {
        m_message = std::move(message);
        return false;
    }

    // The values of a line without its comment, as Windows-1252 text.
    bool Split(std::string_view line, TValues& values) {
        // The search covers the whole line, so no value can contain "#". It is sound on raw UTF-8
        // because the bytes of a multi-byte character are all 0x80 or above.
        const std::size_t comment = line.find('#');
        if (comment != std::string_view::npos) line = line.substr(0, comment);
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            if (end == i) break;
            const std::string utf8(line.substr(i, end - i));
            std::string value = Win1252FromUtf8(utf8);
            // Converting back and comparing finds both malformed UTF-8 and characters without a
            // Windows-1252 code, as neither would return unchanged.
            if (Utf8FromWin1252(value) != utf8 || value.find('\0') != std::string::npos)
                return Wrong("a value is not UTF-8 text of Windows-1252 characters");
            values.push_back(std::move(value));
            i = end;
        }
        return true;
    }

    // A key that takes its values once.
    bool Once(const std::string& key) {
        if (m_seen.insert(key).second) return true;
        return Wrong("\"" + key + "\" is given twice");
    }

    // Checks the number of values after the key; a most of 0 means no upper limit. Callers pass
    // either equal bounds or only the lower one, and the two messages are worded for those cases.
    bool Count(const TValues& values, std::size_t least, std::size_t most = 0) {
        const std::size_t n = values.size() - 1;
        if (n >= least && (most == 0 || n <= most)) return true;
        if (least == most)
            return Wrong(values[0] + " takes " + std::to_string(least) + (least == 1 ? " value" : " values") +
                         ", not " + std::to_string(n));
        return Wrong(values[0] + " takes " + (least == 1 ? std::string("one value") : std::to_string(least) + " values") +
                     " or more");
    }

    // A mark of numbers: one character, or a named blank but "none".
    bool Mark(const std::string& value, char& mark) {
        std::string blank;
        const std::string text = NamedBlank(value, blank) ? blank : value;
        // The text is Windows-1252, so one byte is one character. "none" becomes an empty text and
        // is refused here.
        if (text.size() != 1) return Wrong("\"" + value + "\" is no mark of one character");
        mark = text[0];
        return true;
    }

    bool YesNo(const TValues& values, bool& flag) {
        if (!Once(values[0]) || !Count(values, 1, 1)) return false;
        if (values[1] != "yes" && values[1] != "no")
            return Wrong(values[0] + " takes \"yes\" or \"no\", not \"" + values[1] + "\"");
        flag = values[1] == "yes";
        return true;
    }

    bool List(const TValues& values, std::vector<std::string>& list) {
        if (!Count(values, 1)) return false;
        // Appending is what lets a key be given on several lines. Repeated values are kept.
        list.insert(list.end(), values.begin() + 1, values.end());
        return true;
    }

    // A key with its values once, as a list.
    bool ListOnce(const TValues& values, std::vector<std::string>& list) {
        return Once(values[0]) && List(values, list);
    }

    bool Twelve(const TValues& values, std::array<std::string, 12>& months) {
        // The exact count must be checked before the copy, because the array has room for twelve
        // values and no more.
        if (!Once(values[0]) || !Count(values, 12, 12)) return false;
        std::copy(values.begin() + 1, values.end(), months.begin());
        return true;
    }

    // Stores one line by its key. Single settings pass through Once, while the keys that may be
    // repeated add to what is there.
    bool Line(const TValues& values) {
        const std::string& key = values[0];
        TLanguageWriting& o = m_out;
        if (key == "language") {
            // The stored language itself shows that the key was given, so "language" needs no
            // entry in m_seen.
            if (o.language != 0) return Wrong("\"language\" is given twice");
            if (!Count(values, 1, 1)) return false;
            o.language = LanguageNamed(values[1]);
            if (o.language == 0) return Wrong("\"" + values[1] + "\" is not one of the six languages");
            return true;
        }
        if (o.language == 0) return Wrong("the file must begin with \"language\"");
        if (key == "decimal-mark") return Once(key) && Count(values, 1, 1) && Mark(values[1], o.decimalMark);
        if (key == "thousands-read") {
            if (!Once(key) || !Count(values, 1)) return false;
            for (std::size_t i = 1; i < values.size(); ++i) {
                char mark = 0;
                if (!Mark(values[i], mark)) return false;
                // The marks are collected one byte each: "thousands-read . space" gives the two
                // characters "." and " ".
                o.thousandsRead.push_back(mark);
            }
            return true;
        }
        if (key == "thousands-written") return Once(key) && Count(values, 1, 1) && Mark(values[1], o.thousandsWritten);
        if (key == "currency-signs") return List(values, o.currencySigns);
        if (key == "currency-place") {
            if (!Once(key) || !Count(values, 2, 2)) return false;
            if (values[1] != "before" && values[1] != "after")
                return Wrong("currency-place takes \"before\" or \"after\", not \"" + values[1] + "\"");
            o.currencyBefore = values[1] == "before";
            // Here "none" is allowed, and leaves no blank between sign and number.
            if (!NamedBlank(values[2], o.currencyBlank))
                return Wrong("\"" + values[2] + "\" is not \"space\", \"no-break-space\" or \"none\"");
            return true;
        }
        if (key == "sign-blank") {
            if (!Count(values, 2, 2)) return false;
            std::string blank;
            if (!NamedBlank(values[2], blank))
                return Wrong("\"" + values[2] + "\" is not \"space\", \"no-break-space\" or \"none\"");
            o.signBlanks.emplace_back(values[1], blank);
            return true;
        }
        if (key == "number-words") return List(values, o.numberWords);
        if (key == "units") return List(values, o.units);
        if (key == "unit-for") {
            // Two values are the least: the unit and at least one symbol it stands for.
            if (!Count(values, 2)) return false;
            o.unitsFor.emplace_back(values[1], TValues(values.begin() + 2, values.end()));
            return true;
        }
        if (key == "months") return Twelve(values, o.months);
        if (key == "month-names") return Twelve(values, o.monthNames);
        if (key == "month-also") {
            if (!Count(values, 2)) return false;
            const std::string& n = values[1];
            // The length and digit tests come first, so std::stoi can neither throw nor overflow.
            // Anything else becomes 0, which the range check below refuses together with numbers
            // such as 13.
            const int month = n.size() <= 2 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })
                                  ? std::stoi(n)
                                  : 0;
            if (month < 1 || month > 12) return Wrong("\"" + n + "\" is no month's number (1 to 12)");
            // Months are stored from 0: "month-also 9 Sept" adds the pair "Sept", 8, and "09" does
            // the same.
            for (std::size_t i = 2; i < values.size(); ++i) o.monthForms.emplace_back(values[i], month - 1);
            return true;
        }
        if (key == "quotation-marks") {
            if (!Once(key) || !Count(values, 2, 2)) return false;
            o.openingQuote = values[1];
            o.closingQuote = values[2];
            return true;
        }
        if (key == "capital-nouns") return YesNo(values, o.capitalNouns);
        if (key == "compounds-by-last-part") return YesNo(values, o.compoundsByLastPart);
        if (key == "third-person-endings") return ListOnce(values, o.thirdPersonEndings);
        if (key == "time-units") return ListOnce(values, o.timeUnits);
        if (key == "articles-before-numbers") return ListOnce(values, o.articlesBeforeNumbers);
        if (key == "read-as") {
            if (!Count(values, 2)) return false;
            TValues forms;
            // Only the forms are put in capitals; the word they stand for keeps its spelling.
            for (std::size_t i = 2; i < values.size(); ++i) forms.push_back(InCapitals(values[i]));
            o.readAs.emplace_back(values[1], std::move(forms));
            return true;
        }
        if (key == "street-words-after") return List(values, o.streetWordsAfter);
        if (key == "street-words-before") return List(values, o.streetWordsBefore);
        if (key == "street-words-before-capitalised") return List(values, o.streetWordsBeforeCapitalised);
        if (key == "street-particles") return List(values, o.streetParticles);
        if (key == "street-endings") return List(values, o.streetEndings);
        if (key == "conjunctions") return List(values, o.conjunctions);
        if (key == "first-names") return List(values, o.firstNames);
        if (key == "surnames") return List(values, o.surnames);
        // An unknown key is a fault rather than being skipped, so a misspelt key is reported
        // instead of leaving its setting empty.
        return Wrong("\"" + key + "\" is no key of this file");
    }

    TLanguageWriting& m_out;
    int m_line = 0;
    // Holds only the keys that may be given once; those that add up over several lines are not
    // recorded.
    std::set<std::string> m_seen;
    std::string m_message;
};

} // namespace

bool ReadLanguageWriting(std::string_view text, TLanguageWriting& out, std::string& error) {
    // The reader takes a language of 0 to mean that none was named yet, so values left from an
    // earlier reading must be cleared first.
    out = TLanguageWriting();
    CWritingReader reader(out);
    if (reader.Read(text, error)) return true;
    out = TLanguageWriting();
    return false;
}

std::string LanguageWritingName(int32_t language) {
    const CStringDyn shortName = GetLanguageShortName(language);
    // The short name is empty for an unknown identifier, and without this test the result would be
    // a bare ".WRT".
    if (shortName.IsEmpty()) return std::string();
    return std::string(shortName.c_str(), shortName.Length()) + ".WRT";
}
