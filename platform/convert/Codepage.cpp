#include "platform/convert/Codepage.h"

#include "platform/check/SoftCheck.h"
#include "platform/os/CharEscape.h"

#include <iconv.h>

namespace mdfconv {
namespace {

// The UTF-8 sequence at s[pos]: its length and, when it is well formed,
// its character. An ill-formed one (`valid` false) is as long as its
// maximal subpart: the bytes that could begin a well-formed sequence, at
// least one. Each such subpart counts as one unreadable character, as
// Unicode counts them.
size_t Utf8Sequence(std::string_view s, size_t pos, uint32_t& code, bool& valid) {
    const unsigned char b0 = static_cast<unsigned char>(s[pos]);
    valid = false;
    if (b0 < 0x80) {
        code = b0;
        valid = true;
        return 1;
    }
    // The bytes after the first and the range the second may take, which
    // leaves out overlong forms, surrogates and numbers past U+10FFFF.
    int extra = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) extra = 1, code = b0 & 0x1F;
    else if (b0 >= 0xE0 && b0 <= 0xEF) extra = 2, code = b0 & 0x0F;
    else if (b0 >= 0xF0 && b0 <= 0xF4) extra = 3, code = b0 & 0x07;
    else return 1;
    if (b0 == 0xE0) low = 0xA0;
    else if (b0 == 0xED) high = 0x9F;
    else if (b0 == 0xF0) low = 0x90;
    else if (b0 == 0xF4) high = 0x8F;
    for (int i = 1; i <= extra; ++i) {
        if (pos + i >= s.size()) return static_cast<size_t>(i);
        const unsigned char b = static_cast<unsigned char>(s[pos + i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return static_cast<size_t>(i);
        code = (code << 6) | (b & 0x3F);
    }
    valid = true;
    return static_cast<size_t>(extra) + 1;
}

// Decodes one UTF-8 character at `pos`; answers false for a malformed one,
// leaving `pos` past its first byte.
bool DecodeUtf8(std::string_view s, size_t& pos, uint32_t& code) {
    // Callers stop at the end of the text.
    if (!QZ_CHECK(pos < s.size())) return false;
    bool valid = false;
    const size_t length = Utf8Sequence(s, pos, code, valid);
    pos += valid ? length : 1;
    return valid;
}

}  // namespace

uint32_t Cp1252ToUnicode(unsigned char byte) {
    return os::Windows1252Char(byte);
}

int UnicodeToCp1252(uint32_t code) {
    return os::Windows1252Byte(code);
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
    os::AppendTextChar(out, code);
}

std::string Utf8Repaired(std::string_view bytes, size_t* replaced) {
    std::string out;
    out.reserve(bytes.size());
    uint32_t code = 0;
    bool valid = false;
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t length = Utf8Sequence(bytes, pos, code, valid);
        if (valid) {
            out.append(bytes.substr(pos, length));
        } else {
            AppendUtf8(out, os::kReplacementChar);
            if (replaced) ++*replaced;
        }
        pos += length;
    }
    return out;
}

std::string Utf8ToText(std::string_view utf8, size_t* replaced) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    uint32_t code = 0;
    bool valid = false;
    while (pos < utf8.size()) {
        pos += Utf8Sequence(utf8, pos, code, valid);
        if (!valid) {
            code = os::kReplacementChar;
            if (replaced) ++*replaced;
        }
        AppendTextChar(out, code);
    }
    return out;
}

TextDecoding DecideTextDecoding(std::string_view bytes) {
    TextDecoding decoding;
    const bool marked = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    size_t multiByte = 0;
    uint32_t code = 0;
    bool valid = false;
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t length = Utf8Sequence(bytes, pos, code, valid);
        if (!valid) ++decoding.invalid;
        else if (length > 1) ++multiByte;
        pos += length;
    }
    // A text in Windows-1252 has hardly a pair of bytes that happens to be
    // UTF-8 and an invalid sequence at each letter beyond ASCII; a UTF-8
    // text damaged in a few places has far more characters whole.
    decoding.utf8 = marked || decoding.invalid == 0 || multiByte >= kUtf8Evidence * decoding.invalid;
    if (!decoding.utf8) decoding.invalid = 0;
    return decoding;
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
    return os::NextTextChar(text, pos);
}

CodePageDecoder::~CodePageDecoder() {
    for (const auto& [page, cd] : m_open) {
        if (cd != nullptr) iconv_close(static_cast<iconv_t>(cd));
    }
}

bool CodePageDecoder::Decode(int page, std::string_view bytes, uint32_t& code) {
    auto it = m_open.find(page);
    if (it == m_open.end()) {
        // The Mac's code pages go by their own names in the system's
        // conversion; the others by their numbers.
        const char* mac = page == 10000   ? "MACINTOSH"
                          : page == 10007 ? "MAC-CYRILLIC"
                          : page == 10017 ? "MACUKRAINIAN"
                          : page == 10029 ? "MAC-CENTRALEUROPE"
                          : page == 10079 ? "MAC-IS"
                                          : nullptr;
        const std::string name = mac ? std::string(mac) : "CP" + std::to_string(page);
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
    case 2: return -1;      // symbols
    case 77: return 10000;  // the Mac's: Roman
    case 88: return 10029;  // the Mac's: Central European
    case 89: return 10007;  // the Mac's: Cyrillic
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
    case kOemCharset: return 437;  // the PC's
    default: return 0;
    }
}

bool IsOemCodePage(int page) {
    switch (page) {
    case 437: case 720: case 737: case 775: case 850: case 852: case 855: case 857: case 858:
    case 860: case 861: case 862: case 863: case 864: case 865: case 866: case 869: return true;
    default: return false;
    }
}

}  // namespace mdfconv
