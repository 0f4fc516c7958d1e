/*
 * Keeps sets of bits in reference-counted bodies that copies share until one of them is written. A
 * set without a body reads as all zeros, and the body is made only at the first write. Writers
 * call MakeUnique first and then check for a body, since a failed allocation leaves none. The
 * mask, feature and morph classes build on this storage with access by whole bytes or by a 32-bit
 * mask.
 */
#include "core/BitSet.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/Status.h"

namespace {

} // namespace

CBitSet::Body* CBitSet::NewBody(uint16_t bits) {
    // Rounds up to whole bytes: 25 bits take (25 + 7) / 8 = 4 bytes. calloc clears them, so a new
    // body equals the bodiless set it replaces.
    const uint16_t bytes = static_cast<uint16_t>((bits + 7) / 8);
    void* memory = std::calloc(1, offsetof(Body, data) + std::max<size_t>(bytes, 1));
    if (memory == nullptr)
        return nullptr;
    Body* body = static_cast<Body*>(memory);
    body->refs = 1;
    body->bits = bits;
    body->bytes = bytes;
    return body;
}

CBitSet::CBitSet(uint16_t bits) : m_bits(bits) {}

CBitSet::CBitSet(const CBitSet& other) : m_bits(other.m_bits), m_body(other.m_body) {
    if (m_body != nullptr)
        ++m_body->refs;
}

CBitSet& CBitSet::operator=(const CBitSet& other) {
    if (this == &other)
        return *this;
    if (other.m_body != nullptr)
        ++other.m_body->refs;
    Release();
    m_bits = other.m_bits;
    m_body = other.m_body;
    return *this;
}

CBitSet::~CBitSet() { Release(); }

// Gives up this set's share; the last holder frees the body, with free because NewBody took it
// from calloc. The width in m_bits stays, so a later write can make a new body.
void CBitSet::Release() {
    if (m_body != nullptr && --m_body->refs == 0)
        std::free(m_body);
    m_body = nullptr;
}

bool CBitSet::IsZero() const {
    if (m_body == nullptr)
        return true;
    for (uint16_t i = 0; i < m_body->bytes; ++i)
        if (m_body->data[i] != 0)
            return false;
    return true;
}

// Must run before any write to the body, or the change would show in every copy that shares it.
// When memory runs out the set is left without a body and reads as zeros, with the failure noted
// in the status.
void CBitSet::MakeUnique() {
    if (m_body == nullptr) {
        m_body = NewBody(m_bits);
        if (m_body == nullptr)
            m_status = qzstatus::kNoMemory;
        return;
    }
    if (m_body->refs < 2)
        return;
    Body* copy = NewBody(m_body->bits);
    if (copy != nullptr)
        std::memcpy(copy->data, m_body->data, m_body->bytes);
    else
        m_status = qzstatus::kNoMemory;
    // The old share is given up even when the copy failed. The count was at least 2, so another
    // holder remains and nothing has to be freed here.
    --m_body->refs;
    m_body = copy;
}

void CBitSet::Set(uint32_t bit, bool value) {
    MakeUnique();
    if (m_body == nullptr || bit >= m_bits || bit / 8 >= m_body->bytes)
        return;
    // Bits count from the low end of each byte: bit 10 is in byte 1 under mask 1 << 2 = 4.
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    if (value)
        m_body->data[bit / 8] |= mask;
    else
        m_body->data[bit / 8] &= static_cast<uint8_t>(~mask);
}

bool CBitSet::Test(uint32_t bit) const {
    if (m_body == nullptr || bit >= m_bits || bit / 8 >= m_body->bytes)
        return false;
    return (m_body->data[bit / 8] & (1u << (bit % 8))) != 0;
}

CBitSet& CBitSet::operator&=(const CBitSet& other) {
    if (other.m_body == nullptr) {
        Clear();
        return *this;
    }
    // A set without a body is already all zeros, so the intersection needs no allocation.
    if (m_body == nullptr)
        return *this;
    const CBitSet keep(other); // the other may be this set itself
    MakeUnique();
    if (m_body == nullptr)
        return *this;
    const uint16_t n = std::min(m_body->bytes, keep.m_body->bytes);
    for (uint16_t i = 0; i < n; ++i)
        m_body->data[i] &= keep.m_body->data[i];
    return *this;
}

// Without a body the other set has nothing to add. If this set has none, MakeUnique supplies a
// zeroed one to merge into.
CBitSet& CBitSet::operator|=(const CBitSet& other) {
    if (other.m_body == nullptr)
        return *this;
    // Holds the source body through MakeUnique, which may drop this set's share of the same body.
    const CBitSet keep(other);
    MakeUnique();
    if (m_body == nullptr)
        return *this;
    const uint16_t n = std::min(m_body->bytes, keep.m_body->bytes);
    for (uint16_t i = 0; i < n; ++i)
        m_body->data[i] |= keep.m_body->data[i];
    return *this;
}

// Sets of different widths are never equal. A shared body, or none on both sides, settles it
// without comparing bytes, and a missing body equals one whose bytes are all zero.
bool CBitSet::operator==(const CBitSet& other) const {
    if (m_bits != other.m_bits)
        return false;
    if (m_body == other.m_body)
        return true;
    if (m_body == nullptr || other.m_body == nullptr)
        return IsZero() && other.IsZero();
    const uint16_t n = std::min(m_body->bytes, other.m_body->bytes);
    return std::memcmp(m_body->data, other.m_body->data, n) == 0;
}

// Copies no more than the body holds; when n is smaller, the remaining bytes keep their values.
void CBitSet::SetBytes(const uint8_t* source, uint32_t n) {
    MakeUnique();
    if (m_body == nullptr || source == nullptr)
        return;
    std::memcpy(m_body->data, source, std::min<uint32_t>(n, m_body->bytes));
}

void CBitSet::GetBytes(uint8_t* destination, uint32_t n) const {
    if (destination == nullptr)
        return;
    // Bytes of the destination past the set's own size are left untouched, even if n is larger.
    const uint32_t count = std::min<uint32_t>(n, ByteCount());
    if (m_body == nullptr)
        std::memset(destination, 0, count);
    else
        std::memcpy(destination, m_body->data, std::min<uint32_t>(count, m_body->bytes));
}

// True when b has no bit outside a: with a = 0110 and b = 0010 the intersection is 0010, which
// equals b. Taking a copy of a leaves the caller's set unchanged.
bool BitSetIncludes(CBitSet a, CBitSet b) {
    CBitSet both(a);
    both &= b;
    return both == b;
}

// The base assignment takes over width and body but not the status, so that is copied separately.
CMaskVector& CMaskVector::operator=(const CMaskVector& other) {
    CBitSet::operator=(other);
    m_status = other.m_status;
    return *this;
}

// One common bit is enough: mask 6 matches a byte of 2. An index past the body gives false.
bool CMaskVector::TestMask(uint32_t i, uint8_t mask) const {
    return i < BodyByteCount() && (BodyBytes()[i] & mask) != 0;
}

void CMaskVector::OrMask(uint32_t i, uint8_t mask) {
    MakeUnique();
    if (i < BodyByteCount())
        BodyBytes()[i] |= mask;
}

void CMaskVector::AndMask(uint32_t i, uint8_t mask) {
    MakeUnique();
    if (i < BodyByteCount())
        BodyBytes()[i] &= mask;
}

void CMaskVector::SetByte(uint32_t i, uint8_t value) {
    MakeUnique();
    if (i < BodyByteCount())
        BodyBytes()[i] = value;
}

uint8_t CMaskVector::GetByte(uint32_t i) const {
    return i < BodyByteCount() ? BodyBytes()[i] : 0;
}

CFeatureSet::CFeatureSet(uint32_t mask) : CBitSet(32) { SetMask(mask); }

CFeatureSet& CFeatureSet::operator=(const CFeatureSet& other) {
    CBitSet::operator=(other);
    m_status = other.m_status;
    return *this;
}

void CFeatureSet::SetMask(uint32_t mask) {
    // The lowest byte goes first whatever the machine's byte order, so bit n of the mask is bit n
    // of the set: 0x100 sets byte 1 to 1, which is bit 8.
    const uint8_t bytes[4] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                              static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 24)};
    SetBytes(bytes, 4);
}

// Works on a copy, because &= would otherwise change this set.
bool CFeatureSet::Intersects(const CFeatureSet& other) const {
    CFeatureSet both(*this);
    both &= other;
    return !both.IsZero();
}

CMorphMask::CMorphMask(uint8_t fill) : CMaskVector(25) {
    if (fill != 0)
        for (uint32_t i = 0; i < 25; ++i)
            SetByte(i, fill);
}

CMorphMask::CMorphMask(uint8_t fill, uint8_t byte1, uint8_t byte9) : CMaskVector(16) {
    if (fill != 0)
        for (uint32_t i = 0; i < 16; ++i)
            SetByte(i, fill);
    // These two bytes are written after the fill so that they replace it.
    SetByte(1, byte1);
    SetByte(9, byte9);
}

CMorphMask& CMorphMask::operator=(const CMorphMask& other) {
    CMaskVector::operator=(other);
    return *this;
}
