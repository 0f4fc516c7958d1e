#pragma once
// What the sentence passes and the contraction rules share inside the
// engine: side references, the cutting of node texts into pieces and the
// walk over the pieces of the tree.

#include "engine/SentenceContext.h"
#include "engine/VerbatimText.h"
#include "model/TreeCursor.h"

namespace sentpass {

constexpr uint8_t kPofSVerbCode = 3;
constexpr int32_t kTrueValue = 1008;

inline CNodeRef SideRef(int16_t side) {
    CNodeRef ref;
    ref.side = side;
    return ref;
}

// Cuts the trimmed text into its pieces at blanks; runs of blanks give no
// empty pieces.
template <typename Fn> void CutPieces(CStringDyn text, Fn&& fn) {
    text.TrimLeft();
    text.TrimRight();
    while (!text.IsEmpty()) {
        uint16_t blank = 0;
        CStringDyn piece;
        if (text.FindChar(' ', blank)) {
            piece = text.Mid(0, blank);
            text = text.Mid(static_cast<uint16_t>(blank + 1));
            text.TrimLeft();
        } else {
            piece = text;
            text = CStringDyn();
        }
        const bool last = text.IsEmpty();
        fn(piece, last);
    }
}

// Cuts a node's text into its pieces (CutPieces), except text kept as
// written that holds blanks as a whole (code with a quoted value:
// with="a or 'b'"): that is one piece, as it was one token, so that nothing
// joins, contracts or is marked inside it.
template <typename Fn> void CutNodePieces(const CNodeHandle& node, const CStringDyn& text, Fn&& fn) {
    CStringDyn trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (!trimmed.IsEmpty() && IsVerbatimText(trimmed) &&
        node.GetAttr(CNodeRef(), sentattr::kPreventLexical).ToInt() == kTrueValue) {
        fn(trimmed, true);
        return;
    }
    CutPieces(text, fn);
}

} // namespace sentpass

template <typename Fn>
void CSentenceContext::ForEachPiece(const CSentencePairList& pieces, Fn&& fn) const {
    (void)pieces;
    int pair = 0;
    CTreeCursor cursor(m_root);
    cursor.Reset();
    do {
        const CNodeHandle node = cursor.Current();
        if (node.IsEmpty())
            continue;
        sentpass::CutNodePieces(node, node.Text(), [&](const CStringDyn&, bool) {
            if (pair == m_openingMarkPair)
                ++pair;
            fn(node, pair);
            ++pair;
        });
    } while (cursor.Advance());
}
