/*
 * Builds the document that readers fill run by run and brings what outside formats say about
 * fonts, links, lists and pictures into the forms it holds. Text, objects and kept items go into
 * the runs of a paragraph, and paragraphs and images go into the document, which limits both. Too
 * many paragraphs end the work with an exception, while an image over the limit is left out and
 * noted in `simplified`. The remaining functions work on their arguments alone and answer unknown
 * input with a default or an empty string.
 */
#include "platform/convert/Document.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace mdfconv {

// Text in the format of the last run extends that run, so text read in small pieces doesn't leave
// a run for each piece. Only a Text run is extended: text that follows an object or a kept item
// starts a new one.
void Paragraph::Append(const Format& format, std::string_view text) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().kind == RunKind::Text && runs.back().format == format) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back(Run{format, std::string(text)});
}

void Paragraph::AppendObject(const Format& format, RunKind kind, int object, int item) {
    // Text and Kept runs have methods of their own. Object numbers start at 1, so the 0 that
    // AddImage returns for a refused image adds no run here.
    if (kind == RunKind::Text || kind == RunKind::Kept || object <= 0) return;
    Run run{format, std::string()};
    run.kind = kind;
    run.object = object;
    run.item = item > 0 ? item : 0;
    runs.push_back(std::move(run));
}

void Paragraph::AppendKept(const Format& format, int item, std::string_view shown) {
    if (item <= 0) return;
    Run run{format, std::string(shown)};
    run.kind = RunKind::Kept;
    // A kept run carries its number in both fields, and its text is what is shown for it.
    run.object = item;
    run.item = item;
    runs.push_back(std::move(run));
}

std::string Paragraph::Text() const {
    std::string all;
    for (const Run& r : runs) all += r.text;
    return all;
}

// Any run that isn't plain text counts as content, even one without text. In text, control
// characters, blanks and the no-break space 0xA0 don't count. A `from` past the end gives false.
bool HoldsContent(const Document& doc, std::size_t from) {
    for (std::size_t i = from; i < doc.paragraphs.size(); ++i) {
        for (const Run& r : doc.paragraphs[i].runs) {
            if (r.kind != RunKind::Text) return true;
            for (char c : r.text)
                if (static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) != 0xA0) return true;
        }
    }
    return false;
}

Paragraph& Document::Last() {
    if (paragraphs.empty()) return AddParagraph();
    return paragraphs.back();
}

Paragraph& Document::AddParagraph(Paragraph paragraph) {
    // Checked before the paragraph is added, so the limit is never exceeded. ConvertFile turns the
    // exception into MDF_DOCUMENTTOOLARGE.
    if (paragraphs.size() >= kMdfMaxParagraphs) throw DocumentTooLarge{};
    paragraphs.push_back(std::move(paragraph));
    return paragraphs.back();
}

// Marks the last paragraph as code. It joins the block of the paragraph before it when both share
// cell, note and list, so these must be set before the call. Otherwise it opens a new block: two
// code paragraphs in a row get 1 and 1, and one after a plain paragraph gets 2.
void Document::MarkCode() {
    if (paragraphs.empty()) return;
    Paragraph& p = paragraphs.back();
    if (paragraphs.size() > 1) {
        const Paragraph& before = paragraphs[paragraphs.size() - 2];
        if (before.code > 0 && before.cell == p.cell && before.note == p.note && before.list == p.list) {
            p.code = before.code;
            return;
        }
    }
    p.code = ++codeBlocks;
}

int Document::AddImage(Image image) {
    size_t held = 0;
    for (const Image& i : images) held += i.data.size();
    // The limit is on the bytes of all images together, not on each one. The number returned is
    // the position counted from 1, which leaves 0 to mean that the image was refused.
    if (held + image.data.size() > kMaxImageBytes || images.size() >= 9999) {
        simplified |= kSimplifiedImages;
        return 0;
    }
    images.push_back(std::move(image));
    return static_cast<int>(images.size());
}

std::string CleanFaceName(std::string_view face) {
    std::string out;
    for (char c : face) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '"' || c == '\'' || c == ';' || c == '<' || c == '>' || c == '{' || c == '}' || c == '\\') continue;
        out += c;
        // The length is counted in bytes kept, before the blanks at either end are trimmed.
        if (out.size() == 63) break;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    size_t start = out.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : out.substr(start);
}

// Makes a target that holds no blanks, quotes, angle brackets or backslashes. A "%" passes
// unchanged, so escapes already present aren't escaped twice.
std::string CleanLink(std::string_view utf8) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    auto escape = [&out](unsigned char b) {
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    };
    // Blanks around a target are not part of it.
    while (!utf8.empty() && static_cast<unsigned char>(utf8.front()) <= ' ') utf8.remove_prefix(1);
    while (!utf8.empty() && static_cast<unsigned char>(utf8.back()) <= ' ') utf8.remove_suffix(1);
    const bool valid = IsValidUtf8(utf8);
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // In ill-formed UTF-8 no sequence length can be relied on, so every byte is then taken
        // singly and those from 0x7F up are escaped.
        if (c < 0x80 || !valid) {
            if (c <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\' || c >= 0x7F) escape(c);
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte alone gives the length, as the whole string was found valid. C3 A9 (é)
        // becomes the single byte E9, while E2 82 AC (€), whose byte 0x80 lies below 0xA0, becomes
        // %E2%82%AC.
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const std::string_view seq = utf8.substr(i, len);
        const std::string one = Utf8ToCp1252(seq);
        // A letter of Windows-1252 stays a letter; anything else is escaped.
        if (one.size() == 1 && one[0] != '?' && static_cast<unsigned char>(one[0]) >= 0xA0) {
            out += one;
        } else {
            for (char b : seq) escape(static_cast<unsigned char>(b));
        }
        i += len;
    }
    // A link that is too long is dropped whole, since a shortened one would lead elsewhere.
    if (out.size() > kMaxLinkLength) return {};
    return out;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits are tested first, so std::stoi can't throw. "%41" becomes "A", and a "%"
        // without two hex digits after it stays as it is.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Takes the target from a field instruction: the first quoted string, or "#" and the name after
// the \l switch when there is no target. HYPERLINK \l "part2" gives "#part2". A missing closing
// quote takes the rest of the instruction.
std::string HyperlinkOfField(const std::string& instr) {
    size_t at = instr.find_first_not_of(' ');
    if (at == std::string::npos || instr.compare(at, 9, "HYPERLINK") != 0) return {};
    std::string url;
    std::string anchor;
    at += 9;
    while (at < instr.size()) {
        if (instr[at] == '\\' && at + 1 < instr.size()) {
            const char sw = instr[at + 1];
            at += 2;
            size_t open = instr.find('"', at);
            if (sw == 'l' && open != std::string::npos) {
                const size_t close = instr.find('"', open + 1);
                anchor = instr.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
                at = close == std::string::npos ? instr.size() : close + 1;
            }
            continue;
        }
        if (instr[at] == '"' && url.empty()) {
            const size_t close = instr.find('"', at + 1);
            url = instr.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
            at = close == std::string::npos ? instr.size() : close + 1;
            continue;
        }
        ++at;
    }
    return url.empty() ? (anchor.empty() ? std::string() : "#" + anchor) : url;
}

Baseline BaselineOf(std::string_view position) {
    while (!position.empty() && position.front() == ' ') position.remove_prefix(1);
    if (position.substr(0, 5) == "super") return Baseline::Superscript;
    if (position.substr(0, 3) == "sub") return Baseline::Subscript;
    // Only the first value counts: "-33% 58%" is read as -33 and gives Subscript.
    const std::string number(position.substr(0, position.find_first_of(" %")));
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    if (end == number.c_str()) return Baseline::Normal;
    return v > 0 ? Baseline::Superscript : v < 0 ? Baseline::Subscript : Baseline::Normal;
}

bool IsMonospaceFace(std::string_view face) {
    std::string f;
    for (char c : face) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"courier", "mono", "consolas", "lucida console", "menlo", "monaco", "fixedsys",
                             "typewriter", "source code"}) {
        if (f.find(word) != std::string::npos) return true;
    }
    return false;
}

ListKind ListKindOf(std::string_view format) {
    std::string f(format);
    // Names are compared with their case, since "a" and "A" or "i" and "I" are different kinds. A
    // name not known here counts as Decimal.
    if (f == "bullet" || f == "none" || f.empty()) return ListKind::Bullet;
    if (f == "lowerLetter" || f == "a" || f == "lower-alpha" || f == "lower-latin") return ListKind::LowerAlpha;
    if (f == "upperLetter" || f == "A" || f == "upper-alpha" || f == "upper-latin") return ListKind::UpperAlpha;
    if (f == "lowerRoman" || f == "i" || f == "lower-roman") return ListKind::LowerRoman;
    if (f == "upperRoman" || f == "I" || f == "upper-roman") return ListKind::UpperRoman;
    return ListKind::Decimal;
}

std::string ImageMimeOf(std::string_view data) {
    if (data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) return "image/png";
    if (data.substr(0, 3) == "\xFF\xD8\xFF") return "image/jpeg";
    if (data.substr(0, 6) == "GIF87a" || data.substr(0, 6) == "GIF89a") return "image/gif";
    if (data.substr(0, 2) == "BM") return "image/bmp";
    // SVG is text and has no fixed first bytes, as an XML declaration or comment may precede the
    // tag, so the tag is looked for near the start.
    if (data.find("<svg") != std::string_view::npos && data.find("<svg") < 512) return "image/svg+xml";
    return {};
}

std::string ImageExtensionOf(const std::string& mime) {
    if (mime == "image/png") return "png";
    if (mime == "image/jpeg") return "jpg";
    if (mime == "image/gif") return "gif";
    if (mime == "image/bmp") return "bmp";
    if (mime == "image/svg+xml") return "svg";
    return "bin";
}

namespace {

unsigned Big16(std::string_view d, size_t at) {
    return static_cast<unsigned char>(d[at]) << 8 | static_cast<unsigned char>(d[at + 1]);
}

unsigned Little16(std::string_view d, size_t at) {
    return static_cast<unsigned char>(d[at + 1]) << 8 | static_cast<unsigned char>(d[at]);
}

// The pixel size from the header of a PNG, GIF, BMP or JPEG file.
bool PixelSize(std::string_view d, unsigned& w, unsigned& h) {
    const std::string mime = ImageMimeOf(d);
    if (mime == "image/png" && d.size() >= 24) {
        w = Big16(d, 18) | Big16(d, 16) << 16;
        h = Big16(d, 22) | Big16(d, 20) << 16;
        return true;
    }
    if (mime == "image/gif" && d.size() >= 10) {
        w = Little16(d, 6);
        h = Little16(d, 8);
        return true;
    }
    if (mime == "image/bmp" && d.size() >= 26) {
        w = Little16(d, 18);
        h = Little16(d, 22);
        return true;
    }
    if (mime == "image/jpeg") {
        // The frame header of the first start-of-frame marker.
        size_t at = 2;
        // Each segment's length includes its own two bytes but not the marker, so a segment at 2
        // with length 16 is followed by one at 20. The bound covers the furthest byte read, at +
        // 8.
        while (at + 9 < d.size() && static_cast<unsigned char>(d[at]) == 0xFF) {
            const unsigned char marker = static_cast<unsigned char>(d[at + 1]);
            const unsigned length = Big16(d, at + 2);
            // C4, C8 and CC lie in the range of the frame markers but don't start a frame.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                h = Big16(d, at + 5);
                w = Big16(d, at + 7);
                return true;
            }
            at += 2 + length;
        }
    }
    return false;
}

}  // namespace

void ShownSize(const Image& image, int& width, int& height) {
    width = image.width;
    height = image.height;
    // Unless both sizes are given, both are taken from the pixels, at 3600 units for 96 pixels:
    // 192 pixels become 7200.
    if (width > 0 && height > 0) return;
    unsigned w = 0, h = 0;
    // The upper bound also keeps the multiplication by 3600 within the range of the type.
    if (PixelSize(image.data, w, h) && w > 0 && h > 0 && w < 20000 && h < 20000) {
        width = static_cast<int>(w * 3600 / 96);
        height = static_cast<int>(h * 3600 / 96);
        return;
    }
    width = height = 3600;
}

}  // namespace mdfconv
