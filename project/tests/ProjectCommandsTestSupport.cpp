#include "ProjectCommandsTestSupport.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "core/FileSystem.h"
#include "core/Str16.h"
#include "project/FileFormats.h"
#include "project/ProjectWin.h"

namespace projtest {

namespace {

std::string Bytes(const CStringDyn& text) {
    return text.IsEmpty() ? std::string() : std::string(text.c_str(), text.Length());
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

} // namespace

CStr16 CCapitalsEngine::Translate(int32_t, const CStr16& text) {
    const std::string s = Bytes(StrDynFromStr16(text));
    // The match is a lower-case substring here, whereas RunDetailed fails only when a whole source
    // pair equals "boom".
    if (s.find("boom") != std::string::npos) {
        m_error = kErrorRunFailed;
        return CStr16();
    }
    ++m_runs;
    return Str16FromStrDyn(CStringDyn(Upper(s).c_str()));
}

int32_t CCapitalsEngine::IsKnownWord(int32_t, const CStr16& word) {
    const std::string w = Bytes(StrDynFromStr16(word));
    return std::find(m_abbreviations.begin(), m_abbreviations.end(), w) != m_abbreviations.end() ? 1 : 0;
}

// Reading the error clears it, so a second call answers 0 and one failure cannot be taken for the
// next sentence's.
int32_t CCapitalsEngine::TakeError(int32_t) { return std::exchange(m_error, 0); }

void CCapitalsEngine::TranslateDetailed(int32_t, const CSentencePairList& sentences, const CTranslationRecord&,
                                        const CNodeHandle&) {
    m_pairs = sentences;
}

// The hook runs before m_runs goes up, so it sees the number of finished runs: 1 while the second
// sentence is being worked on.
int32_t CCapitalsEngine::RunDetailed(int32_t) {
    if (m_onRun)
        m_onRun();
    for (int i = 0; i < m_pairs.Count(); ++i)
        if (Bytes(m_pairs.Source(i)) == "boom") {
            m_error = kErrorRunFailed;
            return 0;
        }
    ++m_runs;
    return 1;
}

CSentencePairList CCapitalsEngine::DetailedResults(int32_t) {
    CSentencePairList out;
    out.SetPrefix(m_pairs.Prefix());
    for (int i = 0; i < m_pairs.Count(); ++i)
        out.Append(CStringDyn(Upper(Bytes(m_pairs.Source(i))).c_str()), m_pairs.Target(i));
    return out;
}

int16_t StepRunner::Run(CProgressDlgBase& dialog) {
    // The cap of 100000 steps ends the loop for a dialog that never finishes, so a test fails
    // instead of hanging.
    for (int step = 0; step < 100000 && !dialog.IsWorkFinished() && !dialog.IsEnded(); ++step) {
        dialog.GetIdle().Call();
        statusTexts.push_back(dialog.GetStatusText());
        percents.push_back(dialog.GetPercent());
        if (afterStep)
            afterStep(dialog, step);
    }
    return 1;
}

void ProjectCommandsTest::SetUp() {
    ProjectWinTest::SetUp();
    CProjectTranslation::SetRunModes(false, true);
    CProjectTranslation::SetTranslateSettings(false, false);
    CProjectTranslation::SetProgressRunner([this](CProgressDlgBase& d) { return m_runner.Run(d); });
}

// The hooks are static and may hold references into the finished test, so they are cleared before
// another test can call them.
void ProjectCommandsTest::TearDown() {
    ProjectWinTest::TearDown();
    CProjectTranslation::SetProgressRunner(nullptr);
    CProjectQa::SetReportViewer(nullptr);
    CProjectFileDlg::SetHook(nullptr);
    SetDataDir(CStringDyn());
}

CProjectWin& ProjectCommandsTest::OpenWith(const CXlatorHandle& handle, std::unique_ptr<CVmProjectDoc> doc) {
    m_win = new CProjectWin(&Frame(), dlg::kProject, handle, std::move(doc));
    m_win->SetOutputSizePixel({700, 500});
    m_win->Resize();
    PaintNow(m_win->Panes().SourcePane());
    PaintNow(m_win->Panes().TranslationPane());
    return *m_win;
}

CProjectWin& ProjectCommandsTest::OpenWithEngine(const std::vector<std::string>& sources) {
    return OpenWith(CXlatorHandle(&m_engine, m_engine.OpenSession()), MakeProject(sources));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace projtest
