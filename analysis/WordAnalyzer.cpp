#include "analysis/WordAnalyzer.h"

#include <cstring>
#include <new>
#include <typeinfo>
#include <vector>

#include "core/AllocFault.h"
#include "core/Status.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "lang/WordRoutines.h"
#include "langmods/Inflector.h"
#include "model/DictWordHandle.h"
#include "model/LexEntry.h"
#include "model/LookupEntry.h"
#include "model/NodeWord.h"
#include "storage/DictionarySet.h"

namespace {

// British spellings and the American ones the dictionaries use, tried in
// this order; each replacement applies to the text as the earlier ones left it.
struct TSpellingVariant {
    const char* british;
    const char* american;
};
constexpr TSpellingVariant kSpellingVariants[] = {
    {"OUR", "OR"}, {"ISE", "IZE"}, {"RED", "ERED"}, {"RED", "ERRED"}, {"RE", "ER"},
};

// The Portuguese spelling before the last reform wrote consonants that are
// not sounded: "c" before "c", "\xE7" and "t", "p" before "\xE7" and "t"
// ("ac\xE7\xE3o", "activo", "excep\xE7\xE3o", "\xF3ptimo", "direccionar"). The word
// with them left out, as the word lists write it; key is the word's key
// (upper case, without accents), which has a letter for each of the word's.
CStringDyn WithoutSilentConsonants(const CStringDyn& word, const CStringDyn& key) {
    CStringDyn result;
    const uint16_t n = key.Length();
    if (word.Length() != n) return word;
    for (uint16_t i = 0; i < n; ++i) {
        const char c = key[i];
        const char next = i + 1 < n ? key[static_cast<uint16_t>(i + 1)] : '\0';
        const char before = i > 0 ? key[static_cast<uint16_t>(i - 1)] : '\0';
        if (CStringDyn("AEIOU").ContainsChar(before) && (c == 'C' || c == 'P') &&
            (next == 'C' || next == 'T'))
            continue;
        result.AppendChar(word[i]);
    }
    return result;
}

// The English adverb of an English adjective: "possible" "possibly",
// "basic" "basically", "easy" "easily", "full" "fully", else "-ly".
CStringDyn EnglishAdverbOf(const CStringDyn& adjective) {
    CStringDyn adverb = adjective;
    const uint16_t n = adverb.Length();
    if (adverb.EndsWith(CStringDyn("le")) && n > 3) {
        adverb.DropRight(1);
        adverb += CStringDyn("y");
    } else if (adverb.EndsWith(CStringDyn("ic"))) {
        adverb += CStringDyn("ally");
    } else if (adverb.EndsWith(CStringDyn("y")) && n > 2) {
        adverb.DropRight(1);
        adverb += CStringDyn("ily");
    } else if (adverb.EndsWith(CStringDyn("ll"))) {
        adverb += CStringDyn("y");
    } else {
        adverb += CStringDyn("ly");
    }
    return adverb;
}

bool IsReference(const CLexEntryHandle& entry, uint8_t i) {
    const CStringDyn text = entry.WordInflection(i);
    return !text.IsEmpty() && text[0] == '@';
}

// Whether the reading has the part of speech; for German a reading that
// carries the "Suffix" attribute counts as a suffix.
bool FindSuffixWord(const CLexEntryHandle& entry, uint8_t pofs) {
    const bool german = entry.SourceLanguage() == LangGerman;
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        if (entry.WordPofS(i, false) == pofs) return true;
        if (german && pofs == kPofSSuffix && entry.WordAt(i)->Attributes().Has("Suffix"))
            return true;
    }
    return false;
}

// The word with "\xDF" written "ss" where the spelling reform may have
// changed it: at the end of the word or before a consonant, after a single
// vowel that is no diphthong (mu\xDF, bewu\xDFt, but not hei\xDFt or
// Stra\xDFe). The caller keeps it only where it spells a known word, so
// that gro\xDF stays as it is. Empty when nothing changes.
CStringDyn ReformedSharpS(const CStringDyn& word) {
    static const char* const kVowels = "aeiouy\xE4\xF6\xFC" "AEIOUY\xC4\xD6\xDC";
    const auto isVowel = [](char c) { return c != '\0' && std::strchr(kVowels, c) != nullptr; };
    CStringDyn reformed;
    bool changed = false;
    const uint16_t n = word.Length();
    for (uint16_t k = 0; k < n; ++k) {
        const char c = word[k];
        const bool sharp = c == '\xDF';
        const bool closes = k + 1 == n || !isVowel(word[static_cast<uint16_t>(k + 1)]);
        const bool shortVowel = k >= 1 && isVowel(word[static_cast<uint16_t>(k - 1)]) &&
                                (k < 2 || !isVowel(word[static_cast<uint16_t>(k - 2)]));
        if (sharp && closes && shortVowel) {
            reformed += CStringDyn("ss");
            changed = true;
        } else {
            reformed += c;
        }
    }
    return changed ? reformed : CStringDyn();
}

} // namespace

CWordAnalyzer::CWordAnalyzer(CDictionarySet* dictionaries, CTableLoader* loader,
                             int32_t sourceLanguage, int32_t targetLanguage)
    : CWordAnalyzerBase(sourceLanguage),
      m_source(sourceLanguage),
      m_target(targetLanguage),
      m_scratch(sourceLanguage, targetLanguage),
      m_dictionaries(dictionaries) {
    m_module = CreateLanguageModule(dictionaries, loader, sourceLanguage);
    // A module that could not load its tables (it says so in its status)
    // makes an analyser that cannot serve: the pair is not offered.
    if (!m_module.Module() || m_module.Status() != 0) SetStatus(m_module.Status());
    m_guesser.SetInflector(m_module.InflectorRef());
    if (CInflector* inflector = InflectorOf()) inflector->SetGuesser(&m_guesser);
    if (m_scratch.Status() != 0) SetStatus(m_scratch.Status());
}

CWordAnalyzer::~CWordAnalyzer() {
    // The inflector may outlive this analyser through other handles: it
    // must not keep pointing at the guesser.
    if (CInflector* inflector = InflectorOf()) inflector->SetGuesser(nullptr);
    m_guesser.ReleaseInflector();
}

CWordAnalyzerRef CreateWordAnalyzer(CDictionarySet* dictionaries, CTableLoader* loader,
                                    int32_t sourceLanguage, int32_t targetLanguage) {
    return CWordAnalyzerRef(new (qzfault::kMayFail) CWordAnalyzer(dictionaries, loader,
                                                                  sourceLanguage, targetLanguage));
}

CInflector* CWordAnalyzer::InflectorOf() const {
    return m_module.Module() ? m_module.Module()->Inflector() : nullptr;
}

CLangString CWordAnalyzer::Key(const CStringDyn& text) const {
    CLangString key(text.DeepCopy(), m_source);
    key.StripAccents();
    key.ToUpper();
    return key;
}

CLookupEntryHandle CWordAnalyzer::NewEntry() const {
    return CLookupEntryHandle(m_source, m_target);
}

void CWordAnalyzer::TakeDictionaryStatus() {
    if (m_dictionaries) SetStatus(m_dictionaries->TakeError());
}

// ---- Known words ----

bool CWordAnalyzer::MemoReady() {
    if (Status() != 0) return false;
    if (!m_dictionaries) {
        m_memo.Check(0);
        return true;
    }
    if (m_dictionaries->HasError()) return false;
    m_memo.Check(m_dictionaries->AnswersEpoch());
    return true;
}

bool CWordAnalyzer::IsKnown(const CStringDyn& text, uint8_t firstWord, uint8_t pofsFilter) {
    using EKind = CLookupMemo::EKind;
    if (m_scratch.Status() != 0 || !MemoReady()) return FindKnown(text, firstWord, pofsFilter);
    if (const CLookupMemo::TResult* kept = m_memo.Find(EKind::Known, firstWord, pofsFilter, text)) {
        if (CLookupMemo::CopyOut(*kept, m_scratch)) {
            m_scratchShared = true;
            if (kept->stateSet) m_pendingPofS = kept->state;
            return kept->found;
        }
        return FindKnown(text, firstWord, pofsFilter);
    }
    // The enclitic split sets the pronoun's part of speech only when it
    // runs: a value no part of speech has tells whether it did.
    constexpr uint8_t kUnset = 0xFF;
    const uint8_t pending = m_pendingPofS;
    m_pendingPofS = kUnset;
    CLookupMemo::TResult result;
    result.found = FindKnown(text, firstWord, pofsFilter);
    result.stateSet = m_pendingPofS != kUnset;
    if (!result.stateSet) m_pendingPofS = pending;
    result.state = m_pendingPofS;
    if (Status() == 0 && m_scratch.Status() == 0 &&
        !(m_dictionaries && m_dictionaries->HasError())) {
        result.entry = m_scratch;
        m_memo.Keep(EKind::Known, firstWord, pofsFilter, text, result);
    }
    return result.found;
}

CLookupEntryHandle& CWordAnalyzer::ScratchEntry() {
    if (m_scratchShared) {
        m_scratchShared = false;
        if (!m_scratch.UnshareWords()) SetStatus(qzstatus::kNoMemory);
    }
    return m_scratch;
}

bool CWordAnalyzer::FindKnown(const CStringDyn& text, uint8_t firstWord, uint8_t pofsFilter) {
    // Clearing lets go of the words a kept result lent.
    m_scratch.Clear();
    m_scratchShared = false;
    if (m_scratch.Status() != 0) {
        SetStatus(m_scratch.Status());
        m_scratch = NewEntry();
        return false;
    }
    // A number is decided by its digits: "256" is one although its low
    // byte is 0.
    if (IsNumberWord(text)) {
        // A number is known without any dictionary.
        const bool added = m_scratch.AddWord(MakeDictWord(text, kPofSQuantifier, 0xFF,
                                                          NoFormsMask(), CFeatureSet(1u), text,
                                                          CStringDyn(), CStringDyn()));
        if (!added) SetStatus(m_scratch.Status() != 0 ? m_scratch.Status() : qzstatus::kNoMemory);
        return added;
    }
    // After an enclitic split the word is the verb form, and the readings
    // are chosen by it.
    CLangString word(text, m_source);
    bool found = false;
    if (LookupVariant(word, m_scratch))
        found = SelectByCaseAndAccents(firstWord, word, m_scratch);
    // A hyphenated word found under its key without accents ("x-\xE1" as a
    // French "x-a") but with no reading that fits its spelling is taken
    // apart as one that was not found.
    if (!found) {
        if (Status() != 0) return false;
        if (AnalyzeCompound(CLangString(text, m_source), m_scratch))
            found = SelectByCaseAndAccents(firstWord, CLangString(text, m_source), m_scratch);
        if (Status() != 0) return false;
    }
    if (!found || pofsFilter == 0) return found;
    for (uint8_t i = 0; i < m_scratch.WordCount(); ++i)
        if (m_scratch.WordPofS(i, true) == pofsFilter) return true;
    return false;
}

bool CWordAnalyzer::LookUpHeadword(const CStringDyn& text, CLexEntryHandle& entry,
                                   bool nonHeadword) {
    return LookUpTargetEntry(text, entry, nonHeadword);
}

// ---- Headword and spelling-variant look-up ----

bool CWordAnalyzer::LookUpTargetEntry(const CStringDyn& word, CLexEntryHandle& entry,
                                      bool nonHeadword) {
    using EKind = CLookupMemo::EKind;
    SetStatus(0);
    // The look-up may leave the caller's own entry, cleared: a kept result
    // answers only callers that give an entry of the class and languages
    // the analyser's look-ups make.
    const CLexEntryBody* given = entry.Body();
    const bool ownKind = given != nullptr && typeid(*given) == typeid(CLookupEntry) &&
                         given->SourceLanguage() == m_source &&
                         given->TargetLanguage() == m_target;
    if (!ownKind || entry.Status() != 0 || !MemoReady())
        return FindTargetEntry(word, entry, nonHeadword);
    const uint8_t flag = nonHeadword ? 1 : 0;
    if (const CLookupMemo::TResult* kept = m_memo.Find(EKind::Headword, flag, 0, word)) {
        if (CLookupMemo::CopyOut(*kept, entry)) return kept->found;
        entry = NewEntry();
        return FindTargetEntry(word, entry, nonHeadword);
    }
    CLookupMemo::TResult result;
    result.found = FindTargetEntry(word, entry, nonHeadword);
    if (Status() == 0 && entry.Status() == 0 &&
        !(m_dictionaries && m_dictionaries->HasError())) {
        result.entry = entry;
        m_memo.Keep(EKind::Headword, flag, 0, word, result);
    }
    return result.found;
}

bool CWordAnalyzer::FindTargetEntry(const CStringDyn& word, CLexEntryHandle& entry,
                                    bool nonHeadword) {
    entry.Clear();
    const CLangString written(word, m_source);
    CLangString key = Key(word);
    if (nonHeadword) {
        if (!LookupVariant(key, entry)) return false;
        return SelectByCaseAndAccents(0, written, entry);
    }
    if (!FetchEntry(key, entry)) return false;
    for (uint8_t i = 0; i < entry.WordCount(); ++i)
        if (entry.WordRoot(i).Compare(word, CompareExact) != CompareEqual)
            entry.SetWordDictFlag(i, 1);
    entry.Purge();
    if (CInflector* inflector = InflectorOf()) inflector->SetEntryMasks(entry, CInflector::kAllWords);
    if (!ResolveReferences(entry)) return false;
    entry.SetKeyText(word);
    entry.SetKeyText2(CStringDyn());
    // An entry whose readings were all someone else's holds nothing of the word.
    return entry.WordCount() != 0;
}

template <typename LookUp>
bool CWordAnalyzer::FetchWith(const LookUp& lookUp, CLexEntryHandle& entry) {
    if (!m_dictionaries) return false;
    CLookupEntryHandle found = NewEntry();
    if (found.Status() != 0) {
        SetStatus(found.Status());
        return false;
    }
    if (!lookUp(found) || found.WordCount() == 0) {
        TakeDictionaryStatus();
        return false;
    }
    CLookupEntryHandle copy;
    copy.AssignFrom(found);
    if (copy.Status() != 0) {
        SetStatus(copy.Status());
        return false;
    }
    m_guesser.FillSenseDefaults(copy);
    entry = copy;
    return true;
}

bool CWordAnalyzer::FetchEntry(const CStringDyn& key, CLexEntryHandle& entry) {
    const bool found = FetchWith(
        [&](CLexEntryHandle& into) { return m_dictionaries->LookUpExact(key, into); }, entry);
    if (found) entry.SetKeyText(key);
    return found;
}

bool CWordAnalyzer::FetchPrefixEntry(const CStringDyn& word, uint8_t* length,
                                     CLexEntryHandle& entry) {
    if (!length) return false;
    return FetchWith(
        [&](CLexEntryHandle& into) { return m_dictionaries->LookUpLongest(word, *length, into); },
        entry);
}

bool CWordAnalyzer::LookupEntry(const CLangString& key, CLexEntryHandle& entry) {
    entry.Clear();
    const bool found = FetchEntry(key.DeepCopy(), entry);
    if (!found && Status() != 0) return false;
    // The base-form look-up of the language decides; without an inflector
    // it knows no word.
    CLanguageModule* module = m_module.Module();
    CInflector* inflector = InflectorOf();
    if (!module || !inflector) return false;
    if (found && !(m_dictionaries && m_dictionaries->HasIndex())) {
        // Readings found directly only have their forms checked.
        inflector->SetEntryMasks(entry, CInflector::kAllWords);
        return true;
    }
    // With an index of word forms the base-form look-up also checks the
    // forms of readings found directly, and adds the headwords whose forms
    // the key is as well: French "la" is a pronoun of its own and a form of
    // the article "le".
    return module->LookUp(key, entry) || found;
}

bool CWordAnalyzer::LookupVariant(CLangString& word, CLexEntryHandle& entry) {
    const CLangString given = word;
    CStringDyn clitic;
    const uint16_t n = word.Length();
    if (n != 0 && word[n - 1] == '*' && word.ContainsChar(' ')) return false;
    if (n != 0 && word[0] == '[' && word[n - 1] == ']') return false;
    CLangString t = Key(word);
    bool found = false;
    if (m_source == LangGerman) {
        // The spelling before the reform writes "\xDF" after a short vowel
        // where it now is "ss" (mu\xDF, bewu\xDFt, Anschlu\xDF): that spelling
        // is tried first, as the key without accents reads "\xDF" as one "s".
        const CStringDyn reformed = ReformedSharpS(given);
        if (!reformed.IsEmpty()) {
            found = LookupEntry(Key(reformed), entry);
            if (Status() != 0) return false;
            if (found && (!RespellForms(entry, given) || !SpellAsGiven(entry, given))) return false;
        }
    }
    if (!found) found = LookupEntry(t, entry);
    if (!found) {
        if (Status() != 0) return false;
        CLangString split = word;
        if (TrySplitEnclitic(split, clitic, entry)) {
            word = split;
            found = true;
        }
    }
    bool respelt = false;
    if (!found && m_source == LangEnglish) {
        for (const TSpellingVariant& variant : kSpellingVariants) {
            uint16_t pos = 0;
            if (!t.Find(CStringDyn(variant.british), pos)) continue;
            CLangString changed(t.Mid(0, pos), m_source);
            changed += CStringDyn(variant.american);
            changed += t.Mid(static_cast<uint16_t>(pos + CStringDyn(variant.british).Length()));
            t = changed;
            found = LookupEntry(t, entry);
            if (Status() != 0) return false;
            respelt = found;
            if (found) break;
        }
    }
    if (!found && m_source == LangPortuguese) {
        // The readings are chosen by the word as the word lists spell it.
        const CLangString respelling(WithoutSilentConsonants(word, t), m_source);
        if (respelling.Length() != word.Length()) {
            found = LookupEntry(Key(respelling), entry);
            if (Status() != 0) return false;
            if (found) word = respelling;
        }
    }
    if (!found && m_source == LangPortuguese) {
        // An adverb in "-mente" made from an adjective the word lists give
        // ("tradicionalmente" from "tradicional", "alternativamente" from
        // "alternativo"): the English adverb of its translation.
        if (!AdverbFromAdjective(word, t, entry) && Status() != 0) return false;
        found = entry.WordCount() != 0;
    }
    if (!found && m_source == LangEnglish && m_target == LangGerman) {
        found = DeriveAdverb(given, t, entry);
        if (Status() != 0) return false;
    }
    if (!found && m_source == LangGerman) {
        // The genitive singular of a masculine or neuter noun is written
        // with -es or -s (des Tages, des Tags; des Systems, des Systemes):
        // a word not found is tried with the other spelling of the ending.
        const uint16_t k = t.Length();
        CLangString other(CStringDyn(), m_source);
        if (k > 4 && t[k - 1] == 'S' && t[k - 2] == 'E' && t[k - 3] != 'S')
            other = CLangString(t.Mid(0, static_cast<uint16_t>(k - 2)) + CStringDyn("S"), m_source);
        else if (k > 3 && t[k - 1] == 'S' && t[k - 2] != 'S' && t[k - 2] != 'E')
            other = CLangString(t.Mid(0, static_cast<uint16_t>(k - 1)) + CStringDyn("ES"), m_source);
        if (!other.IsEmpty()) {
            found = LookupEntry(other, entry);
            if (Status() != 0) return false;
            // The forms the readings matched are written as given, so that
            // the choice by case and accents compares like with like.
            if (found && !RespellForms(entry, given)) return false;
        }
    }
    if (found) {
        found = ResolveReferences(entry);
        if (found && respelt) found = SpellAsGiven(entry, given);
        if (found) {
            entry.SetKeyText(given);
            entry.SetKeyText2(clitic);
        }
    }
    return found;
}

bool CWordAnalyzer::AdverbFromAdjective(const CLangString& word, const CLangString& key,
                                        CLexEntryHandle& entry) {
    entry.Clear();
    const CStringDyn ending("MENTE");
    if (key.Length() < ending.Length() + 3 || !key.EndsWith(ending)) return false;
    const CStringDyn stem = key.Mid(0, static_cast<uint16_t>(key.Length() - ending.Length()));
    // The adverb is made from the feminine: "-a" stands for the "-o" of
    // the headword.
    CStringDyn candidates[2] = {stem, CStringDyn()};
    if (stem.EndsWith(CStringDyn("A"))) {
        candidates[1] = stem;
        candidates[0] = stem.Mid(0, static_cast<uint16_t>(stem.Length() - 1)) + CStringDyn("O");
    }
    for (const CStringDyn& candidate : candidates) {
        if (candidate.IsEmpty()) continue;
        CLookupEntryHandle adjective = NewEntry();
        if (!LookupEntry(CLangString(candidate, m_source), adjective)) {
            if (Status() != 0) return false;
            continue;
        }
        for (uint8_t i = 0; i < adjective.WordCount(); ++i) {
            if (adjective.WordPofS(i, false) != kPofSAdjective) continue;
            const CStringDyn english = adjective.WordInflection(i);
            if (english.IsEmpty() || english.ContainsChar(' ') || english[0] == '@') continue;
            if (!entry.AddWord(MakeDictWord(word, kPofSAdverb, 0, NoFormsMask(), CFeatureSet(),
                                            EnglishAdverbOf(english), CStringDyn(), CStringDyn()))) {
                SetStatus(qzstatus::kNoMemory);
                return false;
            }
            return true;
        }
    }
    return false;
}

bool CWordAnalyzer::SpellAsGiven(CLexEntryHandle& entry, const CStringDyn& given) {
    // The readings are spelt the other way: they stand for the form as
    // given, in the case their own root is written in, so that the choice
    // by case and accents compares like with like.
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        CDictWordHandle reading = *entry.WordAt(i);
        if (!reading.DictText().IsEmpty() || reading.DictAttrListRef().GetCount() != 0) continue;
        uint8_t kind = 0, accented = 0;
        CStringDyn pattern;
        AnalyzeCaseAndAccents(CLangString(reading.Root(), m_source), kind, accented, pattern);
        CStringDyn text = kind == 1 ? given.LowerCopy() : given.UpperCopy();
        if (kind == 3) text = given.Mid(0, 1).UpperCopy() + given.Mid(1).LowerCopy();
        CDictWordHandle changed;
        if (!changed.AssignCopy(reading)) {
            SetStatus(qzstatus::kNoMemory);
            return false;
        }
        changed.SetDictText(text);
        if (!entry.SetWord(i, changed)) {
            SetStatus(qzstatus::kNoMemory);
            return false;
        }
    }
    return true;
}

bool CWordAnalyzer::DeriveAdverb(const CStringDyn& given, const CLangString& key,
                                 CLexEntryHandle& entry) {
    // An English adverb in -ly that no list holds, made from a known
    // adjective (interactively, reliably, easily, automatically): German
    // writes the adjective undeclined as the adverb.
    const uint16_t n = key.Length();
    if (n < 6 || key[n - 1] != 'Y' || key[n - 2] != 'L') return false;
    const CStringDyn stem = key.Mid(0, static_cast<uint16_t>(n - 2));
    std::vector<CStringDyn> candidates = {stem};
    if (stem.CharFromEnd(0) == 'I')
        candidates.push_back(stem.Mid(0, static_cast<uint16_t>(stem.Length() - 1)) + CStringDyn("Y"));
    if (stem.CharFromEnd(0) == 'B') candidates.push_back(stem + CStringDyn("LE"));
    if (stem.Length() > 4 && stem.Mid(static_cast<uint16_t>(stem.Length() - 3)) == CStringDyn("ICA"))
        candidates.push_back(stem.Mid(0, static_cast<uint16_t>(stem.Length() - 2)));
    CLookupEntryHandle probe = NewEntry();
    if (probe.Status() != 0) {
        SetStatus(probe.Status());
        return false;
    }
    for (const CStringDyn& candidate : candidates) {
        if (!LookupEntry(CLangString(candidate, m_source), probe)) {
            if (Status() != 0) return false;
            continue;
        }
        if (!ResolveReferences(probe)) return false;
        for (uint8_t i = 0; i < probe.WordCount(); ++i) {
            if (probe.WordPofS(i, false) != kPofSAdjective) continue;
            CStringDyn translation = probe.WordInflection(i);
            if (translation.IsEmpty() || translation[0] == '@') continue;
            entry.Clear();
            if (!entry.AddWord(MakeDictWord(given, kPofSAdverb, 0, NoFormsMask(), CFeatureSet(),
                                            translation, CStringDyn(), CStringDyn()))) {
                SetStatus(entry.Status() != 0 ? entry.Status() : qzstatus::kNoMemory);
                return false;
            }
            return true;
        }
    }
    return false;
}

bool CWordAnalyzer::RespellForms(CLexEntryHandle& entry, const CStringDyn& given) {
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        CDictWordHandle reading;
        if (!reading.AssignCopy(*entry.WordAt(i))) {
            SetStatus(qzstatus::kNoMemory);
            return false;
        }
        CTaggedTextArray& forms = reading.DictAttrListRef();
        for (uint32_t k = 0; k < forms.GetCount(); ++k) {
            TTaggedText item = forms.GetAt(k);
            item.text = given;
            forms.SetAt(k, item);
        }
        if (!entry.SetWord(i, reading)) {
            SetStatus(qzstatus::kNoMemory);
            return false;
        }
    }
    return true;
}

bool CWordAnalyzer::TrySplitEnclitic(CLangString& word, CStringDyn& clitic,
                                     CLexEntryHandle& entry) {
    const uint16_t n = word.Length();
    if ((n != 0 && word[n - 1] == '*') || word.ContainsChar(' ')) return false;
    const bool split = SplitEnclitic(entry, word, clitic);
    if (!split) clitic = CStringDyn();
    return split;
}

bool CWordAnalyzer::ResolveReferences(CLexEntryHandle& entry) {
    bool any = false;
    for (uint8_t i = 0; i < entry.WordCount() && !any; ++i) any = IsReference(entry, i);
    if (!any) {
        entry.Purge();
        return true;
    }
    CLookupEntryHandle target = NewEntry();
    CInflector* inflector = InflectorOf();
    for (uint8_t i = 0; i < entry.WordCount();) {
        if (!IsReference(entry, i)) {
            ++i;
            continue;
        }
        // "@OTHER" or "@OTHER, FORM": the readings of OTHER that yield the
        // looked-up form (or FORM).
        CStringDyn t = entry.WordInflection(i);
        CStringDyn form = entry.KeyText();
        uint16_t comma = 0;
        if (t.FindChar(',', comma)) {
            form = t.Mid(static_cast<uint16_t>(comma + (t[comma + 1] == ' ' ? 2 : 1)));
            t = t.Mid(0, comma);
        }
        t = t.Mid(1);
        const CStringDyn written = t;
        const CLangString tKey = Key(t);
        const CLangString formKey = Key(form);
        const bool found = FetchEntry(tKey, target);
        const bool matched =
            found && inflector != nullptr && inflector->MarkWordForms(formKey, target, tKey);
        const CStringDyn root = entry.WordRoot(i);
        if (!found || !matched) {
            if (Status() != 0) return false;
            if (target.Status() != 0) {
                SetStatus(target.Status());
                return false;
            }
            entry.SetWordDictFlag(i, 1);
            ++i;
            continue;
        }
        // Only plain readings of the target headword itself stand in: a
        // reference found there is not followed, so that a chain of
        // references cannot lead back to where it started.
        for (uint8_t k = 0; k < target.WordCount(); ++k)
            if (IsReference(target, k) ||
                target.WordRoot(k).Compare(written, CompareExact) != CompareEqual)
                target.SetWordDictFlag(k, 1);
        target.Purge();
        const uint8_t m = target.WordCount();
        const uint16_t n = entry.WordCount();
        if (m == 0) {
            // The target has no reading to give: the reference goes.
            entry.SetWordDictFlag(i, 1);
            ++i;
            continue;
        }
        if (n + m - 1 > CLexEntry::kMaxWords) {
            SetStatus(qzstatus::kUnsupported);
            return false;
        }
        bool copied = true;
        for (int q = n - 1; q > i && copied; --q)
            copied = entry.CopyWord(static_cast<uint8_t>(q + m - 1), entry, static_cast<uint8_t>(q));
        for (uint8_t k = 0; k < m && copied; ++k) {
            CDictWordHandle reading;
            copied = reading.AssignCopy(*target.WordAt(k));
            if (!copied) break;
            reading.SetDictText(root);
            copied = entry.SetWord(static_cast<uint8_t>(i + k), reading);
            // Readings after the reference that say the same are dropped.
            for (int q = n + m - 2; q >= i + m && copied; --q) {
                const uint8_t qi = static_cast<uint8_t>(q);
                const CDictWordHandle& other = *entry.WordAt(qi);
                if (entry.WordInflection(qi).Compare(reading.InflectionText(), CompareExact) !=
                        CompareEqual ||
                    other.FormCode() != reading.FormCode() || other.PofS() != reading.PofS())
                    continue;
                bool same;
                if (!other.DictText().IsEmpty()) {
                    same = other.DictText().Compare(root, CompareExact) == CompareEqual;
                } else {
                    CDictWordHandle alternatives = other;
                    const CTaggedTextArray& list = alternatives.DictAttrListRef();
                    if (list.GetCount() == 0) {
                        same = other.Root().Compare(root, CompareExact) == CompareEqual;
                    } else {
                        same = true;
                        for (uint32_t a = 0; a < list.GetCount() && same; ++a)
                            same = list.GetAt(a).text.Compare(root, CompareExact) == CompareEqual;
                    }
                }
                if (same) entry.SetWordDictFlag(qi, 1);
            }
        }
        if (!copied) {
            SetStatus(entry.Status() != 0 ? entry.Status() : qzstatus::kNoMemory);
            return false;
        }
    }
    entry.Purge();
    return true;
}

bool CWordAnalyzer::LookupPrefixEntry(const CStringDyn& word, uint8_t* length,
                                      CLexEntryHandle& entry) {
    const bool found = FetchPrefixEntry(word, length, entry);
    if (!found && Status() != 0) return false;
    if (length) entry.SetKeyText(word.Mid(0, *length));
    return ResolveReferences(entry);
}

bool CWordAnalyzer::MakeHyphenPartEntry(const CStringDyn& word, const CStringDyn& secondForm,
                                        uint8_t& length, CLexEntryHandle& entry) {
    length = 0;
    if (!word.ContainsChar('-')) return false;
    CStringDyn part = word;
    uint16_t hyphen = 0;
    if (secondForm.FindChar('-', hyphen))
        part = secondForm.Mid(0, hyphen);
    else if (secondForm.Length() != word.Length())
        part = secondForm;
    if (part.Length() == 0 || part.Length() > 0xFF) return false;
    length = static_cast<uint8_t>(part.Length());
    entry.ResetToSingleWord(part);
    entry.SetWordInflection(0, part);
    return entry.WordCount() != 0;
}

bool CWordAnalyzer::HasHeadword(const CStringDyn& text) {
    if (!m_dictionaries) return false;
    const bool found = m_dictionaries->Contains(text);
    TakeDictionaryStatus();
    return found;
}

uint8_t CompoundRoles(const CLexEntryHandle& entry) {
    auto any = [&entry](std::initializer_list<uint8_t> list) {
        for (uint8_t pofs : list)
            if (FindSuffixWord(entry, pofs)) return true;
        return false;
    };
    uint8_t roles = 0;
    // Nouns, adjectives and the words a suffix forms end a compound; a verb
    // or an adverb at the end makes a verb with a particle, no compound.
    if (any({kPofSNoun})) roles |= kCompoundNounHead;
    if (any({kPofSAdjective, kPofSSuffix})) roles |= kCompoundOtherHead;
    if (any({kPofSNoun, kPofSAdjective, kPofSVerb, kPofSAdverb, kPofSPrefix, kPofSQuantifier}))
        roles |= kCompoundFirst | kCompoundMiddle;
    if (any({kPofSSuffix})) roles |= kCompoundMiddle;
    return roles;
}
