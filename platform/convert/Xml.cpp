#include "platform/convert/Xml.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/Document.h"
#include "platform/convert/MdfErrors.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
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
    if (!parsed) return MDF_INVALIDFILEFORMAT;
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
    if (failed || !doc || !xmlDocGetRootElement(doc.get())) return MDF_INVALIDFILEFORMAT;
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
