#pragma once
// Where the text of a web page, an RTF file or an XML part lies, and what it
// says, found without the conversion library's readers: the tests of the
// write-back and the fuzz targets compare a written file with its original
// through this reading, so that the code that wrote a file is not the code
// that judges it. Header only, so that the fuzz targets and the engine's
// and documents' tests can use it as well.
//
// A file reads as a skeleton: stretches of markup, compared byte for byte
// (blanks a format ignores left out), and stretches of text, compared as
// the characters they stand for, so that a character written as a
// reference in one file and as itself in the other reads the same.
#include "platform/convert/Codepage.h"
#include "platform/os/CharEscape.h"

#include <libxml/HTMLparser.h>
#include <zip.h>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace convtest {

struct Stretch {
    bool text = false;
    // Text that repeats text of the file for other readers (the first
    // group of an RTF \upr, for readers without Unicode, is a copy of its
    // \ud): compared as text, not counted among the letters a translation
    // raised, which it raised in the text it copies.
    bool copy = false;
    std::size_t at = 0;     // where it begins in the file
    std::string bytes;      // markup: its bytes; text: as the file writes it
    std::u32string chars;   // text: the characters it stands for
};
using Skeleton = std::vector<Stretch>;

namespace skeleton {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}
inline bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view what) {
    if (at + what.size() > s.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i)
        if (Lower(s[at + i]) != what[i]) return false;
    return true;
}

// Appends stretches, joining one to the one before it of its kind.
class Builder {
public:
    void Markup(std::size_t at, std::string_view bytes) {
        if (bytes.empty()) return;
        Stretch& s = Open(false, at);
        s.bytes.append(bytes);
    }
    void Text(std::size_t at, std::string_view bytes, std::u32string_view chars, bool copy = false) {
        if (bytes.empty() && chars.empty()) return;
        Stretch& s = Open(true, at, copy);
        s.bytes.append(bytes);
        s.chars.append(chars);
    }
    Skeleton Take() { return std::move(m_out); }

private:
    Stretch& Open(bool text, std::size_t at, bool copy = false) {
        if (m_out.empty() || m_out.back().text != text || m_out.back().copy != copy)
            m_out.push_back(Stretch{text, copy, at, {}, {}});
        return m_out.back();
    }
    Skeleton m_out;
};

// UTF-8 as characters; a byte that begins no character stands for U+FFFD.
inline void AppendUtf8Chars(std::string_view bytes, std::u32string& out) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t u = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
        bool good = more >= 0 && i + static_cast<std::size_t>(more) < bytes.size();
        for (int k = 1; good && k <= more; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            good = (c & 0xC0) == 0x80;
            u = (u << 6) | (c & 0x3F);
        }
        if (!good || !os::IsCharacter(u)) {
            out += os::kReplacementChar;
            ++i;
            continue;
        }
        out += u;
        i += static_cast<std::size_t>(more) + 1;
    }
}

inline void AppendUtf8(std::string& out, char32_t u) { mdfconv::AppendUtf8(out, static_cast<uint32_t>(u)); }

// Bytes of one character set as characters, through iconv; Windows-1252
// by the program's own table. A byte iconv does not take stands for itself.
class Charset {
public:
    explicit Charset(std::string name) : m_name(std::move(name)) {
        if (m_name != "UTF-8" && m_name != "WINDOWS-1252") m_iconv = iconv_open("UTF-32LE", m_name.c_str());
    }
    ~Charset() {
        if (m_iconv != reinterpret_cast<iconv_t>(-1)) iconv_close(m_iconv);
    }
    Charset(const Charset&) = delete;
    Charset& operator=(const Charset&) = delete;

    const std::string& Name() const { return m_name; }

    void Append(std::string_view bytes, std::u32string& out) {
        if (m_name == "UTF-8") return AppendUtf8Chars(bytes, out);
        if (m_iconv == reinterpret_cast<iconv_t>(-1)) {
            for (char c : bytes) out += os::Windows1252Char(static_cast<unsigned char>(c));
            return;
        }
        std::string in(bytes);
        char* from = in.data();
        std::size_t left = in.size();
        while (left > 0) {
            char32_t buffer[256];
            char* to = reinterpret_cast<char*>(buffer);
            std::size_t room = sizeof buffer;
            const std::size_t done = iconv(m_iconv, &from, &left, &to, &room);
            const std::size_t made = (sizeof buffer - room) / sizeof(char32_t);
            for (std::size_t k = 0; k < made; ++k) {
                const auto* b = reinterpret_cast<const unsigned char*>(&buffer[k]);
                out += static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<char32_t>(b[3]) << 24));
            }
            if (done == static_cast<std::size_t>(-1) && made == 0 && left > 0) {
                out += static_cast<unsigned char>(*from);
                ++from;
                --left;
                iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }

private:
    std::string m_name;
    iconv_t m_iconv = reinterpret_cast<iconv_t>(-1);
};

// ---- Web pages, read as a browser's tokenizer reads them.

// The character set a page is written in: its byte-order mark, else the
// one its head names, else UTF-8 where every byte is, else Windows-1252.
inline std::string CharsetOfPage(std::string_view page) {
    if (page.substr(0, 3) == "\xEF\xBB\xBF") return "UTF-8";
    if (page.substr(0, 2) == "\xFF\xFE") return "UTF-16LE";
    if (page.substr(0, 2) == "\xFE\xFF") return "UTF-16BE";
    const std::string head = Lowered(page.substr(0, 1024));
    for (std::size_t at = head.find("charset"); at != std::string::npos; at = head.find("charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < head.size() && IsBlank(head[i])) ++i;
        if (i >= head.size() || head[i] != '=') continue;
        ++i;
        while (i < head.size() && (IsBlank(head[i]) || head[i] == '"' || head[i] == '\'')) ++i;
        std::size_t end = i;
        while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                                     head[end] == '_' || head[end] == ':' || head[end] == '.'))
            ++end;
        const std::string name = head.substr(i, end - i);
        if (name == "utf-8" || name == "utf8") return "UTF-8";
        if (name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "latin1" ||
            name == "us-ascii" || name == "ascii" || name.empty())
            return "WINDOWS-1252";
        std::string upper;
        for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    }
    return mdfconv::IsValidUtf8(page) ? "UTF-8" : "WINDOWS-1252";
}

// The longest start of `name` that text may use as a reference without its
// semicolon, as browsers read it ("&gtm" is ">m"): the names of the
// characters of Latin-1 (from the no-break space) and of "&", "<", ">" and
// the quotation mark. 0 when none; `value` is its character.
inline std::size_t LegacyNameLength(const std::string& name, char32_t& value) {
    for (std::size_t length = name.size(); length >= 2; --length) {
        const std::string prefix = name.substr(0, length);
        const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(prefix.c_str()));
        if (!entity || prefix == "apos") continue;
        if ((entity->value >= 0xA0 && entity->value <= 0xFF) || entity->value == '&' || entity->value == '<' ||
            entity->value == '>' || entity->value == '"') {
            value = static_cast<char32_t>(entity->value);
            return length;
        }
    }
    return 0;
}

// A page's text as characters: its bytes in its character set, then its
// character references (with their ";"; a name the HTML entity table does
// not hold stays as written). A control character written as itself (a
// NUL, a bell; not a tab, a line end or a form feed) is no character of
// the text: it shows nothing (a NUL in a page's body browsers drop as they
// read it), so a translation is written without it.
inline std::u32string PageChars(std::string_view bytes, Charset& charset) {
    std::u32string raw;
    charset.Append(bytes, raw);
    std::u32string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] < 0x20 && raw[i] != U'\t' && raw[i] != U'\n' && raw[i] != U'\r' && raw[i] != U'\f') continue;
        if (raw[i] != U'&') {
            out += raw[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j < raw.size() && raw[j] == U'#') {
            ++j;
            const bool hex = j < raw.size() && (raw[j] == U'x' || raw[j] == U'X');
            if (hex) ++j;
            const std::size_t digits = j;
            char32_t value = 0;
            for (; j < raw.size(); ++j) {
                const char32_t c = raw[j];
                int d = c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : -1;
                if (hex && c >= U'a' && c <= U'f') d = static_cast<int>(c - U'a') + 10;
                if (hex && c >= U'A' && c <= U'F') d = static_cast<int>(c - U'A') + 10;
                if (d < 0) break;
                if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
            }
            if (j == digits) {
                out += raw[i];
                continue;
            }
            if (j < raw.size() && raw[j] == U';') ++j;
            out += value != 0 && os::IsCharacter(value) ? value : os::kReplacementChar;
            i = j - 1;
            continue;
        }
        std::string name;
        while (j < raw.size() && raw[j] < 0x80 && std::isalnum(static_cast<int>(raw[j])) && name.size() < 32)
            name += static_cast<char>(raw[j++]);
        const htmlEntityDesc* entity =
            !name.empty() && j < raw.size() && raw[j] == U';'
                ? (name == "apos" ? nullptr : htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str())))
                : nullptr;
        if (name == "apos" && j < raw.size() && raw[j] == U';') {
            out += U'\'';
            i = j;
        } else if (entity) {
            out += static_cast<char32_t>(entity->value);
            i = j;
        } else if (char32_t legacy = 0; const std::size_t length = LegacyNameLength(name, legacy)) {
            out += legacy;
            i += length;
        } else {
            out += raw[i];
        }
    }
    return out;
}

struct TagAttribute {
    std::string name;  // in small letters
    std::size_t begin = 0, end = 0;            // the whole attribute, its name to its value's end
    std::size_t valueBegin = 0, valueEnd = 0;  // inside its quotes
};

// The end of the tag at page[at] ("<" and a letter, or "</" and a letter),
// past its ">"; the page's end when the page ends inside it, `closed` then
// false. Its attributes go into `attributes`.
inline std::size_t ReadTag(std::string_view page, std::size_t at, std::string& name,
                           std::vector<TagAttribute>& attributes, bool& closed) {
    closed = false;
    const std::size_t n = page.size();
    std::size_t j = at + 1;
    if (j < n && page[j] == '/') ++j;
    const std::size_t nameBegin = j;
    while (j < n && !IsBlank(page[j]) && page[j] != '/' && page[j] != '>') ++j;
    name = Lowered(page.substr(nameBegin, j - nameBegin));
    attributes.clear();
    for (;;) {
        while (j < n && (IsBlank(page[j]) || page[j] == '/')) ++j;
        if (j >= n) return n;
        if (page[j] == '>') {
            closed = true;
            return j + 1;
        }
        TagAttribute a;
        a.begin = j++;
        while (j < n && !IsBlank(page[j]) && page[j] != '/' && page[j] != '>' && page[j] != '=') ++j;
        a.name = Lowered(page.substr(a.begin, j - a.begin));
        std::size_t k = j;
        while (k < n && IsBlank(page[k])) ++k;
        a.valueBegin = a.valueEnd = a.end = j;
        if (k < n && page[k] == '=') {
            ++k;
            while (k < n && IsBlank(page[k])) ++k;
            if (k < n && (page[k] == '"' || page[k] == '\'')) {
                const std::size_t close = std::min(page.find(page[k], k + 1), n);
                a.valueBegin = k + 1;
                a.valueEnd = close;
                j = std::min(close + 1, n);
            } else {
                a.valueBegin = k;
                while (k < n && !IsBlank(page[k]) && page[k] != '>') ++k;
                a.valueEnd = j = k;
            }
            a.end = j;
        }
        attributes.push_back(std::move(a));
    }
}

// Whether an attribute's value is text a reader of the page sees.
inline bool IsShownAttribute(const std::string& tag, const TagAttribute& a, std::string_view page,
                             const std::vector<TagAttribute>& all) {
    if (a.name == "title" || a.name == "alt" || a.name == "placeholder" || a.name == "aria-label" ||
        (a.name == "label" && (tag == "option" || tag == "optgroup" || tag == "track")))
        return true;
    if (a.name != "value" || tag != "input") return false;
    for (const TagAttribute& t : all) {
        if (t.name != "type") continue;
        const std::string type = Lowered(page.substr(t.valueBegin, t.valueEnd - t.valueBegin));
        return type == "submit" || type == "button" || type == "reset";
    }
    return false;
}

inline bool EndTagAt(std::string_view page, std::size_t at, std::string_view name) {
    if (!StartsWithNoCase(page, at, "</") || !StartsWithNoCase(page, at + 2, name)) return false;
    const std::size_t after = at + 2 + name.size();
    return after >= page.size() || IsBlank(page[after]) || page[after] == '/' || page[after] == '>';
}

// Where the raw text of a script ends: at its end tag, a "</script" inside
// "<!--<script>" and "-->" aside, as browsers read it.
inline std::size_t ScriptEnd(std::string_view page, std::size_t from) {
    enum { Data, Escaped, Double } state = Data;
    for (std::size_t i = from; i < page.size(); ++i) {
        if (page[i] == '<') {
            if (state == Data && page.compare(i, 4, "<!--") == 0) {
                state = Escaped;
                i += 3;
            } else if (EndTagAt(page, i, "script")) {
                if (state != Double) return i;
                state = Escaped;
            } else if (state == Escaped && StartsWithNoCase(page, i, "<script") &&
                       (i + 7 >= page.size() || IsBlank(page[i + 7]) || page[i + 7] == '/' || page[i + 7] == '>')) {
                state = Double;
            }
        } else if (state != Data && page.compare(i, 3, "-->") == 0) {
            state = Data;
            i += 2;
        }
    }
    return page.size();
}

inline Skeleton ReadPage(std::string_view original) {
    std::string converted;
    std::string charsetName = CharsetOfPage(original);
    std::string_view page = original;
    // A page of two bytes a character is read as its UTF-8.
    if (charsetName == "UTF-16LE" || charsetName == "UTF-16BE" || charsetName == "UTF-16") {
        Charset utf16(charsetName);
        std::u32string chars;
        utf16.Append(original, chars);
        for (char32_t u : chars) AppendUtf8(converted, u);
        page = converted;
        charsetName = "UTF-8";
    }
    Charset charset(charsetName);
    Builder out;
    const std::size_t n = page.size();
    std::size_t textBegin = 0;
    auto text = [&](std::size_t begin, std::size_t end) {
        if (end > begin) out.Text(begin, page.substr(begin, end - begin), PageChars(page.substr(begin, end - begin), charset));
    };
    auto flush = [&](std::size_t upTo) {
        text(textBegin, upTo);
        textBegin = upTo;
    };
    int foreign = 0;  // depth of svg and math elements
    std::string name;
    std::vector<TagAttribute> attributes;
    std::size_t i = 0;
    while (i < n) {
        if (page[i] != '<' || i + 1 >= n) {
            ++i;
            continue;
        }
        const char next = page[i + 1];
        std::size_t end = std::string_view::npos;
        if (IsLetter(next) || (next == '/' && i + 2 < n && IsLetter(page[i + 2]))) {
            flush(i);
            // A tag the page ends in is no tag to browsers, who drop it;
            // its attributes are read all the same, as a writer may have
            // taken it for one.
            bool closed = false;
            end = ReadTag(page, i, name, attributes, closed);
            const bool start = next != '/';
            // The html element's language, and the texts of attributes.
            std::size_t from = i;
            for (const TagAttribute& a : attributes) {
                if (start && name == "html" && (a.name == "lang" || a.name == "xml:lang")) {
                    std::size_t cut = a.begin;
                    while (cut > from && IsBlank(page[cut - 1])) --cut;
                    out.Markup(from, page.substr(from, cut - from));
                    from = a.end;
                } else if (start && a.valueEnd > a.valueBegin && IsShownAttribute(name, a, page, attributes)) {
                    out.Markup(from, page.substr(from, a.valueBegin - from));
                    text(a.valueBegin, a.valueEnd);
                    from = a.valueEnd;
                }
            }
            out.Markup(from, page.substr(from, end - from));
            textBegin = i = end;
            if (!closed) break;
            if (!start) {
                if ((name == "svg" || name == "math") && foreign > 0) --foreign;
                continue;
            }
            const bool selfClosing = end >= 2 && page[end - 2] == '/';
            if ((name == "svg" || name == "math") && !selfClosing) ++foreign;
            if (foreign > 0) continue;
            if (name == "script" || name == "style" || name == "xmp") {
                std::size_t close = name == "script" ? ScriptEnd(page, i) : i;
                if (name != "script") {
                    while (close < n && !EndTagAt(page, close, name)) ++close;
                }
                out.Markup(i, page.substr(i, close - i));
                textBegin = i = close;
            } else if (name == "title" || name == "textarea") {
                std::size_t close = i;
                while (close < n && !EndTagAt(page, close, name)) ++close;
                text(i, close);
                textBegin = i = close;
            } else if (name == "plaintext") {
                i = n;
            }
            continue;
        }
        // Past the end of a comment, a doctype, a processing instruction or
        // a stray "</": "<!-->" and "<!--->" are empty comments, and a
        // comment or bogus one the page ends in runs to its end.
        auto past = [&](std::size_t found, std::size_t length) {
            return found == std::string_view::npos ? n : found + length;
        };
        if (next == '/' && i + 2 < n && page[i + 2] == '>') {
            end = i + 3;
        } else if (next == '/' && i + 2 < n) {
            end = past(page.find('>', i + 2), 1);
        } else if (next == '!' && page.compare(i, 4, "<!--") == 0) {
            if (i + 4 < n && page[i + 4] == '>') end = i + 5;
            else if (page.compare(i + 4, 2, "->") == 0) end = i + 6;
            else end = std::min(past(page.find("-->", i + 4), 3), past(page.find("--!>", i + 4), 4));
        } else if (next == '!' && foreign > 0 && page.compare(i, 9, "<![CDATA[") == 0) {
            flush(i);
            const std::size_t close = page.find("]]>", i + 9);
            const std::size_t stop = close == std::string_view::npos ? n : close;
            out.Markup(i, page.substr(i, 9));
            text(i + 9, stop);
            out.Markup(stop, page.substr(stop, past(close, 3) - stop));
            textBegin = i = past(close, 3);
            continue;
        } else if (next == '!' || next == '?') {
            end = past(page.find('>', i + 2), 1);
        } else {
            ++i;  // a "<" of the text
            continue;
        }
        flush(i);
        out.Markup(i, page.substr(i, end - i));
        textBegin = i = end;
    }
    flush(n);
    return out.Take();
}

// ---- XML parts of a package.

inline std::u32string XmlChars(std::string_view bytes) {
    std::u32string raw;
    AppendUtf8Chars(bytes, raw);
    std::u32string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != U'&') {
            out += raw[i];
            continue;
        }
        const std::size_t semi = raw.find(U';', i + 1);
        if (semi == std::u32string::npos || semi - i > 12) {
            out += raw[i];
            continue;
        }
        std::string name;
        for (std::size_t k = i + 1; k < semi; ++k) name += raw[k] < 0x80 ? static_cast<char>(raw[k]) : '?';
        char32_t value = 0;
        if (name == "lt") value = U'<';
        else if (name == "gt") value = U'>';
        else if (name == "amp") value = U'&';
        else if (name == "quot") value = U'"';
        else if (name == "apos") value = U'\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            value = static_cast<char32_t>(std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
        }
        if (value == 0) {
            out += raw[i];
            continue;
        }
        out += value;
        i = semi;
    }
    return out;
}

inline Skeleton ReadXml(std::string_view xml) {
    Builder out;
    const std::size_t n = xml.size();
    std::size_t i = 0;
    while (i < n) {
        if (xml[i] != '<') {
            const std::size_t end = std::min(xml.find('<', i), n);
            out.Text(i, xml.substr(i, end - i), XmlChars(xml.substr(i, end - i)));
            i = end;
            continue;
        }
        std::size_t end;
        if (xml.compare(i, 4, "<!--") == 0) {
            end = xml.find("-->", i + 4);
            end = end == std::string_view::npos ? n : end + 3;
        } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
            const std::size_t close = xml.find("]]>", i + 9);
            const std::size_t stop = close == std::string_view::npos ? n : close;
            out.Markup(i, xml.substr(i, 9));
            std::u32string chars;
            AppendUtf8Chars(xml.substr(i + 9, stop - i - 9), chars);
            out.Text(i + 9, xml.substr(i + 9, stop - i - 9), chars);
            out.Markup(stop, xml.substr(stop, close == std::string_view::npos ? 0 : 3));
            i = close == std::string_view::npos ? n : close + 3;
            continue;
        } else if (xml.compare(i, 2, "<?") == 0) {
            end = xml.find("?>", i + 2);
            end = end == std::string_view::npos ? n : end + 2;
        } else {
            char quote = 0;
            end = i + 1;
            for (; end < n; ++end) {
                if (quote) {
                    if (xml[end] == quote) quote = 0;
                } else if (xml[end] == '"' || xml[end] == '\'') {
                    quote = xml[end];
                } else if (xml[end] == '>') {
                    break;
                }
            }
            end = std::min(end + 1, n);
        }
        out.Markup(i, xml.substr(i, end - i));
        i = end;
    }
    return out.Take();
}

// ---- Word's runs.

// Whether `tag`, at `at`, is the element `name` (not one whose name only
// begins with it): "<w:r>", "<w:r .../>", not "<w:rPr>".
inline bool IsElementTag(std::string_view xml, std::size_t at, std::string_view name) {
    if (xml.compare(at, name.size() + 1, "<" + std::string(name)) != 0 || at + name.size() + 1 >= xml.size())
        return false;
    const char after = xml[at + name.size() + 1];
    return after == '>' || after == '/' || IsBlank(after);
}

// The end of the tag that begins at `at` (past its ">"), npos when it has none.
inline std::size_t TagEnd(std::string_view xml, std::size_t at) {
    const std::size_t end = xml.find('>', at);
    return end == std::string_view::npos ? end : end + 1;
}

// The opening of a run as `markup` ends with it: "<w:r ...>" and its
// properties ("<w:rPr>...</w:rPr>", "<w:rPr/>" or none), then the "<w:t ...>"
// of its text, which is left out. Empty when `markup` ends otherwise.
inline std::string_view RunOpeningBeforeText(std::string_view markup) {
    const std::size_t t = markup.rfind("<w:t");
    if (t == std::string_view::npos || !IsElementTag(markup, t, "w:t") || TagEnd(markup, t) != markup.size() ||
        markup[markup.size() - 2] == '/')
        return {};
    const std::string_view before = markup.substr(0, t);
    // The run's own tag is the last "<w:r" element before its properties.
    std::size_t r = before.rfind("<w:r");
    while (r != std::string_view::npos && !IsElementTag(before, r, "w:r"))
        r = r == 0 ? std::string_view::npos : before.rfind("<w:r", r - 1);
    if (r == std::string_view::npos) return {};
    const std::size_t open = TagEnd(before, r);
    if (open == std::string_view::npos || before[open - 2] == '/') return {};
    const std::string_view properties = before.substr(open);
    const bool none = properties.empty();
    const bool emptyElement = IsElementTag(properties, 0, "w:rPr") && TagEnd(properties, 0) == properties.size() &&
                              properties[properties.size() - 2] == '/';
    const bool element = IsElementTag(properties, 0, "w:rPr") && properties.ends_with("</w:rPr>") &&
                         properties.find("<w:rPr", 1) == std::string_view::npos;
    if (!none && !emptyElement && !element) return {};
    return before.substr(r);
}

// Joins the text of two Word runs that follow each other with the same
// look into one stretch. A reader sees one stretch of text of one look
// where one run ends and the next begins when the two runs' opening tags
// and properties are the same byte for byte: a writer that makes one run of
// them (as one made of their translation must, having no way to say which
// translated word came from which run) changes nothing a reader sees
// outside the text. Joined only where nothing else stands between the two
// texts: "</w:t></w:r>", the second run's opening, its "<w:t>". A bookmark,
// a field, a note's mark, a tab, a break or a run of another look between
// them keeps them apart, so that a writer that moves or drops one is found.
// Both files of a comparison are read so.
inline Skeleton JoinRunsOfOneLook(Skeleton in) {
    static constexpr std::string_view kRunEnd = "</w:t></w:r>";
    Skeleton out;
    out.reserve(in.size());
    for (std::size_t k = 0; k < in.size(); ++k) {
        Stretch& s = in[k];
        const bool between = !s.text && k + 1 < in.size() && in[k + 1].text && out.size() >= 2 && out.back().text &&
                             !out[out.size() - 2].text && s.bytes.compare(0, kRunEnd.size(), kRunEnd) == 0;
        if (between) {
            const std::string_view next = RunOpeningBeforeText(std::string_view(s.bytes).substr(kRunEnd.size()));
            const std::string_view previous = RunOpeningBeforeText(out[out.size() - 2].bytes);
            if (!next.empty() && next == previous && next.data() == s.bytes.data() + kRunEnd.size()) {
                Stretch& text = out.back();
                text.bytes += s.bytes;
                text.bytes += in[k + 1].bytes;
                text.chars += in[k + 1].chars;
                ++k;
                continue;
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

// ---- RTF, read as the format's published rules have word processors read it.

// Destinations whose content is no text of the document.
inline bool IsHiddenDestination(const std::string& word) {
    static const char* const kHidden[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "fldinst", "listtable", "listoverridetable",
        "listtext", "pntext", "pntxta", "pntxtb", "sp", "sn", "sv", "shprslt", "nonshppict", "rsidtbl",
        "mmathPr", "xmlnstbl", "themedata", "colorschememapping", "datastore", "latentstyles", "ftnsep",
        "ftnsepc", "aftnsep", "aftnsepc", "panose", "datafield", "picprop", "blipuid", "wgrffmtfilter",
        "generator", "objdata", "objclass", "revtbl", "bkmkstart", "bkmkend", "template", "falt", "fname",
        "userprops", "docvar", "filetbl", "passwordhash", "pgdsctbl", "protusertbl", "leveltext",
        "levelnumbers", "listname", "xe", "tc", "tcn", "txe", "atnid", "atnauthor", "atndate", "atnref",
        "atnparent", "atrfstart", "atrfend", "defchp", "defpap", "fchars", "lchars", "htmltag", "mhtmltag",
        "factoidname", "title", "author", "operator", "keywords", "comment", "subject", "doccomm",
        "company", "category", "manager", "hlinkbase", "mmath", "oleclsid", "fontemb", "fontfile",
        "pgptbl", "listpicture", "private", "stylesheetname", "password", "wbitmap", "wmetafile"};
    return std::find(std::begin(kHidden), std::end(kHidden), word) != std::end(kHidden);
}

// Control words that stand for a character of the text.
inline char32_t TextWordChar(const std::string& word) {
    static const std::pair<const char*, char32_t> kWords[] = {
        {"tab", U'\t'},      {"line", U'\n'},       {"lquote", 0x2018},    {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022},  {"endash", 0x2013},
        {"emdash", 0x2014},  {"emspace", 0x2003},   {"enspace", 0x2002},   {"qmspace", 0x2005},
        {"zwj", 0x200D},     {"zwnj", 0x200C},      {"ltrmark", 0x200E},   {"rtlmark", 0x200F},
        {"zwbo", 0x200B},    {"zwnbo", 0xFEFF}};
    for (const auto& [name, u] : kWords)
        if (word == name) return u;
    return 0;
}

inline Skeleton ReadRtf(std::string_view rtf) {
    struct Group {
        bool text = true;
        long uc = 1;
        bool copy = false;   // the first group of an \upr, or inside it
        bool upr = false;    // the group holds \upr, whose first group is not yet met
    };
    std::vector<Group> groups{Group{}};
    Builder out;
    std::string codepage = "WINDOWS-1252";
    std::unique_ptr<Charset> charset;
    auto byteChar = [&](unsigned char b) -> char32_t {
        if (b < 0x80 || codepage == "WINDOWS-1252") return os::Windows1252Char(b);
        if (!charset || charset->Name() != codepage) charset = std::make_unique<Charset>(codepage);
        std::u32string c;
        charset->Append(std::string_view(reinterpret_cast<const char*>(&b), 1), c);
        return c.empty() ? os::kReplacementChar : c[0];
    };
    long skip = 0;           // fallback characters of a \u still to pass over
    bool groupStart = false; // the next control word opens the group
    const std::size_t n = rtf.size();
    std::size_t i = 0;
    auto character = [&](std::size_t at, std::size_t end, char32_t u) {
        if (!groups.back().text) return out.Markup(at, rtf.substr(at, end - at));
        if (skip > 0) {
            --skip;
            return out.Text(at, rtf.substr(at, end - at), {}, groups.back().copy);
        }
        out.Text(at, rtf.substr(at, end - at), std::u32string(1, u), groups.back().copy);
    };
    while (i < n) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            if (c == '{') {
                Group inner = groups.back();
                inner.upr = false;
                inner.copy = groups.back().copy || groups.back().upr;
                groups.back().upr = false;
                groups.push_back(inner);
            } else if (groups.size() > 1) {
                groups.pop_back();
            }
            out.Markup(i, rtf.substr(i, 1));
            groupStart = c == '{';
            skip = 0;
            ++i;
            continue;
        }
        // Line ends and NUL bytes say nothing in RTF: no character, nor one
        // of a fallback.
        if (c == '\r' || c == '\n' || c == '\0') {
            ++i;
            continue;
        }
        if (c != '\\') {
            groupStart = false;
            character(i, i + 1, byteChar(static_cast<unsigned char>(c)));
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            out.Markup(i, rtf.substr(i));
            break;
        }
        const char s = rtf[i + 1];
        if (IsLetter(s)) {
            std::size_t end = i + 1;
            while (end < n && IsLetter(rtf[end]) && end - i <= 32) ++end;
            const std::string word(rtf.substr(i + 1, end - i - 1));
            const std::size_t paramBegin = end;
            if (end < n && rtf[end] == '-') ++end;
            while (end < n && std::isdigit(static_cast<unsigned char>(rtf[end])) && end - paramBegin < 11) ++end;
            const std::string param(rtf.substr(paramBegin, end - paramBegin));
            const long value = param.empty() || param == "-" ? 0 : std::strtol(param.c_str(), nullptr, 10);
            const std::size_t tokenEnd = end;
            if (end < n && rtf[end] == ' ') ++end;
            if (groupStart && IsHiddenDestination(word)) groups.back().text = false;
            if (groupStart && word == "upr") groups.back().upr = true;
            groupStart = false;
            if (word == "bin" && value > 0) {
                const std::size_t stop = std::min(n, end + static_cast<std::size_t>(value));
                out.Markup(i, rtf.substr(i, stop - i));
                i = stop;
                continue;
            }
            if (word == "ansicpg" && value > 0) codepage = value == 1252 ? "WINDOWS-1252" : "CP" + std::to_string(value);
            if (word == "mac") codepage = "MACINTOSH";
            if (word == "pc") codepage = "CP437";
            if (word == "pca") codepage = "CP850";
            if (word == "uc") groups.back().uc = std::clamp(value, 0L, 10L);
            const char32_t shown = TextWordChar(word);
            const bool copy = groups.back().copy;
            if (groups.back().text && skip > 0) {
                --skip;
                out.Text(i, rtf.substr(i, end - i), {}, copy);
            } else if (groups.back().text && word == "u") {
                // A \u without a number, or with one that names no
                // character (0, past U+FFFF), stands for one that cannot
                // be read, as a reference of no character does in a page.
                const long v = value < 0 ? value + 65536 : value;
                const char32_t u = v > 0 && v <= 0xFFFF ? static_cast<char32_t>(v) : os::kReplacementChar;
                out.Text(i, rtf.substr(i, end - i), std::u32string(1, u), copy);
                skip = groups.back().uc;
            } else if (groups.back().text && shown != 0) {
                out.Text(i, rtf.substr(i, end - i), std::u32string(1, shown), copy);
            } else {
                out.Markup(i, rtf.substr(i, tokenEnd - i));
            }
            i = end;
            continue;
        }
        if (s == '*') {
            out.Markup(i, rtf.substr(i, 2));
            i += 2;
            continue;
        }
        groupStart = false;
        if (s == '\'') {
            const std::size_t end = std::min(n, i + 4);
            const unsigned long b = std::strtoul(std::string(rtf.substr(i + 2, end - i - 2)).c_str(), nullptr, 16);
            character(i, end, byteChar(static_cast<unsigned char>(b & 0xFF)));
            i = end;
            continue;
        }
        const char32_t symbol = s == '~' ? 0xA0 : s == '_' ? 0x2011 : s == '-' ? 0xAD
                                : (s == '{' || s == '}' || s == '\\') ? static_cast<char32_t>(s) : 0;
        if (symbol != 0) character(i, i + 2, symbol);
        else out.Markup(i, rtf.substr(i, 2));
        i += 2;
    }
    return out.Take();
}

// ---- Packages.

// The parts of a zip archive in the order of its directory: false when it
// is none.
inline bool ReadPackage(std::string_view bytes, std::vector<std::pair<std::string, std::string>>& parts) {
    parts.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) return false;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t k = 0; k < count && ok; ++k) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(k), 0);
        zip_stat_t stat;
        zip_file_t* file = nullptr;
        ok = name && zip_stat_index(archive, static_cast<zip_uint64_t>(k), 0, &stat) == 0 &&
             (stat.valid & ZIP_STAT_SIZE) && stat.size < (64u << 20) &&
             (file = zip_fopen_index(archive, static_cast<zip_uint64_t>(k), 0)) != nullptr;
        if (!ok) break;
        std::string data(static_cast<std::size_t>(stat.size), '\0');
        ok = zip_fread(file, data.data(), data.size()) == static_cast<zip_int64_t>(data.size());
        zip_fclose(file);
        parts.emplace_back(name, std::move(data));
    }
    zip_discard(archive);
    return ok;
}

}  // namespace skeleton
}  // namespace convtest
