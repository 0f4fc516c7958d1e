/*
 * Finds the next word of a pane's text and decides whether a scan stops at it. NextWord walks the
 * sentences and hands each text to WordIn, which steps over codes and escapes and returns the
 * first run of word characters that holds a letter or digit. The range it leaves is the input for
 * the following call. Offers tests a found word against the options, the ignore list and the
 * dictionaries, while CaseClass and ApplyCase carry a word's case pattern over to its replacement.
 */
#include "project/panes/WordScan.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/XlatorHandle.h"
#include "core/CharTables.h"
#include "documents/VmProjectDoc.h"
#include "platform/os/CharEscape.h"

namespace {

bool IsUpper(char c) { return IsUpperLetter(static_cast<unsigned char>(c)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An escape of a markup character ("\060", "\062", "\092") at i.
bool IsEscapeAt(const CStringDyn& t, int32_t i) {
    const int32_t n = t.Length();
    // The length test comes first, so none of the four reads passes the end of the text.
    return i + 4 <= n && t[uint16_t(i)] == '\\' && IsDigit(t[uint16_t(i + 1)]) && IsDigit(t[uint16_t(i + 2)]) &&
           IsDigit(t[uint16_t(i + 3)]);
}

// The length of the escape of a character without a Windows-1252 code at i
// (platform/os/CharEscape.h), 0 when none starts there. No dictionary holds
// such a character, so a word scan passes it by.
int32_t CharEscapeAt(const CStringDyn& t, int32_t i) {
    return int32_t(os::TextEscapeAt(std::string_view(t.Data(), t.Length()), std::size_t(i)));
}

bool IsWordChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // A dash and an apostrophe are not in the punctuation set, so "don't" stays one word.
    return u >= 0x20 && c != '<' && c != '>' && !CWordScanText::IsScanPunctuation(c);
}

// The offset after the code that opens at i, or the text's end.
int32_t CodeEnd(const CStringDyn& t, int32_t i) {
    const int32_t n = t.Length();
    for (int32_t j = i + 1; j < n; ++j)
        if (t[uint16_t(j)] == '>')
            return j + 1;
    // A code without its '>' takes the rest of the text with it, so none of its letters are read
    // as a word.
    return n;
}

// A letter of Windows-1252 or a digit: a run of word characters without
// one (a dash, an apostrophe) is no word.
bool IsAlnum(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7) || u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A ||
           u == 0x9C || u == 0x9E || u == 0x9F;
}

// Looks for a word in one text from `from`; its range in [start, end).
bool WordIn(const CStringDyn& t, int32_t from, int32_t& start, int32_t& end) {
    const int32_t n = t.Length();
    int32_t i = from;
    while (i < n) {
        const char c = t[uint16_t(i)];
        if (c == '<') {
            i = CodeEnd(t, i);
        } else if (IsEscapeAt(t, i)) {
            // The backslash alone would end a word, but its three digits would then pass for a
            // word of their own; all four characters go at once.
            i += 4;
        } else if (const int32_t length = CharEscapeAt(t, i)) {
            i += length;
        } else if (IsWordChar(c)) {
            const int32_t at = i;
            bool letters = false;
            // An escape ends the run just as punctuation does. The flag needs one letter or digit
            // anywhere in the run.
            while (i < n && IsWordChar(t[uint16_t(i)]) && !IsEscapeAt(t, i) && CharEscapeAt(t, i) == 0)
                letters = IsAlnum(t[uint16_t(i++)]) || letters;
            // The run is already behind i, so the search goes on after it: in "- car" the dash is
            // dropped and the word is [2, 5).
            if (!letters)
                continue;
            start = at;
            end = i;
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

} // namespace

bool CWordScanText::ContainsDigit(const CStringDyn& word) {
    static const CStringDyn digits("1234567890");
    for (uint16_t i = 0; i < word.Length(); ++i)
        if (std::strchr(digits.c_str(), word[i]) != nullptr)
            return true;
    return false;
}

int CWordScanText::CaseClass(const CStringDyn& word) {
    const uint16_t n = word.Length();
    if (n == 0)
        return kCaseLower;
    const bool first = IsUpper(word[0]);
    if (n == 1)
        return first ? kCaseUpper : kCaseLower;
    bool someUpper = false, someLower = false;
    // Whatever is not a capital counts as lower case, digits too: "R2D2" has both kinds after its
    // first letter and is kCaseMixed.
    for (uint16_t i = 1; i < n; ++i)
        (IsUpper(word[i]) ? someUpper : someLower) = true;
    if (someUpper && someLower)
        return first ? kCaseMixed : kCaseLowerFirst;
    if (someUpper)
        return first ? kCaseUpper : kCaseLowerFirst;
    return first ? kCaseCapitalized : kCaseLower;
}

void CWordScanText::ApplyCase(CStringDyn& text, int caseClass) {
    switch (caseClass) {
    case kCaseLower:
    case kCaseLowerFirst:
        text.ToLower();
        break;
    case kCaseUpper:
        text.ToUpper();
        break;
    case kCaseCapitalized:
    case kCaseMixed:
        // The class does not record which later letters were capitals, so a mixed pattern can only
        // give back its first one.
        text.CapitalizeFirst();
        break;
    default:
        break;
    }
}

bool CWordScanText::IsScanPunctuation(char c) {
    static const char kSet[] = ".:;\xA1!\xBF?, ~`@#$%^&*/<>()[]{}\"\\\t";
    return c != '\0' && std::memchr(kSet, c, sizeof kSet - 1) != nullptr;
}

int32_t CWordScanText::TrimmedEnd(const CStringDyn& text, int32_t from) {
    int32_t i = std::min<int32_t>(from, text.Length());
    // For "Hello! " looked at from 7, the blank and the mark are dropped and 5 is returned; a text
    // of punctuation alone gives 0.
    while (i > 0 && IsScanPunctuation(text[uint16_t(i - 1)]))
        --i;
    return i;
}

bool CWordScanText::NextWord(CVmProjectDoc& doc, int kind, TScanRange& range, CStringDyn& word) {
    int32_t sentence = range.end.sentence;
    int32_t from = range.end.offset;
    // Sentence 0 has no pane text, so a range that lies there starts at the beginning of sentence
    // 1.
    if (sentence < 1) {
        sentence = 1;
        from = 0;
    }
    const int32_t count = doc.GetCount();
    bool first = true;
    // The offset belongs to the first sentence only; each later one is searched from 0.
    for (; sentence < count; ++sentence, from = 0) {
        CStringDyn text;
        if (!doc.GetPaneText(kind, sentence, text))
            continue;
        from = std::min<int32_t>(from, text.Length());
        // A caret inside a word scans that word from its beginning.
        if (first && range.start.SameChar(range.end)) {
            // Stops behind an escape, whose digits are word characters: in "\060car" a caret at 6
            // goes back to 4. Going further would make "060car" the word.
            while (from > 0 && IsWordChar(text[uint16_t(from - 1)]) && !(from >= 4 && IsEscapeAt(text, from - 4)))
                --from;
        }
        first = false;
        int32_t start = 0, end = 0;
        if (WordIn(text, from, start, end)) {
            // The range is never empty here, so the next call does not take it for a caret and
            // continues after this word.
            range.start = TDocPos{sentence, start, kPlaceNormal};
            range.end = TDocPos{sentence, end, kPlaceNormal};
            word = CStringDyn::FromBytes(text.c_str() + start, size_t(end - start));
            return true;
        }
    }
    return false;
}

bool CWordScanText::Offers(const TWordScanState& state, const CStringDyn& word) {
    if (word.IsEmpty())
        return false;
    if (state.ignoreUppercase) {
        const int c = CaseClass(word);
        // Refuses "NATO" and "iPod", and also a single capital, which CaseClass puts in
        // kCaseUpper.
        if (c != kCaseLower && c != kCaseCapitalized)
            return false;
    }
    if (state.ignoreNumbers && ContainsDigit(word))
        return false;
    if (state.ignoreList != nullptr && state.ignoreList->Contains(word))
        return false;
    // Without a translator there is nothing to look the word up in, and each word that passed the
    // other tests is offered.
    return state.translator == nullptr || !state.translator->HasEntries(word);
}
