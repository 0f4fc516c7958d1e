#include "core/StringTable.h"

#include "core/FileSystem.h"
#include "core/StreamBase.h"

#include <algorithm>
#include <cstring>
#include <mutex>

CStringTable::~CStringTable() { Close(); }

CStringTable& ResourceStringTable() {
    static CStringTable table;
    return table;
}

CStringDyn GetResourceString(int32_t number, int32_t group) {
    // The table reads its file and fills its cache as it is asked; engines
    // on several threads ask it one at a time, and each caller gets a text
    // of its own, since the cached one is counted by whoever copies it.
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    CStringDyn text;
    if (!ResourceStringTable().Lookup(number, group, text)) return CStringDyn("***");
    return text.DeepCopy();
}

bool CStringTable::OpenFile() {
    // Read-only, so that an installation nobody may write to keeps its texts.
    m_file = OpenFileRead(kDirBase, m_path);
    if (!m_file) m_file = OpenFileRead(kDirShared, m_path);
    return m_file != nullptr;
}

bool CStringTable::Load(const CStringDyn& path) {
    Close();
    m_slots = 0;
    m_groups.clear();
    m_currentGroup = 0;
    m_cacheKeys.clear();
    m_cacheTexts.clear();
    m_path = path;
    if (!OpenFile()) return false;

    bool first = true;
    while (true) {
        uint8_t rec[kRecordSize];
        uint16_t got = 0;
        m_file->ReadSome(rec, kRecordSize, got);
        if (got != kRecordSize || m_file->Error() != kFileOk) return false;
        if (first) {
            // A file of strings holds at least one group: a list that ends
            // at its first record is damage (random bytes begin so one time
            // in 256), not a table of no texts.
            if (rec[1] == 0) {
                Close();
                return false;
            }
            m_slots = static_cast<uint16_t>(rec[6] | rec[7] << 8);
            first = false;
        }
        if (rec[1] == 0) break;
        m_groups.push_back({rec[1], static_cast<uint16_t>(rec[2] | rec[3] << 8),
                            static_cast<uint16_t>(rec[8] | rec[9] << 8)});
    }
    // Every group's offset table must lie inside the file: a file cut short
    // or of other bytes is refused here rather than answering no text for
    // whatever is asked later. The offset table itself is sized when a
    // group is read.
    const int64_t size = m_file->Size();
    for (const TResGroup& g : m_groups) {
        // A group at position 0 has no texts.
        if (g.position == 0) continue;
        const int64_t textsAt = g.position + 2 * static_cast<int64_t>(m_slots);
        bool sound = textsAt <= size;
        // Every text the group's table points at begins inside the file.
        if (sound) {
            std::vector<uint8_t> raw(2 * static_cast<size_t>(m_slots));
            m_file->Seek(g.position);
            size_t done = 0;
            while (sound && done < raw.size()) {
                const size_t chunk = std::min<size_t>(raw.size() - done, 0xFFFE);
                sound = ReadBytes(raw.data() + done, static_cast<uint16_t>(chunk));
                done += chunk;
            }
            for (size_t i = 0; sound && i < m_slots; ++i)
                sound = textsAt + (raw[2 * i] | raw[2 * i + 1] << 8) < size;
        }
        if (!sound) {
            Close();
            m_groups.clear();
            m_slots = 0;
            return false;
        }
    }
    return true;
}

void CStringTable::Close() {
    m_offsets.clear();
    m_currentGroup = 0;
    m_file.reset();
}

bool CStringTable::ReadBytes(void* buffer, uint16_t n) {
    m_file->Read(buffer, n);
    return m_file->Error() == kFileOk;
}

uint32_t CStringTable::Key(int32_t number, int32_t group) const {
    return static_cast<uint32_t>(group) * m_slots + static_cast<uint32_t>(number);
}

bool CStringTable::FindCached(int32_t number, int32_t group, CStringDyn& text) const {
    const uint32_t key = Key(number, group);
    auto it = std::lower_bound(m_cacheKeys.begin(), m_cacheKeys.end(), key);
    if (it == m_cacheKeys.end() || *it != key) return false;
    text = m_cacheTexts[static_cast<size_t>(it - m_cacheKeys.begin())];
    return true;
}

void CStringTable::AddCached(int32_t number, int32_t group, const CStringDyn& text) {
    const uint32_t key = Key(number, group);
    auto it = std::lower_bound(m_cacheKeys.begin(), m_cacheKeys.end(), key);
    const size_t at = static_cast<size_t>(it - m_cacheKeys.begin());
    if (it != m_cacheKeys.end() && *it == key) {
        m_cacheTexts[at] = text;
        return;
    }
    m_cacheKeys.insert(it, key);
    m_cacheTexts.insert(m_cacheTexts.begin() + static_cast<std::ptrdiff_t>(at), text);
}

bool CStringTable::Lookup(int32_t number, int32_t group, CStringDyn& text) {
    if (number < 0 || number >= m_slots) return false;
    if (FindCached(number, group, text)) return true;
    if (!m_file && !OpenFile()) return false;

    const TResGroup* found = nullptr;
    for (const TResGroup& g : m_groups)
        if (g.group == group) found = &g; // the last record of a group wins
    if (!found || found->position == 0) return false;

    // Everything is checked against the file's size before it is read.
    const int64_t size = m_file->Size();
    const int64_t table = found->position;
    const int64_t textsAt = table + 2 * static_cast<int64_t>(m_slots);
    if (textsAt > size) return false;
    if (found->group != m_currentGroup) {
        m_currentGroup = 0;
        m_file->Seek(found->position);
        std::vector<uint8_t> raw(2 * static_cast<size_t>(m_slots));
        size_t done = 0;
        while (done < raw.size() && m_file->Error() == kFileOk) {
            size_t chunk = std::min<size_t>(raw.size() - done, 0xFFFE);
            if (!ReadBytes(raw.data() + done, static_cast<uint16_t>(chunk))) return false;
            done += chunk;
        }
        m_offsets.resize(m_slots);
        for (size_t i = 0; i < m_slots; ++i)
            m_offsets[i] = static_cast<uint16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
        m_currentGroup = static_cast<uint8_t>(found->group);
    }
    const int64_t at = textsAt + m_offsets[static_cast<size_t>(number)];
    if (at >= size) return false;
    char buffer[kTextRead + 1] = {};
    m_file->Seek(static_cast<int32_t>(at));
    const int64_t want = std::min<int64_t>(kTextRead, size - at);
    if (!ReadBytes(buffer, static_cast<uint16_t>(want))) return false;
    text = CStringDyn(buffer);
    AddCached(number, group, text);
    return true;
}
