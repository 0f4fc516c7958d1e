#pragma once

#include <cstdint>

#include "core/StringDyn.h"
#include "model/NodeHandle.h"
#include "model/NodeWord.h"

// The node factories: each makes one node and hands it out in a handle; the
// handle is empty when memory runs out.
CNodeHandle NewRootNode();
// The sentence start when the flag is set, the sentence end otherwise.
CNodeHandle NewBoundaryNode(bool start);
CNodeHandle NewStringNode(const CStringDyn& text);
CNodeHandle NewPhraseNode(uint16_t type, const CNodeHandle& primary);
CNodeHandle NewPunctNode(const CStringDyn& text);
// An auxiliary node whose owner is registered at the root.
CNodeHandle NewAuxNode(const CNodeHandle& root, const CNodeHandle& owner, uint16_t kind);
CNodeHandle NewWordNode(const CNodeWord& word);
CNodeHandle NewNumberNode(const CStringDyn& text, int32_t language);
