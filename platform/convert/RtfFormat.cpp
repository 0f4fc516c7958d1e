#include "platform/convert/RtfFormat.h"

#include "platform/check/SoftCheck.h"
#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"

#include <cctype>
#include <cstring>
#include <map>
#include <vector>

namespace mdfconv {
namespace {

constexpr size_t kMaxDepth = 200;
constexpr size_t kMaxWord = 32;
constexpr size_t kMaxDigits = 10;
constexpr size_t kMaxTitle = 255;

enum class Dest { Text, Skip, FontTable, Info, Title };

struct GroupState {
    Format format;
    int font = -1;  // number in the font table; -1: none given
    Dest dest = Dest::Text;
    int uc = 1;     // characters of fallback after \u
};

// Control words that open a destination whose text is not document text.
bool IsSkippedDestination(std::string_view w) {
    static constexpr const char* kWords[] = {
        "colortbl", "stylesheet", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
        "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
        "footerf", "footnote", "fldinst", "themedata", "colorschememapping", "latentstyles", "datastore",
        "xmlnstbl", "mmathPr", "author", "operator", "company", "subject", "keywords", "comment",
        "doccomm", "filetbl", "pgdsctbl", "nonshppict", "bkmkstart", "bkmkend", "xe", "tc", "txe",
        "private", "userprops", "wgrffmtfilter", "listtext", "pn", "pntext", "shp", "shpinst",
    };
    for (const char* k : kWords) {
        if (w == k) return true;
    }
    return false;
}

class RtfReader {
public:
    RtfReader(std::string_view s, Document& doc) : m_s(s), m_doc(doc) {}

    int32_t Read() {
        if (!LooksLikeRtf(m_s)) return MDF_INVALIDFILEFORMAT;
        bool started = false;
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos++];
            if (c == '{') {
                if (m_stack.size() >= kMaxDepth) return MDF_INVALIDFILEFORMAT;
                m_stack.push_back(m_cur);
                m_skip = 0;
                started = true;
                continue;
            }
            if (c == '}') {
                if (m_stack.empty()) return MDF_INVALIDFILEFORMAT;
                EndGroup();
                m_cur = m_stack.back();
                m_stack.pop_back();
                m_skip = 0;
                if (m_stack.empty()) break;  // the document's group is closed
                continue;
            }
            if (c == '\\') {
                if (const int32_t code = Control(); code != MDF_OK) return code;
                continue;
            }
            if (c == '\r' || c == '\n' || c == '\0') continue;
            Char(static_cast<unsigned char>(c));
        }
        if (!started || !m_stack.empty()) return MDF_OUTOFDATA;
        if (!m_para.runs.empty()) m_doc.paragraphs.push_back(std::move(m_para));
        m_doc.name = m_title;
        return MDF_OK;
    }

private:
    void EndGroup() {
        // A font table entry may end with its group instead of a ';'.
        if (m_cur.dest == Dest::FontTable) EndFontName();
    }

    void EndFontName() {
        if (m_fontNumber >= 0 && !m_fontName.empty() && !m_fonts.count(m_fontNumber))
            m_fonts[m_fontNumber] = CleanFaceName(m_fontName);
        m_fontName.clear();
    }

    int32_t Control() {
        if (m_pos >= m_s.size()) return MDF_OUTOFDATA;
        const char c = m_s[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            return Symbol(c);
        }
        const size_t start = m_pos;
        while (m_pos < m_s.size() && std::isalpha(static_cast<unsigned char>(m_s[m_pos]))) {
            if (m_pos - start >= kMaxWord) return MDF_INVALIDFILEFORMAT;
            ++m_pos;
        }
        const std::string_view word = m_s.substr(start, m_pos - start);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (m_pos < m_s.size() && m_s[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        const size_t digits = m_pos;
        while (m_pos < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_pos]))) {
            if (m_pos - digits >= kMaxDigits) return MDF_INVALIDFILEFORMAT;
            param = param * 10 + (m_s[m_pos] - '0');
            ++m_pos;
        }
        hasParam = m_pos > digits;
        if (negative && !hasParam) return MDF_INVALIDFILEFORMAT;
        if (negative) param = -param;
        // One space ends a control word and is part of it.
        if (m_pos < m_s.size() && m_s[m_pos] == ' ') ++m_pos;
        return Word(word, hasParam, param);
    }

    int32_t Symbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}': Char(static_cast<unsigned char>(c)); return MDF_OK;
        case '~': Char(0xA0); return MDF_OK;
        case '_': Char('-'); return MDF_OK;
        case '-': return MDF_OK;  // optional hyphen
        case '\r':
        case '\n': Break(); return MDF_OK;
        case '*':
            // An ignorable destination: skipped unless the reader knows it.
            m_cur.dest = Dest::Skip;
            return MDF_OK;
        case '\'': {
            if (m_s.size() - m_pos < 2) return MDF_OUTOFDATA;
            const int hi = Hex(m_s[m_pos]);
            const int lo = Hex(m_s[m_pos + 1]);
            if (hi < 0 || lo < 0) return MDF_INVALIDFILEFORMAT;
            m_pos += 2;
            Char(static_cast<unsigned char>(hi * 16 + lo));
            return MDF_OK;
        }
        default:
            // Other control symbols (\| \: ...) carry nothing kept here.
            return MDF_OK;
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    int32_t Word(std::string_view w, bool hasParam, long param) {
        const bool on = !hasParam || param != 0;
        if (w == "bin") {
            // Binary data of the given length follows.
            if (param < 0 || static_cast<size_t>(param) > m_s.size() - m_pos) return MDF_OUTOFDATA;
            m_pos += static_cast<size_t>(param);
            return MDF_OK;
        }
        if (w == "fonttbl") {
            m_cur.dest = Dest::FontTable;
            m_fontNumber = -1;
            return MDF_OK;
        }
        if (w == "info") {
            if (m_cur.dest != Dest::Skip) m_cur.dest = Dest::Info;
            return MDF_OK;
        }
        if (w == "title") {
            if (m_cur.dest == Dest::Info) {
                m_cur.dest = Dest::Title;
                m_title.clear();
            } else {
                m_cur.dest = Dest::Skip;
            }
            return MDF_OK;
        }
        if (IsSkippedDestination(w)) {
            m_cur.dest = Dest::Skip;
            return MDF_OK;
        }
        if (w == "f") {
            if (m_cur.dest == Dest::FontTable) {
                EndFontName();
                m_fontNumber = static_cast<int>(param);
            } else {
                m_cur.font = static_cast<int>(param);
            }
            return MDF_OK;
        }
        if (m_cur.dest == Dest::FontTable) return MDF_OK;  // font family, charset, pitch...

        // A control word counts as one character of an \u fallback.
        if (m_skip > 0) {
            --m_skip;
            if (w != "par" && w != "line" && w != "tab") return MDF_OK;
        }
        if (w == "par" || w == "sect" || w == "page" || w == "cell" || w == "nestcell") Break();
        else if (w == "row" || w == "nestrow") {
            if (!m_para.runs.empty()) Break();
        } else if (w == "line") Char('\n');
        else if (w == "tab") Char('\t');
        else if (w == "b") m_cur.format.bold = on;
        else if (w == "i") m_cur.format.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash" ||
                 w == "ulwave" || w == "uldashd" || w == "uldashdd")
            m_cur.format.underline = on;
        else if (w == "ulnone") m_cur.format.underline = false;
        else if (w == "plain") {
            m_cur.format = Format{};
            m_cur.font = -1;
        } else if (w == "fs") {
            m_cur.format.halfPoints = hasParam && param > 0 && param <= kMaxHalfPoints ? static_cast<int>(param) : 0;
        } else if (w == "uc") {
            if (param >= 0 && param <= 16) m_cur.uc = static_cast<int>(param);
        } else if (w == "u") {
            long code = param;
            if (code < 0) code += 65536;
            if (code >= 0) {
                const int b = UnicodeToCp1252(static_cast<uint32_t>(code));
                Emit(b < 0 ? '?' : static_cast<char>(b));
            }
            m_skip = m_cur.uc;
        } else if (w == "lquote") Char(0x91);
        else if (w == "rquote") Char(0x92);
        else if (w == "ldblquote") Char(0x93);
        else if (w == "rdblquote") Char(0x94);
        else if (w == "bullet") Char(0x95);
        else if (w == "endash") Char(0x96);
        else if (w == "emdash") Char(0x97);
        else if (w == "emspace" || w == "enspace" || w == "qmspace") Char(' ');
        return MDF_OK;
    }

    void Break() {
        if (m_cur.dest != Dest::Text) return;
        m_doc.paragraphs.push_back(std::move(m_para));
        m_para = Paragraph{};
    }

    // A character of the text, or of an \u fallback.
    void Char(unsigned char c) {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        Emit(static_cast<char>(c));
    }

    void Emit(char c) {
        switch (m_cur.dest) {
        case Dest::Text: {
            Format f = m_cur.format;
            if (m_cur.font >= 0) {
                auto it = m_fonts.find(m_cur.font);
                if (it != m_fonts.end()) f.face = it->second;
            }
            m_para.Append(f, std::string_view(&c, 1));
            break;
        }
        case Dest::FontTable:
            if (c == ';') EndFontName();
            else if (m_fontName.size() < 128) m_fontName += c;
            break;
        case Dest::Title:
            if (m_title.size() < kMaxTitle && static_cast<unsigned char>(c) >= 32) m_title += c;
            break;
        default: break;
        }
    }

    std::string_view m_s;
    size_t m_pos = 0;
    Document& m_doc;
    std::vector<GroupState> m_stack;
    GroupState m_cur;
    int m_skip = 0;
    Paragraph m_para;
    std::map<int, std::string> m_fonts;
    int m_fontNumber = -1;
    std::string m_fontName;
    std::string m_title;
};

void AppendRtfText(std::string& out, std::string_view text, bool breaks) {
    static const char* kHex = "0123456789abcdef";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\t' && breaks) {
            out += "\\tab ";
        } else if (c == '\n' && breaks) {
            out += "\\line ";
        } else if (u < 32) {
            continue;
        } else if (u >= 0x80) {
            out += "\\'";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
}

}  // namespace

bool LooksLikeRtf(std::string_view bytes) { return bytes.substr(0, 5) == "{\\rtf"; }

int32_t ReadRtf(std::string_view bytes, Document& doc) {
    doc = Document{};
    RtfReader reader(bytes, doc);
    const int32_t code = reader.Read();
    if (code != MDF_OK) doc = Document{};
    return code;
}

std::string WriteRtf(const Document& doc) {
    std::vector<std::string> faces;
    std::map<std::string, size_t> faceIndex;
    for (const Paragraph& p : doc.paragraphs) {
        for (const Run& r : p.runs) {
            const std::string face = CleanFaceName(r.format.face);
            if (!face.empty() && faceIndex.emplace(face, faces.size()).second) faces.push_back(face);
        }
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    if (faces.empty()) out += "{\\f0\\fnil Arial;}";
    for (size_t i = 0; i < faces.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil ";
        AppendRtfText(out, faces[i], false);
        out += ";}";
    }
    out += "}\n{\\info{\\title ";
    AppendRtfText(out, doc.name, false);
    out += "}}\n";
    for (const Paragraph& p : doc.paragraphs) {
        out += "\\pard\\plain ";
        for (const Run& r : p.runs) {
            const Format& f = r.format;
            std::string words;
            if (f.bold) words += "\\b";
            if (f.italic) words += "\\i";
            if (f.underline) words += "\\ul";
            const std::string face = CleanFaceName(f.face);
            if (!face.empty()) {
                // Every face of a run went into the font table above.
                const auto at = faceIndex.find(face);
                if (QZ_CHECK(at != faceIndex.end())) words += "\\f" + std::to_string(at->second);
            }
            if (f.halfPoints > 0) words += "\\fs" + std::to_string(f.halfPoints);
            if (words.empty()) {
                AppendRtfText(out, r.text, true);
            } else {
                out += "{" + words + " ";
                AppendRtfText(out, r.text, true);
                out += "}";
            }
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

}  // namespace mdfconv
