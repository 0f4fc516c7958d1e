/*
 * Hands out a text held in memory byte by byte, with stepping back.
 */
#include "documents/MdfSource.h"

#include "documents/MdfText.h"

int CMdfTextSource::NextChar() {
    if (m_pos >= m_text.size()) {
        m_current = -1;
        return -1;
    }
    // Read as unsigned, so a byte 0xFF gives 255 and not the end mark -1.
    m_current = static_cast<unsigned char>(m_text[m_pos++]);
    return m_current;
}

void CMdfTextSource::Back(std::uint16_t count) {
    // Five units back from position 3 stop at 0.
    m_pos = count > m_pos ? 0 : m_pos - count;
}

CStringDyn CMdfTextSource::CurrentChar() const {
    if (m_current < 0) return CStringDyn();
    const char text[2] = {static_cast<char>(m_current), 0};
    return CStringDyn(text);
}
