#pragma once
// What the parse-tree display shows, without pixels: the nodes of a tree in
// the order of their lines, and the attribute table of a picked node, one
// column per candidate translation with its source and target values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/NodeHandle.h"

// Every node below the root in pre-order (the root itself is not listed).
std::vector<CNodeHandle> ParseTreeNodes(const CNodeHandle& root);

// The number of nodes below the root, for the vertical scroll range; 1 for
// a tree without nodes below its root.
int32_t ParseTreeNodeCount(const CNodeHandle& root);

// The texts of the node kinds that have no attribute table.
struct TNodeDetailsTexts {
    std::string punctuation;
    std::string start;
    std::string end;
};

// The details of a node: the text of a punctuation, start or end node, the
// attribute table of any other node (lines ended by CR LF; empty when no
// candidate passes a part-of-speech code), nothing for the root, which
// leaves the details as they were. Node-link values show the position of
// the registered node of `root`.
std::optional<std::string> NodeDetailsText(const CNodeHandle& node, const CNodeHandle& root,
                                           const TNodeDetailsTexts& texts);
