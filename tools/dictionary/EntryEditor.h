#pragma once
// The dictionary entry editor: the pane in which the user adds a root word,
// changes or erases the entry of an existing one, and adds, removes,
// reorders and edits its sections and translation lines. It reads every
// root word of the looked-up word from every dictionary that holds it,
// keeps their records locked while it edits them (another process's lock
// makes the entry read-only), validates the rows and writes them back.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ResourceIds.h"
#include "app/XlatorHandle.h"
#include "model/NodeRef.h"
#include "model/NodeWord.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Window.h"
#include "tools/dictionary/EntryNodes.h"
#include "tools/dictionary/EntryRecords.h"
#include "tools/dictionary/EntryRows.h"
#include "tools/dictionary/EntryServices.h"

class CEntryEditor : public sv::Control, public CEntryRowOwner {
public:
    // Notifications to the owner.
    enum : int {
        kNotifyEditing = 0,
        kNotifyAdding = 1,
        kNotifyReopened = 2,
        kNotifyRowAsked = 3,
        kNotifyDone = 4,
        kNotifyTabOut = 5,
        kNotifyBackTabOut = 6,
    };
    // Messages of the editor (string resources).

    // Runs the Attributes dialog on the lists; true on OK.
    using TAttributeDialog = std::function<bool(const CXlatorHandle&, uint8_t pofs, CNamedAttrList& common,
                                                CNamedAttrList& varied)>;
    // Runs the Specify Inflections dialog on the section; true on OK (the
    // section then holds the chosen pattern and attributes).
    using TMorphologyDialog = std::function<bool(const CXlatorHandle&, const CStringDyn& root, CSectionNode&)>;

    CEntryEditor(sv::Window* parent, uint16_t id = ctl::entryPanel::kEditor);
    ~CEntryEditor() override;

    // The owner's handle; it must outlive the editor's use of it.
    void SetTranslator(const CXlatorHandle& handle);
    void SetButtons(sv::PushButton* accept, sv::PushButton* reject);
    void SetScrollBar(sv::ScrollBar* bar);
    void SetNotify(std::function<void(int)> notify) { m_notify = std::move(notify); }
    void SetAttributeDialog(TAttributeDialog dialog) { m_attributeDialog = std::move(dialog); }
    void SetMorphologyDialog(TMorphologyDialog dialog) { m_morphologyDialog = std::move(dialog); }
    CHandleEntryServices& Services() { return m_services; }

    void EditSelection(const CNodeWord& word, const CNodeRef& ref);
    void EditWord(const CNodeWord& word);
    // Whether a new word has a dictionary to go to (a user dictionary);
    // when not, says how to make one.
    [[nodiscard]] bool CanAddWords();
    // Starts a new word, after the save question and CanAddWords.
    void NewEntry();
    void NewEntryFor(const CNodeWord& word);
    void AddWord(const CNodeWord& word);
    void EraseEntry();
    // Stores the current row; true when the caller may go on (nothing
    // modified, or saved, or discarded).
    [[nodiscard]] bool QuerySave(bool ask);
    // Releases the locks, notifies 0 and hides the pane.
    void Hide();
    void OnActivate() {}
    void OnDeactivate() {}

    // A command by its id; false when not handled.
    bool ExecuteKey(uint16_t id);
    // Validates silently and writes every headword's records; true when all
    // were written. On failure the entry stays as edited and modified.
    [[nodiscard]] bool Save();
    void Accept();
    void Reject();
    void NewSection();
    void NewLine();
    void DeleteRow();
    void MoveUp();
    void MoveDown();
    void EditMorphology();
    void EditAttributes();
    void GoToRow(int row, bool force, bool focus);
    [[nodiscard]] bool ValidateAll(bool show);

    // State.
    bool IsEditable() const { return m_editable; }
    bool IsModified() const { return m_modified; }
    bool IsAdding() const { return m_adding; }
    bool IsBusy() const { return m_busy; }
    int CurrentRow() const { return m_currentRow; }
    int RowCount() const { return m_rowCount; }
    int TopRow() const { return m_topRow; }
    CEntryNode& Root() { return m_root; }
    CEntryNode* CurrentNode() const { return m_current; }
    CEntryRow* CurrentWidget() const { return m_widget; }
    const CDictEntryList& Records() const { return m_list; }
    CStringDyn WordText() const { return m_wordText; }
    CHeadwordRow& HeadwordRow() { return m_headwordRow; }
    CSectionRow& SectionRow() { return m_sectionRow; }
    CTranslationRow& TranslationRow() { return m_translationRow; }
    int LastNotification() const { return m_lastNotification; }
    // The keyboard focus is in the pane or in one of its rows' controls.
    bool HasFocusInside() const;

    // Window operations.
    void Paint(const sv::Rectangle& rect) override;
    void Resize() override;
    void MouseButtonDown(const sv::MouseEvent& event) override;
    // Lays the three rows' controls out to the pane's width.
    void ArrangeRows();
    void MouseButtonUp(const sv::MouseEvent& event) override;
    void KeyInput(const sv::KeyEvent& event) override;
    void GetFocus() override;

    // Row owner.
    bool RowKey(const sv::KeyEvent& event) override;
    void RowCommand(uint16_t buttonId) override;

private:
    void Open(const CNodeWord& word, bool adding);
    [[nodiscard]] bool ReadEntries();
    [[nodiscard]] bool LockAll();
    void UnlockAll();
    void Refresh(bool focusFirst);
    void Reload();
    void Revert();
    void ReopenAfterSave();
    // Looks the text up; without `nearest` a word not found selects none,
    // with it the nearest headword is taken.
    bool FindWord(const CStringDyn& text, bool nearest = true);
    void LookUpAgain();
    // Shows a write's status: a dictionary that another process holds past
    // the wait gives `heldElsewhere` (the word cannot be saved or deleted
    // now), any other failure the table's message.
    void ShowWriteStatus(int32_t status, uint16_t heldElsewhere);
    void CommitRow(bool hide);
    void LoadRow();
    void Notify(int code);
    void CountRows();
    int RowOf(const CEntryNode* node) const;
    CEntryNode* NodeAt(int row) const;
    CEntryRow* WidgetFor(const CEntryNode& node);
    void StepRows(int n);
    void UpdateScrollBar();
    void OnScroll();
    int VisibleRows() const;
    CStringDyn FillPlaceholders(uint16_t id) const;
    CStringDyn WordOfRef() const;
    void AfterChange(CEntryNode* current);

    const CXlatorHandle* m_handle = nullptr;
    CHandleEntryServices m_services;
    CNodeWord m_word;
    CNodeRef m_ref;
    CStringDyn m_wordText;
    CDictEntryList m_list;
    CEntryNode m_root;
    CHeadwordRow m_headwordRow;
    CSectionRow m_sectionRow;
    CTranslationRow m_translationRow;
    CEntryRow* m_widget = nullptr;
    CEntryNode* m_current = nullptr;
    // The dictionary last chosen on a headword row; -1 until one is.
    int32_t m_lastDict = -1;
    bool m_busy = false;
    bool m_editable = false;
    bool m_modified = false;
    bool m_adding = false;
    int m_topRow = 0;
    int m_currentRow = -1;
    int m_rowCount = 0;
    int32_t m_rowHeight = 26;
    int32_t m_rowOffset = 6;
    sv::PushButton* m_accept = nullptr;
    sv::PushButton* m_reject = nullptr;
    sv::ScrollBar* m_bar = nullptr;
    std::function<void(int)> m_notify;
    int m_lastNotification = -1;
    TEntryFonts m_fonts;
    TAttributeDialog m_attributeDialog;
    TMorphologyDialog m_morphologyDialog;
};
