// Cutting a word that the dictionaries do not hold whole into known parts:
// German compounds written as one word ("Konfigurationsdatei", with the
// linking "s") or with hyphens ("Paket-Manager"), and hyphenated words of
// every language ("porta-voz").

#include <vector>

#include "analysis/CompoundPair.h"
#include "analysis/WordAnalyzer.h"
#include "core/CharTables.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "lang/WordRoutines.h"
#include "model/DictWordHandle.h"
#include "model/SuffixPofS.h"

namespace {

// A German part is at least this long: shorter stretches ("Tag", "aus",
// "ver") would cut ordinary words into nonsense, so they only link parts.
constexpr uint16_t kShortestPart = 4;

// The letters that join two German parts ("Lebensversicherung",
// "Sonnenschein"), the empty one first: a part is tried before its longer
// form with a linking element.
const char* const kLinks[] = {"", "s", "es", "n", "en", "e"};

// A stretch of the word not yet looked up.
constexpr uint8_t kNotAsked = 0xFF;

// Whether the word has the linking element at the position, in any case.
bool HasLinkAt(const CStringDyn& word, uint16_t at, const CStringDyn& link) {
    if (at + link.Length() > word.Length()) return false;
    for (uint16_t k = 0; k < link.Length(); ++k) {
        const auto c = static_cast<unsigned char>(word[static_cast<uint16_t>(at + k)]);
        if (LowerCaseMap[c] != static_cast<unsigned char>(link[k])) return false;
    }
    return true;
}

// The cost of a way to cut the word: parts kept as written (names before a
// hyphen), then the number of parts, then the parts read as verb stems;
// fewer is better.
struct TCost {
    uint16_t written = 0;
    uint16_t parts = 0;
    uint16_t stems = 0;
    bool operator<(const TCost& other) const {
        if (written != other.written) return written < other.written;
        return parts != other.parts ? parts < other.parts : stems < other.stems;
    }
    TCost Plus(bool asWritten, bool verbStem = false) const {
        return TCost{static_cast<uint16_t>(written + (asWritten ? 1 : 0)),
                     static_cast<uint16_t>(parts + 1),
                     static_cast<uint16_t>(stems + (verbStem ? 1 : 0))};
    }
};

// The infinitive of a verb stem written as a part: the stem and "en".
CStringDyn StemInfinitive(const CStringDyn& stem) { return stem + CStringDyn("en"); }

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

bool CWordAnalyzer::LookUpCompoundPart(const CStringDyn& text, CLexEntryHandle& part) {
    part.Clear();
    if (!LookupEntry(Key(text), part)) return false;
    return ResolveReferences(part) && part.WordCount() != 0;
}

bool CWordAnalyzer::SplitGermanCompound(const CStringDyn& word,
                                        std::vector<TCompoundSpan>& spans) {
    spans.clear();
    const uint16_t n = word.Length();
    if (n < 2 * kShortestPart) return false;
    const std::size_t side = static_cast<std::size_t>(n) + 1;
    // The roles of each stretch, looked up once.
    std::vector<uint8_t> roles(side * side, kNotAsked);
    CLookupEntryHandle part = NewEntry();
    if (part.Status() != 0) {
        SetStatus(part.Status());
        return false;
    }
    auto rolesOf = [&](uint16_t from, uint16_t to) {
        uint8_t& slot = roles[from * side + to];
        if (slot == kNotAsked) {
            slot = LookUpCompoundPart(word.Mid(from, static_cast<uint16_t>(to - from)), part)
                       ? CompoundRoles(part)
                       : 0;
        }
        return slot;
    };
    // A word written small is no noun, so its head is not one either; after
    // a hyphen the stretch that holds the head decides ("root-Konto").
    auto headRolesAt = [&](uint16_t at) {
        uint16_t start = at;
        while (start > 0 && word[static_cast<uint16_t>(start - 1)] != '-') --start;
        const auto first = static_cast<unsigned char>(word[start]);
        return LowerCaseMap[first] == first && UpperCaseMap[first] != first
                   ? static_cast<uint8_t>(kCompoundOtherHead)
                   : static_cast<uint8_t>(kCompoundNounHead | kCompoundOtherHead);
    };

    // Whether a stretch is the stem of a known verb ("Anmelde" of
    // "anmelden", "Such" of "suchen"), looked up once.
    std::vector<uint8_t> stems(side * side, kNotAsked);
    auto isVerbStem = [&](uint16_t from, uint16_t to) {
        uint8_t& slot = stems[from * side + to];
        if (slot == kNotAsked) {
            const CStringDyn infinitive =
                StemInfinitive(word.Mid(from, static_cast<uint16_t>(to - from)));
            slot = HasHeadword(Key(infinitive)) && LookUpCompoundPart(infinitive, part) &&
                   part.HasPofS(kPofSVerb);
        }
        return slot != 0;
    };

    // The cheapest way found to reach each position where a part begins:
    // the part before it, and whether that part is kept as written or read
    // as a verb stem.
    struct TStep {
        bool reached = false;
        TCost cost;
        uint16_t from = 0;
        uint16_t end = 0;
        bool asWritten = false;
        bool verbStem = false;
    };
    std::vector<TStep> steps(side);
    steps[0].reached = true;
    TStep whole;
    for (uint16_t i = 0; i < n; ++i) {
        if (!steps[i].reached) continue;
        // The head: the rest of the word, the longest one first.
        if (i != 0 && n - i >= kShortestPart && (rolesOf(i, n) & headRolesAt(i)) != 0) {
            const TCost cost = steps[i].cost.Plus(false);
            if (!whole.reached || cost < whole.cost) whole = TStep{true, cost, i, n, false};
        }
        if (Status() != 0) return false;
        const uint8_t role = i == 0 ? kCompoundFirst : kCompoundMiddle;
        const bool segmentStart = i == 0 || word[static_cast<uint16_t>(i - 1)] == '-';
        uint16_t segmentEnd = i;
        while (segmentEnd < n && word[segmentEnd] != '-') ++segmentEnd;
        for (uint16_t j = static_cast<uint16_t>(n - 1); j > i; --j) {
            if (word[static_cast<uint16_t>(j - 1)] == '-') continue;
            // A part before the head is a headword as it stands, its
            // linking element apart; asking the word list first spares the
            // look-up of inflected forms for every stretch of the word.
            const uint16_t span = static_cast<uint16_t>(j - i);
            const bool known = span >= kShortestPart && HasHeadword(Key(word.Mid(i, span))) &&
                               (rolesOf(i, j) & role) != 0;
            if (Status() != 0) return false;
            bool asWritten = false;
            bool verbStem = false;
            if (!known && span >= kShortestPart && j < n && isVerbStem(i, j)) {
                // A verb stem before the head, with or without a linking "e".
                verbStem = true;
            } else if (!known) {
                // A stretch between hyphens that is no known part (a name, a
                // short word) stays as it is written: "Debian-System".
                if (!segmentStart || j != segmentEnd || j == n) continue;
                asWritten = true;
            }
            if (Status() != 0) return false;
            const TCost cost = steps[i].cost.Plus(asWritten, verbStem);
            for (const char* linkText : kLinks) {
                const CStringDyn link(linkText);
                if (asWritten && !link.IsEmpty()) break;
                if (!HasLinkAt(word, j, link)) continue;
                uint16_t next = static_cast<uint16_t>(j + link.Length());
                if (next < n && word[next] == '-') ++next;
                if (next >= n || word[next] == '-') continue;
                TStep& step = steps[next];
                if (!step.reached || cost < step.cost)
                    step = TStep{true, cost, i, j, asWritten, verbStem};
            }
        }
    }
    if (!whole.reached) return false;
    for (TStep at = whole;;) {
        spans.insert(spans.begin(), TCompoundSpan{at.from, static_cast<uint16_t>(at.end - at.from),
                                                  at.asWritten, at.verbStem});
        if (at.from == 0) break;
        at = steps[at.from];
    }
    return true;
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

    // Where the parts lie in the word.
    std::vector<TCompoundSpan> spans;
    if (german) {
        if (!SplitGermanCompound(word, spans)) return false;
    } else {
        for (uint16_t from = 0; from <= length;) {
            uint16_t end = from;
            while (end < length && word[end] != '-') ++end;
            if (end == from) return false;
            spans.push_back(TCompoundSpan{from, static_cast<uint16_t>(end - from), false});
            from = static_cast<uint16_t>(end + 1);
        }
        if (spans.size() < 2) return false;
    }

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

    CStringDyn compoundText;
    CLookupEntryHandle part = NewEntry();
    if (part.Status() != 0) return fail(part.Status());
    for (const TCompoundSpan& span : spans) {
        const CStringDyn piece = word.Mid(span.position, span.length);
        bool known = false;
        if (!span.asWritten) {
            // The key has no accents: "\xE9" also finds the readings of "e",
            // and a piece none of whose readings fits its spelling is a
            // piece of its own, as an unknown one is.
            const CStringDyn asked = span.verbStem ? StemInfinitive(piece) : piece;
            known = LookUpCompoundPart(asked, part) && (german || AnyReadingFits(piece, part));
            // The readings of a verb stem stand for the stem as written, so
            // that the choice by case and accents compares like with like.
            if (known && span.verbStem && !SpellAsGiven(part, piece)) return fail(0);
            if (Status() != 0) return fail(0);
            // The German cut only chose parts it found.
            if (german && !known) return fail(0);
        }
        if (!known) {
            part.ResetToSingleWord(piece);
            part.SetWordInflection(0, piece);
        }

        TCompoundPair record;
        record.bytes[0] = static_cast<uint8_t>(span.position);
        record.bytes[1] = static_cast<uint8_t>(span.length);
        if (!compoundText.IsEmpty()) compoundText += '-';
        const uint16_t before = compoundText.Length();
        CStringDyn translation = part.WordInflection(0);
        if (translation.CharFromEnd(0) == '*') translation.DropRight(1);
        compoundText += translation;
        if (compoundText.Length() > 0xFF) return fail(0);
        record.bytes[2] = static_cast<uint8_t>(before);
        record.bytes[3] = static_cast<uint8_t>(compoundText.Length() - before);
        record.bytes[4] = entry.WordCount();
        record.bytes[5] = part.WordCount();
        record.bytes[6] = entry.WordCount();
        record.bytes[7] = 0;
        if (!entry.MatchMarkedRoots(part)) return fail(entry.Status());
        const TIntPair packed = record.ToIntPair();
        if (!entry.AddPair(packed.first, packed.second)) return fail(qzstatus::kNoMemory);
    }

    // The compound's own reading has the grammar of its last part.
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
