/*
 * Collects dictionary entries and word forms, from direct calls or from a line-based text source,
 * and lays them out as the bytes of the data and index files. BuildData and BuildIndex encode what
 * was collected into one record per key, and BuildDictionary700File serves both variants from that
 * sorted map. It works from the bottom up: record texts first, then key blocks holding their
 * offsets, then the two index levels over those blocks. Failures come back as false with a message
 * for the user.
 */
#include "storage/Dictionary700Writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "core/CodeConvert.h"
#include "core/ToolFiles.h"
#include "storage/DictIndexRecord.h"

using namespace Dict700Format;

namespace {

// Appends the low bytes of the value and drops the rest silently, so callers bound the value
// first. 0x012345 in 3 bytes becomes 45 23 01.
void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites bytes in place without growing the vector, so the range must already exist; the
// header is sized before its fields are set.
void PokeLittle(std::vector<uint8_t>& out, std::size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 30 most frequent bytes of the texts, most frequent first (ties by
// value); bytes that never occur fill the table when fewer are used.
std::array<uint8_t, kCharTableSize> CharTable(const std::map<std::string, std::string>& records) {
    std::array<uint64_t, 256> counts{};
    for (const auto& [key, text] : records)
        for (unsigned char c : text)
            ++counts[c];
    std::array<int, 256> order{};
    for (int i = 0; i < 256; ++i)
        order[i] = i;
    // The stable sort starts from ascending byte values, which is what settles ties and gives
    // equal input the same table each time.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return counts[a] > counts[b]; });
    std::array<uint8_t, kCharTableSize> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(order[i]);
    return table;
}

// Writes nibbles, high half of each byte first.
class CNibbleWriter {
public:
    explicit CNibbleWriter(std::vector<uint8_t>& out) : m_out(out) {}
    // The first nibble of a pair adds a byte with an empty low half and the second fills it: 3
    // then 10 gives 0x3A. After an odd number of nibbles the last low half stays 0.
    void Nibble(uint8_t v) {
        if (m_half) {
            m_out.back() |= v & 0x0F;
        } else {
            m_out.push_back(static_cast<uint8_t>(v << 4));
        }
        m_half = !m_half;
    }

private:
    std::vector<uint8_t>& m_out;
    // True while the low half of the last byte is still free. Nothing else may append to the
    // vector in between, or the next nibble would land in the wrong byte.
    bool m_half = false;
};

// Writes the length, then a code per byte that is shorter the more frequent the byte: one nibble
// for table places 0 to 14, two for 15 to 29, four for the rest. Each text gets its own nibble
// writer, so a record starts on a whole byte and can be addressed by offset.
void EncodeDataText(const std::string& text, const std::array<uint8_t, kCharTableSize>& table,
                    std::vector<uint8_t>& out) {
    const auto length = static_cast<uint32_t>(text.size());
    if (length < 0x80) {
        out.push_back(static_cast<uint8_t>(length));
    } else {
        // From 128 on the length takes two bytes, the low seven bits with the top bit set and then
        // the rest: 300 becomes AC 02. The record limit of 16,384 gives 80 80, so the second byte
        // is enough.
        out.push_back(static_cast<uint8_t>(0x80 | (length & 0x7F)));
        out.push_back(static_cast<uint8_t>(length >> 7));
    }
    std::array<int, 256> code;
    code.fill(-1);
    // Running downwards lets the lowest place, and so the shortest code, win if a byte stood in
    // the table twice.
    for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i)
        code[table[i]] = i;
    CNibbleWriter nibbles(out);
    for (unsigned char c : text) {
        if (code[c] >= 0 && code[c] < 15) {
            nibbles.Nibble(static_cast<uint8_t>(code[c]));
        } else if (code[c] >= 15) {
            // Place 17 is written as 15, 2. The second nibble goes no higher than 14 here, which
            // leaves the pair 15, 15 free to announce a literal byte.
            nibbles.Nibble(15);
            nibbles.Nibble(static_cast<uint8_t>(code[c] - 15));
        } else {
            // A byte outside the table follows the pair 15, 15 as its two halves: 0x41 becomes F F
            // 4 1.
            nibbles.Nibble(15);
            nibbles.Nibble(15);
            nibbles.Nibble(c >> 4);
            nibbles.Nibble(c & 0x0F);
        }
    }
}

// A key field of an index level: a length byte and the first 11 characters.
void PutIndexKey(std::vector<uint8_t>& out, const std::string& key) {
    // Longer keys are cut, so blocks whose first keys agree in 11 characters get equal fields.
    // Shorter keys are padded with zeros to keep each field at 12 bytes.
    const std::size_t n = std::min<std::size_t>(key.size(), kMaxIndexKey);
    out.push_back(static_cast<uint8_t>(n));
    for (std::size_t i = 0; i < kMaxIndexKey; ++i)
        out.push_back(i < n ? static_cast<uint8_t>(key[i]) : 0);
}

std::size_t Shared(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

std::string Std(const CStringDyn& text) {
    return std::string(text.Data(), text.Length());
}


// Splits at the bars and trims each part. There is at least one field, and a closing bar adds an
// empty one: "a | b |" gives "a", "b" and "".
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        fields.push_back(TrimBlanks(text.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

// Accepts digits only, without sign or blanks. The limit of nine digits keeps the value within 32
// bits, so the conversion cannot throw. The value is also set when it exceeds the limit and the
// result is false.
bool Number(const std::string& text, uint32_t limit, uint32_t& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<uint32_t>(std::stoul(text));
    return value <= limit;
}

} // namespace

// The output is cleared at once and filled only after the last check has passed, so a false return
// leaves it empty.
bool BuildDictionary700File(const TDict700FileContent& content, std::vector<uint8_t>& out,
                            std::string& error) {
    out.clear();
    const std::size_t count = content.records.size();
    if (count == 0) {
        error = "the file has no keys";
        return false;
    }
    int n = content.blockSize;
    // Three levels of n entries reach n * n * n keys, so a block size of 0 picks the smallest n
    // from the minimum up that holds them all. For 1,001 keys, 10 is too small and 11 is enough.
    // If even the largest size falls short, the next check refuses the content.
    if (n == 0) {
        n = CDictionary700Writer::kMinBlockSize;
        while (static_cast<uint64_t>(n) * n * n < count && n < static_cast<int>(kMaxBlockSize))
            ++n;
    }
    if (n < 1 || n > static_cast<int>(kMaxBlockSize) ||
        static_cast<uint64_t>(n) * n * n < count) {
        error = "block size " + std::to_string(n) + " cannot hold " + std::to_string(count) + " keys";
        return false;
    }
    // The title field spends one of its 40 bytes on the length, leaving 39 characters.
    if (content.title.Length() >= kTitleSize) {
        error = "the title is longer than " + std::to_string(kTitleSize - 1) + " characters";
        return false;
    }
    // The list is stored without a length, so at least one zero byte of its field must remain to
    // end it.
    if (content.abbreviations.Length() >= kAbbreviationsSize) {
        error = "the abbreviation list is longer than " + std::to_string(kAbbreviationsSize - 1) +
                " characters";
        return false;
    }
    const bool data = content.variant == EDict700Variant::Data;
    const auto table = CharTable(content.records);

    // The record region, and each key's offset in it.
    std::vector<uint8_t> records;
    std::vector<std::pair<std::string, uint32_t>> keys;
    keys.reserve(count);
    for (const auto& [key, text] : content.records) {
        if (key.empty() || key.size() > kMaxKey) {
            error = "key \"" + key + "\" is not 1 to 40 characters long";
            return false;
        }
        // Index records are stored plain and end at their first NUL, so none may stand inside the
        // text. Data records carry their length and may contain more.
        if (text.empty() || text.size() > kMaxRecord || text.back() != '\0' ||
            (!data && text.find('\0') != text.size() - 1)) {
            error = "the record of \"" + key + "\" is not a text of 1 to 16,384 bytes ending in NUL";
            return false;
        }
        // Only the start of a record has to fit in 24 bits, so the last record may run past that
        // limit.
        if (records.size() > kMaxOffset24) {
            error = "the records pass the 24-bit offsets at \"" + key + "\"";
            return false;
        }
        keys.emplace_back(key, static_cast<uint32_t>(records.size()));
        if (data)
            EncodeDataText(text, table, records);
        else
            records.insert(records.end(), text.begin(), text.end());
    }

    // Key blocks of n keys; the last key fills the last block.
    const std::size_t keyBlocks = (count + n - 1) / n;
    std::vector<uint8_t> keyRegion;
    std::vector<std::pair<std::string, uint32_t>> blockStarts; // first key, offset
    for (std::size_t b = 0; b < keyBlocks; ++b) {
        blockStarts.emplace_back(keys[b * n].first, static_cast<uint32_t>(keyRegion.size()));
        const uint32_t base = keys[b * n].second;
        // An index block opens with the record offset of its first key; its other offsets are
        // stored relative to this base.
        if (!data) PutLittle(keyRegion, base, 3);
        // Prefix sharing starts afresh in each block, so a block can be decoded without the one
        // before it. The starting blank counts as shared when the first key itself begins with a
        // blank.
        std::string previous = " ";
        for (int i = 0; i < n; ++i) {
            // After "abacus", the key "abandon" is stored as 7, 3, "ndon" and its offset. A
            // repeated filler key shares all its characters and adds only the two counts and the
            // offset.
            const auto& [key, offset] = keys[std::min(b * n + i, count - 1)];
            const std::size_t shared = Shared(previous, key);
            keyRegion.push_back(static_cast<uint8_t>(key.size()));
            keyRegion.push_back(static_cast<uint8_t>(shared));
            keyRegion.insert(keyRegion.end(), key.begin() + static_cast<std::ptrdiff_t>(shared),
                             key.end());
            if (data) {
                PutLittle(keyRegion, offset, 3);
            } else {
                // Keys and records are in the same order, so the difference is never negative, but
                // it must fit in two bytes.
                if (offset - base > 0xFFFF) {
                    error = "the index records of one key block pass 65,535 bytes at \"" + key + "\"";
                    return false;
                }
                PutLittle(keyRegion, offset - base, 2);
            }
            previous = key;
        }
    }
    // Since the keys fit in n * n * n, this is at most n and so at most 255; block numbers,
    // counted from 0, stay below the value that means none.
    const std::size_t middleBlocks = (keyBlocks + n - 1) / n;

    // Header bytes not set below stay zero, including those that end the abbreviation list.
    out.assign(kHeaderSize, 0);
    out[0] = static_cast<uint8_t>(sizeof kVersion - 1);
    std::memcpy(&out[1], kVersion, sizeof kVersion - 1);
    PokeLittle(out, kKeyCountOffset, static_cast<uint32_t>(count), 4);
    out[kTitleOffset] = static_cast<uint8_t>(content.title.Length());
    std::memcpy(&out[kTitleOffset + 1], content.title.Data(), content.title.Length());
    PokeLittle(out, kBlockSizeOffset, static_cast<uint32_t>(n), 2);
    PokeLittle(out, kMiddleBlocksOffset, static_cast<uint32_t>(middleBlocks), 2);
    PokeLittle(out, kKeyRegionSizeOffset, static_cast<uint32_t>(keyRegion.size()), 4);
    std::memcpy(&out[kCharTableOffset], table.data(), table.size());
    std::memcpy(&out[kAbbreviationsOffset], content.abbreviations.Data(),
                content.abbreviations.Length());

    // Top index: the first key of each middle block; the last one fills it.
    for (int t = 0; t < n; ++t) {
        // With 3 middle blocks and n of 10, entries 3 to 9 repeat block 2.
        const std::size_t block = std::min<std::size_t>(t, middleBlocks - 1);
        PutIndexKey(out, blockStarts[block * n].first);
        // The block number takes one byte and a zero completes the 14-byte entry.
        out.push_back(static_cast<uint8_t>(block));
        out.push_back(0);
    }
    // Middle index: the first key and offset of each key block.
    for (std::size_t b = 0; b < middleBlocks * n; ++b) {
        // Also fills the last middle block, since the level must hold whole blocks of n entries.
        const auto& [key, offset] = blockStarts[std::min(b, keyBlocks - 1)];
        PutIndexKey(out, key);
        PutLittle(out, offset, 4);
    }
    // Key-block and record offsets each count from the start of their own region, so joining the
    // parts needs no adjustment.
    out.insert(out.end(), keyRegion.begin(), keyRegion.end());
    out.insert(out.end(), records.begin(), records.end());
    return true;
}

CDictionary700Writer::CDictionary700Writer(int32_t sourceLanguage, int32_t targetLanguage)
    : m_source(sourceLanguage), m_target(targetLanguage) {}

void CDictionary700Writer::AddAbbreviation(const CStringDyn& word) {
    m_abbreviations.push_back(Std(word));
}

// Words whose roots fold to the same key become readings of one entry, in the order added. The
// key's length is checked only when the file is built.
bool CDictionary700Writer::AddWord(const TEntryRecordWord& word, std::string& error) {
    const CStringDyn key = FoldedEntryKey(word.root, m_source);
    if (key.IsEmpty()) {
        error = "a word without root";
        return false;
    }
    std::vector<TEntryRecordWord>& words = m_entries[Std(key)];
    if (words.size() == EntryRecordLimits::MaxWords) {
        error = "more than 255 readings under \"" + Std(key) + "\"";
        return false;
    }
    words.push_back(word);
    return true;
}

// The key is used as given, not folded as in AddWord. Forms added under the same key are gathered
// into one index record.
bool CDictionary700Writer::AddForm(const CStringDyn& key, const TTaggedText& form,
                                   std::string& error) {
    if (key.IsEmpty() || key.Length() > kMaxKey) {
        error = "index key \"" + Std(key) + "\" is not 1 to 40 characters long";
        return false;
    }
    m_forms[Std(key)].Add(form);
    return true;
}

// Stops at the first bad line and names it in the error; what earlier lines added stays. Several
// sources can be added in turn: words, forms and abbreviations accumulate, while a later title
// replaces the earlier one.
bool CDictionary700Writer::AddSource(const std::string& utf8, const std::string& sourceName,
                                     std::string& error) {
    std::istringstream lines(utf8);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string where = sourceName + ":" + std::to_string(number) + ": ";
        // Converted before anything is measured, so key and title limits count single-byte
        // characters rather than UTF-8 bytes.
        line = TrimBlanks(Win1252FromUtf8(line));
        if (line.empty() || line[0] == '#') continue;
        const std::size_t blank = line.find_first_of(" \t");
        const std::string keyword = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : TrimBlanks(line.substr(blank));
        if (keyword == "title") {
            m_title = CStringDyn(rest.c_str());
        } else if (keyword == "abbreviations") {
            std::istringstream words(rest);
            for (std::string word; words >> word;)
                m_abbreviations.push_back(word);
        } else if (keyword == "word") {
            const std::vector<std::string> f = Fields(rest);
            uint32_t pofs = 0, formCode = 0;
            if (f.size() < 3 || f.size() > 7 || f[0].empty() || !Number(f[1], 255, pofs) ||
                !Number(f[2], 255, formCode)) {
                error = where + "expected: word <root> | <part of speech> | <form code> | ...";
                return false;
            }
            TEntryRecordWord w;
            w.root = CStringDyn(f[0].c_str());
            w.pofs = static_cast<uint8_t>(pofs);
            w.formCode = static_cast<uint8_t>(formCode);
            // Fields left out at the end of the line count as empty: "word go | 3 | 0 | went" sets
            // the inflection and leaves attributes, extra and note empty.
            const auto text = [&](std::size_t i) { return CStringDyn(i < f.size() ? f[i].c_str() : ""); };
            w.inflection = text(3);
            w.attributes = text(4);
            w.extra = text(5);
            w.note = text(6);
            std::string why;
            if (!AddWord(w, why)) {
                error = where + why;
                return false;
            }
        } else if (keyword == "form") {
            const std::vector<std::string> f = Fields(rest);
            uint32_t code = 0, cls = 0, form = 0;
            // The tests run from left to right, so the sum is looked at only after both numbers
            // have been read.
            if (f.size() != 5 || f[0].empty() || f[1].empty() ||
                !Number(f[2], CDictIndexRecord::MaxCode, code) || !Number(f[3], 31, cls) ||
                !Number(f[4], 7, form) || cls + form == 0) {
                error = where + "expected: form <key> | <text> | <code 0-32767> | <class 0-31> | "
                                "<form 0-7> (not both 0)";
                return false;
            }
            TTaggedText item;
            item.text = CStringDyn(f[1].c_str());
            item.order = static_cast<uint16_t>(code);
            item.tag1 = static_cast<uint8_t>(cls);
            item.tag2 = static_cast<uint8_t>(form);
            std::string why;
            if (!AddForm(CStringDyn(f[0].c_str()), item, why)) {
                error = where + why;
                return false;
            }
        } else {
            error = where + "unknown line \"" + keyword + "\"";
            return false;
        }
    }
    return true;
}

// Needs at least one word, since a file without keys is refused by the builder.
bool CDictionary700Writer::BuildData(std::vector<uint8_t>& out, std::string& error) const {
    TDict700FileContent content;
    content.variant = EDict700Variant::Data;
    content.title = m_title;
    content.blockSize = m_blockSize;
    std::string abbreviations;
    for (const std::string& word : m_abbreviations)
        abbreviations += (abbreviations.empty() ? "" : "|") + word;
    content.abbreviations = CStringDyn(abbreviations.c_str());
    for (const auto& [key, words] : m_entries) {
        const std::size_t size = EntryRecordSize(EEntryRecordForm::Compact, words, 0);
        std::string text(size, '\0');
        const std::size_t written =
            EncodeEntryRecord(EEntryRecordForm::Compact, CStringDyn(key.c_str()), words, text.data(), size);
        if (written == 0) {
            error = "the entry of \"" + key + "\" cannot be encoded";
            return false;
        }
        // Cuts the buffer to the bytes really written, because the builder expects the closing NUL
        // as the very last byte.
        text.resize(written);
        content.records.emplace(key, std::move(text));
    }
    return BuildDictionary700File(content, out, error);
}

// False with an empty error means there are no forms and so no index file to write; false with a
// message is a real failure. Callers must tell the two apart, which is why the error is cleared
// first.
bool CDictionary700Writer::BuildIndex(std::vector<uint8_t>& out, std::string& error) const {
    out.clear();
    error.clear();
    if (m_forms.empty()) return false;
    TDict700FileContent content;
    content.variant = EDict700Variant::Index;
    content.title = m_title;
    content.blockSize = m_blockSize;
    for (const auto& [key, items] : m_forms) {
        CDictIndexRecord record;
        record.SetKeyText(CStringDyn(key.c_str()));
        record.Items() = items;
        // Key and items must be in place before this call; the status, length and bytes are read
        // only after it.
        record.BeforeWrite();
        if (record.TakeStatus() != 0 || record.Length() == 0) {
            error = "the forms of \"" + key + "\" cannot be encoded";
            return false;
        }
        content.records.emplace(key, std::string(record.Data(), record.Length()));
    }
    return BuildDictionary700File(content, out, error);
}

bool CDictionary700Writer::Write(const std::string& basePath, std::string& error) const {
    std::vector<uint8_t> bytes;
    if (!BuildData(bytes, error) || !WriteToolOutput(basePath + ".IDD", bytes, error)) return false;
    if (!BuildIndex(bytes, error)) {
        if (!error.empty()) return false;
        // Removes an index left by an earlier build, which would not belong to the new data file.
        // The result is ignored because there is often nothing to remove.
        std::remove((basePath + ".IID").c_str());
        return true;
    }
    return WriteToolOutput(basePath + ".IID", bytes, error);
}
