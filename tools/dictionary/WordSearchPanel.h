#pragma once
// The word search band of the dictionary tools: a search field with a
// history of earlier words beside the list of the dictionary's headwords
// around the word, and the Accept and Reject buttons of the entry editor,
// hidden unless the owner shows them. Whenever the current word changes the
// panel tells its owner, which looks the word up. Typing is handled once it
// pauses: each key starts the typing timer again, and the list follows the
// field when it runs out.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/HoverHelp.h"
#include "app/XlatorHandle.h"
#include "core/StringDyn.h"
#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "tools/dictionary/WordListView.h"

class CWordSearchPanel;

// The search field: an accent combo box whose typing keys start the
// panel's typing timer.
class CSearchCombo : public CAccentCombo {
public:
    CSearchCombo(sv::Window* parent, uint16_t resourceId, std::function<void()> typed);
    void KeyInput(const sv::KeyEvent& event) override;

private:
    std::function<void()> m_typed;
};

// The band's area, never shown itself; a new size arranges the group again.
class CSearchFrame : public sv::Control {
public:
    CSearchFrame(sv::Window* parent, uint16_t resourceId);
    void SetResizeLink(std::function<void()> resized) { m_resized = std::move(resized); }
    void Resize() override;

private:
    std::function<void()> m_resized;
};

// Resource ids of the panel's eight children, in the order of construction,
// and the resource that defines them when the parent window is not made from
// it (a document window); 0 for the parent's own.
struct TSearchPanelIds {
    uint16_t frame;
    uint16_t label;
    uint16_t field;
    uint16_t listLabel;
    uint16_t list;
    uint16_t scrollBar;
    uint16_t accept;
    uint16_t reject;
    uint16_t resource = 0;
};

class CWordSearchPanel : public sv::FixedText {
public:
    using Notify = std::function<void(CWordSearchPanel*)>;
    static constexpr uint16_t kHistorySize = 20;
    // How long typing must pause before the list follows the field.
    static constexpr uint32_t kTypingPauseMs = 300;

    CWordSearchPanel(sv::Window* parent, const CStringDyn& initialText, const TSearchPanelIds& ids);
    ~CWordSearchPanel() override;

    void SetTranslator(const CXlatorHandle* translator);
    void SetNotify(Notify notify) { m_notify = std::move(notify); }
    // Writes the text into the field, selected whole, makes it the current
    // word and moves the list to it; the field's accent key then cycles
    // through the source language's accents. Nothing is reported. Without
    // clearing the history the text is an edit the field's Undo takes back.
    void SetSearchText(const CStringDyn& text, bool clearHistory);
    CStringDyn CurrentWord() const { return m_current; }

    void Show();
    void Hide();
    void ShowButtons();
    void HideButtons();
    bool ButtonsShown() const { return m_buttonsShown; }
    // Places the group inside the frame.
    void Arrange();

    // Moves the list to the field's text; false when it has no entries (the
    // nearest headword then becomes the list's current word).
    bool SyncList();

    // The field's events: a typed key (the list follows after the pause), a
    // history entry chosen or the owner's Return.
    void OnFieldModified();
    void OnTypingPause();
    void OnFieldSelect();
    // The field's Copy and Clear: Copy puts the selected text on the
    // clipboard; Clear removes the selection, or without one the character
    // after the caret (a line end that follows it, or stands there, whole).
    void CopyFieldSelection();
    void ClearFieldSelection();

    CSearchCombo& Field() { return *m_field; }
    CWordListView& List() { return *m_list; }
    sv::ScrollBar& ScrollBar() { return *m_scrollBar; }
    sv::PushButton& AcceptButton() { return *m_accept; }
    sv::PushButton& RejectButton() { return *m_reject; }
    CSearchFrame& Frame() { return *m_frame; }
    sv::FixedText& ListLabel() { return *m_listLabel; }
    sv::Timer& TypingTimer() { return m_typing; }

private:
    void OnListSelect();
    void OnListDoubleClick();
    void Report();

    std::unique_ptr<CSearchFrame> m_frame;
    std::unique_ptr<CSearchCombo> m_field;
    std::unique_ptr<sv::FixedText> m_listLabel;
    std::unique_ptr<CWordListView> m_list;
    std::unique_ptr<sv::ScrollBar> m_scrollBar;
    std::unique_ptr<sv::PushButton> m_accept;
    std::unique_ptr<sv::PushButton> m_reject;
    CStringDyn m_current;
    bool m_buttonsShown = false;
    const CXlatorHandle* m_translator = nullptr;
    Notify m_notify;
    sv::Timer m_typing;
};
