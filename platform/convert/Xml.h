#pragma once
// Small helpers over libxml2 for the readers and writers of the XML formats.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mdfconv {

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Keeps libxml2 from printing while it lives (damaged input makes its
// encoders and I/O layer report on stderr even when the parser is told not
// to); the previous handler is restored afterwards.
class QuietXml {
public:
    QuietXml();
    ~QuietXml();
    QuietXml(const QuietXml&) = delete;
    QuietXml& operator=(const QuietXml&) = delete;

private:
    xmlGenericErrorFunc m_handler;
    void* m_context;
};

// Counts the elements a parser meets while it lives and stops the parser
// once they pass kMdfMaxElements: a document is held in memory node by
// node, and a small packed file can unpack to millions of empty elements.
// With a `maxDepth`, it also stops the parser at the first element nested
// deeper than that (the root being level 1).
class ElementLimit {
public:
    explicit ElementLimit(xmlParserCtxtPtr ctxt, std::size_t maxDepth = 0);
    ~ElementLimit();
    ElementLimit(const ElementLimit&) = delete;
    ElementLimit& operator=(const ElementLimit&) = delete;
    // Whether the parser was stopped for passing the limit of elements.
    bool Passed() const;
    // Why the parser was stopped: MDF_DOCUMENTTOOLARGE past the limit of
    // elements, MDF_NESTEDTOODEEP past the depth; MDF_OK when it was not.
    int32_t Code() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
    void* m_outer;  // the context's user field before this limit
};

// Parses an XML part: no network, no external entities, no DTD loading, no
// messages. 0, MDF_INVALIDFILEFORMAT when the XML is not well formed,
// MDF_DOCUMENTTOOLARGE when it holds more than kMdfMaxElements elements, or
// MDF_NESTEDTOODEEP when its elements are nested deeper than kMdfMaxDepth.
[[nodiscard]] int32_t ParseXml(std::string_view bytes, XmlDocPtr& doc);

// Parses an XML part as ParseXml does, but in pieces: after each piece the
// tree built so far goes to `piece` (with `last` set once the whole part is
// read and well formed), so that a reader can take the complete elements of
// a long list, such as the paragraphs of a body, and free them with
// TakeChildren. The tree then holds only what is being read: a packed file of
// a million empty paragraphs would otherwise hold a node of about 120 bytes
// for each. `doc` holds what is left of the tree, after a failure too (or
// an exception of `piece`), so that a reader that keeps some elements can
// free them before the tree.
[[nodiscard]] int32_t ParseXmlInPieces(std::string_view bytes, XmlDocPtr& doc,
                                       const std::function<void(xmlDoc& tree, bool last)>& piece);

struct XmlNodeFree {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using XmlNodePtr = std::unique_ptr<xmlNode, XmlNodeFree>;

// Unlinks the children of `parent` that are complete and hands each to
// `take` in order, which keeps it or lets it go: every child but the last
// while the parser may still add to the last one, all of them with `all`.
template <class Take>
void TakeChildren(xmlNode* parent, bool all, Take take) {
    while (parent && parent->children && (all || parent->children->next)) {
        xmlNode* child = parent->children;
        xmlUnlinkNode(child);
        take(XmlNodePtr(child));
    }
}

// Whether the node is an element of that namespace and local name.
bool IsElement(const xmlNode* node, const char* ns, const char* name);
// The value of an attribute of that namespace (null: any) and local name;
// empty when absent.
std::string Attribute(const xmlNode* node, const char* ns, const char* name);
// The text of a node's text children (UTF-8), without markup.
std::string TextOf(const xmlNode* node);

// The first element child of that namespace and name, or null.
const xmlNode* Child(const xmlNode* node, const char* ns, const char* name);

// Visits every node below `node` in document order without recursion, so
// that nesting of any depth costs no stack: the readers keep the text of
// what lies deeper than they follow this way. `visit` answers whether to go
// into the node's children.
template <class Visit>
void WalkBelow(const xmlNode* node, Visit visit) {
    const xmlNode* c = node ? node->children : nullptr;
    while (c) {
        // An entity reference's children are the entity's, whose parent is
        // not the reference: the walk would never come back from them.
        if (visit(c) && c->children && c->type != XML_ENTITY_REF_NODE) {
            c = c->children;
            continue;
        }
        while (c != node && !c->next) c = c->parent;
        if (c == node) return;
        c = c->next;
    }
}

// A copy of an XML part in which only the elements that changed are written
// anew: every other byte (the declaration, white space between elements,
// how attributes are quoted, entity references, namespace declarations)
// stays as the part had it. The writer says which elements it changes,
// removes or adds to, before it touches them; the bytes of each such element
// (from its "<" to the end of its end tag) are then replaced by what the
// tree holds, but for its start tag: one that still says what it said when
// the element was said to change (its name, namespaces and attributes) is
// kept as the part wrote it, blanks and quotes included. A part whose elements cannot be found one for one in its bytes
// (an entity that expands to markup) is written whole from its tree.
class XmlPartEdit {
public:
    // `bytes`, which must outlive the edit, are what `tree` was parsed from;
    // the tree is as parsed, unchanged yet.
    XmlPartEdit(std::string_view bytes, xmlDoc* tree);
    // The element's bytes are written anew from the tree. An element the
    // writer made, inside one said to change, needs no word.
    void Changed(const xmlNode* element);
    // The element goes (said before it is unlinked).
    void Removed(const xmlNode* element);
    // `child` was added as the last child of `parent`: its bytes go before
    // the parent's end tag.
    void Appended(const xmlNode* parent, const xmlNode* child);
    // Whether anything was said to change.
    bool Changes() const { return !m_edits.empty() || m_whole; }
    // Gives each empty element of `copy` (a copy of `original`, or that
    // element itself) that the part wrote with an end tag ("<a></a>") an
    // empty text, so that it is written so again rather than as "<a/>"; one
    // the part wrote with blanks before its "/>" ("<a b=\"c\" />") is
    // written with them again.
    void KeepEndTags(const xmlNode* original, xmlNode* copy) const;
    // The part's bytes: 0, or MDF_WRITEFAILED when the tree cannot be
    // written.
    [[nodiscard]] int32_t Write(std::string& out) const;

private:
    struct Span {
        std::size_t begin = 0, end = 0;  // from "<" to after ">"
        std::size_t open = 0;            // after the start tag's ">"
        std::size_t inner = 0;           // where the end tag begins (end for an empty element)
    };
    struct Edit {
        std::size_t begin = 0, end = 0;
        const xmlNode* node = nullptr;  // written from the tree; null: removed
        std::size_t order = 0;
    };
    bool Find(const xmlNode* element, Span& span);
    const Span* Lookup(const xmlNode* element) const;
    void Locate();
    // The blanks an empty element of the part had before its "/>".
    std::string_view BlanksBeforeEnd(const Span& span) const;
    // Writes `node` as DumpNode does, each empty element below it with the
    // blanks before "/>" that it or its original had.
    bool Dump(const xmlNode* node, std::string& out) const;
    // Puts the part's own start tag of `element` in place of the one the
    // tree wrote from `written` in `out`, where it still says the same.
    void KeepStartTag(const xmlNode* element, std::string& out, std::size_t written) const;

    std::string_view m_bytes;
    xmlDoc* m_tree;
    bool m_whole = false;  // the part is written whole from its tree
    std::vector<Span> m_spans;                                  // in document order
    std::vector<std::pair<const xmlNode*, std::size_t>> m_index;  // element: its span, by element
    std::vector<Edit> m_edits;
    std::set<const xmlNode*> m_changed;  // written anew from the tree
    // What the start tag of each element said to change said then
    // (StartTagMeaning in Xml.cpp).
    std::map<const xmlNode*, std::string> m_starts;
    // Copies of empty elements the part wrote with blanks before "/>".
    mutable std::map<const xmlNode*, std::string> m_blanks;
};

// The bytes of a node as XML (UTF-8), as a part written from its tree would
// hold them: false when libxml2 cannot write it.
bool DumpNode(xmlDoc* tree, const xmlNode* node, std::string& out);

// UTF-8 text of the document (Windows-1252 with escapes, Codepage.h)
// escaped for XML character data and attribute values; characters XML
// cannot carry are dropped.
std::string XmlEscape(std::string_view cp1252);

// Font sizes as "12pt", "10.5pt", "16px", "1.5em"... in half points;
// 0 when the text is not a size.
int ParseCssSize(std::string_view text);

}  // namespace mdfconv
