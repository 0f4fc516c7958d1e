#pragma once
// The Phrase Wizard: a phrase-template editor with a search box, a phrase
// list and three pages (Template, Description, Linguistics). The Template
// page shows a source and a target pattern as rows of phrase elements, each
// a part of speech with an edit field. The dialog shows one fixed example
// and builds no phrase: Accept, which would have nothing to accept, is
// disabled; Reject closes the dialog and changes nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/DlgLayout.h"
#include "app/HoverHelp.h"
#include "app/TabDlg.h"
#include "platform/sv/Controls.h"

// An element's edit field: typing changes nothing else.
class CPhraseRowEdit : public sv::Edit {
public:
    CPhraseRowEdit(sv::Window* parent, int32_t kind) : sv::Edit(parent, 0), m_kind(kind) {}
    int32_t Kind() const { return m_kind; }
    void Modify() override {}

private:
    int32_t m_kind;
};

struct TPhraseRow {
    // 1 text only, 2 Noun, 3 Verb, 4 Adjective, 5 Adverb, 6 Particle.
    int32_t kind = 0;
    std::unique_ptr<sv::FixedText> label;
    std::unique_ptr<CPhraseRowEdit> edit; // none for a text-only row
};

// The rows of one pattern, laid out inside their group box.
class CPhraseRowForm {
public:
    enum : int32_t { kText = 1, kNoun = 2, kVerb, kAdjective, kAdverb, kParticle };

    CPhraseRowForm(sv::Window* dialog, sv::Window* container);

    // A row of a part of speech; its label is the kind's name (empty for a
    // kind outside Noun to Particle).
    void AddRow(int32_t kind);
    // A text-only row.
    void AddText(const sv::String& text);
    void Arrange();
    void Clear();
    void Show(bool show);

    size_t RowCount() const { return m_rows.size(); }
    const TPhraseRow& Row(size_t i) const { return m_rows[i]; }

private:
    sv::Window* m_dialog;
    sv::Window* m_container;
    CDlgLayout m_layout;
    std::vector<TPhraseRow> m_rows;
};

class CPhraseWizardDlg;

// A sunken frame drawn around a group of controls.
class CPhraseFrame : public sv::Control {
public:
    CPhraseFrame(sv::Window* parent, uint16_t resourceId);
    void Paint(const sv::Rectangle& rect) override;
};

// A page of the wizard: its controls laid out in the tab frame.
class CPhrasePage : public CTabPage {
public:
    CPhrasePage(CPhraseWizardDlg* dialog, int16_t pageId, sv::Window* label, sv::Window* field,
                std::vector<sv::Window*> below);
    void Arrange() override;

protected:
    CPhraseWizardDlg* m_wizard;
    sv::Window* m_label;
    sv::Window* m_field;
    std::vector<sv::Window*> m_below;
};

class CTemplatePage : public CPhrasePage {
public:
    CTemplatePage(CPhraseWizardDlg* dialog, sv::Window* label, sv::Window* field, sv::Window* source,
                  sv::Window* target, CPhraseRowForm* sourceForm, CPhraseRowForm* targetForm);
    void Arrange() override;
    void Show() override;
    void Hide() override;

private:
    CPhraseRowForm* m_sourceForm;
    CPhraseRowForm* m_targetForm;
};

class CPhraseWizardDlg : public CTabDlgBase {
public:
    enum : int16_t { kTemplatePage = 0, kDescriptionPage = 1, kLinguisticsPage = 2 };

    CPhraseWizardDlg(sv::Window* parent, uint16_t resourceId);
    ~CPhraseWizardDlg() override;

    CTabControl& TemplateTab() { return m_templateTab; }
    CTabControl& DescriptionTab() { return m_descriptionTab; }
    CTabControl& LinguisticsTab() { return m_linguisticsTab; }
    sv::PushButton& AcceptButton() { return m_accept; }
    sv::PushButton& RejectButton() { return m_reject; }
    CPhraseRowForm& SourceForm() { return m_sourceForm; }
    CPhraseRowForm& TargetForm() { return m_targetForm; }
    sv::ComboBox& TemplatePattern() { return m_templatePattern; }
    sv::ListBox& DescriptionPattern() { return m_descriptionPattern; }
    sv::ComboBox& LinguisticsPattern() { return m_linguisticsPattern; }
    sv::ComboBox& SearchBox() { return m_search; }
    sv::ListBox& PhraseList() { return m_phrases; }

private:
    void ArrangeDialog();

    CBitmapButton m_switch;
    CBitmapButton m_edit;
    CBitmapButton m_add;
    CBitmapButton m_delete;
    CBitmapButton m_help;
    // Made before the controls it frames, so that it stands behind them.
    CPhraseFrame m_frame;
    sv::FixedText m_searchLabel;
    sv::ComboBox m_search;
    sv::FixedText m_phrasesLabel;
    sv::ListBox m_phrases;
    sv::OKButton m_accept;
    sv::CancelButton m_reject;
    CTabControl m_templateTab;
    CTabControl m_descriptionTab;
    CTabControl m_linguisticsTab;
    sv::FixedText m_templateLabel;
    sv::ComboBox m_templatePattern;
    sv::GroupBox m_sourceBox;
    sv::GroupBox m_targetBox;
    sv::FixedText m_descriptionLabel;
    sv::ListBox m_descriptionPattern;
    sv::Control m_descriptionArea;
    sv::FixedText m_linguisticsLabel;
    sv::ComboBox m_linguisticsPattern;
    sv::Control m_linguisticsArea;
    CPhraseRowForm m_sourceForm;
    CPhraseRowForm m_targetForm;
    CTemplatePage m_templatePage;
    CPhrasePage m_descriptionPage;
    CPhrasePage m_linguisticsPage;
};
