#include "platform/convert/DocxFormat.h"

#include "platform/convert/Blocks.h"
#include "platform/convert/Codepage.h"
#include "platform/convert/DocxInline.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/StyleSheet.h"
#include "platform/convert/WriteBack.h"
#include "platform/convert/Xml.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>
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
constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr const char* kMc = kMarkupCompatibilityNs;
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

// The target of a w:hyperlink as the document keeps it (CleanLink); `kept`
// is false for a target too long or empty after cleaning.
std::string HyperlinkTarget(const xmlNode* hyperlink, const std::map<std::string, Relationship>& rels, bool& kept) {
    std::string target;
    const std::string id = Attribute(hyperlink, kR, "id");
    auto it = rels.find(id);
    if (!id.empty() && it != rels.end()) target = it->second.target;
    const std::string anchor = Attribute(hyperlink, kW, "anchor");
    if (!anchor.empty()) target += "#" + anchor;
    std::string clean = CleanLink(target);
    kept = target.empty() || !clean.empty();
    return clean;
}

// The relationships part of a part ("word/document.xml":
// "word/_rels/document.xml.rels").
std::string RelsPartOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    return folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// The text a paragraph belongs to: the note, comment, text box, header or
// footer around it; null for the body.
const xmlNode* StoryOf(const xmlNode* p) {
    for (const xmlNode* a = p ? p->parent : nullptr; a && a->type == XML_ELEMENT_NODE; a = a->parent) {
        for (const char* name : {"footnote", "endnote", "comment", "txbxContent", "hdr", "ftr"}) {
            if (IsElement(a, kW, name)) return a;
        }
    }
    return nullptr;
}

// Whether a drawing holds a text box.
bool HoldsTextBox(const xmlNode* drawing) {
    bool found = false;
    WalkBelow(drawing, [&found](const xmlNode* c) {
        if (IsElement(c, kW, "txbxContent")) found = true;
        return !found;
    });
    return found;
}

// Whether a paragraph holds tracked changes of its text (its own, not those
// of its text boxes, which are read as paragraphs of their own).
bool HoldsChanges(const xmlNode* p) {
    bool found = false;
    WalkBelow(p, [&found](const xmlNode* c) {
        if (IsElement(c, kW, "ins") || IsElement(c, kW, "del") || IsElement(c, kW, "moveFrom") ||
            IsElement(c, kW, "moveTo"))
            found = true;
        return !found && !IsElement(c, kW, "txbxContent");
    });
    return found;
}

// The rows of a table or the cells of a row: the children of that name,
// and those inside content controls (a repeating section of rows) and
// custom markup, in order.
// A table row whose deletion is a tracked change.
bool DeletedRow(const xmlNode* tr) { return Child(Child(tr, kW, "trPr"), kW, "del") != nullptr; }

std::vector<const xmlNode*> Wrapped(const xmlNode* parent, const char* name) {
    std::vector<const xmlNode*> found;
    WalkBelow(parent, [&](const xmlNode* c) {
        if (IsElement(c, kW, name)) {
            found.push_back(c);
            return false;
        }
        return IsElement(c, kW, "sdt") || IsElement(c, kW, "sdtContent") || IsElement(c, kW, "customXml");
    });
    return found;
}

// Where paragraphs being read go: a table cell, the text of a footnote.
// Run properties that Format holds, or that do not change how the text
// looks (its language, proofing): left out of a run's look.
bool OutsideLook(const xmlNode* c) {
    static const char* const kNames[] = {"b",   "bCs", "i",       "iCs",        "u",   "vertAlign", "sz",
                                         "szCs", "lang", "noProof", "webHidden", "rtl", "cs",        "specVanish"};
    for (const char* name : kNames)
        if (IsElement(c, kW, name)) return true;
    return c->type != XML_ELEMENT_NODE;
}

void AppendLookKey(const xmlNode* n, std::string& key) {
    if (n->type != XML_ELEMENT_NODE) return;
    key += '<';
    key += reinterpret_cast<const char*>(n->name);
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        xmlChar* value = xmlNodeListGetString(n->doc, a->children, 1);
        key += ' ';
        key += reinterpret_cast<const char*>(a->name);
        key += '=';
        if (value) key += reinterpret_cast<const char*>(value);
        xmlFree(value);
    }
    for (const xmlNode* c = n->children; c; c = c->next) AppendLookKey(c, key);
    key += '>';
}

// What a run's own properties say of its look beyond Format: its colour,
// highlight, shading, font, style, effects.
std::string RunLookKey(const xmlNode* run) {
    std::string key;
    const xmlNode* rPr = run ? Child(run, kW, "rPr") : nullptr;
    for (const xmlNode* c = rPr ? rPr->children : nullptr; c; c = c->next)
        if (!OutsideLook(c)) AppendLookKey(c, key);
    return key;
}

// The runs of a paragraph's text in the order the walk meets them, which
// the reader and the writer number alike, with the link around each.
class TextRuns : public DocxInlineVisitor {
public:
    std::vector<const xmlNode*> runs;
    std::vector<const xmlNode*> links;  // of each run: its w:hyperlink, or null
    std::vector<size_t> lengths;        // of each run's text

    void Text(const xmlNode* run, const xmlNode* child, const xmlNode* hyperlink) override {
        if (runs.empty() || runs.back() != run) {
            runs.push_back(run);
            links.push_back(hyperlink);
            lengths.push_back(0);
        }
        lengths.back() += IsElement(child, kW, "t") ? TextOf(child).size() : 1;
    }
    void RunItem(int, const xmlNode*, const xmlNode*, const xmlNode*) override {}
    void ElementItem(int, const std::vector<const xmlNode*>&, const std::string&, const std::string&,
                     const xmlNode*) override {}
};

// The inline pairs of a paragraph, as its reader and its writer both number
// them: each link (w:hyperlink) around text, and each text run whose look
// is not the paragraph's own (LookNumbers), inside its link's pair; pairs
// from 1 in the order their words begin. A run of the paragraph's own look
// is no pair: its text, and the blanks beside a look, are the paragraph's.
struct DocxPairs {
    std::vector<InlinePair> table;
    std::vector<int> looks;      // per text run: LookNumbers' number
    std::vector<int> innermost;  // per text run: the pair around its text (0: none)
    std::vector<int> runOf;      // per pair: the text run of a look's pair (from 0), -1 for a link
    // Each wrapper around text (w:hyperlink, and the w:ins or w:moveTo of
    // a tracked insertion, which the words it holds keep around them): its
    // pair.
    std::map<const xmlNode*, int> links;

    int LinkPair(const xmlNode* hyperlink) const {
        const auto at = hyperlink ? links.find(hyperlink) : links.end();
        return at == links.end() ? 0 : at->second;
    }

    // The innermost wrapper pair around a node of the paragraph (0: none).
    int WrapperPair(const xmlNode* node) const {
        for (const xmlNode* a = node ? node->parent : nullptr; a && a->type == XML_ELEMENT_NODE; a = a->parent) {
            if (const auto at = links.find(a); at != links.end()) return at->second;
            if (IsElement(a, kW, "p")) break;
        }
        return 0;
    }

    // How a project made before pairs numbered the looks: a run's look was
    // the number LookNumbers gives it (a run of the paragraph's own look
    // carried 0, in the oldest the number of the own look's first run), so
    // number n is the look of text run n - 1 where that run is the first of
    // its look, and a look pair's key is its run's number.
    OlderLooks Older() const {
        OlderLooks older;
        for (const int run : runOf)
            older.pairKeys.push_back(run >= 0 && looks[static_cast<size_t>(run)] > 0 ? looks[static_cast<size_t>(run)] - 1
                                                                                     : -1);
        bool ownMet = false;
        for (size_t i = 0; i < looks.size(); ++i) {
            const bool first = looks[i] == static_cast<int>(i) + 1, own = looks[i] == 0 && !ownMet;
            ownMet |= looks[i] == 0;
            older.keyOf.push_back(first ? static_cast<int>(i) : own ? -1 : kNoOlderNumber);
        }
        return older;
    }
};

// The pairs of paragraph `p`, walked from the field state `fields` (a copy:
// the reader's own walk follows).
DocxPairs DocxPairsOf(const xmlNode* p, DocxFieldState fields) {
    TextRuns walk;
    WalkDocxParagraph(p, fields, walk);
    std::vector<std::string> keys;
    for (const xmlNode* run : walk.runs) keys.push_back(RunLookKey(run));
    DocxPairs pairs;
    pairs.looks = LookNumbers(keys, walk.lengths);
    for (size_t i = 0; i < walk.runs.size(); ++i) {
        int around = 0;
        // The wrappers between the run and the paragraph, the outermost
        // first, each a pair inside the one around it.
        std::vector<const xmlNode*> wrappers;
        for (const xmlNode* a = walk.runs[i]->parent; a && a != p && a->type == XML_ELEMENT_NODE; a = a->parent)
            if (a == walk.links[i] || IsElement(a, kW, "ins") || IsElement(a, kW, "moveTo")) wrappers.push_back(a);
        for (auto w = wrappers.rbegin(); w != wrappers.rend(); ++w) {
            auto [at, added] = pairs.links.emplace(*w, static_cast<int>(pairs.table.size()) + 1);
            if (added) {
                pairs.table.push_back(InlinePair{around, *w == walk.links[i] ? PairKind::Link : PairKind::Element});
                pairs.runOf.push_back(-1);
            }
            around = at->second;
        }
        if (pairs.looks[i] != 0) {
            pairs.table.push_back(InlinePair{around, PairKind::Look});
            pairs.runOf.push_back(static_cast<int>(i));
            around = static_cast<int>(pairs.table.size());
        }
        pairs.innermost.push_back(around);
    }
    return pairs;
}

struct Place {
    CellPlace cell;
    int note = 0;
};

// A package read for writing back into it: the parts the reader read, each
// kept whole with its bytes, and where it found each paragraph it named, so
// that the walk that numbers paragraphs on import is the one that finds
// them on export.
struct DocxKept {
    struct PartTree {
        std::string bytes;
        XmlDocPtr tree;
    };
    struct Found {
        std::string part;
        int number = 0;       // in the part, from 1
        xmlNode* paragraph = nullptr;
        DocxFieldState fields;  // the fields left open before it
        mdfconv::Paragraph read;  // the paragraph read there, with its pairs
    };
    std::map<std::string, PartTree> parts;
    std::map<std::string, Found> places;  // by anchor
};

class DocxWalker {
public:
    DocxWalker(const PartSource& zip, const DocxStyles& styles, const DocxNumbering& numbering, Document& doc)
        : m_zip(zip), m_styles(styles), m_numbering(numbering), m_doc(doc) {}

    // Before anything is read: the document's relationships.
    void Begin() { m_documentRels = ReadRelationships(m_zip, "word/_rels/document.xml.rels"); }
    // Keeps the parts read and the places found in `kept`.
    void Keep(DocxKept* kept) { m_keep = kept; }
    // Reads and parses a part into `tree` (or into the kept parts, the tree
    // given being that one): 0, or why it cannot be read.
    [[nodiscard]] int32_t ParsePart(const std::string& part, XmlDocPtr& own, xmlDoc*& tree) {
        std::string bytes;
        tree = nullptr;
        int32_t code = m_zip.Read(part.c_str(), bytes);
        if (code == MDF_OK) code = ParseXml(bytes, own);
        if (code != MDF_OK) return code;
        tree = own.get();
        if (m_keep) m_keep->parts[part] = DocxKept::PartTree{std::move(bytes), std::move(own)};
        return MDF_OK;
    }
    // The body read whole (for writing back into it), after BeginBody.
    void Body(const xmlNode* body) {
        for (const xmlNode* c = body ? body->children : nullptr; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) BodyElement(c);
        }
    }
    // Before the first element of the body.
    void BeginBody() {
        m_rels = m_documentRels;
        BeginPart(kDocumentPart);
    }

    // The text of the parts the document refers to by relationships of a
    // type ("header", "footer", "comments"), each part once, in the order of
    // their names: paragraphs of the main text that only a Word file keeps
    // in their place (other formats write them as text), said so. A part
    // that cannot be read is left as it is in the file, and named among the
    // parts whose text the document lacks; one nested deeper than the
    // parser reads refuses the document, as the body would.
    [[nodiscard]] int32_t Stories(const char* type) {
        std::set<std::string> parts;
        for (const auto& [id, rel] : m_documentRels) {
            (void)id;
            if (rel.type == type && !rel.external) parts.insert(PartName(rel.target));
        }
        for (const std::string& part : parts) {
            XmlDocPtr doc;
            xmlDoc* tree = nullptr;
            if (!m_zip.Has(part.c_str())) continue;
            const int32_t code = ParsePart(part, doc, tree);
            if (code == MDF_NESTEDTOODEEP) return code;
            if (code != MDF_OK) {
                m_doc.unreadParts.push_back(part);
                continue;
            }
            const xmlNode* root = xmlDocGetRootElement(tree);
            m_rels = ReadRelationships(m_zip, RelsPartOf(part));
            BeginPart(part);
            NumberParagraphs(root);
            const size_t before = m_doc.paragraphs.size();
            if (IsElement(root, kW, "comments")) {
                for (const xmlNode* c = root->children; c; c = c->next) {
                    if (IsElement(c, kW, "comment")) Blocks(c->children, 1, Place{});
                }
            } else {
                Blocks(root->children, 1, Place{});
            }
            if (HoldsContent(m_doc, before)) m_doc.packageSimplified |= kSimplifiedMargins;
        }
        m_rels = m_documentRels;
        return MDF_OK;
    }
    // One element of the body (a paragraph, a table, ...), in order.
    void BodyElement(const xmlNode* element) {
        // Its numbers are only needed while it is read.
        m_ordinals.clear();
        NumberParagraphs(element);
        Block(element, 0, Place{});
    }

    // The text of the footnotes and endnotes whose marks the text holds, in
    // the order of the marks. A notes part that cannot be read costs its
    // notes, and is said; one nested deeper than the parser reads refuses
    // the document (MDF_NESTEDTOODEEP), as the body would.
    [[nodiscard]] int32_t Notes() {
        if (m_noteMarks.empty()) return MDF_OK;
        for (const char* kind : {"footnote", "endnote"}) {
            const std::string part = std::string("word/") + kind + "s.xml";
            XmlDocPtr doc;
            xmlDoc* tree = nullptr;
            if (!m_zip.Has(part.c_str())) continue;
            const int32_t code = ParsePart(part, doc, tree);
            if (code == MDF_NESTEDTOODEEP) return code;
            if (code != MDF_OK) {
                m_doc.simplified |= kSimplifiedNotes;
                m_doc.unreadParts.push_back(part);
                continue;
            }
            std::map<std::string, const xmlNode*> bodies;
            for (const xmlNode* c = xmlDocGetRootElement(tree)->children; c; c = c->next) {
                if (IsElement(c, kW, kind)) bodies[Attribute(c, kW, "id")] = c;
            }
            m_rels = ReadRelationships(m_zip, std::string("word/_rels/") + kind + "s.xml.rels");
            BeginPart(part);
            NumberParagraphs(xmlDocGetRootElement(tree));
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
    // The elements from `node` on, its siblings after it.
    void Blocks(const xmlNode* node, int depth, const Place& place) {
        for (const xmlNode* c = node; c; c = c->next) Block(c, depth, place);
    }

    void Block(const xmlNode* c, int depth, const Place& place) {
        if (c->type != XML_ELEMENT_NODE) return;
        if (depth > kMaxNesting) {
            FlattenBlock(c, place);
            return;
        }
        if (IsElement(c, kW, "p")) {
            Paragraph(c, depth, place);
        } else if (IsElement(c, kW, "tbl")) {
            Table(c, depth, place);
        } else if (IsElement(c, kW, "sectPr") || IsElement(c, kW, "del") || IsElement(c, kW, "moveFrom")) {
            if (!IsElement(c, kW, "sectPr")) m_doc.simplified |= kSimplifiedChanges;
        } else if (IsElement(c, kMc, "AlternateContent")) {
            // One of the alternatives: the first choice, else the
            // fallback. Writing back repeats the choice's text in the
            // fallback.
            const xmlNode* alternative = Child(c, kMc, "Choice");
            if (!alternative) alternative = Child(c, kMc, "Fallback");
            if (alternative) Blocks(alternative->children, depth + 1, place);
        } else {
            Blocks(c->children, depth + 1, place);  // content controls, insertions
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
                // A numbering the reader cannot describe stays on the
                // paragraph of the Word file written back.
                m_doc.packageSimplified |= kSimplifiedLists;
            }
        }
        // A paragraph in a code style is preformatted text.
        if (codeStyle && (para.list.level == 0 || codeInItem)) m_doc.MarkCode();
        m_skipTab = false;
        auto at = m_ordinals.find(p);
        if (at != m_ordinals.end()) para.anchor = m_part + "#" + std::to_string(at->second);
        if (HoldsChanges(p)) m_doc.simplified |= kSimplifiedChanges;
        // A field left open carries into the next paragraph of the same
        // text only (the body, a note, a text box...).
        const xmlNode* story = StoryOf(p);
        if (story != m_story) m_fieldState = DocxFieldState{};
        m_story = story;
        if (m_keep && at != m_ordinals.end())
            m_keep->places[para.anchor] = DocxKept::Found{m_part, at->second, const_cast<xmlNode*>(p), m_fieldState, {}};
        DocxPairs pairs = DocxPairsOf(p, m_fieldState);
        para.pairs = pairs.table;
        ParagraphReader reader(*this, base, std::move(pairs));
        WalkDocxParagraph(p, m_fieldState, reader);
        TextBoxes(p, depth, place);
    }

    // The paragraphs of the text boxes a paragraph holds, after it, in
    // their order; those of a fallback repeat its choice's and are not read.
    void TextBoxes(const xmlNode* p, int depth, const Place& place) {
        std::vector<const xmlNode*> boxes;
        WalkBelow(p, [&boxes](const xmlNode* c) {
            if (IsElement(c, kW, "txbxContent")) {
                boxes.push_back(c);
                return false;
            }
            return !(IsElement(c, kMc, "Fallback") || IsElement(c, kW, "del") || IsElement(c, kW, "moveFrom"));
        });
        for (const xmlNode* box : boxes) Blocks(box->children, depth + 1, place);
    }

    // What a paragraph's walk meets, made into the runs of the paragraph
    // being read.
    class ParagraphReader : public DocxInlineVisitor {
    public:
        ParagraphReader(DocxWalker& walker, const Format& base, DocxPairs pairs)
            : m_walker(walker), m_base(base), m_pairs(std::move(pairs)) {}

        void Text(const xmlNode* run, const xmlNode* c, const xmlNode* hyperlink) override {
            Format f = m_walker.RunFormat(run, m_base, hyperlink);
            // Runs are numbered as the writer numbers them (TextRuns); the
            // text names the innermost pair around it.
            if (run != m_lastRun) {
                m_lastRun = run;
                ++m_run;
            }
            if (m_run <= m_pairs.innermost.size()) f.look = m_pairs.innermost[m_run - 1];
            mdfconv::Paragraph& p = m_walker.m_doc.paragraphs.back();
            if (IsElement(c, kW, "t")) {
                std::string text = Utf8ToText(TextOf(c));
                if (m_walker.m_skipTab) {
                    // The blank between a footnote's number and its text.
                    const size_t first = text.find_first_not_of(' ');
                    text.erase(0, first == std::string::npos ? text.size() : first);
                    if (!text.empty()) m_walker.m_skipTab = false;
                }
                p.Append(f, text);
            } else if (IsElement(c, kW, "tab")) {
                if (m_walker.m_skipTab) m_walker.m_skipTab = false;
                else p.Append(f, "\t");
            } else if (IsElement(c, kW, "noBreakHyphen")) {
                p.Append(f, "-");
            } else {
                p.Append(f, "\n");
            }
        }

        void RunItem(int number, const xmlNode* run, const xmlNode* c, const xmlNode* hyperlink) override {
            // A kept element stands in the pair of the wrapper around it
            // (its link); its run is its own.
            Format f = m_walker.RunFormat(run, m_base, hyperlink);
            f.look = m_pairs.WrapperPair(run);
            mdfconv::Paragraph& p = m_walker.m_doc.paragraphs.back();
            if (IsElement(c, kW, "footnoteReference") || IsElement(c, kW, "endnoteReference")) {
                m_walker.NoteMark(c, f, number);
            } else if (IsElement(c, kW, "footnoteRef") || IsElement(c, kW, "endnoteRef") ||
                       IsElement(c, kW, "annotationRef")) {
                // The number of a note or the mark of a comment before its
                // text: not part of the text; written back where it was.
                if (!IsElement(c, kW, "annotationRef")) m_walker.m_skipTab = true;
            } else if (IsElement(c, kW, "drawing") || IsElement(c, kW, "pict") || IsElement(c, kW, "object") ||
                       IsElement(c, kMc, "AlternateContent")) {
                m_walker.Drawing(c, f, number);
            } else if (IsElement(c, kW, "sym")) {
                p.AppendKept(f, number, "?");
            } else if (IsElement(c, kW, "br")) {
                p.AppendKept(f, number, "\n");
            } else if (IsElement(c, kW, "ptab")) {
                p.AppendKept(f, number, "\t");
            } else {
                p.AppendKept(f, number, Utf8ToText(DocxShownText(c)));
            }
        }

        void ElementItem(int number, const std::vector<const xmlNode*>& nodes, const std::string& instr,
                          const std::string& shown, const xmlNode* hyperlink) override {
            const xmlNode* first = nodes.empty() ? nullptr : nodes.front();
            Format f = IsElement(first, kW, "r") ? m_walker.RunFormat(first, m_base, hyperlink)
                                                 : m_walker.RunFormat(nullptr, m_base, hyperlink);
            // A field's result is what it shows; it is kept, not translated
            // into static text. A link field keeps its target for formats
            // that have links.
            const std::string target = CleanLink(HyperlinkOfField(instr));
            if (!target.empty()) f.link = target;
            f.look = first ? m_pairs.WrapperPair(first) : m_pairs.LinkPair(hyperlink);
            const std::string text = Utf8ToText(shown);
            if (text.find_first_not_of(" \t\n") == std::string::npos) {
                m_walker.m_doc.paragraphs.back().AppendKept(f, number, text);
                return;
            }
            // Shown text stands in the sentence where the element stands
            // and goes through translation with it; words (a placeholder,
            // a date in words) as written, as code is.
            f.item = number;
            if (std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
                f.code = true;
            m_walker.m_doc.paragraphs.back().Append(f, text);
        }

        void Deleted(const xmlNode*) override { m_walker.m_doc.simplified |= kSimplifiedChanges; }
        void TooDeep() override { m_walker.m_doc.simplified |= kSimplifiedNesting; }

    private:
        DocxWalker& m_walker;
        const Format& m_base;
        DocxPairs m_pairs;
        const xmlNode* m_lastRun = nullptr;
        size_t m_run = 0;  // the text run being read, from 1
    };

    // The format of a run's text: the paragraph's, the run's style and its
    // own properties, and the target of the link around it.
    Format RunFormat(const xmlNode* run, const Format& base, const xmlNode* hyperlink) {
        Format f = base;
        if (run) {
            const xmlNode* rPr = Child(run, kW, "rPr");
            m_styles.Apply(Attribute(Child(rPr, kW, "rStyle"), kW, "val"), f);
            ReadPartialFormat(rPr).ApplyTo(f);
        }
        f.link = hyperlink ? LinkOf(hyperlink) : std::string();
        return f;
    }

    std::string LinkOf(const xmlNode* hyperlink) {
        bool kept = true;
        std::string clean = HyperlinkTarget(hyperlink, m_rels, kept);
        if (!kept) m_doc.simplified |= kSimplifiedLinks;
        return clean;
    }

    void Table(const xmlNode* tbl, int depth, const Place& place) {
        if (place.cell.table > 0) {
            // A table inside a cell: its text stays in the cell of the
            // project, and the Word file written back keeps the table.
            m_doc.packageSimplified |= kSimplifiedTables;
            WalkRows(tbl, depth, place, true);
            return;
        }
        Place inner = place;
        inner.cell.table = ++m_tables;
        WalkRows(tbl, depth, inner, false);
    }

    void WalkRows(const xmlNode* tbl, int depth, Place place, bool nested) {
        int row = 0;
        for (const xmlNode* tr : Wrapped(tbl, "tr")) {
            int cell = 0;
            const xmlNode* trPr = Child(tr, kW, "trPr");
            // A row whose deletion is tracked is gone once the change is
            // accepted, as the writer leaves it.
            if (DeletedRow(tr)) {
                m_doc.simplified |= kSimplifiedChanges;
                continue;
            }
            const xmlNode* header = Child(trPr, kW, "tblHeader");
            if (!nested) {
                place.cell.row = ++row;
                place.cell.header = header && OnOff(header);
            }
            for (const xmlNode* tc : Wrapped(tr, "tc")) {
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

    void NoteMark(const xmlNode* ref, const Format& f, int item) {
        const std::string kind = IsElement(ref, kW, "footnoteReference") ? "footnote" : "endnote";
        const auto key = std::make_pair(kind, Attribute(ref, kW, "id"));
        auto [it, added] = m_noteOrder.emplace(key, 0);
        if (added) it->second = ++m_notes;
        m_noteMarks.push_back(it->second);
        Format mark = f;
        mark.link.clear();
        mark.baseline = Baseline::Normal;  // a mark is raised by what it is
        m_doc.paragraphs.back().AppendObject(mark, RunKind::NoteRef, it->second, item);
    }

    // A picture of a drawing or a VML shape; anything else a drawing holds
    // (charts, text boxes, shapes) is not kept, and said so.
    void Drawing(const xmlNode* drawing, const Format& f, int item) {
        const xmlNode* blip = nullptr;
        const xmlNode* extent = nullptr;
        const xmlNode* docPr = nullptr;
        const xmlNode* imagedata = nullptr;
        WalkBelow(drawing, [&](const xmlNode* c) {
            if (IsElement(c, kA, "blip") && !blip) blip = c;
            else if (IsElement(c, kWp, "extent") && !extent) extent = c;
            else if (IsElement(c, kWp, "docPr") && !docPr) docPr = c;
            else if (IsElement(c, kV, "imagedata") && !imagedata) imagedata = c;
            // The pictures of a text box are its paragraphs'.
            return !IsElement(c, kW, "txbxContent");
        });
        std::string id = blip ? Attribute(blip, kR, "embed") : std::string();
        if (blip && id.empty()) id = Attribute(blip, kR, "link");
        if (!blip && imagedata) id = Attribute(imagedata, kR, "id");
        auto rel = m_rels.find(id);
        if (id.empty() || rel == m_rels.end()) {
            // A drawing that is no picture (a shape, a text box, a chart):
            // kept as it is in its own file, not in a file of another
            // format, which holds the text of its text boxes as text.
            m_doc.packageSimplified |= HoldsTextBox(drawing) ? kSimplifiedObjects : kSimplifiedDrawings;
            m_doc.paragraphs.back().AppendKept(f, item, std::string());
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
            m_doc.packageSimplified |= kSimplifiedDrawings;
            m_doc.paragraphs.back().AppendKept(f, item, std::string());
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
        if (number > 0) m_doc.paragraphs.back().AppendObject(f, RunKind::Image, number, item);
        else m_doc.paragraphs.back().AppendKept(f, item, std::string());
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

    // Numbers the paragraphs of `top` (itself too) in document order,
    // going on from the part's last number: the numbers of the anchors.
    void NumberParagraphs(const xmlNode* top) {
        if (IsElement(top, kW, "p")) m_ordinals[top] = ++m_paragraphCount;
        WalkBelow(top, [this](const xmlNode* c) {
            if (IsElement(c, kW, "p")) m_ordinals[c] = ++m_paragraphCount;
            return true;
        });
    }

    // Begins reading a part of the package: its paragraphs are numbered
    // afresh.
    void BeginPart(const std::string& part) {
        m_part = part;
        m_paragraphCount = 0;
        m_ordinals.clear();
        m_story = nullptr;
        m_fieldState = DocxFieldState{};
    }

    const PartSource& m_zip;
    const DocxStyles& m_styles;
    const DocxNumbering& m_numbering;
    Document& m_doc;
    DocxKept* m_keep = nullptr;
    std::map<std::string, Relationship> m_rels;  // of the part being read
    std::map<std::string, Relationship> m_documentRels;
    std::map<std::string, int> m_lists;  // numId: list number
    int m_listCount = 0;
    int m_tables = 0;
    bool m_skipTab = false;
    std::string m_part;  // the part being read
    int m_paragraphCount = 0;
    std::map<const xmlNode*, int> m_ordinals;  // paragraph: its number in the part
    const xmlNode* m_story = nullptr;
    DocxFieldState m_fieldState;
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

// ---- writing back into the original package ----

// Nodes taken out of a tree while a paragraph is written and not placed
// again: they go to `trash`, freed once the part is written, so that no
// node of the part read is freed while its bytes are being found.
struct XmlNodeOwner {
    std::vector<xmlNode*>& trash;
    std::vector<xmlNode*> nodes;
    ~XmlNodeOwner() { trash.insert(trash.end(), nodes.begin(), nodes.end()); }
};

// The properties of run elements in the order the schema gives them, so
// that properties set anew go where Word expects them.
constexpr const char* kRunPropertyOrder[] = {
    "rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps", "smallCaps", "strike", "dstrike", "outline", "shadow",
    "emboss", "imprint", "noProof", "snapToGrid", "vanish", "webHidden", "color", "spacing", "w", "kern",
    "position", "sz", "szCs", "highlight", "u", "effect", "bdr", "shd", "fitText", "vertAlign", "rtl", "cs", "em",
    "lang", "eastAsianLayout", "specVanish", "oMath"};

int RunPropertyRank(const xmlNode* c) {
    if (!c || c->type != XML_ELEMENT_NODE || !c->name) return 1000;
    const std::string_view name(reinterpret_cast<const char*>(c->name));
    for (size_t i = 0; i < std::size(kRunPropertyOrder); ++i) {
        if (name == kRunPropertyOrder[i]) return static_cast<int>(i);
    }
    return 1000;
}

// Writes planned paragraphs into a copy of a Word package: each anchored
// paragraph's content is replaced by its translation, with the paragraph's
// kept elements and range marks put back; every other part and byte of the
// package stays as it was.
class DocxPackageWriter {
public:
    DocxPackageWriter(const std::vector<Placement>& plan, DocxKept& kept) : m_plan(plan), m_kept(kept) {}
    ~DocxPackageWriter() {
        for (xmlNode* n : m_trash) xmlFreeNode(n);
    }
    DocxPackageWriter(const DocxPackageWriter&) = delete;
    DocxPackageWriter& operator=(const DocxPackageWriter&) = delete;

    // What the merger changed of the translations written.
    MergeReport Merged() const { return m_merged; }

    int32_t Write(const std::string& package, std::string& out, std::vector<std::string>& missed) {
        ZipReader zip;
        if (zip.Open(package) != MDF_OK || !zip.Has(kDocumentPart)) return MDF_PACKAGEUNUSABLE;
        if (zip.Has("word/styles.xml")) {
            std::string bytes;
            XmlDocPtr styles;
            if (zip.Read("word/styles.xml", bytes) == MDF_OK && ParseXml(bytes, styles) == MDF_OK)
                m_styles.Read(xmlDocGetRootElement(styles.get()));
        }
        // The places written, by part, in the part's order; a place whose
        // paragraph is the one read there stays as it is.
        std::map<std::string, std::map<int, Planned>> byPart;
        for (const Placement& place : m_plan) {
            const auto found = m_kept.places.find(place.anchor);
            if (found == m_kept.places.end() || !m_kept.parts.count(found->second.part)) {
                missed.push_back(place.anchor);
                continue;
            }
            if (place.unchanged) continue;
            const DocxKept::Found& at = found->second;
            byPart[at.part].emplace(at.number, Planned{at.paragraph, &place.texts, at.fields, &at.read, Collect(), {}});
        }
        std::map<std::string, std::string> parts;
        for (auto& [part, planned] : byPart) {
            DocxKept::PartTree& kept = m_kept.parts[part];
            XmlPartEdit edit(kept.bytes, kept.tree.get());
            if (!Part(kept.tree.get(), planned, edit)) return MDF_PACKAGEUNUSABLE;
            if (const int32_t code = edit.Write(parts[part]); code != MDF_OK) return code;
        }
        return ReplaceParts(package, parts, out);
    }

private:
    // The document's paragraphs that go into one paragraph of the package:
    // its own, then those made after it in the project.
    using Texts = std::vector<const Paragraph*>;

    // What a paragraph of the package is made of.
    class Collect;
    struct Planned;

    bool Part(xmlDoc* tree, std::map<int, Planned>& paragraphs, XmlPartEdit& edit) {
        xmlNode* root = xmlDocGetRootElement(tree);
        if (!root) return false;
        m_tree = tree;
        m_edit = &edit;
        // Each paragraph as the reader met it, with the fields left open
        // before it.
        std::set<const xmlNode*> written;
        for (auto& [number, planned] : paragraphs) {
            DocxFieldState fields = planned.fields;
            WalkDocxParagraph(planned.p, fields, planned.original);
            planned.pairs = DocxPairsOf(planned.p, planned.fields);
            written.insert(planned.p);
        }
        // The headings' shown text and their translation, read before the
        // paragraphs are written.
        ContentsHeadings headings;
        for (const auto& [number, planned] : paragraphs) {
            if (planned.texts->empty() || planned.texts->front()->heading == 0) continue;
            std::string translated;
            for (const Paragraph* t : *planned.texts)
                for (const Run& r : t->runs)
                    if (r.kind == RunKind::Text) translated += r.text;
            headings.Add(DocxShownText(planned.p), Cp1252ToUtf8(translated));
        }
        for (const auto& [number, planned] : paragraphs) {
            edit.Changed(planned.p);
            Unbind(planned.p, edit);
        }
        // The last first: a paragraph inside another (in a text box) is
        // written before the one around it moves or frees what holds it.
        for (auto it = paragraphs.rbegin(); it != paragraphs.rend(); ++it)
            Rewrite(it->second);
        MirrorFallbacks(root, written);
        ContentsFollowHeadings(root, headings);
        return true;
    }

    // The entries of a table of contents show what its field last found:
    // the headings as they were before translation. Each entry's text (the
    // shown text of the field's result between its tabs, outside the page
    // number fields inside it) that is the shown text of a heading becomes
    // that heading's translation, its number kept, so that the contents
    // read as the headings do without the field being updated.
    void ContentsFollowHeadings(xmlNode* root, const ContentsHeadings& headings) {
        if (headings.Empty()) return;
        struct Field {
            std::string instr;
            bool result = false;
        };
        std::vector<Field> fields;
        std::vector<xmlNode*> segment;
        auto inContents = [&fields]() {
            // Inside the result of a contents field and of no field in it.
            if (fields.empty() || !fields.back().result) return false;
            const std::string& instr = fields.back().instr;
            const size_t word = instr.find_first_not_of(' ');
            if (word == std::string::npos || instr.size() < word + 3) return false;
            const std::string name = Lower(instr.substr(word, 3));
            return name == "toc" && (instr.size() == word + 3 || instr[word + 3] == ' ' || instr[word + 3] == '\\');
        };
        std::vector<std::vector<xmlNode*>> entries;
        auto flush = [&]() {
            if (!segment.empty()) entries.push_back(std::move(segment));
            segment.clear();
        };
        WalkBelow(root, [&](const xmlNode* c) {
            if (IsElement(c, kW, "p") || IsElement(c, kW, "tab") || IsElement(c, kW, "br")) {
                flush();
            } else if (IsElement(c, kW, "fldChar")) {
                flush();
                const std::string type = Attribute(c, kW, "fldCharType");
                if (type == "begin") fields.emplace_back();
                else if (type == "separate" && !fields.empty()) fields.back().result = true;
                else if (type == "end" && !fields.empty()) fields.pop_back();
            } else if (IsElement(c, kW, "instrText")) {
                if (!fields.empty() && !fields.back().result && fields.back().instr.size() < 4096)
                    fields.back().instr += TextOf(c);
            } else if (IsElement(c, kW, "t") && inContents()) {
                segment.push_back(const_cast<xmlNode*>(c));
            }
            return !(IsElement(c, kW, "txbxContent") || IsElement(c, kMc, "Fallback") || IsElement(c, kW, "del"));
        });
        flush();
        // Changed once the walk is over, which must not meet freed nodes.
        for (const std::vector<xmlNode*>& entry : entries) {
            std::string text;
            for (xmlNode* t : entry) text += TextOf(t);
            const std::string translated = headings.Translate(text);
            if (translated.empty()) continue;
            m_edit->Changed(entry.front());
            for (size_t i = 1; i < entry.size(); ++i) m_edit->Removed(entry[i]);
            xmlNodeSetContent(entry.front(), nullptr);
            if (KeepsSpaces(translated)) xmlNodeSetSpacePreserve(entry.front(), 1);
            xmlAddChild(entry.front(), xmlNewDocText(m_tree, reinterpret_cast<const xmlChar*>(translated.c_str())));
            for (size_t i = 1; i < entry.size(); ++i) Discard(entry[i]);
        }
    }

    // A content control bound to a stored value (the document's title or
    // author in its properties) shows that value when the file is opened,
    // not its own text: the controls around a paragraph written with its
    // translation lose their binding, so that the translation shows. A
    // control inside the paragraph is kept whole, its text untranslated:
    // it keeps its binding.
    void Unbind(xmlNode* p, XmlPartEdit& edit) {
        for (xmlNode* a = p->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent) {
            if (!IsElement(a, kW, "sdt")) continue;
            xmlNode* properties = const_cast<xmlNode*>(Child(a, kW, "sdtPr"));
            if (!Child(properties, kW, "dataBinding")) continue;
            edit.Changed(properties);
            RemoveChildren(properties, {"dataBinding"});
        }
    }

    // Where an element stood in its run: whether other content of the run
    // came before it and after it.
    struct InRun {
        bool first = true;
        bool last = true;
    };
    static InRun PlaceInRun(const xmlNode* child) {
        auto content = [](const xmlNode* c) { return c->type == XML_ELEMENT_NODE && !IsElement(c, kW, "rPr"); };
        InRun at;
        for (const xmlNode* c = child->prev; c && at.first; c = c->prev) at.first = !content(c);
        for (const xmlNode* c = child->next; c && at.last; c = c->next) at.last = !content(c);
        return at;
    }

    class Collect : public DocxInlineVisitor {
    public:
        struct Item {
            xmlNode* run = nullptr;    // a run's child: the run whose properties it keeps
            xmlNode* child = nullptr;
            InRun at;                  // a run's child: where it stood in its run
            std::vector<xmlNode*> nodes;  // whole elements
        };
        std::map<int, Item> items;
        std::vector<xmlNode*> markers;
        std::vector<const xmlNode*> runs;  // runs of text, in order
        // Each tab of the text in order (not one the reader leaves out
        // after a note's number): where it stood in its run.
        std::vector<InRun> tabs;

        std::set<int> leading;  // items before any text
        std::set<const xmlNode*> leadingMarkers;  // range marks before any text
        int texts = 0, preserved = 0;  // text elements, and those keeping their blanks
        // Each text element in order: its run, its text (UTF-8) and whether
        // it says its blanks are kept.
        struct TextElement {
            const xmlNode* run;
            std::string text;
            bool preserve;
        };
        std::vector<TextElement> textElements;

        // The blank between a note's number and its text, which the reader
        // leaves out of the text (a tab, spaces), and the run it began in.
        std::string separator;
        xmlNode* separatorRun = nullptr;

        void Text(const xmlNode* run, const xmlNode* child, const xmlNode*) override {
            sawText = true;
            if (IsElement(child, kW, "tab") && !afterNoteNumber) tabs.push_back(PlaceInRun(child));
            if (afterNoteNumber) Separator(run, child);
            if (IsElement(child, kW, "t")) {
                const std::string space = Attribute(child, kXmlNamespace, "space");
                if (space == "preserve") ++preserved;
                ++texts;
                textElements.push_back({run, TextOf(child), space == "preserve"});
            }
            if (runs.empty() || runs.back() != run) runs.push_back(run);
        }
        void RunItem(int number, const xmlNode* run, const xmlNode* child, const xmlNode*) override {
            if (IsElement(child, kW, "footnoteRef") || IsElement(child, kW, "endnoteRef")) afterNoteNumber = true;
            Item& item = items[number];
            item.run = const_cast<xmlNode*>(run);
            item.child = const_cast<xmlNode*>(child);
            item.at = PlaceInRun(child);
            if (!sawText) leading.insert(number);
        }
        void ElementItem(int number, const std::vector<const xmlNode*>& nodes, const std::string&,
                          const std::string&, const xmlNode*) override {
            for (const xmlNode* n : nodes) items[number].nodes.push_back(const_cast<xmlNode*>(n));
            if (!sawText) leading.insert(number);
        }
        void Marker(const xmlNode* node) override {
            if (IsElement(node, kW, "proofErr")) return;
            markers.push_back(const_cast<xmlNode*>(node));
            if (!sawText) leadingMarkers.insert(node);
        }

    private:
        // Takes what the reader leaves out after a note's number: spaces
        // up to the text, or one tab.
        void Separator(const xmlNode* run, const xmlNode* child) {
            const size_t before = separator.size();
            if (IsElement(child, kW, "tab")) {
                separator += '\t';
                afterNoteNumber = false;
            } else if (IsElement(child, kW, "t")) {
                const std::string text = TextOf(child);
                const size_t first = text.find_first_not_of(' ');
                separator += text.substr(0, first);
                if (first != std::string::npos) afterNoteNumber = false;
            }
            if (separator.size() > before && !separatorRun) separatorRun = const_cast<xmlNode*>(run);
        }

        bool sawText = false;
        bool afterNoteNumber = false;
    };

    // Whether a run holds nothing but its properties.
    static bool EmptyRun(const xmlNode* run) {
        for (const xmlNode* c = run->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && !IsElement(c, kW, "rPr")) return false;
        return true;
    }

    // Whether a run holds nothing but blanks (and its properties).
    static bool HoldsBlanksOnly(const xmlNode* run) {
        for (const xmlNode* c = run->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || IsElement(c, kW, "rPr") || IsElement(c, kW, "tab")) continue;
            if (!IsElement(c, kW, "t") || TextOf(c).find_first_not_of(' ') != std::string::npos) return false;
        }
        return true;
    }

    // A place written: its paragraph, what goes there, the fields left open
    // before it, and what it held.
    struct Planned {
        xmlNode* p;
        const Texts* texts;
        DocxFieldState fields;
        const Paragraph* read;
        Collect original;
        DocxPairs pairs;
    };

    void Rewrite(Planned& planned) {
        xmlNode* p = planned.p;
        const Texts& texts = *planned.texts;
        Collect& original = planned.original;
        const DocxPairs& pairs = planned.pairs;
        xmlNs* ns = xmlSearchNsByHref(m_tree, p, reinterpret_cast<const xmlChar*>(kW));
        if (!ns) return;
        m_ns = ns;
        m_paragraph = p;
        m_preserveAll = original.texts > 0 && original.preserved == original.texts;
        m_textElements.clear();
        m_textWritten = 0;
        const std::string style = Attribute(Child(Child(p, kW, "pPr"), kW, "pStyle"), kW, "val");
        const Format base = m_styles.ParagraphBase(style);
        // The properties of the original runs, by the format they give.
        std::vector<std::pair<Format, const xmlNode*>> formats;
        for (const xmlNode* run : original.runs) {
            Format f = base;
            const xmlNode* rPr = Child(run, kW, "rPr");
            m_styles.Apply(Attribute(Child(rPr, kW, "rStyle"), kW, "val"), f);
            ReadPartialFormat(rPr).ApplyTo(f);
            formats.emplace_back(f, rPr);
        }

        // A run that holds nothing, just before a kept element, stays before
        // it (freed with the old content only at the end).
        std::map<int, std::vector<const xmlNode*>> emptyRunsBefore;
        for (const xmlNode* c = p->children; c; c = c->next) {
            if (!IsElement(c, kW, "r") || !EmptyRun(c)) continue;
            const xmlNode* next = c->next;
            while (next && next->type != XML_ELEMENT_NODE) next = next->next;
            for (const auto& [number, item] : original.items) {
                if (next && (item.run == next || (!item.nodes.empty() && item.nodes.front() == next)))
                    emptyRunsBefore[number].push_back(c);
            }
        }
        // The run a kept element stood in, made again around it: its
        // attributes, its properties and, where it held nothing else, the
        // blanks between its elements, so that it reads as it was written.
        // Made before the element is taken out, which marks where it goes.
        // A comment stands where the element goes (which also keeps the
        // blanks on either side apart).
        std::map<int, xmlNode*> itemRuns;
        for (auto& [number, item] : original.items) {
            if (!item.run || !item.child) continue;
            bool alone = true;  // nothing but blanks and properties beside the element
            for (const xmlNode* c = item.run->children; c && alone; c = c->next)
                alone = c == item.child || IsElement(c, kW, "rPr") ||
                        (c->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(c)));
            xmlNode* made = itemRuns[number] = NewLike(item.run, p);
            for (const xmlNode* c = item.run->children; c; c = c->next) {
                if (c == item.child)
                    xmlAddChild(made, xmlNewDocComment(m_tree, reinterpret_cast<const xmlChar*>("")));
                else if (IsElement(c, kW, "rPr"))
                    xmlAddChild(made, CopyFor(c, p));
                else if (alone && c->type == XML_TEXT_NODE)
                    xmlAddChild(made, xmlNewDocText(m_tree, c->content));
            }
        }
        // Take out what stays: the paragraph's properties, the kept
        // elements and the range marks; the rest of the old content goes.
        for (auto& [number, item] : original.items) {
            (void)number;
            if (item.child) xmlUnlinkNode(item.child);
            for (xmlNode* n : item.nodes) xmlUnlinkNode(n);
        }
        for (xmlNode* m : original.markers) xmlUnlinkNode(m);
        XmlNodeOwner held{m_trash, {}};  // what is unlinked and not yet placed
        for (auto& [number, item] : original.items) {
            (void)number;
            if (item.child) held.nodes.push_back(item.child);
            for (xmlNode* n : item.nodes) held.nodes.push_back(n);
        }
        for (xmlNode* m : original.markers) held.nodes.push_back(m);
        std::vector<xmlNode*> runProps;
        for (const auto& [f, rPr] : formats) {
            (void)f;
            runProps.push_back(rPr ? CopyFor(rPr, p) : nullptr);
        }
        XmlNodeOwner copies{m_trash, {}};
        // Each link pair's element, made while the originals are there: a
        // link keeps its own relationship, whatever its target.
        std::map<int, xmlNode*> linkTemplates;
        for (const auto& [h, pair] : pairs.links) {
            linkTemplates[pair] = NewLike(h, p);
            copies.nodes.push_back(linkTemplates[pair]);
        }
        for (auto& [n, made] : itemRuns) {
            (void)n;
            copies.nodes.push_back(made);
        }
        for (xmlNode* rPr : runProps)
            if (rPr) copies.nodes.push_back(rPr);

        for (xmlNode* c = p->children; c;) {
            xmlNode* next = c->next;
            if (!IsElement(c, kW, "pPr")) Discard(c);
            c = next;
        }
        if (xmlNode* pPr = const_cast<xmlNode*>(Child(p, kW, "pPr"))) AcceptMarkChanges(pPr);

        auto place = [&held](xmlNode* parent, xmlNode* node) {
            held.nodes.erase(std::remove(held.nodes.begin(), held.nodes.end(), node), held.nodes.end());
            xmlAddChild(parent, node);
        };
        // Range marks before the text stay there (an empty bookmark before a
        // heading, a range of the paragraph before ending); the others start
        // before the text and end after it.
        auto atStart = [&original](const xmlNode* m) {
            return IsDocxStartMarker(m) || original.leadingMarkers.count(m) != 0;
        };
        for (xmlNode* m : original.markers)
            if (atStart(m)) place(p, m);

        std::set<int> used;
        // A run written last that more of the run content of the kept
        // element placed in it followed in the original: text of its
        // properties goes on in it, as may a kept element of its run.
        xmlNode* itemRunGoesOn = nullptr;
        // Puts kept element `number` at the end of `parent`. One that stood
        // after other content of its run goes into the run written last
        // where that run has its run's properties.
        auto putItem = [&](int number, xmlNode* parent) {
            auto it = original.items.find(number);
            if (it == original.items.end() || !used.insert(number).second) return;
            const Collect::Item& item = it->second;
            if (const auto empty = emptyRunsBefore.find(number); empty != emptyRunsBefore.end()) {
                for (const xmlNode* run : empty->second)
                    xmlAddChild(parent, CopyFor(run, p));
            }
            if (item.child) {
                const auto made = itemRuns.find(number);
                xmlNode* last = parent->last;
                if (!item.at.first && made != itemRuns.end() && IsElement(last, kW, "r") &&
                    SameProperties(Child(last, kW, "rPr"), Child(made->second, kW, "rPr"))) {
                    place(last, item.child);
                    itemRunGoesOn = item.at.last ? nullptr : last;
                    return;
                }
                xmlNode* run = made != itemRuns.end() ? CopyFor(made->second, p) : NewElement("r");
                itemRunGoesOn = item.at.last ? nullptr : run;
                xmlAddChild(parent, run);
                // In the place the comment marks. The element is not used
                // once placed: character data (a text node) may be merged
                // into text beside it.
                xmlNode* mark = run->children;
                while (mark && mark->type != XML_COMMENT_NODE) mark = mark->next;
                held.nodes.erase(std::remove(held.nodes.begin(), held.nodes.end(), item.child), held.nodes.end());
                if (mark) {
                    xmlAddPrevSibling(mark, item.child);
                    xmlUnlinkNode(mark);
                    xmlFreeNode(mark);
                } else {
                    xmlAddChild(run, item.child);
                }
            }
            for (xmlNode* n : item.nodes) place(parent, n);
        };

        // The translation: one paragraph, those the project made after the
        // place's own each on a line of its own.
        const Paragraph joined = JoinedParagraph(texts);
        // Elements before the text that the translation does not hold (a
        // note's number, a comment's mark) stay before it.
        std::set<int> inText;
        for (const Run& r : joined.runs) {
            if (r.kind != RunKind::Text && r.item > 0) inText.insert(r.item);
            if (r.kind == RunKind::Text && r.format.item > 0) inText.insert(r.format.item);
        }
        for (int number : original.leading)
            if (!inText.count(number)) putItem(number, p);
        // The blank after a note's number stays: in a run of its own where
        // it had one, else before the first text.
        std::string separator = original.separator;
        const xmlNode* copiedRun = nullptr;
        if (!separator.empty() && HoldsBlanksOnly(original.separatorRun)) {
            xmlAddChild(p, CopyFor(original.separatorRun, p));
            copiedRun = original.separatorRun;
            separator.clear();
        }
        // The text elements the translation's text elements stand for, in
        // order (those of a run copied whole are written with it).
        for (const Collect::TextElement& t : original.textElements)
            if (t.run != copiedRun) m_textElements.push_back(t);

        // The merger's events: a link pair opens its element, a look pair
        // gives the runs inside it their original run's properties, text
        // outside a look takes the paragraph's own look.
        MergeReport report;
        const std::vector<Run> translation = PairsOfOlderLooks(*planned.read, pairs.Older(), joined.runs);
        const std::vector<MergeEvent> events = MergePairs(*planned.read, translation, report);
        m_merged += report;
        std::vector<int> open;              // pairs open, the outermost first
        std::vector<xmlNode*> openLinks;    // their link elements
        xmlNode* lastText = nullptr;        // the element of p holding the last text written
        xmlNode* lastRun = nullptr;         // the run written last, while text may join it
        Format lastFormat;
        std::string pending;                // text of lastRun not yet written into it
        auto flush = [&]() {
            if (lastRun && !pending.empty()) AddText(lastRun, pending);
            pending.clear();
        };
        auto pairIndex = [&pairs](int pair) {
            return pair >= 1 && static_cast<size_t>(pair) <= pairs.runOf.size() ? static_cast<size_t>(pair - 1)
                                                                                : pairs.runOf.size();
        };
        // The text an event writes (null: it opens or closes a pair, or
        // puts a kept element in place).
        auto textOf = [&original](const MergeEvent& e) -> const std::string* {
            if (e.step == MergeStep::Open || e.step == MergeStep::Close) return nullptr;
            const Run& r = *e.run;
            const int item = r.kind == RunKind::Text ? r.format.item : r.item;
            if (e.step == MergeStep::Item && (r.kind != RunKind::Text || original.items.count(item))) return nullptr;
            return e.step == MergeStep::Item ? &r.text : &e.text;
        };
        // A tab stays in the run it stood in: where the translation holds
        // as many tabs as the original, the n-th begins or ends a run as
        // the original's n-th did.
        size_t tabsWritten = 0, tab = 0;
        for (const MergeEvent& e : events)
            if (const std::string* text = textOf(e)) tabsWritten += static_cast<size_t>(std::count(text->begin(), text->end(), '\t'));
        const bool tabsStay = tabsWritten == original.tabs.size();
        for (const MergeEvent& e : events) {
            xmlNode* parent = openLinks.empty() ? p : openLinks.back();
            if (e.step == MergeStep::Open) {
                flush();
                lastRun = nullptr;
                open.push_back(e.pair);
                const auto link = linkTemplates.find(e.pair);
                if (link != linkTemplates.end()) {
                    xmlNode* element = NewLike(link->second, p);
                    xmlAddChild(parent, element);
                    openLinks.push_back(element);
                }
                continue;
            }
            if (e.step == MergeStep::Close) {
                flush();
                lastRun = nullptr;
                if (!open.empty()) open.pop_back();
                if (linkTemplates.count(e.pair) && !openLinks.empty()) openLinks.pop_back();
                continue;
            }
            const Run& r = *e.run;
            const std::string* const written = textOf(e);
            if (!written) {
                flush();
                lastRun = nullptr;
                if (const int item = r.kind == RunKind::Text ? r.format.item : r.item; item > 0) putItem(item, parent);
                continue;
            }
            const std::string& text = *written;
            if (text.empty()) continue;
            // The look the text stands in: the innermost look pair open.
            Format wanted = r.format;
            wanted.look = 0;
            if (OutOfItsLook(*planned.read, r.format.look, open)) {
                // Out of its look (a blank at its edge): the format of the
                // paragraph's own look.
                for (size_t i = 0; i < formats.size() && i < pairs.looks.size(); ++i) {
                    if (pairs.looks[i] != 0) continue;
                    const std::string link = wanted.link;
                    wanted = formats[i].first;
                    wanted.link = link;
                    wanted.look = 0;
                    break;
                }
            }
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                const size_t at = pairIndex(*it);
                if (at < pairs.runOf.size() && pairs.runOf[at] >= 0) {
                    wanted.look = pairs.runOf[at] + 1;
                    break;
                }
            }
            auto append = [&](std::string_view piece) {
                if (piece.empty()) return;
                if (!lastRun || lastRun->parent != parent || !SameFormat(lastFormat, wanted)) {
                    flush();
                    xmlNode* rPr = PropertiesFor(wanted, formats, runProps, pairs.looks);
                    if (itemRunGoesOn && itemRunGoesOn == parent->last &&
                        SameProperties(Child(itemRunGoesOn, kW, "rPr"), rPr)) {
                        // The text went on in the run of the kept element
                        // before it, and has its properties.
                        lastRun = itemRunGoesOn;
                        if (rPr) xmlFreeNode(rPr);
                    } else {
                        lastRun = NewElement("r");
                        xmlAddChild(parent, lastRun);
                        if (rPr) xmlAddChild(lastRun, rPr);
                    }
                    lastFormat = wanted;
                }
                pending += separator;
                pending += piece;
                separator.clear();
                lastText = openLinks.empty() ? lastRun : openLinks.front();
            };
            std::string_view rest = text;
            for (size_t at = tabsStay ? rest.find('\t') : std::string_view::npos; at != std::string_view::npos;
                 at = rest.find('\t')) {
                append(rest.substr(0, at));
                const InRun stood = original.tabs[tab++];
                if (stood.first) {
                    flush();
                    lastRun = nullptr;
                }
                append("\t");
                if (stood.last) {
                    flush();
                    lastRun = nullptr;
                }
                rest.remove_prefix(at + 1);
            }
            append(rest);
        }
        flush();
        // A kept element the translation does not hold (a mark lost on the
        // way) is never dropped: it goes at the end.
        for (const auto& [number, item] : original.items) {
            (void)item;
            putItem(number, p);
        }
        // Ends of ranges after the text, before the marks that follow it
        // (a comment's range ends before its mark).
        for (xmlNode* m : original.markers) {
            if (atStart(m)) continue;
            place(p, m);
            if (lastText) {
                xmlUnlinkNode(m);
                xmlAddNextSibling(lastText, m);
                lastText = m;
            }
        }
    }

    // Run properties for a translated run: those of its look's run, or of
    // an original run of the same format (of the paragraph's own look for
    // text of none), else such a run's with bold, italic and underline set
    // as the format has them.
    xmlNode* PropertiesFor(const Format& wanted, const std::vector<std::pair<Format, const xmlNode*>>& formats,
                           const std::vector<xmlNode*>& props, const std::vector<int>& looks) {
        Format plain = wanted;
        plain.link.clear();
        plain.item = 0;
        plain.look = 0;
        // The run the text's look came from gives its properties: its
        // colour, highlight and font, whatever the others have.
        const size_t look = static_cast<size_t>(wanted.look);
        if (look >= 1 && look <= formats.size()) {
            Format f = formats[look - 1].first;
            f.link.clear();
            if (SameFormat(f, plain)) return props[look - 1] ? CopyFor(props[look - 1], m_paragraph) : nullptr;
        }
        // Text of no look of its own takes the paragraph's own look, never
        // another's: a run of it of the format but for its face and size
        // (the look's own, whatever font a word beside it gave the text).
        // Text of a look whose run has another format takes a run of its
        // format.
        for (size_t i = 0; i < formats.size(); ++i) {
            const bool own = i >= looks.size() || looks[i] == 0;
            if (look == 0 && !own) continue;
            Format f = formats[i].first;
            f.link.clear();
            if (look == 0) {
                f.face = plain.face;
                f.halfPoints = plain.halfPoints;
            }
            if (SameFormat(f, plain)) return props[i] ? CopyFor(props[i], m_paragraph) : nullptr;
        }
        // Else the properties of the look's run, or of the paragraph's own
        // look, with bold, italic, underline and raising set anew.
        size_t from = look >= 1 && look <= props.size() ? look - 1 : 0;
        for (size_t i = 0; look == 0 && i < looks.size() && i < props.size(); ++i) {
            if (looks[i] == 0) {
                from = i;
                break;
            }
        }
        xmlNode* rPr = from < props.size() && props[from] ? CopyFor(props[from], m_paragraph) : NewElement("rPr");
        RemoveChildren(rPr, {"b", "i", "u", "vertAlign"});
        if (wanted.bold) InsertProperty(rPr, NewElement("b"));
        if (wanted.italic) InsertProperty(rPr, NewElement("i"));
        if (wanted.underline) {
            xmlNode* u = NewElement("u");
            xmlSetNsProp(u, m_ns, reinterpret_cast<const xmlChar*>("val"), reinterpret_cast<const xmlChar*>("single"));
            InsertProperty(rPr, u);
        }
        if (wanted.baseline != Baseline::Normal) {
            xmlNode* v = NewElement("vertAlign");
            xmlSetNsProp(v, m_ns, reinterpret_cast<const xmlChar*>("val"),
                         reinterpret_cast<const xmlChar*>(wanted.baseline == Baseline::Superscript ? "superscript"
                                                                                                   : "subscript"));
            InsertProperty(rPr, v);
        }
        if (!rPr->children) {
            xmlFreeNode(rPr);
            return nullptr;
        }
        return rPr;
    }

    // Puts a property where the schema's order has it.
    static void InsertProperty(xmlNode* rPr, xmlNode* property) {
        const int rank = RunPropertyRank(property);
        for (xmlNode* c = rPr->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE && RunPropertyRank(c) > rank) {
                xmlAddPrevSibling(c, property);
                return;
            }
        }
        xmlAddChild(rPr, property);
    }

    // An element of the same name and attributes as `like` (a link), empty,
    // for a place below `where`; the attributes take the namespaces
    // declared there.
    xmlNode* NewLike(const xmlNode* like, xmlNode* where) {
        xmlNode* copy = NewElement(reinterpret_cast<const char*>(like->name));
        for (const xmlAttr* a = like->properties; a; a = a->next) {
            xmlNs* ns = a->ns ? xmlSearchNsByHref(m_tree, where, a->ns->href) : nullptr;
            xmlChar* value = xmlNodeListGetString(like->doc, a->children, 1);
            xmlSetNsProp(copy, ns, a->name, value);
            xmlFree(value);
        }
        return copy;
    }

    // A copy of an element (run properties) for a place below `where`: it
    // takes the namespaces declared there rather than declaring its own, so
    // that a run keeps its look by writing nothing new.
    xmlNode* CopyFor(const xmlNode* node, xmlNode* where) {
        xmlNode* copy = nullptr;
        if (xmlDOMWrapCloneNode(nullptr, m_tree, const_cast<xmlNode*>(node), &copy, m_tree, where, 1, 0) != 0) {
            if (copy) xmlFreeNode(copy);
            copy = xmlCopyNode(const_cast<xmlNode*>(node), 1);
        }
        // Written as the original was ("<w:rPr></w:rPr>" stays so).
        if (m_edit) m_edit->KeepEndTags(node, copy);
        return copy;
    }

    xmlNode* NewElement(const char* name) {
        return xmlNewDocNode(m_tree, m_ns, reinterpret_cast<const xmlChar*>(name), nullptr);
    }

    // Whether two runs' properties (either may be missing) are written
    // alike.
    bool SameProperties(const xmlNode* a, const xmlNode* b) {
        if (!a || !b) return a == b;
        std::string x, y;
        return DumpNode(m_tree, a, x) && DumpNode(m_tree, b, y) && x == y;
    }

    // Whether text needs its blanks kept as written (a blank at either end,
    // or two together), which Word would otherwise drop. A paragraph whose
    // text says so everywhere (m_preserveAll) gets it so again.
    static bool KeepsSpaces(const std::string& text) {
        return !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos);
    }

    // Whether the next text element written, holding `segment` (UTF-8),
    // says its blanks are kept. Where the original's text element in the
    // same place had blanks at the same ends, it says what that one said,
    // so that text the translation leaves in place is written as it was;
    // else where its blanks need it (or every text element of the
    // paragraph said so).
    bool PreservesSpaces(const std::string& segment) {
        const size_t at = m_textWritten++;
        if (at < m_textElements.size()) {
            const auto& was = m_textElements[at];
            const auto ends = [](const std::string& t) {
                return std::make_pair(!t.empty() && t.front() == ' ', !t.empty() && t.back() == ' ');
            };
            if (ends(was.text) == ends(segment) &&
                (was.text.find("  ") != std::string::npos) == (segment.find("  ") != std::string::npos))
                return was.preserve;
        }
        return m_preserveAll || KeepsSpaces(segment);
    }

    // The text of a run: w:t elements, tabs and line breaks.
    void AddText(xmlNode* run, const std::string& text) {
        const std::string utf8 = Cp1252ToUtf8(text);
        std::string segment;
        auto flush = [&]() {
            if (segment.empty()) return;
            xmlNode* t = NewElement("t");
            if (PreservesSpaces(segment)) xmlNodeSetSpacePreserve(t, 1);
            xmlAddChild(t, xmlNewDocText(m_tree, reinterpret_cast<const xmlChar*>(segment.c_str())));
            xmlAddChild(run, t);
            segment.clear();
        };
        for (const char c : utf8) {
            if (c == '\t' || c == '\n') {
                flush();
                xmlAddChild(run, NewElement(c == '\t' ? "tab" : "br"));
            } else if (static_cast<unsigned char>(c) >= 0x20 || c < 0) {
                segment += c;
            }
        }
        flush();
    }

    // The paragraph mark's own tracked insertion or deletion is taken as
    // accepted, as its text is.
    void AcceptMarkChanges(xmlNode* pPr) {
        RemoveChildren(const_cast<xmlNode*>(Child(pPr, kW, "rPr")), {"ins", "del", "moveFrom", "moveTo"});
    }

    // Takes out the children of `parent` (if any) that are Word elements
    // of those names.
    void RemoveChildren(xmlNode* parent, std::initializer_list<const char*> names) {
        for (xmlNode* c = parent ? parent->children : nullptr; c;) {
            xmlNode* next = c->next;
            for (const char* name : names) {
                if (IsElement(c, kW, name)) {
                    Discard(c);
                    break;
                }
            }
            c = next;
        }
    }

    // Takes a node out of its tree, freed with the writer.
    void Discard(xmlNode* node) {
        xmlUnlinkNode(node);
        m_trash.push_back(node);
    }

    // The outermost paragraphs below a node, in order.
    static std::vector<xmlNode*> TopParagraphs(xmlNode* node) {
        std::vector<xmlNode*> found;
        WalkBelow(node, [&found](const xmlNode* c) {
            if (IsElement(c, kW, "p")) {
                found.push_back(const_cast<xmlNode*>(c));
                return false;
            }
            return true;
        });
        return found;
    }

    // The fallback of alternative content repeats its choice (a text box
    // for programs that cannot read the choice's): its paragraphs become
    // copies of the choice's translated ones.
    void MirrorFallbacks(xmlNode* root, const std::set<const xmlNode*>& written) {
        std::vector<xmlNode*> alternatives;
        WalkBelow(root, [&alternatives](const xmlNode* c) {
            if (IsElement(c, kMc, "AlternateContent")) alternatives.push_back(const_cast<xmlNode*>(c));
            return !IsElement(c, kMc, "Fallback");
        });
        for (xmlNode* alternative : alternatives) {
            xmlNode* choice = const_cast<xmlNode*>(Child(alternative, kMc, "Choice"));
            xmlNode* fallback = const_cast<xmlNode*>(Child(alternative, kMc, "Fallback"));
            if (!choice || !fallback) continue;
            const std::vector<xmlNode*> from = TopParagraphs(choice);
            const std::vector<xmlNode*> to = TopParagraphs(fallback);
            if (from.size() != to.size()) continue;
            bool changed = false;
            WalkBelow(choice, [&](const xmlNode* c) {
                if (written.count(c)) changed = true;
                return !changed;
            });
            if (!changed) continue;
            m_edit->Changed(fallback);
            for (size_t i = 0; i < from.size(); ++i) {
                // Cloned for its place, so that it uses the namespaces
                // declared around it rather than declaring its own.
                xmlNode* copy = nullptr;
                if (xmlDOMWrapCloneNode(nullptr, m_tree, from[i], &copy, m_tree, to[i]->parent, 1, 0) != 0 || !copy)
                    continue;
                // Written as the text box's paragraph is ("<w:rPr></w:rPr>"
                // stays so).
                m_edit->KeepEndTags(from[i], copy);
                xmlReplaceNode(to[i], copy);
                m_trash.push_back(to[i]);
                Unbind(copy, *m_edit);
            }
        }
    }

    const std::vector<Placement>& m_plan;
    DocxKept& m_kept;
    XmlPartEdit* m_edit = nullptr;  // of the part being written
    xmlNode* m_paragraph = nullptr;  // the paragraph being written
    bool m_preserveAll = false;      // its text elements all keep their blanks
    // Its original text elements, which those written stand for in order,
    // and how many were written.
    std::vector<Collect::TextElement> m_textElements;
    size_t m_textWritten = 0;
    std::vector<xmlNode*> m_trash;   // taken out of the trees, freed last
    DocxStyles m_styles;
    MergeReport m_merged;  // what the merger changed, over every place written
    xmlDoc* m_tree = nullptr;
    xmlNs* m_ns = nullptr;
};

}  // namespace

bool IsDocxArchive(const PartSource& zip) { return zip.Has(kDocumentPart); }

namespace {

// Reads a Word package; with `keep`, for writing back into it: every part
// read stays there whole with its bytes, with where each paragraph named
// was found.
int32_t ReadDocxPackage(const PartSource& zip, Document& doc, DocxKept* keep) {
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
    walker.Keep(keep);
    walker.Begin();
    // Headers before the body, footers and comments after it.
    if (const int32_t code = walker.Stories("header"); code != MDF_OK) return code;
    walker.BeginBody();
    XmlDocPtr content;
    if (keep) {
        // Read whole, to be written into.
        if (const int32_t code = ParseXml(bytes, content); code != MDF_OK) return code;
        const xmlNode* root = xmlDocGetRootElement(content.get());
        const xmlNode* body = IsElement(root, kW, "document") ? Child(root, kW, "body") : nullptr;
        if (!body) return MDF_INVALIDFILEFORMAT;
        walker.Body(body);
        keep->parts[kDocumentPart] = DocxKept::PartTree{std::move(bytes), std::move(content)};
    } else {
        // The elements of the body are read as the parser completes them
        // and then freed, so that the tree never holds the whole body.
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
    }
    std::string().swap(bytes);
    for (const char* type : {"footer", "comments"}) {
        if (const int32_t code = walker.Stories(type); code != MDF_OK) return code;
    }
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

}  // namespace

int32_t ReadDocx(const PartSource& zip, Document& doc) { return ReadDocxPackage(zip, doc, nullptr); }

int32_t WriteDocx(const Document& doc, std::string& out) { return DocxWriter(doc).Write(out); }

namespace {

// The Word walk of the write-back: the reader finds the places, the writer
// above fills them.
class DocxWalk : public PackageWalk {
public:
    int32_t Read(const std::string& skeleton, Document& doc) override {
        ZipReader zip;
        m_kept = DocxKept{};
        if (zip.Open(skeleton) != MDF_OK || !IsDocxArchive(zip)) return MDF_PACKAGEUNUSABLE;
        const int32_t code = ReadDocxPackage(zip, doc, &m_kept);
        // Each place keeps the paragraph read there: the merger puts its
        // pairs back around the translation.
        for (const Paragraph& p : doc.paragraphs) {
            const auto at = p.anchor.empty() ? m_kept.places.end() : m_kept.places.find(p.anchor);
            if (at != m_kept.places.end() && at->second.read.runs.empty()) at->second.read = p;
        }
        return code;
    }
    int32_t Write(const std::string& skeleton, const std::vector<Placement>& plan, std::string& out,
                  std::vector<std::string>& missed) override {
        DocxPackageWriter writer(plan, m_kept);
        const int32_t code = writer.Write(skeleton, out, missed);
        m_merged += writer.Merged();
        return code;
    }
    MergeReport Merged() const override { return m_merged; }
    bool Check(const std::string& written) override {
        ZipReader zip;
        std::string bytes;
        XmlDocPtr tree;
        return zip.Open(written) == MDF_OK && zip.Read(kDocumentPart, bytes) == MDF_OK &&
               ParseXml(bytes, tree) == MDF_OK && IsElement(xmlDocGetRootElement(tree.get()), kW, "document");
    }

private:
    DocxKept m_kept;  // the skeleton as the reader read it
    MergeReport m_merged;
};

}  // namespace

int32_t WriteDocxIntoPackage(const Document& doc, std::string& out, WriteBackReport& report) {
    DocxWalk walk;
    return WriteBack(doc, walk, out, report);
}

}  // namespace mdfconv
