#pragma once
// The Specify Inflections dialog: the inflection patterns a word can take,
// the pattern the language would choose listed first, and the forms the
// chosen pattern gives the word. For German it also edits the section
// attributes the forms depend on: a noun's inflection boundary, a verb's
// separable prefix and whether its past participle takes "ge". The entry
// editor runs it for one part-of-speech section and, after OK, takes the
// pattern code and the attribute list back.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "app/XlatorHandle.h"
#include "core/NamedAttrList.h"
#include "platform/sv/Controls.h"
#include "tools/inflections/InflBoundaryCtrl.h"
#include "tools/inflections/InflPatterns.h"

inline constexpr int32_t kHelpSpecifyInflections = hlp::kSpecifyInflections;

class CSpecifyInflectionsDlg : public CModalDlgBase {
public:
    // The patterns come from the translator's source-language tables
    // unless a source is given (which the dialog does not own).
    CSpecifyInflectionsDlg(sv::Window* parent, uint16_t resourceId, const CXlatorHandle& translator,
                           const CStringDyn& root, int32_t pofs, int32_t gender, uint8_t code,
                           const CNamedAttrList& attrs, CInflPatternSource* source = nullptr);
    ~CSpecifyInflectionsDlg() override;

    // Runs the dialog; true after OK.
    [[nodiscard]] bool Run();
    uint8_t GetPatternCode() const { return m_code; }
    const CNamedAttrList& GetAttributes() const { return m_attrs; }

    // Whether the list shows each pattern's code (the DEVELOP run mode);
    // tests set it, otherwise the command line decides.
    static void SetShowCodes(std::optional<bool> show);

    bool ShowsPluralBoundary() const { return m_showBoundary; }
    bool ShowsSeparablePrefix() const { return m_showSeparable; }
    const CInflPatternArray& Patterns() const { return m_patterns; }
    int32_t SelectedEntry() const { return m_selected; }
    sv::ListBox& PatternList() { return m_list; }
    sv::FixedText& FormsText() { return m_forms; }
    sv::FixedText& RootText() { return m_rootLabel; }
    CInflBoundaryCtrl& BoundaryCtrl() { return m_boundary; }
    CInflBoundaryCtrl& SeparableCtrl() { return m_separable; }
    sv::PushButton& ArrowButton(int which); // a boundary arrow button
    sv::RadioButton& GeButton(int which);   // a 'ge' option button
    sv::GroupBox& BoundaryGroup() { return m_boundaryGroup; }
    sv::GroupBox& SeparableGroup() { return m_separableGroup; }
    sv::GroupBox& GeGroup() { return m_geGroup; }
    sv::PushButton& OkButton() { return m_ok; }
    sv::PushButton& CancelButton() { return m_cancel; }

    void OnOK();
    void OnCancel();
    void OnPatternSelect();
    void OnPatternDoubleClick();
    void OnArrowButton(int which);
    void OnBoundaryMoved(CInflBoundaryCtrl* control);
    void OnGeOption(int which);

private:
    void Arrange();
    void ShowInflectionText(int32_t index);
    void ShowPluralBoundary();
    void StorePluralBoundary();
    void ShowSeparablePrefix();
    void StoreSeparablePrefix();
    void ShowGeOption();
    void StoreGeOption();
    CStringDyn TablePrefix() const;

    CXlatorHandle m_translator;
    std::unique_ptr<CTranslatorInflPatterns> m_ownSource;
    CInflPatternSource* m_source;
    CInflPatternArray m_patterns;
    bool m_showBoundary = false;
    bool m_showSeparable = false;
    CStringDyn m_root;
    int32_t m_pofs;
    int32_t m_gender;
    uint8_t m_code;
    CNamedAttrList m_attrs;
    TInflPattern m_chosen;
    int32_t m_selected = 0;

    sv::FixedText m_patternLabel;
    sv::ListBox m_list;
    sv::FixedText m_rootLabel;
    sv::FixedText m_forms;
    sv::GroupBox m_boundaryGroup;
    CInflBoundaryCtrl m_boundary;
    sv::PushButton m_boundaryLeft;
    sv::PushButton m_boundaryRight;
    sv::GroupBox m_separableGroup;
    CInflBoundaryCtrl m_separable;
    sv::PushButton m_separableLeft;
    sv::PushButton m_separableRight;
    sv::GroupBox m_geGroup;
    sv::RadioButton m_geDefault;
    sv::RadioButton m_geSuppress;
    sv::RadioButton m_geForce;
    sv::PushButton m_ok;
    sv::PushButton m_cancel;
    sv::PushButton m_help;
    CDlgLayout m_layout;
};
