#pragma once
// The search band of the dictionary tools: a search field with a history
// of earlier words beside the list of the dictionary's headwords around
// the word. Typing moves the list once the typing pauses; choosing a word
// in the list or the history reports it to the owner, which looks it up.
// The band's Accept and Reject buttons are hidden unless the owner shows
// them.

#include <cstdint>
#include <functional>

#include "app/HoverHelp.h"
#include "app/XlatorHandle.h"
#include "core/StringDyn.h"
#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "tools/dictionary/WordListView.h"

// The ids of the band's controls, children of the owner window: the two
// labels, the search field, the list, its bar and the two buttons.
struct TWordSearchIds {
    uint16_t label = 17, field = 18, listLabel = 19, list = 20, bar = 21, accept = 9, reject = 10;
};

// The search field: a history combo that says when a key was typed into it.
class CSearchCombo : public CAccentCombo {
public:
    using CAccentCombo::CAccentCombo;
    void SetTypedLink(std::function<void()> link) { m_typed = std::move(link); }
    void KeyInput(const sv::KeyEvent& event) override;

private:
    std::function<void()> m_typed;
};

class CWordSearchPanel {
public:
    // How long typing must pause before the list follows it.
    static constexpr uint32_t kTypingPauseMs = 300;
    static constexpr uint16_t kHistorySize = 20;

    CWordSearchPanel(sv::Window* parent, const CStringDyn& initialText,
                     const TWordSearchIds& ids = TWordSearchIds());

    void SetTranslator(const CXlatorHandle* translator);
    // Called whenever the current word is reported.
    void SetNotify(std::function<void(CWordSearchPanel&)> notify) { m_notify = std::move(notify); }
    // Writes the text into the field (emptying the history when asked),
    // moves the list to it and makes it current; nothing is reported.
    void SetSearchText(const CStringDyn& text, bool clearHistory);
    CStringDyn CurrentWord() const { return m_current; }
    // Places the band in a rectangle of the parent: the field on the left
    // half, the list with its bar on the right.
    void Arrange(const sv::Rectangle& area);
    void Show();
    void Hide();
    void ShowButtons();
    void HideButtons();

    // The field's select event: a history entry chosen, or Return.
    void OnFieldSelect();
    // What typing does once it pauses.
    void OnTypingPaused();

    CSearchCombo& Field() { return m_field; }
    CWordListView& List() { return m_list; }
    sv::ScrollBar& Bar() { return m_bar; }
    sv::PushButton& AcceptButton() { return m_accept; }
    sv::PushButton& RejectButton() { return m_reject; }
    sv::Timer& TypingTimer() { return m_typing; }

private:
    // Moves the list to the field's text; true when the text has entries.
    bool SyncList();
    void OnListSelect();
    void Report();

    sv::FixedText m_label;
    CSearchCombo m_field;
    sv::FixedText m_listLabel;
    CWordListView m_list;
    sv::ScrollBar m_bar;
    sv::PushButton m_accept;
    sv::PushButton m_reject;
    sv::Timer m_typing;
    const CXlatorHandle* m_translator = nullptr;
    CStringDyn m_current;
    bool m_buttonsShown = false;
    bool m_setting = false;
    std::function<void(CWordSearchPanel&)> m_notify;
};
