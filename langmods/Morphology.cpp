/*
 * Reads, writes and applies the entries of a ".MOD" table. ReadMorphologyBytes unpacks 56-byte
 * entries after CheckMorphologyHeader has accepted the sizes, and WriteMorphologyBytes lays them
 * out the same way. A CMorphology gets its entries from the loader in its constructor. Apply then
 * runs each entry through MatchEntry, which tests the part of speech, then the feature letters,
 * then the spelling tokens, and FindText goes the other way, from a value to its name.
 * CMorphologyRef makes a table, owns it and takes over its status.
 */
#include "langmods/Morphology.h"
#include "core/AllocFault.h"
#include "core/Status.h"

#include <new>

#include "lang/LanguageTable.h"
#include "langmods/TableLoader.h"

namespace {

constexpr size_t kHeaderSize = kMorphologyHeaderSize;
constexpr uint16_t kEndingMax = 11;

// Low byte first, as WriteMorphologyBytes stores it, whatever the byte order of the machine.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads a text stored as a length byte and its characters. A length byte above max is cut to max,
// so a damaged entry cannot make the read run into the next field.
CStringDyn Counted(const uint8_t* p, size_t max) {
    const size_t length = p[0] < max ? p[0] : max;
    return CStringDyn::FromBytes(reinterpret_cast<const char*>(p + 1), length);
}

// Text longer than max is cut. The bytes after a shorter text are not touched and stay zero only
// because the caller's buffer starts zeroed.
void PutCounted(uint8_t* p, const CStringDyn& text, size_t max) {
    const size_t length = text.Length() < max ? text.Length() : max;
    p[0] = static_cast<uint8_t>(length);
    for (size_t i = 0; i < length; ++i) p[1 + i] = static_cast<uint8_t>(text[uint16_t(i)]);
}

// The feature letters of the conditions, by part of speech.
struct TFeatureLetter {
    uint8_t pofs;
    char letter;
    uint32_t mask;
};
// Only part of speech 1 has letters, so a condition with a ":" never fits a word of another part
// of speech.
constexpr TFeatureLetter kFeatureLetters[] = {
    {1, 'M', 2048}, {1, 'F', 4096}, {1, 'N', 8192}, {1, 'Y', 16777216}};

bool IsSeparator(char c) { return c == ':' || c == ',' || c == ';'; }

// A condition without one of these characters puts no demand on the spelling. "-" is not among
// them, so a "-X" token alone leaves the spelling free.
bool HasOperator(const CStringDyn& condition) {
    for (const char c : {'+', '^', '!', '&', '='})
        if (condition.ContainsChar(c)) return true;
    return false;
}

// An ending of more than 11 characters counts as not matching: "+" and "=" then fail, while "&"
// holds.
bool EndsWithShort(const CStringDyn& word, const CStringDyn& ending) {
    return ending.Length() <= kEndingMax && word.EndsWith(ending);
}

// One token of a condition (without its separator): true when it holds.
bool TokenHolds(const CStringDyn& token, const CStringDyn& word) {
    if (token.IsEmpty()) return true;
    const CStringDyn x = token.Mid(1);
    switch (token[0]) {
    case '+':
    case '=':
        return EndsWithShort(word, x);
    // The word must not have this ending. "&S" is special and also refuses words whose last letter
    // is s, \xDF (sharp s) or z.
    case '&': {
        if (EndsWithShort(word, x)) return false;
        if (x == "S" && !word.IsEmpty()) {
            const char last = word[uint16_t(word.Length() - 1)];
            if (last == 's' || last == '\xDF' || last == 'z') return false;
        }
        return true;
    }
    // The text must be found at least three characters before the end of the word: in a word of 7
    // letters position 4 still fits and 5 does not. The sum is signed, so a word of 2 letters
    // gives -1 and no position fits.
    case '^': {
        uint16_t pos = 0;
        if (x.IsEmpty() || !word.Find(x, pos)) return false;
        return int(pos) <= int(word.Length()) - 3;
    }
    // Not a negation: the whole word must equal the text.
    case '!':
        return word == x;
    default: // "-X", "AND" and anything else put no condition
        return true;
    }
}

} // namespace

EMorphologyRead CheckMorphologyHeader(const uint8_t* header, size_t fileSize) {
    if (header == nullptr || fileSize < kHeaderSize) return EMorphologyRead::kDamaged;
    const uint16_t byteSize = U16(header + 2);
    // The size test above keeps this subtraction from wrapping below zero. Bytes after the last
    // entry are accepted, and the entry count in the header is not compared with the byte size.
    if (byteSize % TMorphEntry::kSize != 0 || fileSize - kHeaderSize < byteSize)
        return EMorphologyRead::kDamaged;
    return EMorphologyRead::kOk;
}

// Both outputs are emptied first, so a damaged file leaves no entries of an earlier read behind.
EMorphologyRead ReadMorphologyBytes(const uint8_t* data, size_t size, uint16_t& entryCount,
                                    std::vector<TMorphEntry>& entries) {
    entries.clear();
    entryCount = 0;
    if (CheckMorphologyHeader(data, size) != EMorphologyRead::kOk) return EMorphologyRead::kDamaged;
    const uint16_t count = U16(data);
    const uint16_t byteSize = U16(data + 2);
    // The byte size decides how many entries are read, 112 bytes giving 2; the header's own count
    // is only passed on.
    std::vector<TMorphEntry> read(byteSize / TMorphEntry::kSize);
    for (size_t i = 0; i < read.size(); ++i) {
        const uint8_t* p = data + kHeaderSize + i * TMorphEntry::kSize;
        read[i].pofs = p[0];
        read[i].value = p[2];
        read[i].name = Counted(p + 4, TMorphEntry::kNameMax);
        read[i].condition = Counted(p + 26, TMorphEntry::kConditionMax);
    }
    entryCount = count;
    entries = std::move(read);
    return EMorphologyRead::kOk;
}

// Both header fields have 16 bits, so the caller must keep to 1170 entries (65520 bytes);
// BuildMorphologyTable refuses more.
std::vector<uint8_t> WriteMorphologyBytes(const std::vector<TMorphEntry>& entries) {
    const size_t byteSize = entries.size() * TMorphEntry::kSize;
    std::vector<uint8_t> bytes(kHeaderSize + byteSize, 0);
    bytes[0] = static_cast<uint8_t>(entries.size() & 0xFF);
    bytes[1] = static_cast<uint8_t>(entries.size() >> 8);
    bytes[2] = static_cast<uint8_t>(byteSize & 0xFF);
    bytes[3] = static_cast<uint8_t>(byteSize >> 8);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* p = bytes.data() + kHeaderSize + i * TMorphEntry::kSize;
        p[0] = entries[i].pofs;
        p[2] = entries[i].value;
        // The name takes bytes 4 to 25 (length byte and 21 characters), the condition bytes 26 to
        // 55 (length byte and 29). These offsets must stay equal to those in ReadMorphologyBytes.
        PutCounted(p + 4, entries[i].name, TMorphEntry::kNameMax);
        PutCounted(p + 26, entries[i].condition, TMorphEntry::kConditionMax);
    }
    return bytes;
}

CStringDyn MorphologyTableName(int32_t language) {
    const CStringDyn shortName = GetLanguageShortName(language);
    if (shortName.IsEmpty()) return CStringDyn();
    return shortName + ".MOD";
}

// The loader fills this object while it is still being constructed. Without a loader that is ready
// the table stays empty and no status is set.
CMorphology::CMorphology(CTableLoader* loader, int32_t language) : m_language(language) {
    if (loader != nullptr && loader->IsReady()) {
        const int16_t status = loader->LoadMorphology(*this);
        // A missing file leaves an empty table; that is the loader's concern.
        if (status != 0 && status != CTableLoader::kNoFile) m_status = status;
    }
}

// When entries share part of speech and value, the one that stands first in the file wins.
CStringDyn& CMorphology::FindText(CStringDyn& text, uint8_t pofs, uint8_t value) const {
    text = CStringDyn();
    for (const TMorphEntry& entry : m_entries) {
        if (entry.pofs == pofs && entry.value == value) {
            text = entry.name;
            break;
        }
    }
    return text;
}

// The list is not cleared and duplicates are kept, so the answer also counts what the caller had
// in it before.
uint16_t CMorphology::Apply(const CStringDyn& word, uint8_t pofs, uint32_t features,
                            std::vector<TInflAttr>& attributes) const {
    for (const TMorphEntry& entry : m_entries)
        if (MatchEntry(entry, word, pofs, features)) attributes.push_back({entry.name, entry.value});
    return static_cast<uint16_t>(attributes.size());
}

// One letter that suits the word is enough. "M:+mann" with features 4096 fails, since M asks for
// bit 2048; "MF:" with the same features fits through F.
bool CMorphology::FeaturesFit(uint8_t pofs, uint32_t features, const CStringDyn& condition) {
    if (!condition.ContainsChar(':')) return true;
    for (const TFeatureLetter& letter : kFeatureLetters)
        if (letter.pofs == pofs && condition.ContainsChar(letter.letter) &&
            (features & letter.mask) != 0)
            return true;
    return false;
}

bool CMorphology::MatchEntry(const TMorphEntry& entry, const CStringDyn& word, uint8_t pofs,
                             uint32_t features) {
    if (entry.pofs != pofs) return false;
    if (!FeaturesFit(pofs, features, entry.condition)) return false;
    if (!HasOperator(entry.condition)) return true;
    const CStringDyn& condition = entry.condition;
    uint16_t start = 0;
    // Runs one step past the last character so that the final token, which has no separator, is
    // tested too. For "M:+mann" the token "M" ends at 1 and is passed over, then "+mann" ends at 7
    // and is compared with the word. Every spelling token must hold.
    for (uint16_t i = 0; i <= condition.Length(); ++i) {
        const bool end = i == condition.Length();
        if (!end && !IsSeparator(condition[i])) continue;
        // A token closed by ":" holds feature letters, which FeaturesFit has already judged.
        const bool featureToken = !end && condition[i] == ':';
        const CStringDyn token = condition.Mid(start, uint16_t(i - start));
        if (!featureToken && !TokenHolds(token, word)) return false;
        start = uint16_t(i + 1);
    }
    return true;
}

CMorphologyRef::CMorphologyRef(CTableLoader* loader, int32_t language) {
    CMorphology* table = new (qzfault::kMayFail) CMorphology(loader, language);
    if (table == nullptr) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    // The new table starts with this handle as its one owner.
    table->SetRefCount(1);
    m_object = table;
    // The handle keeps the table even when loading failed; the status is moved, not copied, so it
    // is reported in one place.
    if (table->Status() != 0) {
        m_status = table->Status();
        table->SetStatus(0);
    }
}
