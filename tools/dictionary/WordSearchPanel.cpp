/*
 * Keeps a search field, a headword list and the current word in m_current in step, and tells the
 * owner through one callback when the word is to be looked up. Keys only restart a timer; when it
 * runs out the list follows the field, and the owner hears of it if the word changed. A history
 * choice or a click in the list stops that timer and reports at once, while SetSearchText moves
 * everything silently. SetTranslator has to run before use, as it connects the list to its
 * translator and scroll bar and the frame to Arrange.
 */
#include "tools/dictionary/WordSearchPanel.h"

#include <algorithm>

#include "app/Messages.h"
#include "app/ModalDlgBase.h"
#include "platform/sv/Resource.h"

namespace {

constexpr int32_t kMargin = 6;
constexpr int32_t kGap = 4;

// A key that changes the field's text: a typed character, Backspace,
// Delete, a paste, or the field's Undo and Redo.
bool ChangesText(const sv::KeyEvent& e) {
    if (e.IsMod1() || e.IsMod2()) {
        const uint16_t code = e.GetCode();
        // Letter key codes are taken to run on from kA, so V is kA + 21, Y kA + 24 and Z kA + 25.
        return e.IsMod1() && !e.IsMod2() &&
               (code == sv::key::kA + ('v' - 'a') || code == sv::key::kA + ('z' - 'a') ||
                code == sv::key::kA + ('y' - 'a'));
    }
    return e.GetCharCode() != 0 || e.GetCode() == sv::key::kBackspace || e.GetCode() == sv::key::kDelete;
}

sv::Size ButtonSize(sv::Window* button) {
    const sv::Size text = button->GetTextSize(button->GetText());
    return {std::max<int32_t>(64, text.width + 32), text.height + 10};
}

} // namespace

CSearchCombo::CSearchCombo(sv::Window* parent, uint16_t resourceId, std::function<void()> typed)
    : CAccentCombo(parent, resourceId), m_typed(std::move(typed)) {}

void CSearchCombo::KeyInput(const sv::KeyEvent& event) {
    // The base class handles the key first, so the field already holds the new text when m_typed
    // runs.
    CAccentCombo::KeyInput(event);
    if (ChangesText(event) && m_typed)
        m_typed();
}

CSearchFrame::CSearchFrame(sv::Window* parent, uint16_t resourceId) : sv::Control(parent, resourceId) {}

void CSearchFrame::Resize() {
    if (m_resized)
        m_resized();
}

CWordSearchPanel::CWordSearchPanel(sv::Window* parent, const CStringDyn& initialText, const TSearchPanelIds& ids)
    : sv::FixedText(parent, ids.label) {
    // The panel itself is the label; the other seven windows are made on parent beside it, not
    // inside it, so moving or hiding the panel does not carry them along.
    m_frame = std::make_unique<CSearchFrame>(parent, ids.frame);
    m_field = std::make_unique<CSearchCombo>(parent, ids.field, [this] { OnFieldModified(); });
    m_listLabel = std::make_unique<sv::FixedText>(parent, ids.listLabel);
    m_list = std::make_unique<CWordListView>(parent, ids.list);
    m_scrollBar = std::make_unique<sv::ScrollBar>(parent, ids.scrollBar, false);
    m_accept = std::make_unique<sv::PushButton>(parent, ids.accept);
    m_reject = std::make_unique<sv::PushButton>(parent, ids.reject);
    if (ids.resource != 0) {
        // Texts from the resource that defines the children.
        const std::pair<sv::Window*, uint16_t> texts[] = {
            {this, ids.label}, {m_listLabel.get(), ids.listLabel}, {m_accept.get(), ids.accept}, {m_reject.get(), ids.reject}};
        for (const auto& [window, id] : texts)
            if (const sv::ControlDef* def = sv::FindControl(ids.resource, id))
                window->SetText(def->text);
    }
    SetStdWidth(m_scrollBar.get());
    const sv::Size buttons = ButtonSize(m_accept.get());
    const sv::Size other = ButtonSize(m_reject.get());
    // Both buttons take the larger width and height; Arrange relies on this when it places Reject
    // by the width of Accept.
    const sv::Size common{std::max(buttons.width, other.width), std::max(buttons.height, other.height)};
    m_accept->SetSizePixel(common);
    m_reject->SetSizePixel(common);
    SetSizePixel(GetTextSize(GetText()));
    m_listLabel->SetSizePixel(m_listLabel->GetTextSize(m_listLabel->GetText()));
    m_accept->Hide();
    m_reject->Hide();
    m_field->SetText(StrDynToString(initialText));
    m_field->SetHistorySize(kHistorySize);
    m_field->SetSelectHdl([this](sv::Window*) { OnFieldSelect(); });
    m_list->SetSelectLink([this](CWordListView*) { OnListSelect(); });
    m_list->SetDoubleClickLink([this](CWordListView*) { OnListDoubleClick(); });
    m_typing.SetTimeout(kTypingPauseMs);
    m_typing.SetTimeoutHdl([this] { OnTypingPause(); });
    // The list has no translator yet, so it is first moved to this word in SetTranslator.
    m_current = initialText;
}

CWordSearchPanel::~CWordSearchPanel() {
    // Stopped before anything is released, since its handler reads the field and the list.
    m_typing.Stop();
    // The children go in the reverse order of their making.
    m_reject.reset();
    m_accept.reset();
    m_scrollBar.reset();
    m_list.reset();
    m_listLabel.reset();
    m_field.reset();
    m_frame.reset();
}

void CWordSearchPanel::SetTranslator(const CXlatorHandle* translator) {
    Arrange();
    // Just the pointer is kept, so the handle has to outlive its use here by SetSearchText.
    m_translator = translator;
    m_list->SetTranslator(translator);
    m_list->SetScrollBar(m_scrollBar.get());
    // A word not in the list shows the nearest; nothing else is to do.
    (void)SyncList();
    // From now on a new size of the frame arranges the group.
    m_frame->SetResizeLink([this] { Arrange(); });
}

void CWordSearchPanel::Arrange() {
    if (!m_frame)
        return;
    const sv::Point at = m_frame->GetPosPixel();
    const sv::Size size = m_frame->GetSizePixel();
    // The band is split in half: with the frame at x 0, 400 wide, and a bar 16 wide, the field
    // runs from 6 for 188 pixels, the list from 206 for 172, and the bar starts at 378.
    const int32_t middle = at.x + size.width / 2;
    const int32_t bottom = at.y + size.height - kMargin;
    const sv::Size label = GetSizePixel();
    SetPosPixel({at.x + kMargin, at.y + kMargin});
    const int32_t fieldTop = at.y + kMargin + label.height + kGap;
    const sv::Size button = m_accept->GetSizePixel();
    const int32_t fieldHeight = std::max<int32_t>(m_field->GetSizePixel().height, label.height + 10);
    m_field->SetPosSizePixel({at.x + kMargin, fieldTop}, {std::max<int32_t>(20, middle - kMargin - at.x - kMargin), fieldHeight});
    m_accept->SetPosPixel({at.x + kMargin, bottom - button.height});
    m_reject->SetPosPixel({at.x + kMargin + button.width + kGap, bottom - button.height});

    const sv::Size listLabel = m_listLabel->GetSizePixel();
    m_listLabel->SetPosPixel({middle + kMargin, at.y + kMargin});
    const int32_t listTop = at.y + kMargin + listLabel.height + kGap;
    const int32_t barWidth = m_scrollBar->GetSizePixel().width;
    const int32_t barLeft = at.x + size.width - kMargin - barWidth;
    const int32_t listHeight = std::max<int32_t>(1, bottom - listTop);
    m_list->SetPosSizePixel({middle + kMargin, listTop}, {std::max<int32_t>(1, barLeft - middle - kMargin), listHeight});
    m_scrollBar->SetPosSizePixel({barLeft, listTop}, {barWidth, listHeight});
}

bool CWordSearchPanel::SyncList() {
    const bool found = m_list->SetWord(StringToStrDyn(m_field->GetText()));
    // On a miss the list's nearest headword becomes current; on a hit m_current is left as it was,
    // so a caller that read new text from the field must store it itself.
    if (!found)
        m_current = m_list->CurrentWord();
    return found;
}

void CWordSearchPanel::SetSearchText(const CStringDyn& text, bool clearHistory) {
    const sv::String shown = StrDynToString(text);
    if (clearHistory) {
        m_field->Clear();
        m_field->SetText(shown);
    } else if (m_field->GetText() != shown) {
        // The new text replaces the old as an edit of the field, so that its
        // Undo brings back what the field held (a word pasted over it, or
        // the word a look-up did not find).
        m_field->SetSelection({0, int32_t(m_field->GetText().size())});
        m_field->ReplaceSelection(shown);
    }
    m_field->SetSelection({0, int32_t(shown.size())});
    // Stored before SyncList, which on a miss replaces it with the nearest headword; the other
    // order would lose that word.
    m_current = text;
    // A word not in the list shows the nearest; nothing else is to do.
    (void)SyncList();
    if (m_translator) {
        CStringDyn source, target;
        m_translator->LanguageAccents(source, target);
        m_field->SetAccentSequence(StrDynToString(source));
    }
}

void CWordSearchPanel::Show() {
    Arrange();
    // The frame only gives the band its area: shown, it would cover the
    // labels made before it.
    m_frame->Hide();
    for (sv::Window* w : std::initializer_list<sv::Window*>{this, m_field.get(), m_listLabel.get(),
                                                            m_list.get(), m_scrollBar.get(), m_accept.get(),
                                                            m_reject.get()})
        w->Show();
    // The loop shows the buttons too, so they are hidden again here unless ShowButtons was called
    // last.
    if (!m_buttonsShown) {
        m_accept->Hide();
        m_reject->Hide();
    }
}

void CWordSearchPanel::Hide() {
    for (sv::Window* w : std::initializer_list<sv::Window*>{m_frame.get(), this, m_field.get(), m_listLabel.get(),
                                                            m_list.get(), m_scrollBar.get(), m_accept.get(),
                                                            m_reject.get()})
        w->Hide();
}

void CWordSearchPanel::ShowButtons() {
    m_buttonsShown = true;
    // Accept is what Return presses while the entry editor edits.
    m_accept->SetDefault(true);
    m_accept->Show();
    m_reject->Show();
}

void CWordSearchPanel::HideButtons() {
    m_buttonsShown = false;
    m_accept->Hide();
    m_reject->Hide();
}

// Keys at 0, 100 and 200 ms lead to one OnTypingPause, at about 500 ms.
void CWordSearchPanel::OnFieldModified() { m_typing.Start(); }

void CWordSearchPanel::OnTypingPause() {
    // Kept for the comparison below, as SyncList may overwrite m_current. If the current word is
    // "house" and the typed "housx" has "house" as its nearest headword, nothing is reported.
    const CStringDyn old = m_current;
    if (SyncList())
        m_current = StringToStrDyn(m_field->GetText());
    if (!(m_current == old))
        Report();
}

void CWordSearchPanel::OnFieldSelect() {
    // The work of a pending pause is done here at once, so the timer must not run out afterwards
    // and repeat it.
    m_typing.Stop();
    const sv::String text = m_field->GetText();
    m_field->SetSelection({0, int32_t(text.size())});
    if (SyncList()) {
        m_current = StringToStrDyn(text);
    } else {
        m_field->GrabFocus();
    }
    // Reported even when the word is the same, unlike after a typing pause, so that choosing it
    // again repeats the notice.
    Report();
}

void CWordSearchPanel::OnListSelect() {
    m_typing.Stop();
    m_current = m_list->CurrentWord();
    // The field follows the list here. SetText does not pass through KeyInput, so the typing timer
    // stays stopped.
    m_field->SetText(StrDynToString(m_current));
    Report();
}

void CWordSearchPanel::OnListDoubleClick() {
    m_field->AddToHistory(m_list->CurrentWord());
    OnListSelect();
}

void CWordSearchPanel::Report() {
    if (m_notify)
        m_notify(this);
}

void CWordSearchPanel::CopyFieldSelection() {
    const sv::Selection s = m_field->GetSelection();
    const sv::String text = m_field->GetText();
    // A selection dragged backwards has min above max: {5, 2} in "house" becomes 2 to 5 and copies
    // "use".
    const size_t from = size_t(std::clamp<int32_t>(std::min(s.min, s.max), 0, int32_t(text.size())));
    const size_t to = size_t(std::clamp<int32_t>(std::max(s.min, s.max), 0, int32_t(text.size())));
    sv::clipboard::CopyString(text.substr(from, to - from));
}

void CWordSearchPanel::ClearFieldSelection() {
    sv::String text = m_field->GetText();
    const sv::Selection s = m_field->GetSelection();
    const size_t from = size_t(std::clamp<int32_t>(std::min(s.min, s.max), 0, int32_t(text.size())));
    size_t to = size_t(std::clamp<int32_t>(std::max(s.min, s.max), 0, int32_t(text.size())));
    // In "ab\r\ncd" a caret at 1 removes three characters and leaves "acd"; at 2 it removes the
    // line end and leaves "abcd". At the end of the text the range stays empty.
    if (from == to) {
        // No selection: a line end at the caret, or the character after it
        // together with a line end that follows.
        if (text.compare(from, 2, "\r\n") == 0) {
            to = from + 2;
        } else if (from < text.size()) {
            to = from + 1;
            if (text.compare(to, 2, "\r\n") == 0)
                to += 2;
        }
    }
    // As an edit of the field, which its Undo takes back.
    m_field->SetSelection({int32_t(from), int32_t(to)});
    m_field->ReplaceSelection(sv::String());
    m_field->SetSelection({int32_t(from), int32_t(from)});
}
