/*
 * Keeps a language code beside a text, so that cutting and joining carry it along and accent
 * stripping can choose between the base class's way and a German one.
 */
#include "core/LangString.h"

#include "core/CharTables.h"

CLangString CLangString::Mid(uint16_t start, uint16_t count) const {
    // The base class cuts a plain text, so the language has to be put back on it.
    return CLangString(CStringDyn::Mid(start, count), m_language);
}

void CLangString::StripAccents() {
    if (m_language != kGerman) {
        CStringDyn::StripAccents();
        return;
    }
    // German folds umlauts, the ligatures and sharp s into two letters.
    CStringDyn folded;
    const uint16_t length = Length();
    const char* chars = Data();
    for (uint16_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(chars[i]);
        // The cases are Windows-1252 codes. Byte D6 followed by "l" becomes "OEl": a capital gives
        // two capitals, and each folded character lengthens the text by one.
        switch (c) {
        case 0xD6: // O diaeresis
        case 0x8C: // OE ligature
            folded.Append(CStringDyn("OE"));
            break;
        case 0xF6:
        case 0x9C:
            folded.Append(CStringDyn("oe"));
            break;
        case 0xC4: // A diaeresis
        case 0xC6: // AE ligature
            folded.Append(CStringDyn("AE"));
            break;
        case 0xE4:
        case 0xE6:
            folded.Append(CStringDyn("ae"));
            break;
        case 0xDC:
            folded.Append(CStringDyn("UE"));
            break;
        case 0xFC:
            folded.Append(CStringDyn("ue"));
            break;
        case 0xDF: // sharp s
            folded.Append(CStringDyn("ss"));
            break;
        default:
            folded.AppendChar(static_cast<char>(BaseLetter(c)));
            break;
        }
    }
    // The qualified call replaces the text alone and leaves m_language as it is.
    CStringDyn::operator=(folded);
}

CLangString operator+(const CLangString& a, const CLangString& b) {
    CStringDyn joined(a);
    joined.Append(b);
    return CLangString(joined, a.Language());
}
