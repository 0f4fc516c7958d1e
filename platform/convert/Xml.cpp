#include "platform/convert/Xml.h"

#include "platform/convert/Codepage.h"
#include "platform/convert/Document.h"
#include "platform/convert/MdfErrors.h"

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

// The counting of the parse running on this thread (parses may run on
// several threads at once, each with its own).
struct ElementLimit::State {
    xmlParserCtxtPtr ctxt = nullptr;
    startElementSAXFunc start = nullptr;
    startElementNsSAX2Func startNs = nullptr;
    size_t elements = 0;
    bool passed = false;
};

namespace {

thread_local ElementLimit::State* tElements = nullptr;

// Counts one element; past the limit the parser is stopped (the element
// itself is still handed on, so that the tree stays whole until it is freed).
void CountElement() {
    ElementLimit::State& state = *tElements;
    if (++state.elements > kMdfMaxElements && !state.passed) {
        state.passed = true;
        xmlStopParser(state.ctxt);
    }
}

void CountedStart(void* ctx, const xmlChar* name, const xmlChar** attributes) {
    CountElement();
    if (tElements->start) tElements->start(ctx, name, attributes);
}

void CountedStartNs(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                    int namespaceCount, const xmlChar** namespaces, int attributeCount,
                    int defaultedCount, const xmlChar** attributes) {
    CountElement();
    if (tElements->startNs)
        tElements->startNs(ctx, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                           defaultedCount, attributes);
}

}  // namespace

ElementLimit::ElementLimit(xmlParserCtxtPtr ctxt)
    : m_state(std::make_unique<State>()), m_outer(tElements) {
    m_state->ctxt = ctxt;
    if (ctxt && ctxt->sax) {
        m_state->start = ctxt->sax->startElement;
        m_state->startNs = ctxt->sax->startElementNs;
        if (m_state->start) ctxt->sax->startElement = CountedStart;
        if (m_state->startNs) ctxt->sax->startElementNs = CountedStartNs;
    }
    tElements = m_state.get();
}

ElementLimit::~ElementLimit() {
    if (m_state->ctxt && m_state->ctxt->sax) {
        m_state->ctxt->sax->startElement = m_state->start;
        m_state->ctxt->sax->startElementNs = m_state->startNs;
    }
    tElements = m_outer;
}

bool ElementLimit::Passed() const { return m_state->passed; }

int32_t ParseXml(std::string_view bytes, XmlDocPtr& doc) {
    doc.reset();
    QuietXml quiet;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return MDF_DOCUMENTTOOLARGE;
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(),
                                                                    xmlFreeParserCtxt);
    if (!ctxt) return MDF_MEMORYALLOCERROR;
    xmlDoc* parsed = nullptr;
    bool passed = false;
    {
        ElementLimit limit(ctxt.get());
        parsed = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                   nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        passed = limit.Passed();
    }
    if (passed) {
        if (parsed) xmlFreeDoc(parsed);
        return MDF_DOCUMENTTOOLARGE;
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
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Pieces of this size keep a few thousand elements of a list in the
    // tree at a time.
    constexpr size_t kPiece = 64 * 1024;
    bool passed = false;
    bool failed = false;
    {
        ElementLimit limit(ctxt.get());
        for (size_t at = head;;) {
            const size_t size = std::min(kPiece, bytes.size() - at);
            const bool end = at + size == bytes.size();
            failed = xmlParseChunk(ctxt.get(), bytes.data() + at, static_cast<int>(size), end ? 1 : 0) != 0 ||
                     !ctxt->wellFormed;
            at += size;
            // The tree is the caller's from the start (the parser never
            // frees it), whatever happens next.
            if (ctxt->myDoc && !doc) doc.reset(ctxt->myDoc);
            if (limit.Passed()) {
                passed = true;
                break;
            }
            if (failed || end) break;
            if (doc) piece(*doc, false);
        }
    }
    if (passed) return MDF_DOCUMENTTOOLARGE;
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
    for (char c : cp1252) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (u < 32 && c != '\t' && c != '\n') break;
            AppendUtf8(out, Cp1252ToUnicode(u));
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
