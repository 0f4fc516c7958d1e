#pragma once
// A sentence cut into its pieces (the items of a contract map) and shown as
// flowing text, in which a piece can be picked. Picking a piece whose
// segment belongs to a word marks every piece of that word, up to six.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ListControls.h"
#include "core/ContractMap.h"
#include "core/SentencePairList.h"
#include "core/StringDyn.h"

struct CAltListItem {
    sv::Rectangle rect{0, 0, -32767, -32767};
    int32_t segment = 0; // segment number + 1
    int32_t value = 0;
    bool blankBefore = false;
    CStringDyn text;
};

class CSentencePieceList : public CColumnList {
public:
    static constexpr int kMarkedPieces = 6;
    using Handler = std::function<void(CSentencePieceList*)>;

    CSentencePieceList(sv::Window* parent, uint16_t resourceId);

    // Cuts the pairs by the map into pieces; the word groups are reset.
    void Fill(const CSentencePairList& pairs, const CContractMap& map);
    // The same on a shown pane, which then scrolls home and makes the first
    // piece current.
    void Reload(const CSentencePairList& pairs, const CContractMap& map);
    void SetSelectHandler(Handler handler) { m_handler = std::move(handler); }
    // For each segment the word it belongs to (-1 for none).
    void SetWordGroups(const std::vector<int16_t>& groups);
    const std::vector<int16_t>& WordGroups() const { return m_groups; }

    // The segment of the current piece, -1 without one.
    int32_t CurrentPiece() const;
    // Makes the piece of the segment current (its handler runs).
    void SelectPiece(int32_t segment);
    // No piece current, quietly.
    void ClearPiece();
    const std::vector<CAltListItem>& Pieces() const { return m_pieces; }
    // Lays the pieces out for the output width.
    void Arrange();
    // The rectangles marked for a piece: its own, or those of every piece of
    // its word, at most six.
    std::vector<sv::Rectangle> PieceRects(int row) const;

    int RowCount() const override { return int(m_pieces.size()); }
    void RowCells(int row, TCells& cells) const override;
    void SelectionChanged() override;
    void Paint(const sv::Rectangle& rect) override;
    void Resize() override;

private:
    CSentencePairList m_pairs;
    std::vector<CAltListItem> m_pieces;
    CContractMap m_map;
    std::vector<int16_t> m_groups;
    Handler m_handler;
    bool m_quietNow = false;
};
