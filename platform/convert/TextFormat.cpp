#include "platform/convert/TextFormat.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"

namespace mdfconv {

bool LooksLikeText(std::string_view bytes) {
    for (char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && u != 0x1A) return false;
    }
    return true;
}

int32_t ReadText(std::string_view bytes, Document& doc) {
    doc.paragraphs.clear();
    if (!LooksLikeText(bytes)) return MDF_UNKNOWNSOURCEFORMAT;
    std::string text;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (IsValidUtf8(bytes)) {
        text = Utf8ToCp1252(bytes);
    } else {
        text.assign(bytes);
    }
    // The old end-of-file mark ends the text.
    if (const size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);
    const Format plain;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n\f", pos);
        Paragraph p;
        p.Append(plain, std::string_view(text).substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        doc.paragraphs.push_back(std::move(p));
        if (end == std::string::npos) break;
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return MDF_OK;
}

std::string WriteText(const Document& doc) {
    std::string text;
    for (const Paragraph& p : doc.paragraphs) {
        text += p.Text();
        text += '\n';
    }
    return Cp1252ToUtf8(text);
}

}  // namespace mdfconv
