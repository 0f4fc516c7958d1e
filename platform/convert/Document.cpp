#include "platform/convert/Document.h"

namespace mdfconv {

void Paragraph::Append(const Format& format, std::string_view text) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().format == format) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back(Run{format, std::string(text)});
}

std::string Paragraph::Text() const {
    std::string all;
    for (const Run& r : runs) all += r.text;
    return all;
}

Paragraph& Document::Last() {
    if (paragraphs.empty()) paragraphs.emplace_back();
    return paragraphs.back();
}

std::string CleanFaceName(std::string_view face) {
    std::string out;
    for (char c : face) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '"' || c == '\'' || c == ';' || c == '<' || c == '>' || c == '{' || c == '}' || c == '\\') continue;
        out += c;
        if (out.size() == 63) break;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    size_t start = out.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : out.substr(start);
}

}  // namespace mdfconv
