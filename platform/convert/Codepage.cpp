#include "platform/convert/Codepage.h"

#include "platform/check/SoftCheck.h"
#include "platform/os/CharEscape.h"

#include <iconv.h>

namespace mdfconv {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the undefined ones keep their number.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 character at `pos`; answers false for a malformed one,
// leaving `pos` past its first byte.
bool DecodeUtf8(std::string_view s, size_t& pos, uint32_t& code) {
    // Callers stop at the end of the text.
    if (!QZ_CHECK(pos < s.size())) return false;
    const unsigned char b0 = static_cast<unsigned char>(s[pos++]);
    if (b0 < 0x80) {
        code = b0;
        return true;
    }
    int extra;
    uint32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        min = 0x80;
        code = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        min = 0x800;
        code = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        min = 0x10000;
        code = b0 & 0x07;
    } else {
        return false;
    }
    if (s.size() - pos < static_cast<size_t>(extra)) return false;
    for (int i = 0; i < extra; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return false;
        code = (code << 6) | (b & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    pos += extra;
    return true;
}

}  // namespace

uint32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(uint32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == code) return 0x80 + i;
    }
    return -1;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t pos = 0;
    uint32_t code;
    while (pos < bytes.size()) {
        if (!DecodeUtf8(bytes, pos, code)) return false;
    }
    return true;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    uint32_t code;
    while (pos < utf8.size()) {
        if (!DecodeUtf8(utf8, pos, code)) {
            out += '?';
            continue;
        }
        const int b = UnicodeToCp1252(code);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (size_t pos = 0; pos < text.size();) AppendUtf8(out, NextTextChar(text, pos));
    return out;
}

void AppendTextChar(std::string& out, uint32_t code) {
    const int b = UnicodeToCp1252(code);
    if (b >= 0 && b != static_cast<unsigned char>(os::kCharEscape)) out += static_cast<char>(b);
    else os::AppendCharEscape(out, code);
}

std::string Utf8ToText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    uint32_t code;
    while (pos < utf8.size()) {
        if (DecodeUtf8(utf8, pos, code)) AppendTextChar(out, code);
        else out += '?';
    }
    return out;
}

std::string AnsiToText(std::string_view cp1252) {
    if (cp1252.find(os::kCharEscape) == std::string_view::npos) return std::string(cp1252);
    std::string out;
    out.reserve(cp1252.size() + 8);
    for (char c : cp1252) AppendTextChar(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

uint32_t NextTextChar(std::string_view text, size_t& pos) {
    // Callers stop at the end of the text.
    if (!QZ_CHECK(pos < text.size())) return 0;
    char32_t u = 0;
    const size_t n = os::ReadCharEscape(text, pos, u);
    // Only what AppendTextChar writes is an escape: a character without a
    // code (no surrogate), or U+0081.
    if (n > 0 && (u == 0x81 || (UnicodeToCp1252(u) < 0 && (u < 0xD800 || u > 0xDFFF)))) {
        pos += n;
        return u;
    }
    return Cp1252ToUnicode(static_cast<unsigned char>(text[pos++]));
}

CodePageDecoder::~CodePageDecoder() {
    for (const auto& [page, cd] : m_open) {
        if (cd != nullptr) iconv_close(static_cast<iconv_t>(cd));
    }
}

bool CodePageDecoder::Decode(int page, std::string_view bytes, uint32_t& code) {
    auto it = m_open.find(page);
    if (it == m_open.end()) {
        const std::string name = "CP" + std::to_string(page);
        iconv_t cd = iconv_open("UTF-32LE", name.c_str());
        it = m_open.emplace(page, cd == reinterpret_cast<iconv_t>(-1) ? nullptr : static_cast<void*>(cd)).first;
    }
    if (it->second == nullptr || bytes.empty() || bytes.size() > 2) return false;
    iconv_t cd = static_cast<iconv_t>(it->second);
    (void)iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state
    char in[2] = {bytes[0], bytes.size() > 1 ? bytes[1] : '\0'};
    char out[16];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = bytes.size();
    size_t outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
    // Code pages that combine marks with the letter before them hold the
    // letter back until told that nothing follows.
    (void)iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    if (sizeof out - outLeft < 4) return false;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(out);
    code = uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
    return code <= 0x10FFFF;
}

bool CodePageDecoder::IsLeadByte(int page, unsigned char byte) {
    switch (page) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
    }
}

int CodePageOfCharset(long charset) {
    switch (charset) {
    case 0: return 1252;    // ANSI: Western
    case 1: return 0;       // the system's default: the document's
    case 128: return 932;   // Japanese
    case 129: return 949;   // Korean
    case 134: return 936;   // Simplified Chinese
    case 136: return 950;   // Traditional Chinese
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Central European
    default: return -1;
    }
}

}  // namespace mdfconv
