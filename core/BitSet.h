#pragma once

#include <cstdint>

// A fixed number of bits over a body shared among copies; a change to a
// shared body first takes a private copy. Without a body every bit is 0.
class CBitSet {
public:
    explicit CBitSet(uint16_t bits);
    CBitSet(const CBitSet& other);
    CBitSet& operator=(const CBitSet& other);
    virtual ~CBitSet();

    void Release();
    void Clear() { Release(); }
    bool IsNull() const { return m_body == nullptr; }
    bool IsZero() const;

    void Set(uint32_t bit, bool value);
    bool Test(uint32_t bit) const;

    CBitSet& operator&=(const CBitSet& other);
    CBitSet& operator|=(const CBitSet& other);
    bool operator==(const CBitSet& other) const;

    void SetBytes(const uint8_t* source, uint32_t n);
    void GetBytes(uint8_t* destination, uint32_t n) const;
    void MakeUnique();

    int16_t Status() const { return m_status; }
    uint16_t BitCount() const { return m_bits; }
    uint16_t ByteCount() const { return static_cast<uint16_t>((m_bits + 7) / 8); }

protected:
    // The object stream saves and restores the fields as they are.
    friend class CObjStream;

    struct Body {
        uint32_t refs;
        uint16_t bits;
        uint16_t bytes;
        uint8_t data[1];
    };
    static Body* NewBody(uint16_t bits);
    // Byte i of the body; callers check the range and the body first.
    uint8_t* BodyBytes() { return m_body->data; }
    const uint8_t* BodyBytes() const { return m_body->data; }
    uint16_t BodyByteCount() const { return m_body ? m_body->bytes : 0; }

    int16_t m_status = 0;
    uint16_t m_bits = 0;
    Body* m_body = nullptr;
};

// True when every bit set in b is also set in a.
bool BitSetIncludes(CBitSet a, CBitSet b);

// A bit set read as N byte masks: byte i holds the 8 flags of entry i.
class CMaskVector : public CBitSet {
public:
    explicit CMaskVector(uint16_t n) : CBitSet(static_cast<uint16_t>(n * 8)) {}
    CMaskVector(const CMaskVector& other) = default;
    CMaskVector& operator=(const CMaskVector& other);
    ~CMaskVector() override = default;

    bool TestMask(uint32_t i, uint8_t mask) const;
    void OrMask(uint32_t i, uint8_t mask);
    void AndMask(uint32_t i, uint8_t mask);
    void SetByte(uint32_t i, uint8_t value);
    uint8_t GetByte(uint32_t i) const;
    uint16_t Count() const { return BodyByteCount(); }
};

// The 32 lexical feature bits of a word.
class CFeatureSet : public CBitSet {
public:
    CFeatureSet() : CBitSet(32) {}
    explicit CFeatureSet(uint32_t mask);
    CFeatureSet(const CFeatureSet& other) : CBitSet(other) { m_status = other.m_status; }
    CFeatureSet& operator=(const CFeatureSet& other);
    ~CFeatureSet() override = default;

    void SetMask(uint32_t mask);
    bool Intersects(const CFeatureSet& other) const;
};

// Which inflected forms of a word apply: 25 byte masks (16 in the short variant).
class CMorphMask : public CMaskVector {
public:
    explicit CMorphMask(uint8_t fill);
    CMorphMask(uint8_t fill, uint8_t byte1, uint8_t byte9);
    CMorphMask(const CMorphMask& other) = default;
    CMorphMask& operator=(const CMorphMask& other);
    ~CMorphMask() override = default;
};
