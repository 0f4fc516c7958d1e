/*
 * Turns source lines into the bytes of a string table. Accepted texts go into a map ordered by
 * group and then number, and the build step walks that order to write fixed-size group records,
 * followed by one block per group holding an offset table and zero-ended texts. The source reader
 * checks syntax, escapes, characters and duplicates before it hands a text to the same range
 * checks that direct callers meet. Failures come back as a message, and texts accepted before one
 * stay in the map.
 */
#include "core/StringTableWriter.h"

#include "core/CodeConvert.h"
#include "core/StringTable.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// Low byte first: 0x1234 is stored as 34 12. Both bytes must already exist in the vector.
void SetLE16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

bool ParseNumber(const std::string& s, int32_t& value) {
    // Nine digits at most keep the value inside int32_t: 999999999 fits, while ten digits could
    // overflow. Signs and blanks are refused below, so a parsed number is never negative.
    if (s.empty() || s.size() > 9) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the whole text is refused.
        if (++i == in.size()) return false;
        switch (in[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

} // namespace

bool CStringTableWriter::Add(int32_t group, int32_t number, const CStringDyn& text,
                             std::string& error) {
    if (group < 1 || group > 255) {
        error = "group " + std::to_string(group) + " is not between 1 and 255";
        return false;
    }
    // The top is 0xFFFE because Build stores the highest number plus one in 16 bits: 65534 gives
    // 65535, which still fits.
    if (number < 0 || number > 0xFFFE) {
        error = "number " + std::to_string(number) + " is out of range";
        return false;
    }
    if (text.Length() >= CStringTable::kTextRead) {
        error = "text " + std::to_string(group) + " " + std::to_string(number) +
                " is longer than 254 characters";
        return false;
    }
    m_texts[{group, number}] = text;
    return true;
}

bool CStringTableWriter::AddSource(const std::string& utf8, const std::string& sourceName,
                                   std::string& error) {
    std::istringstream in(utf8);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = sourceName + ":" + std::to_string(lineNo) + ": ";
        if (line.empty() || line[0] == '#') continue;
        size_t sp1 = line.find(' ');
        // A missing first blank makes sp2 npos as well, so one test below covers both separators.
        // Later blanks belong to the text, and "5 12 " gives an empty one.
        size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
        int32_t group = 0, number = 0;
        if (sp2 == std::string::npos || !ParseNumber(line.substr(0, sp1), group) ||
            !ParseNumber(line.substr(sp1 + 1, sp2 - sp1 - 1), number)) {
            error = where + "expected \"<group> <number> <text>\"";
            return false;
        }
        std::string text;
        if (!Unescape(line.substr(sp2 + 1), text)) {
            error = where + "unknown escape in the text";
            return false;
        }
        std::string win = Win1252FromUtf8(text);
        // The trip to the code table and back must give the same text, otherwise a character was
        // lost. A zero byte is refused too, because c_str() below would cut the text there.
        if (Utf8FromWin1252(win) != text || win.find('\0') != std::string::npos) {
            error = where + "the text holds a character the Windows code table lacks";
            return false;
        }
        // Add would silently replace the earlier text, so a duplicate has to be caught before the
        // call.
        if (m_texts.count({group, number})) {
            error = where + "text " + std::to_string(group) + " " + std::to_string(number) +
                    " is given twice";
            return false;
        }
        if (!Add(group, number, CStringDyn(win.c_str()), error)) {
            error = where + error;
            return false;
        }
    }
    return true;
}

bool CStringTableWriter::Build(std::vector<uint8_t>& bytes, std::string& error) const {
    std::set<int32_t> groups;
    int32_t slots = 0;
    for (const auto& [key, text] : m_texts) {
        groups.insert(key.first);
        slots = std::max(slots, key.second + 1);
    }
    bytes.clear();
    // Group records, the terminating one included.
    const size_t records = groups.size() + 1;
    bytes.assign(records * CStringTable::kRecordSize, 0);
    // All records carry the same slot count, one more than the highest number in any group. If one
    // group holds text 7, a group with only text 0 gets eight offsets too.
    for (size_t r = 0; r < records; ++r) SetLE16(bytes, r * CStringTable::kRecordSize + 6, slots);

    size_t r = 0;
    for (int32_t group : groups) {
        const size_t position = bytes.size();
        const size_t rec = r++ * CStringTable::kRecordSize;
        // Byte 1 holds the group and bytes 2 to 5 the block's position, low byte first. The
        // terminating record keeps group 0, which Add never accepts.
        bytes[rec + 1] = static_cast<uint8_t>(group);
        bytes[rec + 2] = static_cast<uint8_t>(position);
        bytes[rec + 3] = static_cast<uint8_t>(position >> 8);
        bytes[rec + 4] = static_cast<uint8_t>(position >> 16);
        bytes[rec + 5] = static_cast<uint8_t>(position >> 24);
        // Offsets, then an empty text for the slots without one, then the texts.
        const size_t table = bytes.size();
        bytes.resize(table + 2 * static_cast<size_t>(slots), 0);
        const size_t textsAt = bytes.size();
        // Offsets count from this zero byte, so slots left at 0 point to the empty text and the
        // first real text gets offset 1.
        bytes.push_back(0);
        for (auto it = m_texts.lower_bound({group, 0});
             it != m_texts.end() && it->first.first == group; ++it) {
            const size_t offset = bytes.size() - textsAt;
            if (offset > 0xFFFF) {
                error = "the texts of group " + std::to_string(group) + " exceed 64 KB";
                return false;
            }
            SetLE16(bytes, table + 2 * static_cast<size_t>(it->first.second),
                    static_cast<uint32_t>(offset));
            const CStringDyn& text = it->second;
            bytes.insert(bytes.end(), text.Data(), text.Data() + text.Length());
            bytes.push_back(0);
        }
        // Only the start of a group is limited here; the data of the last group may run past 64
        // KB.
        if (position > 0xFFFF) {
            error = "group " + std::to_string(group) + " starts beyond the first 64 KB";
            return false;
        }
    }
    return true;
}
