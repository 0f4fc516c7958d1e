/*
 * Compiles the readable inflection source into the bytes of a table file. Parse reads source text
 * line by line and collects classes, form names and guess rules, so several texts can add to one
 * table. Build then checks the classes, numbers the form rows, fills them with endings lists and
 * change rules, indexes them by class, and hands the assembled image to the file writer. The
 * passes share one TBuild and depend on their order, since filling and indexing both look up the
 * row numbers given earlier. Problems are collected as messages, so that one run can report many
 * of them.
 */
#include "langmods/InflectionTableBuilder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <tuple>

#include "core/CodeConvert.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/LanguageInflectors.h"

using namespace inflfile;

namespace sourcetext {

// Splits at runs of white space, so column alignment in the source has no meaning; a blank line
// gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Cuts the comment: a "#" at the start or after a blank, followed by a
// blank or the end of the line ("#M2" is a change text, not a comment).
std::string WithoutComment(const std::string& line) {
    // With "2 ar$ : o # note" the cut comes before "#", since blanks stand on both sides; in
    // "#M2F3" the "M" after the sign keeps the text whole.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        const bool startsWord = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        const bool endsWord = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
        if (startsWord && endsWord) return line.substr(0, i);
    }
    return line;
}

// Changes ASCII letters only; accented letters keep their bytes, so names that differ in the case
// of an accented letter do not match.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Takes plain digits without a sign. The limit of five digits keeps the value at 99999 or below,
// so the sum cannot overflow an int. On failure the value may already be changed: "12a" leaves 12
// in it, so callers must look at the result first.
bool ToNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 5) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// A word of up to five digits is taken as the code itself and must lie below kPofSCount. Other
// words are compared with the tags in lower case.
bool ParsePofSName(const std::string& word, uint8_t& pofs) {
    int number = 0;
    if (ToNumber(word, number)) {
        if (number >= kPofSCount) return false;
        pofs = static_cast<uint8_t>(number);
        return true;
    }
    std::string wanted = Lower(word);
    // One final dot is dropped here and from each tag below, so a tag matches whether or not the
    // source writes its dot.
    if (!wanted.empty() && wanted.back() == '.') wanted.pop_back();
    for (uint8_t code = 0; code < kPofSCount; ++code) {
        std::string tag = Lower(std::string(GetPofSTag(code).c_str()));
        if (!tag.empty() && tag.back() == '.') tag.pop_back();
        if (tag == wanted) {
            pofs = code;
            return true;
        }
    }
    return false;
}

int32_t ParseLanguageName(const std::string& word) {
    // Tries the six language ids 1000 to 1005 in turn; 0 can stand for "unknown" because it lies
    // outside that range.
    for (int32_t id = 1000; id <= 1005; ++id) {
        const std::string name = Lower(word);
        if (name == Lower(GetLanguageShortName(id).c_str()) ||
            name == Lower(GetLanguageName(id).c_str()))
            return id;
    }
    return 0;
}

} // namespace sourcetext

using namespace sourcetext;

namespace {

// The number of final characters a guess pattern is matched against.
int SuffixLength(std::string pattern) {
    // What stands up to and including the first colon is not part of the text to match and does
    // not count.
    const std::size_t colon = pattern.find(':');
    if (colon != std::string::npos) pattern.erase(0, colon + 1);
    if (pattern.empty()) return 0;
    if (pattern[0] == '>') return 0;
    if (pattern[0] == '!') return int(pattern.size()) - 1;
    int count = 0;
    // The first character is a marker and is not counted, so "-ar" gives 2. An "@" and the
    // character after it together count as one: "-@xr" also gives 2.
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        if (pattern[i] == '@') ++i;
        ++count;
    }
    return count;
}

// Holds the texts of the endings lists and change rules end to end in one string. A text is known
// by its offset and length, not by a terminator, which lets one text lie inside another.
class CPool {
public:
    // Reuses any place where the text already occurs, even across the border of two earlier texts:
    // with "ar$" at offset 0, adding "r$" stores nothing and refers to offset 1, length 2. An
    // empty text refers to offset 0. Returns false for a text that is too long or would end beyond
    // the size limit, and then leaves the reference unset.
    bool Add(const std::string& text, uint16_t& ref) {
        if (text.size() > kMaxTextLength) return false;
        std::size_t at = text.empty() ? 0 : m_bytes.find(text);
        if (at == std::string::npos) {
            at = m_bytes.size();
            m_bytes += text;
        }
        if (at + text.size() > kMaxPoolSize) return false;
        ref = TextRef(static_cast<uint16_t>(at), static_cast<uint16_t>(text.size()));
        return true;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace

void CInflectionTableBuilder::Error(int line, const std::string& message) {
    m_errors.push_back(m_file + ":" + std::to_string(line) + ": " + message);
}

bool CInflectionTableBuilder::ParsePofS(const std::string& word, uint8_t& pofs) const {
    return ParsePofSName(word, pofs);
}

// Adds to what earlier calls collected. A bad line is reported and skipped while reading goes on,
// and the result covers only the errors of this call, not those already in the list.
bool CInflectionTableBuilder::Parse(const std::string& utf8, const std::string& fileName) {
    m_file = fileName;
    const std::size_t errorsBefore = m_errors.size();
    // Converted before anything is measured: Windows-1252 has one byte per character, so the
    // length limits below count characters even for accented letters.
    std::istringstream in(Win1252FromUtf8(utf8));
    std::string raw;
    int lineNumber = 0;
    // The class that the next rows belong to. It points into m_classes, whose elements stay in
    // place as a std::map grows. Each keyword line clears it, and only a valid class line sets it,
    // so rows after a rejected class line are reported too instead of joining the class before.
    TClass* current = nullptr;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // std::getline leaves the carriage return of a CRLF line end, which is removed here.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = WithoutComment(raw);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const std::string keyword = Lower(words[0]);
        if (keyword == "language") {
            current = nullptr;
            const int32_t found = words.size() == 2 ? ParseLanguageName(words[1]) : 0;
            if (found == 0)
                Error(lineNumber, "unknown language");
            else
                m_language = found;
        } else if (keyword == "names") {
            current = nullptr;
            const std::size_t colon = line.find(':');
            uint8_t pofs = 0;
            // The part of speech is the last word before the colon, so "Noun:" and "Noun :" both
            // work. The names after the colon may hold blanks and are therefore cut from the line,
            // not taken from the words.
            if (words.size() < 2 || colon == std::string::npos ||
                !ParsePofS(Words(line.substr(0, colon)).back(), pofs)) {
                Error(lineNumber, "expected: names <part of speech>: name|name|...");
                continue;
            }
            std::string names = line.substr(colon + 1);
            // For a list of blanks only, find_first_not_of gives npos and everything is erased;
            // the second erase then starts at npos + 1, which is 0, and the names stay empty.
            names.erase(0, names.find_first_not_of(" \t"));
            names.erase(names.find_last_not_of(" \t") + 1);
            if (names.size() > kNamesMax - 1)
                Error(lineNumber, "the names are longer than 125 characters");
            else
                m_names[pofs] = names;
        } else if (keyword == "class") {
            current = nullptr;
            TClass cls;
            cls.line = lineNumber;
            int number = 0;
            if (words.size() < 3 || !ParsePofS(words[1], cls.pofs) || !ToNumber(words[2], number) ||
                number < 1 || number > 254) {
                Error(lineNumber, "expected: class <part of speech> <number 1 to 254> ...");
                continue;
            }
            cls.number = number;
            bool ok = true;
            // The words after the number may come in any order. "like" uses up two more words, and
            // the first word that is neither "like" nor "capitals" becomes the model.
            for (std::size_t k = 3; k < words.size(); ++k) {
                if (Lower(words[k]) == "like") {
                    uint8_t likePofS = 0;
                    int likeNumber = 0;
                    if (k + 2 >= words.size() || !ParsePofS(words[k + 1], likePofS) ||
                        !ToNumber(words[k + 2], likeNumber)) {
                        Error(lineNumber, "expected: like <part of speech> <class>");
                        ok = false;
                        break;
                    }
                    // Only the reference is noted here. Whether that class exists is checked in
                    // CheckClasses, so a class may be "like" one defined further down or in a text
                    // parsed later.
                    cls.likePofS = likePofS;
                    cls.likeNumber = likeNumber;
                    k += 2;
                } else if (Lower(words[k]) == "capitals") {
                    cls.capitals = true;
                } else if (cls.model.empty()) {
                    cls.model = words[k];
                } else {
                    Error(lineNumber, "unexpected word \"" + words[k] + "\"");
                    ok = false;
                }
            }
            if (!ok) continue;
            // The first definition of a class stays in force; a second one is reported and its
            // rows are not attached to either.
            const auto key = std::make_pair(int(cls.pofs), cls.number);
            if (m_classes.count(key)) {
                Error(lineNumber, "class " + words[1] + " " + words[2] + " is defined twice");
                continue;
            }
            current = &(m_classes[key] = cls);
        } else if (keyword == "guess") {
            current = nullptr;
            TGuess guess;
            guess.line = lineNumber;
            if (words.size() != 4 || !ParsePofS(words[1], guess.pofs) ||
                !ToNumber(words[2], guess.inflectionClass) || guess.inflectionClass > 255) {
                Error(lineNumber, "expected: guess <part of speech> <class> <pattern>");
                continue;
            }
            guess.text = words[3];
            // GuessRecords copies the pattern into bytes 1 to 11 of a fixed record, so a longer
            // one would run into the part of speech at byte 12.
            if (guess.text.size() > 11) {
                Error(lineNumber, "a guess pattern has at most 11 characters");
                continue;
            }
            m_guesses.push_back(guess);
        } else {
            int mask = 0;
            // Any line that starts with no keyword must be a row, so a misspelt keyword ends up
            // here as well.
            if (!current || !ToNumber(words[0], mask)) {
                Error(lineNumber, "expected a row of a class, or a keyword");
                continue;
            }
            if (mask < 1 || mask > kMaxMaskByte) {
                Error(lineNumber, "mask bytes are numbered 1 to 24");
                continue;
            }
            TRow row;
            row.line = lineNumber;
            // A "none" row is stored without cells. It still counts as the class's own row and so
            // hides the row of the class named by "like".
            if (words.size() == 2 && Lower(words[1]) == "none") {
                row.none = true;
            } else {
                // The colon must stand alone between blanks as the third word, with at least one
                // change text after it.
                if (words.size() < 4 || words[2] != ":") {
                    Error(lineNumber, "expected: <mask byte> <endings> : <change> ...");
                    continue;
                }
                // A single "." stands for an empty endings list, since the column itself cannot be
                // left out.
                row.endings = words[1] == "." ? std::string() : words[1];
                row.cells.assign(words.begin() + 3, words.end());
                // Two of the kRowEntries places of a row are taken by the endings number and the
                // fallback; the rest hold one change rule per form.
                if (row.cells.size() > kRowEntries - 2) {
                    Error(lineNumber, "a row has at most 6 forms");
                    continue;
                }
            }
            if (current->rows.count(mask)) {
                Error(lineNumber, "mask byte " + words[0] + " is given twice");
                continue;
            }
            current->rows[mask] = row;
        }
    }
    return m_errors.size() == errorsBefore;
}

// The work of one Build, filled pass by pass.
struct CInflectionTableBuilder::TBuild {
    // Form rows, numbered from 1 and skipping kNoForm, by the row they hold.
    std::map<TRowAt, uint16_t> rowNumber;
    // The highest row number in use. It also counts the skipped number 255, whose entries stay
    // zero, so a row's place follows directly from its number.
    uint16_t rowCount = 0;
    std::vector<uint16_t> rowEntries;
    // The text pool with the endings lists and change rules that refer to it.
    CPool pool;
    // Endings lists in order of their numbers: number n is element n - 1, and 0 means no list.
    std::vector<std::string> endingTexts;
    std::map<std::string, uint16_t> endingNumbers;
    std::vector<TChangeRecord> rules;
    // The same change text is a separate rule for each endings list and each set of flags, so all
    // three form the key.
    std::map<std::tuple<std::string, uint8_t, uint8_t>, uint16_t> ruleNumbers;
    // The form-row index, one form base and one class mask per global class,
    // and where each part of speech's classes start.
    std::vector<uint16_t> index;
    std::vector<uint16_t> formBases;
    // Byte m of a mask holds the form bits of mask byte m, counted from 1.
    std::vector<std::array<uint8_t, kMaskBytes>> masks;
    uint16_t classBases[kPofSCount] = {};
    uint32_t classCount = 0;
};

// The row a (class, mask byte) stands for: its own, or the one it takes
// over from the class it is like.
bool CInflectionTableBuilder::RowOrigin(TKey key, int mask, TRowAt& out) const {
    // Takes the nearest row along the "like" chain. Given "class Verb 57 poder like Verb 2" with
    // only row 2 of its own, mask byte 1 leads to the row of Verb 2. The limit of 16 steps ends a
    // chain that runs in a circle, which then counts as having no row.
    for (int depth = 0; depth < 16; ++depth) {
        auto it = m_classes.find(key);
        if (it == m_classes.end()) return false;
        if (it->second.rows.count(mask)) {
            out = {key, mask};
            return true;
        }
        if (it->second.likePofS < 0) return false;
        key = {it->second.likePofS, it->second.likeNumber};
    }
    return false;
}

// Only for places that exist, such as those RowOrigin has returned; map::at throws for others.
const CInflectionTableBuilder::TRow& CInflectionTableBuilder::RowAt(const TRowAt& at) const {
    return m_classes.at(at.first).rows.at(at.second);
}

// Part of speech 0 always has class 1; every "like" names a defined class.
void CInflectionTableBuilder::CheckClasses() {
    // Errors here do not stop the later passes, which can cope with a missing "like" class because
    // RowOrigin answers false for it.
    if (m_language == 0) Error(0, "no language line");
    if (!m_classes.count({0, 1})) {
        TClass empty;
        empty.number = 1;
        m_classes[{0, 1}] = empty;
    }
    for (const auto& [key, cls] : m_classes)
        if (cls.likePofS >= 0 && !m_classes.count({cls.likePofS, cls.likeNumber}))
            Error(cls.line, "the class named by \"like\" is not defined");
}

// Row numbers: every own row that is not "none", skipping 255 (which the
// form-row index reserves for forms that do not exist).
void CInflectionTableBuilder::NumberRows(TBuild& b) const {
    // All rows get their numbers before any row is filled, because "~" may point to a row that
    // comes later in key order.
    for (const auto& [key, cls] : m_classes)
        for (const auto& [mask, row] : cls.rows)
            if (!row.none) {
                // After 254 the counter reaches 255 and moves on to 256.
                if (++b.rowCount == kNoForm) ++b.rowCount;
                b.rowNumber[{key, mask}] = b.rowCount;
            }
    b.rowEntries.assign(std::size_t(b.rowCount) * kRowEntries, 0);
}

// The number of an endings list, added to the pool when new; 0 for none.
uint16_t CInflectionTableBuilder::EndingNumber(TBuild& b, const std::string& text, int line) {
    if (text.empty()) return 0;
    auto it = b.endingNumbers.find(text);
    if (it != b.endingNumbers.end()) return it->second;
    uint16_t ref = 0;
    // A text that does not fit is not remembered, so every row that uses it gets its own message.
    if (!b.pool.Add(text, ref)) {
        Error(line, "the endings \"" + text + "\" do not fit (at most 15 characters)");
        return 0;
    }
    b.endingTexts.push_back(text);
    const uint16_t number = static_cast<uint16_t>(b.endingTexts.size());
    b.endingNumbers[text] = number;
    return number;
}

// The number of a change rule, added when new.
uint16_t CInflectionTableBuilder::RuleNumber(TBuild& b, const std::string& text, uint8_t kind,
                                             uint8_t flags, int line) {
    // The kind is the number of the endings list the change belongs to; FillRow passes it in.
    const auto key = std::make_tuple(text, kind, flags);
    auto it = b.ruleNumbers.find(key);
    if (it != b.ruleNumbers.end()) return it->second;
    uint16_t ref = 0;
    if (!b.pool.Add(text, ref)) {
        Error(line, "the change \"" + text + "\" does not fit (at most 15 characters)");
        return 0;
    }
    b.rules.push_back({flags, kind, ref});
    const uint16_t number = static_cast<uint16_t>(b.rules.size());
    b.ruleNumbers[key] = number;
    return number;
}

// The entries of every form row: its endings list, one change rule per form
// and the row or base form it falls back on.
void CInflectionTableBuilder::FillRows(TBuild& b) {
    for (const auto& [key, cls] : m_classes)
        for (const auto& [mask, row] : cls.rows)
            if (!row.none) FillRow(b, key, cls, mask, row);
}

void CInflectionTableBuilder::FillRow(TBuild& b, const TKey& key, const TClass& cls, int mask,
                                      const TRow& row) {
    // Row n starts at (n - 1) * kRowEntries. The pointer stays valid because NumberRows has
    // already given the vector its full size.
    uint16_t* entries = &b.rowEntries[std::size_t(b.rowNumber[{key, mask}] - 1) * kRowEntries];
    const uint16_t endings = EndingNumber(b, row.endings, row.line);
    // The number is stored in a rule's kind, which is one byte.
    if (endings > 255) Error(row.line, "more than 255 endings lists");
    entries[0] = endings;
    // A row has a single fallback place. "~" puts the number of the inherited row there; "=" alone
    // puts kNone there. If both occur, "~" takes the place and "=" has to be written as a change
    // rule.
    const bool inherits = std::count(row.cells.begin(), row.cells.end(), "~") != 0;
    const bool base = std::count(row.cells.begin(), row.cells.end(), "=") != 0;
    uint16_t fallback = 0;
    if (inherits) {
        TRowAt from;
        if (cls.likePofS < 0 || !RowOrigin({cls.likePofS, cls.likeNumber}, mask, from) ||
            RowAt(from).none)
            Error(row.line, "\"~\" needs a class named by \"like\" with this mask byte");
        else
            fallback = b.rowNumber[from];
    } else if (base) {
        fallback = kNone;
    }
    std::vector<std::string> cells = row.cells;
    const uint8_t forms =
        LanguageFormCount(m_language, static_cast<uint8_t>(key.first), static_cast<uint8_t>(mask));
    // In a row with a fallback, an entry left at 0 stands for the fallback form. Forms the source
    // does not list are therefore filled up with "-": four cells where the language has six forms
    // get two more, so they do not pass for inherited ones.
    if (fallback != 0)
        while (cells.size() < std::min<std::size_t>(forms, kRowEntries - 2))
            cells.push_back("-");
    for (std::size_t bit = 0; bit < cells.size(); ++bit) {
        std::string text = cells[bit];
        if (text == "~") continue;
        if (text == "=") {
            // Without "~" the entry stays 0 and the fallback kNone supplies the base form.
            if (!inherits) continue;
            // The base form in a row that also inherits: change the
            // anchored ending into itself.
            if (row.endings.size() < 2 || row.endings.back() != '$' ||
                row.endings.find(',') != std::string::npos) {
                Error(row.line, "\"=\" with \"~\" needs an ending such as \"er$\"");
                continue;
            }
            // With the endings "er$" the change text becomes "er", so "er" is replaced by itself
            // and the word stays as it was. This needs exactly one ending, anchored by "$".
            text = row.endings.substr(0, row.endings.size() - 1);
        }
        // A form that does not exist gets the rule text "!", as 0 would mean the fallback.
        if (text == "-") text = "!";
        uint8_t flags = 0;
        if (text.find(',') != std::string::npos) flags |= 4;
        // The flag comes from the class that owns the row. Classes that take the row over through
        // "like" share its number and so its rules.
        if (cls.capitals) flags |= 16;
        entries[bit + 1] = RuleNumber(b, text, static_cast<uint8_t>(endings), flags, row.line);
    }
    entries[kRowEntries - 1] = fallback;
}

// The form-row index: a shared block of "no row" for classes that are not
// defined, then 24 entries per defined class; with it each class's form
// base and mask.
void CInflectionTableBuilder::IndexClasses(TBuild& b) const {
    // These 24 entries stand at offset 0, so form base 0 serves every undefined class number; the
    // first defined class starts at 24, the next at 48.
    b.index.assign(kMaxMaskByte, kNoRow);
    for (int p = 0; p < kPofSCount; ++p) {
        // Class c of this part of speech has the global place classBases[p] + c - 1. For that to
        // hold, each number from 1 to the highest in use takes a place, gaps included: with
        // classes 1 and 3 defined, 2 gets form base 0 and an empty mask.
        b.classBases[p] = static_cast<uint16_t>(b.classCount);
        int highest = 0;
        for (const auto& [key, cls] : m_classes)
            if (key.first == p) highest = std::max(highest, key.second);
        for (int c = 1; c <= highest; ++c) {
            ++b.classCount;
            std::array<uint8_t, kMaskBytes> mask{};
            if (!m_classes.count({p, c})) {
                b.formBases.push_back(0);
                b.masks.push_back(mask);
                continue;
            }
            b.formBases.push_back(static_cast<uint16_t>(b.index.size()));
            for (int m = 1; m <= kMaxMaskByte; ++m) {
                TRowAt from;
                // The index tells two cases apart: kNoRow when no class along the "like" chain has
                // the row, kNoForm when the row found says "none". In both, the mask byte stays 0.
                if (!RowOrigin({p, c}, m, from)) {
                    b.index.push_back(kNoRow);
                } else if (RowAt(from).none) {
                    b.index.push_back(kNoForm);
                } else {
                    b.index.push_back(b.rowNumber.at(from));
                    mask[m] = FormBits(from, m);
                }
            }
            b.masks.push_back(mask);
        }
    }
}

// Which forms of a row exist: every cell but "-", following "~" to the
// class it names.
uint8_t CInflectionTableBuilder::FormBits(const TRowAt& from, int mask) const {
    uint8_t bits = 0;
    const TRow& row = RowAt(from);
    // Cell i sets bit i, so the cells "o - a" give bits 0 and 2, the value 5.
    for (std::size_t bit = 0; bit < row.cells.size(); ++bit) {
        std::string cell = row.cells[bit];
        TRowAt at = from;
        for (int depth = 0; cell == "~" && depth < 16; ++depth) {
            const TClass& owner = m_classes.at(at.first);
            TRowAt next;
            if (owner.likePofS < 0 || !RowOrigin({owner.likePofS, owner.likeNumber}, mask, next))
                break;
            const TRow& inherited = RowAt(next);
            // An inherited row may be shorter than this one; a cell beyond its end counts as a
            // form that does not exist.
            cell = bit < inherited.cells.size() ? inherited.cells[bit] : "-";
            at = next;
        }
        // A "~" that leads to no real cell sets no bit.
        if (cell != "-" && cell != "~") bits |= static_cast<uint8_t>(1u << bit);
    }
    return bits;
}

// One 16-byte record per guess rule: the pattern with its length, the part
// of speech, the class and how many final characters the pattern matches.
std::vector<uint8_t> CInflectionTableBuilder::GuessRecords() const {
    std::vector<uint8_t> bytes;
    // Records keep the order of the guess lines in the source.
    for (const TGuess& guess : m_guesses) {
        uint8_t record[kGuessSize] = {};
        record[0] = static_cast<uint8_t>(guess.text.size());
        std::memcpy(record + 1, guess.text.data(), guess.text.size());
        record[12] = guess.pofs;
        record[13] = static_cast<uint8_t>(guess.inflectionClass);
        record[14] = static_cast<uint8_t>(SuffixLength(guess.text));
        bytes.insert(bytes.end(), record, record + kGuessSize);
    }
    return bytes;
}

// The in-memory image of the table, as the inflector keeps it.
void CInflectionTableBuilder::Assemble(TBuild& b, TInflectionTables& t) const {
    // Empties the vectors of the TBuild, which is of no further use after this. The counts are
    // taken first, since the moves below leave their sources without defined contents.
    t.SetBanner();
    for (uint8_t p = 0; p < kPofSCount; ++p) {
        t.SetClassBase(p, b.classBases[p]);
        auto it = m_names.find(p);
        if (it != m_names.end()) t.SetFormNames(p, it->second);
    }
    t.classCount = static_cast<uint16_t>(b.classCount);
    t.indexCount = static_cast<uint16_t>(b.index.size());
    t.rowCount = b.rowCount;
    t.endingCount = static_cast<uint16_t>(b.endingTexts.size());
    t.changeCount = static_cast<uint16_t>(b.rules.size());
    t.poolSize = static_cast<uint16_t>(b.pool.Bytes().size());
    t.guessCount = static_cast<uint16_t>(m_guesses.size());
    t.formBases = std::move(b.formBases);
    t.formIndex = std::move(b.index);
    t.rows = std::move(b.rowEntries);
    for (const std::string& text : b.endingTexts) {
        uint16_t ref = 0;
        // The text is already in the pool, so this only finds its reference again and does not
        // make the pool larger than the size noted above.
        b.pool.Add(text, ref);
        t.endingRefs.push_back(ref);
    }
    for (const TChangeRecord& rule : b.rules)
        t.AddChange(rule);
    t.pool.assign(b.pool.Bytes().begin(), b.pool.Bytes().end());
    t.guessRules = GuessRecords();
    for (const auto& mask : b.masks) {
        CMorphMask classMask(0);
        classMask.SetBytes(mask.data(), kMaskBytes);
        t.classMasks.push_back(classMask);
    }
}

// Leaves the bytes empty if a pass reports an error. Only errors of this call count, so a caller
// must look at the result of Parse as well. Each call starts with a fresh TBuild and leaves the
// parsed source in place.
bool CInflectionTableBuilder::Build(std::vector<uint8_t>& bytes) {
    bytes.clear();
    const std::size_t errorsBefore = m_errors.size();
    CheckClasses();
    TBuild b;
    NumberRows(b);
    FillRows(b);
    IndexClasses(b);
    // Assemble stores these counts in 16 bits, so they are checked before it runs.
    if (b.classCount > kMaxCount || b.index.size() > kMaxCount || b.rules.size() > kMaxCount)
        Error(0, "the table has too many classes or rules");
    if (m_errors.size() != errorsBefore) return false;

    TInflectionTables t;
    Assemble(b, t);
    if (!WriteInflectionTables(t, bytes)) {
        Error(0, "the table does not fit the file format");
        return false;
    }
    return true;
}
