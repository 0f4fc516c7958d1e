#pragma once
// The file formats the project window reads and writes, in one table, and
// the file dialog built from it: the filters offered for opening or
// importing, for exporting a pane, and for saving a project. The format
// code of the chosen filter tells the document conversion what to write.
// File dialogs are answered by a hook in tests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/StringDyn.h"
#include "platform/sv/FileDialog.h"

// Flags of a row.
enum : uint16_t {
    kFormatOpen = 0x01,          // offered when opening or importing
    kFormatExport = 0x02,        // offered for export
    kFormatOpenDefault = 0x04,   // the default when opening
    kFormatExportDefault = 0x08, // the default for export
    kFormatProject = 0x10,       // the project filter of Save As
    kFormatText = 0x20,
};

struct TFileFormat {
    uint16_t stringId = 0; // the filter's name; 0 ends the table
    uint16_t flags = 0;
    const char* code = "";
    const char* pattern = "";
};

// The table, ended by a row of string id 0.
const TFileFormat* FileFormatTable();
// The format code of a project made as a project rather than imported.
inline constexpr const char* kNativeFormatCode = "M2";

class CProjectFileDlg {
public:
    enum class EStyle { kOpen, kSave };
    struct TFilter {
        CStringDyn name;
        std::string pattern;
        std::string code;
    };

    CProjectFileDlg(sv::Window* parent, EStyle style, const CStringDyn& title);

    void AddFilter(const TFileFormat& row);
    void AddFilter(const CStringDyn& name, const std::string& pattern, const std::string& code);
    void SetCurrentFilter(size_t index) { m_current = index; }
    size_t CurrentFilterIndex() const { return m_current; }
    CStringDyn CurrentFilterName() const;
    const std::vector<TFilter>& Filters() const { return m_filters; }
    // The filters as the window system's file dialogs take them.
    std::vector<sv::FileFilter> FileFilters() const;
    void SetDefaultExtension(const std::string& ext) { m_defaultExt = ext; }
    const std::string& DefaultExtension() const { return m_defaultExt; }
    void SetPath(const CStringDyn& path) { m_path = path; }
    // The chosen path (after a confirmed Execute).
    const CStringDyn& GetPath() const { return m_path; }
    const CStringDyn& GetTitle() const { return m_title; }
    EStyle GetStyle() const { return m_style; }

    // The document the project was made from: saving over it asks the
    // question `questionId` ("% is the document ...") instead of the
    // plain one.
    void SetOwnDocument(const CStringDyn& path, uint16_t questionId);

    // Runs the dialog; true when a file was chosen. A name chosen for saving
    // without an extension gets the current filter's default one; a file of
    // the final name that exists is replaced only when the user says so
    // (No cancels the save).
    bool Execute();

    // Tests answer the dialogs: the hook sets the path (and may change the
    // current filter) and answers true for OK.
    using Hook = std::function<bool(CProjectFileDlg&)>;
    static void SetHook(Hook hook);

private:
    sv::Window* m_parent;
    EStyle m_style;
    CStringDyn m_title;
    CStringDyn m_path;
    std::vector<TFilter> m_filters;
    size_t m_current = 0;
    std::string m_defaultExt;
    CStringDyn m_ownDocument;
    uint16_t m_ownDocumentQuestion = 0;
};

// Whether a file may be written under `path`: yes when none is there;
// otherwise the user is asked, with `ownQuestion` when it is the file
// `ownDocument` (a project's own source document), else with the plain
// question. "%" in the question is the file's name.
[[nodiscard]] bool MayReplaceFile(sv::Window* parent, const CStringDyn& path, const CStringDyn& ownDocument,
                                  uint16_t ownQuestion);

// The rows with flag 1; the last row with flag 4 becomes current, with its
// default extension.
void AddImportFilters(CProjectFileDlg& dialog);
// Export filters for a document of the given format code: for a native
// project (or a format the table does not know) every export row, Text
// current; otherwise the document's own row, current, and the Text row.
void AddExportFilters(CProjectFileDlg& dialog, const std::string& code);
void AddProjectFilter(CProjectFileDlg& dialog);
// The filters of the main frame's Open dialog: those of Import Source,
// projects first.
std::vector<sv::FileFilter> OpenFileFilters();
// The format code of the row named like the dialog's current filter; empty
// when none.
std::string FormatCodeOfFilter(const CProjectFileDlg& dialog);
// The format code of a file name's extension ("" when the table has none).
std::string FormatCodeOfPath(const std::string& path);
