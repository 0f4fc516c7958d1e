/*
 * Fills in genders and inflection classes that an entry's words lack. FillSenseDefaults drives the
 * work: it settles a noun's gender first, then takes the class from the preceding word or from
 * GuessClass. GuessClass compares ever shorter endings of the word with the 16-byte records of the
 * held inflector, using the shape, vowel-group, feature and pattern tests. SetInflector must have
 * supplied an inflector with records before a class can be guessed; otherwise the answer is 255.
 */
#include "model/InflectionGuesser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/CharTables.h"
#include "lang/WordRoutines.h"
#include "model/LetterPattern.h"
#include "model/LexEntryHandle.h"

void CInflectionGuesser::SetInflector(CInflectorRef inflector) {
    if (&inflector != &m_inflector)
        m_inflector = inflector;
    // The records are a plain pointer into the inflector's block, so they are read anew whenever
    // the inflector changes.
    const CInflectorBase* held = m_inflector.Inflector();
    m_records = held ? held->GuessRecords() : nullptr;
    m_recordCount = held ? held->GuessRecordCount() : 0;
}

void CInflectionGuesser::ReleaseInflector() {
    // Releasing may destroy the block the records lie in, so the pointer and count are cleared
    // with it.
    m_inflector.Release();
    m_records = nullptr;
    m_recordCount = 0;
}

namespace {

constexpr uint8_t kNoun = 1;
constexpr uint32_t kMasculine = 2048;
constexpr uint32_t kFeminine = 4096;
constexpr uint32_t kNeuter = 8192;
constexpr uint32_t kGenderY = 16777216;
constexpr uint32_t kProper = 1048576;
constexpr int32_t kEnglish = 1000;
constexpr int kMaxSuffix = 13;

bool InSet(const char* set, char c) {
    // strchr also finds the closing zero of the set, so a zero character is ruled out first.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

uint32_t FeatureMask(const CFeatureSet& features) {
    uint32_t mask = 0;
    // Feature number n becomes the value 2^n, so feature 11 gives 2048 and can be tested against
    // the gender masks.
    for (uint32_t bit = 0; bit < 32; ++bit)
        if (features.Test(bit)) mask |= 1u << bit;
    return mask;
}

// Compares letter by letter over the whole word. "CVK" fits "run" but not "row", because K refuses
// w, x and y as well as the vowels.
bool ShapeFits(const CStringDyn& shape, const CStringDyn& word) {
    if (shape.Length() != word.Length()) return false;
    for (uint16_t i = 0; i < shape.Length(); ++i) {
        const char s = shape[i];
        const char c = word[i];
        bool fits;
        switch (s) {
        case 'C': fits = !InSet("aeiou", c); break;
        case 'K': fits = !InSet("aeiouwxy", c); break;
        case 'L': fits = InSet("aiu", c); break;
        case 'V': fits = InSet("aeiou", c); break;
        default: fits = s == c; break;
        }
        if (!fits) return false;
    }
    return true;
}

} // namespace

bool CInflectionGuesser::MatchRulePattern(const CStringDyn& tail, const CStringDyn& pattern) {
    if (pattern.IsEmpty()) return false;
    if (pattern[0] == '!') return pattern.Mid(1) == tail;
    if (pattern[0] != '-' && pattern[0] != '=') return false;
    uint16_t at = 0;
    // i runs over the pattern and at over the tail; a class such as "@c" takes two pattern
    // characters for one tail character. "-@cy" fits "ty" but not "ay". An "@" at the very end
    // stands for itself.
    for (uint16_t i = 1; i < pattern.Length(); ++i, ++at) {
        if (at >= tail.Length()) return false;
        const unsigned char c = static_cast<unsigned char>(tail[at]);
        if (pattern[i] == '@' && i + 1 < pattern.Length()) {
            const char cls = pattern[++i];
            const char base = static_cast<char>(std::tolower(BaseLetter(c)));
            bool fits;
            if (cls == 'c')
                fits = InSet("bcdfghjklmnpqrstvwxyz", base);
            else if (cls == 'v')
                fits = InSet("aeiou", base) || c == 0xE4 || c == 0xFC || c == 0xF6;
            else if (cls == 'l')
                fits = true;
            else
                fits = static_cast<char>(c) == cls;
            if (!fits) return false;
        } else if (static_cast<char>(c) != pattern[i]) {
            return false;
        }
    }
    // Tail characters left over mean no fit, so the pattern must cover the whole tail.
    return at == tail.Length();
}

// One matching letter is enough: a condition "MN" accepts a noun with 8192 through N. The rows are
// all for nouns, so for another part of speech the answer is false.
bool CInflectionGuesser::FeaturesFit(uint8_t pofs, uint32_t features, const CStringDyn& text) {
    static const struct {
        char letter;
        uint8_t pofs;
        uint32_t mask;
    } letters[] = {{'M', kNoun, kMasculine}, {'F', kNoun, kFeminine}, {'N', kNoun, kNeuter},
                   {'Y', kNoun, kGenderY}};
    for (const auto& row : letters)
        if (row.pofs == pofs && text.ContainsChar(row.letter) && (features & row.mask) != 0)
            return true;
    return false;
}

bool CInflectionGuesser::MatchesShape(const CStringDyn& word) const {
    const CInflectorBase* inflector = m_inflector.Inflector();
    const bool english = inflector && inflector->LanguageId() == kEnglish;
    const TLetterPattern* patterns = LetterPatterns();
    // The empty pattern ends the search. Without an inflector the patterns with flag 0 are used.
    for (int k = 0; k < kLetterPatternCount && !patterns[k].pattern.IsEmpty(); ++k) {
        if ((patterns[k].flag == 1) != english) continue;
        if (ShapeFits(patterns[k].pattern, word)) return true;
    }
    return false;
}

uint16_t CInflectionGuesser::VowelGroupCount(const CStringDyn& text) const {
    return m_inflector.CountVowelGroups(text);
}

// Longer endings are tried first, so a specific rule wins over a general one; among records for
// the same length the earlier one wins. In a record, byte 0 is the text length, the text follows,
// byte 12 is the part of speech, 13 the class given and 14 the ending length. An empty word gets
// 255.
uint8_t CInflectionGuesser::GuessClass(const CStringDyn& word, uint8_t pofs,
                                       uint32_t features) const {
    if (!m_records || m_recordCount == 0) return 255;
    const uint16_t length = word.Length();
    for (int k = std::min<int>(length, kMaxSuffix); k >= 1; --k) {
        const CStringDyn tail = word.Mid(static_cast<uint16_t>(length - k));
        for (uint16_t r = 0; r < m_recordCount; ++r) {
            const uint8_t* record = m_records + std::size_t(r) * 16;
            if (record[12] != pofs) continue;
            CStringDyn text = CStringDyn::FromBytes(reinterpret_cast<const char*>(record + 1),
                                                    std::min<uint8_t>(record[0], 11));
            // Rules starting with ">" test the whole word, so their byte 14 is ignored and they
            // already take part in the first round.
            const bool anyLength = !text.IsEmpty() && text[0] == '>';
            if (record[14] != k && !anyLength) continue;
            if (text == ">1") {
                if (MatchesShape(word)) return record[13];
                continue;
            }
            if (text == ">2S") {
                if (VowelGroupCount(word) >= 2) return record[13];
                continue;
            }
            uint16_t colon = 0;
            // A condition before the colon must hold first; then "M:-er" goes on as "-er".
            if (text.FindChar(':', colon)) {
                if (!FeaturesFit(pofs, features, text)) continue;
                text = text.Mid(static_cast<uint16_t>(colon + 1));
            }
            // An exact rule has to cover the whole word: "!ox" with length 2 gives "ox" its class
            // but not "fox", whose last two letters are the same.
            if (!text.IsEmpty() && text[0] == '!' && record[14] != length) continue;
            if (MatchRulePattern(tail, text)) return record[13];
        }
    }
    return 255;
}

void CInflectionGuesser::GuessGender(CLexEntryHandle& entry, uint8_t i, int32_t language) const {
    CFeatureSet features = entry.WordFeatures(i);
    // Feature 12 is the mask 4096 and feature 11 is 2048.
    features.Set(HasFeminineEnding(entry.WordRoot(i), language) ? 12 : 11, true);
    entry.SetWordFeatures(i, features);
}

bool CInflectionGuesser::FillSenseDefaults(CLexEntryHandle& entry) const {
    const uint8_t count = entry.WordCount();
    for (uint8_t i = 0; i < count; ++i) {
        if (entry.WordHasNote(i)) continue;
        const uint8_t pofs = entry.WordPofS(i, false);
        if (pofs == kNoun && !entry.IsEnglishSource()) {
            const uint32_t features = FeatureMask(entry.WordFeatures(i));
            if ((features & (kMasculine | kFeminine | kGenderY | kNeuter)) == 0) {
                // A proper noun becomes masculine whatever its ending.
                if (features & kProper) {
                    CFeatureSet set = entry.WordFeatures(i);
                    set.Set(11, true);
                    entry.SetWordFeatures(i, set);
                } else {
                    GuessGender(entry, i, entry.SourceLanguage());
                }
            }
        }
        // A class already present is kept; 0 means missing.
        if (entry.WordFormCode(i) != 0) continue;
        uint8_t inflectionClass = 0;
        // Neighbouring words of the same part of speech share a class. The preceding word was
        // handled in the round before, so even its 255 is passed on; if it still has 0, the class
        // is guessed.
        if (i > 0 && entry.WordPofS(static_cast<uint8_t>(i - 1), false) == pofs)
            inflectionClass = entry.WordFormCode(static_cast<uint8_t>(i - 1));
        if (inflectionClass == 0)
            inflectionClass =
                GuessClass(entry.WordRoot(i), pofs, FeatureMask(entry.WordFeatures(i)));
        // The features were read again for the guess, so a gender added above already counts in
        // rules with a condition.
        entry.SetWordFormCode(i, inflectionClass);
    }
    return true;
}
