#pragma once
// The entries of the word picked in the interactive dialog, and what the
// dialog asks of the view that shows them: the word's translations to
// choose from, the one chosen so far marked, and two links back (another
// translation chosen, another part of a compound picked).
//
// CMeaningList is the view the dialog uses on its own: the headword, then one
// row per translation of the word (of the current part for a compound), each
// with its part of speech. Only translation rows can be picked. While it
// shows no entries it draws three lines: the headword, "This word was not
// found in the dictionary." and the headword again.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ListControls.h"
#include "app/XlatorHandle.h"
#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "model/NodeWord.h"

class CInteractiveEntryView {
public:
    enum : int { kRowNone = 0, kRowHeadword = 1, kRowPhrase = 2, kRowTranslation = 3 };
    struct TSelection {
        int kind = kRowNone;
        CStringDyn targetRoot;
        uint8_t targetPofs = 0;
    };
    using Link = std::function<void()>;

    virtual ~CInteractiveEntryView() = default;
    virtual void SetTranslator(const CXlatorHandle* translator) = 0;
    // The look-up result to show (it must outlive the view's use of it), the
    // translation chosen so far marked by its root and part of speech.
    virtual void SetEntries(const CNodeWordArray* result, const CStringDyn& preselectedKey,
                            uint8_t preselectedPofs) = 0;
    virtual TSelection GetSelection() const = 0;
    // The compound part shown (from 1).
    virtual int16_t SelectedPart() const = 0;
    virtual void SetShowEntries(bool show) = 0;
    virtual bool IsShowingEntries() const = 0;
    // Makes translation row n (from 1) current without telling the dialog.
    virtual void SelectTranslationRow(int n) = 0;
    virtual void Redraw() = 0;
    void SetMeaningLink(Link link) { m_meaning = std::move(link); }
    void SetPartLink(Link link) { m_partLink = std::move(link); }

protected:
    Link m_meaning;
    Link m_partLink;
};

class CMeaningList : public CColumnList, public CInteractiveEntryView {
public:
    CMeaningList(sv::Window* parent, uint16_t resourceId);

    void SetTranslator(const CXlatorHandle* translator) override { m_translator = translator; }
    void SetEntries(const CNodeWordArray* result, const CStringDyn& preselectedKey, uint8_t preselectedPofs) override;
    TSelection GetSelection() const override;
    int16_t SelectedPart() const override { return m_part; }
    void SetShowEntries(bool show) override;
    bool IsShowingEntries() const override { return m_showing; }
    void SelectTranslationRow(int n) override;
    void Redraw() override { Invalidate(); }
    // Shows another part of a compound (from 1) and tells the dialog.
    void SelectPart(int16_t part);

    // The lines shown, top to bottom, and the kind of each.
    const std::vector<CStringDyn>& Lines() const { return m_lines; }
    int LineKind(int row) const;

    int RowCount() const override { return int(m_lines.size()); }
    void RowCell(int row, sv::Rectangle& cell) const override;
    void SelectionChanged() override;
    void Paint(const sv::Rectangle& rect) override;
    void KeyInput(const sv::KeyEvent& event) override;

private:
    void Rebuild();
    int32_t LineHeight() const;
    // The translation j (from 1) of the shown part: its root and code.
    bool Translation(int j, CStringDyn& root, uint8_t& pofs) const;
    int TranslationCount() const;

    const CXlatorHandle* m_translator = nullptr;
    const CNodeWordArray* m_result = nullptr;
    CStringDyn m_preKey;
    uint8_t m_prePofs = 0;
    bool m_showing = false;
    int16_t m_part = 1;
    CStringArray m_pofsNames;
    std::vector<CStringDyn> m_lines;
    std::vector<int> m_kinds;
};
