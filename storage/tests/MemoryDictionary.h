#pragma once
// A dictionary held in memory for the tests of the dictionary set: sorted
// folded keys, each with the readings stored under it, an index of word
// forms, abbreviations of its own, an error to report on demand and a log
// of the editor operations it received.

#include <map>
#include <string>
#include <vector>

#include "storage/DictionaryBase.h"

class CMemoryDictionary : public CDictionaryBase {
public:
    struct TReading {
        std::string root;
        uint8_t pofs = 1;
        std::string inflection = "s";
    };

    CMemoryDictionary(int32_t source = 1000, int32_t target = 1001)
        : CDictionaryBase(source, target) {}

    // Stores a reading under the folded key of its root.
    void Put(const TReading& reading);
    void PutIndex(const std::string& key, const std::string& form, uint16_t code);
    void PutAbbreviation(const std::string& word) {
        AbbreviationSet().Add(word.c_str());
        ++m_changes;
    }
    // The error the next look-up or Contains leaves (0 for none).
    void FailNextLookUp(int16_t code) {
        m_fail = code;
        ++m_changes;
    }
    void SetHasIndex(bool hasIndex) {
        m_hasIndex = hasIndex;
        ++m_changes;
    }
    // Every change of what the dictionary answers moves the stamp.
    uint32_t ChangeStamp() override { return m_changes; }
    // The status the editor operations answer.
    void SetEditStatus(int16_t status) { m_editStatus = status; }

    bool LookUp(const CStringDyn& word, CLexEntryHandle& entry) override;
    bool LookUpLongest(const CStringDyn& text, uint8_t& length, CLexEntryHandle& entry) override;
    bool Contains(const CStringDyn& key) override;
    bool StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) override;
    bool QueryIndex(const CStringDyn& key, CTaggedTextArray& items) override;
    bool HasIndex() override { return m_hasIndex; }
    CWordSet& Abbreviations() override { return AbbreviationSet(); }
    bool CollectInfo(CDictInfoArray& infos) override;

    bool HasHeadword(int16_t index, const CStringDyn& word) override;
    int16_t AddEntryRecords(int16_t index, const CStringDyn& word, const CEntryRecordSet* records,
                            CTaggedTextPairArray* forms) override;
    int16_t DeleteEntryRecord(int16_t index, const CStringDyn& word,
                              CTaggedTextPairArray* forms) override;
    CStringDyn NextHeadword(const CStringDyn& word) override;
    CStringDyn PreviousHeadword(const CStringDyn& word) override;
    bool FindKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn NextKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn PreviousKey(const CStringDyn& word, uint8_t& inMain) override;

    // The editor operations received, as "name index word".
    std::vector<std::string> log;
    // Look-up calls received.
    int lookUps = 0;

private:
    // Leaves the injected error; true when there was one.
    bool Failing();
    // False when the entry could not take a reading.
    [[nodiscard]] bool Fill(const std::string& key, CLexEntryHandle& entry) const;

    std::map<std::string, std::vector<TReading>> m_entries;
    std::map<std::string, std::vector<std::pair<std::string, uint16_t>>> m_index;
    int16_t m_fail = 0;
    bool m_hasIndex = true;
    int16_t m_editStatus = 0;
    uint32_t m_changes = 0;
};

std::string Text(const CStringDyn& s);
// "root@tag;" for every reading of the entry.
std::string Readings(const CLexEntryHandle& entry);
