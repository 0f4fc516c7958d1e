/*
 * Lays out and parses the bytes of an entry record. EncodeEntryRecord measures the record with
 * EntryRecordSize, checks it against the limits and only then writes through CWriter, which does
 * no checks of its own. DecodeEntryRecord reads through CReader, whose failure sticks, so one test
 * at the end covers the whole record. WordSize, the encoder's loop and ReadWord describe the same
 * field order and must change together. SettleEntryWords then turns the raw words into the list
 * that a reader of the entry sees.
 */
#include "storage/EntryRecordFormat.h"

#include <algorithm>
#include <cstring>

#include "core/CharTables.h"
#include "core/LangString.h"
#include "lang/LanguageTable.h"

namespace {

using namespace EntryRecordLimits;

// Part of speech of the placeholder word of a record without words ("NGrm").
constexpr uint8_t kPlaceholderPofS = 17;
// Bytes before the first word: key length, 40 key bytes, word count.
constexpr std::size_t kFullHeader = 42;
// Bytes before the first word in the compact form: total length, word count.
constexpr std::size_t kCompactHeader = 3;
// Bytes that close each word of the full form: written as zeros, skipped on reading.
constexpr std::size_t kReserved = 7;

// Both WordSize and CWriter::Counted go through this cut, so the measured size matches the bytes
// written: a text of 300 bytes counts and is stored as 255.
uint16_t Cut(const CStringDyn& text) {
    return std::min<uint16_t>(text.Length(), MaxText);
}

// The constants cover the fixed bytes: 3 for the root's length, pofs and formCode; 2 for the
// inflection's length and dictByte; 4 for the attribute length and the integer count. A word with
// empty texts takes 11 bytes in the compact form and 28 in the full form.
std::size_t WordSize(EEntryRecordForm form, const TEntryRecordWord& w) {
    std::size_t n = Cut(w.root) + 3u + Cut(w.inflection) + 2u + w.attributes.Length() + 4u +
                    Cut(w.extra) + 1u + Cut(w.note) + 1u;
    if (form == EEntryRecordForm::Full) n += 5u + Cut(w.fileText) + 1u + 4u + kReserved;
    return n;
}

// Writes into a buffer whose size the caller has already checked.
class CWriter {
public:
    explicit CWriter(char* out) : m_out(out) {}
    void Byte(uint8_t b) { m_out[m_pos++] = static_cast<char>(b); }
    // Low byte first: 300 is written as 44, then 1.
    void Short(uint16_t v) {
        Byte(static_cast<uint8_t>(v & 0xFF));
        Byte(static_cast<uint8_t>(v >> 8));
    }
    void Long(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Bytes(const char* p, std::size_t n) {
        // memcpy requires valid pointers even for 0 bytes, so an empty text must not reach it.
        if (n != 0) std::memcpy(m_out + m_pos, p, n);
        m_pos += n;
    }
    void Zeros(std::size_t n) {
        std::memset(m_out + m_pos, 0, n);
        m_pos += n;
    }
    // A length byte and at most 255 bytes of the text.
    void Counted(const CStringDyn& text) {
        const uint16_t n = Cut(text);
        Byte(static_cast<uint8_t>(n));
        Bytes(text.Data(), n);
    }
    // Overwrites two bytes already written and leaves the position where it is.
    void Poke(std::size_t at, uint16_t v) {
        m_out[at] = static_cast<char>(v & 0xFF);
        m_out[at + 1] = static_cast<char>(v >> 8);
    }
    std::size_t Position() const { return m_pos; }

private:
    char* m_out;
    std::size_t m_pos = 0;
};

// Reads within the n bytes of a record; every read past the end fails and
// leaves the reader failed.
class CReader {
public:
    CReader(const char* data, std::size_t n) : m_data(data), m_size(n) {}
    // m_pos never exceeds m_size, so the subtraction cannot wrap, and a huge k cannot overflow as
    // it could in m_pos + k.
    bool Has(std::size_t k) const { return m_ok && k <= m_size - m_pos; }
    bool Ok() const { return m_ok; }
    std::size_t Position() const { return m_pos; }
    void Seek(std::size_t at) {
        if (at > m_size)
            m_ok = false;
        else
            m_pos = at;
    }
    // After a failure Has stays false, so later reads give 0, null or an empty text and callers
    // need not test each one.
    uint8_t Byte() {
        if (!Has(1)) {
            m_ok = false;
            return 0;
        }
        return static_cast<uint8_t>(m_data[m_pos++]);
    }
    uint16_t Short() {
        // Two statements fix the order of the reads; within one expression it would be
        // unspecified.
        const uint8_t lo = Byte();
        const uint8_t hi = Byte();
        return static_cast<uint16_t>(lo | (hi << 8));
    }
    int32_t Long() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    const char* Skip(std::size_t k) {
        if (!Has(k)) {
            m_ok = false;
            return nullptr;
        }
        const char* p = m_data + m_pos;
        m_pos += k;
        return p;
    }
    CStringDyn Text(std::size_t k) {
        const char* p = Skip(k);
        return p ? CStringDyn::FromBytes(p, k) : CStringDyn();
    }
    CStringDyn Counted() { return Text(Byte()); }

private:
    const char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

void ReadWord(EEntryRecordForm form, CReader& in, TEntryRecordWord& w) {
    w.root = in.Counted();
    w.pofs = in.Byte();
    w.formCode = in.Byte();
    w.inflection = in.Counted();
    const uint8_t dictByte = in.Byte();
    // The byte is read in both forms to keep the position right, but only the full form keeps its
    // value.
    if (form == EEntryRecordForm::Full) w.dictByte = dictByte;
    // The attribute text ends at its first NUL; the stored length says where
    // the next field begins.
    const uint16_t attrLength = in.Short();
    if (const char* p = in.Skip(attrLength)) {
        // With a stored length of 10 and a NUL at offset 4, the text is 4 bytes long while the
        // reader has moved on by 10.
        const void* nul = std::memchr(p, 0, attrLength);
        const std::size_t n = nul ? static_cast<const char*>(nul) - p : attrLength;
        w.attributes = CStringDyn::FromBytes(p, n);
    }
    const uint16_t ints = in.Short();
    // Each integer takes 4 bytes, so a count of 3 skips 12; the values are not kept.
    in.Skip(4u * ints);
    w.extra = in.Counted();
    w.note = in.Counted();
    if (form == EEntryRecordForm::Compact) return;
    // The bytes read without being kept here are those the encoder writes as 0, 1 and 1 around the
    // two codes.
    in.Byte();
    in.Byte();
    w.codeA = static_cast<char>(in.Byte());
    in.Byte();
    w.codeB = static_cast<char>(in.Byte());
    w.fileText = in.Counted();
    w.fileValue = in.Long();
    in.Skip(kReserved);
}

bool IsStarInflection(const CStringDyn& inflection) {
    // Trims a copy, so the word's own inflection keeps its blanks.
    CStringDyn t = inflection;
    t.TrimRight(' ');
    return t == "*";
}

bool StartsLowerCase(const CStringDyn& root) {
    if (root.IsEmpty()) return false;
    // Without the cast a character above 127 could give a negative index where char is signed.
    const auto c = static_cast<unsigned char>(root[0]);
    return UpperCaseMap[c] != c;
}

} // namespace

CStringDyn FoldedEntryKey(const CStringDyn& root, int32_t language) {
    CLangString folded(root, language);
    folded.StripAccents();
    folded.ToUpper();
    CStringDyn key(static_cast<const CStringDyn&>(folded));
    // Cut last, because stripping accents can lengthen the text: a German root of 40 characters
    // with one umlaut folds to 41 and loses its last.
    if (key.Length() > MaxKey) key.KeepMid(0, MaxKey);
    return key;
}

// "Haus" and "Hauptmann" share 3; the shorter length bounds the loop, so an empty text gives 0.
uint16_t SharedPrefixLength(const CStringDyn& a, const CStringDyn& b) {
    const uint16_t n = std::min(a.Length(), b.Length());
    uint16_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

std::size_t EntryRecordSize(EEntryRecordForm form, const std::vector<TEntryRecordWord>& words,
                            std::size_t trailerLength) {
    // Without words or trailer this gives 44 bytes for the full form (42 and a 2-byte trailer
    // length) and 4 for the compact one (3 and the closing 0).
    std::size_t n =
        form == EEntryRecordForm::Full ? kFullHeader + 2u + trailerLength : kCompactHeader + 1u;
    for (const TEntryRecordWord& w : words)
        n += WordSize(form, w);
    return n;
}

std::size_t EncodeEntryRecord(EEntryRecordForm form, const CStringDyn& key,
                              const std::vector<TEntryRecordWord>& words, char* out,
                              std::size_t capacity) {
    if (words.size() > MaxWords) return 0;
    const std::size_t size = EntryRecordSize(form, words, 0);
    // All refusals come before the first byte is written, so out is untouched when the answer is
    // 0.
    if (size > MaxRecord || size > capacity || out == nullptr) return 0;

    CWriter o(out);
    if (form == EEntryRecordForm::Full) {
        const uint16_t keyLength = std::min<uint16_t>(key.Length(), MaxKey);
        o.Byte(static_cast<uint8_t>(keyLength));
        o.Bytes(key.Data(), keyLength);
        // Padding the key to 40 bytes keeps the word count at offset 41 and the first word at 42,
        // whatever the key's length.
        o.Zeros(MaxKey - keyLength);
    } else {
        o.Short(0); // the total length, filled in at the end
    }
    o.Byte(static_cast<uint8_t>(words.size()));
    for (const TEntryRecordWord& w : words) {
        o.Counted(w.root);
        o.Byte(w.pofs);
        o.Byte(w.formCode);
        o.Counted(w.inflection);
        o.Byte(w.dictByte);
        // The attribute text is stored whole behind a 16-bit length, unlike the texts that Counted
        // cuts at 255.
        o.Short(w.attributes.Length());
        o.Bytes(w.attributes.Data(), w.attributes.Length());
        o.Short(0); // the integer list is written empty
        o.Counted(w.extra);
        o.Counted(w.note);
        if (form == EEntryRecordForm::Compact) continue;
        o.Byte(0);
        o.Byte(1);
        o.Byte(static_cast<uint8_t>(w.codeA));
        o.Byte(1);
        o.Byte(static_cast<uint8_t>(w.codeB));
        o.Counted(w.fileText);
        o.Long(w.fileValue);
        o.Zeros(kReserved);
    }
    if (form == EEntryRecordForm::Full) {
        o.Short(0); // no trailer is written
    } else {
        o.Byte(0);
        // Comes after the closing 0 so that the total includes it; the size check above ensures
        // that it fits 16 bits.
        o.Poke(0, static_cast<uint16_t>(o.Position()));
    }
    return o.Position();
}

bool DecodeEntryRecord(EEntryRecordForm form, const char* data, std::size_t n,
                       TEntryRecordImage& image) {
    image = TEntryRecordImage();
    // Null data becomes an empty record, on which the first read fails.
    CReader in(data ? data : "", data ? n : 0);
    std::size_t count = 0;
    if (form == EEntryRecordForm::Full) {
        const uint8_t keyLength = std::min<uint8_t>(in.Byte(), MaxKey);
        image.key = in.Text(keyLength);
        // Passes over the padding: a key of 5 bytes ends at offset 6, but the word count is at 41.
        in.Seek(1u + MaxKey);
        count = in.Byte();
    } else {
        // The stored total length bounds the record when it is the shorter.
        const uint16_t total = in.Short();
        // The new reader starts at offset 0 again and so has to skip the 2 length bytes. A total
        // larger than n is ignored, and n remains the bound.
        if (in.Ok() && total < n) {
            in = CReader(data, total);
            in.Skip(2);
        }
        count = in.Byte();
    }
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        TEntryRecordWord w;
        ReadWord(form, in, w);
        image.words.push_back(w);
    }
    if (form == EEntryRecordForm::Full) {
        const uint16_t trailerLength = in.Short();
        // The stored length moves the reader, the limit only the copy: of a 300-byte trailer all
        // is skipped and the first 200 bytes are kept.
        if (const char* p = in.Skip(trailerLength))
            image.trailer.assign(p, p + std::min<std::size_t>(trailerLength, MaxTrailer));
    } else {
        in.Byte(); // the closing 0
    }
    // Words read before the failure are discarded too, so a caller does not get part of a record.
    if (!in.Ok()) {
        image = TEntryRecordImage();
        return false;
    }
    return true;
}

void SettleEntryWords(EEntryRecordForm form, const CStringDyn& key, int32_t sourceLanguage,
                      std::vector<TEntryRecordWord>& words) {
    if (words.empty()) {
        TEntryRecordWord w;
        w.root = form == EEntryRecordForm::Full ? key : CStringDyn("???");
        w.pofs = kPlaceholderPofS;
        w.inflection = " ";
        words.push_back(w);
        return;
    }
    std::vector<TEntryRecordWord> kept;
    kept.reserve(words.size());
    for (TEntryRecordWord& w : words) {
        if (w.inflection.IsEmpty()) w.inflection = " ";
        uint16_t bracket = 0;
        // The cut has to precede the star test: "* [x]" becomes "* ", which then counts as a star
        // inflection and is dropped from a full record.
        if (w.inflection.FindChar('[', bracket)) w.inflection.KeepMid(0, bracket);
        if (form == EEntryRecordForm::Full && IsStarInflection(w.inflection)) continue;
        kept.push_back(w);
    }
    words.swap(kept);
    OrderEntryWords(sourceLanguage, words);
}

void OrderEntryWords(int32_t sourceLanguage, std::vector<TEntryRecordWord>& words) {
    // Words for which the test is true move to the front: in German "Haus" goes before "USA",
    // elsewhere "polish" before "Polish". A plain partition could shuffle words within a group,
    // and with them the first word, from which CEntryCodec::KeyText takes the key.
    std::stable_partition(words.begin(), words.end(), [&](const TEntryRecordWord& w) {
        if (sourceLanguage == LangGerman) return !(w.root.UpperCopy() == w.root);
        return StartsLowerCase(w.root);
    });
}
