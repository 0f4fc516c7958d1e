#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/CharTables.h"
#include "core/Status.h"
#include "lang/SeparablePrefix.h"
#include "langmods/InflectionText.h"
#include "langmods/LanguageInflectors.h"
#include "model/DictWordHandle.h"
#include "model/InflectionGuesser.h"
#include "model/LexEntryHandle.h"
#include "storage/DictionaryBase.h"

using namespace inflfile;

namespace {

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kSlot = 11;
constexpr uint32_t kImpersonal = 2;

// Umlauted vowels and, by position, their plain vowels.
constexpr const char* kUmlauts = "\xE4\xEB\xEF\xF6\xFC\xC4\xD6\xDC";
constexpr const char* kUmlautPairs = "\xE4\xEB\xEF\xF6\xFC\xC4\xDC\xD6";
constexpr const char* kPlainPairs = "aeiouAUO";

using infltext::Dyn;
using infltext::EndsWith;
using infltext::Split;
using infltext::Str;

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}


// The text of the word's "Separable" attribute: its separable prefix.
CStringDyn SeparableAttribute(const CWordHandle& word) {
    const CNamedAttrList attributes = word.Attributes();
    const CAttrValue value = attributes.GetFirstValue(CStringDyn("Separable"));
    return value.ToText();
}

// The number of the word's "GerNounPl" attribute, 0 when it has none.
int32_t UmlautSpan(const CWordHandle& word) {
    const CNamedAttrList attributes = word.Attributes();
    if (!attributes.Has(CStringDyn("GerNounPl"))) return 0;
    return attributes.GetFirstValue(CStringDyn("GerNounPl")).ToInt();
}

// The written text of a rule without a leading grave accent: its markers
// are upper-case letters there, while the forms are written in lower case.
std::string MarkerText(const TChangeRule& rule) {
    std::string marker = Str(rule.text);
    if (!marker.empty() && marker[0] == '`') marker.erase(0, 1);
    return marker;
}

// Whether the second half of a two-halves rule carries the ge- marker (a
// strong participle such as "ie,Gen": the stem vowel changes and the word
// takes ge- with its ending).
bool SecondHalfTakesGe(const TChangeRule& rule) {
    if (!(rule.flags & TChangeRule::kTwoHalves)) return false;
    const std::string marker = MarkerText(rule);
    const std::size_t comma = marker.find(',');
    return comma != std::string::npos && comma + 1 < marker.size() && marker[comma + 1] == 'G';
}

// The folded second half of a rule as it stands at the end of a word: without
// the ge- marker, which is a prefix.
std::string SecondHalf(const TChangeRule& rule) {
    std::string half = Str(rule.afterComma);
    if (SecondHalfTakesGe(rule) && !half.empty()) half.erase(0, 1);
    return half;
}

// The genitive singular of a masculine or neuter noun: a word of more than
// one syllable takes -s where the class writes -es (des Systems, des
// Befehls), a word of one syllable keeps -es (des Tages); a word that ends
// in a hissing sound always keeps it (des Gesetzes).
std::string ShortGenitive(const std::string& root, const std::string& form) {
    if (form.size() != root.size() + 2 || !EndsWith(form, "es") || form.compare(0, root.size(), root) != 0)
        return form;
    for (const char* hiss : {"s", "\xDF", "x", "z", "S", "X", "Z"})
        if (EndsWith(root, hiss)) return form;
    static const std::string kVowels = "aeiouy\xE4\xF6\xFC" "AEIOUY\xC4\xD6\xDC";
    int groups = 0;
    bool inGroup = false;
    for (char c : root) {
        const bool vowel = kVowels.find(c) != std::string::npos;
        if (vowel && !inGroup) ++groups;
        inGroup = vowel;
    }
    return groups >= 2 ? root + "s" : form;
}

} // namespace

CGermanInflector::CGermanInflector(CTableLoader* loader, CDictionaryBase* dictionaries,
                                   int32_t language)
    : CCountedInflector(loader, dictionaries, language),
      m_endingMasks{CMorphMask(0), CMorphMask(0), CMorphMask(0), CMorphMask(0), CMorphMask(0)} {
    // By mask byte: the declension forms that carry each adjective ending.
    static const uint8_t kBytes[5][8] = {
        {1, 3, 3, 0, 0, 3, 0, 3},    // -e
        {0, 0, 0, 0, 1, 12, 0, 8},   // -er
        {0, 0, 0, 0, 4, 0, 4, 0},    // -em
        {14, 12, 12, 15, 10, 0, 8, 4}, // -en
        {0, 0, 0, 0, 0, 0, 3, 0},    // -es
    };
    for (int n = 0; n < 5; ++n)
        for (uint32_t m = 1; m <= 8; ++m)
            if (kBytes[n][m - 1] != 0) m_endingMasks[n].SetByte(m, kBytes[n][m - 1]);
}

uint16_t CGermanInflector::CountVowelGroups(const CStringDyn& text) const {
    unsigned count = CInflector::CountVowelGroups(text);
    const std::string t = Str(text);
    for (const char* group : {"BEE", "EUE", "AUE", "EA"})
        if (t.find(group) != std::string::npos) ++count;
    return static_cast<uint16_t>(count);
}

bool CGermanInflector::NeedsGePrefix(const CStringDyn& base, const CStringDyn& stem) const {
    const std::string o = Str(Fold(base));
    const std::string s = Str(Fold(stem));
    // Verbs in -ieren and verbs with an inseparable prefix take no ge- (er-,
    // ent- and emp- begin with "E"); a short word that only looks prefixed
    // (beten, essen, missen) does. A separable prefix has already come off
    // the stem, so über-, unter-, durch-, wider- and hinter- still in front
    // of it are inseparable (übersetzt, unterstützt).
    static const char* const kInseparable[] = {"VER",  "BE",    "GE",    "ZE",     "E",
                                               "MISS", "UEBER", "UNTER", "DURCH", "WIDER",
                                               "HINTER"};
    bool prefixed = EndsWith(o, "IEREN");
    for (const char* prefix : kInseparable)
        prefixed = prefixed || StartsWith(s, prefix);
    if (prefixed) return CountVowelGroups(Dyn(s)) <= 2;
    return true;
}

void CGermanInflector::ApplyUmlaut(CStringDyn& word, int32_t n) {
    std::string w = Str(word);
    static const std::string kTakers = "AauUoO";
    static const std::string kUmlauted = "\xC4\xE4\xFC\xDC\xF6\xD6";
    std::size_t at = std::string::npos;
    if (n == 0) {
        at = StressedVowel(w);
    } else {
        // A span outside the word searches the whole word.
        const std::size_t start =
            n > 0 && std::size_t(n) < w.size() ? w.size() - std::size_t(n) : 0;
        at = w.find_first_of(kTakers, start);
    }
    if (at == std::string::npos) return;
    w[at] = kUmlauted[kTakers.find(w[at])];
    word = Dyn(w);
}

std::size_t CGermanInflector::StressedVowel(const std::string& w) {
    static const std::string kVowels = "AEIOUaeiou";
    const auto vowel = [&](std::size_t k) { return kVowels.find(w[k]) != std::string::npos; };
    // A final unstressed syllable (-e, -el, -en, -er, -em after a
    // consonant) never takes the umlaut: Apfel, Boden, Bruder.
    std::size_t end = w.size();
    if (end >= 3 && (w[end - 1] == 'l' || w[end - 1] == 'n' || w[end - 1] == 'r' ||
                     w[end - 1] == 'm') &&
        w[end - 2] == 'e' && !vowel(end - 3))
        end -= 2;
    else if (end >= 2 && w[end - 1] == 'e' && !vowel(end - 2))
        end -= 1;
    // The last vowel group before it carries the stress of the last part
    // of a compound (Umstand, Ausdruck, Anwendungsfall).
    std::size_t last = std::string::npos;
    for (std::size_t k = end; k-- > 0;)
        if (vowel(k)) {
            last = k;
            break;
        }
    if (last == std::string::npos) return std::string::npos;
    std::size_t first = last;
    while (first > 0 && vowel(first - 1)) --first;
    const std::string group = w.substr(first, last - first + 1);
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    std::string folded;
    for (char c : group) folded += lower(c);
    // "au" umlauts its "a" (Baum, B�ume); a single a, o or u umlauts itself;
    // other groups (ei, eu, ie, ee, oo) take no umlaut.
    if (folded == "au") return first;
    if (folded == "a" || folded == "o" || folded == "u") return first;
    return std::string::npos;
}

uint16_t CGermanInflector::LastUmlautPosition(const CStringDyn& word) {
    const std::size_t at = Str(word).find_last_of(kUmlauts);
    return at == std::string::npos ? kNone : static_cast<uint16_t>(at);
}

uint16_t CGermanInflector::LastFoldedUmlaut(const CStringDyn& word) {
    // A folded look-up key writes an umlaut as its vowel and "E" (HAEUSER).
    const std::string w = Str(word);
    for (std::size_t k = w.size(); k-- > 1;)
        if (w[k] == 'E' && std::strchr("AOU", w[k - 1]) != nullptr && w[k - 1] != '\0')
            return static_cast<uint16_t>(k - 1);
    return kNone;
}

char CGermanInflector::PlainVowel(char c) {
    const char* at = c == '\0' ? nullptr : std::strchr(kUmlautPairs, c);
    return at ? kPlainPairs[at - kUmlautPairs] : c;
}

CLangString CGermanInflector::GuessSeparablePrefix(const CStringDyn& word) const {
    return CLangString(NextSeparablePrefix(word, CStringDyn()), LanguageId());
}

CLangString CGermanInflector::ApplyChange(const CLangString& word, const CLangString& ending,
                                          const CLangString& change) {
    std::string c = Str(change);
    bool ge = false;
    if (!c.empty() && c[0] == 'G') {
        c.erase(0, 1);
        ge = true;
    }
    const std::string e = Str(ending);
    if (ge && e.size() > 1 && e.back() == '$') {
        // An anchored ending that the word lacks: no form, and no ge- either.
        std::string anchored = e.substr(0, e.size() - 1);
        const std::string w = Str(word);
        const bool wildcard = anchored.back() == '-' && !w.empty();
        if (wildcard) anchored.back() = w.back();
        if (!EndsWith(w, anchored)) ge = false;
    }
    CLangString result = CInflector::ApplyChange(word, ending, CLangString(Dyn(c), word.Language()));
    if (!ge) return result;
    const bool upper = !result.IsEmpty() && IsUpperLetter(static_cast<unsigned char>(result[0]));
    return CLangString(Dyn((upper ? "GE" : "ge") + Str(result)), word.Language());
}

void CGermanInflector::GenerateForm(CStringDyn& form, const CWordHandle& word, uint8_t maskByte,
                                    uint8_t formBit, bool& found, CStringDyn& extra) {
    bool zu = false;
    if (StartsWith(Str(form), "zu ")) {
        form = Dyn(Str(form).substr(3));
        zu = true;
    }
    found = false;
    const uint8_t inflectionClass = word.FormCode();
    const uint8_t pofs = word.PofS();
    if (inflectionClass == 255) {
        found = maskByte == 1 && formBit == 1;
        return;
    }
    const CFeatureSet features = word.Features();
    if (pofs == kVerb && features.Intersects(CFeatureSet(kImpersonal)) && maskByte != 1 &&
        formBit != 3 && formBit != 6) {
        form = CStringDyn();
        return;
    }
    extra = CStringDyn();
    const CStringDyn base = form.DeepCopy();
    std::string working = Str(form);
    if (pofs == kVerb && features.Intersects(CFeatureSet(kSeparable))) {
        std::string prefix = Str(SeparableAttribute(word));
        if (prefix.empty() || !StartsWith(working, prefix))
            prefix = Str(GuessSeparablePrefix(form));
        working.erase(0, prefix.size());
        extra = Dyn(prefix);
    }
    if (!SelectClass(pofs, inflectionClass) || maskByte == 0 || maskByte > kMaxMaskByte) return;
    const uint16_t row = RowOf(maskByte);
    if (row == kNoForm) {
        form = CStringDyn();
        return;
    }
    if (row == kNoRow) return;
    const TFormStep step = WalkRows(row, formBit);
    const bool nonFinite = pofs == kVerb && maskByte == 1;
    if (step.row == kNone) {
        found = true;
        if (nonFinite) {
            // The zu-infinitive: "zu" between a separable prefix and the
            // stem (anzufangen), a word of its own without one (zu machen).
            const std::string zuText = !zu ? "" : extra.IsEmpty() ? "zu " : "zu";
            working = Str(extra) + zuText + working;
            extra = CStringDyn();
        }
        form = Dyn(working);
        return;
    }
    if (step.change.IsEmpty()) return;
    CStringDyn endings;
    RowText(step.row, 0, endings);
    const std::vector<std::string> changes = Split(Str(step.change), ',');
    const std::vector<std::string> endingParts = Split(Str(endings), ',');
    CLangString current(Dyn(working), LanguageId());
    bool lastGe = false;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        if (k >= endingParts.size()) return;
        std::string part = changes[k];
        if (part == "!" || part == "!!") {
            form = CStringDyn();
            found = part == "!!";
            return;
        }
        if (!part.empty() && part[0] == '&') {
            if (!current.IsEmpty()) current.AppendChar(current[current.Length() - 1]);
            part.erase(0, 1);
        }
        lastGe = false;
        if (!part.empty() && part[0] == 'G') {
            part.erase(0, 1);
            lastGe = true;
            bool need = NeedsGePrefix(base, current);
            if (features.Intersects(CFeatureSet(kSupressGE))) need = false;
            if (features.Intersects(CFeatureSet(kForceGE))) need = true;
            if (need)
                current = ApplyChange(current, CLangString(Dyn("%"), LanguageId()),
                                      CLangString(Dyn("G"), LanguageId()));
        }
        if (!part.empty() && part[0] == '"') {
            CStringDyn umlauted = current;
            ApplyUmlaut(umlauted, UmlautSpan(word));
            current = CLangString(umlauted, LanguageId());
            continue;
        }
        current = ApplyChange(current, CLangString(Dyn(endingParts[k]), LanguageId()),
                              CLangString(Dyn(part), LanguageId()));
    }
    form = CStringDyn(current);
    found = true;
    if (pofs == kNoun && (maskByte == 1 || maskByte == 5) && formBit == 4)
        form = Dyn(ShortGenitive(Str(base), Str(form)));
    if (nonFinite || lastGe) {
        form = extra + form;
        extra = CStringDyn();
    }
}

uint16_t CGermanInflector::FindEnding(const TChangeRule& rule, const CStringDyn& word,
                                      bool firstHalf) {
    const CStringDyn& ending = firstHalf ? rule.beforeComma : rule.folded;
    if (rule.alternatives.GetCount() == 0 && ending == "\"") {
        const uint16_t at = LastUmlautPosition(word);
        return at != kNone ? at : LastFoldedUmlaut(word);
    }
    return CInflector::FindEnding(rule, word, firstHalf);
}

bool CGermanInflector::UndoChange(CStringDyn& word, const CStringDyn& form,
                                  const TChangeRule& rule) {
    const std::string f = Str(form);
    const std::size_t comma = f.find(',');
    if (comma == std::string::npos) return false;
    const std::string f1 = f.substr(0, comma);
    const std::string f2 = f.substr(comma + 1);
    if (!f1.empty() && f1.back() == '$') return false;
    const uint16_t position = FindEnding(rule, word, true);
    if (position == kNone || position >= word.Length()) return false;
    std::string w = Str(word);
    if (rule.beforeComma == "\"") {
        // An umlaut written out (\xC4) or folded into two letters (AE).
        if (LastUmlautPosition(word) != kNone)
            w[position] = PlainVowel(w[position]);
        else if (std::size_t{position} + 1 < w.size())
            w.erase(position + 1, 1);
    } else {
        w.erase(position, rule.beforeComma.Length());
        w.insert(position, f1);
    }
    const bool answer = UndoEndingHalf(w, f2, SecondHalf(rule));
    word = Dyn(w);
    return answer;
}

bool CGermanInflector::RecordFits(uint16_t, const CStringDyn& word, const TChangeRule& rule) {
    if (rule.last == ' ') return false;
    bool verdict = true;
    // Only a word written with its case can tell a capitalised word (a noun)
    // from another: a folded look-up text is all upper case and fits both.
    const std::string w = Str(word);
    const bool capitalised =
        w.empty() || static_cast<unsigned char>(w[0]) == UpperCaseMap[static_cast<unsigned char>(w[0])];
    const bool written = std::any_of(w.begin(), w.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return UpperCaseMap[u] != u;
    });
    if (capitalised && written && !(rule.flags & 16)) verdict = false;
    // The markers are upper-case letters in the text as written (the forms
    // themselves are written in lower case), so they are read there: folded,
    // "ä" would read as the adjective marker "A".
    std::string k = Str(rule.folded);
    std::string marker = MarkerText(rule);
    if (!marker.empty() && marker[0] == '"' && LastUmlautPosition(word) != kNone) return verdict;
    if (!marker.empty() && marker[0] == 'G') {
        marker.erase(0, 1);
        if (!k.empty()) k.erase(0, 1);
    }
    if (!marker.empty() && marker[0] == 'A') return verdict;
    if (!k.empty() && k[0] == '*') return true;
    if (rule.flags & TChangeRule::kTwoHalves) {
        if (FindEnding(rule, word, true) == kNone) return false;
        const std::string half = SecondHalf(rule);
        return half == "*" || EndsWith(w, half) ? verdict : false;
    }
    return verdict;
}

bool CGermanInflector::SetEntryMasks(CLexEntryHandle& entry, uint16_t index) {
    CInflector::SetEntryMasks(entry, index);
    const uint8_t count = entry.WordCount();
    for (uint8_t i = 0; i < count; ++i) {
        if (!(index & kAllWords) && i != index) continue;
        const uint8_t inflectionClass = entry.WordFormCode(i);
        if (entry.WordPofS(i, false) != kVerb || inflectionClass == 0 || inflectionClass == 255)
            continue;
        if (!SelectClass(kVerb, inflectionClass)) continue;
        CMorphMask mask = CurrentMask();
        mask.SetByte(1, 0);
        const CDictWordHandle word = *entry.WordAt(i);
        for (uint8_t b = 1; b <= 3; ++b) {
            CStringDyn form = word.Root().DeepCopy();
            CStringDyn extra;
            bool found = false;
            GenerateForm(form, word, 1, b, found, extra);
            if (found && extra + word.Root() == form)
                mask.OrMask(1, static_cast<uint8_t>(1u << (b - 1)));
        }
        entry.SetWordMorphMask(i, mask);
    }
    return true;
}

bool CGermanInflector::AddDerivedSenses(CStringDyn& word, CLexEntryHandle& entry, bool& answer) {
    std::string s = Str(word);
    if (s.size() <= 2) return true;
    // The adjective ending: -e, -er, -em, -en or -es, in the text's case.
    int ending = -1;
    const char last = s.back();
    const char beforeLast = s[s.size() - 2];
    if (last == 'e' || last == 'E') {
        ending = 0;
    } else if ((beforeLast == 'e' && std::strchr("rnms", last) != nullptr) ||
               (beforeLast == 'E' && std::strchr("RNMS", last) != nullptr)) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(last)));
        ending = lower == 'r' ? 1 : lower == 'm' ? 2 : lower == 'n' ? 3 : 4;
    }
    if (ending < 0) return true;
    static const char* const kEndings[5] = {"e", "er", "em", "en", "es"};
    // Where each ending's form stands: (mask byte, form bit).
    static const uint8_t kForms[5][2] = {{1, 1}, {5, 1}, {5, 3}, {1, 2}, {7, 1}};
    s.erase(s.size() - std::strlen(kEndings[ending]));
    const CStringDyn stem = Dyn(s);
    if (stem == entry.FoldedRoot() && entry.HasPofS(kAdjective)) return true;
    CDictionaryBase* dictionaries = Dictionaries();
    if (dictionaries == nullptr) return true;

    CTaggedTextArray items;
    dictionaries->QueryIndex(stem, items);
    CStringDyn previous;
    for (uint32_t k = 0; k < items.GetCount(); ++k) {
        const TTaggedText item = items.GetAt(k);
        if (k != 0 && item.text == previous) continue;
        previous = item.text;
        std::string tag;
        if (item.tag1 == 1 && item.tag2 == 3) tag = "+GermAdjFromPresPart";
        else if (item.tag1 == 1 && item.tag2 == 2) tag = "+GermAdjFromPastPart";
        else continue;
        CLookupEntryHandle found(dictionaries->SourceLanguage(), dictionaries->TargetLanguage());
        // Dictionary keys are folded; an index item may hold the headword as written.
        if (!dictionaries->LookUpExact(Fold(item.text), found)) continue;
        tag += "+TPofS=Verb";
        if (Guesser()) Guesser()->FillSenseDefaults(found);
        CLookupEntryHandle senses;
        senses.AssignFrom(found);
        senses.SetKeyText(stem);
        if (!MatchFormsByList(stem, items, senses) || !senses.HasPofS(kVerb)) continue;
        CStringDyn participle;
        for (uint8_t i = 0; i < senses.WordCount() && participle.IsEmpty(); ++i) {
            CDictWordHandle sense(*senses.WordAt(i));
            const CTaggedTextArray& forms = sense.DictAttrListRef();
            if (forms.GetCount() != 0) participle = forms.GetAt(0).text;
        }
        word = participle;
        answer = true;
        bool kept = true;
        for (uint8_t i = 0; i < senses.WordCount() && kept; ++i) {
            CDictWordHandle sense;
            if (!sense.AssignCopy(*senses.WordAt(i))) continue;
            sense.RootRef() = participle;
            sense.PofSRef() = kAdjective;
            sense.FormCodeRef() = 1;
            sense.FeaturesRef() = CFeatureSet();
            sense.AttributesRef() = CNamedAttrList(Dyn(tag));
            sense.TextRef() = participle + kEndings[ending];
            sense.MorphMaskRef() = m_endingMasks[ending];
            TTaggedText form;
            form.tag1 = kForms[ending][0];
            form.tag2 = kForms[ending][1];
            form.text = sense.TextRef();
            CTaggedTextArray& matched = sense.DictAttrListRef();
            matched.RemoveAll();
            matched.Add(form);
            kept = senses.SetWord(i, sense);
        }
        if (!kept || !entry.MergeEntry(senses)) {
            // A sense that could not be kept fails the look-up.
            m_status = qzstatus::kNoMemory;
            dictionaries->TakeError();
            return false;
        }
    }
    dictionaries->TakeError();
    return true;
}

bool CGermanInflector::FormGives(const CStringDyn& text, const CStringDyn& form,
                                 const CStringDyn& extra) const {
    // Exact, and a finite form of a separable verb with or without its prefix.
    return (!extra.IsEmpty() && text == extra + form) || text == form;
}

bool CGermanInflector::PrepareRuleUndo(const TChangeRule& rule, std::string& word,
                                       std::string& ruleText, bool& prefixRemoved) {
    SetPrefixLength(0);
    prefixRemoved = false;
    std::string marker = MarkerText(rule);
    if (!marker.empty() && marker[0] == 'A') {
        std::size_t cut = 0;
        const std::size_t n = word.size();
        if (n >= 1 && word[n - 1] == 'E')
            cut = 1;
        else if (n >= 2 && word[n - 2] == 'E' && std::strchr("RNMS", word[n - 1]))
            cut = 2;
        if (cut != 0) {
            word.erase(n - cut);
            marker.erase(0, 1);
            if (!ruleText.empty()) ruleText.erase(0, 1);
        }
    }
    if (!marker.empty() && marker[0] == 'G') {
        const std::size_t at = word.find("GE");
        if (at != std::string::npos) {
            SetPrefixLength(static_cast<uint8_t>(std::min<std::size_t>(at, 255)));
            word.erase(at, 2);
            if (!ruleText.empty()) ruleText.erase(0, 1);
            prefixRemoved = true;
            return ruleText.empty();
        }
    }
    if (SecondHalfTakesGe(rule)) {
        // The ge- of a strong participle comes off when the first half still
        // stands behind it (geschrieben, aufgeschrieben); a "ge" inside the
        // stem (verbogen) stays, and so does a participle without ge-.
        const std::size_t at = word.find("GE");
        if (at != std::string::npos) {
            std::string rest = word;
            rest.erase(at, 2);
            SetPrefixLength(static_cast<uint8_t>(std::min<std::size_t>(at, 255)));
            if (FindEnding(rule, Dyn(rest), true) != kNone) {
                word = rest;
                prefixRemoved = true;
            } else {
                SetPrefixLength(0);
            }
        }
    }
    return false;
}
