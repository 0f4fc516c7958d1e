#pragma once
// The entry display: what the dictionaries hold for a looked-up word, as
// headwords, parts of speech with the gender of nouns, translations and the
// phrases that contain the word; above it, for a compound, the compound
// view of its parts. In the dictionary window the panel also holds the
// entry editor, which replaces the list while the user edits.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/ListControls.h"
#include "app/XlatorHandle.h"
#include "model/NodeRef.h"
#include "model/NodeWord.h"
#include "platform/sv/Controls.h"

class CEntryEditor;
class CEntryPanel;

// Removes every '*' from the text, then the blanks at both ends.
CStringDyn CleanEntryWord(const CStringDyn& text);

struct TCompoundPart {
    sv::Rectangle source;
    sv::Rectangle target;
    CStringDyn sourceText;
    CStringDyn targetText;
};

class CCompoundView : public CColumnList {
public:
    CCompoundView(sv::Window* parent, uint16_t id, CEntryPanel& panel);
    void Fill(const CNodeWordArray* result, const CXlatorHandle* handle);
    void Clear();
    int RowCount() const override { return int(m_parts.size()); }
    void RowCells(int row, TCells& cells) const override;
    void SelectionChanged() override;
    void Paint(const sv::Rectangle& rect) override;
    // 5017 next part, 5018 previous part; false for anything else or when
    // there are no parts.
    bool HandleCommand(uint16_t id);
    const std::vector<TCompoundPart>& Parts() const { return m_parts; }
    const CStringDyn& Label() const { return m_label; }

private:
    std::vector<TCompoundPart> m_parts;
    CStringDyn m_label;
    CStringDyn m_headword;
    CEntryPanel& m_panel;
};

struct TEntryRow {
    sv::Rectangle rect;
    CStringDyn text;
    int kind = 0; // 1 headword, 3 translation
    int section = 0;
};

struct TEntrySection {
    int unit = 0;
    CStringDyn headword;
    CStringDyn sourceRoot;
    uint8_t sourcePofS = 0;
    CStringDyn pofsName;
    CStringDyn label;
    uint8_t targetPofS = 0;
    CStringDyn targetRoot;
    CStringDyn note;
    bool phrase = false;
};

class CEntryListView : public CColumnList {
public:
    CEntryListView(sv::Window* parent, uint16_t id, CEntryPanel& panel);
    // Fills the rows from the result (item 0 the word, later items phrases).
    void Fill(const CNodeWordArray* result, const CNodeRef& ref, const CStringDyn& preWord, uint8_t prePofS);
    int RowCount() const override { return int(m_rows.size()); }
    void RowCell(int row, sv::Rectangle& cell) const override;
    void SelectionChanged() override;
    void RowDoubleClicked() override;
    void Paint(const sv::Rectangle& rect) override;

    const std::vector<TEntryRow>& Rows() const { return m_rows; }
    const std::vector<TEntrySection>& Sections() const { return m_sections; }
    // Display settings (the interactive dialog changes both).
    bool m_phraseRowsSelectable = true;
    bool m_notFoundLines = false;
    // The rows' rectangles as their texts were last drawn, for tests.
    void DrawContents();

private:
    CStringDyn GenderLabel(const CNodeWord& word, const CNodeRef& sourceRef, bool withNeuter) const;
    std::vector<TEntryRow> m_rows;
    std::vector<TEntrySection> m_sections;
    CEntryPanel& m_panel;
    friend class CCompoundView;
};

class CEntryPanel : public sv::Control {
public:
    CEntryPanel(sv::Window* parent, uint16_t id, bool withEditor);
    ~CEntryPanel() override;

    void SetTranslator(const CXlatorHandle& handle);
    const CXlatorHandle* Translator() const { return m_handle; }
    void SetEntries(const CNodeWordArray* result, const CNodeRef& ref, const CStringDyn& preWord, uint8_t prePofS);
    // On: the editor replaces the list. Off: asks the editor's save query
    // first; false (nothing changed) when refused.
    [[nodiscard]] bool SetEditing(bool on);
    // The current row's kind and a copy of its section (see the tests).
    void GetSelection(TEntrySection& section, int& kind) const;
    void SelectRow(int row) { m_list.SelectRow(row, false); }
    void SetShowEntries(bool on) { m_showEntries = on; }
    bool ShowsEntries() const { return m_showEntries; }
    bool IsEditing() const { return m_isEditing ? m_isEditing() : false; }
    bool IsCompound() const { return m_compound; }
    int SelectedPart() const { return m_part; }
    bool ForwardCommand(uint16_t id) { return m_compoundView.HandleCommand(id); }
    void Redraw();

    CEntryListView& List() { return m_list; }
    CCompoundView& Compound() { return m_compoundView; }
    CEntryEditor* Editor() { return m_editor.get(); }

    // Owner callbacks.
    std::function<bool()> m_isEditing;
    std::function<void()> m_partChanged;
    std::function<void()> m_selectionChanged;
    std::function<void()> m_rowActivated;
    std::function<void(int)> m_editorNotify;

    void Resize() override;
    // The compound view's current part changed.
    void ShowSelectedPart(bool fromView);
    // Line unit of the views: the height of a line of the font.
    int32_t LineUnit() const;

private:
    void Arrange();

    const CXlatorHandle* m_handle = nullptr;
    CCompoundView m_compoundView;
    CEntryListView m_list;
    sv::ScrollBar m_listBar;
    // The bar outlives the editor that scrolls with it.
    std::unique_ptr<sv::ScrollBar> m_editorBar;
    std::unique_ptr<CEntryEditor> m_editor;
    const CNodeWordArray* m_result = nullptr;
    bool m_compound = false;
    int m_part = 0;
    bool m_showEntries = false;
    bool m_editing = false;
};
