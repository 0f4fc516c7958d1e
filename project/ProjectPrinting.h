#pragma once
// Printing a project's source, translation, or both line by line. The
// window layer's printer writes PDF: the print set-up chooses the file, the
// job then runs page by page under the Print Status dialog, whose Cancel
// ends it after the page in progress. Works on the document of
// CProjectPanes, so a test can print without a project window.

#include <cstdint>
#include <string>

#include "project/ProjectPanes.h"

class CProjectPrinting {
public:
    explicit CProjectPrinting(CProjectPanes& panes) : m_panes(panes) {}

    // Chooses the PDF file the job goes to; false when cancelled.
    bool RunPrintDialog();
    // Prints the source (kind 0) or the translation; false (reported) when
    // the job failed.
    [[nodiscard]] bool PrintPane(int kind);
    [[nodiscard]] bool PrintLineByLine();
    // The pages of the last job that was carried out.
    int32_t LastPrintedPages() const { return m_printedPages; }
    // The PDF file of the next job, as its name is on disk.
    void SetPrintPath(std::string path) { m_printPath = std::move(path); }

private:
    [[nodiscard]] bool PrintJob(int kind);

    CProjectPanes& m_panes;
    std::string m_printPath;
    int32_t m_printedPages = 0;
};
