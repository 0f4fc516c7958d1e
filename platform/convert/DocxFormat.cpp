#include "platform/convert/DocxFormat.h"

#include "platform/convert/Blocks.h"
#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/StyleSheet.h"
#include "platform/convert/Xml.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace mdfconv {
namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char* kPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr const char* kV = "urn:schemas-microsoft-com:vml";
constexpr const char* kRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kCp = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";
constexpr const char* kDocumentPart = "word/document.xml";
constexpr const char* kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// English Metric Units in 1/3600 inch.
constexpr long kEmuPerUnit = 254;

bool OnOff(const xmlNode* e) {
    const std::string v = Attribute(e, kW, "val");
    return !(v == "0" || v == "false" || v == "off" || v == "none");
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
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
        } else if (IsElement(c, kW, "vertAlign")) {
            const std::string v = Attribute(c, kW, "val");
            p.baseline = static_cast<int>(v == "superscript" ? Baseline::Superscript
                                          : v == "subscript" ? Baseline::Subscript
                                                             : Baseline::Normal);
        }
    }
    return p;
}

// A list a paragraph belongs to through its numbering properties.
struct NumberingRef {
    std::string numId;  // empty: none
    int level = 0;      // from 0
};

NumberingRef ReadNumPr(const xmlNode* numPr) {
    NumberingRef ref;
    if (!numPr) return ref;
    ref.numId = Attribute(Child(numPr, kW, "numId"), kW, "val");
    const long level = std::strtol(Attribute(Child(numPr, kW, "ilvl"), kW, "val").c_str(), nullptr, 10);
    ref.level = static_cast<int>(std::clamp(level, 0L, static_cast<long>(kMaxListLevel - 1)));
    return ref;
}

// Whether pPr indents the paragraph from the left (start) margin.
bool IndentedFromLeft(const xmlNode* pPr) {
    const xmlNode* ind = Child(pPr, kW, "ind");
    for (const char* side : {"left", "start"}) {
        if (std::strtol(Attribute(ind, kW, side).c_str(), nullptr, 10) > 0) return true;
    }
    return false;
}

// The outline level of pPr as a heading level; 0 for body text.
int OutlineHeading(const xmlNode* pPr) {
    const xmlNode* outline = Child(pPr, kW, "outlineLvl");
    if (!outline) return -1;
    const long v = std::strtol(Attribute(outline, kW, "val").c_str(), nullptr, 10);
    return v >= 0 && v < 9 ? static_cast<int>(std::min<long>(v + 1, kMaxHeading)) : 0;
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
            const std::string name = Attribute(Child(c, kW, "name"), kW, "val");
            const std::string parent = Attribute(Child(c, kW, "basedOn"), kW, "val");
            PartialFormat format = ReadPartialFormat(Child(c, kW, "rPr"));
            if (IsCodeStyleName(name) || IsCodeStyleName(id)) format.code = 1;
            m_styles.Add(id, parent, format);
            Info& info = m_info[id];
            info.parent = parent;
            const std::string lower = Lower(name);
            if (lower.size() == 9 && lower.compare(0, 8, "heading ") == 0 && lower[8] >= '1' && lower[8] <= '9')
                info.heading = std::min(lower[8] - '0', kMaxHeading);
            const xmlNode* pPr = Child(c, kW, "pPr");
            if (info.heading == 0) info.heading = OutlineHeading(pPr);
            info.numbering = ReadNumPr(Child(pPr, kW, "numPr"));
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

    // The heading level a paragraph style gives (through the styles it is
    // based on); 0 for body text.
    int HeadingOf(const std::string& id) const {
        const Info* info = Find(id, [](const Info& i) { return i.heading != -1; });
        return info ? std::max(info->heading, 0) : 0;
    }

    NumberingRef NumberingOf(const std::string& id) const {
        const Info* info = Find(id, [](const Info& i) { return !i.numbering.numId.empty(); });
        return info ? info->numbering : NumberingRef{};
    }

private:
    struct Info {
        std::string parent;
        int heading = -1;  // -1: not said
        NumberingRef numbering;
    };

    template <class Pred>
    const Info* Find(std::string id, Pred pred) const {
        std::set<std::string> seen;
        while (!id.empty() && seen.insert(id).second) {
            auto it = m_info.find(id);
            if (it == m_info.end()) return nullptr;
            if (pred(it->second)) return &it->second;
            id = it->second.parent;
        }
        return nullptr;
    }

    PartialFormat m_defaults;
    std::string m_defaultParagraph;
    StyleSheet m_styles;
    std::map<std::string, Info> m_info;
};

// The numbering definitions: which format and first number each level of
// each list has.
class DocxNumbering {
public:
    void Read(const xmlNode* root) {
        std::map<std::string, std::map<int, Level>> abstracts;
        for (const xmlNode* c = root ? root->children : nullptr; c; c = c->next) {
            if (IsElement(c, kW, "abstractNum")) {
                auto& levels = abstracts[Attribute(c, kW, "abstractNumId")];
                for (const xmlNode* l = c->children; l; l = l->next) {
                    if (IsElement(l, kW, "lvl")) ReadLevel(l, levels);
                }
            }
        }
        for (const xmlNode* c = root ? root->children : nullptr; c; c = c->next) {
            if (!IsElement(c, kW, "num")) continue;
            const std::string abstract = Attribute(Child(c, kW, "abstractNumId"), kW, "val");
            auto it = abstracts.find(abstract);
            if (it == abstracts.end()) continue;
            auto& levels = m_nums[Attribute(c, kW, "numId")] = it->second;
            // Levels the numbering defines anew (LibreOffice writes the
            // bullets of a list inside a numbered one so).
            for (const xmlNode* o = c->children; o; o = o->next) {
                if (IsElement(o, kW, "lvlOverride")) {
                    if (const xmlNode* l = Child(o, kW, "lvl")) ReadLevel(l, levels);
                }
            }
        }
    }

    bool Has(const std::string& numId) const { return m_nums.count(numId) != 0; }

    // The kind and first number of a level; false for a level that shows
    // no number (outline numbering of headings), which makes no list item.
    bool Describe(const std::string& numId, int level, ListKind& kind, int& start) const {
        kind = ListKind::Bullet;
        start = 1;
        auto it = m_nums.find(numId);
        if (it == m_nums.end()) return true;
        auto l = it->second.find(level);
        if (l == it->second.end()) return true;
        kind = l->second.kind;
        start = l->second.start;
        return l->second.numbered;
    }

private:
    struct Level {
        ListKind kind = ListKind::Bullet;
        int start = 1;
        bool numbered = true;
    };

    static void ReadLevel(const xmlNode* l, std::map<int, Level>& levels) {
        Level level;
        const std::string format = Attribute(Child(l, kW, "numFmt"), kW, "val");
        level.kind = ListKindOf(format);
        level.numbered = format != "none";
        const long start = std::strtol(Attribute(Child(l, kW, "start"), kW, "val").c_str(), nullptr, 10);
        level.start = start >= 0 && start < 10000 ? static_cast<int>(start) : 1;
        levels[static_cast<int>(std::strtol(Attribute(l, kW, "ilvl").c_str(), nullptr, 10))] = level;
    }
    std::map<std::string, std::map<int, Level>> m_nums;
};

struct Relationship {
    std::string type;  // the last part of the type's URI: "hyperlink", "image"...
    std::string target;
    bool external = false;
};

// The relationships of a part, read from its .rels part; none when absent.
std::map<std::string, Relationship> ReadRelationships(const PartSource& zip, const std::string& relsPart) {
    std::map<std::string, Relationship> rels;
    std::string bytes;
    XmlDocPtr doc;
    if (!zip.Has(relsPart.c_str()) || zip.Read(relsPart.c_str(), bytes) != MDF_OK || ParseXml(bytes, doc) != MDF_OK)
        return rels;
    for (const xmlNode* c = xmlDocGetRootElement(doc.get())->children; c; c = c->next) {
        if (!IsElement(c, kRels, "Relationship")) continue;
        Relationship r;
        const std::string type = Attribute(c, nullptr, "Type");
        r.type = type.substr(type.rfind('/') + 1);
        r.target = Attribute(c, nullptr, "Target");
        r.external = Attribute(c, nullptr, "TargetMode") == "External";
        rels[Attribute(c, nullptr, "Id")] = r;
    }
    return rels;
}

// The package name of a target relative to the word/ folder ("media/x.png",
// "../media/x.png", "/word/media/x.png").
std::string PartName(const std::string& target) {
    std::vector<std::string> parts;
    if (target.empty() || target[0] != '/') parts.push_back("word");
    size_t at = 0;
    while (at <= target.size()) {
        const size_t slash = std::min(target.find('/', at), target.size());
        const std::string part = target.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string path;
    for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
    return path;
}

// Where paragraphs being read go: a table cell, the text of a footnote.
struct Place {
    CellPlace cell;
    int note = 0;
};

class DocxWalker {
public:
    DocxWalker(const PartSource& zip, const DocxStyles& styles, const DocxNumbering& numbering, Document& doc)
        : m_zip(zip), m_styles(styles), m_numbering(numbering), m_doc(doc) {}

    // Before the first element of the body.
    void BeginBody() { m_rels = ReadRelationships(m_zip, "word/_rels/document.xml.rels"); }
    // One element of the body (a paragraph, a table, ...), in order.
    // Taken from the tree, the element has no siblings.
    void BodyElement(const xmlNode* element) { Blocks(element, 0, Place{}); }

    // The text of the footnotes and endnotes whose marks the text holds, in
    // the order of the marks. A notes part that cannot be read costs its
    // notes, and is said; one nested deeper than the parser reads refuses
    // the document (MDF_NESTEDTOODEEP), as the body would.
    [[nodiscard]] int32_t Notes() {
        if (m_noteMarks.empty()) return MDF_OK;
        for (const char* kind : {"footnote", "endnote"}) {
            const std::string part = std::string("word/") + kind + "s.xml";
            std::string bytes;
            XmlDocPtr doc;
            if (!m_zip.Has(part.c_str())) continue;
            const int32_t code = m_zip.Read(part.c_str(), bytes) == MDF_OK ? ParseXml(bytes, doc) : MDF_READERROR;
            if (code == MDF_NESTEDTOODEEP) return code;
            if (code != MDF_OK) {
                m_doc.simplified |= kSimplifiedNotes;
                continue;
            }
            std::map<std::string, const xmlNode*> bodies;
            for (const xmlNode* c = xmlDocGetRootElement(doc.get())->children; c; c = c->next) {
                if (IsElement(c, kW, kind)) bodies[Attribute(c, kW, "id")] = c;
            }
            m_rels = ReadRelationships(m_zip, std::string("word/_rels/") + kind + "s.xml.rels");
            std::map<int, std::string> byNumber;
            for (const auto& [key, number] : m_noteOrder) {
                if (key.first == kind) byNumber[number] = key.second;
            }
            for (const auto& [number, id] : byNumber) {
                auto it = bodies.find(id);
                if (it == bodies.end()) {
                    m_doc.simplified |= kSimplifiedNotes;
                    continue;
                }
                Place place;
                place.note = number;
                const size_t before = m_doc.paragraphs.size();
                Blocks(it->second->children, 1, place);
                if (m_doc.paragraphs.size() == before) {
                    m_doc.AddParagraph();
                    m_doc.paragraphs.back().note = number;
                }
            }
        }
        return MDF_OK;
    }

private:
    void Blocks(const xmlNode* node, int depth, const Place& place) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (depth > kMaxNesting) {
                FlattenBlock(c, place);
                continue;
            }
            if (IsElement(c, kW, "p")) {
                Paragraph(c, depth, place);
            } else if (IsElement(c, kW, "tbl")) {
                Table(c, depth, place);
            } else if (IsElement(c, kW, "sectPr") || IsElement(c, kW, "del") || IsElement(c, kW, "moveFrom")) {
                continue;
            } else {
                Blocks(c->children, depth + 1, place);  // content controls, insertions
            }
        }
    }

    void Paragraph(const xmlNode* p, int depth, const Place& place) {
        const xmlNode* pPr = Child(p, kW, "pPr");
        const std::string style = Attribute(Child(pPr, kW, "pStyle"), kW, "val");
        const Format base = m_styles.ParagraphBase(style);
        m_doc.AddParagraph();
        mdfconv::Paragraph& para = m_doc.paragraphs.back();
        para.cell = place.cell;
        para.note = place.note;
        const int outline = OutlineHeading(pPr);
        para.heading = outline >= 0 ? outline : m_styles.HeadingOf(style);
        NumberingRef numbering = ReadNumPr(Child(pPr, kW, "numPr"));
        if (!Child(pPr, kW, "numPr")) numbering = m_styles.NumberingOf(style);
        // A paragraph in a code style right after a list item (or a line of
        // code inside one), numbered or indented as the item's text, is a
        // code block inside that item: pandoc numbers it with a marker that
        // shows nothing (the writer below too), LibreOffice indents it. One
        // numbered as an item of the same list is an item.
        const bool codeStyle = !style.empty() && base.code && para.heading == 0;
        const size_t count = m_doc.paragraphs.size();
        const mdfconv::Paragraph* previous = count > 1 ? &m_doc.paragraphs[count - 2] : nullptr;
        const auto listOfNumbering = m_lists.find(numbering.numId);
        const bool itemOfTheList = previous && listOfNumbering != m_lists.end() &&
                                   listOfNumbering->second == previous->list.list;
        const bool codeInItem = codeStyle && previous && previous->list.level > 0 && previous->cell == para.cell &&
                                previous->note == para.note && !itemOfTheList &&
                                (Child(pPr, kW, "numPr") != nullptr || IndentedFromLeft(pPr));
        if (codeInItem) {
            para.list = previous->list;
        } else if (!numbering.numId.empty() && numbering.numId != "0") {
            ListItem item;
            if (m_numbering.Has(numbering.numId)) {
                if (m_numbering.Describe(numbering.numId, numbering.level, item.kind, item.start)) {
                    auto [it, added] = m_lists.emplace(numbering.numId, 0);
                    // A deeper level of a numbering of its own right after
                    // an item (bullets inside a numbered list, as LibreOffice
                    // and pandoc write them) is a list inside that item:
                    // each level keeps its own kind.
                    const size_t count = m_doc.paragraphs.size();
                    const mdfconv::Paragraph* before = count > 1 ? &m_doc.paragraphs[count - 2] : nullptr;
                    if (added && numbering.level > 0 && before && before->list.level > 0 &&
                        before->cell == para.cell && before->note == para.note)
                        it->second = before->list.list;
                    else if (added)
                        it->second = ++m_listCount;
                    item.level = numbering.level + 1;
                    item.list = it->second;
                    para.list = item;
                }
            } else {
                m_doc.simplified |= kSimplifiedLists;
            }
        }
        // A paragraph in a code style is preformatted text.
        if (codeStyle && (para.list.level == 0 || codeInItem)) m_doc.MarkCode();
        m_fields.clear();
        m_skipTab = false;
        Inline(p->children, base, std::string(), depth + 1);
    }

    void Table(const xmlNode* tbl, int depth, const Place& place) {
        if (place.cell.table > 0) {
            // A table inside a cell: its text stays in the cell.
            m_doc.simplified |= kSimplifiedTables;
            WalkRows(tbl, depth, place, true);
            return;
        }
        Place inner = place;
        inner.cell.table = ++m_tables;
        WalkRows(tbl, depth, inner, false);
    }

    void WalkRows(const xmlNode* tbl, int depth, Place place, bool nested) {
        int row = 0;
        for (const xmlNode* tr = tbl->children; tr; tr = tr->next) {
            if (!IsElement(tr, kW, "tr")) continue;
            int cell = 0;
            const xmlNode* trPr = Child(tr, kW, "trPr");
            const xmlNode* header = Child(trPr, kW, "tblHeader");
            if (!nested) {
                place.cell.row = ++row;
                place.cell.header = header && OnOff(header);
            }
            for (const xmlNode* tc = tr->children; tc; tc = tc->next) {
                if (!IsElement(tc, kW, "tc")) continue;
                if (!nested) place.cell.cell = ++cell;
                const size_t before = m_doc.paragraphs.size();
                Blocks(tc->children, depth + 2, place);
                if (!nested && m_doc.paragraphs.size() == before) {
                    m_doc.AddParagraph();
                    m_doc.paragraphs.back().cell = place.cell;
                    m_doc.paragraphs.back().note = place.note;
                }
            }
        }
    }

    void Inline(const xmlNode* node, const Format& base, const std::string& link, int depth) {
        for (const xmlNode* c = node; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (depth > kMaxNesting) {
                Flatten(c);
                continue;
            }
            if (IsElement(c, kW, "r")) {
                Format f = base;
                const xmlNode* rPr = Child(c, kW, "rPr");
                m_styles.Apply(Attribute(Child(rPr, kW, "rStyle"), kW, "val"), f);
                ReadPartialFormat(rPr).ApplyTo(f);
                f.link = FieldLink();
                if (f.link.empty()) f.link = link;
                Run(c, f);
            } else if (IsElement(c, kW, "hyperlink")) {
                std::string target;
                const std::string id = Attribute(c, kR, "id");
                auto it = m_rels.find(id);
                if (!id.empty() && it != m_rels.end()) target = it->second.target;
                const std::string anchor = Attribute(c, kW, "anchor");
                if (!anchor.empty()) target += "#" + anchor;
                std::string clean = CleanLink(target);
                if (!target.empty() && clean.empty()) m_doc.simplified |= kSimplifiedLinks;
                Inline(c->children, base, clean.empty() ? link : clean, depth + 1);
            } else if (IsElement(c, kW, "fldSimple")) {
                const std::string target = CleanLink(HyperlinkOfField(Attribute(c, kW, "instr")));
                Inline(c->children, base, target.empty() ? link : target, depth + 1);
            } else if (IsElement(c, kW, "pPr") || IsElement(c, kW, "del") || IsElement(c, kW, "moveFrom")) {
                continue;
            } else {
                Inline(c->children, base, link, depth + 1);  // insertions, smart tags, content controls
            }
        }
    }

    // The link of the innermost field whose result is being read.
    std::string FieldLink() const {
        for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it) {
            if (it->result && !it->link.empty()) return it->link;
        }
        return {};
    }

    void Run(const xmlNode* r, const Format& f) {
        mdfconv::Paragraph& p = m_doc.paragraphs.back();
        for (const xmlNode* c = r->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (IsElement(c, kW, "t")) {
                std::string text = Utf8ToText(TextOf(c));
                if (m_skipTab) {
                    // The blank between a footnote's number and its text.
                    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                                    : text.find_first_not_of(' '));
                    if (!text.empty()) m_skipTab = false;
                }
                p.Append(f, text);
            } else if (IsElement(c, kW, "tab")) {
                if (m_skipTab) m_skipTab = false;
                else p.Append(f, "\t");
            } else if (IsElement(c, kW, "br") || IsElement(c, kW, "cr")) {
                p.Append(f, "\n");
            } else if (IsElement(c, kW, "noBreakHyphen")) {
                p.Append(f, "-");
            } else if (IsElement(c, kW, "fldChar")) {
                const std::string type = Attribute(c, kW, "fldCharType");
                if (type == "begin") {
                    if (m_fields.size() < 64) m_fields.push_back(Field{});
                } else if (type == "separate" && !m_fields.empty()) {
                    m_fields.back().result = true;
                    m_fields.back().link = CleanLink(HyperlinkOfField(m_fields.back().instr));
                } else if (type == "end" && !m_fields.empty()) {
                    m_fields.pop_back();
                }
            } else if (IsElement(c, kW, "instrText") && !m_fields.empty()) {
                if (m_fields.back().instr.size() < 4096) m_fields.back().instr += TextOf(c);
            } else if (IsElement(c, kW, "footnoteReference") || IsElement(c, kW, "endnoteReference")) {
                NoteMark(c, f);
            } else if (IsElement(c, kW, "footnoteRef") || IsElement(c, kW, "endnoteRef")) {
                m_skipTab = true;
            } else if (IsElement(c, kW, "drawing") || IsElement(c, kW, "pict") || IsElement(c, kW, "object")) {
                Drawing(c, f);
            } else if (IsElement(c, kW, "sym")) {
                p.Append(f, "?");
            }
        }
    }

    void NoteMark(const xmlNode* ref, const Format& f) {
        const std::string kind = IsElement(ref, kW, "footnoteReference") ? "footnote" : "endnote";
        const auto key = std::make_pair(kind, Attribute(ref, kW, "id"));
        auto [it, added] = m_noteOrder.emplace(key, 0);
        if (added) it->second = ++m_notes;
        m_noteMarks.push_back(it->second);
        Format mark = f;
        mark.link.clear();
        mark.baseline = Baseline::Normal;  // a mark is raised by what it is
        m_doc.paragraphs.back().AppendObject(mark, RunKind::NoteRef, it->second);
    }

    // A picture of a drawing or a VML shape; anything else a drawing holds
    // (charts, text boxes, shapes) is not kept, and said so.
    void Drawing(const xmlNode* drawing, const Format& f) {
        const xmlNode* blip = nullptr;
        const xmlNode* extent = nullptr;
        const xmlNode* docPr = nullptr;
        const xmlNode* imagedata = nullptr;
        WalkBelow(drawing, [&](const xmlNode* c) {
            if (IsElement(c, kA, "blip") && !blip) blip = c;
            else if (IsElement(c, kWp, "extent") && !extent) extent = c;
            else if (IsElement(c, kWp, "docPr") && !docPr) docPr = c;
            else if (IsElement(c, kV, "imagedata") && !imagedata) imagedata = c;
            return true;
        });
        std::string id = blip ? Attribute(blip, kR, "embed") : std::string();
        if (blip && id.empty()) id = Attribute(blip, kR, "link");
        if (!blip && imagedata) id = Attribute(imagedata, kR, "id");
        auto rel = m_rels.find(id);
        if (id.empty() || rel == m_rels.end()) {
            m_doc.simplified |= kSimplifiedObjects;
            return;
        }
        Image image;
        if (rel->second.external) {
            image.reference = CleanLink(rel->second.target);
        } else {
            const std::string part = PartName(rel->second.target);
            if (!m_zip.Has(part.c_str()) || m_zip.Read(part.c_str(), image.data) != MDF_OK) image.data.clear();
            image.mime = ImageMimeOf(image.data);
        }
        if (image.data.empty() && image.reference.empty()) {
            m_doc.simplified |= kSimplifiedImages;
            return;
        }
        if (extent) {
            const long cx = std::strtol(Attribute(extent, nullptr, "cx").c_str(), nullptr, 10);
            const long cy = std::strtol(Attribute(extent, nullptr, "cy").c_str(), nullptr, 10);
            if (cx > 0 && cy > 0 && cx / kEmuPerUnit < 360000 && cy / kEmuPerUnit < 360000) {
                image.width = static_cast<int>(cx / kEmuPerUnit);
                image.height = static_cast<int>(cy / kEmuPerUnit);
            }
        }
        if (docPr) {
            std::string description = Attribute(docPr, nullptr, "descr");
            if (description.empty()) description = Attribute(docPr, nullptr, "title");
            image.description = Utf8ToCp1252(description).substr(0, 255);
        }
        const int number = m_doc.AddImage(std::move(image));
        if (number > 0) m_doc.paragraphs.back().AppendObject(f, RunKind::Image, number);
    }

    // What lies deeper than the walk follows, below a block: its text in a
    // paragraph of its own at the place, without formatting.
    void FlattenBlock(const xmlNode* node, const Place& place) {
        if (IsElement(node, kW, "sectPr") || IsElement(node, kW, "del") || IsElement(node, kW, "moveFrom")) return;
        m_doc.AddParagraph();
        m_doc.paragraphs.back().cell = place.cell;
        m_doc.paragraphs.back().note = place.note;
        Flatten(node);
    }

    // The same inside a paragraph: its text in the paragraph being read.
    void Flatten(const xmlNode* node) {
        m_doc.simplified |= kSimplifiedNesting;
        mdfconv::Paragraph& p = m_doc.paragraphs.back();
        const Format plain;
        auto visit = [&](const xmlNode* c) {
            if (IsElement(c, kW, "t")) p.Append(plain, Utf8ToText(TextOf(c)));
            else if (IsElement(c, kW, "tab")) p.Append(plain, "\t");
            else if (IsElement(c, kW, "br") || IsElement(c, kW, "cr")) p.Append(plain, "\n");
            else if (IsElement(c, kW, "p") && !p.runs.empty()) p.Append(plain, "\n");
            return !(IsElement(c, kW, "del") || IsElement(c, kW, "moveFrom") || IsElement(c, kW, "instrText"));
        };
        if (visit(node)) WalkBelow(node, visit);
    }

    struct Field {
        std::string instr;
        bool result = false;
        std::string link;
    };

    const PartSource& m_zip;
    const DocxStyles& m_styles;
    const DocxNumbering& m_numbering;
    Document& m_doc;
    std::map<std::string, Relationship> m_rels;
    std::map<std::string, int> m_lists;  // numId: list number
    int m_listCount = 0;
    int m_tables = 0;
    std::vector<Field> m_fields;
    bool m_skipTab = false;
    std::map<std::pair<std::string, std::string>, int> m_noteOrder;  // (kind, id): note number
    std::vector<int> m_noteMarks;
    int m_notes = 0;
};

// ---- writing ----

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

const char* NumFmtOf(ListKind kind) {
    switch (kind) {
    case ListKind::Bullet: return "bullet";
    case ListKind::Decimal: return "decimal";
    case ListKind::LowerAlpha: return "lowerLetter";
    case ListKind::UpperAlpha: return "upperLetter";
    case ListKind::LowerRoman: return "lowerRoman";
    case ListKind::UpperRoman: return "upperRoman";
    }
    return "bullet";
}

std::string Attr(const std::string& v) { return "\"" + XmlEscape(v) + "\""; }

class DocxWriter {
public:
    explicit DocxWriter(const Document& doc) : m_doc(doc) {}

    int32_t Write(std::string& out) {
        m_lists = ListsOf(m_doc);
        std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"" +
                           std::string(kW) + "\" xmlns:r=\"" + kR + "\" xmlns:wp=\"" + kWp + "\" xmlns:a=\"" + kA +
                           "\" xmlns:pic=\"" + kPic + "\"><w:body>\n";
        m_out = &body;
        Blocks(MainBlocks(m_doc));
        body += "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                "w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>"
                "</w:body></w:document>\n";
        std::string footnotes = Footnotes();
        const std::string numbering = Numbering();

        std::string types =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
        std::set<std::string> extensions;
        for (const Image& image : m_doc.images) {
            const std::string ext = ImageExtensionOf(image.mime);
            if (!image.data.empty() && extensions.insert(ext).second) {
                types += "<Default Extension=\"" + ext + "\" ContentType=" +
                         Attr(image.mime.empty() ? "application/octet-stream" : image.mime) + "/>";
            }
        }
        const std::string main = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
        types += "<Override PartName=\"/word/document.xml\" ContentType=\"" + main + "document.main+xml\"/>";
        types += "<Override PartName=\"/word/styles.xml\" ContentType=\"" + main + "styles+xml\"/>";
        if (!numbering.empty())
            types += "<Override PartName=\"/word/numbering.xml\" ContentType=\"" + main + "numbering+xml\"/>";
        if (!footnotes.empty())
            types += "<Override PartName=\"/word/footnotes.xml\" ContentType=\"" + main + "footnotes+xml\"/>";
        types += "<Override PartName=\"/docProps/core.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>\n";

        const std::string rels =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"" + std::string(kRels) + "\">"
            "<Relationship Id=\"rId1\" Type=\"" + std::string(kRelType) + "officeDocument\" Target=\"word/document.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
            "core-properties\" Target=\"docProps/core.xml\"/>"
            "</Relationships>\n";
        std::string documentRels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                                   "xmlns=\"" + std::string(kRels) + "\">";
        documentRels += Relation("rIdStyles", "styles", "styles.xml", false);
        if (!numbering.empty()) documentRels += Relation("rIdNumbering", "numbering", "numbering.xml", false);
        if (!footnotes.empty()) documentRels += Relation("rIdFootnotes", "footnotes", "footnotes.xml", false);
        documentRels += m_documentRels + "</Relationships>\n";
        const std::string core = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<cp:coreProperties "
                                 "xmlns:cp=\"" + std::string(kCp) + "\" xmlns:dc=\"" + kDc + "\"><dc:title>" +
                                 XmlEscape(m_doc.name) + "</dc:title></cp:coreProperties>\n";

        ZipWriter zip;
        zip.Add("[Content_Types].xml", types);
        zip.Add("_rels/.rels", rels);
        zip.Add(kDocumentPart, body);
        zip.Add("word/_rels/document.xml.rels", documentRels);
        zip.Add("word/styles.xml", Styles());
        if (!numbering.empty()) zip.Add("word/numbering.xml", numbering);
        if (!footnotes.empty()) {
            zip.Add("word/footnotes.xml", footnotes);
            zip.Add("word/_rels/footnotes.xml.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                                     "<Relationships xmlns=\"" + std::string(kRels) + "\">" +
                                                         m_footnoteRels + "</Relationships>\n");
        }
        for (size_t i = 0; i < m_doc.images.size(); ++i) {
            const Image& image = m_doc.images[i];
            if (!image.data.empty()) zip.Add("word/" + MediaPath(i), image.data);
        }
        zip.Add("docProps/core.xml", core);
        return zip.Finish(out);
    }

private:
    std::string MediaPath(size_t index) const {
        return "media/image" + std::to_string(index + 1) + "." + ImageExtensionOf(m_doc.images[index].mime);
    }

    static std::string Relation(const std::string& id, const std::string& type, const std::string& target,
                                bool external) {
        return "<Relationship Id=" + Attr(id) + " Type=\"" + std::string(kRelType) + type + "\" Target=" +
               Attr(target) + (external ? " TargetMode=\"External\"" : "") + "/>";
    }

    // A relationship of the part being written (the document or the
    // footnotes), made once per target.
    std::string RelationTo(const std::string& type, const std::string& target, bool external) {
        const bool notes = m_inNotes;
        auto& known = notes ? m_noteRelIds : m_relIds;
        auto it = known.find(type + " " + target);
        if (it != known.end()) return it->second;
        const std::string id = "rId" + std::to_string(++m_relCount);
        known[type + " " + target] = id;
        (notes ? m_footnoteRels : m_documentRels) += Relation(id, type, target, external);
        return id;
    }

    void Blocks(const std::vector<Block>& blocks) {
        for (const Block& b : blocks) {
            switch (b.kind) {
            case Block::Kind::Paragraph: Para(*b.paragraph); break;
            case Block::Kind::List: List(b); break;
            case Block::Kind::Table: Table(b); break;
            case Block::Kind::Code:
                for (const Paragraph* line : b.lines) Para(*line);
                break;
            }
        }
    }

    void List(const Block& list) {
        for (const ListEntry& item : list.items) {
            if (item.paragraph) Para(*item.paragraph);
            Blocks(item.children);
        }
    }

    void Para(const Paragraph& p) {
        std::string& out = *m_out;
        out += "<w:p>";
        std::string pPr;
        if (p.note > 0) pPr += "<w:pStyle w:val=\"FootnoteText\"/>";
        else if (p.heading >= 1 && p.heading <= kMaxHeading) pPr += "<w:pStyle w:val=\"Heading" + std::to_string(p.heading) + "\"/>";
        else if (p.code > 0) pPr += "<w:pStyle w:val=\"SourceCode\"/>";
        else if (p.list.level > 0) pPr += "<w:pStyle w:val=\"ListParagraph\"/>";
        if (p.list.level > 0 && p.code > 0) {
            // A code block inside a list item: at the item's level of a
            // numbering that shows nothing, as pandoc writes it (the item's
            // indentation, no number of its own).
            pPr += "<w:numPr><w:ilvl w:val=\"" + std::to_string(p.list.level - 1) + "\"/><w:numId w:val=\"" +
                   std::to_string(CodeInItemsNumbering()) + "\"/></w:numPr>";
        } else if (p.list.level > 0) {
            pPr += "<w:numPr><w:ilvl w:val=\"" + std::to_string(p.list.level - 1) + "\"/><w:numId w:val=\"" +
                   std::to_string(p.list.list) + "\"/></w:numPr>";
        }
        if (!pPr.empty()) out += "<w:pPr>" + pPr + "</w:pPr>";
        if (m_noteStart) {
            out += "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteRef/></w:r>"
                   "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r>";
            m_noteStart = false;
        }
        std::string link;
        for (const Run& r : p.runs) {
            const std::string& wanted = r.kind == RunKind::NoteRef ? std::string() : r.format.link;
            if (wanted != link) {
                if (!link.empty()) out += "</w:hyperlink>";
                if (!wanted.empty()) {
                    if (wanted[0] == '#') out += "<w:hyperlink w:anchor=" + Attr(wanted.substr(1)) + ">";
                    else out += "<w:hyperlink r:id=\"" + RelationTo("hyperlink", wanted, true) + "\">";
                }
                link = wanted;
            }
            RunXml(r);
        }
        if (!link.empty()) out += "</w:hyperlink>";
        out += "</w:p>\n";
    }

    void RunXml(const Run& r) {
        std::string& out = *m_out;
        const Format& f = r.format;
        out += "<w:r>";
        std::string rPr;
        if (r.kind == RunKind::NoteRef) rPr += "<w:rStyle w:val=\"FootnoteReference\"/>";
        else if (f.code) rPr += "<w:rStyle w:val=\"VerbatimChar\"/>";
        // Properties in the order the schema gives them.
        const std::string face = CleanFaceName(f.face);
        if (!face.empty()) {
            const std::string e = XmlEscape(face);
            rPr += "<w:rFonts w:ascii=\"" + e + "\" w:hAnsi=\"" + e + "\" w:cs=\"" + e + "\"/>";
        }
        if (f.bold) rPr += "<w:b/>";
        if (f.italic) rPr += "<w:i/>";
        if (!f.link.empty() && r.kind != RunKind::NoteRef) rPr += "<w:color w:val=\"0563C1\"/>";
        if (f.halfPoints > 0) rPr += "<w:sz w:val=\"" + std::to_string(f.halfPoints) + "\"/>";
        if (f.underline) rPr += "<w:u w:val=\"single\"/>";
        if (f.baseline != Baseline::Normal && r.kind != RunKind::NoteRef)
            rPr += std::string("<w:vertAlign w:val=\"") +
                   (f.baseline == Baseline::Superscript ? "superscript" : "subscript") + "\"/>";
        if (!rPr.empty()) out += "<w:rPr>" + rPr + "</w:rPr>";
        if (r.kind == RunKind::NoteRef) out += "<w:footnoteReference w:id=\"" + std::to_string(r.object) + "\"/>";
        else if (r.kind == RunKind::Image) Picture(r.object);
        else out += TextElements(r.text);
        out += "</w:r>";
    }

    void Picture(int number) {
        if (number < 1 || number > static_cast<int>(m_doc.images.size())) return;
        const size_t index = static_cast<size_t>(number - 1);
        const Image& image = m_doc.images[index];
        const std::string id = image.data.empty() ? RelationTo("image", image.reference, true)
                                                  : RelationTo("image", MediaPath(index), false);
        int width = 0, height = 0;
        ShownSize(image, width, height);
        const std::string cx = std::to_string(static_cast<long>(width) * kEmuPerUnit);
        const std::string cy = std::to_string(static_cast<long>(height) * kEmuPerUnit);
        const std::string n = std::to_string(++m_drawings);
        *m_out += "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx +
                  "\" cy=\"" + cy + "\"/><wp:docPr id=\"" + n + "\" name=\"Picture " + n + "\" descr=" +
                  Attr(image.description) +
                  "/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                  "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"Picture " + n + "\" descr=" +
                  Attr(image.description) + "/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:" +
                  (image.data.empty() ? "link" : "embed") + "=\"" + id +
                  "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
                  "<a:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
                  "</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
    }

    void Table(const Block& table) {
        std::string& out = *m_out;
        const int columns = std::max(table.columns, 1);
        const int width = 9000 / columns;
        out += "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            out += std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
        out += "</w:tblBorders></w:tblPr><w:tblGrid>";
        for (int c = 0; c < columns; ++c) out += "<w:gridCol w:w=\"" + std::to_string(width) + "\"/>";
        out += "</w:tblGrid>\n";
        for (const TableRow& row : table.rows) {
            out += "<w:tr>";
            if (row.header) out += "<w:trPr><w:tblHeader/></w:trPr>";
            for (const std::vector<Block>& cell : row.cells) {
                out += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(width) + "\" w:type=\"dxa\"/></w:tcPr>";
                Blocks(cell);
                // A cell ends with a paragraph.
                if (cell.empty() || cell.back().kind == Block::Kind::Table) out += "<w:p/>";
                out += "</w:tc>";
            }
            out += "</w:tr>\n";
        }
        out += "</w:tbl>\n";
    }

    std::string Footnotes() {
        const std::vector<NoteText> notes = NoteBlocks(m_doc);
        if (notes.empty()) return {};
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:footnotes xmlns:w=\"" +
                          std::string(kW) + "\" xmlns:r=\"" + kR + "\" xmlns:wp=\"" + kWp + "\" xmlns:a=\"" + kA +
                          "\" xmlns:pic=\"" + kPic +
                          "\"><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
                          "</w:footnote><w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r>"
                          "<w:continuationSeparator/></w:r></w:p></w:footnote>\n";
        m_out = &out;
        m_inNotes = true;
        for (const NoteText& note : notes) {
            out += "<w:footnote w:id=\"" + std::to_string(note.note) + "\">";
            m_noteStart = true;
            Blocks(note.blocks);
            if (m_noteStart) {
                Paragraph empty;
                empty.note = note.note;
                Para(empty);
            }
            out += "</w:footnote>\n";
        }
        m_inNotes = false;
        m_out = nullptr;
        out += "</w:footnotes>\n";
        return out;
    }

    // The number of the numbering of code blocks inside list items: the one
    // after the lists'.
    int CodeInItemsNumbering() const { return m_lists.empty() ? 1 : m_lists.rbegin()->first + 1; }

    std::string Numbering() const {
        if (m_lists.empty()) return {};
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:numbering xmlns:w=\"" +
                          std::string(kW) + "\">";
        const bool codeInItems = std::any_of(m_doc.paragraphs.begin(), m_doc.paragraphs.end(),
                                             [](const Paragraph& p) { return p.list.level > 0 && p.code > 0; });
        if (codeInItems) {
            // Its levels show a blank in place of a number.
            const std::string id = std::to_string(CodeInItemsNumbering());
            out += "<w:abstractNum w:abstractNumId=\"" + id + "\"><w:multiLevelType w:val=\"hybridMultilevel\"/>";
            for (int level = 1; level <= kMaxListLevel; ++level) {
                out += "<w:lvl w:ilvl=\"" + std::to_string(level - 1) + "\"><w:numFmt w:val=\"bullet\"/><w:lvlText "
                       "w:val=\" \"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"" + std::to_string(720 * level) +
                       "\" w:hanging=\"360\"/></w:pPr></w:lvl>";
            }
            out += "</w:abstractNum>";
        }
        for (const auto& [list, levels] : m_lists) {
            out += "<w:abstractNum w:abstractNumId=\"" + std::to_string(list) + "\"><w:multiLevelType "
                   "w:val=\"hybridMultilevel\"/>";
            for (int level = 1; level <= kMaxListLevel; ++level) {
                const ListKind kind = levels.Kind(level);
                const int start = levels.Start(level);
                const std::string text =
                    kind == ListKind::Bullet ? "\xE2\x80\xA2" : "%" + std::to_string(level) + ".";
                out += "<w:lvl w:ilvl=\"" + std::to_string(level - 1) + "\"><w:start w:val=\"" +
                       std::to_string(start) + "\"/><w:numFmt w:val=\"" + NumFmtOf(kind) + "\"/><w:lvlText w:val=\"" +
                       text + "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"" + std::to_string(720 * level) +
                       "\" w:hanging=\"360\"/></w:pPr></w:lvl>";
            }
            out += "</w:abstractNum>";
        }
        for (const auto& [list, levels] : m_lists) {
            (void)levels;
            out += "<w:num w:numId=\"" + std::to_string(list) + "\"><w:abstractNumId w:val=\"" +
                   std::to_string(list) + "\"/></w:num>";
        }
        if (codeInItems) {
            const std::string id = std::to_string(CodeInItemsNumbering());
            out += "<w:num w:numId=\"" + id + "\"><w:abstractNumId w:val=\"" + id + "\"/></w:num>";
        }
        out += "</w:numbering>\n";
        return out;
    }

    static std::string Styles() {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles xmlns:w=\"" +
                          std::string(kW) +
                          "\"><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
                          "w:val=\"Normal\"/><w:qFormat/></w:style>";
        for (int level = 1; level <= kMaxHeading; ++level) {
            const std::string n = std::to_string(level);
            out += "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + n + "\"><w:name w:val=\"heading " + n +
                   "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:keepNext/>"
                   "<w:spacing w:before=\"240\" w:after=\"120\"/><w:outlineLvl w:val=\"" + std::to_string(level - 1) +
                   "\"/></w:pPr></w:style>";
        }
        out += "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
               "<w:basedOn w:val=\"Normal\"/><w:qFormat/></w:style>"
               "<w:style w:type=\"paragraph\" w:styleId=\"FootnoteText\"><w:name w:val=\"footnote text\"/>"
               "<w:basedOn w:val=\"Normal\"/></w:style>"
               "<w:style w:type=\"character\" w:styleId=\"FootnoteReference\"><w:name w:val=\"footnote reference\"/>"
               "<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr></w:style>"
               "<w:style w:type=\"character\" w:styleId=\"VerbatimChar\"><w:name w:val=\"Verbatim Char\"/></w:style>"
               "<w:style w:type=\"paragraph\" w:styleId=\"SourceCode\"><w:name w:val=\"Source Code\"/>"
               "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr><w:rPr>"
               "<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/>"
               "<w:sz w:val=\"20\"/></w:rPr></w:style>"
               "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/></w:style>"
               "</w:styles>\n";
        return out;
    }

    const Document& m_doc;
    std::string* m_out = nullptr;
    std::map<int, ListLevels> m_lists;
    std::string m_documentRels;
    std::string m_footnoteRels;
    std::map<std::string, std::string> m_relIds;
    std::map<std::string, std::string> m_noteRelIds;
    int m_relCount = 0;
    int m_drawings = 0;
    bool m_inNotes = false;
    bool m_noteStart = false;
};

}  // namespace

bool IsDocxArchive(const PartSource& zip) { return zip.Has(kDocumentPart); }

int32_t ReadDocx(const PartSource& zip, Document& doc) {
    doc = Document{};
    std::string bytes;
    if (const int32_t code = zip.Read(kDocumentPart, bytes); code != MDF_OK) return code;

    DocxStyles styles;
    if (zip.Has("word/styles.xml")) {
        std::string stylesBytes;
        XmlDocPtr stylesDoc;
        if (const int32_t code = zip.Read("word/styles.xml", stylesBytes); code != MDF_OK) return code;
        if (const int32_t code = ParseXml(stylesBytes, stylesDoc); code != MDF_OK) return code;
        styles.Read(xmlDocGetRootElement(stylesDoc.get()));
    }
    DocxNumbering numbering;
    if (zip.Has("word/numbering.xml")) {
        std::string numberingBytes;
        XmlDocPtr numberingDoc;
        // Without its numbering a list is kept as text, and said so.
        if (zip.Read("word/numbering.xml", numberingBytes) == MDF_OK &&
            ParseXml(numberingBytes, numberingDoc) == MDF_OK)
            numbering.Read(xmlDocGetRootElement(numberingDoc.get()));
    }
    DocxWalker walker(zip, styles, numbering, doc);
    walker.BeginBody();
    // The elements of the body are read as the parser completes them and
    // then freed, so that the tree never holds the whole body.
    XmlDocPtr content;
    bool inBody = false;
    const int32_t parsed = ParseXmlInPieces(bytes, content, [&](xmlDoc& tree, bool last) {
        xmlNode* root = xmlDocGetRootElement(&tree);
        if (!IsElement(root, kW, "document")) return;
        xmlNode* body = const_cast<xmlNode*>(Child(root, kW, "body"));
        if (!body) return;
        inBody = true;
        TakeChildren(body, last, [&walker](XmlNodePtr element) { walker.BodyElement(element.get()); });
    });
    if (parsed != MDF_OK) return parsed;
    if (!inBody) return MDF_INVALIDFILEFORMAT;
    std::string().swap(bytes);
    if (const int32_t code = walker.Notes(); code != MDF_OK) return code;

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

int32_t WriteDocx(const Document& doc, std::string& out) { return DocxWriter(doc).Write(out); }

}  // namespace mdfconv
