#include "model/NodeFactory.h"

#include <new>

#include "model/BoundaryNode.h"
#include "model/RootNode.h"
#include "model/StringNode.h"

namespace {

CNodeHandle Hold(CParseNode* node) {
    CNodeHandle handle;
    handle.Attach(node);
    return handle;
}

} // namespace

CNodeHandle NewRootNode() { return Hold(new (std::nothrow) CRootNode); }

CNodeHandle NewBoundaryNode(bool start) { return Hold(new (std::nothrow) CBoundaryNode(start)); }

CNodeHandle NewStringNode(const CStringDyn& text) {
    return Hold(new (std::nothrow) CStringNode(text));
}
