/*
 * Keeps the table of file formats and runs the file dialogs whose filters come from it. The Add
 * functions pick rows by their flags and set the current filter and default extension; Execute
 * then asks for a path, through the hook if one is set, completes the extension and asks before a
 * file is replaced. Afterwards the format code can be found from the dialog's current filter or
 * from a path's extension. The filters must be added before Execute, and its path counts only when
 * it returned true.
 */
#include "project/FileFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/FileSystem.h"
#include "platform/os/Path.h"
#include "platform/sv/FileDialog.h"

namespace {

// The formats the conversion library reads and writes. The patterns carry
// both cases: file names on Linux are case-sensitive.
constexpr TFileFormat kTable[] = {
    {str::kProjectFilesFilter, kFormatOpen | kFormatOpenDefault | kFormatProject, "M2",
     "*.mtp *.MTP"},
    {str::kWordFilter, kFormatOpen | kFormatExport, "DX", "*.docx *.DOCX"},
    {str::kOdtFilter, kFormatOpen | kFormatExport, "OD", "*.odt *.ODT"},
    {str::kHtmlFilter, kFormatOpen | kFormatExport, "HT", "*.htm *.html *.HTM *.HTML"},
    {str::kRtfFilter, kFormatOpen | kFormatExport, "RT", "*.rtf *.RTF"},
    {str::kTextFilter, kFormatOpen | kFormatExport | kFormatExportDefault | kFormatText, "AS",
     "*.txt *.TXT"},
    {str::kAllFilesFilter, kFormatOpen, "**", "*"},
    {0, 0, "", ""},
};

// An empty hook means that the real dialogs are shown. The hook is shared by all dialogs, so it
// stays in force until it is set again.
CProjectFileDlg::Hook& TheHook() {
    static CProjectFileDlg::Hook hook;
    return hook;
}

// The first pattern without its "*.".
std::string ExtensionOf(const char* pattern) {
    std::string p(pattern);
    p = p.substr(0, p.find(' '));
    return p.starts_with("*.") ? p.substr(2) : std::string();
}

std::string Lower(std::string s) {
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

const TFileFormat* FileFormatTable() { return kTable; }

CProjectFileDlg::CProjectFileDlg(sv::Window* parent, EStyle style, const CStringDyn& title)
    : m_parent(parent), m_style(style), m_title(title) {}

void CProjectFileDlg::AddFilter(const TFileFormat& row) {
    m_filters.push_back({ResText(row.stringId), row.pattern, row.code});
}

void CProjectFileDlg::AddFilter(const CStringDyn& name, const std::string& pattern, const std::string& code) {
    m_filters.push_back({name, pattern, code});
}

// Empty for an index beyond the list, which is possible because SetCurrentFilter does not check
// its index.
CStringDyn CProjectFileDlg::CurrentFilterName() const {
    return m_current < m_filters.size() ? m_filters[m_current].name : CStringDyn();
}

std::vector<sv::FileFilter> CProjectFileDlg::FileFilters() const {
    std::vector<sv::FileFilter> filters;
    for (const TFilter& f : m_filters)
        filters.emplace_back(StrDynToString(f.name), f.pattern);
    return filters;
}

void CProjectFileDlg::SetHook(Hook hook) { TheHook() = std::move(hook); }

void CProjectFileDlg::SetOwnDocument(const CStringDyn& path, uint16_t questionId) {
    m_ownDocument = path;
    m_ownDocumentQuestion = questionId;
}

bool MayReplaceFile(sv::Window* parent, const CStringDyn& path, const CStringDyn& ownDocument,
                    uint16_t ownQuestion) {
    const std::string disk = os::ResolvePath(DiskName(path));
    std::error_code error;
    if (!std::filesystem::exists(disk, error))
        return true;
    bool own = false;
    if (!ownDocument.IsEmpty() && ownQuestion != 0) {
        const std::string document = os::ResolvePath(DiskName(ownDocument));
        // Compares the files and not the spelling of their paths, so the document is recognised
        // through a link too. If the comparison fails, the plain question is asked.
        own = std::filesystem::equivalent(disk, document, error) && !error;
    }
    CStringDyn text = ResText(own ? ownQuestion : str::kReplaceExisting);
    text.ReplaceAll(CStringDyn("%"), path.FileName());
    // No is the default: replacing loses what the file held.
    return AskYesNoTextOn(parent, text, false);
}

bool CProjectFileDlg::Execute() {
    bool ok = false;
    if (TheHook()) {
        // The hook replaces only the choosing: the extension and the question about replacing
        // below apply to its path as well.
        ok = TheHook()(*this);
    } else {
        const std::vector<sv::FileFilter> filters = FileFilters();
        sv::String chosen;
        if (m_style == EStyle::kSave)
            chosen = sv::RunSaveFileDialog(m_parent, StrDynToString(m_title), StrDynToString(m_path), filters,
                                           m_current);
        else
            chosen = sv::RunOpenFileDialog(m_parent, StrDynToString(m_title), filters);
        ok = !chosen.empty() && ChosenFileNameFor(m_parent, chosen, m_path);
    }
    if (!ok || m_path.IsEmpty())
        return false;
    if (m_style == EStyle::kSave && m_current < m_filters.size()) {
        // A bare name gets the extension of the chosen format.
        std::string path(m_path.c_str(), m_path.Length());
        const size_t slash = path.find_last_of('/');
        const std::string ext = ExtensionOf(m_filters[m_current].pattern.c_str());
        // The search starts at the last slash, so a dot in a folder's name does not count:
        // "/home/a.b/report" with the pattern "*.rtf *.RTF" becomes "/home/a.b/report.rtf". A name
        // with any dot of its own, such as "report.v2", stays as it is.
        if (!ext.empty() && path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
            m_path = CStringDyn((path + "." + ext).c_str());
    }
    // The name as it will be written, extension and all, is the one asked
    // about: the dialog saw only what was typed.
    if (m_style == EStyle::kSave && !MayReplaceFile(m_parent, m_path, m_ownDocument, m_ownDocumentQuestion))
        return false;
    return true;
}

// Expects a dialog without filters: defaultIndex counts only the rows added here. It differs from
// defaultRow, the place in the table, as soon as a row is skipped.
void AddImportFilters(CProjectFileDlg& dialog) {
    size_t added = 0;
    int defaultRow = -1;
    size_t defaultIndex = 0;
    for (int i = 0; kTable[i].stringId != 0; ++i) {
        if (!(kTable[i].flags & kFormatOpen))
            continue;
        dialog.AddFilter(kTable[i]);
        if (kTable[i].flags & kFormatOpenDefault) {
            defaultRow = i;
            defaultIndex = added;
        }
        ++added;
    }
    if (defaultRow < 0 && added == 1)
        defaultIndex = 0, defaultRow = 0;
    if (defaultRow >= 0 && (kTable[defaultRow].flags & kFormatOpenDefault)) {
        dialog.SetDefaultExtension(ExtensionOf(kTable[defaultRow].pattern));
        dialog.SetCurrentFilter(defaultIndex);
    }
}

// With "DX" the dialog gets the Word row, current, and then Text; with "AS" only the Text row.
// "M2" has no export flag, so it leads to the full list.
void AddExportFilters(CProjectFileDlg& dialog, const std::string& code) {
    int own = -1;
    for (int i = 0; kTable[i].stringId != 0; ++i)
        if ((kTable[i].flags & kFormatExport) && code == kTable[i].code)
            own = i;
    if (own < 0) {
        // A native project, or one whose format cannot be written back:
        // every format the conversion writes, Text current.
        for (int i = 0; kTable[i].stringId != 0; ++i) {
            if (!(kTable[i].flags & kFormatExport))
                continue;
            if (kTable[i].flags & kFormatExportDefault) {
                // Set before the row is added, when the number of filters is the index the row is
                // about to get.
                dialog.SetCurrentFilter(dialog.Filters().size());
                dialog.SetDefaultExtension(ExtensionOf(kTable[i].pattern));
            }
            dialog.AddFilter(kTable[i]);
        }
        return;
    }
    dialog.AddFilter(kTable[own]);
    // Index 0 is the document's own row only if the dialog had no filters before.
    dialog.SetCurrentFilter(0);
    dialog.SetDefaultExtension(ExtensionOf(kTable[own].pattern));
    if (kTable[own].stringId != str::kTextFilter)
        for (int i = 0; kTable[i].stringId != 0; ++i)
            if (kTable[i].stringId == str::kTextFilter) dialog.AddFilter(kTable[i]);
}

void AddProjectFilter(CProjectFileDlg& dialog) {
    for (int i = 0; kTable[i].stringId != 0; ++i)
        if (kTable[i].flags & kFormatProject) {
            dialog.SetCurrentFilter(dialog.Filters().size());
            dialog.AddFilter(kTable[i]);
        }
    dialog.SetDefaultExtension("mtp");
}

std::vector<sv::FileFilter> OpenFileFilters() {
    // Serves only to collect the filters and is never executed, so it needs no parent or title.
    CProjectFileDlg dialog(nullptr, CProjectFileDlg::EStyle::kOpen, CStringDyn());
    AddImportFilters(dialog);
    std::vector<sv::FileFilter> filters = dialog.FileFilters();
    // The window system's dialog starts on the first filter: the current one.
    const size_t current = dialog.CurrentFilterIndex();
    // Moves the current filter to the front and keeps the order of the others: with index 2, a b c
    // d becomes c a b d. Index 0 needs no move.
    if (current > 0 && current < filters.size())
        std::rotate(filters.begin(), filters.begin() + std::ptrdiff_t(current),
                    filters.begin() + std::ptrdiff_t(current) + 1);
    return filters;
}

// Goes by name because a dialog holds only some of the table's rows, so its indexes do not fit the
// table. A filter added under a name that is not in the table gives an empty code.
std::string FormatCodeOfFilter(const CProjectFileDlg& dialog) {
    const CStringDyn name = dialog.CurrentFilterName();
    for (int i = 0; kTable[i].stringId != 0; ++i)
        if (!name.IsEmpty() && ResText(kTable[i].stringId) == name)
            return kTable[i].code;
    return std::string();
}

std::string FormatCodeOfPath(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // A slash after the last dot means that the dot belongs to a folder, as in "/a.b/file", and
    // the name has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::string();
    const std::string ext = Lower(path.substr(dot + 1));
    for (int i = 0; kTable[i].stringId != 0; ++i) {
        const std::string patterns = Lower(kTable[i].pattern);
        // The spaces around both sides make only whole patterns match: "doc" does not find
        // "*.docx", while "REPORT.HTML" finds "*.html" and gives "HT". The row for all files is
        // left out, as it names no format.
        if (kTable[i].code != std::string("**") && (" " + patterns + " ").find(" *." + ext + " ") != std::string::npos)
            return kTable[i].code;
    }
    return std::string();
}
