// Cutting a word that the dictionaries do not hold whole into known parts,
// from left to right: German compounds written as one word ("Haust\xFCr",
// "Lebensversicherung" with its linking "s") and hyphenated words of every
// language ("porta-voz").

#include "analysis/CompoundPair.h"
#include "analysis/WordAnalyzer.h"
#include "core/CharTables.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "lang/WordRoutines.h"
#include "model/DictWordHandle.h"
#include "model/SuffixPofS.h"

namespace {

// Parts that may begin a German word without being a word of their own.
const char* const kLeadingParts[] = {"um", "un", "ig", "ar"};

bool HasVowel(const CStringDyn& text) {
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const unsigned char c =
            LowerCaseMap[BaseLetter(static_cast<unsigned char>(text[i]))];
        if (CStringDyn("aeiou").ContainsChar(static_cast<char>(c))) return true;
    }
    return false;
}

} // namespace

CStringDyn FirstReadingText(const CLexEntryHandle& entry) {
    CDictWordHandle reading = *entry.WordAt(0);
    const CStringDyn dictText = reading.DictText();
    if (!dictText.IsEmpty()) return dictText;
    const CTaggedTextArray& alternatives = reading.DictAttrListRef();
    if (alternatives.GetCount() != 0 && !alternatives.GetAt(0).text.IsEmpty())
        return alternatives.GetAt(0).text;
    return entry.HeadText();
}

bool CWordAnalyzer::AnyReadingFits(const CStringDyn& written, const CLookupEntryHandle& entry) {
    // The choice works on a copy: the entry keeps every reading.
    CLookupEntryHandle probe = entry;
    return SelectByCaseAndAccents(0, CLangString(written, m_source), probe);
}

bool CWordAnalyzer::AnalyzeCompound(const CLangString& word, CLexEntryHandle& entry) {
    const bool german = m_source == LangGerman;
    const uint16_t length = word.Length();
    if (!german && !word.ContainsChar('-')) return false;
    if (length != 0 && word[static_cast<uint16_t>(length - 1)] == '*') return false;
    // The part records keep positions and lengths in single bytes.
    if (length > 0xFF) return false;
    entry.Clear();
    if (word.ContainsChar(' ')) return false;
    if (!entry.AddWord(MakeDictWord(word, kPofSNoun, 0, AllFormsMask(), CFeatureSet(),
                                    CStringDyn(), CStringDyn(), CStringDyn()))) {
        SetStatus(entry.Status() != 0 ? entry.Status() : qzstatus::kNoMemory);
        return false;
    }
    auto fail = [&](int16_t status) {
        entry.Clear();
        if (Status() == 0 && status != 0) SetStatus(status);
        return false;
    };

    CStringDyn rest = word;
    CLangString upper = Key(rest);
    bool firstPart = true, wholeWord = false, more = true, trimmed = false;
    CStringDyn compoundText;
    CLookupEntryHandle part = NewEntry();
    if (part.Status() != 0) return fail(part.Status());

    // A German part written in mixed case and followed by a hyphen
    // ("EU-Recht") is not taken as a word of its own.
    auto hyphenTest = [&](const CStringDyn& root) {
        if (!german || root.IsEmpty()) return false;
        uint8_t kind = 0, accented = 0;
        CStringDyn pattern;
        AnalyzeCaseAndAccents(CLangString(root, m_source), kind, accented, pattern);
        return kind == 2 && upper.StartsWith(Key(root) + CStringDyn("-"));
    };

    while (more) {
        uint8_t found = 0;
        if (!german) {
            part.Clear();
            uint16_t hyphen = 0;
            const CStringDyn piece = rest.FindChar('-', hyphen) ? rest.Mid(0, hyphen) : rest;
            // The key has no accents: "\xE9" also finds the readings of "e",
            // and a piece none of whose readings fits its spelling is a
            // piece of its own, as an unknown one is.
            if (!LookupEntry(Key(piece), part) || !ResolveReferences(part) ||
                !AnyReadingFits(piece, part)) {
                if (Status() != 0) return fail(0);
                part.ResetToSingleWord(piece);
                part.SetWordInflection(0, piece + entry.WordInflection(0));
            }
        } else {
            if (upper.Length() == 2 && upper[0] == 'E') return fail(0);
            if (upper.Length() < 5 && !HasVowel(upper)) return fail(0);
            part.Clear();
            CStringDyn root;
            if (!firstPart) {
                const bool whole = LookupEntry(upper, part);
                if (Status() != 0) return false;
                if (whole && ResolveReferences(part)) {
                    root = part.WordRoot(0);
                    if (!hyphenTest(root) && HasReadingOfClass(part, Key(root) == upper, false))
                        wholeWord = true;
                }
                if (Status() != 0) return false;
            }
            if (!wholeWord) {
                part.Clear();
                if (!LookupPrefixEntry(upper, &found, part)) return fail(part.Status());
                root = part.WordRoot(0);
                if (root.IsEmpty() && MakeHyphenPartEntry(word, rest, found, part))
                    root = part.WordRoot(0);
                if (hyphenTest(root)) root = CStringDyn();
                root = Key(root);
                if (root.IsEmpty() || !upper.StartsWith(root)) {
                    for (const char* leading : kLeadingParts) {
                        if (!rest.StartsWith(CStringDyn(leading))) continue;
                        part.Clear();
                        if (!LookupPrefixEntry(CStringDyn(leading), &found, part))
                            return fail(part.Status());
                        CStringDyn head = part.HeadText();
                        if (head.IsEmpty() && MakeHyphenPartEntry(word, rest, found, part))
                            head = part.HeadText();
                        if (hyphenTest(part.WordRoot(0))) head = CStringDyn();
                        if (rest.Contains(head)) continue;
                        upper = Key(rest);
                        break;
                    }
                    root = Key(part.HeadText());
                }
                if (!root.IsEmpty() && upper.StartsWith(root) && !hyphenTest(part.WordRoot(0))) {
                    if (!HasReadingOfClass(part, Key(part.WordRoot(0)) == upper, firstPart))
                        return fail(part.Status());
                } else {
                    // Not a known part: perhaps a linking letter ("Lebens-").
                    rest.SetAt(0, static_cast<char>(LowerCaseMap[static_cast<unsigned char>(upper[0])]));
                    const char first = rest[0];
                    if (rest.Length() >= 3 && !firstPart && !trimmed &&
                        (first == 'e' || first == 's' || first == 'n')) {
                        rest = rest.Mid(1);
                        if (rest[0] == '-') rest = rest.Mid(1);
                        trimmed = true;
                        upper = Key(rest);
                        continue;
                    }
                    return fail(0);
                }
                if (root.IsEmpty()) return fail(0);
            }
            trimmed = false;
        }

        // Record the part.
        TCompoundPair record;
        CStringDyn text = FirstReadingText(part);
        if (text.IsEmpty() && rest[0] != '-') text = rest;
        record.bytes[0] = static_cast<uint8_t>(length - rest.Length());
        record.bytes[1] = static_cast<uint8_t>(text.Length() > 0xFF ? 0xFF : text.Length());
        if (!compoundText.IsEmpty()) compoundText += '-';
        const uint16_t before = compoundText.Length();
        CStringDyn translation = part.WordInflection(0);
        if (translation.CharFromEnd(0) == '*') translation.DropRight(1);
        compoundText += translation;
        if (compoundText.Length() > 0xFF) return fail(0);
        record.bytes[2] = static_cast<uint8_t>(before);
        record.bytes[3] = static_cast<uint8_t>(compoundText.Length() - before);
        if (wholeWord || Key(text) == upper) {
            record.bytes[1] = static_cast<uint8_t>(rest.Length());
            more = false;
            if (firstPart) return fail(0);
        } else {
            rest = rest.Mid(text.Length());
            if (rest[0] == '-') rest = rest.Mid(1);
            upper = Key(rest);
        }
        record.bytes[4] = entry.WordCount();
        record.bytes[5] = part.WordCount();
        record.bytes[6] = entry.WordCount();
        record.bytes[7] = 0;
        if (!entry.MatchMarkedRoots(part)) return fail(entry.Status());
        firstPart = false;
        const TIntPair packed = record.ToIntPair();
        if (!entry.AddPair(packed.first, packed.second)) return fail(qzstatus::kNoMemory);
    }

    compoundText += '*';
    uint8_t pofs = part.WordPofS(0, false);
    const uint8_t formCode = part.WordFormCode(0);
    CMorphMask mask = part.WordMorphMask(0);
    CFeatureSet features = part.WordFeatures(0);
    if (pofs == kPofSSuffix) {
        mask = AllFormsMask();
        const bool initialCapital =
            length != 0 && UpperCaseMap[static_cast<unsigned char>(word[0])] ==
                               static_cast<unsigned char>(word[0]);
        SuffixPofS(initialCapital, pofs, features);
    }
    if (!entry.SetWord(0, MakeDictWord(word, pofs, formCode, mask, features, compoundText,
                                       CStringDyn(), CStringDyn())))
        return fail(entry.Status() != 0 ? entry.Status() : qzstatus::kNoMemory);
    if (entry.RestHaveNoPofS()) return fail(0);
    entry.SelectWord(0);
    entry.SetKeyText(word);
    return true;
}
