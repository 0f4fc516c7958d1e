#include "langmods/InflectionTableFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/StreamBase.h"

using namespace inflfile;

void TInflectionTables::SetBanner() {
    header[0] = kBannerLength;
    std::memcpy(header.data() + 1, kBanner, kBannerLength);
}

uint16_t TInflectionTables::ClassBase(uint8_t pofs) const {
    if (pofs >= kPofSCount) return 0;
    return GetU16(header.data() + kPofSBlockBase + kPofSBlockSize * pofs);
}

void TInflectionTables::SetClassBase(uint8_t pofs, uint16_t base) {
    if (pofs < kPofSCount) PutU16(header.data() + kPofSBlockBase + kPofSBlockSize * pofs, base);
}

std::string TInflectionTables::FormNames(uint8_t pofs) const {
    if (pofs >= kPofSCount) return std::string();
    const std::size_t at = kNamesOffset + std::size_t(kPofSBlockSize) * pofs;
    // The last block's names may not reach past the header.
    const std::size_t length = std::min<std::size_t>({header[at], kNamesMax, kHeaderSize - at - 1});
    return std::string(reinterpret_cast<const char*>(header.data() + at + 1), length);
}

void TInflectionTables::SetFormNames(uint8_t pofs, const std::string& names) {
    if (pofs >= kPofSCount) return;
    uint8_t* block = header.data() + kNamesOffset + std::size_t(kPofSBlockSize) * pofs;
    const std::size_t length = std::min<std::size_t>(names.size(), kNamesMax - 1);
    block[0] = static_cast<uint8_t>(length);
    std::memcpy(block + 1, names.data(), length);
}

TChangeRecord TInflectionTables::Change(uint16_t n) const {
    const uint8_t* raw = &changes[std::size_t(n) * kChangeSize];
    return {raw[0], raw[1], GetU16(raw + 2)};
}

void TInflectionTables::AddChange(const TChangeRecord& rule) {
    uint8_t raw[kChangeSize] = {rule.flags, rule.kind};
    PutU16(raw + 2, rule.ref);
    changes.insert(changes.end(), raw, raw + kChangeSize);
}

CStringDyn TInflectionTables::PoolText(uint16_t ref) const {
    const std::size_t offset = RefOffset(ref);
    const std::size_t length = RefLength(ref);
    if (offset + length > pool.size()) return CStringDyn();
    return CStringDyn::FromBytes(reinterpret_cast<const char*>(pool.data()) + offset, length);
}

namespace {

// The header's counts: where each stands and which member holds it.
struct TCountField {
    int offset;
    uint16_t TInflectionTables::*count;
};
constexpr TCountField kCounts[] = {
    {kClassCountOffset, &TInflectionTables::classCount},
    {kIndexCountOffset, &TInflectionTables::indexCount},
    {kRowCountOffset, &TInflectionTables::rowCount},
    {kEndingCountOffset, &TInflectionTables::endingCount},
    {kChangeCountOffset, &TInflectionTables::changeCount},
    {kPoolSizeOffset, &TInflectionTables::poolSize},
    {kSpareCountOffset, &TInflectionTables::spareCount},
    {kGuessCountOffset, &TInflectionTables::guessCount},
};

// The banner at the start of a header: this program's, one of another
// version (it names the tables), or none at all.
EInflectionRead BannerVerdict(const uint8_t* header) {
    if (header[0] == kBannerLength && std::memcmp(header + 1, kBanner, kBannerLength) == 0)
        return EInflectionRead::kOk;
    // A banner ends where the counts begin.
    const std::size_t length = std::min<std::size_t>(header[0], kClassCountOffset - 1);
    const std::string_view text(reinterpret_cast<const char*>(header + 1), length);
    return text.find(kBannerName) != std::string_view::npos ? EInflectionRead::kBannerMismatch
                                                           : EInflectionRead::kDamaged;
}

// Whether the header's counts are within what the format allows.
bool CountsFit(const TInflectionTables& t) {
    for (const TCountField& field : kCounts)
        if (t.*field.count > kMaxCount) return false;
    return t.poolSize <= kMaxPoolSize;
}

// The bytes of the sections A to G that the counts give.
std::size_t SectionBytes(const TInflectionTables& t) {
    return 2 * (std::size_t(t.classCount) + t.indexCount + std::size_t(t.rowCount) * kRowEntries +
                t.endingCount) +
           std::size_t(t.changeCount) * kChangeSize + t.poolSize +
           std::size_t(t.guessCount) * kGuessSize;
}

// Reads n bytes at a place of the file; false when fewer are there.
bool ReadAt(CBinaryFile& file, std::size_t position, uint8_t* out, std::size_t n) {
    file.ClearError();
    file.Seek(static_cast<int32_t>(position));
    std::size_t done = 0;
    while (file.Error() == kFileOk && done < n) {
        uint16_t got = 0;
        file.ReadSome(out + done, static_cast<uint16_t>(n - done), got);
        if (got == 0) break;
        done += got;
    }
    file.ClearError();
    return done == n;
}

// Reads the file's bytes into the tables; refuses to read past the end.
class CTableReader {
public:
    static constexpr bool kReading = true;
    CTableReader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Header(std::array<uint8_t, kHeaderSize>& header) {
        if (!Has(kHeaderSize)) return false;
        std::memcpy(header.data(), Take(kHeaderSize), kHeaderSize);
        return true;
    }
    // A number at a fixed place of the header, which starts the file.
    void Fixed(int offset, uint16_t& value) { value = GetU16(m_data + offset); }
    bool Word(uint16_t& value) {
        if (!Has(2)) return false;
        value = GetU16(Take(2));
        return true;
    }
    bool Words(std::vector<uint16_t>& out, std::size_t n) {
        if (!Has(n * 2)) return false;
        const uint8_t* p = Take(n * 2);
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i) out[i] = GetU16(p + 2 * i);
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out, std::size_t n) {
        if (!Has(n)) return false;
        const uint8_t* p = Take(n);
        out.assign(p, p + n);
        return true;
    }
    bool Has(std::size_t n) const { return m_size - m_pos >= n; }
    bool Masks(std::vector<CMorphMask>& masks, uint16_t count) {
        if (!Has(std::size_t(count) * kMaskRecordSize)) return false;
        masks.reserve(count);
        for (uint16_t i = 0; i < count; ++i) {
            const uint8_t* record = Take(kMaskRecordSize);
            CMorphMask mask(0);
            mask.SetBytes(record + 2, kMaskBytes);
            masks.push_back(mask);
        }
        return true;
    }

private:
    const uint8_t* Take(std::size_t n) {
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }

    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Writes the tables as the file's bytes.
class CTableWriter {
public:
    static constexpr bool kReading = false;
    explicit CTableWriter(std::vector<uint8_t>& bytes) : m_bytes(bytes) { m_bytes.clear(); }

    bool Header(const std::array<uint8_t, kHeaderSize>& header) {
        m_bytes.assign(header.begin(), header.end());
        return true;
    }
    void Fixed(int offset, uint16_t value) { PutU16(&m_bytes[std::size_t(offset)], value); }
    bool Word(uint16_t& value) {
        Put(value);
        return true;
    }
    // The first n entries; false when there are fewer.
    bool Words(const std::vector<uint16_t>& values, std::size_t n) {
        if (values.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i) Put(values[i]);
        return true;
    }
    bool Bytes(const std::vector<uint8_t>& values, std::size_t n) {
        if (values.size() < n) return false;
        m_bytes.insert(m_bytes.end(), values.begin(), values.begin() + std::ptrdiff_t(n));
        return true;
    }
    bool Masks(const std::vector<CMorphMask>& masks, uint16_t count) {
        if (masks.size() < count) return false;
        for (uint16_t i = 0; i < count; ++i) {
            uint8_t record[kMaskRecordSize] = {};
            masks[i].GetBytes(record + 2, kMaskBytes);
            m_bytes.insert(m_bytes.end(), record, record + kMaskRecordSize);
        }
        return true;
    }

private:
    void Put(uint16_t value) {
        m_bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    }

    std::vector<uint8_t>& m_bytes;
};

// The one layout of a table file, for both directions: the header with the
// banner and the counts, the sections A to G in order, then the count of
// class masks and one 27-byte record per mask (two spare bytes, 25 mask
// bytes). Reading checks the banner and that the counts are in range.
// Tables is TInflectionTables for reading and its const form for writing.
template <typename IO, typename Tables> EInflectionRead Transfer(IO& io, Tables& t) {
    if (!io.Header(t.header)) return EInflectionRead::kReadError;
    if constexpr (IO::kReading)
        if (const EInflectionRead banner = BannerVerdict(t.header.data());
            banner != EInflectionRead::kOk)
            return banner;
    for (const TCountField& field : kCounts) io.Fixed(field.offset, t.*field.count);
    if (!CountsFit(t)) return EInflectionRead::kDamaged;

    if (!io.Words(t.formBases, t.classCount) || !io.Words(t.formIndex, t.indexCount) ||
        !io.Words(t.rows, std::size_t(t.rowCount) * kRowEntries) ||
        !io.Words(t.endingRefs, t.endingCount) ||
        !io.Bytes(t.changes, std::size_t(t.changeCount) * kChangeSize) ||
        !io.Bytes(t.pool, t.poolSize) ||
        !io.Bytes(t.guessRules, std::size_t(t.guessCount) * kGuessSize))
        return EInflectionRead::kReadError;

    uint16_t maskCount = static_cast<uint16_t>(std::min<std::size_t>(t.classMasks.size(), kMaxCount));
    if (!io.Word(maskCount) || !io.Masks(t.classMasks, maskCount))
        return EInflectionRead::kReadError;
    return EInflectionRead::kOk;
}

bool RefFits(uint16_t ref, uint16_t poolSize) {
    return RefOffset(ref) + RefLength(ref) <= poolSize;
}

// An entry that names an item counted from 1, or none.
bool NumberFits(uint16_t value, uint16_t count) {
    return value == 0 || value == kNone || value <= count;
}

EInflectionRead Check(const TInflectionTables& t) {
    for (uint16_t base : t.formBases)
        if (base > t.indexCount) return EInflectionRead::kDamaged;
    for (uint16_t i = 0; i < t.indexCount; ++i) {
        const uint16_t row = t.formIndex[i];
        if (row != kNoRow && row != kNoForm && row > t.rowCount) return EInflectionRead::kDamaged;
    }
    const uint16_t mostRowOrRule = std::max(t.rowCount, t.changeCount);
    for (uint16_t r = 0; r < t.rowCount; ++r) {
        const uint16_t* row = &t.rows[std::size_t(r) * kRowEntries];
        if (!NumberFits(row[0], t.endingCount)) return EInflectionRead::kDamaged;
        for (int e = 1; e < kRowEntries - 1; ++e)
            if (!NumberFits(row[e], t.changeCount)) return EInflectionRead::kDamaged;
        // The last entry is read both as the bit-7 rule and as the fallback row.
        if (!NumberFits(row[kRowEntries - 1], mostRowOrRule)) return EInflectionRead::kDamaged;
    }
    for (uint16_t ref : t.endingRefs)
        if (!RefFits(ref, t.poolSize)) return EInflectionRead::kDamaged;
    for (uint16_t c = 0; c < t.changeCount; ++c) {
        const uint8_t* rule = &t.changes[std::size_t(c) * kChangeSize];
        if (rule[1] > t.endingCount) return EInflectionRead::kDamaged;
        if (!RefFits(GetU16(rule + 2), t.poolSize)) return EInflectionRead::kDamaged;
    }
    for (uint16_t g = 0; g < t.guessCount; ++g)
        if (t.guessRules[std::size_t(g) * kGuessSize] > 11) return EInflectionRead::kDamaged;
    return EInflectionRead::kOk;
}

} // namespace

EInflectionRead ParseInflectionTables(const uint8_t* data, std::size_t size,
                                      TInflectionTables& tables) {
    tables.Clear();
    TInflectionTables t;
    CTableReader in(data, size);
    const EInflectionRead read = Transfer(in, t);
    if (read != EInflectionRead::kOk) return read;
    // A form base may be followed by up to 24 mask bytes: spare entries of
    // "no row" keep every such look-up inside the index.
    t.formIndex.resize(std::size_t(t.indexCount) + kMaxMaskByte, kNoRow);
    const EInflectionRead verdict = Check(t);
    if (verdict == EInflectionRead::kOk) tables = std::move(t);
    return verdict;
}

bool WriteInflectionTables(const TInflectionTables& tables, std::vector<uint8_t>& bytes) {
    CTableWriter out(bytes);
    if (Transfer(out, tables) == EInflectionRead::kOk) return true;
    bytes.clear();
    return false;
}

EInflectionRead CheckInflectionTableFile(CBinaryFile& file) {
    // The banner and the counts.
    uint8_t lead[kGuessCountOffset + 2];
    if (!ReadAt(file, 0, lead, sizeof lead)) return EInflectionRead::kReadError;
    if (const EInflectionRead banner = BannerVerdict(lead); banner != EInflectionRead::kOk)
        return banner;
    TInflectionTables t;
    for (const TCountField& field : kCounts) t.*field.count = GetU16(lead + field.offset);
    if (!CountsFit(t)) return EInflectionRead::kDamaged;
    // The class masks' count where the sections end, and the masks.
    const std::size_t masksAt = std::size_t(kHeaderSize) + SectionBytes(t);
    uint8_t count[2];
    if (!ReadAt(file, masksAt, count, sizeof count)) return EInflectionRead::kReadError;
    const int32_t size = file.Size();
    if (size < 0 ||
        std::size_t(size) < masksAt + sizeof count + std::size_t(GetU16(count)) * kMaskRecordSize)
        return EInflectionRead::kReadError;
    return EInflectionRead::kOk;
}

EInflectionRead ReadInflectionTables(CBinaryFile& file, TInflectionTables& tables) {
    tables.Clear();
    // The largest table the format can describe is well under this.
    constexpr std::size_t kMaxFileSize = 4u << 20;
    std::vector<uint8_t> bytes;
    file.ClearError();
    file.Seek(0);
    if (file.Error() != kFileOk) return EInflectionRead::kReadError;
    uint8_t chunk[16384];
    for (;;) {
        uint16_t got = 0;
        file.ReadSome(chunk, sizeof(chunk), got);
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxFileSize) return EInflectionRead::kDamaged;
    }
    file.ClearError();
    return ParseInflectionTables(bytes.data(), bytes.size(), tables);
}
