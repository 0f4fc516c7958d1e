#include "tools/dictionary/WordSearchPanel.h"

#include <algorithm>
#include <utility>

#include "app/Messages.h"

void CSearchCombo::KeyInput(const sv::KeyEvent& event) {
    CAccentCombo::KeyInput(event);
    if (m_typed)
        m_typed();
}

CWordSearchPanel::CWordSearchPanel(sv::Window* parent, const CStringDyn& initialText, const TWordSearchIds& ids)
    : m_label(parent, ids.label), m_field(parent, ids.field), m_listLabel(parent, ids.listLabel),
      m_list(parent, ids.list), m_bar(parent, ids.bar, false), m_accept(parent, ids.accept),
      m_reject(parent, ids.reject) {
    // The owner's resource names the controls; a window without one gets
    // the band's own words.
    const std::pair<sv::Window*, const char*> kDefaults[] = {
        {&m_label, "Search:"}, {&m_listLabel, "Root Words:"}, {&m_accept, "Accept"}, {&m_reject, "Reject"}};
    for (const auto& [control, text] : kDefaults)
        if (control->GetText().empty())
            control->SetText(text);
    HideButtons();
    m_field.SetHistorySize(kHistorySize);
    m_field.SetText(StrDynToString(initialText));
    m_current = initialText;
    m_typing.SetTimeout(kTypingPauseMs);
    m_typing.SetTimeoutHdl([this] {
        m_typing.Stop();
        OnTypingPaused();
    });
    // Typing waits for a pause; a burst of keys is handled once.
    m_field.SetTypedLink([this] {
        if (!m_setting)
            m_typing.Start();
    });
    m_field.SetSelectHdl([this](sv::Window*) {
        if (!m_setting)
            OnFieldSelect();
    });
    m_list.SetSelectLink([this] { OnListSelect(); });
    m_list.SetDoubleClickLink([this] {
        m_field.AddToHistory(m_list.CurrentWord());
        OnListSelect();
    });
}

void CWordSearchPanel::SetTranslator(const CXlatorHandle* translator) {
    m_translator = translator;
    m_list.SetTranslator(translator);
    m_list.SetScrollBar(&m_bar);
    (void)SyncList();
}

bool CWordSearchPanel::SyncList() {
    const bool found = m_list.SetWord(StringToStrDyn(m_field.GetText()));
    if (!found)
        m_current = m_list.CurrentWord();
    return found;
}

void CWordSearchPanel::SetSearchText(const CStringDyn& text, bool clearHistory) {
    m_setting = true;
    if (clearHistory)
        m_field.Clear();
    m_field.SetText(StrDynToString(text));
    m_field.SetSelection(sv::Selection{0, int32_t(text.Length())});
    m_setting = false;
    m_current = text;
    (void)SyncList();
    if (m_translator != nullptr) {
        CStringDyn source, target;
        m_translator->LanguageAccents(source, target);
        m_field.SetAccentSequence(StrDynToString(source));
    }
}

void CWordSearchPanel::OnTypingPaused() {
    const CStringDyn old = m_current;
    if (SyncList())
        m_current = StringToStrDyn(m_field.GetText());
    if (!(m_current == old))
        Report();
}

void CWordSearchPanel::OnFieldSelect() {
    const sv::String text = m_field.GetText();
    m_field.SetSelection(sv::Selection{0, int32_t(text.size())});
    if (SyncList()) {
        m_current = StringToStrDyn(text);
    } else {
        m_field.GrabFocus();
    }
    Report();
}

void CWordSearchPanel::OnListSelect() {
    m_setting = true;
    m_field.SetText(StrDynToString(m_list.CurrentWord()));
    m_setting = false;
    m_current = m_list.CurrentWord();
    Report();
}

void CWordSearchPanel::Report() {
    if (m_notify)
        m_notify(*this);
}

void CWordSearchPanel::Arrange(const sv::Rectangle& area) {
    const int32_t width = area.right - area.left + 1;
    const int32_t height = area.bottom - area.top + 1;
    const int32_t middle = area.left + width / 2;
    const int32_t line = std::max(m_label.GetTextSize(sv::String("Xg")).height, 12);
    const int32_t barWidth = 16;
    m_label.SetPosSizePixel({area.left + 4, area.top + 4}, {middle - area.left - 8, line});
    m_field.SetPosSizePixel({area.left + 4, area.top + 8 + line}, {middle - area.left - 8, line + 10});
    m_accept.SetPosSizePixel({area.left + 4, area.bottom - line - 12}, {80, line + 10});
    m_reject.SetPosSizePixel({area.left + 88, area.bottom - line - 12}, {80, line + 10});
    m_listLabel.SetPosSizePixel({middle + 4, area.top + 4}, {area.right - middle - 8, line});
    const int32_t listTop = area.top + 8 + line;
    const int32_t listHeight = std::max(height - line - 12, line);
    m_list.SetPosSizePixel({middle + 4, listTop}, {area.right - middle - 8 - barWidth, listHeight});
    m_bar.SetPosSizePixel({area.right - 4 - barWidth, listTop}, {barWidth, listHeight});
}

void CWordSearchPanel::Show() {
    for (sv::Window* w : std::initializer_list<sv::Window*>{&m_label, &m_field, &m_listLabel, &m_list, &m_bar})
        w->Show();
    m_accept.Show(m_buttonsShown);
    m_reject.Show(m_buttonsShown);
}

void CWordSearchPanel::Hide() {
    for (sv::Window* w : std::initializer_list<sv::Window*>{&m_label, &m_field, &m_listLabel, &m_list, &m_bar,
                                                            &m_accept, &m_reject})
        w->Hide();
}

void CWordSearchPanel::ShowButtons() {
    m_buttonsShown = true;
    m_accept.Show();
    m_reject.Show();
}

void CWordSearchPanel::HideButtons() {
    m_buttonsShown = false;
    m_accept.Hide();
    m_reject.Hide();
}
