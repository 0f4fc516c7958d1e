#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// Names of the numeric vocabularies that parse trees, compiled rules and
// saved trees carry: node types, node attributes, attribute values and rule
// procedures. Each takes its code as an unsigned 16-bit number (upper bits
// of a wider argument are ignored) and never fails.

// Node-type code 50 is "WordNode", 100 "NounPhrase" and so on; "Unknown" for
// a code without a name.
CStringDyn NodeTypeName(uint32_t code);
// Attribute id 0 is "Word", 28 "VerbSubject" and so on; empty for 25 to 27
// and for ids above 63.
CStringDyn AttrName(uint32_t id);
// True for the attributes whose value designates another node of the tree
// (28 to 31).
bool IsNodeLinkAttr(uint32_t id);
// Value code 0 is "None", 1000 "TNS_Present" and so on; empty for 1005, 1061
// and every code outside 0 and 1000 to 1097.
CStringDyn AttrValueName(uint32_t code);
// Procedure code 300 is "InflectWord"; empty otherwise.
CStringDyn ProcedureName(uint32_t code);
