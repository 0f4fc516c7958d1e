/*
 * Turns a parse tree into plain data for display: a flat list of its nodes and a text for one
 * node. NodeDetailsText chooses between a fixed text, no change and the attribute table. The table
 * grows sideways, one column per candidate translation, in a fixed array of lines that is joined
 * at the end.
 */
#include "tools/rules/ParseTreeText.h"

#include <algorithm>
#include <array>

#include "core/AttrValue.h"
#include "lang/NodeNames.h"
#include "lang/PofSTable.h"
#include "model/NodeRef.h"
#include "model/ParseNode.h"
#include "model/TreeCursor.h"

namespace {

// One header line plus one line for each of the kAttrCount attributes: 1 + 64. Raising kAttrCount
// alone would let AttributeTable write past the array.
constexpr int kLineCount = 65;
constexpr int kMaxCandidates = 32;
// Tested before a candidate is begun, so the last column is still written whole and the header may
// end up longer than this.
constexpr size_t kLongestHeader = 180;
constexpr uint8_t kLastPofS = 20;
constexpr uint16_t kAttrCount = 64;
constexpr int16_t kSourceSide = 0;
constexpr int16_t kTargetSide = 1;

std::string Text(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }

// The reference to translation t of the node's primary unit on one side.
CNodeRef CandidateRef(int t, int16_t side) {
    CNodeRef ref;
    ref.selector = CNodeRef::kSelectPrimary;
    ref.trans = int16_t(t);
    ref.side = side;
    return ref;
}

// The first part-of-speech code that candidate t has on the side; 0 for none.
uint8_t CandidatePofS(const CNodeHandle& node, int t, int16_t side) {
    // Codes are tried from 1 upwards and the lowest one wins; 0 is free to mean none.
    for (uint8_t code = 1; code <= kLastPofS; ++code)
        if (node.TestAny(CandidateRef(t, side), TAttrQuery(kTestPofS, code, CAttrValue())))
            return code;
    return 0;
}

// One value as the table shows it.
std::string ValueText(const CAttrValue& value, uint16_t id, const CNodeHandle& root) {
    // This test has to come first: the value is the number of a registered node, and the branch
    // below would print it as a plain number.
    if (IsNodeLinkAttr(id))
        return Text(root.GetRegisteredNode(uint16_t(value.ToInt())).PositionText());
    if (value.Kind() == CAttrValue::kNumber)
        return Text(value.ToText()) + " (" + Text(AttrValueName(uint32_t(value.ToInt()))) + ")";
    return "\"" + Text(value.ToText()) + "\"";
}

void PadTo(std::string& line, size_t column) {
    if (line.size() < column)
        line.append(column - line.size(), ' ');
}

std::string AttributeTable(const CNodeHandle& node, const CNodeHandle& root) {
    std::array<std::string, kLineCount> lines;
    // Candidates count from 1, so at most 31 are looked at.
    for (int t = 1; t < kMaxCandidates && lines[0].size() <= kLongestHeader; ++t) {
        const uint8_t source = CandidatePofS(node, t, kSourceSide);
        if (source == 0)
            continue;
        // A candidate without a target code shows its source tag on both sides of the arrow.
        uint8_t target = CandidatePofS(node, t, kTargetSide);
        if (target == 0)
            target = source;
        if (!node.TestAll(CandidateRef(t, kSourceSide), TAttrQuery(kTestPofS, source, CAttrValue())))
            continue;
        size_t longest = 0;
        bool any = false;
        for (const std::string& line : lines) {
            longest = std::max(longest, line.size());
            any = any || !line.empty();
        }
        // With a longest line of 30 characters the next column starts at 34 on each line; the
        // first column starts at 0.
        const size_t column = any ? longest + 4 : 0;
        PadTo(lines[0], column);
        lines[0] += Text(GetPofSTag(source)) + "-->" + Text(GetPofSTag(target));
        int k = 1;
        for (uint16_t id = 0; id < kAttrCount; ++id) {
            const CStringDyn name = AttrName(id);
            if (name.IsEmpty())
                continue;
            std::string cell = "    " + Text(name) + " = ";
            cell += ValueText(node.GetAttr(CandidateRef(t, kSourceSide), id), id, root);
            cell += ", ";
            cell += ValueText(node.GetAttr(CandidateRef(t, kTargetSide), id), id, root);
            PadTo(lines[size_t(k)], column);
            lines[size_t(k)] += cell;
            // Only named attributes take a line. The ids run in the same order for each candidate,
            // so an attribute stays on the same line in all columns.
            ++k;
        }
    }
    std::string text;
    for (const std::string& line : lines)
        if (!line.empty())
            text += line + "\r\n";
    return text;
}

} // namespace

std::vector<CNodeHandle> ParseTreeNodes(const CNodeHandle& root) {
    std::vector<CNodeHandle> nodes;
    // The loop below reads a node before it advances, so a root without children is turned away
    // here.
    if (root.IsEmpty() || root.FirstChild().IsEmpty())
        return nodes;
    CTreeCursor cursor(root);
    cursor.Reset();
    do {
        const CNodeHandle node = cursor.Current();
        if (!node.IsEmpty())
            nodes.push_back(node);
    } while (cursor.Advance());
    return nodes;
}

int32_t ParseTreeNodeCount(const CNodeHandle& root) {
    const size_t n = ParseTreeNodes(root).size();
    // No nodes and one node both give 1; seven give 7.
    return n > 1 ? int32_t(n) : 1;
}

std::optional<std::string> NodeDetailsText(const CNodeHandle& node, const CNodeHandle& root,
                                           const TNodeDetailsTexts& texts) {
    // An empty node gives an empty text, which clears the details, whereas the root gives no value
    // and leaves them alone.
    if (node.IsEmpty())
        return std::string();
    switch (node.NodeType()) {
    case kNodePunct:
        return texts.punctuation;
    case kNodeStart:
        return texts.start;
    case kNodeEnd:
        return texts.end;
    case kNodeRoot:
        return std::nullopt;
    default:
        return AttributeTable(node, root);
    }
}
