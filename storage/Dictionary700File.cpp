#include "storage/Dictionary700File.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "core/FileSystem.h"
#include "core/SoftCheck.h"
#include "platform/os/File.h"
#include "storage/TableError.h"
#include "storage/TableRecord.h"

using namespace Dict700Format;

namespace {

// Sought keys of this many characters or more may sort before the first key
// of the block that the shortened index keys lead to.
constexpr std::size_t kLongKey = 10;
// Bytes taken from the file per read.
constexpr uint16_t kReadChunk = 32768;

uint32_t Little(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

std::string_view View(const CStringDyn& text) {
    return {text.Data(), text.Length()};
}

// The search of the index levels and the key level over n sorted keys: the
// middle examined last, and whether the sought key sorted before it.
template <class KeyOf> int Search(int n, std::string_view sought, KeyOf keyOf, bool& before) {
    int low = 0;
    int high = n - 1;
    int middle = 0;
    before = false;
    while (low <= high) {
        middle = (low + high) / 2;
        const int c = CompareDict700Keys(sought, keyOf(middle));
        before = c < 0;
        if (c < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
            if (c == 0) high = middle;
        }
    }
    return middle;
}

// The greatest of n sorted index keys not above the sought one; 0 when the
// sought key sorts before them all.
template <class KeyOf> int GreatestNotAbove(int n, std::string_view sought, KeyOf keyOf) {
    bool before = false;
    const int middle = Search(n, sought, keyOf, before);
    return before && middle > 0 ? middle - 1 : middle;
}

// Reads bytes and nibbles from a bounded range of the file image.
class CNibbleReader {
public:
    CNibbleReader(const uint8_t* data, uint64_t at, uint64_t end) : m_data(data), m_at(at), m_end(end) {}
    bool Ok() const { return m_ok; }
    uint8_t Byte() {
        if (m_at >= m_end) {
            m_ok = false;
            return 0;
        }
        return m_data[m_at++];
    }
    // The byte after the last one taken (a half-read byte counts as taken).
    uint64_t Position() const { return m_at; }
    uint8_t Nibble() {
        if (m_pending) {
            m_pending = false;
            return m_low;
        }
        const uint8_t b = Byte();
        m_low = b & 0x0F;
        m_pending = true;
        return b >> 4;
    }

private:
    const uint8_t* m_data;
    uint64_t m_at;
    uint64_t m_end;
    bool m_ok = true;
    bool m_pending = false;
    uint8_t m_low = 0;
};

// Whether a header (of at least kHeaderSize bytes) begins with the version
// text of this format: "N.NN Dictionary" with other digits is another
// version of it, anything else is no such file.
EDict700Fault VersionFault(const uint8_t* h) {
    constexpr std::size_t versionLength = sizeof kVersion - 1;
    if (h[0] == versionLength && std::memcmp(h + 1, kVersion, versionLength) == 0)
        return EDict700Fault::None;
    constexpr std::string_view kName = " Dictionary";
    const bool ofTheFormat =
        h[0] == versionLength &&
        std::memcmp(h + 1 + versionLength - kName.size(), kName.data(), kName.size()) == 0;
    return ofTheFormat ? EDict700Fault::OtherVersion : EDict700Fault::Damaged;
}

// The numbers of a header that say where the parts of the file lie.
struct THeaderNumbers {
    uint32_t keyCount = 0;
    int n = 0;
    int middleBlocks = 0;
    uint64_t keyRegion = 0;
    uint64_t keyRegionSize = 0;
};

// Reads the numbers of a header and checks that they describe a file that
// is there in full, up to the end of the key region, in a file of `size`
// bytes.
EDict700Fault NumbersFault(const uint8_t* h, uint64_t size, THeaderNumbers& numbers) {
    numbers.keyCount = Little(h + kKeyCountOffset, 4);
    numbers.n = static_cast<int>(Little(h + kBlockSizeOffset, 2));
    numbers.middleBlocks = static_cast<int>(Little(h + kMiddleBlocksOffset, 2));
    numbers.keyRegionSize = Little(h + kKeyRegionSizeOffset, 4);
    const auto n = static_cast<uint64_t>(numbers.n);
    if (numbers.n < 1 || numbers.n > static_cast<int>(kMaxBlockSize) || numbers.middleBlocks < 1 ||
        numbers.middleBlocks > static_cast<int>(kMaxMiddleBlocks) || numbers.keyCount > n * n * n)
        return EDict700Fault::Damaged;
    const uint64_t middle = kHeaderSize + kTopEntrySize * n;
    numbers.keyRegion = middle + kMiddleEntrySize * n * static_cast<uint64_t>(numbers.middleBlocks);
    return numbers.keyRegion + numbers.keyRegionSize > size ? EDict700Fault::Damaged
                                                            : EDict700Fault::None;
}

} // namespace

// The copies of the files open in the process, by path, variant and the
// file's identity on disk. It holds them by weak reference: a copy lives
// while a reader holds it, and an entry whose copy is gone is dropped at
// the next visit.
class CDictionary700File::CRegistry {
public:
    struct TFileKey {
        std::string path;
        EDict700Variant variant = EDict700Variant::Data;
        os::FileIdentity identity;
        bool operator<(const TFileKey& other) const {
            return std::tie(path, variant, identity) <
                   std::tie(other.path, other.variant, other.identity);
        }
    };

    static CRegistry& Process() {
        static CRegistry registry;
        return registry;
    }

    // The copy of the file, when a reader holds one.
    std::shared_ptr<const TShared> Find(const TFileKey& key) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_copies.find(key);
        if (it == m_copies.end()) return nullptr;
        std::shared_ptr<const TShared> copy = it->second.lock();
        if (!copy) m_copies.erase(it);
        return copy;
    }

    // Publishes a copy just read and checked, and answers the one readers
    // are to use: a copy another reader published meanwhile wins, and this
    // one is dropped.
    std::shared_ptr<const TShared> Publish(const TFileKey& key, std::shared_ptr<const TShared> fresh) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::erase_if(m_copies, [](const auto& entry) { return entry.second.expired(); });
        std::weak_ptr<const TShared>& slot = m_copies[key];
        if (std::shared_ptr<const TShared> held = slot.lock()) return held;
        slot = fresh;
        return fresh;
    }

    std::size_t Held() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<std::size_t>(std::count_if(
            m_copies.begin(), m_copies.end(), [](const auto& entry) { return !entry.second.expired(); }));
    }

private:
    std::mutex m_mutex;
    std::map<TFileKey, std::weak_ptr<const TShared>> m_copies;
};

std::size_t CDictionary700File::SharedCopiesHeld() {
    return CRegistry::Process().Held();
}

CDictionary700File::TShared::~TShared() {
    if (!keyBlocks) return;
    for (std::size_t g = 0; g < middle.size(); ++g)
        delete keyBlocks[g].load(std::memory_order_relaxed);
}

const CDictionary700File::TKeyBlock& CDictionary700File::TShared::Publish(std::size_t g) const {
    auto fresh = std::make_unique<TKeyBlock>();
    if (!DecodeKeyBlock(middle[g].value, *fresh)) {
        fresh->damaged = true;
        fresh->keys = std::vector<TKey>();
    }
    // Decoding the same bytes gives the same block, so when another thread
    // published first its block serves and this one is dropped.
    const TKeyBlock* published = nullptr;
    if (keyBlocks[g].compare_exchange_strong(published, fresh.get(), std::memory_order_acq_rel,
                                             std::memory_order_acquire))
        return *fresh.release();
    return *published;
}

int CompareDict700Keys(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n != 0) {
        const int c = std::memcmp(a.data(), b.data(), n);
        if (c != 0) return c;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

CDictionary700File::CDictionary700File(const CStringDyn& path, CTableRecord* record,
                                       EDict700Variant variant)
    : m_variant(variant), m_path(path), m_record(record) {
    Open(variant);
}

CDictionary700File::~CDictionary700File() = default;

int16_t CDictionary700File::TakeStatus() {
    const int16_t status = m_status;
    m_status = DICT700_OK;
    return status;
}

bool CDictionary700File::Fail(int16_t status) {
    m_status = status;
    return false;
}

bool CDictionary700File::OpenFailed(EDict700Fault fault) {
    m_fault = fault;
    m_shared.reset();
    m_open = false;
    return Fail(DICT700_NOT_OPEN);
}

EDict700Fault CDictionary700File::CheckHeader(const CStringDyn& path) {
    std::unique_ptr<CBinaryFile> file = OpenFileRead(kDirBase, path);
    if (!file || file->Error() != 0) return EDict700Fault::Missing;
    const int32_t size = file->Size();
    if (file->Error() != 0) return EDict700Fault::Unreadable;
    if (size < static_cast<int32_t>(kHeaderSize)) return EDict700Fault::Damaged;
    uint8_t header[kHeaderSize];
    file->Seek(0);
    for (uint16_t at = 0; at < kHeaderSize;) {
        uint16_t got = 0;
        file->ReadSome(header + at, static_cast<uint16_t>(kHeaderSize - at), got);
        if (got == 0) return EDict700Fault::Unreadable;
        at = static_cast<uint16_t>(at + got);
    }
    if (const EDict700Fault fault = VersionFault(header); fault != EDict700Fault::None) return fault;
    THeaderNumbers numbers;
    return NumbersFault(header, static_cast<uint64_t>(size), numbers);
}

void CDictionary700File::Adopt(std::shared_ptr<const TShared> shared) {
    m_shared = std::move(shared);
    m_variant = m_shared->variant;
    m_keyCount = m_shared->keyCount;
    m_n = m_shared->n;
    m_title = CStringDyn::FromBytes(m_shared->title.data(), m_shared->title.size());
    m_abbreviations =
        CStringDyn::FromBytes(m_shared->abbreviations.data(), m_shared->abbreviations.size());
    m_cutShort = m_shared->cutShort;
    m_open = true;
    m_fault = EDict700Fault::None;
    m_status = DICT700_OK;
}

void CDictionary700File::Open(EDict700Variant variant) {
    m_status = DICT700_OK;
    std::unique_ptr<CBinaryFile> file = OpenFileRead(kDirBase, m_path);
    if (!file || file->Error() != 0) {
        OpenFailed(EDict700Fault::Missing);
        return;
    }
    const int32_t size = file->Size();
    if (file->Error() != 0 || size < static_cast<int32_t>(kHeaderSize)) {
        OpenFailed(file->Error() != 0 ? EDict700Fault::Unreadable : EDict700Fault::Damaged);
        return;
    }
    // A disk file is known by what its handle says of it, so that a file
    // replaced after the copy was read is never taken for it.
    CRegistry::TFileKey key;
    const bool shareable = file->GetHandle() >= 0 && os::IdentifyFile(file->GetHandle(), key.identity) &&
                           key.identity.size == size;
    if (shareable) {
        key.path.assign(file->Name().Data(), file->Name().Length());
        key.variant = variant;
        if (std::shared_ptr<const TShared> held = CRegistry::Process().Find(key)) {
            Adopt(std::move(held));
            return;
        }
    }
    auto fresh = std::make_shared<TShared>();
    std::vector<uint8_t>& bytes = fresh->bytes;
    bytes.resize(static_cast<std::size_t>(size));
    file->Seek(0);
    for (std::size_t at = 0; at < bytes.size();) {
        const auto want = static_cast<uint16_t>(std::min<std::size_t>(kReadChunk, bytes.size() - at));
        uint16_t got = 0;
        file->ReadSome(bytes.data() + at, want, got);
        if (got == 0 || (file->Error() != 0 && file->Error() != kFileErrRead)) {
            OpenFailed(EDict700Fault::Unreadable);
            return;
        }
        at += got;
    }
    file.reset();
    fresh->variant = variant;
    if (!CheckAndDerive(*fresh)) return;
    // The records follow the keys in their order, the last key's last, up
    // to the end of the file. A file cut short in its records (a copy that
    // stopped, a full disk) still serves the records before the cut; it is
    // marked, so that its owner can say that words are missing.
    fresh->cutShort = !fresh->EndsWithLastRecord();
    Adopt(shareable ? CRegistry::Process().Publish(key, std::move(fresh)) : std::move(fresh));
}

bool CDictionary700File::CheckAndDerive(TShared& d) {
    const std::vector<uint8_t>& bytes = d.bytes;
    const uint8_t* h = bytes.data();
    if (const EDict700Fault fault = VersionFault(h); fault != EDict700Fault::None)
        return OpenFailed(fault);
    const uint8_t titleLength = std::min<uint8_t>(h[kTitleOffset], kTitleSize - 1);
    d.title.assign(reinterpret_cast<const char*>(h + kTitleOffset + 1), titleLength);
    m_title = CStringDyn::FromBytes(d.title.data(), d.title.size());
    const auto* abbreviations = reinterpret_cast<const char*>(h + kAbbreviationsOffset);
    d.abbreviations.assign(abbreviations, strnlen(abbreviations, kAbbreviationsSize));
    m_abbreviations = CStringDyn::FromBytes(d.abbreviations.data(), d.abbreviations.size());
    std::memcpy(d.charTable, h + kCharTableOffset, kCharTableSize);

    // The header's numbers must describe a file that is there in full, up to
    // the end of the key region.
    THeaderNumbers numbers;
    const EDict700Fault fault = NumbersFault(h, bytes.size(), numbers);
    m_n = numbers.n;
    d.middleBlocks = numbers.middleBlocks;
    d.keyRegionSize = numbers.keyRegionSize;
    if (fault != EDict700Fault::None) return OpenFailed(fault);
    const auto n = static_cast<uint64_t>(m_n);
    m_keyCount = static_cast<int32_t>(numbers.keyCount);
    d.n = m_n;
    d.keyCount = m_keyCount;
    const uint64_t top = kHeaderSize;
    const uint64_t middle = top + kTopEntrySize * n;
    d.keyRegion = numbers.keyRegion;
    // Both index levels are read and checked now: every key field fits, every
    // block number names a middle block and every offset lies in the key region.
    const auto readEntry = [&](uint64_t at, TIndexEntry& entry, int valueBytes) {
        entry.length = bytes[at];
        if (entry.length > kMaxIndexKey) return false;
        std::memcpy(entry.text, &bytes[at + 1], entry.length);
        entry.value = Little(&bytes[at + kIndexKeyField], valueBytes);
        return true;
    };
    d.top.resize(m_n);
    for (int i = 0; i < m_n; ++i)
        if (!readEntry(top + kTopEntrySize * i, d.top[i], 1) ||
            d.top[i].value >= static_cast<uint32_t>(d.middleBlocks))
            return OpenFailed(EDict700Fault::Damaged);
    d.middle.resize(static_cast<std::size_t>(m_n) * d.middleBlocks);
    for (std::size_t i = 0; i < d.middle.size(); ++i)
        if (!readEntry(middle + kMiddleEntrySize * i, d.middle[i], 4) ||
            d.middle[i].value >= d.keyRegionSize)
            return OpenFailed(EDict700Fault::Damaged);
    d.keyBlocks = std::make_unique<std::atomic<const TKeyBlock*>[]>(d.middle.size());
    return true;
}

bool CDictionary700File::TShared::EndsWithLastRecord() const {
    const uint64_t records = keyRegion + keyRegionSize;
    if (keyCount == 0) return records == bytes.size();
    const int32_t ordinal = keyCount - 1;
    const int32_t square = n * n;
    const TIndexEntry& topEntry = top[ordinal / square];
    const TKeyBlock& block = Block(static_cast<std::size_t>(topEntry.value) * n + (ordinal % square) / n);
    if (block.damaged) return false;
    const TKey* key = &block.keys[ordinal % n];
    const uint64_t at = records + key->offset;
    if (at >= bytes.size()) return false;
    if (variant == EDict700Variant::Data) {
        // The length, then each character in one, two or four nibbles.
        CNibbleReader in(bytes.data(), at, bytes.size());
        const uint8_t first = in.Byte();
        uint32_t length = first;
        if (first & 0x80) length = in.Byte() * 128u + (first & 0x7F);
        for (uint32_t i = 0; i < length && in.Ok(); ++i)
            if (in.Nibble() == 15 && in.Nibble() == 15) {
                in.Nibble();
                in.Nibble();
            }
        return in.Ok() && in.Position() == bytes.size();
    }
    const auto* nul = static_cast<const uint8_t*>(
        std::memchr(bytes.data() + at, 0, static_cast<std::size_t>(bytes.size() - at)));
    return nul != nullptr && static_cast<uint64_t>(nul - bytes.data()) + 1 == bytes.size();
}

int32_t CDictionary700File::Ordinal(const TDict700Position& p) const {
    return (p.top * m_n + p.middle) * m_n + p.key;
}

bool CDictionary700File::Increment(TDict700Position& p) const {
    TDict700Position q = p;
    if (++q.key == m_n) {
        q.key = 0;
        if (++q.middle == m_n) {
            q.middle = 0;
            if (++q.top == m_n) return false;
        }
    }
    p = q;
    return true;
}

bool CDictionary700File::Decrement(TDict700Position& p) const {
    TDict700Position q = p;
    if (--q.key < 0) {
        q.key = static_cast<int16_t>(m_n - 1);
        if (--q.middle < 0) {
            q.middle = static_cast<int16_t>(m_n - 1);
            if (--q.top < 0) return false;
        }
    }
    p = q;
    return true;
}

bool CDictionary700File::TShared::DecodeKeyBlock(uint32_t offset, TKeyBlock& block) const {
    const uint64_t end = keyRegion + keyRegionSize;
    CNibbleReader in(bytes.data(), keyRegion + offset, end);
    uint32_t base = 0;
    if (variant == EDict700Variant::Index)
        for (int i = 0; i < 3; ++i)
            base |= static_cast<uint32_t>(in.Byte()) << (8 * i);
    block.keys.assign(n, TKey());
    TKey previous;
    previous.length = 1;
    previous.text[0] = ' ';
    for (TKey& key : block.keys) {
        const uint8_t length = in.Byte();
        const uint8_t shared = std::min(in.Byte(), length);
        if (!in.Ok() || length == 0 || length == 255 || length > kMaxKey) return false;
        key.length = length;
        for (uint8_t i = 0; i < shared; ++i)
            key.text[i] = i < previous.length ? previous.text[i] : '\0';
        for (uint8_t i = shared; i < length; ++i)
            key.text[i] = static_cast<char>(in.Byte());
        if (variant == EDict700Variant::Data) {
            for (int i = 0; i < 3; ++i)
                key.offset |= static_cast<uint32_t>(in.Byte()) << (8 * i);
        } else {
            const uint32_t low = in.Byte();
            key.offset = base + (low | static_cast<uint32_t>(in.Byte()) << 8);
        }
        if (!in.Ok()) return false;
        previous = key;
    }
    return true;
}

const CDictionary700File::TKeyBlock* CDictionary700File::BlockAt(const TDict700Position& p) {
    if (!QZ_CHECK(m_open && p.top >= 0 && p.top < m_n && p.middle >= 0 && p.middle < m_n &&
                  p.key >= 0 && p.key < m_n)) {
        Fail(DICT700_READ_ERROR);
        return nullptr;
    }
    const std::size_t g = static_cast<std::size_t>(m_shared->top[p.top].value) * m_n + p.middle;
    const TKeyBlock& block = m_shared->Block(g);
    if (block.damaged) {
        Fail(DICT700_MALFORMED);
        return nullptr;
    }
    return &block;
}

const CDictionary700File::TKey* CDictionary700File::KeyAt(const TDict700Position& p) {
    const TKeyBlock* block = BlockAt(p);
    return block ? &block->keys[p.key] : nullptr;
}

CStringDyn CDictionary700File::KeyTextAt(const TDict700Position& p) {
    const TKey* key = KeyAt(p);
    return key ? CStringDyn::FromBytes(key->text, key->length) : CStringDyn();
}

bool CDictionary700File::Normalise(TDict700Position& p) {
    const TKeyBlock* block = BlockAt(p);
    if (!block) return false;
    while (p.key > 0 && block->keys[p.key - 1].Text() == block->keys[p.key].Text())
        --p.key;
    // Past the last key lies only the filling: go back to the last key.
    const int32_t last = std::max(m_keyCount - 1, 0);
    if (Ordinal(p) > last) {
        const int32_t square = m_n * m_n;
        p.top = static_cast<int16_t>(last / square);
        p.middle = static_cast<int16_t>((last % square) / m_n);
        p.key = static_cast<int16_t>(last % m_n);
    }
    return true;
}

bool CDictionary700File::IsFirst(TDict700Position p) {
    if (m_keyCount == 0 || !Normalise(p)) return true;
    return p == TDict700Position();
}

bool CDictionary700File::IsLast(TDict700Position p) {
    if (m_keyCount == 0 || !Normalise(p)) return true;
    return Ordinal(p) >= m_keyCount - 1;
}

bool CDictionary700File::StepBackOverKey(TDict700Position& p) {
    const TKeyBlock* block = BlockAt(p);
    if (!block) return false;
    TDict700Position q = p;
    while (q.key > 0 && block->keys[q.key - 1].Text() == block->keys[q.key].Text())
        --q.key;
    if (!Decrement(q) || !BlockAt(q)) return false;
    p = q;
    return true;
}

bool CDictionary700File::Descend(std::string_view sought) {
    if (!m_open || m_keyCount == 0) return false;
    // A look-up often asks twice for the same key (whether it is there, then
    // its record): the position of the last descent still holds.
    if (m_descended && sought == m_lastSought) return true;
    m_descended = false;
    // An index level is filled up with copies of its last entry; a search
    // that ends on a copy is taken back to the entry itself, whose place is
    // the one the key order counts.
    const std::vector<TIndexEntry>& top = m_shared->top;
    const std::vector<TIndexEntry>& middle = m_shared->middle;
    int t = GreatestNotAbove(m_n, sought, [&](int i) { return top[i].Key(); });
    while (t > 0 && top[t - 1].value == top[t].value)
        --t;
    const std::size_t first = static_cast<std::size_t>(top[t].value) * m_n;
    int m = GreatestNotAbove(m_n, sought, [&](int i) { return middle[first + i].Key(); });
    while (m > 0 && middle[first + m - 1].value == middle[first + m].value)
        --m;
    TDict700Position p{static_cast<int16_t>(t), static_cast<int16_t>(m), 0};
    const TKeyBlock* block = BlockAt(p);
    if (!block) return false;
    bool before = false;
    p.key = static_cast<int16_t>(
        Search(m_n, sought, [&](int i) { return block->keys[i].Text(); }, before));
    // The index keys are shortened, so a long key can lead one block too far.
    if (sought.size() >= kLongKey && p.key == 0 && before) {
        TDict700Position q = p;
        while (StepBackOverKey(q)) {
            p = q;
            const TKey* reached = KeyAt(q);
            if (!reached || CompareDict700Keys(sought, reached->Text()) >= 0) break;
        }
    }
    if (!Normalise(p)) return false;
    m_position = p;
    m_lastSought.assign(sought);
    m_descended = true;
    return true;
}

bool CDictionary700File::HasKey(const CStringDyn& key) {
    if (!Descend(View(key))) return false;
    const TKey* at = KeyAt(m_position);
    return at && at->Text() == View(key);
}

bool CDictionary700File::ReadKeyRecord(const CStringDyn& key) {
    if (!Descend(View(key))) return false;
    const TKey* at = KeyAt(m_position);
    return at && ReadRecord(*at);
}

bool CDictionary700File::FindLongestPrefix(const CStringDyn& text, uint8_t& length) {
    // Every key that begins the text lies at or before the greatest key K not
    // above it, and is no longer than the part K shares with the text; so
    // each round looks again below that shared part, until a key begins the
    // text or nothing is shared.
    const std::string_view whole = View(text);
    std::string_view sought = whole;
    while (!sought.empty()) {
        if (!Descend(sought)) return false;
        TDict700Position p = m_position;
        const TKey* at = KeyAt(p);
        if (at && CompareDict700Keys(at->Text(), sought) > 0) {
            if (IsFirst(p) || !StepBackOverKey(p)) return false;
            at = KeyAt(p);
        }
        if (!at) return false;
        m_position = p;
        m_descended = false;
        const std::string_view key = at->Text();
        if (whole.substr(0, key.size()) == key) {
            if (!ReadRecord(*at)) return false;
            length = at->length;
            return true;
        }
        std::size_t shared = 0;
        while (shared < key.size() && shared < sought.size() && key[shared] == sought[shared])
            ++shared;
        sought = sought.substr(0, shared);
    }
    return false;
}

CStringDyn CDictionary700File::KeyAfter(const CStringDyn& key) {
    if (!Descend(View(key))) return CStringDyn();
    const TKey* at = KeyAt(m_position);
    if (!at) return CStringDyn();
    if (CompareDict700Keys(at->Text(), View(key)) > 0)
        return CStringDyn::FromBytes(at->text, at->length);
    TDict700Position p = m_position;
    if (IsLast(p) || !Increment(p)) return CStringDyn();
    return KeyTextAt(p);
}

CStringDyn CDictionary700File::KeyBefore(const CStringDyn& key) {
    if (!Descend(View(key))) return CStringDyn();
    const TKey* at = KeyAt(m_position);
    if (!at) return CStringDyn();
    if (CompareDict700Keys(View(key), at->Text()) > 0)
        return CStringDyn::FromBytes(at->text, at->length);
    TDict700Position p = m_position;
    if (IsFirst(p) || !Decrement(p)) return CStringDyn();
    return KeyTextAt(p);
}

CStringDyn CDictionary700File::KeyAtOrdinal(int32_t ordinal) {
    if (!m_open || ordinal < 0 || ordinal >= m_keyCount) return CStringDyn();
    const int32_t square = m_n * m_n;
    TDict700Position p;
    p.top = static_cast<int16_t>(ordinal / square);
    p.middle = static_cast<int16_t>((ordinal % square) / m_n);
    p.key = static_cast<int16_t>(ordinal % m_n);
    return KeyTextAt(p);
}

bool CDictionary700File::ReadAtPosition(const TDict700Position& position) {
    if (!m_open) return false;
    const TKey* at = KeyAt(position);
    if (!at) return false;
    m_position = position;
    m_descended = false;
    return ReadRecord(*at);
}

bool CDictionary700File::StepForward(TDict700Position& position) {
    return Step(position, true);
}

bool CDictionary700File::StepBackward(TDict700Position& position) {
    return Step(position, false);
}

bool CDictionary700File::Step(TDict700Position& position, bool forward) {
    if (!m_open || (forward ? IsLast(position) : IsFirst(position))) return false;
    TDict700Position p = position;
    if (!(forward ? Increment(p) : Decrement(p))) return false;
    position = p;
    return ReadAtPosition(position);
}

bool CDictionary700File::ReadDataText(uint64_t at, char*& out, uint32_t& length) {
    const std::vector<uint8_t>& bytes = m_shared->bytes;
    const uint8_t* charTable = m_shared->charTable;
    CNibbleReader in(bytes.data(), at, bytes.size());
    const uint8_t first = in.Byte();
    length = first;
    if (first & 0x80) length = in.Byte() * 128u + (first & 0x7F);
    if (!in.Ok()) return Fail(DICT700_READ_ERROR);
    // The length counts the terminating NUL, so it is at least 1.
    if (length == 0 || length > kMaxRecord) return Fail(DICT700_MALFORMED);
    out = m_record->Buffer(length);
    if (out == nullptr) return Fail(DICT700_READ_ERROR);
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t c = 0;
        const uint8_t v = in.Nibble();
        if (v < 15) {
            c = charTable[v];
        } else {
            const uint8_t w = in.Nibble();
            if (w < 15) {
                c = charTable[15 + w];
            } else {
                const uint8_t high = in.Nibble();
                c = static_cast<uint8_t>(high << 4 | in.Nibble());
            }
        }
        out[i] = static_cast<char>(c);
    }
    if (!in.Ok()) return Fail(DICT700_READ_ERROR);
    if (out[length - 1] != '\0') return Fail(DICT700_MALFORMED);
    return true;
}

bool CDictionary700File::ReadIndexText(uint64_t at, char*& out, uint32_t& length) {
    const std::vector<uint8_t>& bytes = m_shared->bytes;
    const uint64_t available = bytes.size() - at;
    const auto* start = bytes.data() + at;
    const auto* nul = static_cast<const uint8_t*>(
        std::memchr(start, 0, static_cast<std::size_t>(std::min<uint64_t>(available, kMaxRecord))));
    if (nul == nullptr) return Fail(available <= kMaxRecord ? DICT700_READ_ERROR : DICT700_MALFORMED);
    length = static_cast<uint32_t>(nul - start) + 1;
    out = m_record->Buffer(length);
    if (out == nullptr) return Fail(DICT700_READ_ERROR);
    std::memcpy(out, start, length);
    return true;
}

bool CDictionary700File::ReadRecord(const TKey& key) {
    if (!QZ_CHECK(m_record != nullptr)) return Fail(DICT700_READ_ERROR);
    const uint64_t at = m_shared->keyRegion + m_shared->keyRegionSize + key.offset;
    if (at >= m_shared->bytes.size()) return Fail(DICT700_READ_ERROR);
    m_record->Clear();
    char* text = nullptr;
    uint32_t length = 0;
    const bool read = m_variant == EDict700Variant::Data ? ReadDataText(at, text, length)
                                                         : ReadIndexText(at, text, length);
    if (!read) return false;
    text[length] = '\0';
    m_record->SetReadLength(length);
    m_record->SetKeyText(CStringDyn::FromBytes(key.text, key.length));
    m_record->AfterRead();
    if (m_record->TakeStatus() != 0) return Fail(DICT700_MALFORMED);
    return true;
}

int16_t TableStatusOfReader(int16_t readerStatus, EDict700Variant variant) {
    switch (readerStatus) {
    case DICT700_OK:
        return TBL_OK;
    case DICT700_READ_ERROR:
        return variant == EDict700Variant::Data ? TBL_CORRUPT_FILE : TBL_READ_ERROR;
    case DICT700_NOT_OPEN:
        return TBL_CANT_OPEN;
    case DICT700_MALFORMED:
        return TBL_CORRUPT_FILE;
    default:
        return readerStatus;
    }
}
