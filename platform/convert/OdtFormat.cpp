#include "platform/convert/OdtFormat.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/StyleSheet.h"
#include "platform/convert/Xml.h"

#include <cstdlib>
#include <map>
#include <set>

namespace mdfconv {
namespace {

constexpr const char* kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr const char* kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
constexpr const char* kSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";
constexpr const char* kMimeType = "application/vnd.oasis.opendocument.text";

class OdtStyles {
public:
    // Reads font-face declarations and the styles of a styles container
    // (office:styles or office:automatic-styles).
    void ReadFontFaces(const xmlNode* decls) {
        for (const xmlNode* c = decls ? decls->children : nullptr; c; c = c->next) {
            if (!IsElement(c, kStyle, "font-face")) continue;
            std::string family = Attribute(c, kSvg, "font-family");
            m_faces[Attribute(c, kStyle, "name")] = family.empty() ? Attribute(c, kStyle, "name") : family;
        }
    }

    void ReadStyles(const xmlNode* container) {
        for (const xmlNode* c = container ? container->children : nullptr; c; c = c->next) {
            if (!IsElement(c, kStyle, "style")) continue;
            PartialFormat props;
            if (const xmlNode* t = Child(c, kStyle, "text-properties")) {
                const std::string weight = Attribute(t, kFo, "font-weight");
                if (!weight.empty()) props.bold = weight == "bold" || std::atoi(weight.c_str()) >= 600;
                const std::string style = Attribute(t, kFo, "font-style");
                if (!style.empty()) props.italic = style == "italic" || style == "oblique";
                const std::string under = Attribute(t, kStyle, "text-underline-style");
                if (!under.empty()) props.underline = under != "none";
                std::string face = Attribute(t, kStyle, "font-name");
                if (!face.empty()) {
                    auto it = m_faces.find(face);
                    if (it != m_faces.end()) face = it->second;
                } else {
                    face = Attribute(t, kFo, "font-family");
                }
                props.face = CleanFaceName(Utf8ToCp1252(Unquote(face)));
                props.halfPoints = ParseCssSize(Attribute(t, kFo, "font-size"));
            }
            m_styles.Add(Attribute(c, kStyle, "name"), Attribute(c, kStyle, "parent-style-name"), props);
        }
    }

    void Apply(const std::string& name, Format& f) const { m_styles.Apply(name, f); }

private:
    static std::string Unquote(const std::string& s) {
        if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
            return s.substr(1, s.size() - 2);
        return s;
    }

    std::map<std::string, std::string> m_faces;
    StyleSheet m_styles;
};

class OdtWalker {
public:
    OdtWalker(const OdtStyles& styles, Document& doc) : m_styles(styles), m_doc(doc) {}

    void Body(const xmlNode* node, int depth) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || depth > 200) continue;
            if (IsElement(c, kText, "p") || IsElement(c, kText, "h")) {
                Format f;
                m_styles.Apply(Attribute(c, kText, "style-name"), f);
                m_doc.paragraphs.emplace_back();
                m_space = true;
                Inline(c->children, f, depth + 1);
            } else if (IsElement(c, kOffice, "annotation") || IsElement(c, kText, "tracked-changes") ||
                       IsElement(c, kText, "sequence-decls") || IsElement(c, kOffice, "forms")) {
                continue;
            } else {
                // Lists, sections, tables and frames hold paragraphs.
                Body(c->children, depth + 1);
            }
        }
    }

private:
    void Inline(const xmlNode* node, const Format& format, int depth) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                if (c->content) Add(format, Utf8ToCp1252(Collapse(reinterpret_cast<const char*>(c->content))));
                continue;
            }
            if (c->type != XML_ELEMENT_NODE || depth > 200) continue;
            if (IsElement(c, kText, "s")) {
                const long n = std::strtol(Attribute(c, kText, "c").c_str(), nullptr, 10);
                Add(format, std::string(static_cast<size_t>(n < 1 ? 1 : (n > 1000 ? 1000 : n)), ' '));
                m_space = false;
            } else if (IsElement(c, kText, "tab")) {
                Add(format, "\t");
                m_space = false;
            } else if (IsElement(c, kText, "line-break")) {
                Add(format, "\n");
                m_space = false;
            } else if (IsElement(c, kText, "span")) {
                Format f = format;
                m_styles.Apply(Attribute(c, kText, "style-name"), f);
                Inline(c->children, f, depth + 1);
            } else if (IsElement(c, kText, "note") || IsElement(c, kOffice, "annotation") ||
                       IsElement(c, kText, "bookmark") || IsElement(c, kText, "reference-mark")) {
                continue;
            } else if (IsElement(c, kText, "p") || IsElement(c, kText, "h")) {
                // Paragraphs of a text box anchored in this paragraph are
                // not part of its text.
                continue;
            } else {
                Inline(c->children, format, depth + 1);  // links, fields, meta
            }
        }
    }

    // Inside a paragraph, white space of the XML collapses to one space and
    // is dropped at the paragraph's start; text:s gives the spaces kept.
    std::string Collapse(const char* text) {
        std::string out;
        for (const char* p = text; *p; ++p) {
            const char c = *p;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (!m_space) out += ' ';
                m_space = true;
            } else {
                out += c;
                m_space = false;
            }
        }
        return out;
    }

    void Add(const Format& f, const std::string& text) {
        if (!m_doc.paragraphs.empty()) m_doc.paragraphs.back().Append(f, text);
    }

    const OdtStyles& m_styles;
    Document& m_doc;
    bool m_space = true;  // the last text was white space, or none yet
};

std::string FontKey(const Format& f) { return CleanFaceName(f.face); }

}  // namespace

bool IsOdtArchive(const PartSource& zip) {
    std::string mime;
    if (zip.Has("mimetype") && zip.Read("mimetype", mime) == MDF_OK) return mime == kMimeType;
    return zip.Has("content.xml");
}

int32_t ReadOdt(const PartSource& zip, Document& doc) {
    doc = Document{};
    std::string bytes;
    if (const int32_t code = zip.Read("content.xml", bytes); code != MDF_OK) return code;
    XmlDocPtr content;
    if (const int32_t code = ParseXml(bytes, content); code != MDF_OK) return code;

    OdtStyles styles;
    // The named styles first: automatic styles of the content refer to them.
    std::string stylesBytes;
    XmlDocPtr stylesDoc;
    if (zip.Has("styles.xml")) {
        if (const int32_t code = zip.Read("styles.xml", stylesBytes); code != MDF_OK) return code;
        if (const int32_t code = ParseXml(stylesBytes, stylesDoc); code != MDF_OK) return code;
        const xmlNode* root = xmlDocGetRootElement(stylesDoc.get());
        styles.ReadFontFaces(Child(root, kOffice, "font-face-decls"));
        styles.ReadStyles(Child(root, kOffice, "styles"));
    }
    const xmlNode* root = xmlDocGetRootElement(content.get());
    if (!IsElement(root, kOffice, "document-content")) return MDF_INVALIDFILEFORMAT;
    styles.ReadFontFaces(Child(root, kOffice, "font-face-decls"));
    styles.ReadStyles(Child(root, kOffice, "automatic-styles"));
    const xmlNode* text = Child(Child(root, kOffice, "body"), kOffice, "text");
    if (!text) return MDF_INVALIDFILEFORMAT;
    OdtWalker walker(styles, doc);
    walker.Body(text->children, 0);

    if (zip.Has("meta.xml")) {
        std::string metaBytes;
        XmlDocPtr meta;
        // The title is a nicety: a damaged meta.xml costs only the name.
        if (zip.Read("meta.xml", metaBytes) == MDF_OK && ParseXml(metaBytes, meta) == MDF_OK) {
            const xmlNode* title = Child(Child(xmlDocGetRootElement(meta.get()), kOffice, "meta"), kDc, "title");
            if (title) doc.name = Utf8ToCp1252(TextOf(title)).substr(0, 255);
        }
    }
    return MDF_OK;
}

int32_t WriteOdt(const Document& doc, std::string& out) {
    // One automatic text style per distinct format.
    std::map<std::tuple<bool, bool, bool, std::string, int>, std::string> styleNames;
    std::set<std::string> faces;
    std::string styles;
    auto keyOf = [](const Format& f) {
        return std::make_tuple(f.bold, f.italic, f.underline, FontKey(f), f.halfPoints);
    };
    for (const Paragraph& p : doc.paragraphs) {
        for (const Run& r : p.runs) {
            const Format& f = r.format;
            if (f == Format{}) continue;
            const auto key = keyOf(f);
            if (styleNames.count(key)) continue;
            const std::string name = "T" + std::to_string(styleNames.size() + 1);
            styleNames[key] = name;
            styles += "<style:style style:name=\"" + name + "\" style:family=\"text\"><style:text-properties";
            if (f.bold) styles += " fo:font-weight=\"bold\"";
            if (f.italic) styles += " fo:font-style=\"italic\"";
            if (f.underline)
                styles += " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\""
                          " style:text-underline-color=\"font-color\"";
            if (!FontKey(f).empty()) {
                styles += " style:font-name=\"" + XmlEscape(FontKey(f)) + "\"";
                faces.insert(FontKey(f));
            }
            if (f.halfPoints > 0) {
                styles += " fo:font-size=\"" + std::to_string(f.halfPoints / 2) + (f.halfPoints % 2 ? ".5" : "") +
                          "pt\"";
            }
            styles += "/></style:style>";
        }
    }

    std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"" + std::string(kOffice) + "\" xmlns:style=\"" + kStyle +
        "\" xmlns:text=\"" + kText + "\" xmlns:fo=\"" + kFo + "\" xmlns:svg=\"" + kSvg +
        "\" office:version=\"1.2\"><office:font-face-decls>";
    for (const std::string& face : faces) {
        content += "<style:font-face style:name=\"" + XmlEscape(face) + "\" svg:font-family=\"" + XmlEscape(face) +
                   "\"/>";
    }
    content += "</office:font-face-decls><office:automatic-styles>" + styles +
               "</office:automatic-styles><office:body><office:text>\n";
    for (const Paragraph& p : doc.paragraphs) {
        content += "<text:p>";
        bool space = true;  // at the start of the paragraph
        for (const Run& r : p.runs) {
            const bool span = !(r.format == Format{});
            if (span) content += "<text:span text:style-name=\"" + styleNames[keyOf(r.format)] + "\">";
            for (size_t i = 0; i < r.text.size(); ++i) {
                const char c = r.text[i];
                if (c == ' ') {
                    // A space that XML would collapse or drop is an element.
                    const bool last = i + 1 == r.text.size() && &r == &p.runs.back();
                    content += space || last ? "<text:s/>" : " ";
                    space = true;
                    continue;
                }
                space = false;
                if (c == '\t') content += "<text:tab/>";
                else if (c == '\n') content += "<text:line-break/>";
                else content += XmlEscape(std::string_view(&c, 1));
            }
            if (span) content += "</text:span>";
        }
        content += "</text:p>\n";
    }
    content += "</office:text></office:body></office:document-content>\n";

    const std::string meta =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-meta xmlns:office=\"" + std::string(kOffice) + "\" xmlns:dc=\"" + kDc +
        "\" office:version=\"1.2\"><office:meta><dc:title>" + XmlEscape(doc.name) +
        "</dc:title></office:meta></office:document-meta>\n";
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
        std::string(kMimeType) +
        "\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";

    ZipWriter zip;
    zip.Add("mimetype", kMimeType, true);
    zip.Add("content.xml", content);
    zip.Add("meta.xml", meta);
    zip.Add("META-INF/manifest.xml", manifest);
    return zip.Finish(out);
}

}  // namespace mdfconv
