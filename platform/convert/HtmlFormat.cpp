#include "platform/convert/HtmlFormat.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/Xml.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace mdfconv {
namespace {

bool NameIs(const xmlNode* node, std::initializer_list<const char*> names) {
    const char* n = reinterpret_cast<const char*>(node->name);
    for (const char* candidate : names) {
        if (strcasecmp(n, candidate) == 0) return true;
    }
    return false;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r\n\f'\"");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n\f'\"");
    return std::string(s.substr(b, e - b + 1));
}

// A title as browsers show it: white space collapsed, none at either end.
std::string TitleOf(const xmlNode* e) {
    std::string out;
    for (char c : Utf8ToCp1252(TextOf(e))) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out.substr(0, 255);
}

// The first face of a font-family list.
std::string FirstFace(std::string_view families) {
    const size_t comma = families.find(',');
    return CleanFaceName(Utf8ToCp1252(Trim(families.substr(0, comma))));
}

// Applies the declarations of a style attribute that the document keeps.
void ApplyCss(std::string_view css, Format& f) {
    size_t pos = 0;
    while (pos < css.size()) {
        size_t end = css.find(';', pos);
        if (end == std::string_view::npos) end = css.size();
        const std::string_view decl = css.substr(pos, end - pos);
        pos = end + 1;
        const size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string prop = Lower(Trim(decl.substr(0, colon)));
        const std::string value = Lower(Trim(decl.substr(colon + 1)));
        if (prop == "font-weight") {
            f.bold = value == "bold" || value == "bolder" || (std::isdigit(static_cast<unsigned char>(value[0])) &&
                                                              std::atoi(value.c_str()) >= 600);
        } else if (prop == "font-style") {
            f.italic = value == "italic" || value == "oblique";
        } else if (prop == "text-decoration" || prop == "text-decoration-line") {
            if (value.find("underline") != std::string::npos) f.underline = true;
            else if (value == "none") f.underline = false;
        } else if (prop == "font-family") {
            std::string face = FirstFace(Trim(decl.substr(colon + 1)));
            if (!face.empty()) f.face = face;
        } else if (prop == "font-size") {
            if (const int size = ParseCssSize(value); size > 0) f.halfPoints = size;
        }
    }
}

// Sizes 1 to 7 of the font element, in half points.
int FontElementSize(std::string_view value) {
    static constexpr int kSizes[] = {16, 20, 24, 27, 36, 48, 72};
    const std::string v = Trim(value);
    if (v.empty()) return 0;
    // Sizes beyond 1 to 7, absolute or relative to 3, are cut to that range.
    long n = std::clamp(std::strtol(v.c_str() + ((v[0] == '+' || v[0] == '-') ? 1 : 0), nullptr, 10), 0L, 10L);
    if (v[0] == '+') n = 3 + n;
    else if (v[0] == '-') n = 3 - n;
    n = std::clamp(n, 1L, 7L);
    return kSizes[n - 1];
}

class HtmlWalker {
public:
    explicit HtmlWalker(Document& doc) : m_doc(doc) {}

    void Walk(const xmlNode* node, Format format, bool pre, int depth) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                if (c->content) Text(reinterpret_cast<const char*>(c->content), format, pre);
                continue;
            }
            if (c->type != XML_ELEMENT_NODE) continue;
            Element(c, format, pre, depth);
        }
    }

    void Finish() { Close(); }

private:
    void Element(const xmlNode* e, Format format, bool pre, int depth) {
        if (depth > 200) return;  // The parser nests no deeper than this; a bound all the same.
        if (NameIs(e, {"script", "style", "noscript", "template", "head", "object", "svg", "math", "select"})) {
            if (NameIs(e, {"head"})) Head(e);
            return;
        }
        if (NameIs(e, {"title"})) {
            if (m_doc.name.empty()) m_doc.name = TitleOf(e);
            return;
        }
        if (NameIs(e, {"br"})) {
            LineBreak(format);
            return;
        }
        if (NameIs(e, {"b", "strong"})) format.bold = true;
        if (NameIs(e, {"i", "em", "cite", "var", "dfn"})) format.italic = true;
        if (NameIs(e, {"u", "ins"})) format.underline = true;
        if (NameIs(e, {"th", "h1", "h2", "h3", "h4", "h5", "h6"})) format.bold = true;
        if (NameIs(e, {"font"})) {
            const std::string face = FirstFace(Attribute(e, nullptr, "face"));
            if (!face.empty()) format.face = face;
            if (const int size = FontElementSize(Attribute(e, nullptr, "size")); size > 0) format.halfPoints = size;
        }
        ApplyCss(Attribute(e, nullptr, "style"), format);
        if (NameIs(e, {"pre", "textarea", "listing", "xmp", "plaintext"})) pre = true;
        const std::string css = Lower(Attribute(e, nullptr, "style"));
        if (css.find("white-space:pre") != std::string::npos || css.find("white-space: pre") != std::string::npos)
            pre = true;

        const bool paragraph = NameIs(e, {"p"});
        const bool block = paragraph || NameIs(e, {"div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "dt", "dd",
                                                   "blockquote", "pre", "address", "center", "tr", "td", "th",
                                                   "caption", "table", "ul", "ol", "dl", "section", "article",
                                                   "header", "footer", "nav", "aside", "main", "figure",
                                                   "figcaption", "form", "fieldset", "hr", "body", "html"});
        if (block) Close();
        if (paragraph) Open();
        Walk(e->children, format, pre, depth + 1);
        if (block) Close();
    }

    void Head(const xmlNode* head) {
        for (const xmlNode* c = head->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE && NameIs(c, {"title"}) && m_doc.name.empty())
                m_doc.name = TitleOf(c);
        }
    }

    void Open() {
        if (!m_open) {
            m_doc.paragraphs.emplace_back();
            m_open = true;
            m_space = true;
        }
    }

    void Close() {
        if (!m_open) return;
        // Spaces and line breaks at the end of a paragraph are not text.
        Paragraph& p = m_doc.paragraphs.back();
        while (!p.runs.empty()) {
            std::string& t = p.runs.back().text;
            while (!t.empty() && (t.back() == ' ' || t.back() == '\n')) t.pop_back();
            if (!t.empty()) break;
            p.runs.pop_back();
        }
        m_open = false;
    }

    void LineBreak(const Format& format) {
        Open();
        m_doc.paragraphs.back().Append(format, "\n");
        m_space = true;
    }

    void Text(const char* utf8, const Format& format, bool pre) {
        const std::string text = Utf8ToCp1252(utf8);
        std::string out;
        if (pre) {
            for (char c : text) {
                if (c == '\r') continue;
                out += c;
            }
        } else {
            for (char c : text) {
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
                    if (!m_space) out += ' ';
                    m_space = true;
                } else {
                    out += c;
                    m_space = false;
                }
            }
            // Whitespace alone outside a paragraph separates blocks.
            if (!m_open && out.find_first_not_of(' ') == std::string::npos) return;
        }
        if (out.empty()) return;
        if (!m_open) {
            Open();
            if (!pre && out[0] == ' ') out.erase(0, 1);
            m_space = !out.empty() && out.back() == ' ';
        }
        m_doc.paragraphs.back().Append(format, out);
    }

    Document& m_doc;
    bool m_open = false;
    bool m_space = true;  // the last character was a space (or none yet)
};

// The character set the bytes are read in: UTF-8 when they are valid UTF-8
// (a page in another character set almost never is, beyond ASCII), else
// what the page declares, else Windows-1252.
const char* EncodingOf(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return "UTF-8";
    const std::string head = Lower(bytes.substr(0, 2048));
    if (head.find("charset") != std::string::npos) return nullptr;
    return "windows-1252";
}

void OpenTag(std::string& out, const Format& f) {
    if (f.bold) out += "<b>";
    if (f.italic) out += "<i>";
    if (f.underline) out += "<u>";
    if (!f.face.empty() || f.halfPoints > 0) {
        out += "<span style=\"";
        if (!f.face.empty()) out += "font-family:'" + XmlEscape(CleanFaceName(f.face)) + "'";
        if (!f.face.empty() && f.halfPoints > 0) out += "; ";
        if (f.halfPoints > 0) {
            out += "font-size:" + std::to_string(f.halfPoints / 2);
            if (f.halfPoints % 2) out += ".5";
            out += "pt";
        }
        out += "\">";
    }
}

void CloseTag(std::string& out, const Format& f) {
    if (!f.face.empty() || f.halfPoints > 0) out += "</span>";
    if (f.underline) out += "</u>";
    if (f.italic) out += "</i>";
    if (f.bold) out += "</b>";
}

}  // namespace

bool LooksLikeHtml(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::string head = Lower(bytes.substr(0, 1024));
    const size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || head[start] != '<') return false;
    return head.find("<!doctype html") != std::string::npos || head.find("<html") != std::string::npos ||
           head.find("<head") != std::string::npos || head.find("<body") != std::string::npos;
}

int32_t ReadHtml(std::string_view bytes, Document& doc) {
    doc = Document{};
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return MDF_MEMORYALLOCERROR;
    QuietXml quiet;
    htmlDocPtr html = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, EncodingOf(bytes),
                                     HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (!html) return MDF_INVALIDFILEFORMAT;
    XmlDocPtr owner(html);
    HtmlWalker walker(doc);
    walker.Walk(xmlDocGetRootElement(html), Format{}, false, 0);
    walker.Finish();
    return MDF_OK;
}

std::string WriteHtml(const Document& doc) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out += XmlEscape(doc.name);
    out += "</title>\n</head>\n<body>\n";
    for (const Paragraph& p : doc.paragraphs) {
        out += "<p>";
        for (const Run& r : p.runs) {
            OpenTag(out, r.format);
            size_t pos = 0;
            while (pos < r.text.size()) {
                const size_t special = r.text.find_first_of("\n\t", pos);
                const size_t end = special == std::string::npos ? r.text.size() : special;
                out += XmlEscape(std::string_view(r.text).substr(pos, end - pos));
                if (special == std::string::npos) break;
                // A tab is kept from collapsing with the spaces around it.
                out += r.text[special] == '\n' ? "<br>" : "<span style=\"white-space:pre\">\t</span>";
                pos = special + 1;
            }
            CloseTag(out, r.format);
        }
        out += "</p>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace mdfconv
