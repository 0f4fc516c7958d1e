/*
 * Turns bytes into Base64 text and back through a small bit buffer: the encoder cuts three bytes
 * into four 6-bit indexes, the decoder collects 6-bit values and gives out a byte once eight bits
 * are there. The decoder takes more than the encoder writes: '-' and '_' for the last two values,
 * white space, and text without padding.
 */
#include "platform/convert/Base64.h"

namespace mdfconv {
namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left. "Hi" gives v = 0x486900, indexes 18, 6 and 36, and so "SGk="; a
    // single byte gives two letters and "==".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64Decode(std::string_view text, std::string& bytes) {
    bytes.clear();
    unsigned acc = 0;
    int bits = 0;
    int padding = 0;
    size_t symbols = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        const int v = Value(c);
        if (v < 0 || padding > 0) return false;
        ++symbols;
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        // At most six bits wait before a letter is added, so one letter completes at most one
        // byte. Bits already given out stay in acc above the waiting ones, and the mask keeps them
        // out.
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // Groups without their padding are taken as they are (data: URLs
    // often leave it off); a lone symbol is no byte at all.
    if (padding > 2 || (symbols % 4 == 1)) return false;
    return true;
}

}  // namespace mdfconv
