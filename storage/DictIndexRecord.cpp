/*
 * Packs the word forms listed under a key into one NUL-terminated byte string and unpacks them
 * again. BeforeWrite gathers neighbouring items of equal text into groups, and AfterRead rebuilds
 * the item list from those groups. Both measure texts against m_key, so the key has to be set
 * before either runs, and to the same text for both. What cannot be encoded or decoded is reported
 * through the record's status.
 */
#include "storage/DictIndexRecord.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "storage/EntryRecordFormat.h"
#include "storage/TableError.h"

namespace {

// The longest run of items that one group's count byte holds.
constexpr uint32_t kMaxGroup = 255;

} // namespace

// Neither stored byte may be 0, since 0 ends the record. A zero low byte becomes 0xFF and flips
// bit 7 of the high byte; a zero high byte becomes 0xFF. Code 5 is stored as 05 FF, code 0x0100 as
// FF 81.
void EncodeIndexCode(uint16_t code, uint8_t& low, uint8_t& high) {
    low = static_cast<uint8_t>(code & 0xFF);
    high = static_cast<uint8_t>(code >> 8);
    if (low == 0) {
        low = 0xFF;
        high ^= 0x80;
    }
    if (high == 0) high = 0xFF;
}

uint16_t DecodeIndexCode(uint8_t low, uint8_t high) {
    if (high == 0xFF)
        high = 0;
    else if (high >= 0x80) {
        low = 0;
        high ^= 0x80;
    }
    return static_cast<uint16_t>(low | (high << 8));
}

const char* CDictIndexRecord::Data() {
    return Capacity() != 0 ? Buffer(0) : nullptr;
}

void CDictIndexRecord::Clear() {
    m_key = CStringDyn();
    m_items.RemoveAll();
}

void CDictIndexRecord::BeforeWrite() {
    // Stays 0 until the encoding is complete, so that a refused item leaves a record of no bytes.
    m_length = 0;
    std::string text;
    const uint32_t count = m_items.GetCount();
    for (uint32_t i = 0; i < count;) {
        const TTaggedText& first = m_items.GetAt(i);
        if (first.text.IsEmpty()) {
            ++i;
            continue;
        }
        uint8_t low = 0, high = 0;
        EncodeIndexCode(first.order, low, high);
        // The limit alone is not enough: 0x7F00 encodes to FF FF, which decodes to 0x00FF, so the
        // round trip is tried as well.
        if (first.order > MaxCode || DecodeIndexCode(low, high) != first.order) {
            SetStatus(TBL_BAD_WRITE_PARAMETERS);
            return;
        }
        if (!text.empty()) text += ',';
        const uint16_t p = SharedPrefixLength(first.text, m_key);
        const bool noTail = p == first.text.Length();
        // Adding one keeps the byte from being 0 when nothing is shared. Key ABC and text ABD
        // share 2 characters: prefix byte 3, then D with bit 7 set, 0xC4.
        text += static_cast<char>((p + 1) | (noTail ? 0x80 : 0));
        for (uint16_t k = p; k < first.text.Length(); ++k) {
            const auto c = static_cast<unsigned char>(first.text[k]);
            if (c >= 0x80) {
                SetStatus(TBL_BAD_WRITE_PARAMETERS);
                return;
            }
            text += static_cast<char>(k + 1 == first.text.Length() ? c | 0x80 : c);
        }
        text += static_cast<char>(low);
        text += static_cast<char>(high);
        // This item and the directly following ones of the same text.
        uint32_t end = i + 1;
        while (end < count && end - i < kMaxGroup &&
               m_items.GetAt(end).text.Compare(first.text, CompareExact) == CompareEqual)
            ++end;
        text += static_cast<char>(end - i);
        for (uint32_t k = i; k < end; ++k) {
            const TTaggedText& item = m_items.GetAt(k);
            if (item.tag1 > 31 || item.tag2 > 7 || (item.tag1 == 0 && item.tag2 == 0)) {
                SetStatus(TBL_BAD_WRITE_PARAMETERS);
                return;
            }
            text += static_cast<char>(item.tag1 * 8 + item.tag2);
        }
        i = end;
    }
    if (!FitLength(text.size() + 1, m_length)) return;
    char* buffer = Buffer(m_length);
    if (buffer == nullptr) {
        m_length = 0;
        return;
    }
    std::memcpy(buffer, text.c_str(), m_length);
}

void CDictIndexRecord::AfterRead() {
    m_items.RemoveAll();
    const auto* data = reinterpret_cast<const unsigned char*>(Capacity() != 0 ? Buffer(0) : "");
    const uint32_t n = Capacity() != 0 ? ReadLength() : 0;
    uint32_t pos = 0;
    const auto damaged = [&] {
        m_items.RemoveAll();
        SetStatus(TBL_CORRUPT_FILE);
    };
    while (pos < n && data[pos] != 0) {
        const uint8_t prefix = data[pos++];
        const uint16_t p = static_cast<uint16_t>((prefix & 0x7F) - 1);
        // A low part of 0 would wrap p to 65535.
        if ((prefix & 0x7F) == 0 || p > m_key.Length()) return damaged();
        TTaggedText item;
        item.text = m_key.Mid(0, p);
        if ((prefix & 0x80) == 0) {
            for (;;) {
                if (pos >= n || data[pos] == 0) return damaged();
                const uint8_t c = data[pos++];
                item.text.AppendChar(static_cast<char>(c & 0x7F));
                if (c >= 0x80) break;
            }
        }
        // pos is at most n here, so the unsigned difference cannot wrap.
        if (n - pos < 3) return damaged();
        item.order = DecodeIndexCode(data[pos], data[pos + 1]);
        const uint8_t count = data[pos + 2];
        pos += 3;
        if (n - pos < count) return damaged();
        for (uint8_t k = 0; k < count; ++k) {
            const uint8_t b = data[pos++];
            item.tag1 = b / 8;
            item.tag2 = b % 8;
            m_items.AddGrowing(item);
        }
        // Skips a single comma: the next prefix byte may itself be 44, the comma's value, for 43
        // shared characters.
        if (pos < n && data[pos] == ',') ++pos;
    }
}
