/*
 * Puts each newly allocated node into a counted handle at once, so that it is owned from the start
 * and no caller has to handle a bare pointer. The factories differ only in the node class they
 * make and the arguments they pass on.
 */
#include "model/NodeFactory.h"

#include <new>

#include "core/AllocFault.h"
#include "model/AuxNode.h"
#include "model/BoundaryNode.h"
#include "model/NumberNode.h"
#include "model/PhraseNode.h"
#include "model/PunctNode.h"
#include "model/RootNode.h"
#include "model/StringNode.h"
#include "model/WordNode.h"

namespace {

// Attach takes the first reference; a null node leaves the handle empty. The node then lives as
// long as some copy of the returned handle does.
CNodeHandle Hold(CParseNode* node) {
    CNodeHandle handle;
    handle.Attach(node);
    return handle;
}

} // namespace

CNodeHandle NewRootNode() {
    return Hold(new (qzfault::kMayFail) CRootNode);
}

CNodeHandle NewBoundaryNode(bool start) {
    return Hold(new (qzfault::kMayFail) CBoundaryNode(start));
}

CNodeHandle NewStringNode(const CStringDyn& text) {
    return Hold(new (qzfault::kMayFail) CStringNode(text));
}

CNodeHandle NewPhraseNode(uint16_t type, const CNodeHandle& primary) {
    return Hold(new (qzfault::kMayFail) CPhraseNode(type, primary));
}

CNodeHandle NewPunctNode(const CStringDyn& text) {
    return Hold(new (qzfault::kMayFail) CPunctNode(text));
}

CNodeHandle NewAuxNode(const CNodeHandle& root, const CNodeHandle& owner, uint16_t kind) {
    return Hold(new (qzfault::kMayFail) CAuxNode(root, owner, kind));
}

CNodeHandle NewWordNode(const CNodeWord& word) {
    return Hold(new (qzfault::kMayFail) CWordNode(word));
}

CNodeHandle NewNumberNode(const CStringDyn& text, int32_t language) {
    return Hold(new (qzfault::kMayFail) CNumberNode(text, language));
}
