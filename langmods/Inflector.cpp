/*
 * Builds the inflected forms of a word from the language's tables and, in the other direction,
 * finds which headwords and forms a text can stand for. Loading turns the stored endings lists and
 * change rules into texts; generation then goes from a class to a row, from the row to a rule, and
 * from the rule to the finished form. Analysis undoes the rules to propose base forms, or asks the
 * dictionary index, and accepts an entry only when generating its forms gives the text again.
 * SelectClass sets state that RowOf reads, so a class must be selected before its rows are used.
 */
#include "langmods/Inflector.h"
#include "core/Status.h"

#include <algorithm>
#include <string_view>

#include "core/CharTables.h"
#include "core/SoftCheck.h"
#include "lang/FeatureTable.h"
#include "langmods/InflectionText.h"
#include "langmods/TableLoader.h"
#include "model/DictWordHandle.h"
#include "model/InflectionGuesser.h"
#include "model/LexEntryHandle.h"
#include "storage/DictionaryBase.h"

using namespace inflfile;

namespace {

constexpr uint8_t kVerb = 3;
// SetEntryMasks passes over words of this part of speech, and MatchSenses flags them without
// trying any form.
constexpr uint8_t kSlot = 11;
constexpr uint32_t kImpersonal = 2;
// Bounds WalkRows: the links between rows come from the table and may lead back to a row already
// seen, so the walk has to end by count.
constexpr int kMaxPasses = 6;

using infltext::Dyn;
using infltext::EndsWith;
using infltext::Split;
using infltext::Str;

// The test is on the letter BaseLetter returns, in either case; y is not counted as a vowel.
bool IsPlainVowelByBase(unsigned char c) {
    const unsigned char base = BaseLetter(c);
    return base == 'a' || base == 'e' || base == 'i' || base == 'o' || base == 'u' || base == 'A' ||
           base == 'E' || base == 'I' || base == 'O' || base == 'U';
}

// Capitals fail here, unlike in the test above. ApplyChange uses it to decide whether a second
// place in the word is looked for.
bool IsLowerVowelByBase(unsigned char c) {
    const unsigned char base = BaseLetter(c);
    return base == 'a' || base == 'e' || base == 'i' || base == 'o' || base == 'u';
}

// The "be" and "was" markers of the English table stand for several texts.
bool MatchesBeMarker(const std::string& folded, const std::string& text) {
    // Both sides are compared in capitals, so "ARE" matches "@BE" but "are" does not.
    if (folded == "@BE") return text == "IS" || text == "AM" || text == "ARE";
    if (folded == "@WAS") return text == "WAS" || text == "WERE";
    return false;
}

// The rule text at the end of the word, "&" standing for a doubled letter.
bool EndsWithRuleText(std::string_view word, std::string_view rule) {
    // Without this test the subtraction below would wrap round for a rule longer than the word.
    if (rule.size() > word.size()) return false;
    const std::size_t offset = word.size() - rule.size();
    for (std::size_t k = 0; k < rule.size(); ++k) {
        const std::size_t at = offset + k;
        if (rule[k] == '&') {
            // Example: "&ING" against "STOPPING" starts at offset 4, where "&" meets the second P;
            // the letter before it is also P, so the rule matches. A word of fewer than three
            // letters fails any rule with "&".
            if (word.size() < 3 || at == 0 || word[at] != word[at - 1]) return false;
        } else if (rule[k] != word[at]) {
            return false;
        }
    }
    return true;
}

// The view borrows the characters, so it may be used only while the text it was taken from lives
// and stays unchanged.
std::string_view View(const CStringDyn& text) { return {text.Data(), text.Length()}; }

bool EndsWithText(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

// Both the tables and class 1 of part of speech 0 are needed. If either is missing the object
// still exists, with kNoTables in m_status, so the status has to be tested after construction.
CInflector::CInflector(CTableLoader* loader, CDictionaryBase* dictionaries, int32_t language)
    : m_loader(loader), m_dictionaries(dictionaries), m_language(language) {
    if (!LoadTables() || !SelectClass(0, 1)) m_status = kNoTables;
}

CInflector::~CInflector() { FreeTables(); }

// The old tables are dropped before the loader runs and once more when it fails, so a failed load
// leaves the inflector empty rather than half filled. Having no loader counts as a failed load.
bool CInflector::LoadTables() {
    FreeTables();
    if (!m_loader || !m_loader->LoadInflectionTables(*this)) {
        FreeTables();
        return false;
    }
    BuildTextTables();
    m_loaded = true;
    // This hands over the address of bytes inside m_tables, so it comes after the tables are
    // filled, and FreeTables withdraws it again.
    SetGuessRecords(m_tables.guessRules.empty() ? nullptr : m_tables.guessRules.data(),
                    m_tables.guessCount);
    return true;
}

// Returns to the state before a load. The candidate cache must go as well: its lists were worked
// out from the rules dropped here and would give wrong answers for the next tables.
void CInflector::FreeTables() {
    m_tables.Clear();
    m_candidateCache.clear();
    m_endings.clear();
    m_changes.clear();
    m_loaded = false;
    // SelectClass caches only parts of speech below kPofSCount, so 0xFF here makes the next
    // request look its class up afresh.
    m_cachedPofS = 0xFF;
    m_cachedClass = 0;
    m_formBase = 0;
    m_currentMask = CMorphMask(0);
    SetGuessRecords(nullptr, 0);
}

// Strips accents and raises letters to capitals in this inflector's language. Texts compared
// during analysis have to be folded on both sides, or equal words would differ.
CStringDyn CInflector::Fold(const CStringDyn& text) const {
    CLangString folded(text, m_language);
    folded.StripAccents();
    folded.ToUpper();
    return CStringDyn(folded);
}

// Turns the references of the loaded tables into texts, keeping the order of the file: the list or
// rule numbered n ends up at index n - 1. A reference that does not fit the pool gives an empty
// text but still takes its place, since skipping it would shift the later numbers.
void CInflector::BuildTextTables() {
    // The loader hands over the change rules at the size their count gives.
    if (!QZ_CHECK(m_tables.changes.size() >= std::size_t(m_tables.changeCount) * kChangeSize))
        return;
    m_endings.reserve(m_tables.endingCount);
    for (uint16_t ref : m_tables.endingRefs) {
        TEndingList list;
        list.text = m_tables.PoolText(ref);
        list.folded = Fold(list.text);
        m_endings.push_back(list);
    }
    m_changes.reserve(m_tables.changeCount);
    for (uint16_t n = 0; n < m_tables.changeCount; ++n) {
        const TChangeRecord stored = m_tables.Change(n);
        TChangeRule rule;
        rule.flags = stored.flags;
        rule.kind = stored.kind;
        rule.text = m_tables.PoolText(stored.ref);
        std::string folded = Str(Fold(rule.text));
        // The backquote tells GenerateForm to treat the part as an accent change. Folded text has
        // no accents, so the mark is dropped here, while rule.text keeps it.
        if (!folded.empty() && folded[0] == '`') folded.erase(0, 1);
        // Taken before the brace part is cut off, so such a rule has its closing character here.
        // RecordFits turns down a rule whose last character is a blank.
        rule.last = folded.empty() ? 0 : static_cast<uint8_t>(folded.back());
        const std::size_t comma = folded.find(',');
        // Only the first comma divides the text: "U,EN" gives the halves "U" and "EN", which
        // UndoChange takes back separately.
        if ((rule.flags & TChangeRule::kTwoHalves) && comma != std::string::npos) {
            rule.beforeComma = Dyn(folded.substr(0, comma));
            rule.afterComma = Dyn(folded.substr(comma + 1));
        }
        const std::size_t brace = folded.find('{');
        if (brace != std::string::npos) {
            // Example: "S{T|P}" has its brace at 1, leaves "S" as the folded text and gives the
            // alternatives "T" and "P". The position is kept in one byte, so larger ones become
            // 255; FindEnding only asks whether it is zero.
            rule.bracePosition = static_cast<uint8_t>(std::min<std::size_t>(brace, 255));
            folded.pop_back(); // the closing character
            // When the brace was itself the last character, it has just been removed and brace + 1
            // would lie past the end of the text.
            if (brace < folded.size())
                for (const std::string& alternative : Split(folded.substr(brace + 1), '|'))
                    rule.alternatives.Add(Dyn(alternative));
            folded.erase(brace);
        }
        rule.folded = Dyn(folded);
        m_changes.push_back(rule);
    }
    // The raw references and the pool are not needed once the texts are built.
    m_tables.endingRefs = {};
    // From here on PoolText finds an empty pool, so later code must use m_endings and m_changes.
    // Building the texts again needs a new load.
    m_tables.changes = {};
    m_tables.pool = {};
}

// Turns a class of one part of speech into a global class, both counted from 1, and takes over its
// form base and mask. With a class base of 10, class 3 is global class 13 and reads entry 12 of
// formBases. Class 0 means none; it fails and leaves the current selection as it is.
bool CInflector::SelectClass(uint8_t pofs, uint16_t inflectionClass) {
    if (inflectionClass == 0) return false;
    const uint8_t low = static_cast<uint8_t>(inflectionClass & 0xFF);
    // Generating each form of a word selects its class again, so a repeated request is answered
    // from what is already set.
    if (pofs == m_cachedPofS && low == m_cachedClass) return true;
    const uint32_t global = uint32_t(inflectionClass) + m_tables.ClassBase(pofs);
    const bool known = global != 0 && global <= m_tables.classCount && pofs < kPofSCount;
    // Every class the count names has its form base.
    if (!known || !QZ_CHECK(global <= m_tables.formBases.size())) {
        // A class that does not exist is not cached, so that asking again
        // fails again.
        m_cachedPofS = 0xFF;
        m_cachedClass = 0;
        m_currentMask = CMorphMask(0);
        return false;
    }
    m_cachedPofS = pofs;
    m_cachedClass = low;
    m_formBase = m_tables.formBases[global - 1];
    // A class with no stored mask gets a zero mask and is still a known class.
    m_currentMask = global <= m_tables.classMasks.size() ? m_tables.classMasks[global - 1]
                                                         : CMorphMask(0);
    return true;
}

// Gives the row of a mask byte in the class selected last. Mask bytes count from 1: with a form
// base of 10, mask byte 3 reads index entry 12. The result can also be kNoForm, which is not a row
// number.
uint16_t CInflector::RowOf(uint8_t maskByte) const {
    if (maskByte == 0 || maskByte > kMaxMaskByte) return kNoRow;
    const std::size_t at = std::size_t(m_formBase) + maskByte - 1;
    return at < m_tables.formIndex.size() ? m_tables.formIndex[at] : kNoRow;
}

// Rows count from 1 and elements from 0, so row 2, element 3 is entry 11 of the flat list.
// Anything outside the table gives kNone, the same value a row may hold itself.
uint16_t CInflector::RowEntry(uint16_t row, uint8_t element) const {
    if (row == 0 || row > m_tables.rowCount || element >= kRowEntries) return kNone;
    const std::size_t at = std::size_t(row - 1) * kRowEntries + element;
    // The rows section holds the entries of every counted row.
    if (!QZ_CHECK(at < m_tables.rows.size())) return kNone;
    return m_tables.rows[at];
}

// Element 0 holds the number of an endings list, the others the number of a change rule, both
// counted from 1. The text is emptied first, so a missing or unknown number gives an empty text.
void CInflector::RowText(uint16_t row, uint8_t element, CStringDyn& text) const {
    text = CStringDyn();
    const uint16_t number = RowEntry(row, element);
    if (number == 0 || number == kNone) return;
    if (element == 0) {
        if (number <= m_endings.size()) text = m_endings[number - 1].text;
    } else if (number <= m_changes.size()) {
        text = m_changes[number - 1].text;
    }
}

// Reads a redirect: "#", one character that is not looked at, a mask byte digit, then optionally
// "F" and a form digit. "#x3F2" leads to the row of mask byte 3 and to form 2; without the "F"
// part the form number stays. On false neither row nor bit has been changed.
bool CInflector::FollowRedirect(const CStringDyn& change, uint16_t& row, uint8_t& bit) const {
    if (change.Length() < 3 || change[0] != '#') return false;
    const char digit = change[2];
    if (digit < '1' || digit > '9') return false;
    if (change.Length() >= 5 && change[3] == 'F') {
        const char formDigit = change[4];
        if (formDigit < '1' || formDigit > '8') return false;
        bit = static_cast<uint8_t>(formDigit - '0');
    }
    // The row is looked up through the selected class, so a redirect stays within the class of the
    // word being inflected.
    row = RowOf(static_cast<uint8_t>(digit - '0'));
    return true;
}

// Looks for the rule of one form, starting at the given row. A row without a text for the form
// passes on to its fallback row, and a redirect may change both the row and the form. The result
// holds the row where the walk ended, because GenerateForm reads the endings list from that row,
// not from the first one.
CInflector::TFormStep CInflector::WalkRows(uint16_t row, uint8_t formBit) const {
    TFormStep step;
    step.row = row;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // The row that ends the walk matters to GenerateForm, which tells kNone apart from the
        // others.
        if (step.row == kNone || step.row == kNoRow || step.row == kNoForm ||
            step.row > m_tables.rowCount)
            break;
        RowText(step.row, formBit, step.change);
        // A redirect can ask for form 8, but a row has only the elements 0 to 7, so that form has
        // no rule number.
        step.rule = formBit < kRowEntries ? RowEntry(step.row, formBit) : 0;
        if (!step.change.IsEmpty()) {
            // An ordinary rule ends the walk here. A redirect that cannot be read ends it on the
            // next line, with its text still in step.change.
            if (step.change[0] != '#') break;
            if (!FollowRedirect(step.change, step.row, formBit)) break;
            // Cleared so that, if the passes run out now, the caller sees no change rather than
            // the text of the redirect.
            step.change = CStringDyn();
            step.rule = 0;
            continue;
        }
        // The last entry of a row names the row to try next for the same form; 0 or kNone there
        // ends the walk on the next pass.
        step.row = RowEntry(step.row, kRowEntries - 1);
    }
    return step;
}

// Names count from 1. Split returns one empty part for an empty text, so the test on the whole
// text keeps that from passing as a name.
void CInflector::FormName(CStringDyn& name, uint8_t pofs, uint16_t n) const {
    name = CStringDyn();
    if (pofs >= kPofSCount || n == 0) return;
    const std::string all = m_tables.FormNames(pofs);
    const std::vector<std::string> names = Split(all, '|');
    if (!all.empty() && n <= names.size()) name = Dyn(names[n - 1]);
}

// Applies one change to the word. The last character of the ending says where: "!" replaces the
// whole word, "$" works at the end, "%" puts the change in front, "*" replaces up to 80 characters
// from the start, and anything else is looked for inside the word. With the ending "y$" and the
// change "ies", "city" becomes "cities". An ending that is not found leaves the word unchanged.
CLangString CInflector::ApplyChange(const CLangString& word, const CLangString& ending,
                                    const CLangString& change) {
    std::string w = Str(word);
    std::string e = Str(ending);
    std::string c = Str(change);
    const char key = e.empty() ? '\0' : e.back();
    std::size_t position = std::string::npos;
    std::size_t removed = 0;
    if (key == '!') {
        return c.empty() ? word : change;
    } else if (key == '$') {
        // A bare "$" takes nothing away, so the change is simply appended.
        if (e == "$") {
            position = w.size();
        } else {
            e.pop_back();
            // A "-" before the "$" stands for the word's last letter, in the change as well. For
            // "stop" with the ending "-$" and the change "--ing", the ending becomes "p" and the
            // change "pping", which gives "stopping".
            if (!e.empty() && e.back() == '-' && !w.empty()) {
                const char lastChar = w.back();
                e.back() = lastChar;
                std::replace(c.begin(), c.end(), '-', lastChar);
            }
            if (EndsWith(w, e)) {
                position = w.size() - e.size();
                removed = e.size();
            }
        }
    } else if (key == '%') {
        position = 0;
    } else if (key == '*') {
        position = 0;
        removed = std::min<std::size_t>(80, w.size());
    } else if (!e.empty()) {
        position = w.find(e);
        // An ending that starts with a small vowel prefers its second place in the word, if that
        // lies before the last two letters. In "banana" an "a" is found at 1 and then at 3; 3 is
        // below 4, so the one at 3 is changed.
        if (position != std::string::npos && IsLowerVowelByBase(static_cast<unsigned char>(e[0]))) {
            const std::size_t second = w.find(e, position + 1);
            if (second != std::string::npos && w.size() >= 2 && second < w.size() - 2)
                position = second;
        }
        removed = e.size();
    }
    // An empty change does not delete anything. A deletion is written as a change starting with
    // "*", which is handled below.
    if (c.empty() || position == std::string::npos) return word;
    // Every way of placing the change above stays inside the word.
    if (!QZ_CHECK(position <= w.size())) return word;
    w.erase(position, removed);
    const std::size_t brace = c.find('{');
    if (brace != std::string::npos) c.erase(brace);
    // A change starting with "*" is not inserted, so only the removal above takes effect.
    if (c.empty() || c[0] != '*') w.insert(position, c);
    return CLangString(Dyn(w), word.Language());
}

// Nothing is done here, so a part that starts with a backquote leaves the working word as it was.
void CInflector::ApplyAccentChange(CLangString&, const CLangString&, const CLangString&) {}

// The form comes in as the root and goes out as the finished form. When found is false it may be
// empty or still hold the root, so callers must test found before using it. On the way SelectClass
// is called, which replaces the class selected before.
void CInflector::GenerateForm(CStringDyn& form, const CWordHandle& word, uint8_t maskByte,
                              uint8_t formBit, bool& found, CStringDyn& extra) {
    found = false;
    const uint8_t inflectionClass = word.FormCode();
    const uint8_t pofs = word.PofS();
    // Class 255 has no table rows: the word has the root as its single form, reported for mask
    // byte 1 and form 1.
    if (inflectionClass == 255) {
        found = maskByte == 1 && formBit == 1;
        return;
    }
    // For a verb with this feature, the mask bytes after the first keep only the forms 3 and 6;
    // the others are reported as not existing, with an empty text.
    if (pofs == kVerb && word.Features().Intersects(CFeatureSet(kImpersonal)) && maskByte != 1 &&
        formBit != 3 && formBit != 6) {
        form = CStringDyn();
        return;
    }
    extra = CStringDyn();
    if (!SelectClass(pofs, inflectionClass) || maskByte == 0 || maskByte > kMaxMaskByte) return;
    const uint16_t row = RowOf(maskByte);
    // Both kNoForm and kNoRow end with found false, but kNoForm also empties the form while kNoRow
    // leaves the root in it.
    if (row == kNoForm) {
        form = CStringDyn();
        return;
    }
    if (row == kNoRow) return;
    const TFormStep step = WalkRows(row, formBit);
    // A walk that ends on kNone means the form equals the root, so it is found without any change.
    if (step.row == kNone) {
        found = true;
        return;
    }
    if (step.change.IsEmpty()) return;
    CStringDyn endings;
    RowText(step.row, 0, endings);
    const std::vector<std::string> changes = Split(Str(step.change), ',');
    const std::vector<std::string> endingParts = Split(Str(endings), ',');
    // The changes are made on a separate word, so a return for a missing ending below leaves the
    // form as it was passed in.
    CLangString working(form, m_language);
    for (std::size_t k = 0; k < changes.size(); ++k) {
        // Changes and endings are paired by position, and each pair works on the result of the one
        // before. A change without an ending makes the whole form fail.
        if (k >= endingParts.size()) return;
        std::string part = changes[k];
        // "!" means that the form does not exist, while "!!" means that it exists but has no text;
        // both empty the form and only found tells them apart.
        if (part == "!" || part == "!!") {
            form = CStringDyn();
            found = part == "!!";
            return;
        }
        if (!part.empty() && part[0] == '&') {
            // A leading "&" doubles the last letter before the rest is applied: "stop" with "&ing"
            // and the ending "$" goes through "stopp" to "stopping".
            if (!working.IsEmpty()) working.AppendChar(working[working.Length() - 1]);
            part.erase(0, 1);
        }
        const CLangString endingPart(Dyn(endingParts[k]), m_language);
        const CLangString changePart(Dyn(part), m_language);
        if (!part.empty() && part[0] == '`')
            ApplyAccentChange(working, endingPart, changePart);
        else
            working = ApplyChange(working, endingPart, changePart);
    }
    form = CStringDyn(working);
    found = true;
}

// Counts the places where a vowel is followed by a letter that is not one. Neighbouring vowels
// count once and a vowel at the very end is left out, so "banana" gives 2 and "house" gives 1.
uint16_t CInflector::CountVowelGroups(const CStringDyn& text) const {
    unsigned count = 0;
    const uint16_t length = text.Length();
    for (uint16_t i = 0; i + 1 < length; ++i)
        if (IsPlainVowelByBase(static_cast<unsigned char>(text[i])) &&
            !IsPlainVowelByBase(static_cast<unsigned char>(text[i + 1])))
            ++count;
    return static_cast<uint8_t>(count);
}

// Where the count is 0, MatchWordForms compares the text with the root alone, MatchSenses tries no
// forms, and ListForms lists nothing.
uint8_t CInflector::MaskByteCount(uint8_t) const { return 0; }
uint8_t CInflector::FormCount(uint8_t, uint8_t) const { return 0; }

// ---- Analysis ----

uint16_t CInflector::FindEnding(const TChangeRule& rule, const CStringDyn& word, bool firstHalf) {
    // Gives the place of the rule's text in the word, or kNone. With firstHalf only the part
    // before the comma is looked for.
    const std::string_view base = View(firstHalf ? rule.beforeComma : rule.folded);
    const std::string_view w = View(word);
    // The alternatives are tried in their stored order, each joined to the text before the brace,
    // and the first one present wins even if a later one stands further left. The search covers
    // the whole word, prefix included.
    if (rule.bracePosition != 0) {
        std::string wanted;
        for (uint32_t k = 0; k < rule.alternatives.GetCount(); ++k) {
            wanted.assign(base);
            wanted.append(View(rule.alternatives.GetAt(k)));
            const std::size_t at = w.find(wanted);
            if (at != std::string::npos) return static_cast<uint16_t>(at);
        }
        return kNone;
    }
    if (base.empty()) return kNone;
    // The search starts behind a prefix that was set aside; limiting the start to the word's size
    // covers a word shorter than that prefix.
    const std::size_t at = w.find(base, std::min<std::size_t>(m_prefixLength, w.size()));
    return at == std::string::npos ? kNone : static_cast<uint16_t>(at);
}

// A cheap test made before a rule is undone. A rule in two halves needs its first half in the word
// and its second half at the end, where "*" fits any ending; other rules pass here and are tested
// by BaseFormCandidates itself.
bool CInflector::RecordFits(uint16_t, const CStringDyn& word, const TChangeRule& rule) {
    if (rule.last == ' ') return false;
    if (rule.folded[0] == '*') return true;
    if (rule.flags & TChangeRule::kTwoHalves) {
        if (FindEnding(rule, word, true) == kNone) return false;
        return rule.afterComma == "*" || EndsWithText(View(word), View(rule.afterComma));
    }
    return true;
}

bool CInflector::UndoChange(CStringDyn& word, const CStringDyn& form, const TChangeRule& rule) {
    const std::string f = Str(form);
    const std::size_t comma = f.find(',');
    if (comma == std::string::npos) return false;
    std::string f1 = f.substr(0, comma);
    const std::string f2 = f.substr(comma + 1);
    std::string h = Str(rule.beforeComma);
    std::string w = Str(word);
    bool answer = false;
    if (!EndsWith(f1, "$")) {
        const uint16_t p = FindEnding(rule, word, true);
        if (p != kNone) {
            answer = true;
            w.erase(p, h.size());
            w.insert(p, f1);
        }
        f1 = f2;
        h = Str(rule.afterComma);
    }
    if (!UndoEndingHalf(w, f1, h)) answer = false;
    // The word is written back even when the answer is false and may then be half changed, so the
    // caller has to drop it.
    word = Dyn(w);
    return answer;
}

// Takes back a change at the end of the word: with the form "Y$" and the half "IES", "CITIES"
// becomes "CITY". A half of "*" only appends the form. True is also returned when there is nothing
// to do, that is, for an empty half or a form without "$"; false leaves the word unchanged.
bool CInflector::UndoEndingHalf(std::string& word, std::string form, const std::string& half) {
    if (half.empty() || form.empty() || form.back() != '$') return true;
    form.pop_back();
    if (half == "*") {
        word += form;
    } else if (EndsWith(word, half)) {
        word.erase(word.size() - half.size());
        word += form;
    } else {
        return false;
    }
    return true;
}

// Gives one word, or every word when index has the kAllWords bit, the full mask of its class.
// Words of class 0 or 255 have no mask in the tables and are passed over; a class the tables do
// not know gets the word flagged instead.
bool CInflector::SetEntryMasks(CLexEntryHandle& entry, uint16_t index) {
    const uint8_t count = entry.WordCount();
    for (uint8_t i = 0; i < count; ++i) {
        if (!(index & kAllWords) && i != index) continue;
        const uint8_t pofs = entry.WordPofS(i, false);
        const uint8_t inflectionClass = entry.WordFormCode(i);
        if (pofs == kSlot || inflectionClass == 0 || inflectionClass == 255) continue;
        if (SelectClass(pofs, inflectionClass))
            entry.SetWordMorphMask(i, m_currentMask);
        else
            entry.SetWordDictFlag(i, 1);
    }
    return true;
}

// Adds nothing here. LookUpDerivedEntries treats a false result as the failure of the whole
// look-up.
bool CInflector::AddDerivedSenses(CStringDyn&, CLexEntryHandle&, bool&) { return true; }

// Tries the forms of one mask byte and sets bit b - 1 for each form b that gives the text, so
// forms 1 and 3 together give 5. For a word of class 0 or 255 a true answer comes with bits still
// 0, because only the root was compared.
bool CInflector::MatchMaskByte(const CStringDyn& text, const CLexEntryHandle& entry, uint8_t i,
                               uint8_t maskByte, uint16_t& bits) {
    bits = 0;
    const CDictWordHandle* word = entry.WordAt(i);
    const uint8_t inflectionClass = word->FormCode();
    if (inflectionClass == 0 || inflectionClass == 255) return text == word->Root();
    const uint8_t n = FormCount(word->PofS(), maskByte);
    for (uint8_t b = 1; b <= n && b <= 16; ++b) {
        // GenerateForm overwrites the text it is given, so each form has to start from its own
        // copy of the root.
        CStringDyn form = word->Root().DeepCopy();
        CStringDyn extra;
        bool found = false;
        GenerateForm(form, *word, maskByte, b, found, extra);
        if (found && FormGives(text, form, extra))
            bits = static_cast<uint16_t>(bits | (1u << (b - 1)));
    }
    return bits != 0;
}

// The two markers stand for several small-letter texts, so they are compared here in small
// letters, unlike in MatchesBeMarker. Any other text starting with "@" is not a real form and
// matches nothing.
bool CInflector::FormGives(const CStringDyn& text, const CStringDyn& form, const CStringDyn&) const {
    if (form == "@be") return text == "is" || text == "am" || text == "are";
    if (form == "@was") return text == "was" || text == "were";
    if (!form.IsEmpty() && form[0] == '@') return false;
    return form.Compare(text, CompareNoAccent) == CompareEqual;
}

bool CInflector::MatchWordForms(const CStringDyn& text, CLexEntryHandle& entry, uint8_t i) {
    const uint8_t n = MaskByteCount(entry.WordPofS(i, false));
    if (n == 0) return text.Compare(entry.WordRoot(i), CompareNoAccent) == CompareEqual;
    bool answer = false;
    for (uint8_t m = 1; m <= n; ++m) {
        uint16_t bits = 0;
        if (MatchMaskByte(text, entry, i, m, bits)) {
            entry.SetWordMorphByte(i, m, static_cast<uint8_t>(bits));
            answer = true;
        }
    }
    return answer;
}

// Collects the forms of one word that give the text. The text must already be folded, since
// generated forms are folded and then compared with it.
bool CInflector::MatchOneSense(const CStringDyn& text, const CTaggedTextArray& forms,
                               CLexEntryHandle& entry, uint8_t i, ESenseMode mode,
                               CTaggedTextArray& found, CStringArray* matched) {
    const CDictWordHandle word = *entry.WordAt(i);
    const uint8_t pofs = word.PofS();
    if (!SelectClass(pofs, word.FormCode())) return false;
    const std::string folded = Str(text);
    const std::string lowered = Str(text.LowerCopy());
    auto add = [&](uint8_t m, uint8_t b, const CStringDyn& form) {
        // The same mask byte and form can be reached more than once; the first text found for the
        // pair is kept.
        for (uint32_t k = 0; k < found.GetCount(); ++k)
            if (found.GetAt(k).tag1 == m && found.GetAt(k).tag2 == b) return;
        TTaggedText item;
        item.tag1 = m;
        item.tag2 = b;
        item.text = form;
        found.Add(item);
        if (matched) matched->Add(form);
    };
    // Generates form (m, b) and compares it with the text.
    auto tryForm = [&](uint8_t m, uint8_t b, const std::string& ruleText) {
        // A marker in the rule is matched before anything is generated, and the text itself, in
        // small letters, is recorded as the form: "ARE" is stored as "are".
        if (MatchesBeMarker(ruleText, folded)) {
            add(m, b, Dyn(lowered));
            return;
        }
        CStringDyn form = word.Root().DeepCopy();
        CStringDyn extra;
        bool isForm = false;
        GenerateForm(form, word, m, b, isForm, extra);
        if (!isForm) return;
        if (mode != ESenseMode::kMarkEntry && m_language == kEnglish &&
            MatchesBeMarker(Str(form.UpperCopy()), folded)) {
            add(m, b, Dyn(lowered));
            return;
        }
        if (!form.IsEmpty() && form[0] == '@') return;
        // The form as it stands in the text: a German separable verb whose
        // prefix joins the finite form (anzeigt) keeps the prefix.
        if (Str(Fold(extra + form)) == folded) add(m, b, extra + form);
    };
    if (mode == ESenseMode::kMarkEntry) {
        const uint8_t masks = MaskByteCount(pofs);
        for (uint8_t m = 1; m <= masks; ++m) {
            const uint16_t row = RowOf(m);
            if (row == kNoRow || row == kNoForm) continue;
            const uint8_t bits = FormCount(pofs, m);
            for (uint8_t b = 1; b <= bits && b < kRowEntries; ++b) {
                const TFormStep step = WalkRows(row, b);
                // An empty list puts no limit on the forms. Otherwise only those are generated
                // whose rule number stands in the order field of some item.
                if (forms.GetCount() != 0) {
                    bool listed = false;
                    for (uint32_t k = 0; k < forms.GetCount() && !listed; ++k)
                        listed = forms.GetAt(k).order == step.rule;
                    if (!listed) continue;
                }
                const std::string ruleText =
                    step.rule != 0 && step.rule != kNone && step.rule <= m_changes.size()
                        ? Str(m_changes[step.rule - 1].folded)
                        : std::string();
                tryForm(m, b, ruleText);
                // Generation may have selected another class for a redirect;
                // keep the walk on this word's class.
                SelectClass(pofs, word.FormCode());
            }
        }
    } else {
        // In the other modes the list already names mask byte and form for each headword, so only
        // the items that fold to this word's root are tried.
        const CStringDyn root = Fold(word.Root());
        for (uint32_t k = 0; k < forms.GetCount(); ++k) {
            const TTaggedText& item = forms.GetAt(k);
            if (!(Fold(item.text) == root)) continue;
            tryForm(item.tag1, item.tag2, std::string());
        }
    }
    return found.GetCount() != 0;
}

// Goes through the words of an entry, stores the matched forms in those that fit the text, and
// flags the others. A false result means that no word matched, or that storing one failed, in
// which case m_status is kNoMemory.
bool CInflector::MatchSenses(const CStringDyn& text, const CTaggedTextArray& forms,
                             CLexEntryHandle& entry, ESenseMode mode, CStringArray* matched) {
    bool any = false;
    bool haveLast = false;
    uint8_t lastPofS = 0, lastClass = 0;
    CStringDyn lastRoot;
    CTaggedTextArray lastFound;
    const uint8_t count = entry.WordCount();
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t pofs = entry.WordPofS(i, false);
        const uint8_t inflectionClass = entry.WordFormCode(i);
        const CStringDyn root = entry.WordRoot(i);
        if (pofs == kSlot) {
            entry.SetWordDictFlag(i, 1);
            continue;
        }
        if (MaskByteCount(pofs) == 0) {
            if (!entry.WordHasNote(i)) entry.SetWordDictFlag(i, 1);
            continue;
        }
        CTaggedTextArray found;
        // A word with the same part of speech, class and root as the last one that matched takes
        // over its forms without generating them. They are added to matched again, so that list
        // can hold a form more than once.
        if (haveLast && pofs == lastPofS && inflectionClass == lastClass && root == lastRoot) {
            found = lastFound;
            if (matched)
                for (uint32_t k = 0; k < found.GetCount(); ++k) matched->Add(found.GetAt(k).text);
        } else if (inflectionClass != 0 && inflectionClass != 255) {
            MatchOneSense(text, forms, entry, i, mode, found, matched);
        }
        if (found.GetCount() == 0) {
            entry.SetWordDictFlag(i, 1);
            continue;
        }
        // The word keeps the forms it matched and, in its mask, which they are.
        CDictWordHandle word;
        if (word.AssignCopy(*entry.WordAt(i))) {
            CMorphMask mask(0);
            for (uint32_t k = 0; k < found.GetCount(); ++k) {
                const TTaggedText& item = found.GetAt(k);
                word.DictAttrListRef().Add(item);
                // A mask byte has eight bits, so only the forms 1 to 8 can be marked; form 3 sets
                // the value 4.
                if (item.tag2 >= 1 && item.tag2 <= 8)
                    mask.OrMask(item.tag1, static_cast<uint8_t>(1u << (item.tag2 - 1)));
            }
            // This replaces the word's earlier mask, so it now shows just the forms that match the
            // text.
            word.MorphMaskRef() = mask;
            if (!entry.SetWord(i, word)) {
                m_status = qzstatus::kNoMemory;
                return false;
            }
        }
        any = true;
        haveLast = true;
        lastPofS = pofs;
        lastClass = inflectionClass;
        lastRoot = root;
        lastFound = found;
    }
    return any;
}

bool CInflector::MarkEntryForms(const CStringDyn& text, const CTaggedTextArray& forms,
                                CLexEntryHandle& entry) {
    return MatchSenses(text, forms, entry, ESenseMode::kMarkEntry, nullptr);
}

bool CInflector::MatchFormsByList(const CStringDyn& text, const CTaggedTextArray& forms,
                                  CLexEntryHandle& entry) {
    return MatchSenses(text, forms, entry, ESenseMode::kByList, nullptr);
}

bool CInflector::MatchSenseForms(const CStringDyn& text, const CTaggedTextArray& forms,
                                 CLexEntryHandle& entry, CStringArray& matched) {
    return MatchSenses(text, forms, entry, ESenseMode::kSenseForms, &matched);
}

// A text equal to the headword of an entry with words needs no search: each word gets the full
// mask of its class. Otherwise the entry's forms are generated and compared with the text.
bool CInflector::MarkWordForms(const CStringDyn& text, CLexEntryHandle& entry,
                               const CStringDyn& headword) {
    if (text.IsEmpty()) return false;
    if (entry.WordCount() != 0 && text == headword) return SetEntryMasks(entry, kAllWords);
    return MarkEntryForms(text, CTaggedTextArray(), entry);
}

// Undoes every rule that fits the text and returns the different results in rule order. They are
// only proposals that need not be words, so LookUpBaseForms looks them up and checks them by
// generation. The reference points into the cache and can become invalid when a later call empties
// it.
const std::vector<std::string>& CInflector::BaseFormCandidates(const CStringDyn& text) {
    // The candidates depend on the word and the tables only: a word met
    // again (most words of a text are) is not taken through the rules again.
    std::string key = Str(text);
    if (const auto hit = m_candidateCache.find(key); hit != m_candidateCache.end())
        return hit->second;
    // The cache is emptied as a whole once it is full, which keeps its size within bounds without
    // tracking which words were used last.
    if (m_candidateCache.size() >= kCandidateCacheSize) m_candidateCache.clear();
    std::vector<std::string> candidates;
    // Every rule is tried on every word: the texts are read in place, and
    // working copies are made only for a language that changes them first.
    const std::string_view givenView(key);
    const bool prepares = PreparesRuleUndo();
    std::string prepared;
    std::string preparedRule;
    std::string candidate;
    for (uint16_t n = 1; n <= m_changes.size(); ++n) {
        const TChangeRule& rule = m_changes[n - 1];
        // Each rule starts from the word as passed, with no prefix set aside.
        m_prefixLength = 0;
        if (!RecordFits(n, text, rule)) continue;
        // The rule's kind is the number, counted from 1, of the endings list it belongs to.
        // Undoing a rule means putting that ending back where the rule's text stands.
        std::string_view e = rule.kind >= 1 && rule.kind <= m_endings.size()
                                 ? View(m_endings[rule.kind - 1].folded)
                                 : std::string_view();
        std::string_view word = givenView;
        std::string_view ruleText = View(rule.folded);
        bool prefixRemoved = false;
        bool direct = false;
        if (prepares) {
            prepared.assign(givenView);
            preparedRule.assign(ruleText);
            direct = PrepareRuleUndo(rule, prepared, preparedRule, prefixRemoved);
            word = prepared;
            ruleText = preparedRule;
        }
        if (direct) {
            // PrepareRuleUndo has already produced the base form, so the prepared word is taken as
            // it is.
            candidate.assign(word);
        } else if (rule.flags & TChangeRule::kTwoHalves) {
            CStringDyn w = Dyn(std::string(word));
            if (!UndoChange(w, Dyn(std::string(e)), rule)) continue;
            candidate = Str(w);
        } else {
            const char key = e.empty() ? '\0' : e.back();
            // Only the marks "!" and "$" are cut off here; what remains is the text to put back.
            // key still holds the mark and chooses the branch below.
            if (key == '!' || key == '$') e.remove_suffix(1);
            // the word would come back unchanged
            if (e == ruleText && !prefixRemoved) continue;
            // An ending of "%" means that the change was put in front of the word, so undoing it
            // puts nothing back.
            const std::string_view insert = e == "%" ? std::string_view() : e;
            if (key == '!') {
                // With "!" the rule replaces the whole word, so the text must be equal to the rule
                // and not just contain it.
                if (word != ruleText) continue;
                candidate.assign(insert);
            } else if (key == '$') {
                // A rule text of "*" took the ending away without adding anything, so the ending
                // is only appended.
                if (ruleText == "*") {
                    candidate.assign(word);
                } else {
                    if (ruleText.empty() || !EndsWithRuleText(word, ruleText)) continue;
                    // With the ending "Y$" and the rule "IES", "CITIES" is cut to "CIT" and then
                    // gets "Y". With "$" and "&ING", "STOPPING" loses its last four letters and
                    // gives "STOP".
                    candidate.assign(word.substr(0, word.size() - ruleText.size()));
                }
                candidate.append(insert);
            } else {
                if (ruleText.empty()) continue;
                const uint16_t p =
                    FindEnding(rule, word == givenView ? text : Dyn(std::string(word)), false);
                if (p == kNone) continue;
                candidate.assign(word);
                // A change inside the word is taken back at the place FindEnding gives, replacing
                // as many characters as the rule's text has.
                candidate.replace(p, ruleText.size(), insert);
            }
        }
        if (candidate.empty()) continue;
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(candidate);
    }
    m_prefixLength = 0;
    return m_candidateCache.emplace(std::move(key), std::move(candidates)).first->second;
}

// Looks up each proposed base form and merges the entries whose forms really give the text. answer
// comes in with the caller's result and is set to true by the first match; without dictionaries it
// is returned as it came.
bool CInflector::LookUpBaseForms(const CStringDyn& text, CLexEntryHandle& entry, bool& answer) {
    if (!m_dictionaries) return answer;
    const int32_t source = m_dictionaries->SourceLanguage();
    const int32_t target = m_dictionaries->TargetLanguage();
    CLookupEntryHandle probe(source, target);
    CLookupEntryHandle merged(source, target);
    if (probe.Status() != 0 || merged.Status() != 0) {
        m_status = qzstatus::kNoMemory;
        return false;
    }
    // A copy is taken, so the list stays usable while other calls run inside the loop, even if the
    // cache is emptied.
    const std::vector<std::string> candidates = BaseFormCandidates(text);
    for (const std::string& candidate : candidates) {
        CLookupEntryHandle found(source, target);
        if (!m_dictionaries->LookUpExact(Dyn(candidate), found)) continue;
        if (m_guesser) m_guesser->FillSenseDefaults(found);
        // This is the real test of a candidate: undoing a rule can give a headword that does not
        // have this form, and generating its forms rules that out.
        if (MarkEntryForms(text, CTaggedTextArray(), found)) {
            found.Purge();
            if (!entry.MergeEntry(found)) {
                m_status = qzstatus::kNoMemory;
                // A failed merge cancels the earlier matches for the caller too; leaving by break
                // still reaches TakeError below.
                answer = false;
                break;
            }
            answer = true;
        }
    }
    m_dictionaries->TakeError();
    return answer;
}

// Changes nothing and returns false, so BaseFormCandidates goes on to undo the rule itself. A true
// result would make it take the prepared word as the candidate.
bool CInflector::PrepareRuleUndo(const TChangeRule&, std::string&, std::string&, bool&) {
    return false;
}

// Adds to the entry the headwords that have the text as an inflected form. Words already in the
// entry get their full masks and count as an answer. The dictionary's index is used if there is
// one; otherwise the base forms are worked out from the rules.
bool CInflector::LookUpDerivedEntries(const CStringDyn& text, CLexEntryHandle& entry) {
    if (text.IsEmpty()) return false;
    bool answer = false;
    if (entry.WordCount() != 0) {
        SetEntryMasks(entry, kAllWords);
        answer = true;
    }
    if (m_dictionaries && m_dictionaries->HasIndex()) {
        CTaggedTextArray items;
        m_dictionaries->QueryIndex(text, items);
        CStringDyn previous;
        for (uint32_t k = 0; k < items.GetCount(); ++k) {
            const CStringDyn headword = items.GetAt(k).text;
            // Only neighbouring repeats are skipped; a headword that comes up again after another
            // one is looked up a second time.
            if (k != 0 && headword == previous) continue;
            previous = headword;
            CLookupEntryHandle found(m_dictionaries->SourceLanguage(),
                                     m_dictionaries->TargetLanguage());
            // Dictionary keys are folded; an index item may hold the headword as written.
            if (!m_dictionaries->LookUpExact(Fold(headword), found)) continue;
            if (m_guesser) m_guesser->FillSenseDefaults(found);
            CLookupEntryHandle candidate;
            candidate.AssignFrom(found);
            candidate.SetKeyText(text);
            if (m_language == kEnglish && text.Length() != 0 && text[text.Length() - 1] == '\'')
                items.RemoveAll();
            // The whole item list is passed, and MatchOneSense picks out the items that belong to
            // the root of each word.
            if (MatchFormsByList(text, items, candidate)) {
                candidate.Purge();
                if (!entry.MergeEntry(candidate)) {
                    m_status = qzstatus::kNoMemory;
                    m_dictionaries->TakeError();
                    return false;
                }
                answer = true;
            }
            if (items.GetCount() == 0) break;
        }
        m_dictionaries->TakeError();
    } else {
        LookUpBaseForms(text, entry, answer);
    }
    CStringDyn word = text;
    if (!AddDerivedSenses(word, entry, answer)) return false;
    return answer;
}

// ---- Form listing ----

CFeatureSet CInflector::FeaturesFromNames(uint8_t pofs, const CNamedAttrList& attributes) const {
    CFeatureSet features;
    for (uint32_t k = 0; k < attributes.GetCount(); ++k) {
        const CStringDyn& name = attributes.GetAt(k).Name();
        if (name.IsEmpty()) continue;
        const uint32_t mask = FeatureFromName(name, pofs);
        if (mask == 0) continue;
        // Only the lowest bit of the mask is taken over: a mask of 6 sets feature bit 1 and leaves
        // bit 2 alone.
        for (uint32_t bit = 0; bit < 32; ++bit)
            if (mask & (1u << bit)) {
                features.Set(bit, true);
                break;
            }
    }
    return features;
}

// Generates the existing forms of a word in the order of mask bytes and forms, into either or both
// of the lists given; a null pointer skips that list. Equal texts are not removed, and the result
// is true even if nothing was listed.
bool CInflector::ListForms(const CStringDyn& root, uint8_t pofs, uint8_t inflectionClass,
                           const CNamedAttrList& attributes, CStringArray* texts,
                           CTaggedTextArray* items) {
    CDictWordHandle word = MakeDictWord(root, pofs, inflectionClass, NoFormsMask(),
                                        FeaturesFromNames(pofs, attributes), CStringDyn(),
                                        CStringDyn(), CStringDyn());
    word.AttributesRef() = attributes;
    const uint8_t masks = MaskByteCount(pofs);
    for (uint8_t m = 1; m <= masks; ++m) {
        const uint8_t bits = FormCount(pofs, m);
        for (uint8_t b = 1; b <= bits; ++b) {
            CStringDyn form = root.DeepCopy();
            CStringDyn extra;
            bool found = false;
            GenerateForm(form, word, m, b, found, extra);
            if (!found) continue;
            // The separate part from GenerateForm is put in front, as MatchOneSense does, so a
            // listed form is the same text that analysis compares.
            const CStringDyn text = extra + form;
            if (texts) texts->Add(text);
            if (items) {
                TTaggedText item;
                item.tag1 = m;
                item.tag2 = b;
                item.text = text;
                items->Add(item);
            }
        }
    }
    return true;
}

bool CInflector::ListWordForms(const CStringDyn& root, uint8_t pofs, uint8_t inflectionClass,
                               const CNamedAttrList& attributes, CStringArray& forms) {
    return ListForms(root, pofs, inflectionClass, attributes, &forms, nullptr);
}

bool CInflector::ListEntryForms(const CStringDyn& root, uint8_t pofs, uint8_t inflectionClass,
                                const CNamedAttrList& attributes, CTaggedTextArray& forms) {
    return ListForms(root, pofs, inflectionClass, attributes, nullptr, &forms);
}
