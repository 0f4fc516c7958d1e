#include "platform/convert/DocxFormat.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/StyleSheet.h"
#include "platform/convert/Xml.h"

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace mdfconv {
namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kCp = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";
constexpr const char* kDocumentPart = "word/document.xml";

bool OnOff(const xmlNode* e) {
    const std::string v = Attribute(e, kW, "val");
    return !(v == "0" || v == "false" || v == "off" || v == "none");
}

PartialFormat ReadPartialFormat(const xmlNode* rPr) {
    PartialFormat p;
    for (const xmlNode* c = rPr ? rPr->children : nullptr; c; c = c->next) {
        if (IsElement(c, kW, "b")) p.bold = OnOff(c);
        else if (IsElement(c, kW, "i")) p.italic = OnOff(c);
        else if (IsElement(c, kW, "u")) p.underline = OnOff(c);
        else if (IsElement(c, kW, "rFonts")) {
            std::string face = Attribute(c, kW, "ascii");
            if (face.empty()) face = Attribute(c, kW, "hAnsi");
            p.face = CleanFaceName(Utf8ToCp1252(face));
        } else if (IsElement(c, kW, "sz")) {
            const long v = std::strtol(Attribute(c, kW, "val").c_str(), nullptr, 10);
            if (v > 0 && v <= kMaxHalfPoints) p.halfPoints = static_cast<int>(v);
        }
    }
    return p;
}

class DocxStyles {
public:
    void Read(const xmlNode* root) {
        const xmlNode* defaults = Child(Child(Child(root, kW, "docDefaults"), kW, "rPrDefault"), kW, "rPr");
        m_defaults = ReadPartialFormat(defaults);
        for (const xmlNode* c = root ? root->children : nullptr; c; c = c->next) {
            if (!IsElement(c, kW, "style")) continue;
            const std::string id = Attribute(c, kW, "styleId");
            const std::string isDefault = Attribute(c, kW, "default");
            const bool paragraph = Attribute(c, kW, "type") == "paragraph";
            if (paragraph && (isDefault == "1" || isDefault == "true" || isDefault == "on")) m_defaultParagraph = id;
            m_styles.Add(id, Attribute(Child(c, kW, "basedOn"), kW, "val"),
                         ReadPartialFormat(Child(c, kW, "rPr")));
        }
    }

    // The format of a paragraph's text before its runs' own properties.
    Format ParagraphBase(const std::string& pStyle) const {
        Format f;
        m_defaults.ApplyTo(f);
        Apply(pStyle.empty() ? m_defaultParagraph : pStyle, f);
        return f;
    }

    void Apply(const std::string& id, Format& f) const { m_styles.Apply(id, f); }

private:
    PartialFormat m_defaults;
    std::string m_defaultParagraph;
    StyleSheet m_styles;
};

class DocxWalker {
public:
    DocxWalker(const DocxStyles& styles, Document& doc) : m_styles(styles), m_doc(doc) {}

    void Blocks(const xmlNode* node, int depth) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || depth > 200) continue;
            if (IsElement(c, kW, "p")) {
                const xmlNode* pPr = Child(c, kW, "pPr");
                const Format base = m_styles.ParagraphBase(Attribute(Child(pPr, kW, "pStyle"), kW, "val"));
                m_doc.paragraphs.emplace_back();
                Inline(c->children, base, depth + 1);
            } else if (IsElement(c, kW, "sectPr") || IsElement(c, kW, "del") || IsElement(c, kW, "moveFrom")) {
                continue;
            } else {
                Blocks(c->children, depth + 1);  // tables, content controls, insertions
            }
        }
    }

private:
    void Inline(const xmlNode* node, const Format& base, int depth) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || depth > 200) continue;
            if (IsElement(c, kW, "r")) {
                Format f = base;
                const xmlNode* rPr = Child(c, kW, "rPr");
                m_styles.Apply(Attribute(Child(rPr, kW, "rStyle"), kW, "val"), f);
                ReadPartialFormat(rPr).ApplyTo(f);
                Run(c, f);
            } else if (IsElement(c, kW, "pPr") || IsElement(c, kW, "del") || IsElement(c, kW, "moveFrom")) {
                continue;
            } else {
                Inline(c->children, base, depth + 1);  // links, insertions, fields, content controls
            }
        }
    }

    void Run(const xmlNode* r, const Format& f) {
        Paragraph& p = m_doc.paragraphs.back();
        for (const xmlNode* c = r->children; c; c = c->next) {
            if (IsElement(c, kW, "t")) p.Append(f, Utf8ToCp1252(TextOf(c)));
            else if (IsElement(c, kW, "tab")) p.Append(f, "\t");
            else if (IsElement(c, kW, "br") || IsElement(c, kW, "cr")) p.Append(f, "\n");
            else if (IsElement(c, kW, "noBreakHyphen")) p.Append(f, "-");
        }
    }

    const DocxStyles& m_styles;
    Document& m_doc;
};

std::string TextElements(std::string_view text) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t special = text.find_first_of("\t\n", pos);
        const size_t end = special == std::string_view::npos ? text.size() : special;
        if (end > pos) out += "<w:t xml:space=\"preserve\">" + XmlEscape(text.substr(pos, end - pos)) + "</w:t>";
        if (special == std::string_view::npos) break;
        out += text[special] == '\t' ? "<w:tab/>" : "<w:br/>";
        pos = special + 1;
    }
    return out;
}

}  // namespace

bool IsDocxArchive(const PartSource& zip) { return zip.Has(kDocumentPart); }

int32_t ReadDocx(const PartSource& zip, Document& doc) {
    doc = Document{};
    std::string bytes;
    if (const int32_t code = zip.Read(kDocumentPart, bytes); code != MDF_OK) return code;
    XmlDocPtr content;
    if (const int32_t code = ParseXml(bytes, content); code != MDF_OK) return code;
    const xmlNode* body = Child(xmlDocGetRootElement(content.get()), kW, "body");
    if (!IsElement(xmlDocGetRootElement(content.get()), kW, "document") || !body) return MDF_INVALIDFILEFORMAT;

    DocxStyles styles;
    if (zip.Has("word/styles.xml")) {
        std::string stylesBytes;
        XmlDocPtr stylesDoc;
        if (const int32_t code = zip.Read("word/styles.xml", stylesBytes); code != MDF_OK) return code;
        if (const int32_t code = ParseXml(stylesBytes, stylesDoc); code != MDF_OK) return code;
        styles.Read(xmlDocGetRootElement(stylesDoc.get()));
    }
    DocxWalker walker(styles, doc);
    walker.Blocks(body->children, 0);

    if (zip.Has("docProps/core.xml")) {
        std::string coreBytes;
        XmlDocPtr core;
        // The title is a nicety: a damaged core.xml costs only the name.
        if (zip.Read("docProps/core.xml", coreBytes) == MDF_OK && ParseXml(coreBytes, core) == MDF_OK) {
            const xmlNode* root = xmlDocGetRootElement(core.get());
            if (IsElement(root, kCp, "coreProperties")) {
                if (const xmlNode* title = Child(root, kDc, "title"))
                    doc.name = Utf8ToCp1252(TextOf(title)).substr(0, 255);
            }
        }
    }
    return MDF_OK;
}

int32_t WriteDocx(const Document& doc, std::string& out) {
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"" +
                       std::string(kW) + "\"><w:body>\n";
    for (const Paragraph& p : doc.paragraphs) {
        body += "<w:p>";
        for (const Run& r : p.runs) {
            const Format& f = r.format;
            body += "<w:r>";
            if (!(f == Format{})) {
                // Properties in the order the schema gives them.
                body += "<w:rPr>";
                const std::string face = CleanFaceName(f.face);
                if (!face.empty()) {
                    const std::string e = XmlEscape(face);
                    body += "<w:rFonts w:ascii=\"" + e + "\" w:hAnsi=\"" + e + "\" w:cs=\"" + e + "\"/>";
                }
                if (f.bold) body += "<w:b/>";
                if (f.italic) body += "<w:i/>";
                if (f.halfPoints > 0) body += "<w:sz w:val=\"" + std::to_string(f.halfPoints) + "\"/>";
                if (f.underline) body += "<w:u w:val=\"single\"/>";
                body += "</w:rPr>";
            }
            body += TextElements(r.text);
            body += "</w:r>";
        }
        body += "</w:p>\n";
    }
    body += "</w:body></w:document>\n";

    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "</Types>\n";
    const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
        "core-properties\" Target=\"docProps/core.xml\"/>"
        "</Relationships>\n";
    const std::string core = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<cp:coreProperties xmlns:cp=\"" +
                             std::string(kCp) + "\" xmlns:dc=\"" + kDc + "\"><dc:title>" + XmlEscape(doc.name) +
                             "</dc:title></cp:coreProperties>\n";

    ZipWriter zip;
    zip.Add("[Content_Types].xml", types);
    zip.Add("_rels/.rels", rels);
    zip.Add(kDocumentPart, body);
    zip.Add("docProps/core.xml", core);
    return zip.Finish(out);
}

}  // namespace mdfconv
