#pragma once
// Support for the inflection tests: tables built from the readable sources
// (or from a text given by the test) and put into a scratch program folder,
// and a small dictionary held in memory whose readings carry a part of
// speech and an inflection class.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "langmods/Inflector.h"
#include "langmods/TableLoader.h"
#include "platform/os/tests/ScratchDir.h"
#include "storage/DictionaryBase.h"

namespace qztest {

std::string S(const CStringDyn& s);
// A source text in Windows-1252 (as the tests write it) turned into UTF-8.
std::string Utf8(const std::string& win1252);

// The bytes of a table built from a source text; errors go to the list (or
// fail the test when no list is given).
std::vector<uint8_t> TableFromText(const std::string& utf8,
                                   std::vector<std::string>* errors = nullptr);
// The bytes of a language's table built from resources/inflection.
std::vector<uint8_t> TableFromSource(const std::string& fileName);

// A scratch folder installed as the program's base folder (and the shared
// folder emptied) for as long as it lives.
class CProgramFolder {
public:
    CProgramFolder();
    ~CProgramFolder();
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void Put(const std::string& name, const std::string& bytes) const;
    const ScratchDir& Dir() const { return m_dir; }

private:
    ScratchDir m_dir;
};

// Messages shown through the message hook while it lives.
class CMessageCapture {
public:
    CMessageCapture();
    ~CMessageCapture();
    static std::vector<std::string>& Messages();
};

// A dictionary in memory: readings stored under the folded key of their
// root, and an optional index of forms.
class CWordListDictionary : public CDictionaryBase {
public:
    struct TReading {
        std::string root;
        uint8_t pofs = 1;
        uint8_t inflectionClass = 1;
        uint32_t features = 0;
    };
    explicit CWordListDictionary(int32_t source, int32_t target = 1000)
        : CDictionaryBase(source, target) {}

    void Put(const TReading& reading);
    // An index item: the folded form, the headword that gives it, its
    // change-rule number and coordinates.
    void PutIndex(const std::string& form, const std::string& headword, uint16_t code,
                  uint8_t maskByte, uint8_t formBit);
    void SetHasIndex(bool on) { m_hasIndex = on; }

    bool LookUp(const CStringDyn& word, CLexEntryHandle& entry) override;
    bool LookUpLongest(const CStringDyn& text, uint8_t& length, CLexEntryHandle& entry) override;
    bool Contains(const CStringDyn& key) override;
    bool StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) override;
    bool QueryIndex(const CStringDyn& key, CTaggedTextArray& items) override;
    bool HasIndex() override { return m_hasIndex; }
    // Moves with every Put, so that the set's kept answers go.
    uint32_t ChangeStamp() override { return m_changes; }

    int lookUps = 0;

private:
    uint32_t m_changes = 0;
    std::map<std::string, std::vector<TReading>> m_entries;
    std::map<std::string, std::vector<TTaggedText>> m_index;
    bool m_hasIndex = false;
};

// The roots of the entry's words, as "root/pofs;".
std::string Roots(const CLexEntryHandle& entry);

// An inflector of the language over a table built from resources/inflection,
// with its own program folder and loader.
class CLanguageInflector {
public:
    CLanguageInflector(int32_t language, const std::string& sourceFile,
                       CDictionaryBase* dictionaries = nullptr);
    CInflector& operator*() const { return *Get(); }
    CInflector* operator->() const { return Get(); }
    CInflector* Get() const { return static_cast<CInflector*>(m_ref.Inflector()); }
    const CInflectorRef& Ref() const { return m_ref; }
    // The form (mask byte, form bit) of a word, "<none>" when not found.
    std::string Form(const std::string& root, uint8_t pofs, uint8_t inflectionClass,
                     uint8_t maskByte, uint8_t formBit, uint32_t features = 0) const;

private:
    CProgramFolder m_folder;
    CTableLoader m_loader;
    CInflectorRef m_ref;
};

} // namespace qztest
