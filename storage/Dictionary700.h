#pragma once
// The read-only general dictionary kept in the single-file format: entries
// from the data file (the base path with the extension "IDD"), index items
// and secondary keys from the index file ("IID"). It never writes; the
// editor operations answer that nothing changed.

#include <cstdint>
#include <memory>

#include "core/StringDyn.h"
#include "storage/DictionaryBase.h"
#include "storage/Dictionary700File.h"
#include "storage/EntryCodec.h"

class CDictIndexFileSet;

// How much of a single-file dictionary must be sound for it to serve.
enum class EDict700Use : uint8_t {
    // A dictionary the user added: without its index file it serves its
    // data file alone (an index file that is there and cannot be used is
    // said), and a data file cut short serves the entries before the cut.
    Added,
    // A direction's general dictionary: the analysis reads word forms from
    // its index file and takes a missing form for another reading, so both
    // files must be there whole; anything less leaves the dictionary with
    // an error and says nothing (its owner says it, once).
    General,
};

class CDictionary700 : public CDictionaryBase {
public:
    // Answer of the editor operations that would change the dictionary.
    static constexpr int16_t ReadOnlyEdit = -1;

    // Opens both files; a data file that cannot be opened leaves error 3,
    // a general dictionary whose files are not whole TBL_CORRUPT_FILE.
    CDictionary700(int32_t sourceLanguage, int32_t targetLanguage, const CStringDyn& basePath,
                   EDict700Use use = EDict700Use::Added);
    ~CDictionary700() override;

    // Checks the headers of a general dictionary's two files, as far as
    // that is cheap (CDictionary700File::CheckHeader): false, with the
    // name of the first file that fails (without its folder) and what is
    // wrong with it in words that follow that name ("is damaged").
    static bool CheckGeneralFiles(const CStringDyn& basePath, CStringDyn& file, CStringDyn& why);
    // The file that kept the dictionary from serving (without its folder)
    // and what is wrong with it, in words that follow its name; empty when
    // nothing did, or nothing more than the error says.
    const CStringDyn& ProblemFile() const { return m_problemFile; }
    const CStringDyn& Problem() const { return m_problem; }

    bool LookUp(const CStringDyn& key, CLexEntryHandle& entry) override;
    bool LookUpLongest(const CStringDyn& text, uint8_t& length, CLexEntryHandle& entry) override;
    bool Contains(const CStringDyn& key) override;
    bool StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) override;
    bool QueryIndex(const CStringDyn& key, CTaggedTextArray& items) override;
    bool HasIndex() override;
    // A read past the end of a file or a damaged block is a damaged file.
    int16_t FileFault(int16_t error) override;
    std::unique_ptr<CEntryFilter> CreateFilter() override;
    CWordSet& Abbreviations() override;
    int32_t EntryCount() override;
    int32_t ExtraCount() override;
    CStringDyn KeyAtPosition(int16_t position) override;
    TDictInfo GetInfo() override;
    bool CollectInfo(CDictInfoArray& infos) override;

    bool HasHeadword(int16_t index, const CStringDyn& word) override;
    CEntryRecordSet GetEntryRecords(int16_t index, const CStringDyn& word) override;
    CEntryRecordSet ReadEntryRecords(int16_t index, const CStringDyn& word) override;
    [[nodiscard]] int16_t AddEntryRecords(int16_t index, const CStringDyn& word,
                                          const CEntryRecordSet* records,
                                          CTaggedTextPairArray* forms) override;
    [[nodiscard]] int16_t ReplaceEntryRecords(int16_t index, const CStringDyn& word,
                                              const CEntryRecordSet* records,
                                              CTaggedTextPairArray* newForms,
                                              CTaggedTextPairArray* oldForms) override;
    [[nodiscard]] int16_t ChangeEntryRecords(int16_t index, const CStringDyn& word,
                                             const CEntryRecordSet* records,
                                             CTaggedTextPairArray* newForms,
                                             CTaggedTextPairArray* oldForms) override;
    [[nodiscard]] int16_t DeleteEntryRecord(int16_t index, const CStringDyn& word,
                                            CTaggedTextPairArray* forms) override;
    int16_t ReleaseHeadword(int16_t index, const CStringDyn& word) override;
    CStringDyn NextHeadwordIn(int16_t index, const CStringDyn& word) override;
    CStringDyn PreviousHeadwordIn(int16_t index, const CStringDyn& word) override;
    CStringDyn NextHeadword(const CStringDyn& word) override;
    CStringDyn PreviousHeadword(const CStringDyn& word) override;

    bool FindKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn SeekKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn NextKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn PreviousKey(const CStringDyn& word, uint8_t& inMain) override;

    // Moves to the key after (direction above 0) or before the folded key and
    // decodes its entry; the key reached, or empty at either end.
    CStringDyn StepKey(int16_t direction, const CStringDyn& key, CLexEntryHandle& entry);

    // The reading root of the entry that comes next (before) after the word
    // in headword order; empty when none of its readings does. Shared with
    // the dictionary files' headword browsing.
    static CStringDyn NextHeadwordInEntry(const CStringDyn& word, const CLexEntryHandle& entry);
    static CStringDyn PreviousHeadwordInEntry(const CStringDyn& word, const CLexEntryHandle& entry);
    // Headword order: 1 when a comes after b, -1 before, 0 equal. Case and
    // accents count only between texts that are otherwise the same; a sharp
    // s counts as two letters s.
    static int16_t CompareHeadwords(const CStringDyn& a, const CStringDyn& b);

    CDictionary700File& DataFile() const { return *m_reader; }
    CDictIndexFileSet* IndexSet() const { return m_index.get(); }
    CCompactEntryCodec& Codec() { return m_codec; }
    const CStringDyn& BasePath() const { return m_basePath; }

private:
    // The folded key of a word in the source language: accents stripped,
    // then upper case.
    CStringDyn Fold(const CStringDyn& word) const;
    // The headword after (forward) or before the word.
    CStringDyn NearestHeadword(const CStringDyn& word, bool forward);
    // The key after (forward) or before the word in either file: the nearer
    // one; inMain tells which file holds it.
    CStringDyn NearestKey(const CStringDyn& word, uint8_t& inMain, bool forward);
    // The index file's reader when it can be searched.
    CDictionary700File* IndexFile() const;
    // Takes the reader's status as the dictionary's error.
    void TakeReaderStatus();
    // An empty entry of the dictionary's languages.
    CFileEntryHandle NewEntry() const;

    CCompactEntryCodec m_codec;
    std::unique_ptr<CDictionary700File> m_reader;
    std::unique_ptr<CDictIndexFileSet> m_index;
    CStringDyn m_basePath;
    CStringDyn m_problemFile;
    CStringDyn m_problem;
};

// A cursor over the entries of a single-file dictionary; it keeps its own
// position, so several cursors may walk the same dictionary.
class CDictionary700Filter : public CEntryFilter {
public:
    explicit CDictionary700Filter(CDictionary700* owner);

    bool Seek(CLexEntryHandle& entry, const CStringDyn& word) override;
    bool Next(CLexEntryHandle& entry) override;
    bool Previous(CLexEntryHandle& entry) override;
    bool ReadCurrent(CLexEntryHandle& entry) override;

private:
    // The status after a failed move: the owner's error, else the entry's.
    bool Failed(CLexEntryHandle& entry);
    bool Step(CLexEntryHandle& entry, bool forward);

    TDict700Position m_position;
    CDictionary700* m_owner;
};
