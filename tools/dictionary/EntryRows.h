#pragma once
// The three row widgets of the entry editor: the live controls of the
// current row (a headword, a part-of-speech section or a translation line)
// and the drawing of every row as text.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/CommandIds.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Font.h"
#include "tools/dictionary/EntryNodes.h"

// The editor's commands (its keys and buttons), under the names the
// editor's code uses for them.
namespace entrycmd {
inline constexpr uint16_t kCut = cmd::kCut;
inline constexpr uint16_t kCopy = cmd::kCopy;
inline constexpr uint16_t kPaste = cmd::kPaste;
inline constexpr uint16_t kClear = cmd::kClear;
inline constexpr uint16_t kNextRow = cmd::kNextField;
inline constexpr uint16_t kPrevRow = cmd::kPreviousField;
inline constexpr uint16_t kNextPart = cmd::kNextPart;
inline constexpr uint16_t kPrevPart = cmd::kPreviousPart;
inline constexpr uint16_t kPageUp = cmd::kPageUp;
inline constexpr uint16_t kPageDown = cmd::kPageDown;
inline constexpr uint16_t kFirstRow = cmd::kFirstRow;
inline constexpr uint16_t kLastRow = cmd::kLastRow;
inline constexpr uint16_t kNew = cmd::kNewRow;
inline constexpr uint16_t kDelete = cmd::kDeleteRow;
inline constexpr uint16_t kMoveUp = cmd::kMoveUp;
inline constexpr uint16_t kMoveDown = cmd::kMoveDown;
inline constexpr uint16_t kAccept = cmd::kAccept;
inline constexpr uint16_t kReject = cmd::kReject;
inline constexpr uint16_t kMorphology = cmd::kMorphology;
inline constexpr uint16_t kAttributes = cmd::kAttributes;
// The editor's accelerator: the command of a key, 0 for none.
uint16_t CommandOfKey(const sv::KeyEvent& event);
} // namespace entrycmd

// The editor's ten fonts.
using TEntryFonts = std::array<sv::Font, 10>;

// What the row widgets need of the editor: where keys go first and which
// actions the row buttons start.
class CEntryRowOwner {
public:
    virtual ~CEntryRowOwner() = default;
    // A key typed in a row control; true when the editor took it.
    virtual bool RowKey(const sv::KeyEvent& event) = 0;
    virtual void RowCommand(uint16_t buttonId) = 0;
    virtual void RowSelectionChanged() {}
};

// An edit and a list that offer their keys to the editor first.
class CRowEdit : public sv::Edit {
public:
    CRowEdit(sv::Window* parent, uint16_t id, CEntryRowOwner& owner) : sv::Edit(parent, id), m_owner(owner) {}
    void KeyInput(const sv::KeyEvent& event) override;

private:
    CEntryRowOwner& m_owner;
};

class CRowList : public sv::DropDownList {
public:
    CRowList(sv::Window* parent, uint16_t id, CEntryRowOwner& owner) : sv::DropDownList(parent, id), m_owner(owner) {}
    void KeyInput(const sv::KeyEvent& event) override;
    // Fills the list with the texts; its width becomes the widest one's.
    void Fill(const std::vector<CStringDyn>& texts);
    // The width that shows the widest entry whole.
    int32_t FitWidth() const { return m_fitWidth; }
    // Chooses the entry with the text (none when the list has no such entry).
    void SelectText(const CStringDyn& text);
    CStringDyn SelectedText() const;

private:
    CEntryRowOwner& m_owner;
    int32_t m_fitWidth = 60;
};

class CEntryRow {
public:
    CEntryRow(sv::Window& pane, CEntryRowOwner& owner, CEntryServices& services)
        : m_pane(pane), m_owner(owner), m_services(services) {}
    virtual ~CEntryRow() = default;

    virtual void Place(int32_t y) = 0;
    virtual void Focus() = 0;
    virtual bool HandleKey(uint16_t id) = 0;
    virtual void Load(CEntryNode& node) = 0;
    // Writes the controls into the node; true when it changed.
    [[nodiscard]] virtual bool Store(CEntryNode& node) = 0;
    virtual void Draw(CEntryNode& node, sv::Window& canvas, int32_t y, const TEntryFonts& fonts) = 0;
    virtual void HideControls();
    // Re-arranges the controls in one line within the pane's width (after
    // the fonts, the pane or a list's entries changed): the growing control
    // takes the width left over, and when the line is wider than the pane
    // the controls that may shrink give up width down to their minimum.
    // A pane width of 0 leaves every control its natural width.
    void Arrange(int32_t rowHeight, int32_t paneWidth = 0);
    // The right edge of the row's last control.
    int32_t RightEdge() const;
    bool IsShown() const { return m_shown; }
    // One of the row's controls has the keyboard focus.
    bool HasFocus() const;
    int32_t RowHeight() const { return m_rowHeight; }

protected:
    struct TItem {
        sv::Window* window;
        int32_t width;        // 0: fitted to the text; -1: a list's width for its entries
        int32_t minWidth = 0; // above 0: may shrink down to this in a narrow pane
        bool grows = false;   // takes the width the pane has left over
    };
    void Rearrange() { Arrange(m_rowHeight, m_paneWidth); }
    // Whether item i takes room in the line (a control the row does not
    // show at all leaves none).
    virtual bool TakesRoom(size_t) const { return true; }
    // The controls left to right; the bullet stands before them.
    std::vector<TItem> m_items;
    void MoveAll(int32_t y);
    void AddButton(sv::PushButton& button, uint16_t textId);
    int32_t XOf(const sv::Window& window) const;
    void DrawBullet(sv::Window& canvas, int32_t y, int kind) const;
    bool EditKey(sv::Edit& edit, uint16_t id);
    CStringDyn Text(uint16_t id) const { return m_services.Text(id); }

    sv::Window& m_pane;
    CEntryRowOwner& m_owner;
    CEntryServices& m_services;
    bool m_shown = false;
    int32_t m_rowHeight = 24;
    int32_t m_paneWidth = 0;
    int32_t m_placedY = 0; // where MoveAll last put the row
    std::vector<int32_t> m_x;
};

class CHeadwordRow : public CEntryRow {
public:
    CHeadwordRow(sv::Window& pane, CEntryRowOwner& owner, CEntryServices& services);
    void Place(int32_t y) override;
    void Focus() override;
    bool HandleKey(uint16_t id) override;
    void Load(CEntryNode& node) override;
    [[nodiscard]] bool Store(CEntryNode& node) override;
    void Draw(CEntryNode& node, sv::Window& canvas, int32_t y, const TEntryFonts& fonts) override;
    void HideControls() override;

    CRowEdit& WordEdit() { return m_edit; }
    CRowList& DictList() { return m_dicts; }
    sv::PushButton& EraseButton() { return m_erase; }
    // The selected dictionary's index: the name's position among all
    // dictionaries; when none, -1 while adding a word, else 0.
    int32_t SelectedDictionary() const;

private:
    void FillDictionaries(const CStringDyn& root, bool adding);

    CRowEdit m_edit;
    sv::FixedText m_state;
    CRowList m_dicts;
    sv::PushButton m_erase;
    sv::PushButton m_newSection;
    sv::PushButton m_newLine;
    CHeadwordNode m_copy;
    bool m_filled = false;
    CStringDyn m_filledFor;
    bool m_filledAdding = false;
};

class CSectionRow : public CEntryRow {
public:
    CSectionRow(sv::Window& pane, CEntryRowOwner& owner, CEntryServices& services);
    void Place(int32_t y) override;
    void Focus() override;
    bool HandleKey(uint16_t id) override;
    void Load(CEntryNode& node) override;
    [[nodiscard]] bool Store(CEntryNode& node) override;
    void Draw(CEntryNode& node, sv::Window& canvas, int32_t y, const TEntryFonts& fonts) override;

    CRowList& PofSList() { return m_pofs; }
    CRowList& GenderList() { return m_gender; }
    // The part-of-speech code of the list's selection (1 when none), and the
    // gender (1 when none).
    uint8_t SelectedPofS() const;
    int32_t SelectedGender() const;
    // The selection handler of both lists.
    void OnSelect();

protected:
    bool TakesRoom(size_t i) const override;

private:
    // Shows or hides the gender list, moving the controls after it.
    void SetGenderShown(bool shown);
    bool WantsGender(uint8_t pofs) const;
    void ShowGender(int32_t gender);

    sv::PushButton m_up;
    sv::PushButton m_down;
    CRowList m_pofs;
    CRowList m_gender;
    sv::PushButton m_morph;
    sv::PushButton m_attributes;
    sv::PushButton m_delete;
    sv::PushButton m_newSection;
    sv::PushButton m_newLine;
    CSectionNode m_copy;
    bool m_genderShown = false;
    std::vector<std::pair<uint8_t, CStringDyn>> m_pofsNames;
};

class CTranslationRow : public CEntryRow {
public:
    CTranslationRow(sv::Window& pane, CEntryRowOwner& owner, CEntryServices& services);
    void Place(int32_t y) override;
    void Focus() override;
    bool HandleKey(uint16_t id) override;
    void Load(CEntryNode& node) override;
    [[nodiscard]] bool Store(CEntryNode& node) override;
    void Draw(CEntryNode& node, sv::Window& canvas, int32_t y, const TEntryFonts& fonts) override;

    CRowEdit& LineEdit() { return m_edit; }

private:
    sv::PushButton m_up;
    sv::PushButton m_down;
    CRowEdit m_edit;
    sv::PushButton m_attributes;
    sv::PushButton m_delete;
    sv::PushButton m_newSection;
    sv::PushButton m_newLine;
    CTranslationNode m_copy;
};
