/*
 * Turns fonts, tags and text into bytes for an MDF output. Font tables and tag lists go out tag by
 * tag through WriteTag, whose text passes through WriteString to WriteBytes, the one step a
 * concrete sink has to supply. The file-backed sink keeps its first error in the status; the
 * methods here return 0 either way, so only the status tells a failure.
 */
#include "documents/MdfSink.h"

#include "core/StreamBase.h"
#include "documents/MdfText.h"
#include "documents/TempStore.h"

int CMdfSink::WriteFontTable(const CMdfFontTable& fonts) {
    for (std::uint16_t pos = 0; pos < fonts.Count(); ++pos)
        WriteTag(fonts.FontTag(pos));
    return 0;
}

int CMdfSink::WriteTags(const CMdfTagList& tags) {
    for (std::uint16_t i = 0; i < tags.Count(); ++i)
        WriteTag(tags.GetAt(i));
    return 0;
}

int CMdfSink::WriteTag(const CMdfTag& tag) {
    WriteString(tag.GetText());
    return 0;
}

int CMdfSink::WriteChar(char c) {
    WriteBytes(&c, 1);
    return 0;
}

int CMdfSink::WriteString(const CStringDyn& text) {
    WriteBytes(MdfChars(text), text.Length());
    return 0;
}

// The file is made anew in the private temporary folder of the process; a file
// of that name left there by an earlier export of this process is replaced.
CMdfDocument::CMdfDocument(const CStringDyn& fileName) {
    m_file = CreatePrivateTempFile(fileName, true);
    if (!m_file)
        m_status = 3;
    else
        m_status = m_file->Error();
}

CMdfDocument::~CMdfDocument() = default;

int CMdfDocument::WriteBytes(const void* bytes, std::size_t length) {
    // Once a status is set, later writes do nothing, so the output ends at the first failure.
    if (!m_file || m_status) return 0;
    const char* p = static_cast<const char*>(bytes);
    while (length > 0) {
        // The file takes a 16-bit length: 70000 bytes go out as 65535 and then 4465.
        const std::uint16_t piece = length > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(length);
        m_file->Write(p, piece);
        if (m_file->Error()) {
            // The code is copied before ClearError wipes it from the file.
            m_status = m_file->Error();
            m_file->ClearError();
            break;
        }
        p += piece;
        length -= piece;
    }
    return 0;
}
