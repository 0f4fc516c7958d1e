#pragma once
// The rule editor: the document window in which a linguist reads, writes,
// stores and compiles the rule sets of one language pair's rules store. It
// shows one rule set at a time (its text, its keys, its stage and its
// procedure kind) and keeps that rule set locked in the store while it is
// shown. Everything it does with rules goes through its translator handle.
// One rule editor exists at a time.

#include <functional>
#include <memory>
#include <span>

#include "app/CommandTable.h"
#include "app/DlgLayout.h"
#include "app/DocWin.h"
#include "app/HoverHelp.h"
#include "app/XlatorHandle.h"
#include "core/StringDyn.h"
#include "platform/sv/Controls.h"
#include "tools/rules/RuleTextEdit.h"

class CCompileAllDlg;
class CMainFrame;

class CRuleEditor : public CDocWin {
public:
    CRuleEditor(sv::MdiWorkWindow* parent, uint16_t resourceId, const CXlatorHandle& translator);
    ~CRuleEditor() override;

    // Whether a rule editor exists in the process.
    static bool IsOpen();

    uint16_t Failed() const { return m_failed; }

    // Window behaviour.
    void Resize() override;
    void GetFocus() override;
    void Activate() override;
    void Deactivate() override;
    // Asks to save a changed rule set and whether to quit with uncompiled
    // rule sets; true when the window was closed (and deleted).
    [[nodiscard]] bool Close() override;
    // The save question and, with rule sets not compiled, whether to quit
    // anyway: asked before any window closes for the program's end.
    [[nodiscard]] bool AgreesToExit() override;
    void ExitCancelled() override { m_exitAgreed = false; }
    bool ExecuteCommand(uint16_t command) override;
    // The editor's commands, each with the function that carries it out.
    static std::span<const TCommandRow<CRuleEditor>> Commands();
    // The menus from the editor's table (tools/rules/RuleEditorMenuRules.h),
    // then the rule-set buttons.
    std::span<const TMenuRule> MenuRules() const override;
    TMenuContext MenuContext() const override;
    void UpdateMenus() override;
    sv::Size GetMinSize() const override;
    // Find and replace in the rule text for the Find dialog. Positions are
    // given as line (sentence) and column (offset). Without Match Case
    // letters are compared by base letter and without case.
    bool SearchesText() const override { return true; }
    bool Find(TFindRequest& request, TFindResult& result) override;
    // Replaces the selection of the rule text; 1 when the text changed. An
    // editor showing no rule set takes no text, as it takes no typing.
    int32_t Replace(TFindRequest& request, TFindResult& result) override;
    CStringDyn GetSelectedText() override;
    bool SelectionMatches(const TFindRequest& request) override;
    void GetSelection(TDocSelection& selection, uint8_t& pane) override;
    void SetSelection(const TDocSelection&) override {}
    bool HasTranslator() const override { return !m_translator.IsEmpty(); }
    CXlatorHandle GetTranslator() const override { return m_translator; }

    // Before another rule set replaces the shown one: asks whether to save
    // a changed one; false when the caller must not go on.
    [[nodiscard]] bool QuerySaveChanges();
    void MarkModified();

    // The rule-set operations behind the buttons.
    [[nodiscard]] bool OpenRuleSet(const CStringDyn& name);
    [[nodiscard]] bool AddRuleSet(bool saveAs);
    void EditRuleSet();
    [[nodiscard]] bool SaveRuleSet();
    [[nodiscard]] bool CompileRuleSet(const CStringDyn& name);
    void CompileCurrent();
    void ToggleOptimize();
    void CompileAll();
    void CompileAllWork(CCompileAllDlg& dialog);
    void DeleteRuleSet();

    // State, for the frame and the tests.
    const CStringDyn& GetRuleSetName() const { return m_name; }
    const CStringDyn& GetGroup() const { return m_group; }
    bool IsLoaded() const { return m_loaded; }
    bool IsModified() const { return m_modified; }
    bool IsNew() const { return m_new; }
    bool IsOptimize() const { return m_optimize; }

    CRuleTextEdit& RuleText() { return *m_text; }
    sv::Edit& KeysField() { return *m_keys; }
    sv::FixedText& KeysLabel() { return *m_keysLabel; }
    sv::ListBox& StageList() { return *m_stages; }
    sv::ListBox& KindList() { return *m_kinds; }
    CBitmapButton& AddButton() { return *m_add; }
    CBitmapButton& EditButton() { return *m_edit; }
    CBitmapButton& CompileButton() { return *m_compile; }
    CLatchBitmapButton& OptimizeButton() { return *m_optimizeButton; }
    CBitmapButton& CompileAllButton() { return *m_compileAll; }
    CBitmapButton& DeleteButton() { return *m_delete; }

private:
    static void CloseCommand(CRuleEditor& w, uint16_t command);
    static void SaveCommand(CRuleEditor& w, uint16_t command);
    static void Edit(CRuleEditor& w, uint16_t command);
    static void FindDialog(CRuleEditor& w, uint16_t command);

    // Close's questions: the save question, then whether to close with
    // rule sets not compiled; false when the window stays.
    [[nodiscard]] bool AskBeforeClosing();
    void BuildLayout();
    void SetTitle(bool withName);
    // Empties the window after its rule set was deleted or lost.
    void ClearWindow();
    // Cut, copy, paste and clear in the keys field when it has the focus,
    // else in the rule text.
    void EditCommand(uint16_t command);
    void ShowError(uint16_t stringId);
    // Shows why the rules store refused a change: that its file cannot be
    // written, or else the command's own message.
    void ShowRefusal(int32_t status, uint16_t stringId);
    // The rule text's selection, ordered and inside a text of `size`.
    sv::Selection OrderedSelection(int32_t size) const;
    bool HasEngine() const { return !m_translator.IsEmpty(); }

    uint16_t m_failed = 0;
    bool m_programmatic = false;
    std::unique_ptr<CBitmapButton> m_add;
    std::unique_ptr<CBitmapButton> m_edit;
    std::unique_ptr<CBitmapButton> m_compile;
    std::unique_ptr<CLatchBitmapButton> m_optimizeButton;
    std::unique_ptr<CBitmapButton> m_compileAll;
    std::unique_ptr<CBitmapButton> m_delete;
    std::unique_ptr<sv::FixedText> m_keysLabel;
    std::unique_ptr<sv::Edit> m_keys;
    std::unique_ptr<CHoverListBox> m_stages;
    std::unique_ptr<CHoverListBox> m_kinds;
    std::unique_ptr<CRuleTextEdit> m_text;
    std::unique_ptr<CDlgLayout> m_layout;
    CStringDyn m_name;
    CStringDyn m_group;
    bool m_loaded = false;
    bool m_modified = false;
    bool m_new = false;
    bool m_optimize = false;
    // The questions of Close were answered yes for the program's end.
    bool m_exitAgreed = false;
    CXlatorHandle m_translator;
    CStringDyn m_titlePrefix;
    CCompileAllDlg* m_compileAllDlg = nullptr;
};

// Registers the frame's "Rules..." command: it refuses a second rule
// editor, asks the chooser for a language pair and opens the editor on it.
using TRulePairChooser = std::function<bool(sv::Window* parent, CXlatorHandle& chosen)>;
void InstallRuleEditorCommand(TRulePairChooser chooser);
// What that command does in a frame.
void OpenRuleEditorWindow(sv::MdiWorkWindow& frame, const TRulePairChooser& chooser);
