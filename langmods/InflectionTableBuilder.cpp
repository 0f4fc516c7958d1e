#include "langmods/InflectionTableBuilder.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "core/CodeConvert.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/LanguageInflectors.h"

using namespace inflfile;

namespace sourcetext {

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
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        const bool startsWord = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        const bool endsWord = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
        if (startsWord && endsWord) return line.substr(0, i);
    }
    return line;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool ToNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 5) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool ParsePofSName(const std::string& word, uint8_t& pofs) {
    int number = 0;
    if (ToNumber(word, number)) {
        if (number >= kPofSCount) return false;
        pofs = static_cast<uint8_t>(number);
        return true;
    }
    std::string wanted = Lower(word);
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
    const std::size_t colon = pattern.find(':');
    if (colon != std::string::npos) pattern.erase(0, colon + 1);
    if (pattern.empty()) return 0;
    if (pattern[0] == '>') return 0;
    if (pattern[0] == '!') return int(pattern.size()) - 1;
    int count = 0;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        if (pattern[i] == '@') ++i;
        ++count;
    }
    return count;
}

class CPool {
public:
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

bool CInflectionTableBuilder::Parse(const std::string& utf8, const std::string& fileName) {
    m_file = fileName;
    const std::size_t errorsBefore = m_errors.size();
    std::istringstream in(Win1252FromUtf8(utf8));
    std::string raw;
    int lineNumber = 0;
    TClass* current = nullptr;
    while (std::getline(in, raw)) {
        ++lineNumber;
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
            if (words.size() < 2 || colon == std::string::npos ||
                !ParsePofS(Words(line.substr(0, colon)).back(), pofs)) {
                Error(lineNumber, "expected: names <part of speech>: name|name|...");
                continue;
            }
            std::string names = line.substr(colon + 1);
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
            if (guess.text.size() > 11) {
                Error(lineNumber, "a guess pattern has at most 11 characters");
                continue;
            }
            m_guesses.push_back(guess);
        } else {
            int mask = 0;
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
            if (words.size() == 2 && Lower(words[1]) == "none") {
                row.none = true;
            } else {
                if (words.size() < 4 || words[2] != ":") {
                    Error(lineNumber, "expected: <mask byte> <endings> : <change> ...");
                    continue;
                }
                row.endings = words[1] == "." ? std::string() : words[1];
                row.cells.assign(words.begin() + 3, words.end());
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

bool CInflectionTableBuilder::Build(std::vector<uint8_t>& bytes) {
    bytes.clear();
    const std::size_t errorsBefore = m_errors.size();
    if (m_language == 0) Error(0, "no language line");
    if (!m_classes.count({0, 1})) {
        TClass empty;
        empty.number = 1;
        m_classes[{0, 1}] = empty;
    }

    // The row a (class, mask byte) stands for: its own, or the one it takes
    // over from the class it is like.
    using TKey = std::pair<int, int>;
    std::map<std::pair<TKey, int>, std::pair<TKey, int>> origin;
    auto rowOrigin = [&](TKey key, int mask, std::pair<TKey, int>& out) {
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
    };
    for (const auto& [key, cls] : m_classes)
        if (cls.likePofS >= 0 && !m_classes.count({cls.likePofS, cls.likeNumber}))
            Error(cls.line, "the class named by \"like\" is not defined");

    // Row numbers: every own row that is not "none", skipping 255 (which the
    // form-row index reserves for forms that do not exist).
    std::map<std::pair<TKey, int>, uint16_t> rowNumber;
    uint16_t rows = 0;
    for (const auto& [key, cls] : m_classes)
        for (const auto& [mask, row] : cls.rows)
            if (!row.none) {
                if (++rows == kNoForm) ++rows;
                rowNumber[{key, mask}] = rows;
            }

    CPool pool;
    std::vector<std::string> endingTexts;
    std::map<std::string, uint16_t> endingNumbers;
    struct TRule {
        uint8_t flags;
        uint8_t kind;
        uint16_t ref;
    };
    std::vector<TRule> rules;
    std::map<std::tuple<std::string, uint8_t, uint8_t>, uint16_t> ruleNumbers;
    std::vector<uint16_t> rowEntries(std::size_t(rows) * kRowEntries, 0);

    auto endingNumber = [&](const std::string& text, int line) -> uint16_t {
        if (text.empty()) return 0;
        auto it = endingNumbers.find(text);
        if (it != endingNumbers.end()) return it->second;
        uint16_t ref = 0;
        if (!pool.Add(text, ref)) {
            Error(line, "the endings \"" + text + "\" do not fit (at most 15 characters)");
            return 0;
        }
        endingTexts.push_back(text);
        const uint16_t number = static_cast<uint16_t>(endingTexts.size());
        endingNumbers[text] = number;
        return number;
    };
    auto ruleNumber = [&](const std::string& text, uint8_t kind, uint8_t flags, int line) -> uint16_t {
        const auto key = std::make_tuple(text, kind, flags);
        auto it = ruleNumbers.find(key);
        if (it != ruleNumbers.end()) return it->second;
        uint16_t ref = 0;
        if (!pool.Add(text, ref)) {
            Error(line, "the change \"" + text + "\" does not fit (at most 15 characters)");
            return 0;
        }
        rules.push_back({flags, kind, ref});
        const uint16_t number = static_cast<uint16_t>(rules.size());
        ruleNumbers[key] = number;
        return number;
    };

    for (const auto& [key, cls] : m_classes) {
        for (const auto& [mask, row] : cls.rows) {
            if (row.none) continue;
            uint16_t* entries = &rowEntries[std::size_t(rowNumber[{key, mask}] - 1) * kRowEntries];
            const uint16_t endings = endingNumber(row.endings, row.line);
            if (endings > 255) Error(row.line, "more than 255 endings lists");
            entries[0] = endings;
            const bool inherits = std::count(row.cells.begin(), row.cells.end(), "~") != 0;
            const bool base = std::count(row.cells.begin(), row.cells.end(), "=") != 0;
            uint16_t fallback = 0;
            if (inherits) {
                std::pair<TKey, int> from;
                if (cls.likePofS < 0 || !rowOrigin({cls.likePofS, cls.likeNumber}, mask, from) ||
                    m_classes[from.first].rows[mask].none)
                    Error(row.line, "\"~\" needs a class named by \"like\" with this mask byte");
                else
                    fallback = rowNumber[from];
            } else if (base) {
                fallback = kNone;
            }
            std::vector<std::string> cells = row.cells;
            const uint8_t forms = LanguageFormCount(m_language, static_cast<uint8_t>(key.first),
                                                    static_cast<uint8_t>(mask));
            if (fallback != 0)
                while (cells.size() < std::min<std::size_t>(forms, kRowEntries - 2))
                    cells.push_back("-");
            for (std::size_t b = 0; b < cells.size(); ++b) {
                std::string text = cells[b];
                if (text == "~") continue;
                if (text == "=") {
                    if (!inherits) continue;
                    // The base form in a row that also inherits: change the
                    // anchored ending into itself.
                    if (row.endings.size() < 2 || row.endings.back() != '$' ||
                        row.endings.find(',') != std::string::npos) {
                        Error(row.line, "\"=\" with \"~\" needs an ending such as \"er$\"");
                        continue;
                    }
                    text = row.endings.substr(0, row.endings.size() - 1);
                }
                if (text == "-") text = "!";
                uint8_t flags = 0;
                if (text.find(',') != std::string::npos) flags |= 4;
                if (cls.capitals) flags |= 16;
                entries[b + 1] = ruleNumber(text, static_cast<uint8_t>(endings), flags, row.line);
            }
            entries[kRowEntries - 1] = fallback;
        }
    }

    // The form-row index: a shared block of "no row" for classes that are
    // not defined, then 24 entries per defined class.
    std::vector<uint16_t> index(kMaxMaskByte, kNoRow);
    std::vector<uint16_t> formBases;
    std::vector<std::array<uint8_t, kMaskBytes>> masks;
    uint16_t classBases[kPofSCount] = {};
    uint32_t global = 0;
    for (int p = 0; p < kPofSCount; ++p) {
        classBases[p] = static_cast<uint16_t>(global);
        int highest = 0;
        for (const auto& [key, cls] : m_classes)
            if (key.first == p) highest = std::max(highest, key.second);
        for (int c = 1; c <= highest; ++c) {
            ++global;
            std::array<uint8_t, kMaskBytes> mask{};
            auto it = m_classes.find({p, c});
            if (it == m_classes.end()) {
                formBases.push_back(0);
                masks.push_back(mask);
                continue;
            }
            formBases.push_back(static_cast<uint16_t>(index.size()));
            for (int m = 1; m <= kMaxMaskByte; ++m) {
                std::pair<TKey, int> from;
                if (!rowOrigin({p, c}, m, from)) {
                    index.push_back(kNoRow);
                    continue;
                }
                const TRow& row = m_classes[from.first].rows[m];
                if (row.none) {
                    index.push_back(kNoForm);
                    continue;
                }
                index.push_back(rowNumber[from]);
                // Which forms exist: every cell but "-", following "~" to the
                // class it names.
                for (std::size_t b = 0; b < row.cells.size(); ++b) {
                    std::string cell = row.cells[b];
                    std::pair<TKey, int> at = from;
                    for (int depth = 0; cell == "~" && depth < 16; ++depth) {
                        const TClass& owner = m_classes[at.first];
                        std::pair<TKey, int> next;
                        if (owner.likePofS < 0 ||
                            !rowOrigin({owner.likePofS, owner.likeNumber}, m, next))
                            break;
                        const TRow& inherited = m_classes[next.first].rows[m];
                        cell = b < inherited.cells.size() ? inherited.cells[b] : "-";
                        at = next;
                    }
                    if (cell != "-" && cell != "~") mask[m] |= static_cast<uint8_t>(1u << b);
                }
            }
            masks.push_back(mask);
        }
    }
    if (global > kMaxCount || index.size() > kMaxCount || rules.size() > kMaxCount)
        Error(0, "the table has too many classes or rules");

    std::vector<uint8_t> guessBytes;
    for (const TGuess& guess : m_guesses) {
        uint8_t record[kGuessSize] = {};
        record[0] = static_cast<uint8_t>(guess.text.size());
        std::memcpy(record + 1, guess.text.data(), guess.text.size());
        record[12] = guess.pofs;
        record[13] = static_cast<uint8_t>(guess.inflectionClass);
        record[14] = static_cast<uint8_t>(SuffixLength(guess.text));
        guessBytes.insert(guessBytes.end(), record, record + kGuessSize);
    }

    if (m_errors.size() != errorsBefore) return false;

    TInflectionTables t;
    t.header[0] = kBannerLength;
    std::memcpy(t.header.data() + 1, kBanner, kBannerLength);
    for (int p = 0; p < kPofSCount; ++p) {
        PutU16(&t.header[kPofSBlockBase + kPofSBlockSize * p], classBases[p]);
        auto it = m_names.find(p);
        if (it == m_names.end()) continue;
        uint8_t* block = &t.header[kNamesOffset + kPofSBlockSize * p];
        block[0] = static_cast<uint8_t>(it->second.size());
        std::memcpy(block + 1, it->second.data(), it->second.size());
    }
    t.classCount = static_cast<uint16_t>(global);
    t.indexCount = static_cast<uint16_t>(index.size());
    t.rowCount = rows;
    t.endingCount = static_cast<uint16_t>(endingTexts.size());
    t.changeCount = static_cast<uint16_t>(rules.size());
    t.poolSize = static_cast<uint16_t>(pool.Bytes().size());
    t.guessCount = static_cast<uint16_t>(m_guesses.size());
    t.formBases = std::move(formBases);
    t.formIndex = std::move(index);
    t.rows = std::move(rowEntries);
    for (const std::string& text : endingTexts) {
        uint16_t ref = 0;
        pool.Add(text, ref);
        t.endingRefs.push_back(ref);
    }
    for (const TRule& rule : rules) {
        const uint8_t record[kChangeSize] = {rule.flags, rule.kind, static_cast<uint8_t>(rule.ref & 0xFF),
                                             static_cast<uint8_t>(rule.ref >> 8)};
        t.changes.insert(t.changes.end(), record, record + kChangeSize);
    }
    t.pool.assign(pool.Bytes().begin(), pool.Bytes().end());
    t.guessRules = std::move(guessBytes);
    for (const auto& mask : masks) {
        CMorphMask classMask(0);
        classMask.SetBytes(mask.data(), kMaskBytes);
        t.classMasks.push_back(classMask);
    }
    if (!WriteInflectionTables(t, bytes)) {
        Error(0, "the table does not fit the file format");
        return false;
    }
    return true;
}
