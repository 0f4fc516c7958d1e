#include "platform/convert/Xml.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/Document.h"
#include "platform/convert/MdfErrors.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace mdfconv {

namespace {
void IgnoreMessage(void*, const char*, ...) {}
}  // namespace

QuietXml::QuietXml() : m_handler(xmlGenericError), m_context(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
}

QuietXml::~QuietXml() { xmlSetGenericErrorFunc(m_context, m_handler); }

// The counting of one parse. It hangs on its parser context's user field
// (libxml2 never touches it), which the callbacks are handed: parses may run
// on several threads at once, and this module keeps no thread-local data, so
// that unloading it leaves no per-thread block behind.
struct ElementLimit::State {
    xmlParserCtxtPtr ctxt = nullptr;
    startElementSAXFunc start = nullptr;
    startElementNsSAX2Func startNs = nullptr;
    endElementSAXFunc end = nullptr;
    endElementNsSAX2Func endNs = nullptr;
    size_t elements = 0;
    size_t depth = 0;
    size_t maxDepth = 0;  // 0: any depth
    bool passed = false;
    bool tooDeep = false;
};

namespace {

ElementLimit::State& StateOf(void* ctx) {
    return *static_cast<ElementLimit::State*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

void Stop(ElementLimit::State& state, bool ElementLimit::State::*why) {
    if (state.passed || state.tooDeep) return;
    state.*why = true;
    xmlStopParser(state.ctxt);
}

// Counts one element that opens; past a limit the parser is stopped (the
// element itself is still handed on, so that the tree stays whole until it
// is freed).
void CountElement(ElementLimit::State& state) {
    if (++state.elements > kMdfMaxElements) Stop(state, &ElementLimit::State::passed);
    if (++state.depth > state.maxDepth && state.maxDepth != 0) Stop(state, &ElementLimit::State::tooDeep);
}

void CountedStart(void* ctx, const xmlChar* name, const xmlChar** attributes) {
    ElementLimit::State& state = StateOf(ctx);
    CountElement(state);
    if (state.start) state.start(ctx, name, attributes);
}

void CountedStartNs(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                    int namespaceCount, const xmlChar** namespaces, int attributeCount,
                    int defaultedCount, const xmlChar** attributes) {
    ElementLimit::State& state = StateOf(ctx);
    CountElement(state);
    if (state.startNs)
        state.startNs(ctx, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                           defaultedCount, attributes);
}

void CountedEnd(void* ctx, const xmlChar* name) {
    ElementLimit::State& state = StateOf(ctx);
    if (state.depth > 0) --state.depth;
    if (state.end) state.end(ctx, name);
}

void CountedEndNs(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    ElementLimit::State& state = StateOf(ctx);
    if (state.depth > 0) --state.depth;
    if (state.endNs) state.endNs(ctx, localName, prefix, uri);
}

// Every entity the document declares becomes an internal one: an external
// entity (a file or an address named by its declaration) is declared with
// no text, so that expanding it reads nothing from outside. The text of an
// internal entity is the document's own, and is expanded.
void InternalEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId,
                        const xmlChar* systemId, xmlChar* content) {
    static xmlChar kNothing[] = "";
    switch (type) {
    case XML_EXTERNAL_GENERAL_PARSED_ENTITY:
    case XML_EXTERNAL_GENERAL_UNPARSED_ENTITY:
        xmlSAX2EntityDecl(ctx, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, kNothing);
        return;
    case XML_EXTERNAL_PARAMETER_ENTITY:
        xmlSAX2EntityDecl(ctx, name, XML_INTERNAL_PARAMETER_ENTITY, nullptr, nullptr, kNothing);
        return;
    default:
        xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
    }
}

// An external DTD is never read, nor anything resolved from outside.
void NoExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
xmlParserInputPtr NoResolvedEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }

// The options of every parse: entities expanded (only the document's own
// text, see InternalEntityDecl), nothing fetched from the network, no
// message printed. libxml2's own checks refuse an entity that expands far
// past the document's size (an entity bomb), and the element counting of
// ElementLimit counts the elements an expansion makes.
constexpr int kParseOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Puts the entity handling above into a parser context's own handlers.
void KeepEntitiesInside(xmlParserCtxtPtr ctxt) {
    if (!ctxt || !ctxt->sax) return;
    ctxt->sax->entityDecl = InternalEntityDecl;
    ctxt->sax->externalSubset = NoExternalSubset;
    ctxt->sax->resolveEntity = NoResolvedEntity;
}

// Why a parse failed: an entity that expands far past the document's size
// or refers to itself (libxml2 stops such a parse), or markup that is not
// well formed.
int32_t FailureOf(xmlParserCtxtPtr ctxt) {
    return ctxt && ctxt->errNo == XML_ERR_ENTITY_LOOP ? MDF_ENTITYLIMIT : MDF_INVALIDFILEFORMAT;
}

}  // namespace

ElementLimit::ElementLimit(xmlParserCtxtPtr ctxt, size_t maxDepth)
    : m_state(std::make_unique<State>()), m_outer(ctxt ? ctxt->_private : nullptr) {
    m_state->ctxt = ctxt;
    m_state->maxDepth = maxDepth;
    if (ctxt && ctxt->sax) {
        m_state->start = ctxt->sax->startElement;
        m_state->startNs = ctxt->sax->startElementNs;
        m_state->end = ctxt->sax->endElement;
        m_state->endNs = ctxt->sax->endElementNs;
        if (m_state->start) ctxt->sax->startElement = CountedStart;
        if (m_state->startNs) ctxt->sax->startElementNs = CountedStartNs;
        if (m_state->end) ctxt->sax->endElement = CountedEnd;
        if (m_state->endNs) ctxt->sax->endElementNs = CountedEndNs;
        ctxt->_private = m_state.get();
    }
}

ElementLimit::~ElementLimit() {
    if (m_state->ctxt && m_state->ctxt->sax) {
        m_state->ctxt->sax->startElement = m_state->start;
        m_state->ctxt->sax->startElementNs = m_state->startNs;
        m_state->ctxt->sax->endElement = m_state->end;
        m_state->ctxt->sax->endElementNs = m_state->endNs;
        m_state->ctxt->_private = m_outer;
    }
}

bool ElementLimit::Passed() const { return m_state->passed; }

int32_t ElementLimit::Code() const {
    if (m_state->passed) return MDF_DOCUMENTTOOLARGE;
    if (m_state->tooDeep) return MDF_NESTEDTOODEEP;
    return MDF_OK;
}

int32_t ParseXml(std::string_view bytes, XmlDocPtr& doc) {
    doc.reset();
    QuietXml quiet;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return MDF_DOCUMENTTOOLARGE;
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(),
                                                                    xmlFreeParserCtxt);
    if (!ctxt) return MDF_MEMORYALLOCERROR;
    KeepEntitiesInside(ctxt.get());
    xmlDoc* parsed = nullptr;
    int32_t stopped = MDF_OK;
    {
        ElementLimit limit(ctxt.get(), kMdfMaxDepth);
        parsed = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                   nullptr, kParseOptions);
        stopped = limit.Code();
    }
    if (stopped != MDF_OK) {
        if (parsed) xmlFreeDoc(parsed);
        return stopped;
    }
    if (!parsed) return FailureOf(ctxt.get());
    doc.reset(parsed);
    if (!xmlDocGetRootElement(parsed)) {
        doc.reset();
        return MDF_INVALIDFILEFORMAT;
    }
    return MDF_OK;
}

int32_t ParseXmlInPieces(std::string_view bytes, XmlDocPtr& doc,
                         const std::function<void(xmlDoc& tree, bool last)>& piece) {
    doc.reset();
    QuietXml quiet;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return MDF_DOCUMENTTOOLARGE;
    // The parser sees the first bytes at once, to tell the encoding.
    const size_t head = std::min<size_t>(bytes.size(), 4);
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
        xmlCreatePushParserCtxt(nullptr, nullptr, bytes.data(), static_cast<int>(head), nullptr),
        xmlFreeParserCtxt);
    if (!ctxt) return MDF_MEMORYALLOCERROR;
    KeepEntitiesInside(ctxt.get());
    xmlCtxtUseOptions(ctxt.get(), kParseOptions);
    // Pieces of this size keep a few thousand elements of a list in the
    // tree at a time.
    constexpr size_t kPiece = 64 * 1024;
    int32_t stopped = MDF_OK;
    bool failed = false;
    {
        ElementLimit limit(ctxt.get(), kMdfMaxDepth);
        for (size_t at = head;;) {
            const size_t size = std::min(kPiece, bytes.size() - at);
            const bool end = at + size == bytes.size();
            failed = xmlParseChunk(ctxt.get(), bytes.data() + at, static_cast<int>(size), end ? 1 : 0) != 0 ||
                     !ctxt->wellFormed;
            at += size;
            // The tree is the caller's from the start (the parser never
            // frees it), whatever happens next.
            if (ctxt->myDoc && !doc) doc.reset(ctxt->myDoc);
            stopped = limit.Code();
            if (stopped != MDF_OK) break;
            if (failed || end) break;
            if (doc) piece(*doc, false);
        }
    }
    if (stopped != MDF_OK) return stopped;
    if (failed) return FailureOf(ctxt.get());
    if (!doc || !xmlDocGetRootElement(doc.get())) return MDF_INVALIDFILEFORMAT;
    piece(*doc, true);
    return MDF_OK;
}

bool IsElement(const xmlNode* node, const char* ns, const char* name) {
    if (!node || node->type != XML_ELEMENT_NODE) return false;
    if (std::strcmp(reinterpret_cast<const char*>(node->name), name) != 0) return false;
    if (!ns) return true;
    return node->ns && node->ns->href && std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0;
}

std::string Attribute(const xmlNode* node, const char* ns, const char* name) {
    if (!node || node->type != XML_ELEMENT_NODE) return {};
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) != 0) continue;
        if (ns && !(a->ns && a->ns->href && std::strcmp(reinterpret_cast<const char*>(a->ns->href), ns) == 0))
            continue;
        std::string value;
        for (const xmlNode* c = a->children; c; c = c->next) {
            if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
                value += reinterpret_cast<const char*>(c->content);
        }
        return value;
    }
    return {};
}

std::string TextOf(const xmlNode* node) {
    std::string text;
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            text += reinterpret_cast<const char*>(c->content);
    }
    return text;
}

const xmlNode* Child(const xmlNode* node, const char* ns, const char* name) {
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if (IsElement(c, ns, name)) return c;
    }
    return nullptr;
}

namespace {

// The qualified name of an element as its tags write it.
bool SameName(const xmlNode* element, std::string_view name) {
    const std::string_view local(reinterpret_cast<const char*>(element->name));
    if (element->ns && element->ns->prefix) {
        const std::string_view prefix(reinterpret_cast<const char*>(element->ns->prefix));
        return name.size() == prefix.size() + 1 + local.size() && name.substr(0, prefix.size()) == prefix &&
               name[prefix.size()] == ':' && name.substr(prefix.size() + 1) == local;
    }
    return name == local;
}

// What an element's start tag says: its name, the namespaces it declares
// and its attributes with their values, in order. Two start tags that say
// the same are the same tag however their bytes are spaced or quoted.
std::string StartTagMeaning(const xmlNode* element) {
    std::string said;
    const auto add = [&](const xmlChar* s) {
        if (s) said += reinterpret_cast<const char*>(s);
        said += '\0';
    };
    const auto addNs = [&](const xmlNs* ns) {
        add(ns ? ns->prefix : nullptr);
        add(ns ? ns->href : nullptr);
    };
    addNs(element->ns);
    add(element->name);
    for (const xmlNs* ns = element->nsDef; ns; ns = ns->next) {
        said += 'n';
        addNs(ns);
    }
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        said += 'a';
        addNs(a->ns);
        add(a->name);
        // A value's text and the entities it refers to, as the tree holds
        // them.
        for (const xmlNode* v = a->children; v; v = v->next) {
            said += v->type == XML_ENTITY_REF_NODE ? '&' : 't';
            add(v->type == XML_ENTITY_REF_NODE ? v->name : v->content);
        }
    }
    return said;
}

}  // namespace

XmlPartEdit::XmlPartEdit(std::string_view bytes, xmlDoc* tree) : m_bytes(bytes), m_tree(tree) { Locate(); }

// Finds each element's bytes: a scan of the part's tags in order (comments,
// processing instructions and character data skipped; quoted attribute
// values may hold ">"), paired with the tree's elements in document order.
// A document type declaration, a tag that does not close, or elements that
// do not pair up name for name leave the part to be written whole.
void XmlPartEdit::Locate() {
    const std::string_view b = m_bytes;
    std::vector<std::pair<std::size_t, std::size_t>> names;  // of each span's tag
    std::vector<std::size_t> open;
    auto fail = [this]() {
        m_whole = true;
        m_spans.clear();
        m_index.clear();
    };
    for (std::size_t i = b.find('<'); i != std::string_view::npos; i = b.find('<', i)) {
        auto skipTo = [&](std::string_view end) {
            const std::size_t at = b.find(end, i);
            return at == std::string_view::npos ? at : at + end.size();
        };
        std::size_t next;
        if (b.compare(i, 4, "<!--") == 0) {
            next = skipTo("-->");
        } else if (b.compare(i, 9, "<![CDATA[") == 0) {
            next = skipTo("]]>");
        } else if (b.compare(i, 2, "<?") == 0) {
            next = skipTo("?>");
        } else if (b.compare(i, 2, "<!") == 0) {
            return fail();  // a document type, which may declare entities
        } else {
            const bool closing = b.compare(i, 2, "</") == 0;
            std::size_t at = i + (closing ? 2 : 1);
            const std::size_t name = at;
            while (at < b.size() && b[at] != '>' && b[at] != '/' && b[at] != ' ' && b[at] != '\t' &&
                   b[at] != '\n' && b[at] != '\r')
                ++at;
            const std::size_t nameEnd = at;
            char quote = 0;
            for (; at < b.size(); ++at) {
                if (quote) {
                    if (b[at] == quote) quote = 0;
                } else if (b[at] == '"' || b[at] == '\'') {
                    quote = b[at];
                } else if (b[at] == '>') {
                    break;
                }
            }
            if (at >= b.size()) return fail();
            next = at + 1;
            if (closing) {
                if (open.empty()) return fail();
                Span& span = m_spans[open.back()];
                span.inner = i;
                span.end = next;
                open.pop_back();
            } else {
                Span span;
                span.begin = i;
                span.open = span.inner = span.end = next;
                m_spans.push_back(span);
                names.emplace_back(name, nameEnd - name);
                if (b[at - 1] != '/') open.push_back(m_spans.size() - 1);
            }
        }
        if (next == std::string_view::npos) return fail();
        i = next;
    }
    if (!open.empty()) return fail();
    std::size_t n = 0;
    bool paired = true;
    auto pair = [&](const xmlNode* c) {
        if (c->type != XML_ELEMENT_NODE) return true;
        if (n >= m_spans.size() || !SameName(c, b.substr(names[n].first, names[n].second))) paired = false;
        else m_index.emplace_back(c, n++);
        return paired;
    };
    const xmlNode* root = xmlDocGetRootElement(m_tree);
    if (root && pair(root)) WalkBelow(root, pair);
    if (!root || !paired || n != m_spans.size()) return fail();
    std::sort(m_index.begin(), m_index.end());
}

bool XmlPartEdit::Find(const xmlNode* element, Span& span) {
    if (m_whole) return false;
    const auto it = std::lower_bound(m_index.begin(), m_index.end(), std::make_pair(element, std::size_t{0}));
    if (it == m_index.end() || it->first != element) {
        // An element the writer made is written with the element around it
        // that changed; one outside any is no place of the part.
        for (const xmlNode* up = element->parent; up; up = up->parent)
            if (m_changed.count(up)) return false;
        m_whole = true;
        return false;
    }
    span = m_spans[it->second];
    return true;
}

const XmlPartEdit::Span* XmlPartEdit::Lookup(const xmlNode* element) const {
    const auto it = std::lower_bound(m_index.begin(), m_index.end(), std::make_pair(element, std::size_t{0}));
    return it == m_index.end() || it->first != element ? nullptr : &m_spans[it->second];
}

void XmlPartEdit::KeepEndTags(const xmlNode* original, xmlNode* copy) const {
    if (m_whole || !original || !copy) return;
    // The two trees side by side, depth first, as far as they agree.
    std::vector<std::pair<const xmlNode*, xmlNode*>> stack{{original, copy}};
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        if (from->type != XML_ELEMENT_NODE || to->type != XML_ELEMENT_NODE) continue;
        if (!to->children) {
            const Span* span = Lookup(from);
            if (span && span->inner != span->end)
                xmlAddChild(to, xmlNewDocText(m_tree, reinterpret_cast<const xmlChar*>("")));
            else if (span && to != from && !BlanksBeforeEnd(*span).empty())
                m_blanks[to] = std::string(BlanksBeforeEnd(*span));
            // A copy of a copy keeps the blanks the first copy kept.
            else if (const auto kept = m_blanks.find(from); !span && to != from && kept != m_blanks.end())
                m_blanks[to] = kept->second;
            continue;
        }
        for (const xmlNode *a = from->children, *b = to->children; a && b; a = a->next, b = b->next)
            stack.emplace_back(a, const_cast<xmlNode*>(b));
    }
}

void XmlPartEdit::Changed(const xmlNode* element) {
    Span span;
    if (!Find(element, span)) return;
    m_edits.push_back(Edit{span.begin, span.end, element, m_edits.size()});
    m_changed.insert(element);
    m_starts.emplace(element, StartTagMeaning(element));
}

void XmlPartEdit::Removed(const xmlNode* element) {
    Span span;
    if (Find(element, span)) m_edits.push_back(Edit{span.begin, span.end, nullptr, m_edits.size()});
}

void XmlPartEdit::Appended(const xmlNode* parent, const xmlNode* child) {
    Span span;
    if (!Find(parent, span)) return;
    // An empty element ("<a/>") has no end tag to write before.
    if (span.inner != span.end) {
        m_edits.push_back(Edit{span.inner, span.inner, child, m_edits.size()});
    } else {
        m_edits.push_back(Edit{span.begin, span.end, parent, m_edits.size()});
        m_changed.insert(parent);
    }
}

bool DumpNode(xmlDoc* tree, const xmlNode* node, std::string& out) {
    xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
    if (!buffer) return false;
    xmlNodeDumpOutput(buffer, tree, const_cast<xmlNode*>(node), 0, 0, "UTF-8");
    xmlOutputBufferFlush(buffer);
    const bool ok = buffer->error == 0;
    if (ok)
        out.append(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer)), xmlOutputBufferGetSize(buffer));
    xmlOutputBufferClose(buffer);
    return ok;
}

std::string_view XmlPartEdit::BlanksBeforeEnd(const Span& span) const {
    if (span.inner != span.end || span.end < span.begin + 3) return {};
    std::size_t at = span.end - 2;  // at "/>"
    while (at > span.begin && (m_bytes[at - 1] == ' ' || m_bytes[at - 1] == '\t' || m_bytes[at - 1] == '\n' ||
                               m_bytes[at - 1] == '\r'))
        --at;
    return m_bytes.substr(at, span.end - 2 - at);
}

bool XmlPartEdit::Dump(const xmlNode* node, std::string& out) const {
    // Each empty element below that had blanks before its "/>" is stood in
    // for, while the node is written, by its own bytes with the blanks, as a
    // text written as it is.
    std::vector<std::pair<xmlNode*, xmlNode*>> swapped;  // element, its stand-in
    bool ok = true;
    std::vector<xmlNode*> stack;
    for (xmlNode* c = node->children; c; c = c->next) stack.push_back(c);
    while (ok && !stack.empty()) {
        xmlNode* e = stack.back();
        stack.pop_back();
        if (e->type != XML_ELEMENT_NODE) continue;
        if (e->children) {
            for (xmlNode* c = e->children; c; c = c->next) stack.push_back(c);
            continue;
        }
        std::string_view blanks;
        if (const auto it = m_blanks.find(e); it != m_blanks.end()) blanks = it->second;
        else if (const Span* span = Lookup(e)) blanks = BlanksBeforeEnd(*span);
        if (blanks.empty()) continue;
        std::string bytes;
        ok = DumpNode(m_tree, e, bytes);
        if (!ok || bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "/>") != 0) continue;
        bytes.insert(bytes.size() - 2, blanks);
        xmlNode* raw = xmlNewDocText(m_tree, reinterpret_cast<const xmlChar*>(bytes.c_str()));
        if (!raw) {
            ok = false;
            break;
        }
        raw->name = xmlStringTextNoenc;
        xmlReplaceNode(e, raw);
        swapped.emplace_back(e, raw);
    }
    if (ok) ok = DumpNode(m_tree, node, out);
    for (auto it = swapped.rbegin(); it != swapped.rend(); ++it) {
        xmlReplaceNode(it->second, it->first);
        xmlFreeNode(it->second);
    }
    return ok;
}

void XmlPartEdit::KeepStartTag(const xmlNode* element, std::string& out, std::size_t written) const {
    const auto said = m_starts.find(element);
    const Span* span = Lookup(element);
    // An element the part wrote empty ("<a/>") has no start tag of its own
    // to hold children.
    if (said == m_starts.end() || !span || span->inner == span->end) return;
    if (StartTagMeaning(element) != said->second) return;
    // The tree writes ">" inside a value as "&gt;": its first ">" ends the
    // start tag.
    const std::size_t close = out.find('>', written);
    if (close == std::string::npos || out[close - 1] == '/') return;
    out.replace(written, close + 1 - written, m_bytes.substr(span->begin, span->open - span->begin));
}

int32_t XmlPartEdit::Write(std::string& out) const {
    out.clear();
    if (m_whole) {
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(m_tree, &text, &size, "UTF-8");
        if (!text || size <= 0) {
            xmlFree(text);
            return MDF_WRITEFAILED;
        }
        out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        xmlFree(text);
        return MDF_OK;
    }
    // In the part's order; an edit inside one already made (a paragraph in
    // a text box of a paragraph written anew) is part of that one.
    std::vector<Edit> edits = m_edits;
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end != b.end ? a.end > b.end : a.order < b.order;
    });
    std::size_t at = 0;
    std::size_t coveredBegin = 0, coveredEnd = 0;  // the last replaced range
    for (const Edit& e : edits) {
        const bool inside = coveredEnd > coveredBegin && e.begin >= coveredBegin && e.end <= coveredEnd &&
                            !(e.begin == e.end && e.begin == coveredEnd);
        if (inside || e.begin < at) continue;
        out.append(m_bytes.substr(at, e.begin - at));
        if (e.node) {
            KeepEndTags(e.node, const_cast<xmlNode*>(e.node));
            const std::size_t written = out.size();
            if (!Dump(e.node, out)) return MDF_WRITEFAILED;
            KeepStartTag(e.node, out, written);
        }
        at = e.end;
        if (e.end > e.begin) {
            coveredBegin = e.begin;
            coveredEnd = e.end;
        }
    }
    out.append(m_bytes.substr(at));
    return MDF_OK;
}

std::string XmlEscape(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (size_t pos = 0; pos < cp1252.size();) {
        const uint32_t u = NextTextChar(cp1252, pos);
        switch (u) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (u < 32 && u != '\t' && u != '\n') break;
            AppendUtf8(out, u);
        }
    }
    return out;
}

int ParseCssSize(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    std::string s(text.substr(0, 32));
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v) || v <= 0) return 0;
    std::string unit(end);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == ';')) unit.pop_back();
    while (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    double points;
    if (unit == "pt") points = v;
    else if (unit == "px") points = v * 0.75;
    else if (unit == "em" || unit == "rem") points = v * 12;
    else if (unit == "%") points = v * 0.12;
    else if (unit == "pc") points = v * 12;
    else if (unit == "in") points = v * 72;
    else if (unit == "cm") points = v * 72 / 2.54;
    else if (unit == "mm") points = v * 72 / 25.4;
    else return 0;
    const double half = std::round(points * 2);
    if (half < 1 || half > kMaxHalfPoints) return 0;
    return static_cast<int>(half);
}

}  // namespace mdfconv
