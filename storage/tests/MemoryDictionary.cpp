/*
 * Stands in for a stored dictionary with two sorted maps: one from folded roots to readings, the
 * other from index keys to word forms. Lookups choose a key in the first map and build a fresh
 * entry from its readings, while key stepping merges both maps. A failure set in advance is
 * reported once by the calls that check for it. Editing calls are written to a log and answer with
 * a preset status.
 */
#include "storage/tests/MemoryDictionary.h"

#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "storage/EntryRecordFormat.h"

namespace {

std::string Fold(const std::string& text, int32_t language) {
    return Text(FoldedEntryKey(text.c_str(), language));
}

} // namespace

std::string Text(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

std::string Readings(const CLexEntryHandle& entry) {
    std::string result;
    for (uint8_t i = 0; i < entry.WordCount(); ++i)
        result +=
            Text(entry.WordRoot(i)) + "@" + std::to_string(entry.WordAt(i)->ShortValue()) + ";";
    return result;
}

void CMemoryDictionary::Put(const TReading& reading) {
    // Roots that fold to the same key share one entry, in the order they were put in; index keys
    // are stored as given, without folding.
    m_entries[Fold(reading.root, SourceLanguage())].push_back(reading);
    ++m_changes;
}

void CMemoryDictionary::PutIndex(const std::string& key, const std::string& form, uint16_t code) {
    m_index[key].push_back({form, code});
    ++m_changes;
}

// The pending error is cleared as it is reported, so one call fails and the next works again.
bool CMemoryDictionary::Failing() {
    if (m_fail == 0) return false;
    SetError(m_fail);
    m_fail = 0;
    return true;
}

bool CMemoryDictionary::Fill(const std::string& key, CLexEntryHandle& entry) const {
    entry.Clear();
    entry.SetKeyText(key.c_str());
    // at() throws for an unknown key, so callers pass only keys they have just found in the map.
    for (const TReading& r : m_entries.at(key))
        if (!entry.AddWord(MakeDictWord(r.root.c_str(), r.pofs, 0, NoFormsMask(), CFeatureSet(),
                                        r.inflection.c_str(), CStringDyn(), CStringDyn())))
            return false;
    return true;
}

bool CMemoryDictionary::LookUp(const CStringDyn& word, CLexEntryHandle& entry) {
    ++lookUps;
    if (Failing() || m_entries.empty()) return false;
    // Finds the key itself or the next greater one, and the last key when there is none: with ABC
    // and DEF stored, both B and X give DEF. The word is compared unfolded.
    auto it = m_entries.lower_bound(Text(word));
    if (it == m_entries.end()) --it;
    return Fill(it->first, entry);
}

bool CMemoryDictionary::LookUpLongest(const CStringDyn& text, uint8_t& length,
                                      CLexEntryHandle& entry) {
    ++lookUps;
    if (Failing()) return false;
    const std::string folded = Fold(Text(text), SourceLanguage());
    const std::string* best = nullptr;
    for (const auto& [key, readings] : m_entries)
        if (folded.compare(0, key.size(), key) == 0 && (!best || key.size() > best->size()))
            best = &key;
    if (!best) return false;
    if (!Fill(*best, entry)) return false;
    // The length counts characters of the folded key, not of the text passed in: for STRASSE it is
    // 7. It is set only on success.
    length = static_cast<uint8_t>(best->size());
    return true;
}

bool CMemoryDictionary::Contains(const CStringDyn& key) {
    return !Failing() && m_entries.count(Text(key)) != 0;
}

// Steps from the entry's folded root, which need not be a stored key itself. A pofs of 0 accepts
// any entry; otherwise only the first reading of each key is tested. A direction of 0 goes
// backwards, like a negative one.
bool CMemoryDictionary::StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) {
    const std::string from = Text(entry.FoldedRoot());
    if (direction > 0) {
        for (auto it = m_entries.upper_bound(from); it != m_entries.end(); ++it)
            if (pofs == 0 || it->second.front().pofs == pofs) {
                return Fill(it->first, entry);
            }
    } else {
        for (auto it = m_entries.lower_bound(from); it != m_entries.begin();) {
            --it;
            if (pofs == 0 || it->second.front().pofs == pofs) {
                return Fill(it->first, entry);
            }
        }
    }
    SetError(2); // the end of the table
    return false;
}

bool CMemoryDictionary::QueryIndex(const CStringDyn& key, CTaggedTextArray& items) {
    if (Failing()) return false;
    auto it = m_index.find(Text(key));
    if (it == m_index.end()) return false;
    // Items are added to whatever the array already holds, and only text and order are set.
    for (const auto& [form, code] : it->second) {
        TTaggedText item;
        item.order = code;
        item.text = form.c_str();
        items.Add(item);
    }
    return true;
}

bool CMemoryDictionary::CollectInfo(CDictInfoArray& infos) {
    infos.Add(TDictInfo(CStringDyn("memory"), CStringDyn(), SourceLanguage(), TargetLanguage(), 1,
                        0, 0, IsEnabled()));
    return true;
}

bool CMemoryDictionary::HasHeadword(int16_t index, const CStringDyn& word) {
    log.push_back("HasHeadword " + std::to_string(index) + " " + Text(word));
    return Contains(word);
}

int16_t CMemoryDictionary::AddEntryRecords(int16_t index, const CStringDyn& word,
                                           const CEntryRecordSet*, CTaggedTextPairArray*) {
    log.push_back("AddEntryRecords " + std::to_string(index) + " " + Text(word));
    // The word is added only when the preset status is 0, so a refused edit leaves just its log
    // line.
    if (m_editStatus == 0) PutAbbreviation(Text(word));
    return m_editStatus;
}

int16_t CMemoryDictionary::DeleteEntryRecord(int16_t index, const CStringDyn& word,
                                             CTaggedTextPairArray*) {
    log.push_back("DeleteEntryRecord " + std::to_string(index) + " " + Text(word));
    return m_editStatus;
}

CStringDyn CMemoryDictionary::NextHeadword(const CStringDyn& word) {
    // The word need not be stored; an empty string means that no headword follows.
    auto it = m_entries.upper_bound(Text(word));
    return it == m_entries.end() ? CStringDyn() : CStringDyn(it->first.c_str());
}

CStringDyn CMemoryDictionary::PreviousHeadword(const CStringDyn& word) {
    auto it = m_entries.lower_bound(Text(word));
    return it == m_entries.begin() ? CStringDyn() : CStringDyn(std::prev(it)->first.c_str());
}

// Keys of the index table answer inMain 0, headwords inMain 1.
bool CMemoryDictionary::FindKey(const CStringDyn& word, uint8_t& inMain) {
    // Headwords are tried first, so a key present in both maps answers 1.
    if (Contains(word)) {
        inMain = 1;
        return true;
    }
    if (m_index.count(Text(word))) {
        inMain = 0;
        return true;
    }
    return false;
}

CStringDyn CMemoryDictionary::NextKey(const CStringDyn& word, uint8_t& inMain) {
    const CStringDyn headword = NextHeadword(word);
    auto it = m_index.upper_bound(Text(word));
    // The index key wins only if it is strictly smaller or no headword is left. With index key B
    // and next headword C the answer is B; a key in both maps is returned once, as a headword. At
    // the end the result is empty with inMain 1.
    if (it != m_index.end() && (headword.IsEmpty() || it->first < Text(headword))) {
        inMain = 0;
        return it->first.c_str();
    }
    inMain = 1;
    return headword;
}

CStringDyn CMemoryDictionary::PreviousKey(const CStringDyn& word, uint8_t& inMain) {
    const CStringDyn headword = PreviousHeadword(word);
    auto it = m_index.lower_bound(Text(word));
    // The mirror of NextKey: the greater of the two preceding keys is the nearer one, and a tie
    // again goes to the headword.
    if (it != m_index.begin() && (headword.IsEmpty() || std::prev(it)->first > Text(headword))) {
        inMain = 0;
        return std::prev(it)->first.c_str();
    }
    inMain = 1;
    return headword;
}
