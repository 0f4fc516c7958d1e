/*
 * Feeds an MDF file to its reader byte by byte, with steps back and a restart. Open and seek
 * failures are kept in m_status, while a failed read looks like the end of the input.
 */
#include "documents/MdfFileSource.h"

#include "core/FileSystem.h"
#include "core/TextReader.h"
#include "documents/MdfValue.h"

CMdfFileSource::CMdfFileSource(const CStringDyn& fileName) {
    m_reader = OpenTextFileRead(kDirData, fileName, 'b');
    if (!m_reader) m_status = MDF_FILEOPENFAILED;
}

CMdfFileSource::~CMdfFileSource() = default;

int CMdfFileSource::NextChar() {
    // Cleared first, so CurrentChar is empty after the end.
    m_current = -1;
    if (!m_reader) return -1;
    const std::uint16_t c = m_reader->GetChar();
    if (c == CTextReader::kNoChar) {
        // The end of the file, or a read that failed: either ends the input.
        m_reader->ClearError();
        return -1;
    }
    m_current = c & 0xFF;
    return m_current;
}

void CMdfFileSource::Rewind() {
    if (!m_reader) return;
    m_reader->Seek(0);
    m_current = -1;
    if (m_reader->Error()) {
        m_status = m_reader->Error();
        m_reader->ClearError();
    }
}

// Stops at the file's start: 5 back from position 3 gives 0. Unlike Rewind, it leaves the current
// character as it was.
void CMdfFileSource::Back(std::uint16_t count) {
    if (!m_reader) return;
    const std::int32_t pos = m_reader->Tell() - count;
    m_reader->Seek(pos < 0 ? 0 : pos);
    if (m_reader->Error()) {
        m_status = m_reader->Error();
        m_reader->ClearError();
    }
}

CStringDyn CMdfFileSource::CurrentChar() const {
    if (m_current < 0) return CStringDyn();
    const char text[2] = {static_cast<char>(m_current), 0};
    return CStringDyn(text);
}
