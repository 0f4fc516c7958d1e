#pragma once
// Quality assurance of a project: every sentence keeps a reference
// translation (its QA text); the regression test translates the text
// sentences again and counts those that still equal their reference, the
// report lists the others in qa.txt, and the user can take the current
// translations as the new references. Works on the document and panes of
// CProjectPanes and the translation's working strings, so a test can drive
// it without a project window.

#include <cstdint>
#include <functional>
#include <string>

#include "core/StringDyn.h"
#include "project/ProjectPanes.h"

class CProjectTranslation;
class CQaTestDlg;

class CProjectQa {
public:
    CProjectQa(CProjectPanes& panes, CProjectTranslation& translation);

    // One step of the regression test: the counting, then one sentence per
    // call; false when the test is over.
    bool RunQaTest(CQaTestDlg& dialog);
    // Runs the regression test in its progress dialog.
    void RunQaRegressionTest();
    // Writes qa.txt to the data folder and opens it with the desktop's
    // viewer; false (reported) when it cannot be written or opened.
    [[nodiscard]] bool WriteQaReport();
    // New Is Better: the current sentence's translation becomes its
    // reference once the user agrees.
    void NewIsBetter();
    // All Is Better: every translation becomes its sentence's reference.
    void AcceptAllTranslations();
    // In the DEVELOP run mode the window's title ends with the current
    // sentence's mark ("   OK" or " fail").
    void ShowQaMark();

    // The path of the report file.
    static CStringDyn QaReportPath();
    // How a written report is shown (xdg-open with its name on disk; tests
    // replace it). Answers whether the viewer could be started.
    using ReportViewer = std::function<bool(const std::string& path)>;
    static void SetReportViewer(ReportViewer viewer);

private:
    CVmProjectDoc* Doc() const { return m_panes.Document(); }
    sv::Window* Parent() const { return &m_panes.Window(); }

    CProjectPanes& m_panes;
    CProjectTranslation& m_translation;
};
