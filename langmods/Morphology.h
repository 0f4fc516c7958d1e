#pragma once
// The morphology table of one language: entries that give a word inflection
// attributes (such as "Separable" or "ForceGE") when its part of speech,
// lexical features and spelling meet the entry's condition. The table is read
// from the language's "<short name>.MOD" file once, when the language module
// is made, and does not change afterwards.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/StringDyn.h"
#include "model/SharedBody.h"

class CTableLoader;

// One inflection attribute given to a word: its name and its state.
struct TInflAttr {
    CStringDyn name;
    uint8_t value = 0;
};

// One 56-byte entry of a ".MOD" file, unpacked.
struct TMorphEntry {
    static constexpr size_t kSize = 56;
    static constexpr size_t kNameMax = 21;
    static constexpr size_t kConditionMax = 29;
    uint8_t pofs = 0;
    uint8_t value = 0;
    CStringDyn name;
    CStringDyn condition;
};

// What reading the bytes of a ".MOD" file gave.
enum class EMorphologyRead { kOk, kDamaged };

// Reads the header and the whole entries of a ".MOD" file. The byte size in
// the header must be a whole number of entries and the bytes must all be
// there; otherwise nothing is read and the answer is kDamaged.
[[nodiscard]] EMorphologyRead ReadMorphologyBytes(const uint8_t* data, size_t size,
                                                  uint16_t& entryCount,
                                                  std::vector<TMorphEntry>& entries);
// Checks a ".MOD" file by its header and its size, without reading the
// entries: the same verdict as reading the whole file.
inline constexpr size_t kMorphologyHeaderSize = 4;
[[nodiscard]] EMorphologyRead CheckMorphologyHeader(const uint8_t* header, size_t fileSize);
// The bytes of a ".MOD" file holding the entries.
std::vector<uint8_t> WriteMorphologyBytes(const std::vector<TMorphEntry>& entries);
// The morphology file name of a language: its short name and ".MOD"; empty
// for an unknown language.
CStringDyn MorphologyTableName(int32_t language);

class CMorphology : public CSharedBody {
public:
    // Reads the language's table through the loader when one is given.
    CMorphology(CTableLoader* loader, int32_t language);
    ~CMorphology() override = default;

    // The attribute name of the first entry of that part of speech and value;
    // empty when there is none.
    CStringDyn& FindText(CStringDyn& text, uint8_t pofs, uint8_t value) const;
    // Appends an attribute for every entry that fits the word; answers the
    // list's count afterwards.
    uint16_t Apply(const CStringDyn& word, uint8_t pofs, uint32_t features,
                   std::vector<TInflAttr>& attributes) const;
    static bool MatchEntry(const TMorphEntry& entry, const CStringDyn& word, uint8_t pofs,
                           uint32_t features);
    static bool FeaturesFit(uint8_t pofs, uint32_t features, const CStringDyn& condition);

    int32_t Language() const { return m_language; }
    uint16_t EntryCount() const { return m_entryCount; }
    const std::vector<TMorphEntry>& Entries() const { return m_entries; }
    // The loader fills these while it reads the file.
    void SetEntries(uint16_t entryCount, std::vector<TMorphEntry> entries) {
        m_entryCount = entryCount;
        m_entries = std::move(entries);
    }

private:
    uint16_t m_entryCount = 0;
    int32_t m_language = 0;
    std::vector<TMorphEntry> m_entries;
};

// A counted handle to a morphology table.
class CMorphologyRef : public CCountedRef<CMorphology> {
public:
    CMorphologyRef() = default;
    // Makes the language's table (status kNoMemory when it cannot be made); a
    // non-zero status of the table moves into the handle.
    CMorphologyRef(CTableLoader* loader, int32_t language);

    // The table's answer (the list's count afterwards); 0 without a table,
    // which adds nothing.
    uint16_t Apply(const CStringDyn& word, uint8_t pofs, uint32_t features,
                   std::vector<TInflAttr>& attributes) const {
        return m_object ? m_object->Apply(word, pofs, features, attributes) : 0;
    }
    CStringDyn& FindText(CStringDyn& text, uint8_t pofs, uint8_t value) const {
        if (m_object) return m_object->FindText(text, pofs, value);
        text = CStringDyn();
        return text;
    }
    // The table's name for the entry of that part of speech and value; the
    // empty text without table.
    CStringDyn Lookup(int32_t pofs, int32_t value) const {
        CStringDyn text;
        return FindText(text, static_cast<uint8_t>(pofs), static_cast<uint8_t>(value));
    }
    CMorphology* Table() const { return m_object; }
};
