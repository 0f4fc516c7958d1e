/*
 * Prints a project to a PDF file, page by page. The path must be set first, by the dialog or by
 * SetPrintPath; the public print calls then go through PrintJob, which picks a renderer by kind
 * and drives the printer until the renderer has no more pages, the user cancels or a page cannot
 * be started.
 */
#include "app/ResourceIds.h"
#include "project/ProjectPrinting.h"

#include <memory>
#include <string>

#include "app/Messages.h"
#include "core/FileSystem.h"
#include "app/ProgressDlg.h"
#include "platform/sv/Application.h"
#include "platform/sv/Printer.h"
#include "project/FileFormats.h"
#include "project/panes/DocRenderer.h"
#include "project/panes/PrintRenderer.h"
#include "project/panes/PrinterDevice.h"
#include "project/panes/ProjectPaneText.h"

namespace {

constexpr int32_t kPrintResolution = 300;
// Page reserves in document units: a third of an inch at the top, an inch
// at the bottom.
constexpr int32_t kReserveTop = 1200;
constexpr int32_t kReserveBottom = 3600;
// The job's kind for source and translation interleaved.
constexpr int kLineByLine = 2;

} // namespace

bool CProjectPrinting::RunPrintDialog() {
    CProjectFileDlg dialog(&m_panes.Window(), CProjectFileDlg::EStyle::kSave, CStringDyn("Print"));
    dialog.AddFilter(CStringDyn("PDF (*.pdf)"), "*.pdf", "PD");
    dialog.SetDefaultExtension("pdf");
    if (!dialog.Execute())
        return false;
    const CStringDyn path = dialog.GetPath();
    m_printPath = DiskName(path);
    return true;
}

// Any kind but 0 means the translation, so a 2 passed in here cannot select the line by line job.
bool CProjectPrinting::PrintPane(int kind) { return PrintJob(kind == 0 ? 0 : 1); }

bool CProjectPrinting::PrintLineByLine() { return PrintJob(kLineByLine); }

bool CProjectPrinting::PrintJob(int kind) {
    // Reset first, so a job that fails leaves 0 pages rather than the count of the job before.
    m_printedPages = 0;
    if (!m_panes.Document() || m_printPath.empty())
        return false;
    sv::Printer printer;
    sv::Window* main = sv::Application::GetAppWindow();
    if (!printer.StartJob(m_printPath, kPrintResolution, main ? main->GetText() : m_panes.Window().GetText())) {
        ShowErrorOn(&m_panes.Window(), str::kPrintError);
        return false;
    }
    CPrintStatusDlg status(&m_panes.Window());
    status.Show();
    CProjectPaneText text(m_panes.Document());
    CPrinterDevice device(printer);
    std::unique_ptr<CDocRenderer> renderer;
    if (kind == kLineByLine) {
        auto lines = std::make_unique<CPrintRenderer>(device, &text);
        // The reserves are set before StartJob here and before RelayoutAt below, so that the
        // layout starts out with them.
        lines->SetPageReserves(kReserveTop, kReserveBottom);
        lines->StartJob();
        renderer = std::move(lines);
    } else {
        renderer = std::make_unique<CDocRenderer>(device, nullptr, &text, kind);
        renderer->SetPageReserves(kReserveTop, kReserveBottom);
        renderer->RelayoutAt(TDocPos{0, 0, kPlaceNormal});
    }
    int32_t page = 1;
    bool started = printer.StartPage();
    while (started) {
        // False ends the loop with the page still open, and the EndPage after the loop closes it.
        // With three pages, the third call returns false while page is 3, which becomes the
        // printed count.
        if (!renderer->PrintPage())
            break;
        status.SetPageNumber(uint16_t(page));
        // Lets waiting events through, without which a click on Cancel would not be noticed during
        // the loop.
        sv::Application::Reschedule();
        // A cancelled job keeps the page just drawn and still goes on to EndJob, so it can count
        // as carried out.
        if (status.IsAborted())
            break;
        printer.EndPage();
        ++page;
        started = printer.StartPage();
    }
    if (started)
        printer.EndPage();
    renderer.reset();
    status.Hide();
    const bool ok = started && printer.EndJob();
    if (!ok)
        ShowErrorOn(&m_panes.Window(), str::kPrintError);
    else
        m_printedPages = page;
    // Back to the window's sentence after the job.
    (void)m_panes.Document()->GoTo(m_panes.CurrentSentence());
    return ok;
}
