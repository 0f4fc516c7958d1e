/*
 * Shows a word's dictionary entries as a tree of headwords, sections and translation lines, and
 * lets the user edit one row at a time. Opening a word collects its roots, reads their records
 * into m_list, builds the tree under m_root and locks the records; saving turns the tree back into
 * records and writes them. Three row widgets are shared by the nodes, so text typed in the current
 * row reaches its node only through CommitRow, which has to run before the tree is read, changed
 * or saved. m_editable also stands for the locks being held, and m_topRow, m_currentRow and
 * m_rowCount have to follow each change of the tree.
 */
#include "tools/dictionary/EntryEditor.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/Str16.h"
#include "engine/EngineApi.h"
#include "platform/sv/Dialog.h"
#include "storage/TableError.h"
#include "tools/dictionary/AttributeEdits.h"
#include "tools/dictionary/EntryStore.h"

namespace {

// LockAll keeps quiet about this status and ShowWriteStatus swaps it for the caller's own message;
// other statuses go to ShowTableStatus.
constexpr int32_t kAlreadyLocked = TBL_DATA_ALREADY_LOCKED;

namespace ids = ctl::entryEditor;

// The rows' buttons and the command each gives.
uint16_t CommandOfButton(uint16_t id) {
    switch (id) {
    case ids::kHeadwordErase:
    case ids::kSectionDelete:
    case ids::kLineDelete:
        return entrycmd::kDelete;
    case ids::kSectionUp:
    case ids::kLineUp:
        return entrycmd::kMoveUp;
    case ids::kSectionDown:
    case ids::kLineDown:
        return entrycmd::kMoveDown;
    case ids::kSectionMorphology:
        return entrycmd::kMorphology;
    case ids::kSectionAttributes:
    case ids::kLineAttributes:
        return entrycmd::kAttributes;
    // Zero means no command, and RowCommand then does nothing with the button.
    default: return 0;
    }
}

// These buttons do not go through ExecuteKey, because kNew there picks a line or a section by the
// kind of the current row. A new-section button pressed on a line row must still give a section.
bool IsNewSectionButton(uint16_t id) {
    return id == ids::kHeadwordNewSection || id == ids::kSectionNewSection ||
           id == ids::kLineNewSection;
}
bool IsNewLineButton(uint16_t id) {
    return id == ids::kHeadwordNewLine || id == ids::kSectionNewLine || id == ids::kLineNewLine;
}

} // namespace

// m_root and the rows are given m_services, so m_services has to stay declared before them in the
// class: members are built in declaration order, whatever the order written here.
CEntryEditor::CEntryEditor(sv::Window* parent, uint16_t id)
    : sv::Control(parent, id), m_services(nullptr), m_root(&m_services), m_headwordRow(*this, *this, m_services),
      m_sectionRow(*this, *this, m_services), m_translationRow(*this, *this, m_services) {
    const sv::Font app = sv::GetAppFont();
    const sv::ColorName colours[10] = {sv::kColWindowText, sv::kColRed,  sv::kColRed,  sv::kColBlue,
                                       sv::kColRed,        sv::kColWindowText, sv::kColBlue, sv::kColBlue,
                                       sv::kColRed,        sv::kColBrown};
    // The loop runs over m_fonts, so the colour table needs at least as many entries as m_fonts
    // has.
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        m_fonts[i] = app;
        m_fonts[i].SetTransparent(true);
        m_fonts[i].SetColor(sv::Color(colours[i]));
    }
    // The height is the text height plus 10, but at least 24. A text height of 20 gives rows of 30
    // and an offset of 30 / 4 = 7; a text height of 12 gives 24 and 6.
    m_rowHeight = std::max<int32_t>(24, GetTextSize("Xg").height + 10);
    m_rowOffset = m_rowHeight / 4;
    ArrangeRows();
}

void CEntryEditor::ArrangeRows() {
    // The three widgets are laid out together, shown or not, since GoToRow later passes Place only
    // a vertical position.
    const int32_t width = GetOutputSizePixel().width;
    for (CEntryRow* row : {static_cast<CEntryRow*>(&m_headwordRow), static_cast<CEntryRow*>(&m_sectionRow),
                           static_cast<CEntryRow*>(&m_translationRow)})
        row->Arrange(m_rowHeight, width);
}

CEntryEditor::~CEntryEditor() {
    // The answer cannot keep the pane alive; a failed save keeps the
    // dictionaries as they were and says so.
    if (m_editable && m_modified) (void)QuerySave(true);
    // The locks are found through m_list and released through m_handle, so the translator's handle
    // must still be alive when the editor is destroyed.
    UnlockAll();
    m_root.DeleteAllChildren();
}

// Until a handle is set, LockAll refuses, Save fails and a word that has roots gets no records.
void CEntryEditor::SetTranslator(const CXlatorHandle& handle) {
    m_handle = &handle;
    m_services.SetHandle(&handle);
}

void CEntryEditor::SetButtons(sv::PushButton* accept, sv::PushButton* reject) {
    m_accept = accept;
    m_reject = reject;
    // The handlers capture this, so the buttons must not fire once the editor is gone.
    if (accept != nullptr) accept->SetClickHdl([this](sv::Window*) { Accept(); });
    if (reject != nullptr) reject->SetClickHdl([this](sv::Window*) { Reject(); });
}

void CEntryEditor::SetScrollBar(sv::ScrollBar* bar) {
    m_bar = bar;
    if (bar != nullptr) bar->SetScrollHdl([this](sv::Window*) { OnScroll(); });
    UpdateScrollBar();
}

void CEntryEditor::Notify(int code) {
    // The code is stored before the callback runs, so an owner that asks LastNotification from
    // inside it sees the current one.
    m_lastNotification = code;
    if (m_notify) m_notify(code);
}

// ---- opening ----

void CEntryEditor::EditSelection(const CNodeWord& word, const CNodeRef& ref) {
    // The question comes before m_ref changes, because answering No reloads the old word, and
    // ReadEntries uses m_ref and resets its pair and trans.
    if (!QuerySave(true)) return;
    m_ref = ref;
    EditWord(word);
}

// Asks nothing: Open clears m_modified, so a caller with edits to keep must go through QuerySave
// first.
void CEntryEditor::EditWord(const CNodeWord& word) { Open(word, false); }

bool CEntryEditor::CanAddWords() {
    if (m_services.NewWordDictionary() >= 0) return true;
    m_services.ShowError(str::kNoUserDictionary);
    return false;
}

void CEntryEditor::NewEntry() {
    // The save question is put before the check for a user dictionary. NewEntryFor calls QuerySave
    // once more, which passes without a question while nothing is modified.
    if (!QuerySave(true) || !CanAddWords()) return;
    NewEntryFor(CNodeWord());
}

void CEntryEditor::NewEntryFor(const CNodeWord& word) {
    if (!QuerySave(true)) return;
    AddWord(word);
}

void CEntryEditor::AddWord(const CNodeWord& word) { Open(word, true); }

void CEntryEditor::Open(const CNodeWord& word, bool adding) {
    // The widget and node are dropped before the tree is rebuilt. CommitRow returns when either is
    // null, so the GoToRow in Refresh cannot store the old row's text into a node of the earlier
    // tree.
    if (m_widget != nullptr) m_widget->HideControls();
    m_widget = nullptr;
    m_current = nullptr;
    m_modified = false;
    // Busy lasts until the tree stands. If building fails it stays set, and MouseButtonUp then
    // does not try to reload.
    m_busy = true;
    m_adding = adding;
    Notify(adding ? kNotifyAdding : kNotifyEditing);
    m_word = word;
    if (ReadEntries() && BuildTree(m_list, m_root, m_adding)) {
        m_busy = false;
        // A word being added takes no locks and is editable at once; an existing one is editable
        // only if LockAll got the whole list.
        m_editable = adding || LockAll();
    }
    Refresh(adding);
}

// Reads m_word again with m_adding unchanged and, unlike Open, sends no notification about editing
// or adding. Revert uses it to drop edits, and MouseButtonUp to try again for the locks.
void CEntryEditor::Reload() {
    if (m_widget != nullptr) m_widget->HideControls();
    m_widget = nullptr;
    m_current = nullptr;
    m_modified = false;
    m_busy = true;
    if (ReadEntries() && BuildTree(m_list, m_root, m_adding)) {
        m_busy = false;
        m_editable = m_adding || LockAll();
    }
    if (!m_editable) {
        // Whatever was locked on the way is given back.
        m_editable = true;
        // UnlockAll returns at once unless m_editable is set, which is why it was raised just
        // before; the call clears it again, so the pane ends read-only.
        UnlockAll();
    }
    Refresh(m_adding);
}

// Falls back to the root when the lexical word has no text of its own.
CStringDyn CEntryEditor::WordOfRef() const {
    const CLiteralWordHandle lexical = m_word.GetLexWord(m_ref);
    CStringDyn text = lexical.Text();
    return text.IsEmpty() ? lexical.Root() : text;
}

bool CEntryEditor::ReadEntries() {
    m_ref.pair = 0;
    m_ref.trans = 0;
    m_wordText = m_word.IsEmpty() ? CStringDyn() : WordOfRef();
    std::vector<CStringDyn> roots;
    const int32_t units = m_word.IsEmpty() ? 0 : m_word.PairCount(m_ref);
    // Units count from 1, and trans goes back to 0 after the loop. Empty and repeated roots are
    // left out, so that a record is not read and locked twice: units with the roots run, run and
    // ran give two roots.
    for (int32_t unit = 1; unit <= units; ++unit) {
        m_ref.trans = int16_t(unit);
        const CStringDyn root = m_word.GetLexWord(m_ref).Root();
        if (!root.IsEmpty() && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    m_ref.trans = 0;
    // The locks have to go before the list is emptied, because UnlockAll finds them by walking
    // m_list.
    UnlockAll();
    m_list.RemoveAll();
    if (!roots.empty() && m_handle != nullptr) {
        const int32_t count = m_services.DictionaryCount();
        // The list is ordered by root, then by dictionary, and pairs without records are left out:
        // two roots and three dictionaries give at most six items.
        for (const CStringDyn& root : roots)
            for (int32_t index = 0; index < count; ++index) {
                if (!HasRootWord(*m_handle, index, root)) continue;
                const CEntryRecordSet set = ReadRootWord(*m_handle, index, root);
                if (set.records.GetCount() > 0) m_list.Add({index, set});
            }
    } else if (roots.empty()) {
        // A new word goes to the user dictionary last chosen on a headword
        // row, at first the one the session consults first, so that its
        // words win; never to the general dictionary.
        const int32_t dict =
            m_services.TakesNewWords(m_lastDict) ? m_lastDict : m_services.NewWordDictionary();
        m_list.Add({dict, NewEntryRecordSet(m_services.Initials(), uint32_t(time(nullptr)))});
    }
    return true;
}

// Locks the whole list or nothing. On success each item holds the records as LockRootWord returned
// them, and UnlockAll later takes the root to release from that set.
bool CEntryEditor::LockAll() {
    if (m_handle == nullptr) return false;
    for (uint32_t i = 0; i < m_list.GetCount(); ++i) {
        TDictEntryItem& item = m_list.At(i);
        int32_t status = 0;
        const CStringDyn root = FirstRoot(item.set);
        CEntryRecordSet locked = LockRootWord(*m_handle, item.dictIndex, root, &status);
        // A record held elsewhere is not reported here: the pane just stays read-only, and
        // MouseButtonUp shows kMsgCannotEdit if a retry fails too.
        if (status != kAlreadyLocked) m_services.ShowTableStatus(status);
        // If item 2 is refused with a status, only items 1 and 0 are unlocked. If its status is 0
        // but no records came back, its lock counts as taken, so the loop starts one higher and
        // releases 2, 1 and 0.
        if (status != 0 || locked.records.GetCount() == 0) {
            // The locks taken so far go back; the one refused is not ours.
            for (uint32_t j = i + (status == 0 ? 1 : 0); j-- > 0;)
                m_services.ShowTableStatus(
                    UnlockRootWord(*m_handle, m_list.At(j).dictIndex, FirstRoot(m_list.At(j).set)));
            return false;
        }
        item.set = locked;
    }
    return true;
}

void CEntryEditor::UnlockAll() {
    if (!m_editable) return;
    // Cleared before the work, so a second call finds nothing to do and releases no lock twice.
    m_editable = false;
    if (m_handle == nullptr) return;
    for (uint32_t i = 0; i < m_list.GetCount(); ++i) {
        const TDictEntryItem& item = m_list.GetAt(i);
        const CStringDyn root = FirstRoot(item.set);
        // A set without a root names no lock, so there is nothing to release for it.
        if (root.IsEmpty()) continue;
        m_services.ShowTableStatus(UnlockRootWord(*m_handle, item.dictIndex, root));
    }
}

void CEntryEditor::Refresh(bool focusFirst) {
    CountRows();
    m_topRow = 0;
    m_currentRow = -1;
    // A new word starts on its headword, row 0. Otherwise row 2 is asked for, the first
    // translation line when the tree runs headword, section, line; a tree of two rows gives row 1.
    if (m_adding) GoToRow(0, true, focusFirst);
    else GoToRow(std::min(2, m_rowCount - 1), true, false);
    Invalidate();
    UpdateScrollBar();
    // Cleared last, so that nothing done while the first row is loaded counts as an edit.
    m_modified = false;
}

// ---- rows ----

void CEntryEditor::CountRows() {
    // A row number is a node's place in the NextInOrder walk, starting at 0 below m_root, which
    // has no row itself. NodeAt, RowOf, Paint and ValidateAll use the same walk, so their numbers
    // agree; the count must be taken again after nodes are added or removed.
    m_rowCount = 0;
    for (CEntryNode* n = m_root.FirstChild(); n != nullptr; n = n->NextInOrder(&m_root)) ++m_rowCount;
}

// Gives null for a negative row or one past the end.
CEntryNode* CEntryEditor::NodeAt(int row) const {
    int i = 0;
    for (CEntryNode* n = m_root.FirstChild(); n != nullptr; n = n->NextInOrder(&m_root), ++i)
        if (i == row) return n;
    return nullptr;
}

int CEntryEditor::RowOf(const CEntryNode* node) const {
    int i = 0;
    for (CEntryNode* n = m_root.FirstChild(); n != nullptr; n = n->NextInOrder(&m_root), ++i)
        if (n == node) return i;
    return -1;
}

CEntryRow* CEntryEditor::WidgetFor(const CEntryNode& node) {
    switch (node.Kind()) {
    case CEntryNode::kHeadword: return &m_headwordRow;
    case CEntryNode::kSection: return &m_sectionRow;
    default: return &m_translationRow;
    }
}

int CEntryEditor::VisibleRows() const {
    // Whole rows only: a height of 200 with rows of 26 gives 7. The minimum of 1 keeps the window
    // used by GoToRow from being empty in a pane with no height.
    return std::max<int>(1, GetOutputSizePixel().height / m_rowHeight);
}

// Copies the widget's contents into the current node. With hide false the controls stay up, for
// callers that remain on the row; m_current is kept in both cases.
void CEntryEditor::CommitRow(bool hide) {
    if (m_widget == nullptr || m_current == nullptr) return;
    // Store's result is what marks the entry modified. The dictionary of a changed headword is
    // remembered, and ReadEntries offers it for the next new word.
    if (m_widget->Store(*m_current)) {
        m_modified = true;
        if (m_current->Kind() == CEntryNode::kHeadword)
            m_lastDict = static_cast<CHeadwordNode*>(m_current)->m_dictIndex;
    }
    if (hide) m_widget->HideControls();
    Invalidate();
}

void CEntryEditor::LoadRow() {
    if (m_widget != nullptr && m_current != nullptr) m_widget->Load(*m_current);
}

void CEntryEditor::GoToRow(int row, bool force, bool focus) {
    if (row != 0) Notify(kNotifyRowAsked);
    // The row is forced into the visible window, not scrolled to: with m_topRow 10 and 5 visible
    // rows, row 20 becomes 14 and row 3 becomes 10. A caller that wants a row outside the window
    // must set m_topRow first.
    row = std::min(row, m_rowCount - 1);
    row = std::max(row, m_topRow);
    row = std::min(row, m_topRow + VisibleRows() - 1);
    // In a read-only pane no row is loaded into a widget; the rows remain drawn text.
    if (!m_editable || row < 0) return;
    if (force || row != m_currentRow) {
        // Must run while m_current is still the old node, since the widget's text is stored there.
        CommitRow(true);
        m_current = NodeAt(row);
        // An empty tree gets this far: row -1 is lifted to m_topRow, which is 0, and no node is
        // found there.
        if (m_current == nullptr) return;
        m_widget = WidgetFor(*m_current);
        LoadRow();
        m_currentRow = row;
        // The same formula as in Paint, so the controls cover the drawn row: row 12 with m_topRow
        // 10, height 26 and offset 6 stands at 58.
        m_widget->Place((row - m_topRow) * m_rowHeight + m_rowOffset);
        Invalidate();
    }
    if (focus && m_widget != nullptr) m_widget->Focus();
}

// A positive n moves up and a negative one down, so StepRows(-1) goes to the next row.
void CEntryEditor::StepRows(int n) {
    if (m_currentRow < 0) return;
    // If the current row was scrolled out above, the step starts from the top visible row. With
    // current row 2 and m_topRow 5, one step down goes to 6; counted from 2 it would pull the
    // window back to 3.
    if (m_currentRow < m_topRow) GoToRow(m_topRow, true, true);
    const int target = std::clamp(m_currentRow - n, 0, std::max(0, m_rowCount - 1));
    // Scrolls just far enough, and before GoToRow, which would otherwise clamp the target: with 7
    // visible rows and m_topRow 0, target 7 makes m_topRow 1.
    if (target < m_topRow) m_topRow = target;
    else if (target >= m_topRow + VisibleRows()) m_topRow = target - VisibleRows() + 1;
    UpdateScrollBar();
    GoToRow(target, true, true);
    Invalidate();
}

void CEntryEditor::UpdateScrollBar() {
    if (m_bar == nullptr) return;
    // 20 rows with 7 visible give a range of 13. m_topRow counts as well, so that the thumb
    // position stays within the range when rows were removed or the pane grew.
    const int range = std::max(m_rowCount - VisibleRows(), m_topRow);
    m_bar->SetRange(0, std::max(0, range));
    m_bar->SetLineSize(1);
    m_bar->SetPageSize(VisibleRows());
    m_bar->SetVisibleSize(VisibleRows());
    m_bar->SetThumbPos(m_topRow);
    m_bar->Enable(range > 0);
}

void CEntryEditor::OnScroll() {
    if (m_bar == nullptr) return;
    // The row is stored and its controls hidden before the window moves. GoToRow below then puts
    // the current row inside the new window, so scrolling can change which row is current.
    CommitRow(true);
    m_topRow = std::clamp(int(m_bar->GetThumbPos()), 0, std::max(0, m_rowCount - 1));
    Invalidate();
    if (m_currentRow >= 0) GoToRow(m_currentRow, true, true);
}

void CEntryEditor::AfterChange(CEntryNode* current) {
    m_modified = true;
    CountRows();
    UpdateScrollBar();
    Invalidate();
    // A node that is not in the tree gives -1, and then no row is selected.
    const int row = RowOf(current);
    if (row >= 0) {
        if (row < m_topRow) m_topRow = row;
        else if (row >= m_topRow + VisibleRows()) m_topRow = row - VisibleRows() + 1;
        // The callers have already committed the row. Clearing both pointers keeps GoToRow from
        // storing the widget again after the tree has changed.
        m_current = nullptr;
        m_widget = nullptr;
        GoToRow(row, true, true);
    }
}

// ---- commands ----

bool CEntryEditor::ExecuteKey(uint16_t id) {
    if (m_current == nullptr || m_widget == nullptr) return false;
    // The row's own controls get the command first; the pane acts only on what they leave.
    if (m_widget->HandleKey(id)) return true;
    bool handled = true;
    switch (id) {
    case entrycmd::kNextRow:
        // On the last row the command is not handled: the owner is told, and false makes KeyInput
        // pass the key on to sv::Control. The first row does the same for the previous-row
        // command.
        if (m_currentRow >= m_rowCount - 1) {
            Notify(kNotifyTabOut);
            return false;
        }
        StepRows(-1);
        break;
    case entrycmd::kPrevRow:
        if (m_currentRow <= 0) {
            Notify(kNotifyBackTabOut);
            return false;
        }
        StepRows(1);
        break;
    // Counted as handled without doing anything, so the key goes no further when the row did not
    // use it.
    case entrycmd::kNextPart:
    case entrycmd::kPrevPart:
        break;
    // A page is one row less than the window, so one row stays in view: 7 visible rows move by 6.
    // For the last row, current row 3 of 10 gives 3 - 9 = -6, which leads to row 9.
    case entrycmd::kPageUp: StepRows(VisibleRows() - 1); break;
    case entrycmd::kPageDown: StepRows(1 - VisibleRows()); break;
    case entrycmd::kFirstRow: StepRows(m_currentRow); break;
    case entrycmd::kLastRow: StepRows(m_currentRow - (m_rowCount - 1)); break;
    case entrycmd::kNew:
        if (m_current->Kind() == CEntryNode::kLine) NewLine();
        else NewSection();
        break;
    case entrycmd::kDelete: DeleteRow(); break;
    case entrycmd::kMoveUp: MoveUp(); break;
    case entrycmd::kMoveDown: MoveDown(); break;
    case entrycmd::kAccept: Accept(); break;
    case entrycmd::kReject: Reject(); break;
    case entrycmd::kMorphology: EditMorphology(); break;
    case entrycmd::kAttributes: EditAttributes(); break;
    default: handled = false; break;
    }
    // MoveUp, MoveDown and AfterChange can change m_topRow without moving the thumb afterwards, so
    // it is set here.
    if (handled && m_bar != nullptr) m_bar->SetThumbPos(m_topRow);
    return handled;
}

// False leaves the key to the caller: it stands for no command, or the pane is read-only, or the
// command was not handled.
bool CEntryEditor::RowKey(const sv::KeyEvent& event) {
    const uint16_t id = entrycmd::CommandOfKey(event);
    return id != 0 && m_editable && ExecuteKey(id);
}

void CEntryEditor::KeyInput(const sv::KeyEvent& event) {
    if (!RowKey(event)) sv::Control::KeyInput(event);
}

bool CEntryEditor::HasFocusInside() const {
    return HasFocus() || m_headwordRow.HasFocus() || m_sectionRow.HasFocus() || m_translationRow.HasFocus();
}

void CEntryEditor::GetFocus() {
    // The pane passes the focus on to the controls of the current row.
    if (m_editable && m_widget != nullptr) m_widget->Focus();
}

void CEntryEditor::RowCommand(uint16_t buttonId) {
    if (m_current == nullptr) return;
    if (IsNewSectionButton(buttonId)) NewSection();
    else if (IsNewLineButton(buttonId)) NewLine();
    else if (const uint16_t id = CommandOfButton(buttonId)) ExecuteKey(id);
}

void CEntryEditor::NewSection() {
    if (m_current == nullptr) return;
    CEntryNode* headword = m_current->Headword();
    // A section that is still empty is selected again, and no second empty one is added.
    for (CEntryNode* s = headword->FirstChild(); s != nullptr; s = s->Next())
        if (static_cast<CSectionNode*>(s)->IsEmpty()) {
            GoToRow(RowOf(s), false, true);
            return;
        }
    CommitRow(true);
    auto* section = new CSectionNode(&m_services);
    // A section starts with one line, and DeleteRow refuses to remove the last one, so the user
    // has a line to fill in.
    section->AppendChild(new CTranslationNode(&m_services));
    // From the headword the new section becomes the first one, from a section it follows that
    // section, and from a line it follows the section holding the line.
    switch (m_current->Kind()) {
    case CEntryNode::kHeadword:
        if (CEntryNode* first = m_current->FirstChild()) first->InsertSiblingBefore(section);
        else m_current->AppendChild(section);
        break;
    case CEntryNode::kSection: m_current->InsertSiblingAfter(section); break;
    default: m_current->ParentNode()->InsertSiblingAfter(section); break;
    }
    AfterChange(section);
}

void CEntryEditor::NewLine() {
    if (m_current == nullptr) return;
    CEntryNode* section = m_current->Section();
    // Without a section for the current node there is nowhere to put a line, and nothing happens.
    if (section == nullptr) return;
    for (CEntryNode* l = section->FirstChild(); l != nullptr; l = l->Next())
        if (static_cast<CTranslationNode*>(l)->IsEmpty()) {
            GoToRow(RowOf(l), false, true);
            return;
        }
    CommitRow(true);
    auto* line = new CTranslationNode(&m_services);
    // From a line the new one comes right after it; from the section row it becomes the section's
    // first line.
    if (m_current->Kind() == CEntryNode::kLine) {
        m_current->InsertSiblingAfter(line);
    } else if (CEntryNode* first = section->FirstChild()) {
        first->InsertSiblingBefore(line);
    } else {
        section->AppendChild(line);
    }
    AfterChange(line);
}

void CEntryEditor::DeleteRow() {
    if (m_current == nullptr) return;
    CommitRow(true);
    CEntryNode* node = m_current;
    // Chosen before the node is deleted, as the row to select next. Null means the node has no
    // siblings, and then it may not be removed.
    CEntryNode* neighbour = node->Next() != nullptr ? node->Next() : node->Prev();
    const CStringDyn percent("%");
    // Removing a headword means erasing its stored record, which EraseEntry handles with its own
    // questions.
    if (node->Kind() == CEntryNode::kHeadword) {
        EraseEntry();
        return;
    }
    bool remove = false;
    if (node->Kind() == CEntryNode::kSection) {
        auto* section = static_cast<CSectionNode*>(node);
        if (neighbour == nullptr) {
            m_services.ShowError(str::kNeedSection);
        } else if (section->IsEmpty()) {
            remove = true;
        } else {
            CStringDyn text = m_services.Text(str::kMsgDeleteSection);
            ReplacePlaceholderDyn(text, m_services.PofSName(section->m_pofs));
            remove = m_services.AskYesNoText(text);
        }
    } else {
        auto* line = static_cast<CTranslationNode*>(node);
        if (neighbour == nullptr) {
            m_services.ShowError(str::kNeedLine);
        } else if (line->IsEmpty()) {
            remove = true;
        } else {
            CStringDyn text = m_services.Text(str::kMsgDeleteLine);
            ReplacePlaceholderDyn(text, line->m_translation);
            remove = m_services.AskYesNoText(text);
        }
    }
    if (!remove) {
        // CommitRow hid the controls, so the row is loaded and placed again when nothing is
        // removed.
        GoToRow(m_currentRow, true, true);
        return;
    }
    // Both pointers are dropped before the delete, since m_current is the node being deleted and a
    // later commit would write to it.
    m_current = nullptr;
    m_widget = nullptr;
    delete node;
    AfterChange(neighbour);
}

void CEntryEditor::MoveUp() {
    if (m_current == nullptr) return;
    CommitRow(true);
    CEntryNode* node = m_current;
    // Prev gives a sibling, so a line moves within its section and a section within its headword.
    // Headwords do not move.
    if (node->Kind() != CEntryNode::kHeadword && node->Prev() != nullptr) {
        node->SwapWith(node->Prev());
        m_modified = true;
        Invalidate();
    }
    m_current = nullptr;
    m_widget = nullptr;
    // The row is looked up again and not computed, because a section can pass a sibling that has
    // lines of its own.
    const int row = RowOf(node);
    if (row < m_topRow) m_topRow = row;
    GoToRow(row, true, true);
}

void CEntryEditor::MoveDown() {
    if (m_current == nullptr) return;
    CommitRow(true);
    CEntryNode* node = m_current;
    if (node->Kind() != CEntryNode::kHeadword && node->Next() != nullptr) {
        node->SwapWith(node->Next());
        m_modified = true;
        Invalidate();
    }
    m_current = nullptr;
    m_widget = nullptr;
    const int row = RowOf(node);
    // Moving down can push the row out below the window, so only that edge is checked, as MoveUp
    // checks only the top.
    if (row >= m_topRow + VisibleRows()) m_topRow = row - VisibleRows() + 1;
    GoToRow(row, true, true);
}

void CEntryEditor::EditMorphology() {
    // Typed text is stored first, so that the dialog works on the node as the user sees it.
    CommitRow(false);
    if (m_current != nullptr && m_current->Kind() == CEntryNode::kSection && m_morphologyDialog && m_handle) {
        auto* section = static_cast<CSectionNode*>(m_current);
        const auto* headword = static_cast<CHeadwordNode*>(section->ParentNode());
        if (m_morphologyDialog(*m_handle, headword->m_root, *section)) {
            m_modified = true;
            // The controls must take over the dialog's result; otherwise the next CommitRow would
            // store their old values over it.
            LoadRow();
            Invalidate();
        }
    }
    if (m_widget != nullptr) m_widget->Focus();
}

void CEntryEditor::EditAttributes() {
    CommitRow(false);
    if (m_current == nullptr || m_handle == nullptr) return;
    // EditAttributeLists serves as the dialog when the owner has set none.
    const TAttributeDialog dialog = m_attributeDialog ? m_attributeDialog : TAttributeDialog(EditAttributeLists);
    bool changed = false;
    if (m_current->Kind() == CEntryNode::kLine) {
        auto* line = static_cast<CTranslationNode*>(m_current);
        // A line has no part of speech of its own here, so the one of its section goes to the
        // dialog.
        const auto* section = static_cast<CSectionNode*>(line->ParentNode());
        changed = EditLineAttributes(*line, section->m_pofs, [&](uint8_t pofs, CNamedAttrList& c, CNamedAttrList& v) {
            return dialog(*m_handle, pofs, c, v);
        });
    } else if (m_current->Kind() == CEntryNode::kSection) {
        auto* section = static_cast<CSectionNode*>(m_current);
        changed = EditSectionAttributes(*section, [&](uint8_t pofs, CNamedAttrList& c, CNamedAttrList& v) {
            return dialog(*m_handle, pofs, c, v);
        });
    }
    if (changed) {
        m_modified = true;
        LoadRow();
        Invalidate();
    }
    if (m_widget != nullptr) m_widget->Focus();
}

// ---- saving, erasing, leaving ----

bool CEntryEditor::ValidateAll(bool show) {
    // Stops at the first invalid row and makes it current, whether or not messages are shown.
    int row = 0;
    for (CEntryNode* n = m_root.FirstChild(); n != nullptr; n = n->NextInOrder(&m_root), ++row) {
        if (!n->Validate(show)) {
            // The window is moved first because GoToRow accepts only rows inside it.
            if (row < m_topRow) m_topRow = row;
            else if (row >= m_topRow + VisibleRows()) m_topRow = row - VisibleRows() + 1;
            GoToRow(row, true, true);
            return false;
        }
    }
    return true;
}

bool CEntryEditor::Save() {
    // A new word holds no locks and may be saved without them; an existing entry must be editable.
    if (!m_adding && !m_editable) {
        m_services.ShowError(str::kMsgCannotSave);
        return false;
    }
    CommitRow(true);
    m_busy = true;
    CDictEntryList written;
    // CommitRow ran first, so the row being typed in is part of the records. Validation is silent
    // here; Accept and QuerySave validate with messages before they call.
    bool ok = BuildRecords(m_root, written) && ValidateAll(false);
    if (ok && m_handle != nullptr) {
        bool heldShown = false;
        // A failed write does not end the loop, so the remaining dictionaries are still tried and
        // some may have been written when the result is false.
        for (uint32_t i = 0; i < written.GetCount(); ++i) {
            const TDictEntryItem& item = written.GetAt(i);
            const int32_t status = WriteRootWord(*m_handle, item.dictIndex, FirstRoot(item.set), item.set);
            // A dictionary held elsewhere is said once for the whole save.
            if (status != kAlreadyLocked || !heldShown)
                ShowWriteStatus(status, str::kMsgCannotSave);
            heldShown = heldShown || status == kAlreadyLocked;
            ok = ok && status == 0;
        }
    } else {
        ok = false;
    }
    if (ok) {
        // The written roots are released with the ones read.
        for (uint32_t i = 0; i < written.GetCount(); ++i) m_list.Add(written.GetAt(i));
        m_busy = false;
        m_modified = false;
    }
    // A failed write keeps the tree as edited and the modified flag, so
    // that the user can try again or discard the changes knowingly.
    if (m_currentRow >= 0) GoToRow(m_currentRow, true, false);
    return ok;
}

CStringDyn CEntryEditor::FillPlaceholders(uint16_t id) const {
    CStringDyn text = m_services.Text(id);
    CStringDyn word("<curword>"), dict("<curdict>");
    if (m_current != nullptr && m_current->Headword() != nullptr && m_current->Headword()->Kind() == CEntryNode::kHeadword) {
        const auto* headword = static_cast<const CHeadwordNode*>(m_current->Headword());
        word = headword->m_root;
        dict = m_services.DictionaryName(headword->m_dictIndex);
    }
    // In the message % stands for the word and # for the dictionary's name. Without a headword the
    // two bracketed defaults are filled in.
    ReplacePlaceholderDyn(text, word, '%');
    ReplacePlaceholderDyn(text, dict, '#');
    return text;
}

void CEntryEditor::EraseEntry() {
    if (!m_editable) {
        m_services.ShowError(str::kMsgCannotDelete);
        return;
    }
    if (m_current == nullptr || m_current->Headword() == nullptr) return;
    const auto* headword = static_cast<const CHeadwordNode*>(m_current->Headword());
    // An entry in its original state cannot be erased. For a changed one the question is about
    // erasing the changes, for other states about deleting the word.
    if (headword->State() == kStateOriginal) {
        m_services.ShowErrorText(FillPlaceholders(str::kMsgFixedPart));
        return;
    }
    const CStringDyn message = FillPlaceholders(
        headword->State() == kStateChanged ? str::kMsgEraseChanges : str::kMsgDeleteWord);
    // A word still being added has no stored record to delete.
    if (m_adding) return;
    if (!m_services.AskYesNoText(message)) return;
    // m_handle is set here: editable without adding means that LockAll succeeded, and it fails
    // without a handle.
    ShowWriteStatus(DeleteRootWord(*m_handle, headword->m_dictIndex, headword->m_root),
                    str::kMsgCannotDelete);
    UnlockAll();
    // After the deletion the word may no longer be found, and the look-up then settles on the
    // nearest headword, which is opened next.
    LookUpAgain();
    EditWord(m_word);
    Notify(kNotifyReopened);
}

bool CEntryEditor::FindWord(const CStringDyn& text, bool nearest) {
    if (m_handle == nullptr) return false;
    CNodeWordArray found = m_handle->FindEntries(text);
    // The next headword is tried first and the previous one only when there is none after the
    // text, as at the end of the list.
    if (found.GetCount() == 0 && !text.IsEmpty() && nearest) {
        CEngineApi3* engine = m_handle->Engine();
        CStringDyn other =
            StrDynFromStr16(engine->NextHeadwordInSet(m_handle->SessionId(), Str16FromStrDyn(text)));
        if (other.IsEmpty())
            other = StrDynFromStr16(engine->PreviousHeadwordInSet(m_handle->SessionId(), Str16FromStrDyn(text)));
        if (!other.IsEmpty()) found = m_handle->FindEntries(other);
    }
    // The first match is taken. When nothing is found, m_word is emptied and the result is false,
    // so the earlier word is not kept.
    m_word = found.GetCount() > 0 ? found.GetAt(0) : CNodeWord();
    m_ref.pair = 0;
    m_ref.trans = 0;
    m_wordText = m_word.IsEmpty() ? CStringDyn() : WordOfRef();
    return !m_word.IsEmpty();
}

void CEntryEditor::LookUpAgain() {
    // The word was just written: finding it only selects it.
    (void)FindWord(m_wordText);
    if (m_handle != nullptr) m_services.ShowTableStatus(m_handle->Engine()->TakeError(m_handle->SessionId()));
}

void CEntryEditor::ShowWriteStatus(int32_t status, uint16_t heldElsewhere) {
    if (status == kAlreadyLocked)
        m_services.ShowError(heldElsewhere);
    else
        m_services.ShowTableStatus(status);
}

void CEntryEditor::ReopenAfterSave() {
    if (m_adding) {
        const auto* first = static_cast<const CHeadwordNode*>(m_root.FirstChild());
        // The new word itself is opened again, never its neighbour: when the
        // session's look-up does not reach it (its dictionary is not among
        // those consulted), editing ends with the word written.
        if (!FindWord(first != nullptr ? first->m_root : CStringDyn(), false)) {
            // Opening an empty word replaces the saved tree with a fresh entry, and ReadEntries
            // releases the locks of the saved one on the way.
            Open(CNodeWord(), true);
            Notify(kNotifyDone);
            return;
        }
    } else {
        LookUpAgain();
    }
    EditWord(m_word);
    Notify(kNotifyReopened);
}

void CEntryEditor::Revert() {
    // Reload keeps the word and its mode. EditWord goes through Open, which leaves adding mode and
    // notifies the owner.
    if (m_editable && !m_adding) Reload();
    else EditWord(m_word);
}

bool CEntryEditor::QuerySave(bool ask) {
    // Must come before the test of m_modified, since a change typed in the current row sets the
    // flag only when it is stored.
    CommitRow(false);
    if (!m_modified) return true;
    if (!ask) return false;
    switch (AskYesNoCancel(str::kMsgSaveFirst)) {
    case sv::ret::kYes:
        // An invalid row or a failed write gives false, so the caller stops and the edit stays
        // open.
        return ValidateAll(true) && Save();
    case sv::ret::kNo:
        Revert();
        return true;
    default:
        return false;
    }
}

void CEntryEditor::Accept() {
    // With ask false this only tells whether there is something to save. An unchanged entry ends
    // the edit if it is valid; if not, its first invalid row is selected.
    if (QuerySave(false)) {
        if (ValidateAll(false)) Notify(kNotifyDone);
        return;
    }
    if (!ValidateAll(true)) return;
    // The entry is read again only after it was written: a failed save
    // keeps the edit on screen.
    if (Save()) ReopenAfterSave();
}

void CEntryEditor::Reject() {
    if (!m_modified) {
        // Needed only while the flag is clear, to find out whether the current row holds a change
        // not stored yet.
        CommitRow(false);
        if (!m_modified) {
            Notify(kNotifyDone);
            return;
        }
    }
    if (!AskYesNo(str::kMsgDiscard, true)) return;
    if (m_adding) {
        // The new word is dropped and editing ends, as for an unchanged
        // one: no other entry is opened in its place.
        Open(CNodeWord(), true);
        Notify(kNotifyDone);
    } else {
        Revert();
    }
}

// Saves nothing and asks nothing, so edits must be settled through QuerySave beforehand. The pane
// is read-only afterwards, until a word is opened or reloaded.
void CEntryEditor::Hide() {
    UnlockAll();
    Notify(kNotifyEditing);
    Show(false);
}

// ---- window ----

void CEntryEditor::Paint(const sv::Rectangle& rect) {
    // Every row is drawn as text; the current row's live controls stand
    // over its text, beside its bullet.
    int row = 0;
    for (CEntryNode* n = m_root.FirstChild(); n != nullptr; n = n->NextInOrder(&m_root), ++row) {
        if (row < m_topRow) continue;
        const int32_t y = (row - m_topRow) * m_rowHeight + m_rowOffset;
        // One row of slack is kept on both sides: for a rectangle from 100 to 150 and rows of 26,
        // rows with y from 48 to 176 are drawn. y only grows, so the loop can end here.
        if (y > rect.bottom + m_rowHeight) break;
        if (y + m_rowHeight < rect.top - m_rowHeight) continue;
        WidgetFor(*n)->Draw(*n, *this, y, m_fonts);
    }
}

void CEntryEditor::Resize() {
    ArrangeRows();
    UpdateScrollBar();
    // A smaller pane may no longer show the current row. With m_topRow 0, current row 9 and space
    // for 5 rows, row 4 becomes current.
    if (m_currentRow >= 0) GoToRow(m_currentRow, true, false);
}

void CEntryEditor::MouseButtonDown(const sv::MouseEvent& event) {
    GrabFocus();
    if (!event.IsLeft()) return;
    // With the mouse captured, the release reaches MouseButtonUp even when the pointer has left
    // the pane.
    CaptureMouse();
    // With offset 6 and height 26, y = 70 gives 64 / 26 = 2, the third visible row. Integer
    // division also puts a click slightly above the first row on that row, and GoToRow clamps the
    // rest.
    const int row = m_topRow + (event.GetPosPixel().y - m_rowOffset) / m_rowHeight;
    GoToRow(row, false, true);
}

void CEntryEditor::MouseButtonUp(const sv::MouseEvent& event) {
    ReleaseMouse();
    // A click on a read-only entry tries for the locks again, since whoever held them may have let
    // go.
    if (!m_editable && !m_busy && !m_adding) {
        Reload();
        if (!m_editable) m_services.ShowError(str::kMsgCannotEdit);
    }
    // Computed after the reload, because Refresh sets m_topRow back to 0.
    const int row = m_topRow + (event.GetPosPixel().y - m_rowOffset) / m_rowHeight;
    GoToRow(row, false, true);
}
