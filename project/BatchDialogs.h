#pragma once
// The dialogs of Translate Multiple Files: the batch dialog with its file
// list, destination directory and language pair; Select Files, which walks
// the folders and collects the files to translate; and Set Destination
// Directory. The frame runs the batch dialog and, after Start, the batch
// itself with its progress and a summary of what succeeded and failed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/XlatorHandle.h"
#include "core/StringDyn.h"
#include "platform/sv/Controls.h"
#include "project/BatchRun.h"

class CXlatorManager;

// Runs the nested dialogs of the batch (Select Files, Set Destination
// Directory, Select Translator, the progress dialog); tests install one that
// fills them in instead of a person. Null goes back to running them.
using TBatchDialogRunner = std::function<int16_t(sv::ModalDialog& dialog)>;
void SetBatchDialogRunner(TBatchDialogRunner runner);
int16_t RunBatchDialog(sv::ModalDialog& dialog);

class CDirChooserDlg : public CModalDlgBase {
public:
    CDirChooserDlg(sv::Window* parent, uint16_t resourceId, const CStringDyn& start);

    // The chosen directory's full path.
    CStringDyn GetPath() const;
    // A list entry was selected: a directory is entered.
    void EntrySelected();
    // The path was edited.
    void PathEdited();
    void Accept();

    sv::ListBox& EntryList() { return m_list; }
    sv::Edit& PathField() { return m_pathField; }
    sv::PushButton& OkButton() { return m_ok; }

private:
    void Enter(const std::string& dir, bool showPath);
    void Fill();

    CPushButtonEx m_ok;
    CPushButtonEx m_cancel;
    CPushButtonEx m_help;
    sv::ListBox m_list;
    sv::FixedText m_pathLabel;
    sv::Edit m_pathField;
    std::string m_path;
    CDlgLayout m_layout;
};

class CBatchFilesDlg : public CModalDlgBase {
public:
    CBatchFilesDlg(sv::Window* parent, uint16_t resourceId, const std::vector<CStringDyn>& files,
                   const CStringDyn& startDir);

    const std::vector<CStringDyn>& GetFiles() const { return m_files; }
    std::string GetDirectory() const { return m_dir; }

    // Double click in the directory list: that directory is entered.
    void EnterSelectedDirectory();
    // A type was chosen: its patterns become the file pattern.
    void TypeSelected();
    // The pattern was edited: the file list is filled again.
    void PatternEdited();
    // Add: the selected file joins the files to translate; Remove takes the
    // selected one out.
    void AddSelected();
    void RemoveSelected();

    sv::ListBox& DirectoryList() { return m_dirs; }
    sv::ListBox& FileList() { return m_fileList; }
    sv::ListBox& TypeList() { return m_types; }
    sv::ListBox& ChosenList() { return m_chosen; }
    sv::Edit& PatternField() { return m_pattern; }

private:
    void Fill();
    void FillChosen();
    void Arrange();

    CPushButtonEx m_ok;
    CPushButtonEx m_cancel;
    CPushButtonEx m_help;
    sv::GroupBox m_group;
    sv::FixedText m_dirLabel;
    sv::FixedText m_dirText;
    sv::ListBox m_dirs;
    sv::FixedText m_driveLabel;
    sv::ListBox m_drives;
    sv::FixedText m_fileLabel;
    sv::Edit m_pattern;
    sv::ListBox m_fileList;
    sv::FixedText m_typeLabel;
    sv::ListBox m_types;
    CPushButtonEx m_add;
    CPushButtonEx m_remove;
    sv::FixedText m_chosenLabel;
    sv::ListBox m_chosen;
    std::string m_dir;
    std::vector<CStringDyn> m_files;
    CDlgLayout m_layout;
};

class CBatchTranslateDlg : public CModalDlgBase {
public:
    // The manager gives the language pairs of Select; without one, Select
    // chooses nothing.
    CBatchTranslateDlg(sv::Window* parent, uint16_t resourceId, CXlatorManager* manager);

    const std::vector<CStringDyn>& GetFiles() const { return m_files; }
    void SetFiles(const std::vector<CStringDyn>& files);
    CStringDyn GetDestination() const;
    void SetDestination(const CStringDyn& dir);
    const CXlatorHandle& GetTranslator() const { return m_translator; }
    void SetTranslator(const CXlatorHandle& translator);
    bool WantsLog() const { return m_log.IsChecked(); }

    // The buttons.
    void EditFiles();
    void SetDirectory();
    void SelectPair();
    // Ends the dialog with 1 when there are files and a language pair.
    void Start();

    sv::ListBox& FileList() { return m_fileList; }
    sv::FixedText& DestinationText() { return m_destination; }
    sv::FixedText& PairText() { return m_pair; }
    sv::CheckBox& LogBox() { return m_log; }

private:
    void Arrange();

    CPushButtonEx m_start;
    CPushButtonEx m_cancel;
    CPushButtonEx m_help;
    sv::GroupBox m_filesGroup;
    CPushButtonEx m_edit;
    sv::ListBox m_fileList;
    sv::FixedText m_fileLabel;
    sv::GroupBox m_destGroup;
    CPushButtonEx m_set;
    sv::FixedText m_destination;
    sv::CheckBox m_log;
    sv::GroupBox m_pairGroup;
    CPushButtonEx m_select;
    sv::FixedText m_pair;
    std::vector<CStringDyn> m_files;
    CXlatorHandle m_translator;
    CXlatorManager* m_manager;
    CDlgLayout m_layout;
};

// After Start: translates the files of the dialog into its destination with
// a progress dialog, writes the log when it was asked for, shows the
// summary, and answers the results.
CBatchRun RunBatchTranslation(sv::Window* parent, CBatchTranslateDlg& dialog);

// The frame's "Multiple Files..." command: the batch dialog, then the
// batch. The manager gives the language pairs (null: the application's).
void OpenBatchTranslation(sv::Window* parent, CXlatorManager* manager);
void InstallBatchTranslateCommand();
