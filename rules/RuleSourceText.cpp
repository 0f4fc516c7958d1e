/*
 * Converts byte text to the tilde-escaped 7-bit form and back; EscapeSource applies its length
 * limit after escaping, so it counts the longer form.
 */
#include "rules/RuleSourceText.h"

std::string EscapeSourceBytes(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c < 128 && c != '~') {
            escaped.push_back(char(c));
            continue;
        }
        // The fixed width of three digits lets UnescapeText find the end of an escape without a
        // terminator.
        escaped.push_back('~');
        escaped.push_back(char('0' + c / 100));
        escaped.push_back(char('0' + c / 10 % 10));
        escaped.push_back(char('0' + c % 10));
    }
    return escaped;
}

CStringDyn EscapeSource(const CStringDyn& text) {
    const std::string escaped = EscapeSourceBytes(std::string(text.Data(), text.Length()));
    // A string holds at most 65534 characters; the rest is cut.
    return CStringDyn::FromBytes(escaped.data(), escaped.size() < 0xFFFF ? escaped.size() : 0xFFFE);
}

CStringDyn UnescapeText(const CStringDyn& text) {
    CStringDyn plain;
    const uint16_t length = text.Length();
    for (uint16_t i = 0; i < length; ++i) {
        if (text[i] != '~') {
            plain.AppendChar(text[i]);
            continue;
        }
        unsigned value = 0;
        for (int k = 1; k <= 3; ++k) {
            const int at = i + k;
            const int digit = at < length ? static_cast<unsigned char>(text[uint16_t(at)]) - '0' : 0;
            // A character below '0' gives a negative digit; unsigned arithmetic wraps, and the low
            // byte is still right modulo 256.
            value = value * 10 + unsigned(digit);
        }
        // Stops on the last character used, as the loop adds one more. A closing "~23" reads as
        // 230.
        i = uint16_t(i + 3 < length ? i + 3 : length - 1);
        const char c = char(value & 0xFF);
        // Both "~000" and "~256" end up here.
        if (c == '\0') continue; // a string holds no NUL
        plain.AppendChar(c);
    }
    return plain;
}
