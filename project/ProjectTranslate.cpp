// Translating a project's sentences from the project window: Translate
// Document and Translate Sentences run sentence by sentence in their progress
// dialog, Translate Sentence at once; each sentence goes through the engine's
// detailed interface (or its plain one on an older engine) with its
// formatting, and comes back as MDF text with unknown words marked.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "app/BusyPointer.h"
#include "app/CmdLine.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "documents/MdfReader.h"
#include "documents/MdfSentenceReader.h"
#include "engine/EngineApi.h"
#include "platform/sv/Application.h"
#include "project/ProjectTranslation.h"
#include "project/TranslationRun.h"

namespace {

// How far back the formatting of a sentence is looked for when the sentence
// before it was not the last one split.
constexpr int32_t kFormattingLookBack = 256;

struct TRunModes {
    bool set = false;
    bool develop = false;
    bool noGlobe = false;
};

TRunModes& RunModes() {
    static TRunModes modes;
    return modes;
}

struct TTranslateSettings {
    bool set = false;
    bool keepDetails = false;
    bool bell = false;
};

TTranslateSettings& TranslateSettings() {
    static TTranslateSettings settings;
    return settings;
}

bool CmdLineEntry(uint8_t entry) {
    CTransApp* app = TheApp();
    return app && app->GetCmdLine() && !app->GetCmdLine()->Entry(entry).IsEmpty();
}

bool KeepDetails() {
    if (TranslateSettings().set)
        return TranslateSettings().keepDetails;
    CTransApp* app = TheApp();
    return app && app->GetConfig() && app->GetConfig()->GetDetailedInfo();
}

bool BellAfterRun() {
    if (TranslateSettings().set)
        return TranslateSettings().bell;
    CTransApp* app = TheApp();
    return app && app->GetConfig() && app->GetConfig()->GetSoundAlert();
}

// How often at most the engine's progress callback serves the messages: the
// engine calls it many times a sentence, and serving the messages each time
// took a quarter as long as translating.
constexpr std::chrono::milliseconds kPollInterval{20};

// The engine's progress callback while a sentence is translated: the dialog's
// buttons are served, and the run goes on.
int32_t PollMessages(int32_t) {
    static std::chrono::steady_clock::time_point served;
    const auto now = std::chrono::steady_clock::now();
    if (now - served >= kPollInterval) {
        sv::Application::Reschedule();
        served = std::chrono::steady_clock::now();
    }
    return 1;
}

CMdfStyleTable& StylesOf(CVmProjectDoc& doc) {
    static CMdfStyleTable none;
    CMdfSentenceReader* mdf = doc.GetMdfDocument();
    return mdf ? mdf->GetStyleTable() : none;
}

bool StartsParagraph(const CStringDyn& source) {
    uint16_t i = 0;
    while (i < source.Length() && (source[i] == ' ' || source[i] == '\t'))
        ++i;
    return source.Mid(i).StartsWith(CStringDyn("<pa"));
}

CProjectTranslation::ProgressRunner& Runner() {
    static CProjectTranslation::ProgressRunner runner;
    return runner;
}

} // namespace

CProjectTranslation::CProjectTranslation(CProjectPanes& panes) : m_panes(panes) {}

CProjectTranslation::~CProjectTranslation() = default;

void CProjectTranslation::SetProgressRunner(ProgressRunner runner) { Runner() = std::move(runner); }

int16_t CProjectTranslation::RunProgress(CProgressDlgBase& dialog) {
    return Runner() ? Runner()(dialog) : dialog.Execute();
}

bool RunModeDevelop() { return RunModes().set ? RunModes().develop : CmdLineEntry(CCmdLine::kEntryDevelop); }

static bool RunModeNoGlobe() {
    return RunModes().set ? RunModes().noGlobe : CmdLineEntry(CCmdLine::kEntryNoGlobe);
}

void CProjectTranslation::SetRunModes(bool develop, bool noGlobe) { RunModes() = {true, develop, noGlobe}; }

void CProjectTranslation::SetTranslateSettings(bool keepDetails, bool bell) {
    TranslateSettings() = {true, keepDetails, bell};
}

CStringDyn SentenceOfText(int32_t done, const CStringDyn& total) {
    CStringDyn text = ResText(str::kSentence);
    text += CStringDyn(" ");
    text += CStringDyn(std::to_string(done).c_str());
    text += CStringDyn(" ");
    text += ResText(str::kOf);
    text += CStringDyn(" ");
    text += total;
    return text;
}

void SetRunCallback(const CXlatorHandle& translator, bool on) {
    CEngineApi3* engine = translator.Engine();
    if (!engine)
        return;
    if (on && !RunModeNoGlobe())
        engine->SetProgressCallback(&PollMessages, 0);
    else
        engine->SetProgressCallback(nullptr, 0);
}

void CProjectTranslation::LoadSentence(int32_t index) {
    if (!Doc() || !Doc()->GoTo(index))
        return;
    m_loaded = index;
    const CSentence& record = Doc()->GetCurrent();
    m_translation = record.m_translation;
    // The details of a stale translation were made of the source before it
    // was edited: the sentence is translated as if it had none.
    m_details = record.m_stale ? CStringDyn() : record.m_details;
    m_codes = TMdfRecordCodes();
    SplitOuterCodes(record.m_source, m_codes.m_leading, m_sourceText, m_codes.m_trailing);
}

void CProjectTranslation::StoreTranslation(int32_t index) {
    // A selection in the translation would cover other text once the
    // sentence changes. Collapsing an empty one would only repaint the
    // pane, once for every sentence of a run.
    if (m_panes.TranslationPane().HasSelection())
        m_panes.TranslationPane().CollapseSelection();
    if (!Doc() || !Doc()->GoTo(index))
        return;
    Doc()->ClearUndo();
    CSentence& record = Doc()->GetCurrent();
    record.m_translation = m_codes.m_leading + m_translation + m_codes.m_trailing;
    record.m_details = m_details;
    record.m_stale = false;
    record.m_corrected = false;
}

CSentencePairList CProjectTranslation::BuildSourcePairs(bool fromTranslation) {
    if (!Doc())
        return CSentencePairList();
    CMdfStyleTable& styles = StylesOf(*Doc());
    const auto isAbbreviation = [this](const CStringDyn& word) { return Translator().IsAbbreviation(word); };
    if (fromTranslation) {
        // The working translation's tokens without their formatting.
        TMdfRecordCodes scratch;
        CMdfTagList none;
        const CSentencePairList tokens = MdfSplit(scratch, styles, isAbbreviation, none, m_translation);
        CSentencePairList pairs;
        for (int i = 0; i < tokens.Count(); ++i)
            pairs.Append(tokens.Source(i), CStringDyn());
        return pairs;
    }
    // The character formatting in force where the sentence begins: carried
    // from the sentence split last when that was the one before, else
    // gathered from the start of the sentence's paragraph.
    if (m_carriedFor != m_loaded) {
        int32_t from = m_loaded;
        const int32_t stop = std::max<int32_t>(0, m_loaded - kFormattingLookBack);
        CStringDyn text;
        while (from > stop && Doc()->GetPaneText(kTextSource, from, text) && !StartsParagraph(text))
            --from;
        m_carried = CMdfTagList();
        TMdfRecordCodes scratch;
        const auto keep = [](const CStringDyn&) { return true; };
        for (int32_t i = from; i < m_loaded; ++i)
            if (Doc()->GetPaneText(kTextSource, i, text))
                // Only the carried formatting is wanted from the sentences before.
                (void)MdfSplit(scratch, styles, keep, m_carried, text);
        // The loaded sentence was read a moment ago: it is there.
        (void)Doc()->GoTo(m_loaded);
    }
    const CStringDyn source = m_codes.m_leading + m_sourceText + m_codes.m_trailing;
    CSentencePairList pairs = MdfSplit(m_codes, styles, isAbbreviation, m_carried, source);
    m_carriedFor = m_loaded + 1;
    return pairs;
}

CStringDyn CProjectTranslation::BuildTranslationText(const CSentencePairList& pairs, const CTranslationRecord& record) {
    CEngineApi3* engine = Translator().Engine();
    return BuildTranslationText(pairs, UnknownMarks(pairs, record,
                                                    engine ? engine->TargetWordTest(Translator().SessionId())
                                                           : std::function<bool(const CStringDyn&)>()));
}

CStringDyn CProjectTranslation::BuildTranslationText(const CSentencePairList& pairs, const std::vector<bool>& marks) {
    // The core only: StoreTranslation puts the leading and trailing codes
    // around it. Unknown words are marked red, not decorated.
    TMdfRecordCodes core = m_codes;
    core.m_leading = CStringDyn();
    core.m_trailing = CStringDyn();
    return MdfJoin(core, pairs, marks, CStringDyn(), CStringDyn());
}

bool CProjectTranslation::TranslateLoaded(bool byState, bool keepDetails) {
    CEngineApi3* engine = Translator().Engine();
    if (!engine || !Doc() || m_loaded < 0 || !Doc()->GoTo(m_loaded))
        return false;
    const int32_t session = Translator().SessionId();
    const bool translate = !byState || Doc()->GetCurrent().m_state == kSentenceToTranslate;
    if (engine->InterfaceVersion() < 2) {
        m_details = CStringDyn();
        if (!translate)
            return true;
        const CStringDyn text = Translator().Translate(m_sourceText);
        if (engine->TakeError(session) != 0)
            return false;
        m_translation = text;
        return true;
    }
    const CSentencePairList pairs = BuildSourcePairs(false);
    CTranslationRecord record;
    if (!m_details.IsEmpty())
        record.FromText(m_details);
    Translator().TranslateDetailed(pairs, record, CNodeHandle());
    if (translate) {
        const bool ok = engine->RunDetailed(session) != 0;
        // The failure is this run's; it is not left for the next command.
        if (engine->TakeError(session) != 0 || !ok)
            return false;
        const CSentencePairList results = engine->DetailedResults(session);
        record = engine->DetailedRecord(session);
        m_translation = BuildTranslationText(results, record);
    }
    m_details = keepDetails ? record.ToText() : CStringDyn();
    return true;
}

void CProjectTranslation::CurrentSentenceInput(CSentencePairList& pairs, CTranslationRecord& record) {
    pairs = CSentencePairList();
    record = CTranslationRecord();
    if (!Doc())
        return;
    m_panes.GoToSentence(0);
    LoadSentence(m_panes.CurrentSentence());
    if (m_loaded != m_panes.CurrentSentence())
        return;
    pairs = BuildSourcePairs(false);
    if (!m_details.IsEmpty())
        record.FromText(m_details);
}

void CProjectTranslation::TranslateCurrentSentence() {
    if (!Doc())
        return;
    m_panes.GoToSentence(0);
    LoadSentence(m_panes.CurrentSentence());
    if (m_loaded != m_panes.CurrentSentence())
        return;
    // A translation corrected by hand is replaced only when the user says so.
    if (const CSentence& record = Doc()->GetCurrent(); record.m_corrected && !record.m_translation.IsEmpty() &&
                                                       !AskYesNoOn(Parent(), str::kRetranslateCorrectedSentence, false))
        return;
    bool ok = false;
    {
        CBusyPointer wait(Parent(), false);
        SetRunCallback(Translator(), true);
        ok = TranslateLoaded(false, KeepDetails());
        SetRunCallback(Translator(), false);
    }
    if (!ok) {
        // The sentence stays as it was; an empty translation is not stored
        // as if it were one.
        ShowErrorTextOn(Parent(), CStringDyn("The sentence could not be translated."));
        return;
    }
    StoreTranslation(m_loaded);
    m_panes.ShowSentence(m_loaded);
    Doc()->SetModified();
}

void CProjectTranslation::RunTranslateDocument(bool selectionOnly) {
    if (!Doc())
        return;
    m_selectionMode = selectionOnly;
    m_run = std::make_unique<TRun>();
    m_run->keepDetails = KeepDetails();
    const TPaneSelection sourceSelection = m_panes.SourcePane().GetSelection().Normalized();
    // The sentences go to the pool's engines before the dialog is built.
    PrepareRun();
    {
        CTranslateDocDlg dialog(Parent(), dlg::kTranslateProgress,
                                [this](CTranslateDocDlg& d) { return TranslateDocument(d); });
        if (selectionOnly) dialog.SetText(StrDynToString(ResText(str::kTranslateSentences)));
        if (RunProgress(dialog) == 0) ShowErrorOn(Parent(), str::kCannotStartTranslation);
    }
    FinishRun();
    if (selectionOnly) {
        m_panes.TranslationPane().ResetToStart();
        m_panes.TranslationPane().SelectSentence(sourceSelection.start.sentence);
        m_selectionMode = false;
    }
}

void CProjectTranslation::FinishRun() {
    const std::unique_ptr<TRun> run = std::move(m_run);
    // A Translate Document run with sentences to do was begun before its
    // dialog ran, even when the dialog then did not.
    if (!run || !(run->started || (run->prepared && run->count > 0)))
        return;
    SetRunCallback(Translator(), false);
    m_panes.TranslationPane().SuspendPainting(false);
    m_panes.RepaintFrom(run->first);
    // The dialog never ran: nothing was stored, and the window is as it was.
    if (!run->started)
        return;
    // A run over the whole document starts at the project's head, which
    // holds no text: the current sentence is the first one that does, so
    // that Interactive, Translate Sentence and typing find a sentence.
    if (!m_panes.SourcePane().HasSelection())
        m_panes.RepaintFrom(m_panes.SourcePane().GoToSentence(1));
    Doc()->SetModified();
    m_panes.TranslationPane().ResetToStart();
    if (!run->qa && !m_selectionMode && BellAfterRun())
        sv::Application::Beep();
    if (m_runFailures > 0) {
        // Sentences the engine failed on stay untranslated; the user hears of them.
        const std::string text = std::to_string(m_runFailures) +
                                 (m_runFailures == 1 ? " sentence" : " sentences") +
                                 " could not be translated and " + (m_runFailures == 1 ? "was" : "were") +
                                 " left untranslated.";
        ShowErrorTextOn(Parent(), CStringDyn(text.c_str()));
    }
}

void CProjectTranslation::PrepareRun() {
    if (!Doc() || !m_run)
        return;
    TRun& run = *m_run;
    run.prepared = true;
    m_runFailures = 0;
    // The untranslated sentences to do: of the source pane's selection in
    // selection mode, else of the whole document.
    int32_t last = Doc()->GetCount() - 1;
    if (m_selectionMode) {
        const TPaneSelection s = m_panes.SourcePane().GetEffectiveSelection().Normalized();
        // A selection lies inside the document: its first sentence is there.
        (void)Doc()->GoTo(s.start.sentence);
        last = s.end.sentence;
    } else {
        Doc()->GoToFirst();
    }
    run.first = Doc()->GetCurrentIndex();
    run.count = 0;
    std::vector<int32_t> indexes;
    // Sentences whose translation was corrected by hand before their source
    // changed: translated again only when the user says so.
    std::vector<int32_t> corrected;
    while (Doc()->SeekNextUntranslated() && Doc()->GetCurrentIndex() <= last) {
        const CSentence& sentence = Doc()->GetCurrent();
        if (sentence.m_stale && sentence.m_corrected && !sentence.m_translation.IsEmpty())
            corrected.push_back(Doc()->GetCurrentIndex());
        indexes.push_back(Doc()->GetCurrentIndex());
        if (!Doc()->Next())
            break;
    }
    // The run began at a sentence of the document.
    (void)Doc()->GoTo(run.first);
    if (!corrected.empty() &&
        !AskYesNoTextOn(Parent(), ResTextWithNumbers(str::kRetranslateCorrected, {corrected.size()}), false)) {
        std::erase_if(indexes, [&](int32_t i) { return std::binary_search(corrected.begin(), corrected.end(), i); });
        run.keptCorrected = true;
    }
    run.count = int32_t(indexes.size());
    if (run.count == 0)
        return;
    run.indexes = indexes;
    m_panes.TranslationPane().SuspendPainting(true);
    run.total = CStringDyn(std::to_string(run.count).c_str());
    SetRunCallback(Translator(), true);
    // The sentences are independent of one another: a pool of engines
    // translates them side by side, and they are stored in order.
    CEngineApi3* engine = Translator().Engine();
    if (CPooledTranslation::Worthwhile(engine, run.count)) {
        const auto prepare = [this](int32_t index, CSentencePool::TSentence& input, TMdfRecordCodes& codes) {
            LoadSentence(index);
            if (m_loaded != index)
                return false;
            const CSentencePairList pairs = BuildSourcePairs(false);
            CTranslationRecord record;
            if (!m_details.IsEmpty())
                record.FromText(m_details);
            input = CSentencePool::FromLists(pairs, record);
            codes = m_codes;
            return true;
        };
        run.pool = std::make_unique<CPooledTranslation>(*engine, Translator().SessionId(), std::move(indexes),
                                                        prepare, run.keepDetails);
    }
}

bool CProjectTranslation::TranslateDocument(CTranslateDocDlg& dialog) {
    if (!Doc() || !m_run)
        return false;
    TRun& run = *m_run;
    if (!run.started) {
        if (run.count == 0) {
            // Translate Document speaks of the project, Translate Sentences
            // of the selection it was given; the user who kept every
            // sentence left to do has been told already.
            if (!run.keptCorrected)
                ShowInfoTextOn(Parent(), ResText(m_selectionMode ? str::kNothingToTranslate
                                                                 : str::kNothingToTranslateInProject));
            m_panes.TranslationPane().SuspendPainting(false);
            m_panes.RepaintFrom(run.first);
            return false;
        }
        run.started = true;
        return true;
    }
    CPooledTranslation::TDone done;
    if (run.pool) {
        if (!run.pool->Next(done, kPoolWait))
            return !run.pool->Finished();
    } else if (run.done >= run.count || size_t(run.done) >= run.indexes.size()) {
        return false;
    }
    const int32_t i = run.pool ? done.index : run.indexes[size_t(run.done)];
    // The viewer follows the run when asked to, as often as it can keep up;
    // the sentences stored in between are laid out with the next update.
    const auto now = std::chrono::steady_clock::now();
    const auto wait = std::max<std::chrono::steady_clock::duration>(kViewerInterval, run.showCost * kViewerCostShare);
    const bool update = dialog.IsUpdateChecked() && (now - run.shown >= wait || run.done + 1 == run.count);
    std::chrono::steady_clock::duration cost{};
    if (update) {
        m_panes.RepaintFrom(i);
        // Drawn now, so that what it costs counts in the wait to the next update.
        m_panes.SourcePane().Update();
        cost = std::chrono::steady_clock::now() - now;
    }
    ++run.done;
    dialog.SetStatusText(SentenceOfText(run.done, run.total));
    dialog.SetPercent(int16_t(int64_t(run.done) * 100 / run.count));
    bool ok = false;
    // The window's working sentence is the one stored (the pool has read
    // sentences ahead of it).
    LoadSentence(i);
    if (run.pool && done.translated.ok) {
        ok = true;
        m_codes = done.codes;
        // The record's text as the pool's engine wrote it: read and written
        // again here it would come out the same.
        const std::string& details = done.translated.out.record;
        m_translation = BuildTranslationText(CSentencePool::PairsOf(done.translated.out), done.translated.marks);
        m_details = run.keepDetails && !details.empty() ? CStringDyn::FromBytes(details.data(), details.size())
                                                        : CStringDyn();
    } else {
        // On one session; and a sentence the pool could not translate is
        // tried on the window's own session, as it would have been.
        ok = TranslateLoaded(true, run.keepDetails);
    }
    // Stopped while the sentence was translated: it is not stored.
    if (dialog.IsStopRequested())
        return false;
    if (ok)
        StoreTranslation(i);
    else
        ++m_runFailures;
    if (update) {
        const auto before = std::chrono::steady_clock::now();
        m_panes.TranslationPane().SuspendPainting(false);
        m_panes.ShowSentence(std::min(run.nextToShow, i));
        // Laid out and drawn before painting is suspended again: the pane
        // keeps showing these sentences until the next update.
        m_panes.TranslationPane().Update();
        run.nextToShow = i + 1;
        run.shown = std::chrono::steady_clock::now();
        run.showCost = cost + (run.shown - before);
    } else {
        // Between updates the translation pane does not repaint for each
        // stored sentence; it keeps showing what the last update drew.
        m_panes.TranslationPane().SuspendPainting(true);
    }
    if (run.pool)
        return !run.pool->Finished();
    return run.done < run.count;
}
