/*
 * Shows the manager's language pairs and keeps the one chosen. A derived dialog's constructor
 * comes first, may narrow the pairs with FilterSource, and then calls ShowPairs, which fills the
 * radio buttons or the list and places the controls. Clicks and list selections go through
 * SelectPair, which records the index with its two languages, and GetTranslator later opens that
 * index. An index has meaning only under the filter it was chosen with, so the filter comes before
 * ShowPairs and is set again before opening.
 */
#include "project/PairChoiceDlg.h"

#include <algorithm>

#include "app/BusyPointer.h"
#include "app/Messages.h"
#include "app/XlatorManager.h"
#include "lang/XlatorRegistry.h"

namespace {
constexpr int32_t kMargin = 12;
constexpr int32_t kButtonWidth = 110;
constexpr int32_t kButtonHeight = 26;
// Room beside a button's text, as the dialogs' measured buttons keep.
constexpr int32_t kButtonTextMargins = 32;
} // namespace

// The list of buttons needs at least two entries, because the first is wired as OK and default and
// the second as Cancel. Further ones get their handlers from the derived class, through Button(i).
CPairChoiceDlg::CPairChoiceDlg(sv::Window* parent, uint16_t resourceId, CXlatorManager& manager,
                               const TControls& ids)
    : CModalDlgBase(parent, resourceId), m_manager(manager) {
    for (size_t i = 0; i < ids.buttons.size(); ++i) {
        const uint16_t id = ids.buttons[i];
        // The help button goes into the same vector, so positions there still match ids.buttons.
        if (id == ids.help)
            m_buttons.push_back(std::make_unique<sv::HelpButton>(this, id));
        else
            m_buttons.push_back(std::make_unique<sv::PushButton>(this, id));
    }
    m_radio1 = std::make_unique<sv::RadioButton>(this, ids.radio1);
    m_radio2 = std::make_unique<sv::RadioButton>(this, ids.radio2);
    m_label = std::make_unique<sv::FixedText>(this, ids.label);
    m_list = std::make_unique<sv::ListBox>(this, ids.list);
    m_group = std::make_unique<sv::GroupBox>(this, ids.group);

    m_buttons[0]->SetClickHdl([this](sv::Window*) { EndDialog(sv::ret::kOk); });
    SetDefaultButton(m_buttons[0].get());
    m_buttons[1]->SetClickHdl([this](sv::Window*) { EndDialog(sv::ret::kCancel); });
    m_radio1->SetClickHdl([this](sv::Window*) { SelectPair(0); });
    m_radio2->SetClickHdl([this](sv::Window*) { SelectPair(1); });
    m_list->SetSelectHdl([this](sv::Window*) {
        // The position is checked against m_listPairs, so with an empty list no position leads to
        // a pair.
        const uint16_t pos = m_list->GetSelectEntryPos();
        if (pos < m_listPairs.size())
            SelectPair(m_listPairs[pos]);
    });
    m_list->SetDoubleClickHdl([this](sv::Window*) {
        const uint16_t pos = m_list->GetSelectEntryPos();
        if (pos < m_listPairs.size()) {
            // The pair is stored before the dialog ends, so the caller finds the double-clicked
            // entry.
            SelectPair(m_listPairs[pos]);
            EndDialog(sv::ret::kOk);
        }
    });
}

// Only negative indexes are turned away here; the upper limit is the caller's to keep. The
// languages are read at once, under the filter in force.
void CPairChoiceDlg::SelectPair(int32_t i) {
    if (i < 0)
        return;
    m_pair = i;
    m_source = m_manager.PairSource(i);
    m_target = m_manager.PairTarget(i);
}

// The reset stays in the registry after the count, so this belongs before FilterSource, not after
// it.
int32_t CPairChoiceDlg::CountAllPairs(CXlatorManager& manager) {
    // Every pair counts, whatever an earlier look-up left in the filters.
    if (CXlatorRegistryBase* registry = manager.Registry())
        registry->ResetFilters();
    return manager.CountPairs();
}

void CPairChoiceDlg::FilterSource(int32_t language) {
    m_sourceFilter = language;
    if (CXlatorRegistryBase* registry = m_manager.Registry()) {
        // Reset first, so that no other filter left in the registry narrows the result further.
        registry->ResetFilters();
        registry->SetSourceFilter(uint16_t(language));
    }
    (void)m_manager.CountPairs(); // the manager's pairs are now the filtered ones
}

CXlatorHandle CPairChoiceDlg::GetTranslator() {
    CBusyPointer wait(this, false);
    // The chosen index counts among the filtered pairs, whatever reset the
    // registry's filters since the list was shown.
    if (m_sourceFilter != 0)
        FilterSource(m_sourceFilter);
    // With three pairs left by the filter, index 1 is the second of those three, not the second of
    // all pairs.
    return m_manager.OpenPair(m_pair);
}

// Entries are added without clearing the list or m_listPairs, so this is for one call per dialog.
// The radio form reads pairs 0 and 1 and needs both to exist.
void CPairChoiceDlg::ShowPairs(bool radioForm, bool titlesWithEngine) {
    m_radioForm = radioForm;
    const int32_t count = m_manager.CountPairs();
    if (radioForm) {
        m_radio1->SetText(StrDynToString(m_manager.PairTitle(0, false)));
        m_radio2->SetText(StrDynToString(m_manager.PairTitle(1, false)));
        m_radio1->Check(true);
        m_list->Hide();
        m_label->Hide();
        m_radio1->Show();
        m_radio2->Show();
        m_group->Show();
        // Set directly, so the stored pair agrees with the checked button even if the user clicks
        // nothing.
        SelectPair(0);
    } else {
        for (int32_t i = 0; i < count; ++i) {
            // The entry and its index are added in step; the handlers rely on equal positions in
            // both.
            m_list->InsertEntry(StrDynToString(m_manager.PairTitle(i, titlesWithEngine)));
            m_listPairs.push_back(i);
        }
        m_radio1->Hide();
        m_radio2->Hide();
        m_group->Hide();
        m_label->Show();
        m_list->Show();
        // Without pairs nothing is selected and both languages stay at -1.
        if (!m_listPairs.empty()) {
            m_list->SelectEntryPos(0);
            SelectPair(m_listPairs.front());
        }
    }
    // Placing measures the titles, so it has to follow the filling above.
    Place();
    // The keyboard starts on the choice: typing a pair's name selects it
    // and Return takes it with the default button.
    if (radioForm)
        (m_pair == 1 ? m_radio2 : m_radio1)->GrabFocus();
    else
        m_list->GrabFocus();
}

void CPairChoiceDlg::Place() {
    int32_t contentWidth = 0;
    int32_t contentBottom = kMargin;
    const int32_t lineHeight = std::max(16, m_list->GetTextSize("!").height);
    if (m_radioForm) {
        const int32_t w = std::max({m_radio1->GetTextSize(m_radio1->GetText()).width,
                                    m_radio2->GetTextSize(m_radio2->GetText()).width, 120}) +
                          38;
        // The group is three rows high and its top row stays free of buttons. With a line height
        // of 16 a row is 24, the buttons sit at 36 and 60, and the group ends at 92.
        const int32_t radioHeight = lineHeight + 8;
        m_group->SetPosSizePixel({kMargin, kMargin}, {w + 16, 3 * radioHeight + 8});
        m_radio1->SetPosSizePixel({kMargin + 12, kMargin + radioHeight}, {w, radioHeight});
        m_radio2->SetPosSizePixel({kMargin + 12, kMargin + 2 * radioHeight}, {w, radioHeight});
        contentWidth = w + 16;
        contentBottom = kMargin + 3 * radioHeight + 8;
    } else {
        int32_t widest = m_label->GetTextSize(m_label->GetText()).width;
        for (uint16_t i = 0; i < m_list->GetEntryCount(); ++i)
            widest = std::max(widest, m_list->GetTextSize(m_list->GetEntry(i)).width + 40);
        const int32_t labelHeight = lineHeight + 4;
        m_label->SetPosSizePixel({kMargin, kMargin}, {widest, labelHeight});
        // The list is six lines high however many pairs there are.
        const int32_t lines = 6;
        m_list->SetPosSizePixel({kMargin, kMargin + labelHeight + 4}, {widest, lines * lineHeight + 4});
        contentWidth = widest;
        contentBottom = kMargin + labelHeight + 4 + lines * lineHeight + 4;
    }
    // The buttons share one width, wide enough for the longest text
    // ("Quick Translate") with the margins a push button keeps.
    int32_t buttonWidth = kButtonWidth;
    for (auto& b : m_buttons)
        buttonWidth = std::max(buttonWidth, b->GetTextSize(b->GetText()).width + kButtonTextMargins);
    const int32_t buttonsX = kMargin + contentWidth + kMargin;
    int32_t y = kMargin;
    for (auto& b : m_buttons) {
        b->SetPosSizePixel({buttonsX, y}, {buttonWidth, kButtonHeight});
        y += kButtonHeight + 6;
    }
    // y already lies one gap below the last button. Four buttons give 12 + 4 * 32 = 140, more than
    // a list ending at 136, so the height is 140 + 12 = 152.
    SetOutputSizePixel({buttonsX + buttonWidth + kMargin, std::max(contentBottom, y) + kMargin});
}
