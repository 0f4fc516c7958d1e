// Quality assurance of a project window: every sentence keeps a reference
// translation (its QA text); the regression test translates the text
// sentences again and counts those that still equal their reference, the
// report lists the others in qa.txt, and the user can take the current
// translations as the new references.

#include <fstream>
#include <string>
#include <thread>

#include "app/AppShell.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "core/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/sv/Dialog.h"
#include "project/ProjectQa.h"
#include "project/ProjectQuality.h"
#include "project/ProjectTranslation.h"
#include "project/TranslationRun.h"

namespace {

const char* const kReportName = "qa.txt";
const char* const kDashLine = " ----------------------------------------------------------";
// Both marks are padded to five characters, because ShowQaMark cuts five off the title whichever
// of them it finds.
const char* const kMarkPass = "   OK";
const char* const kMarkFail = " fail";

// Opens a file with the desktop's viewer: xdg-open with the path as its
// own argument, no shell. The viewer outlives the call; a thread of its own
// collects xdg-open's exit so that no zombie stays behind.
bool OpenWithDesktop(const std::string& path) {
    const pid_t pid = os::StartProcess({"xdg-open", path});
    if (pid < 0)
        return false;
    // The viewer's exit code means nothing here.
    std::thread([pid] { (void)os::WaitProcess(pid); }).detach();
    // True says only that xdg-open was started, not that it could show the file.
    return true;
}

// Holds the one viewer shared by every CProjectQa. It is never empty: it starts as
// OpenWithDesktop, and SetReportViewer puts that back when given null, so WriteQaReport can call
// it unchecked.
CProjectQa::ReportViewer& Viewer() {
    static CProjectQa::ReportViewer viewer = &OpenWithDesktop;
    return viewer;
}

std::string Bytes(const CStringDyn& text) {
    return text.IsEmpty() ? std::string() : std::string(text.c_str(), text.Length());
}

// Carriage returns, then blanks, removed at both ends.
std::string Trimmed(const CStringDyn& text) {
    std::string s = Bytes(text);
    // Returns go before blanks, so "\r Hi \r" becomes "Hi", but a return behind outer blanks
    // stays: " \rHi" becomes "\rHi".
    for (char c : {'\r', ' '}) {
        const size_t a = s.find_first_not_of(c);
        if (a == std::string::npos)
            return std::string();
        s = s.substr(a, s.find_last_not_of(c) - a + 1);
    }
    return s;
}

// Unlike Trimmed, this keeps outer blanks, so they show between the quotes in NewIsBetter's
// question.
std::string WithoutReturns(const CStringDyn& text) {
    std::string s = Bytes(text);
    const size_t a = s.find_first_not_of('\r');
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of('\r') - a + 1);
}

} // namespace

// Gives the text as the QA comparison sees it: PlainText takes the markup out first, then blanks,
// returns and line feeds go from both ends in whatever mix they come. Blanks inside the text still
// count.
std::string QaPlain(const CStringDyn& text) {
    CStringDyn plain;
    if (!text.IsEmpty())
        CVmProjectDoc::PlainText(text, 0, text.Length(), plain);
    // A paragraph code is markup too: the line break it gives goes with
    // the blanks around the text.
    std::string s = Bytes(plain);
    const char* const space = " \r\n";
    const size_t a = s.find_first_not_of(space);
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(space) - a + 1);
}

// A difference in markup or outer blanks alone does not fail a sentence. Two empty texts are
// equal, so a sentence with neither translation nor reference matches.
bool QaMatches(const CSentence& sentence) { return QaPlain(sentence.m_translation) == QaPlain(sentence.m_qaText); }

// The flag is needed because after a failed translation the one already stored may still equal the
// reference.
bool QaPasses(bool translated, const CSentence& sentence) { return translated && QaMatches(sentence); }

// Moves the document's own current sentence and leaves it where the walk ended, so callers that
// need another place must go there afterwards. The visitor may change the sentence but must not
// move the document, since Next goes on from where it stands.
void ForEachQaSentence(CVmProjectDoc& doc, const std::function<void(CSentence&, int32_t index)>& visit) {
    if (doc.GetCount() <= 0)
        return;
    doc.GoToFirst();
    while (doc.SeekNextTextSentence()) {
        visit(doc.GetCurrent(), doc.GetCurrentIndex());
        if (!doc.Next())
            break;
    }
}

TQaCounts CountQa(CVmProjectDoc& doc) {
    TQaCounts counts;
    ForEachQaSentence(doc, [&](CSentence& s, int32_t) {
        ++counts.sentences;
        if (!QaMatches(s))
            ++counts.failures;
    });
    return counts;
}

// Compares the stored translations without translating anew. Each mismatch gives its index with a
// dash line, then source, translation and reference in that order; the closing dash line and count
// are written even when the count is 0.
std::string QaReportText(CVmProjectDoc& doc) {
    std::string out;
    int32_t failures = 0;
    ForEachQaSentence(doc, [&](CSentence& s, int32_t index) {
        if (QaMatches(s))
            return;
        ++failures;
        out += std::to_string(index) + kDashLine + "\r\n";
        out += Trimmed(s.m_source) + "\r\n";
        out += Trimmed(s.m_translation) + "\r\n";
        out += Trimmed(s.m_qaText) + "\r\n";
    });
    out += std::string(kDashLine) + "\r\n";
    out += "Number Incorrect:" + std::to_string(failures) + "\r\n";
    return out;
}

CProjectQa::CProjectQa(CProjectPanes& panes, CProjectTranslation& translation)
    : m_panes(panes), m_translation(translation) {}

void CProjectQa::SetReportViewer(ReportViewer viewer) {
    Viewer() = viewer ? std::move(viewer) : ReportViewer(&OpenWithDesktop);
}

CStringDyn CProjectQa::QaReportPath() {
    CStringDyn path(kReportName);
    MakeFilePath(kDirData, path);
    return path;
}

// Does one step of the run per call and returns true while there is more to do, keeping its state
// in m_run between calls. The first call only prepares; each later one handles a single sentence.
bool CProjectQa::RunQaTest(CQaTestDlg& dialog) {
    if (!Doc() || !m_translation.m_run)
        return false;
    CProjectTranslation::TRun& run = *m_translation.m_run;
    if (!run.started) {
        m_translation.m_runFailures = 0;
        run.qa = true;
        run.count = CountQa(*Doc()).sentences;
        // CountQa has just walked through the document, so the run must go back to the start.
        if (Doc()->GetCount() > 0)
            Doc()->GoToFirst();
        run.first = Doc()->GetCount() > 0 ? 0 : -1;
        run.total = CStringDyn(std::to_string(run.count).c_str());
        // This is the number of the sentence being worked on, not of those finished, hence 1
        // before the first.
        run.done = 1;
        dialog.SetStatusText(SentenceOfText(1, run.total));
        // The max keeps a document without text sentences from dividing by zero. With 3 sentences
        // the bar starts at 33, then shows 66 and 100.
        dialog.SetPercent(int16_t(100 / std::max<int32_t>(run.count, 1)));
        SetRunCallback(m_panes.Translator(), true);
        run.started = true;
        return run.count > 0;
    }
    if (!Doc()->SeekNextTextSentence())
        return false;
    const int32_t i = Doc()->GetCurrentIndex();
    m_translation.LoadSentence(i);
    const bool ok = m_translation.TranslateLoaded(true, true);
    // A stop requested by now drops this sentence: it is neither stored nor counted.
    if (dialog.IsStopRequested())
        return false;
    // A failure stores nothing and is counted twice, in m_runFailures here and in run.failed
    // below.
    if (ok)
        m_translation.StoreTranslation(i);
    else
        ++m_translation.m_runFailures;
    // The sentence was loaded from that place a moment ago.
    (void)Doc()->GoTo(i);
    // A sentence the engine failed on is no passed comparison.
    if (QaPasses(ok, Doc()->GetCurrent()))
        ++run.passed;
    else
        ++run.failed;
    if (run.done < run.count) {
        ++run.done;
        dialog.SetStatusText(SentenceOfText(run.done, run.total));
        // Multiplied in 64 bits, since done times 100 would overflow 32 bits above 21,474,836
        // sentences.
        dialog.SetPercent(int16_t(int64_t(run.done) * 100 / run.count));
    }
    dialog.SetCounts(run.passed, run.failed);
    if (i >= Doc()->GetCount() - 1)
        return false;
    return Doc()->Next() != nullptr;
}

void CProjectQa::RunQaRegressionTest() {
    if (!Doc())
        return;
    // RunQaTest reads its state from here and gives up without it, so a fresh run must be in place
    // before the dialog starts.
    m_translation.m_run = std::make_unique<CProjectTranslation::TRun>();
    {
        CQaTestDlg dialog(Parent(), dlg::kQaProgress,
                          [this](CQaTestDlg& d) { return RunQaTest(d); });
        if (CProjectTranslation::RunProgress(dialog) == 0)
            ShowErrorOn(Parent(), str::kCannotStartTranslation);
    }
    // Also reached when the run could not start, and only after the dialog was destroyed at the
    // end of its block.
    m_translation.FinishRun();
    m_panes.TranslationPane().ResetToStart();
}

bool CProjectQa::WriteQaReport() {
    if (!Doc())
        return false;
    const std::string text = QaReportText(*Doc());
    const CStringDyn path = QaReportPath();
    const std::string file = Bytes(path);
    const std::string onDisk = DiskName(path);
    bool written = false;
    {
        std::ofstream out(onDisk, std::ios::binary | std::ios::trunc);
        if (out) {
            out << text;
            // Closing before the check brings out errors that show only when the buffer is
            // flushed, such as a full disk, and the viewer then finds a finished file.
            out.close();
            written = !out.fail();
        }
    }
    if (!written) {
        ShowErrorTextOn(Parent(), CStringDyn(("The report " + file + " could not be written.").c_str()));
        return false;
    }
    if (!Viewer()(onDisk)) {
        ShowErrorTextOn(Parent(), CStringDyn(("The report " + file + " was written but could not be opened.").c_str()));
        return false;
    }
    return true;
}

void CProjectQa::NewIsBetter() {
    if (!Doc() || !Doc()->GoTo(m_panes.CurrentSentence()))
        return;
    CSentence& s = Doc()->GetCurrent();
    const std::string text = "Source: '" + WithoutReturns(s.m_source) + "'\nPrev: '" + WithoutReturns(s.m_qaText) +
                             "'\nCurrent: '" + WithoutReturns(s.m_translation) +
                             "'\n\nIs the current better than the previous?";
    sv::MessageBoxRequest box;
    box.kind = sv::BoxKind::kQuery;
    box.title = kAppTitle;
    box.style = sv::mb::kYesNo | sv::mb::kDefYes;
    box.text = text;
    box.parent = Parent();
    if (sv::RunMessageBox(box) != sv::ret::kYes)
        return;
    // Back to the current sentence, a sentence of the document.
    (void)Doc()->GoTo(m_panes.CurrentSentence());
    // The sentence is fetched again after the question instead of using s from before the box.
    Doc()->GetCurrent().m_qaText = Doc()->GetCurrent().m_translation;
    // The new reference is part of the project: it is saved with it.
    Doc()->SetModified();
}

void CProjectQa::AcceptAllTranslations() {
    if (!Doc())
        return;
    sv::MessageBoxRequest box;
    box.kind = sv::BoxKind::kQuery;
    box.title = kAppTitle;
    box.style = sv::mb::kOkCancel | sv::mb::kDefCancel;
    box.text = "Update all QA strings to equal current translation.";
    box.parent = Parent();
    if (sv::RunMessageBox(box) != sv::ret::kOk)
        return;
    int32_t changed = 0;
    ForEachQaSentence(*Doc(), [&](CSentence& s, int32_t) {
        // Matching sentences are left alone, so the number reported counts real replacements, and
        // a reference that differs only in markup or outer blanks keeps its form.
        if (!QaMatches(s)) {
            s.m_qaText = s.m_translation;
            ++changed;
        }
    });
    if (changed > 0)
        Doc()->SetModified();
    const std::string text =
        "All QA strings now equal current translation.\n        " + std::to_string(changed) + " sentences changed";
    ShowErrorTextOn(Parent(), CStringDyn(text.c_str()));
}

void CProjectQa::ShowQaMark() {
    if (!RunModeDevelop() || !Doc() || !Doc()->GoTo(m_panes.CurrentSentence()))
        return;
    std::string title = m_panes.Window().GetText();
    // The old mark comes off before the new one goes on, so marks do not pile up: "Letter   OK"
    // becomes "Letter" and then "Letter fail".
    if (title.ends_with(kMarkFail) || title.ends_with(kMarkPass))
        title.resize(title.size() - 5);
    title += QaMatches(Doc()->GetCurrent()) ? kMarkPass : kMarkFail;
    m_panes.Window().SetText(title);
}
