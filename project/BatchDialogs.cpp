/*
 * Lets the user gather files, a destination directory and a language pair for a batch translation,
 * then runs the batch and reports on it. OpenBatchTranslation shows the batch dialog; its buttons
 * open nested dialogs whose results are taken over only when they end with 1. When Start ends the
 * batch dialog with 1, RunBatchTranslation copies its choices into a CBatchRun and steps that from
 * the progress dialog's callback. The dialogs here are run through RunBatchDialog, so one
 * installed runner can answer for all of them. The two browsing dialogs keep their directory as a
 * full name and refill their lists from disk whenever it changes.
 */
#include "project/BatchDialogs.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/CtrlSizer.h"
#include "app/MainFrame.h"
#include "app/Messages.h"
#include "app/OptionsDlg.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "app/XlatorManager.h"
#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "platform/os/FileName.h"
#include "platform/sv/Application.h"
#include "project/SelectTranslatorDlg.h"

namespace {

namespace fs = std::filesystem;
using A = CLayoutAttach;

constexpr const char* kLogName = "translation-log.txt";

// Both conversions pass the length along instead of relying on a terminating null.
std::string Bytes(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }
CStringDyn Dyn(const std::string& s) { return CStringDyn::FromBytes(s.data(), s.size()); }

// The static lives inside the function, so it is built at the first call and can be set from other
// static initializers. It starts empty, which RunBatchDialog takes as "execute the dialog itself".
TBatchDialogRunner& Runner() {
    static TBatchDialogRunner runner;
    return runner;
}

// The dialogs hold folder and file names as the program holds file names
// (platform/os/FileName.h): they show in the lists and fields as they are
// spelt on disk, and each turns into its name on disk where it reaches the
// system.
std::string CurrentDir() {
    // The error_code form does not throw when the working directory cannot be read, for example
    // because it was deleted; the root then serves as a folder to start from.
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string("/") : os::ProgramFileName(p.string());
}

// Answers false for an empty name, a missing one and one that cannot be examined, so callers need
// no error handling of their own. A relative name counts from the process's working directory, not
// from the folder a dialog is showing.
bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(os::NativeFileName(path), ec);
}

// The full name of a directory: absolute, without "." and "..".
std::string FullName(const std::string& path) {
    // weakly_canonical also resolves symbolic links, so one folder gets one spelling however it
    // was reached: "/home/a/.." becomes "/home" when "a" is a plain directory. On an error the
    // path comes back empty, so callers test a name with IsDirectory before they pass it.
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(os::NativeFileName(path), ec), ec);
    return os::ProgramFileName(p.string());
}

// The names of a folder's entries.
fs::directory_iterator Entries(const std::string& dir, std::error_code& ec) {
    // A folder that cannot be opened gives the end iterator, so the callers' loops run zero times
    // and their lists show no entries from it. Callers therefore do not look at ec.
    return fs::directory_iterator(os::NativeFileName(dir), fs::directory_options::skip_permission_denied, ec);
}

// The types of the Select Files dialog and their patterns.
struct TFileType {
    // The name is shown in the type list; the patterns are copied into the pattern field, where
    // the user can change them.
    const char* name;
    const char* patterns;
};
// The order matters: the position in the type list is used as the index into this table, and the
// constructor of CBatchFilesDlg selects position 0.
constexpr TFileType kFileTypes[] = {
    {"All Files (*.*)", "*.*"},
    {"Text (*.txt)", "*.txt"},
    {"Rich Text (*.rtf)", "*.rtf"},
    {"HTML (*.htm;*.html)", "*.htm;*.html"},
    {"Word (*.docx)", "*.docx"},
};

// Whether a file name matches one of the patterns (";"-separated, case
// ignored; "*.*" matches every name).
bool Matches(const std::string& name, const std::string& patterns) {
    // Cuts the patterns at each ";". For "*.htm;*.html" (12 characters) the first piece is 0 to 5,
    // "*.htm"; then start is 6, no further ";" is found, end becomes 12 and the piece is "*.html";
    // start is then 13 and the loop ends.
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        // Leading blanks go, so "*.txt; *.rtf" works as two patterns. For a piece of blanks only,
        // the search gives npos and erase empties it, and the test below passes over it.
        p.erase(0, p.find_first_not_of(' '));
        // fnmatch would ask for a real dot in the name, so without this case "*.*" would leave out
        // a file such as "README".
        if (p == "*.*" || p == "*")
            return true;
        // FNM_PERIOD is not given, so a wildcard also matches a leading dot: "*.txt" finds
        // ".notes.txt".
        if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
        start = end + 1;
    }
    // Reached too when the pattern field is empty, so an empty pattern lists no files.
    return false;
}

} // namespace

void SetBatchDialogRunner(TBatchDialogRunner runner) { Runner() = std::move(runner); }

// The runner's answer is returned just as Execute's would be. Callers take 1 as accepted and
// anything else as given up.
int16_t RunBatchDialog(sv::ModalDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.Execute(); }

// ---------------------------------------------------------------- chooser

CDirChooserDlg::CDirChooserDlg(sv::Window* parent, uint16_t resourceId, const CStringDyn& start)
    : CModalDlgBase(parent, resourceId), m_ok(this, ctl::dirChooser::kOk),
      m_cancel(this, ctl::dirChooser::kCancel), m_help(this, ctl::dirChooser::kHelp),
      m_list(this, ctl::dirChooser::kList), m_pathLabel(this, ctl::dirChooser::kPathLabel),
      m_pathField(this, ctl::dirChooser::kPathField), m_layout(this, 6) {
    SetDefaultButton(&m_ok);
    const std::string wanted = Bytes(start);
    // A start that is empty or no longer a directory is replaced by the current directory, so the
    // dialog opens on a folder that can be shown.
    m_path = FullName(IsDirectory(wanted) ? wanted : CurrentDir());
    // The field and the list are filled before the handlers are attached, so this first filling
    // cannot call back into EntrySelected or PathEdited.
    m_pathField.SetText(m_path);
    Fill();
    m_list.SetSelectHdl([this](sv::Window*) { EntrySelected(); });
    m_pathField.SetModifyHdl([this](sv::Window*) { PathEdited(); });
    m_ok.SetClickHdl([this](sv::Window*) { Accept(); });
    m_cancel.SetClickHdl([this](sv::Window*) { EndDialog(0); });
    m_help.SetClickHdl([](sv::Window*) { ShowOptionsHelp(hlp::kDestination); });
    SetHelpButton(m_help);

    SizeAlike({&m_ok, &m_cancel, &m_help}, kSizeButton, 80);
    FitToText(&m_pathLabel, kSizeText, kSizeText);
    SetWindowSize(&m_pathField, 300, CCtrlSizer::EditHeight());
    SetWindowSize(&m_list, 300, 12 * CCtrlSizer::LineHeight());
    CDlgLayout& l = m_layout;
    // The four attachments are left, right, top and bottom. Label, field and list form a column 9
    // from the left edge, and the buttons form a second one 12 to the right of the field. Each
    // item refers only to controls added before it.
    l.AddItem(CLayoutItem(&m_pathLabel, 10, A::Fixed(kAttachEdge, 9), A::Fixed(kAttachKeep, 0), A::Fixed(kAttachEdge, 9),
                          A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_pathField, 11, A::Fixed(kAttachEdge, 9), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_pathLabel, 3), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_list, 3, A::Fixed(kAttachEdge, 9), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_pathField, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_ok, 2, A::FixedTo(kAttachAfter, &m_pathField, 12), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_pathField, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_cancel, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_ok, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_help, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_cancel, 8), A::Fixed(kAttachKeep, 0)));
    l.FitOwner(9);
}

// m_path moves along while the user browses, so after Cancel it holds the last directory entered.
// Read it as the choice only when the dialog ended with 1.
CStringDyn CDirChooserDlg::GetPath() const { return Dyn(m_path); }

void CDirChooserDlg::Fill() {
    m_list.Clear();
    std::vector<std::string> names;
    // The root needs the second test: on POSIX "/" counts as its own parent path, so
    // has_parent_path alone would offer ".." there too.
    if (fs::path(m_path).has_parent_path() && fs::path(m_path) != fs::path(m_path).root_path())
        names.push_back("..");
    std::error_code ec;
    // Files are listed along with directories; EntrySelected tells them apart when one is picked.
    for (const fs::directory_entry& e : Entries(m_path, ec))
        names.push_back(os::ProgramFileName(e.path().filename().string()));
    // Keeps ".." on top by sorting from index 1 when it is there. Otherwise a name such as "!old"
    // would come before it, as "!" sorts before ".". The order is by bytes, so "B" comes before
    // "a".
    std::sort(names.begin() + (names.empty() || names[0] != ".." ? 0 : 1), names.end());
    for (const std::string& n : names)
        m_list.InsertEntry(n);
}

// The dir must already be known to be a directory. With showPath false the field is left alone,
// because the user is typing in it: a typed "/usr/.." would otherwise turn into "/" under the
// cursor.
void CDirChooserDlg::Enter(const std::string& dir, bool showPath) {
    m_path = FullName(dir);
    Fill();
    if (showPath)
        m_pathField.SetText(m_path);
    // Undoes the disabling done for a file or an unfinished path, since m_path is a directory
    // again.
    m_ok.Enable();
}

void CDirChooserDlg::EntrySelected() {
    const uint16_t pos = m_list.GetSelectEntryPos();
    if (pos == sv::kListNotFound)
        return;
    // The full entry is built before the list is touched, because after Enter refills the list pos
    // would name something else. For ".." this gives "/home/a/..", which FullName in Enter reduces
    // to the parent.
    const std::string entry = (fs::path(m_path) / m_list.GetEntry(pos)).string();
    if (IsDirectory(entry)) {
        sv::Application::Reschedule();
        m_list.SelectEntryPos(pos, false);
        Enter(entry, true);
    } else {
        // A file cannot be a destination, so OK stays off until a directory is entered from the
        // list or the field.
        m_ok.Disable();
    }
}

void CDirChooserDlg::PathEdited() {
    const std::string text = m_pathField.GetText();
    // Runs at every edit, so the list follows the typing: "/hom" is usually no directory and turns
    // OK off, and "/home" lists that folder and turns it on again.
    if (IsDirectory(text))
        Enter(text, false);
    else
        m_ok.Disable();
}

void CDirChooserDlg::Accept() {
    const uint16_t pos = m_list.GetSelectEntryPos();
    // A selected entry goes first: OK then handles it as a selection and leaves the dialog open.
    // Only with nothing selected does OK accept the path.
    if (pos != sv::kListNotFound) {
        EntrySelected();
        return;
    }
    const std::string text = m_pathField.GetText();
    if (IsDirectory(text)) {
        // The text of the field is checked anew and made a full name here, since the directory may
        // have vanished since it was typed.
        m_path = FullName(text);
        EndDialog(1);
    } else {
        sv::Application::Beep();
    }
}

// ---------------------------------------------------------------- files

CBatchFilesDlg::CBatchFilesDlg(sv::Window* parent, uint16_t resourceId,
                               const std::vector<CStringDyn>& files, const CStringDyn& startDir)
    : CModalDlgBase(parent, resourceId), m_ok(this, ctl::batchFiles::kOk),
      m_cancel(this, ctl::batchFiles::kCancel), m_help(this, ctl::batchFiles::kHelp),
      m_group(this, ctl::batchFiles::kGroup), m_dirLabel(this, ctl::batchFiles::kDirLabel),
      m_dirText(this, ctl::batchFiles::kDirText), m_dirs(this, ctl::batchFiles::kDirs),
      m_driveLabel(this, ctl::batchFiles::kDriveLabel), m_drives(this, ctl::batchFiles::kDrives),
      m_fileLabel(this, ctl::batchFiles::kFileLabel), m_pattern(this, ctl::batchFiles::kPattern),
      m_fileList(this, ctl::batchFiles::kFileList), m_typeLabel(this, ctl::batchFiles::kTypeLabel),
      m_types(this, ctl::batchFiles::kTypes), m_add(this, ctl::batchFiles::kAdd),
      m_remove(this, ctl::batchFiles::kRemove), m_chosenLabel(this, ctl::batchFiles::kChosenLabel),
      m_chosen(this, ctl::batchFiles::kChosen), m_files(files), m_layout(this, 20) {
    SetDefaultButton(&m_ok);
    const std::string start = Bytes(startDir);
    // m_files is a copy of the caller's list, so adding and removing here changes nothing outside
    // until the caller fetches the result.
    m_dir = FullName(IsDirectory(start) ? start : CurrentDir());
    m_drives.InsertEntry("/");
    // Inserted in the order of the table, because TypeSelected turns the list position straight
    // into a table index.
    for (const TFileType& t : kFileTypes)
        m_types.InsertEntry(t.name);
    m_types.SelectEntryPos(0);
    m_dirs.SetDoubleClickHdl([this](sv::Window*) { EnterSelectedDirectory(); });
    m_types.SetSelectHdl([this](sv::Window*) { TypeSelected(); });
    m_pattern.SetModifyHdl([this](sv::Window*) { PatternEdited(); });
    m_fileList.SetDoubleClickHdl([this](sv::Window*) { AddSelected(); });
    m_add.SetClickHdl([this](sv::Window*) { AddSelected(); });
    m_remove.SetClickHdl([this](sv::Window*) { RemoveSelected(); });
    // An empty list is accepted as well; it is the batch dialog's Start that insists on files.
    m_ok.SetClickHdl([this](sv::Window*) { EndDialog(1); });
    m_cancel.SetClickHdl([this](sv::Window*) { EndDialog(0); });
    m_help.SetClickHdl([](sv::Window*) { ShowOptionsHelp(hlp::kSelectFiles); });
    SetHelpButton(m_help);
    // Comes after m_dir is set, as Fill lists that directory with the pattern now in the field.
    Fill();
    FillChosen();
    Arrange();
}

void CBatchFilesDlg::Arrange() {
    SizeAlike({&m_ok, &m_cancel, &m_help, &m_add, &m_remove}, kSizeButton, 80);
    for (sv::Window* label : {static_cast<sv::Window*>(&m_dirLabel), static_cast<sv::Window*>(&m_driveLabel),
                              static_cast<sv::Window*>(&m_fileLabel), static_cast<sv::Window*>(&m_typeLabel),
                              static_cast<sv::Window*>(&m_chosenLabel)})
        FitToText(label, kSizeText, kSizeText);
    const int32_t row = CCtrlSizer::LineHeight();
    SetWindowSize(&m_dirText, 380, row + 4);
    SetWindowSize(&m_dirs, 180, 8 * row);
    SetWindowSize(&m_fileList, 180, 8 * row);
    SetWindowSize(&m_pattern, 180, CCtrlSizer::EditHeight());
    SetWindowSize(&m_drives, 180, 3 * row);
    SetWindowSize(&m_types, 180, 3 * row);
    // 372 spans the two columns above: 180 for the file list, a gap of 12, and 180 for the
    // directories. Change the widths together.
    SetWindowSize(&m_chosen, 372, 5 * row);
    CDlgLayout& l = m_layout;
    // Puts c under another control by gap. Its left side is lined up with alignLeft or, when that
    // is null, stands 20 from the window's edge.
    auto below = [&](sv::Window* c, sv::Window* above, int gap, sv::Window* alignLeft, uint16_t option) {
        l.AddItem(CLayoutItem(c, option, alignLeft ? A::FixedTo(kAttachAlign, alignLeft, 0) : A::Fixed(kAttachEdge, 20),
                              A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAfter, above, gap), A::Fixed(kAttachKeep, 0)));
    };
    l.AddItem(CLayoutItem(&m_dirLabel, 10, A::Fixed(kAttachEdge, 20), A::Fixed(kAttachKeep, 0), A::Fixed(kAttachEdge, 28),
                          A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_dirText, 10, A::FixedTo(kAttachAfter, &m_dirLabel, 6), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_dirLabel, 0), A::Fixed(kAttachKeep, 0)));
    below(&m_fileLabel, &m_dirLabel, 10, nullptr, 10);
    below(&m_pattern, &m_fileLabel, 3, nullptr, 11);
    below(&m_fileList, &m_pattern, 4, nullptr, 3);
    below(&m_typeLabel, &m_fileList, 8, nullptr, 10);
    below(&m_types, &m_typeLabel, 3, nullptr, 3);
    l.AddItem(CLayoutItem(&m_dirs, 3, A::FixedTo(kAttachAfter, &m_fileList, 12), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_fileList, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_driveLabel, 10, A::FixedTo(kAttachAlign, &m_dirs, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_typeLabel, 0), A::Fixed(kAttachKeep, 0)));
    below(&m_drives, &m_driveLabel, 3, &m_dirs, 3);
    // The frame takes its right side from m_dirs and its bottom from m_types, so it is added after
    // them. m_drives has the same 3 rows as m_types; made taller, it could run out of the frame.
    l.AddItem(CLayoutItem(&m_group, 0, A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAround, &m_dirs, 12),
                          A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAround, &m_types, 10)));
    below(&m_chosenLabel, &m_group, 10, nullptr, 10);
    below(&m_chosen, &m_chosenLabel, 3, nullptr, 3);
    l.AddItem(CLayoutItem(&m_ok, 2, A::FixedTo(kAttachAfter, &m_group, 12), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0)));
    below(&m_cancel, &m_ok, 8, &m_ok, 2);
    below(&m_help, &m_cancel, 8, &m_ok, 2);
    // Add takes its column from OK but its height from the chosen list, so the buttons that work
    // on that list stand beside it.
    l.AddItem(CLayoutItem(&m_add, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_chosen, 0), A::Fixed(kAttachKeep, 0)));
    below(&m_remove, &m_add, 8, &m_ok, 2);
    l.FitOwner(6);
}

void CBatchFilesDlg::Fill() {
    m_dirText.SetText(m_dir);
    m_dirs.Clear();
    m_fileList.Clear();
    std::vector<std::string> dirs, files;
    std::error_code ec;
    for (const fs::directory_entry& e : Entries(m_dir, ec)) {
        const std::string name = os::ProgramFileName(e.path().filename().string());
        // Each entry's type is asked with an error code, so one that vanishes meanwhile or a
        // dangling link is neither directory nor file and is left out. Links are followed: a link
        // to a directory appears among the directories.
        std::error_code typeError;
        if (e.is_directory(typeError))
            dirs.push_back(name);
        else if (e.is_regular_file(typeError) && Matches(name, m_pattern.GetText()))
            files.push_back(name);
    }
    std::sort(dirs.begin(), dirs.end());
    std::sort(files.begin(), files.end());
    // Inserted after sorting and ahead of the directories, so ".." does not take part in the
    // order. At the root there is nothing above to offer.
    if (fs::path(m_dir) != fs::path(m_dir).root_path())
        m_dirs.InsertEntry("..");
    for (const std::string& d : dirs)
        m_dirs.InsertEntry(d);
    for (const std::string& f : files)
        m_fileList.InsertEntry(f);
}

// Positions in this list must equal the indexes of m_files, since RemoveSelected erases by
// position. Call it after every change of m_files.
void CBatchFilesDlg::FillChosen() {
    m_chosen.Clear();
    for (const CStringDyn& f : m_files)
        m_chosen.InsertEntry(Bytes(f));
}

void CBatchFilesDlg::EnterSelectedDirectory() {
    const uint16_t pos = m_dirs.GetSelectEntryPos();
    if (pos == sv::kListNotFound)
        return;
    const std::string dir = (fs::path(m_dir) / m_dirs.GetEntry(pos)).string();
    // The folder may have been removed since the list was filled; the dialog then stays where it
    // is.
    if (!IsDirectory(dir))
        return;
    m_dir = FullName(dir);
    Fill();
}

void CBatchFilesDlg::TypeSelected() {
    const uint16_t pos = m_types.GetSelectEntryPos();
    // Guards the table: with its five types, any position from 5 up is refused.
    if (pos >= std::size(kFileTypes))
        return;
    // Fill reads the pattern from the field, so the text has to be set first.
    m_pattern.SetText(kFileTypes[pos].patterns);
    Fill();
}

void CBatchFilesDlg::PatternEdited() { Fill(); }

void CBatchFilesDlg::AddSelected() {
    const uint16_t pos = m_fileList.GetSelectEntryPos();
    if (pos == sv::kListNotFound)
        return;
    // m_dir is a full name with links resolved, so a file reached by two routes through the
    // folders gets the same path and the search below finds it as a duplicate.
    const CStringDyn path = Dyn((fs::path(m_dir) / m_fileList.GetEntry(pos)).string());
    if (std::find(m_files.begin(), m_files.end(), path) != m_files.end())
        return;
    m_files.push_back(path);
    FillChosen();
}

void CBatchFilesDlg::RemoveSelected() {
    const uint16_t pos = m_chosen.GetSelectEntryPos();
    // The second test keeps the erase within m_files should the list and the vector ever differ in
    // length.
    if (pos == sv::kListNotFound || pos >= m_files.size())
        return;
    m_files.erase(m_files.begin() + pos);
    FillChosen();
}

// ---------------------------------------------------------------- batch

CBatchTranslateDlg::CBatchTranslateDlg(sv::Window* parent, uint16_t resourceId,
                                       CXlatorManager* manager)
    : CModalDlgBase(parent, resourceId), m_start(this, ctl::batchTranslate::kStart),
      m_cancel(this, ctl::batchTranslate::kCancel), m_help(this, ctl::batchTranslate::kHelp),
      m_filesGroup(this, ctl::batchTranslate::kFilesGroup),
      m_edit(this, ctl::batchTranslate::kEdit), m_fileList(this, ctl::batchTranslate::kFileList),
      m_fileLabel(this, ctl::batchTranslate::kFileLabel),
      m_destGroup(this, ctl::batchTranslate::kDestGroup), m_set(this, ctl::batchTranslate::kSet),
      m_destination(this, ctl::batchTranslate::kDestination),
      m_log(this, ctl::batchTranslate::kLog), m_pairGroup(this, ctl::batchTranslate::kPairGroup),
      m_select(this, ctl::batchTranslate::kSelect), m_pair(this, ctl::batchTranslate::kPair),
      m_manager(manager), m_layout(this, 15) {
    SetDefaultButton(&m_start);
    m_destination.SetText(FullName(CurrentDir()));
    // Only a text to show: whether a pair was chosen is decided by m_translator, which Start
    // checks.
    m_pair.SetText(StrDynToString(ResText(str::kBatchPlaceholderPair)));
    m_start.SetClickHdl([this](sv::Window*) { Start(); });
    m_cancel.SetClickHdl([this](sv::Window*) { EndDialog(0); });
    m_edit.SetClickHdl([this](sv::Window*) { EditFiles(); });
    m_set.SetClickHdl([this](sv::Window*) { SetDirectory(); });
    m_select.SetClickHdl([this](sv::Window*) { SelectPair(); });
    // The list is for reading only, so a selection is taken back at once; files are changed
    // through Edit.
    auto clear = [this](sv::Window*) {
        const uint16_t pos = m_fileList.GetSelectEntryPos();
        if (pos != sv::kListNotFound)
            m_fileList.SelectEntryPos(pos, false);
    };
    m_fileList.SetSelectHdl(clear);
    m_fileList.SetDoubleClickHdl(clear);
    m_help.SetClickHdl([](sv::Window*) { ShowOptionsHelp(hlp::kMultipleFiles); });
    SetHelpButton(m_help);
    Arrange();
}

void CBatchTranslateDlg::Arrange() {
    SizeAlike({&m_start, &m_cancel, &m_help}, kSizeButton, 80);
    SizeAlike({&m_edit, &m_set, &m_select}, kSizeButton, 80);
    ShowWithoutMnemonic(m_fileLabel);
    FitToText(&m_fileLabel, kSizeText, kSizeText);
    FitToText(&m_log, kSizeCheck, kSizeText);
    const int32_t row = CCtrlSizer::LineHeight();
    SetWindowSize(&m_fileList, 320, 7 * row);
    SetWindowSize(&m_destination, 320, row + 4);
    SetWindowSize(&m_pair, 320, row + 4);
    CDlgLayout& l = m_layout;
    // Unlike the helper in CBatchFilesDlg, this one takes the left distance as a number measured
    // from the window's edge.
    auto below = [&](sv::Window* c, sv::Window* above, int gap, int left, uint16_t option) {
        l.AddItem(CLayoutItem(c, option, A::Fixed(kAttachEdge, left), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, above, gap), A::Fixed(kAttachKeep, 0)));
    };
    l.AddItem(CLayoutItem(&m_fileLabel, 10, A::Fixed(kAttachEdge, 20), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 28), A::Fixed(kAttachKeep, 0)));
    below(&m_fileList, &m_fileLabel, 3, 20, 3);
    l.AddItem(CLayoutItem(&m_edit, 2, A::FixedTo(kAttachAfter, &m_fileList, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_fileList, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_filesGroup, 0, A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAround, &m_edit, 12),
                          A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAround, &m_fileList, 10)));
    // The destination frame starts 8 below the files frame, so 30 puts this text 22 inside it,
    // leaving room for the frame's title; the Set button, at 22, lies 14 inside. The pair's frame
    // below repeats these numbers.
    below(&m_destination, &m_filesGroup, 30, 20, 10);
    l.AddItem(CLayoutItem(&m_set, 2, A::FixedTo(kAttachAlign, &m_edit, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_filesGroup, 22), A::Fixed(kAttachKeep, 0)));
    below(&m_log, &m_set, 6, 20, 10);
    // The right side follows the files frame, which gives the three frames one width.
    l.AddItem(CLayoutItem(&m_destGroup, 0, A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAlign, &m_filesGroup, 0),
                          A::FixedTo(kAttachAfter, &m_filesGroup, 8), A::FixedTo(kAttachAround, &m_log, 8)));
    below(&m_pair, &m_destGroup, 30, 20, 10);
    l.AddItem(CLayoutItem(&m_select, 2, A::FixedTo(kAttachAlign, &m_edit, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_destGroup, 22), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_pairGroup, 0, A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAlign, &m_filesGroup, 0),
                          A::FixedTo(kAttachAfter, &m_destGroup, 8), A::FixedTo(kAttachAround, &m_select, 8)));
    l.AddItem(CLayoutItem(&m_start, 2, A::FixedTo(kAttachAfter, &m_filesGroup, 12), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 14), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_cancel, 2, A::FixedTo(kAttachAlign, &m_start, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_start, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_help, 2, A::FixedTo(kAttachAlign, &m_start, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_cancel, 8), A::Fixed(kAttachKeep, 0)));
    l.FitOwner(6);
}

void CBatchTranslateDlg::SetFiles(const std::vector<CStringDyn>& files) {
    m_files = files;
    m_fileList.Clear();
    for (const CStringDyn& f : m_files)
        m_fileList.InsertEntry(Bytes(f));
}

// The shown text is the only place where the destination is kept, so whatever is put into that
// control becomes the batch's destination.
CStringDyn CBatchTranslateDlg::GetDestination() const { return StringToStrDyn(m_destination.GetText()); }

void CBatchTranslateDlg::SetDestination(const CStringDyn& dir) { m_destination.SetText(StrDynToString(dir)); }

void CBatchTranslateDlg::SetTranslator(const CXlatorHandle& translator) {
    m_translator = translator;
    // The text is asked only of a handle that holds a translator.
    if (!m_translator.IsEmpty())
        m_pair.SetText(StrDynToString(m_translator.PairText()));
}

void CBatchTranslateDlg::EditFiles() {
    // Opens Select Files in the folder of the last chosen file: "/home/a/x.txt" gives "/home/a".
    // With no files the start is empty, and the dialog falls back to the current directory.
    const CStringDyn start = m_files.empty() ? CStringDyn() : Dyn(fs::path(Bytes(m_files.back())).parent_path().string());
    CBatchFilesDlg dialog(this, dlg::kBatchFiles, m_files, start);
    CentreWindow(&dialog);
    // GetFiles refers to the nested dialog's own vector, so SetFiles copies it while that dialog
    // still exists.
    if (RunBatchDialog(dialog) == 1)
        SetFiles(dialog.GetFiles());
}

void CBatchTranslateDlg::SetDirectory() {
    CDirChooserDlg dialog(this, dlg::kDirChooser, GetDestination());
    CentreWindow(&dialog);
    if (RunBatchDialog(dialog) == 1)
        SetDestination(dialog.GetPath());
}

void CBatchTranslateDlg::SelectPair() {
    // A manager given to the constructor wins; otherwise the application's is looked up at each
    // click. With neither, the button does nothing.
    CXlatorManager* manager = m_manager;
    if (!manager && TheApp())
        manager = TheApp()->GetXlatorManager();
    if (!manager)
        return;
    CSelectTranslatorDlg dialog(this, dlg::kSelectTranslator, *manager);
    CentreWindow(&dialog);
    if (RunBatchDialog(dialog) != 1)
        return;
    const CXlatorHandle chosen = dialog.GetTranslator();
    // An empty answer leaves the earlier pair in place.
    if (!chosen.IsEmpty())
        SetTranslator(chosen);
}

void CBatchTranslateDlg::Start() {
    // Either missing choice shows a message and returns without EndDialog, so the dialog stays
    // open. A result of 1 thus means that both files and a translator are there.
    if (m_files.empty()) {
        ShowErrorTextOn(this, ResText(str::kBatchNoFiles));
        return;
    }
    if (m_translator.IsEmpty()) {
        ShowErrorTextOn(this, ResText(str::kBatchNoPair));
        return;
    }
    EndDialog(1);
}

CBatchRun RunBatchTranslation(sv::Window* parent, CBatchTranslateDlg& dialog) {
    // Declared before the progress dialog because the callback keeps a reference to it.
    CBatchRun run(dialog.GetTranslator(), dialog.GetFiles(), dialog.GetDestination());
    CTranslateDocDlg progress(parent, dlg::kTranslateProgress, [&run](CTranslateDocDlg& d) {
        // Each call handles one step and answers whether to go on. The stop request is looked at
        // first, so after it no further step is begun.
        if (d.IsStopRequested()) {
            run.Stop();
            return false;
        }
        // The status is set before Step, so it names the file about to be worked on, without its
        // folder.
        CStringDyn status = ResText(str::kBatchTranslating);
        status += Dyn(fs::path(Bytes(run.CurrentFile())).filename().string());
        d.SetStatusText(status);
        const bool more = run.Step();
        d.SetPercent(run.Percent());
        return more;
    });
    progress.SetText(StrDynToString(dialog.GetTranslator().PairText()));
    CentreWindow(&progress);
    // Covers a progress dialog that was closed or ended early: a run that is not done is stopped
    // before the summary is made.
    if (RunBatchDialog(progress) != 1 || !run.IsDone())
        run.Stop();
    const CStringDyn summary = run.Summary();
    if (dialog.WantsLog()) {
        // The log goes into the destination directory and replaces the one of an earlier batch
        // there. A file that cannot be opened leaves the stream failed, so the check after writing
        // reports that too.
        const fs::path log = fs::path(DiskName(dialog.GetDestination())) / kLogName;
        std::ofstream out(log, std::ios::binary | std::ios::trunc);
        out << Bytes(summary) << "\n";
        if (!out.good()) ShowErrorTextOn(parent, ResText(str::kBatchLogFailed));
    }
    // Shown for a stopped batch as well, and also when the log could not be written.
    ShowInfoTextOn(parent, summary);
    return run;
}

void OpenBatchTranslation(sv::Window* parent, CXlatorManager* manager) {
    // The dialog has to outlive its own run, because RunBatchTranslation still reads the files,
    // destination, translator and log box from it.
    CBatchTranslateDlg dialog(parent, dlg::kBatchTranslate, manager);
    CentreWindow(&dialog);
    if (RunBatchDialog(dialog) != 1)
        return;
    // The batch shows its own log and failures.
    (void)RunBatchTranslation(parent, dialog);
}

void InstallBatchTranslateCommand() {
    // Null is passed for the manager, so SelectPair asks the application for it when the button is
    // clicked, not when the command is installed.
    CMainFrame::SetCommandOpener(cmd::kMultipleFiles, [](CMainFrame& frame) { OpenBatchTranslation(&frame, nullptr); });
}
