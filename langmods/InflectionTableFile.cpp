#include "langmods/InflectionTableFile.h"

#include <algorithm>
#include <cstring>

#include "core/StreamBase.h"

using namespace inflfile;

uint16_t TInflectionTables::ClassBase(uint8_t pofs) const {
    if (pofs >= kPofSCount) return 0;
    return GetU16(header.data() + kPofSBlockBase + kPofSBlockSize * pofs);
}

CStringDyn TInflectionTables::PoolText(uint16_t ref) const {
    const std::size_t offset = RefOffset(ref);
    const std::size_t length = RefLength(ref);
    if (offset + length > pool.size()) return CStringDyn();
    return CStringDyn::FromBytes(reinterpret_cast<const char*>(pool.data()) + offset, length);
}

namespace {

// A cursor over the file's bytes that refuses to read past the end.
class CByteCursor {
public:
    CByteCursor(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Has(std::size_t n) const { return m_size - m_pos >= n; }
    const uint8_t* Take(std::size_t n) {
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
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

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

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
    CByteCursor in(data, size);
    if (!in.Has(kHeaderSize)) return EInflectionRead::kReadError;
    std::memcpy(t.header.data(), in.Take(kHeaderSize), kHeaderSize);
    if (t.header[0] != kBannerLength || std::memcmp(t.header.data() + 1, kBanner, kBannerLength) != 0)
        return EInflectionRead::kBannerMismatch;

    const uint8_t* h = t.header.data();
    t.classCount = GetU16(h + kClassCountOffset);
    t.indexCount = GetU16(h + kIndexCountOffset);
    t.rowCount = GetU16(h + kRowCountOffset);
    t.endingCount = GetU16(h + kEndingCountOffset);
    t.changeCount = GetU16(h + kChangeCountOffset);
    t.poolSize = GetU16(h + kPoolSizeOffset);
    t.spareCount = GetU16(h + kSpareCountOffset);
    t.guessCount = GetU16(h + kGuessCountOffset);
    for (uint16_t count : {t.classCount, t.indexCount, t.rowCount, t.endingCount, t.changeCount,
                           t.poolSize, t.spareCount, t.guessCount})
        if (count > kMaxCount) return EInflectionRead::kDamaged;
    if (t.poolSize > kMaxPoolSize) return EInflectionRead::kDamaged;

    if (!in.Words(t.formBases, t.classCount) || !in.Words(t.formIndex, t.indexCount) ||
        !in.Words(t.rows, std::size_t(t.rowCount) * kRowEntries) ||
        !in.Words(t.endingRefs, t.endingCount) ||
        !in.Bytes(t.changes, std::size_t(t.changeCount) * kChangeSize) ||
        !in.Bytes(t.pool, t.poolSize) ||
        !in.Bytes(t.guessRules, std::size_t(t.guessCount) * kGuessSize))
        return EInflectionRead::kReadError;
    // A form base may be followed by up to 24 mask bytes: spare entries of
    // "no row" keep every such look-up inside the index.
    t.formIndex.resize(std::size_t(t.indexCount) + kMaxMaskByte, kNoRow);

    if (!in.Has(2)) return EInflectionRead::kReadError;
    const uint16_t maskCount = GetU16(in.Take(2));
    if (!in.Has(std::size_t(maskCount) * kMaskRecordSize)) return EInflectionRead::kReadError;
    t.classMasks.reserve(maskCount);
    for (uint16_t i = 0; i < maskCount; ++i) {
        const uint8_t* record = in.Take(kMaskRecordSize);
        CMorphMask mask(0);
        mask.SetBytes(record + 2, kMaskBytes);
        t.classMasks.push_back(mask);
    }

    const EInflectionRead verdict = Check(t);
    if (verdict == EInflectionRead::kOk) tables = std::move(t);
    return verdict;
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
