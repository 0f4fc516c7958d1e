// The engine's operations on languages, parts of speech, the dictionaries of
// a session's source dictionary set and their entries.
#include "engine/TransEngine.h"

#include <utility>

#include <vector>

#include "analysis/WordAnalyzer.h"
#include "core/AllocFault.h"
#include "core/AttrValueArray.h"
#include "core/NamedAttrList.h"
#include "core/FileSystem.h"
#include "engine/LexiconDirectory.h"
#include "lang/LanguageTable.h"
#include "lang/FeatureTable.h"
#include "lang/PofSTable.h"
#include "platform/kit/Kit.h"
#include "langmods/Morphology.h"
#include "storage/DictionaryFile.h"
#include "storage/DictionarySet.h"

namespace {

// The highest valid part of speech code. As the codes begin at 1, it is also their count, which
// PofSCount returns.
constexpr int32_t kLastPofS = 21;
constexpr int32_t kErrorReservedName = 48;
constexpr int32_t kErrorNoDictionary = 3;
// The longest name of a file the file system takes (its bytes).
constexpr uint16_t kLongestFileName = 255;

CStringDyn Narrow(const CStr16& text) {
    return StrDynFromStr16(text);
}

bool ValidPofS(int32_t pofs) {
    // Both ends are included: 1 and 21 pass, 0 and 22 do not. The callers test this before they
    // cast the code to uint8_t, where 257 would turn into 1 and pass for a valid code.
    return pofs >= 1 && pofs <= kLastPofS;
}

// The source analyser as a holder of the status of a look-up: its status
// (-1 without analyser), cleared when taken.
struct TAnalyzerStatus {
    // Borrowed from the session and may be null. LookupCall hands this struct to HolderCall in the
    // place where EntryCall hands over the dictionary set.
    CWordAnalyzer* analyzer;
    int32_t TakeError() {
        if (analyzer == nullptr) return -1;
        const int32_t status = analyzer->Status();
        // Cleared so that the failure of one look-up is not counted against the next.
        analyzer->SetStatus(0);
        return status;
    }
};

// The language of an analyser; LangNone without one.
int32_t LanguageOf(const CWordAnalyzerRef* analyzer) {
    // The answer goes into the cache keys, so lists made without an analyser are kept apart from
    // those of a real language.
    return analyzer != nullptr ? analyzer->Language() : LangNone;
}

// The cache's list of the key, found or else built by fill and kept as the
// cache's most recent list.
template <typename Ref, typename Key, typename Fill>
Ref CachedList(CListCache<Ref, Key>& cache, uint32_t& built, const Key& key, Fill&& fill) {
    Ref list;
    // On a hit, fill is not run and the built counter does not move.
    if (cache.Lookup(key, list)) return list;
    list = Ref(key);
    // The list is filled before it goes into the cache. The counter goes up for each list built,
    // whether or not the cache keeps it.
    fill(list);
    ++built;
    // A list that could not be allocated is never found again: keeping it
    // would only push a good list out.
    if (list.HasBody()) (void)cache.Insert(list);
    // The caller gets the list even when it was not kept; the next call with that key then builds
    // it again.
    return list;
}

// The form lists' key has no number left for the source language: its
// attribute list carries it.
CNamedAttrList LanguageAttrs(int32_t language) {
    CAttrValueArray values;
    // For a language number 7 the result is one attribute, "Language", with the single value 7.
    // Two sessions with different source languages so get different keys for the same word.
    values.Add(CAttrValue(language));
    CNamedAttrList attrs;
    attrs.Add(CNamedAttr(CStringDyn("Language"), values));
    return attrs;
}

CWordAnalyzer* SourceAnalyzer(const CEngineSession& s) {
    const CWordAnalyzerRef* ref = s.resources.sourceAnalyzer;
    // Null has two causes: the session has no analyser, or its analyser is not a CWordAnalyzer.
    // Callers must test the result before use.
    return ref != nullptr ? dynamic_cast<CWordAnalyzer*>(ref->Analyzer()) : nullptr;
}

} // namespace

int32_t CTransEngine::LanguageHasAccents(int32_t winLangId) {
    // The low ten bits of a Windows language id are the primary language, so the regional variants
    // are treated alike: 0x0807 and 0x0407 both become 0x007. The leading :: picks the global
    // function; without it the method would call itself.
    return ::LanguageHasAccents(winLangId & 0x3FF) ? 1 : 0;
}

int32_t CTransEngine::PofSCount(int32_t) {
    return kLastPofS;
}

TStringPair CTransEngine::PofSNames(int32_t session, int32_t pofs) {
    CEngineSession* s = Session(session);
    // A bad code gives an empty pair. The check comes before the cast to uint8_t.
    if (s == nullptr || !ValidPofS(pofs)) return TStringPair();
    return GetPofSNames(static_cast<uint8_t>(pofs), static_cast<uint16_t>(s->optionLanguage));
}

CChoiceListRef CTransEngine::FeatureList(int32_t session, int32_t pofs) {
    CEngineSession* s = Session(session);
    if (s == nullptr || !ValidPofS(pofs))
        return CChoiceListRef();
    // The key holds everything ListPofSFeatures is given: the part of speech, both analysers'
    // languages and the option language. The cache belongs to the engine and not to a session, so
    // sessions with the same four values share a list.
    const TChoiceKey key{static_cast<uint8_t>(pofs), LanguageOf(s->resources.sourceAnalyzer),
                         LanguageOf(s->resources.targetAnalyzer), s->optionLanguage};
    return CachedList(m_featureLists, m_featureListsBuilt, key, [&](CChoiceListRef& list) {
        (void)ListPofSFeatures(key.kind, key.source, key.target,
                               static_cast<uint16_t>(s->optionLanguage), list);
    });
}

int32_t CTransEngine::PofSFeatureCount(int32_t session, int32_t pofs) {
    // Count and items both go through FeatureList, so an index from 0 up to this count fits
    // PofSFeature as long as the session's languages stay the same. The cache spares building the
    // list anew for each item.
    return static_cast<int32_t>(FeatureList(session, pofs).Count());
}

TChoiceItem CTransEngine::PofSFeature(int32_t session, int32_t pofs, int32_t index) {
    return FeatureList(session, pofs).GetAt(index);
}

CCodedTextListRef CTransEngine::InflectionList(int32_t session, const CStr16& word, int32_t pofs,
                                               int32_t genderSelector) {
    CEngineSession* s = Session(session);
    if (s == nullptr || !ValidPofS(pofs)) return CCodedTextListRef();
    return SessionCall(*s, CCodedTextListRef(), [&] {
        const CStringDyn text = Narrow(word);
        // Word, part of speech, gender selector, source language and option language make up the
        // key. A change in one of them leads to another list.
        const TCodedTextKey key{text, static_cast<uint8_t>(pofs), genderSelector,
                                LanguageOf(s->resources.sourceAnalyzer), s->optionLanguage};
        return CachedList(
            m_inflectionLists, m_inflectionListsBuilt, key, [&](CCodedTextListRef& list) {
                CWordAnalyzer* analyzer = SourceAnalyzer(*s);
                // Without an analyser the list stays empty, so Count gives 0.
                if (analyzer == nullptr) return;
                std::vector<TInflAttr> entries;
                (void)analyzer->ListMorphEntries(text, key.code, genderSelector, entries);
                // The entries keep the analyser's order, which is what the index of Inflection
                // counts by.
                for (const TInflAttr& entry : entries)
                    list.Add(TCodedText{entry.name, entry.value});
            });
    });
}

int32_t CTransEngine::InflectionCount(int32_t session, const CStr16& word, int32_t pofs,
                                      int32_t genderSelector) {
    // A caller that walks the entries must pass the same word, part of speech and gender selector
    // to Inflection, or the index refers to another list.
    return static_cast<int32_t>(InflectionList(session, word, pofs, genderSelector).Count());
}

TCodedText CTransEngine::Inflection(int32_t session, const CStr16& word, int32_t pofs,
                                    int32_t genderSelector, int32_t index) {
    return InflectionList(session, word, pofs, genderSelector).GetAt(index);
}

CCodedTextListRef CTransEngine::InflPatternList(int32_t session, const CStr16& word, int32_t pofs) {
    CEngineSession* s = Session(session);
    if (s == nullptr || !ValidPofS(pofs)) return CCodedTextListRef();
    return SessionCall(*s, CCodedTextListRef(), [&] {
        const CStringDyn text = Narrow(word);
        // The patterns do not depend on the gender: the key leaves it out.
        const TCodedTextKey key{text, static_cast<uint8_t>(pofs), 0,
                                LanguageOf(s->resources.sourceAnalyzer), 0};
        // The option language is 0 in the key as well. ListInflPatterns gets only the word and the
        // part of speech, so sessions that differ just in gender or option language share one
        // list.
        return CachedList(m_patternLists, m_patternListsBuilt, key, [&](CCodedTextListRef& list) {
            CWordAnalyzer* analyzer = SourceAnalyzer(*s);
            if (analyzer == nullptr) return;
            std::vector<TInflAttr> patterns;
            (void)analyzer->ListInflPatterns(text, key.code, patterns);
            for (const TInflAttr& pattern : patterns)
                list.Add(TCodedText{pattern.name, pattern.value});
        });
    });
}

// The last argument is ignored, in line with the key of InflPatternList, which has no gender.
int32_t CTransEngine::InflPatternCount(int32_t session, const CStr16& word, int32_t pofs, int32_t) {
    return static_cast<int32_t>(InflPatternList(session, word, pofs).Count());
}

// Mind the order of the arguments: here the part of speech comes before the word, in
// InflPatternCount after it.
TCodedText CTransEngine::InflPattern(int32_t session, int32_t pofs, const CStr16& word, int32_t, int32_t index) {
    return InflPatternList(session, word, pofs).GetAt(index);
}

int32_t CTransEngine::GuessInflPattern(int32_t session, const CStr16& word, int32_t pofs, int32_t genderSelector) {
    CEngineSession* s = Session(session);
    if (s == nullptr || !ValidPofS(pofs)) return 0;
    CWordAnalyzer* analyzer = SourceAnalyzer(*s);
    // The analyser is tested before SessionCall, so a session without one answers 0 without
    // starting a call.
    if (analyzer == nullptr) return 0;
    return SessionCall(*s, 0, [&] {
        // The answer is the number of the guessed class itself; GuessInflection makes the same
        // call and reduces it to 1 or 0.
        return analyzer->GuessInflectionClass(Narrow(word), static_cast<uint8_t>(pofs),
                                              genderSelector);
    });
}

CTextListRef CTransEngine::FormList(int32_t session, const CStr16& word, int32_t pofs,
                                    int32_t formCode, int32_t value) {
    CEngineSession* s = Session(session);
    if (s == nullptr || !ValidPofS(pofs)) return CTextListRef();
    return SessionCall(*s, CTextListRef(), [&] {
        const CStringDyn text = Narrow(word);
        // The form code is cut to its low eight bits, so 259 is treated as 3. GenerateForms below
        // takes the codes from the key and not from the arguments, so the cached list fits the key
        // it is stored under.
        const TTextListKey key{text, static_cast<uint8_t>(pofs), static_cast<uint8_t>(formCode),
                               value, LanguageAttrs(LanguageOf(s->resources.sourceAnalyzer))};
        return CachedList(m_formLists, m_formListsBuilt, key, [&](CTextListRef& list) {
            CWordAnalyzer* analyzer = SourceAnalyzer(*s);
            if (analyzer == nullptr) return;
            CStringArray forms;
            (void)analyzer->GenerateForms(text, key.code, key.code2, CNamedAttrList(), forms);
            // The order of the forms is kept; FormText picks from it by index.
            for (uint32_t i = 0; i < forms.GetCount(); ++i)
                list.Add(forms.GetAt(i));
        });
    });
}

int32_t CTransEngine::FormCount(int32_t session, const CStr16& word, int32_t pofs,
                                int32_t formCode, int32_t value) {
    return static_cast<int32_t>(FormList(session, word, pofs, formCode, value).Count());
}

CStr16 CTransEngine::FormText(int32_t session, const CStr16& word, int32_t pofs, int32_t formCode,
                              int32_t value, int32_t index) {
    // An index is only good with the same word, part of speech, form code and value that were
    // given to FormCount.
    return Str16FromStrDyn(FormList(session, word, pofs, formCode, value).GetAt(index));
}

int32_t CTransEngine::GuessInflection(int32_t session, const CStr16& word, int32_t pofs,
                                      int32_t genderSelector) {
    CEngineSession* s = Session(session);
    if (s == nullptr || !ValidPofS(pofs))
        return 0;
    CWordAnalyzer* analyzer = SourceAnalyzer(*s);
    if (analyzer == nullptr) return 0;
    return SessionCall(*s, 0, [&] {
        // Any class but 0 counts as a successful guess.
        return analyzer->GuessInflectionClass(Narrow(word), static_cast<uint8_t>(pofs),
                                              genderSelector) != 0
                   ? 1
                   : 0;
    });
}

int32_t CTransEngine::PofSCapitalized(int32_t session, int32_t pofs) {
    if (Session(session) == nullptr || !ValidPofS(pofs)) return 0;
    // Only source language 7 together with part of speech 1 gives 1; each other pair gives 0.
    return SourceLanguage(session) == 7 && pofs == 1 ? 1 : 0;
}

int32_t CTransEngine::DictionaryCount(int32_t session) {
    CEngineSession* s = Session(session);
    if (s == nullptr || s->resources.sourceDictionaries == nullptr) return 0;
    CDictInfoArray infos;
    (void)s->resources.sourceDictionaries->CollectInfo(infos);
    // The infos are collected afresh on each call. An index taken from this count holds for
    // DictionaryInfo only until the set changes, for instance through OpenUserDictionary.
    return static_cast<int32_t>(infos.GetCount());
}

TDictInfo CTransEngine::DictionaryInfo(int32_t session, int32_t index) {
    CEngineSession* s = Session(session);
    // A negative index is refused here, before the cast to uint32_t below would turn it into a
    // huge one.
    if (s == nullptr || s->resources.sourceDictionaries == nullptr || index < 0) return TDictInfo();
    CDictInfoArray infos;
    (void)s->resources.sourceDictionaries->CollectInfo(infos);
    // With two dictionaries the indexes 0 and 1 are valid; 2 gives an empty info.
    return static_cast<uint32_t>(index) < infos.GetCount()
               ? infos.GetAt(static_cast<uint32_t>(index))
               : TDictInfo();
}

// Makes a user dictionary and adds it to the session's source set. The checks of name, set and
// folder come first, so a refusal among them leaves no file behind; then the file is created and
// handed to the set. The answer is 0 or an error code, which is also left in the session's error,
// and -1 without a session.
int32_t CTransEngine::OpenUserDictionary(int32_t session, const CStr16& name, int32_t shared,
                                         const CStr16& description) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return -1;
    CStringDyn given, about;
    if (!NarrowInto(*s, {{name, given}, {description, about}})) return s->error;
    // The comparison is made on an upper-case copy, so "user" and "Gen" are refused too. Only the
    // whole name counts: "user1" passes.
    const CStringDyn upper = given.UpperCopy();
    if (upper == "USER" || upper == "GEN") {
        s->error = kErrorReservedName;
        return kErrorReservedName;
    }
    // Any caller reaches this operation: the name is a file name in the data
    // folder, never a path into another folder, and no longer than a name
    // the file system takes.
    if (given.IsEmpty() || given.Length() > kLongestFileName || given.ContainsChar('/') ||
        given.ContainsChar('\\') || given.ContainsChar(':') || given.Contains("..")) {
        s->error = kErrorNoDictionary;
        return kErrorNoDictionary;
    }
    // An error of an earlier operation is cleared once the name is accepted, so that success
    // leaves 0 in the session.
    s->error = 0;
    // The cast gives null for a missing set as well as for one of another type, so the single test
    // below covers both.
    auto* set = dynamic_cast<CDictionarySet*>(s->resources.sourceDictionaries);
    if (set == nullptr) {
        s->error = kErrorNoRules;
        return kErrorNoRules;
    }
    // A full set would refuse the dictionary after its files were made:
    // refuse it before anything is written.
    if (set->IsFull()) {
        s->error = kErrorNoDictionary;
        return kErrorNoDictionary;
    }
    // A local dictionary is made where the user may write: the user's data
    // folder when the program folder is a read-only or system-wide install.
    CStringDyn folder = shared != 0 ? GetSharedDir() : LocalDictionaryFolder();
    // Only a shared dictionary falls back to the base folder. A local one without a folder is
    // refused below.
    if (folder.IsEmpty() && shared != 0) folder = GetBaseDir();
    if (folder.IsEmpty()) {
        s->error = kErrorNoDictionary;
        return kErrorNoDictionary;
    }
    // One wait for another process that holds the file, for the whole opening.
    const kit::COneWait wait(kit::BusyTimeout());
    CStringDyn prefix;
    // The file name starts with the letters of the source and the target language, so the same
    // given name can be used for several language pairs in one folder.
    prefix.AppendChar(GetLanguageLetter(set->SourceLanguage()));
    prefix.AppendChar(GetLanguageLetter(set->TargetLanguage()));
    CStringDyn base = prefix + given;
    const CStringDyn extension = base.Extension();
    // The extension and its dot are cut off. If the letters were E and G, "names.dic" would give
    // "EGnames.dic" with 11 characters; 11 - 3 - 1 = 7 are kept, which is "EGnames". The same base
    // serves as the file path and as the name in the set.
    if (!extension.IsEmpty())
        base = base.Mid(0, static_cast<uint16_t>(base.Length() - extension.Length() - 1));

    std::unique_ptr<CDictionaryBase> dictionary(
        new (qzfault::kMayFail) CDictionaryFile(set->SourceLanguage(), set->TargetLanguage(),
                                                folder + base, CDictionaryFile::ModeCreate, about));
    // An allocation that fails shows up as a null pointer here and is answered like any other
    // refusal.
    if (!dictionary) {
        s->error = kErrorNoDictionary;
        return kErrorNoDictionary;
    }
    // A constructor has no return value, so a failure to create the file is asked for here. The
    // dictionary's own error code is passed on, and the unique_ptr frees the object on return.
    if (dictionary->HasError()) {
        s->error = dictionary->GetError();
        return s->error;
    }
    // Set before Add, because Add gets the unique_ptr itself and may take the object out of it;
    // the pointer must not be used after that.
    dictionary->SetShared(shared != 0);
    // A set that refuses the dictionary keeps it out: the caller learns of
    // it and the object is freed.
    if (!set->Add(dictionary, base, CDictionarySet::KindUser)) {
        s->error = kErrorNoDictionary;
        return kErrorNoDictionary;
    }
    return 0;
}

CIntPairArray CTransEngine::DictionaryOrder(int32_t session) {
    CEngineSession* s = Session(session);
    return s != nullptr ? s->dictionaryOrder : CIntPairArray();
}

int32_t CTransEngine::SetDictionaryOrder(int32_t session, const CIntPairArray& order) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return 0;
    s->dictionaryOrder = order;
    // The order takes effect at once. SessionDictionaries applies it again before each operation
    // on entries or headwords.
    ApplyDictionaryOrder(*s);
    return 0;
}

int32_t CTransEngine::Reserved110(int32_t, int32_t, const CStr16&) {
    return 0;
}

// The common entrance of EntryCall and LookupCall. It also hands back the session through s, which
// is null when the number names none; the caller may use s only when the answer is not null.
CDictionaryBase* CTransEngine::SessionDictionaries(int32_t session, CEngineSession*& s) {
    s = Session(session);
    if (s == nullptr) return nullptr;
    // Both are required, even for operations that use just one of them: reads go to the
    // dictionaries, writes to the analyser.
    if (s->resources.sourceAnalyzer == nullptr || s->resources.sourceDictionaries == nullptr) {
        s->error = kErrorNoRules;
        return nullptr;
    }
    // Applied before the set is handed out, so that the operation meets the dictionaries in this
    // session's order.
    ApplyDictionaryOrder(*s);
    return s->resources.sourceDictionaries;
}

template <typename R, typename Fn> R CTransEngine::EntryCall(int32_t session, R fail, Fn&& fn) {
    // Another process that holds the dictionary is waited for once per
    // operation, however many reads and writes it makes.
    const kit::COneWait wait(kit::BusyTimeout());
    CEngineSession* s = nullptr;
    CDictionaryBase* set = SessionDictionaries(session, s);
    // The operation is not run without a set; the session's error, if there is a session, was
    // already recorded by SessionDictionaries.
    if (set == nullptr) return fail;
    // The set serves as the holder whose error HolderCall deals with. fail may be moved because it
    // is not needed after this.
    return HolderCall(*s, *set, std::move(fail), [&] { return fn(*s, *set); });
}

int32_t CTransEngine::HasEntry(int32_t session, int32_t index, const CStr16& word) {
    // The answer 0 stands for a missing headword and for a failed call alike; the session's error
    // tells them apart.
    return EntryCall<int32_t>(session, 0, [&](CEngineSession&, CDictionaryBase& set) {
        return set.HasHeadword(static_cast<int16_t>(index), Narrow(word)) ? 1 : 0;
    });
}

CEntryRecordSet CTransEngine::GetEntry(int32_t session, int32_t index, const CStr16& word) {
    return EntryCall<CEntryRecordSet>(
        session, CEntryRecordSet(), [&](CEngineSession&, CDictionaryBase& set) {
            return set.GetEntryRecords(static_cast<int16_t>(index), Narrow(word));
        });
}

CEntryRecordSet CTransEngine::GetEntryForEdit(int32_t session, int32_t index, const CStr16& word) {
    // The same path as GetEntry, except that the records are fetched with ReadEntryRecords instead
    // of GetEntryRecords.
    return EntryCall<CEntryRecordSet>(
        session, CEntryRecordSet(), [&](CEngineSession&, CDictionaryBase& set) {
            return set.ReadEntryRecords(static_cast<int16_t>(index), Narrow(word));
        });
}

template <typename Fn> int32_t CTransEngine::EntryWrite(int32_t session, Fn&& fn) {
    // A call that could not run answers 0, which for a write means success. The lines below
    // correct that from the session's error.
    int32_t answer = EntryCall<int32_t>(session, 0, std::forward<Fn>(fn));
    // The write's failure is the session's error too (a full disk, a lock
    // conflict), as the caller may ask either; a write that left an error
    // never answers success.
    CEngineSession* s = Session(session);
    // If the write answers 5 and the session has no error, the error becomes 5. An answer of -1 is
    // not copied; it stays in the return value alone.
    if (s != nullptr && s->error == 0 && answer > 0) s->error = answer;
    // Without a dictionary set, EntryCall answers 0 but the session's error is kErrorNoRules, so
    // that code is returned.
    if (s != nullptr && s->error != 0 && answer == 0) answer = s->error;
    return answer;
}

int32_t CTransEngine::WriteEntry(int32_t session, int32_t index, const CStr16& word,
                                 const CEntryRecordSet& records) {
    return EntryWrite(session, [&](CEngineSession& s, CDictionaryBase&) -> int32_t {
        CWordAnalyzer* analyzer = SourceAnalyzer(s);
        // The caller's records are const, so the analyser is given a copy to work on.
        CEntryRecordSet copy = records;
        // Writes go through the analyser and not straight to the set, which is why the set
        // parameter has no name here. Without an analyser the answer is -1.
        return analyzer != nullptr ? analyzer->StoreEntry(index, Narrow(word), copy) : -1;
    });
}

int32_t CTransEngine::SaveEntry(int32_t session, int32_t index, const CStr16& word,
                                const CEntryRecordSet& records) {
    // Nothing separate happens here: saving and writing an entry are the same operation, with the
    // same answers.
    return WriteEntry(session, index, word, records);
}

int32_t CTransEngine::WriteEntryAlt(int32_t session, int32_t index, const CStr16& word,
                                    const CEntryRecordSet& records) {
    return EntryWrite(session, [&](CEngineSession& s, CDictionaryBase&) -> int32_t {
        CWordAnalyzer* analyzer = SourceAnalyzer(s);
        CEntryRecordSet copy = records;
        // Differs from WriteEntry only in the analyser method it calls; the handling of errors is
        // that of EntryWrite.
        return analyzer != nullptr ? analyzer->StoreEntryAlt(index, Narrow(word), copy) : -1;
    });
}

int32_t CTransEngine::DeleteEntry(int32_t session, int32_t index, const CStr16& word) {
    return EntryWrite(session, [&](CEngineSession& s, CDictionaryBase&) -> int32_t {
        CWordAnalyzer* analyzer = SourceAnalyzer(s);
        // A deletion follows the rules of the other writes: 0 for success, -1 without an analyser,
        // else the error code.
        return analyzer != nullptr ? analyzer->DeleteEntry(index, Narrow(word)) : -1;
    });
}

int32_t CTransEngine::ReleaseEntry(int32_t session, int32_t index, const CStr16& word) {
    // This uses EntryCall and not EntryWrite, so the answer is the set's own and is not matched
    // with the session's error.
    return EntryCall<int32_t>(session, 0, [&](CEngineSession&, CDictionaryBase& set) {
        return static_cast<int32_t>(set.ReleaseHeadword(static_cast<int16_t>(index), Narrow(word)));
    });
}

CStr16 CTransEngine::NextHeadword(int32_t session, int32_t index, const CStr16& word) {
    // Stays within the one dictionary the index names, while NextHeadwordInSet steps through the
    // set as a whole. An empty text is also what a failed call gives, so the session's error must
    // be asked to tell the cases apart.
    return Str16FromStrDyn(
        EntryCall<CStringDyn>(session, CStringDyn(), [&](CEngineSession&, CDictionaryBase& set) {
            return set.NextHeadwordIn(static_cast<int16_t>(index), Narrow(word));
        }));
}

CStr16 CTransEngine::PreviousHeadword(int32_t session, int32_t index, const CStr16& word) {
    return Str16FromStrDyn(
        EntryCall<CStringDyn>(session, CStringDyn(), [&](CEngineSession&, CDictionaryBase& set) {
            return set.PreviousHeadwordIn(static_cast<int16_t>(index), Narrow(word));
        }));
}

CStr16 CTransEngine::NextHeadwordInSet(int32_t session, const CStr16& word) {
    // No index is passed: the set itself finds the next headword among its dictionaries.
    return Str16FromStrDyn(
        EntryCall<CStringDyn>(session, CStringDyn(), [&](CEngineSession&, CDictionaryBase& set) {
            return set.NextHeadword(Narrow(word));
        }));
}

CStr16 CTransEngine::PreviousHeadwordInSet(int32_t session, const CStr16& word) {
    return Str16FromStrDyn(
        EntryCall<CStringDyn>(session, CStringDyn(), [&](CEngineSession&, CDictionaryBase& set) {
            return set.PreviousHeadword(Narrow(word));
        }));
}

template <typename R, typename Fn> R CTransEngine::LookupCall(int32_t session, R fail, Fn&& fn) {
    CEngineSession* s = nullptr;
    // The set is only tested here, which also applies the session's order; the work is done by the
    // analyser. Unlike EntryCall, no COneWait is set up for the look-up.
    if (SessionDictionaries(session, s) == nullptr) return fail;
    // The holder lives on the stack for this one call and gives HolderCall the analyser's status.
    TAnalyzerStatus holder{SourceAnalyzer(*s)};
    // fail is passed by copy and not moved as in EntryCall, because the lambda returns it too when
    // there is no analyser; moving it could leave the lambda an emptied value.
    return HolderCall(*s, holder, fail,
                      [&] { return holder.analyzer != nullptr ? fn(*holder.analyzer) : fail; });
}

int32_t CTransEngine::IsHeadword(int32_t session, const CStr16& word) {
    // 0 means that the word is no headword or that the look-up failed.
    return LookupCall<int32_t>(session, 0, [&](CWordAnalyzer& analyzer) {
        return analyzer.IsHeadword(Narrow(word)) ? 1 : 0;
    });
}

CStr16 CTransEngine::FindHeadword(int32_t session, const CStr16& word) {
    return Str16FromStrDyn(LookupCall<CStringDyn>(session, CStringDyn(), [&](CWordAnalyzer& a) {
        return a.FindHeadword(Narrow(word));
    }));
}

// The two neighbour searches FindHeadword falls back on, so that the word
// scan can list the dictionary words around a word in both directions.
CStr16 CTransEngine::FindBaseFormAlt(int32_t session, const CStr16& word) {
    return Str16FromStrDyn(LookupCall<CStringDyn>(session, CStringDyn(), [&](CWordAnalyzer& a) {
        return a.NearestAfter(Narrow(word));
    }));
}

CStr16 CTransEngine::FindBaseForm(int32_t session, const CStr16& word) {
    // The search towards the words before the given one, as the counterpart of FindBaseFormAlt,
    // which uses NearestAfter.
    return Str16FromStrDyn(LookupCall<CStringDyn>(session, CStringDyn(), [&](CWordAnalyzer& a) {
        return a.NearestBefore(Narrow(word));
    }));
}

// The abbreviations are the word list of the analyser's dictionary set.
CStringArray CTransEngine::Abbreviations(int32_t session) {
    // The whole list in one array. FirstAbbreviation and NextAbbreviation give the same kind of
    // words one at a time, for a caller that does not want them all at once.
    return LookupCall<CStringArray>(session, CStringArray(), [](CWordAnalyzer& analyzer) {
        return analyzer.DictionaryWords();
    });
}

CStr16 CTransEngine::FirstAbbreviation(int32_t session) {
    return Str16FromStrDyn(LookupCall<CStringDyn>(session, CStringDyn(), [](CWordAnalyzer& a) {
        return a.FirstDictionaryWord();
    }));
}

CStr16 CTransEngine::NextAbbreviation(int32_t session, const CStr16& word) {
    // No position is kept between calls: the caller passes the word it got last, beginning with
    // that of FirstAbbreviation.
    return Str16FromStrDyn(LookupCall<CStringDyn>(session, CStringDyn(), [&](CWordAnalyzer& a) {
        return a.NextDictionaryWord(Narrow(word));
    }));
}
