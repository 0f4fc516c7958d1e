// Translating a project's sentences from the project window: Translate
// Document and Translate Sentences run sentence by sentence in their progress
// dialog, Translate Sentence at once; each sentence goes through the engine's
// detailed interface (or its plain one on an older engine) with its
// formatting, and comes back as MDF text with unknown words marked.

#include <algorithm>
#include <chrono>
#include <string>

#include "app/AppConfig.h"
#include "app/BusyPointer.h"
#include "app/CmdLine.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/TransApp.h"
#include "documents/MdfReader.h"
#include "documents/MdfSentenceReader.h"
#include "engine/EngineApi.h"
#include "platform/sv/Application.h"
#include "project/ProjectWin.h"
#include "project/TranslationRun.h"

namespace {

constexpr uint16_t kStrSentence = 15521;
constexpr uint16_t kStrOf = 15520;
constexpr uint16_t kStrNothingToTranslate = 15317;
constexpr uint16_t kStrTranslateSentences = 15570;
constexpr uint16_t kStrCannotStart = 15571;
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

} // namespace

bool RunModeDevelop() { return RunModes().set ? RunModes().develop : CmdLineEntry(CCmdLine::kEntryDevelop); }

static bool RunModeNoGlobe() {
    return RunModes().set ? RunModes().noGlobe : CmdLineEntry(CCmdLine::kEntryNoGlobe);
}

void CProjectWin::SetRunModes(bool develop, bool noGlobe) { RunModes() = {true, develop, noGlobe}; }

void CProjectWin::SetTranslateSettings(bool keepDetails, bool bell) {
    TranslateSettings() = {true, keepDetails, bell};
}

CStringDyn SentenceOfText(int32_t done, const CStringDyn& total) {
    CStringDyn text = ResText(kStrSentence);
    text += CStringDyn(" ");
    text += CStringDyn(std::to_string(done).c_str());
    text += CStringDyn(" ");
    text += ResText(kStrOf);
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

void CProjectWin::LoadSentence(int32_t index) {
    if (!m_doc || !m_doc->GoTo(index))
        return;
    m_loaded = index;
    const CSentence& record = m_doc->GetCurrent();
    m_translation = record.m_translation;
    m_details = record.m_details;
    m_codes = TMdfRecordCodes();
    SplitOuterCodes(record.m_source, m_codes.m_leading, m_sourceText, m_codes.m_trailing);
}

void CProjectWin::StoreTranslation(int32_t index) {
    m_translationPane->CollapseSelection();
    if (!m_doc || !m_doc->GoTo(index))
        return;
    m_doc->ClearUndo();
    CSentence& record = m_doc->GetCurrent();
    record.m_translation = m_codes.m_leading + m_translation + m_codes.m_trailing;
    record.m_details = m_details;
}

CSentencePairList CProjectWin::BuildSourcePairs(bool fromTranslation) {
    if (!m_doc)
        return CSentencePairList();
    CMdfStyleTable& styles = StylesOf(*m_doc);
    const auto isAbbreviation = [this](const CStringDyn& word) { return m_translator.IsAbbreviation(word); };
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
        while (from > stop && m_doc->GetPaneText(kTextSource, from, text) && !StartsParagraph(text))
            --from;
        m_carried = CMdfTagList();
        TMdfRecordCodes scratch;
        const auto keep = [](const CStringDyn&) { return true; };
        for (int32_t i = from; i < m_loaded; ++i)
            if (m_doc->GetPaneText(kTextSource, i, text))
                // Only the carried formatting is wanted from the sentences before.
                (void)MdfSplit(scratch, styles, keep, m_carried, text);
        // The loaded sentence was read a moment ago: it is there.
        (void)m_doc->GoTo(m_loaded);
    }
    const CStringDyn source = m_codes.m_leading + m_sourceText + m_codes.m_trailing;
    CSentencePairList pairs = MdfSplit(m_codes, styles, isAbbreviation, m_carried, source);
    m_carriedFor = m_loaded + 1;
    return pairs;
}

CStringDyn CProjectWin::BuildTranslationText(const CSentencePairList& pairs, const CTranslationRecord& record) {
    // The core only: StoreTranslation puts the leading and trailing codes
    // around it. Unknown words are marked red, not decorated.
    TMdfRecordCodes core = m_codes;
    core.m_leading = CStringDyn();
    core.m_trailing = CStringDyn();
    CEngineApi3* engine = m_translator.Engine();
    return MdfJoin(core, pairs, record, CStringDyn(), CStringDyn(),
                   engine ? engine->TargetWordTest(m_translator.SessionId())
                          : std::function<bool(const CStringDyn&)>());
}

bool CProjectWin::TranslateLoaded(bool byState, bool keepDetails) {
    CEngineApi3* engine = m_translator.Engine();
    if (!engine || !m_doc || m_loaded < 0 || !m_doc->GoTo(m_loaded))
        return false;
    const int32_t session = m_translator.SessionId();
    const bool translate = !byState || m_doc->GetCurrent().m_state == kSentenceToTranslate;
    if (engine->InterfaceVersion() < 2) {
        m_details = CStringDyn();
        if (!translate)
            return true;
        const CStringDyn text = m_translator.Translate(m_sourceText);
        if (engine->TakeError(session) != 0)
            return false;
        m_translation = text;
        return true;
    }
    const CSentencePairList pairs = BuildSourcePairs(false);
    CTranslationRecord record;
    if (!m_details.IsEmpty())
        record.FromText(m_details);
    m_translator.TranslateDetailed(pairs, record, CNodeHandle());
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

void CProjectWin::CurrentSentenceInput(CSentencePairList& pairs, CTranslationRecord& record) {
    pairs = CSentencePairList();
    record = CTranslationRecord();
    if (!m_doc)
        return;
    GoToSentence(0);
    LoadSentence(m_currentSentence);
    if (m_loaded != m_currentSentence)
        return;
    pairs = BuildSourcePairs(false);
    if (!m_details.IsEmpty())
        record.FromText(m_details);
}

void CProjectWin::TranslateCurrentSentence() {
    if (!m_doc)
        return;
    GoToSentence(0);
    LoadSentence(m_currentSentence);
    if (m_loaded != m_currentSentence)
        return;
    bool ok = false;
    {
        CBusyPointer wait(this, false);
        SetRunCallback(m_translator, true);
        ok = TranslateLoaded(false, KeepDetails());
        SetRunCallback(m_translator, false);
    }
    if (!ok) {
        // The sentence stays as it was; an empty translation is not stored
        // as if it were one.
        ShowErrorTextOn(this, CStringDyn("The sentence could not be translated."));
        return;
    }
    StoreTranslation(m_loaded);
    ShowSentence(m_loaded);
    m_doc->SetModified();
}

void CProjectWin::RunTranslateDocument(bool selectionOnly) {
    if (!m_doc)
        return;
    m_selectionMode = selectionOnly;
    m_run = std::make_unique<TRun>();
    m_run->keepDetails = KeepDetails();
    const TPaneSelection sourceSelection = m_sourcePane->GetSelection().Normalized();
    {
        CTranslateDocDlg dialog(this, CTranslateDocDlg::kResourceId,
                                [this](CTranslateDocDlg& d) { return TranslateDocument(d); });
        if (selectionOnly)
            dialog.SetText(StrDynToString(ResText(kStrTranslateSentences)));
        if (RunProgress(dialog) == 0)
            ShowErrorOn(this, kStrCannotStart);
    }
    FinishRun();
    if (selectionOnly) {
        m_translationPane->ResetToStart();
        m_translationPane->SelectSentence(sourceSelection.start.sentence);
        m_selectionMode = false;
    }
}

void CProjectWin::FinishRun() {
    const std::unique_ptr<TRun> run = std::move(m_run);
    if (!run || !run->started)
        return;
    SetRunCallback(m_translator, false);
    m_translationPane->SuspendPainting(false);
    RepaintFrom(run->first);
    // A run over the whole document starts at the project's head, which
    // holds no text: the current sentence is the first one that does, so
    // that Interactive, Translate Sentence and typing find a sentence.
    if (!m_sourcePane->HasSelection())
        RepaintFrom(m_sourcePane->GoToSentence(1));
    m_doc->SetModified();
    m_translationPane->ResetToStart();
    if (!run->qa && !m_selectionMode && BellAfterRun())
        sv::Application::Beep();
    if (m_runFailures > 0) {
        // Sentences the engine failed on stay untranslated; the user hears of them.
        const std::string text = std::to_string(m_runFailures) +
                                 (m_runFailures == 1 ? " sentence" : " sentences") +
                                 " could not be translated and " + (m_runFailures == 1 ? "was" : "were") +
                                 " left untranslated.";
        ShowErrorTextOn(this, CStringDyn(text.c_str()));
    }
}

bool CProjectWin::TranslateDocument(CTranslateDocDlg& dialog) {
    if (!m_doc || !m_run)
        return false;
    TRun& run = *m_run;
    if (!run.started) {
        m_runFailures = 0;
        m_translationPane->SuspendPainting(true);
        // The untranslated sentences to do: of the source pane's selection in
        // selection mode, else of the whole document.
        int32_t last = m_doc->GetCount() - 1;
        if (m_selectionMode) {
            const TPaneSelection s = m_sourcePane->GetEffectiveSelection().Normalized();
            // A selection lies inside the document: its first sentence is there.
            (void)m_doc->GoTo(s.start.sentence);
            last = s.end.sentence;
        } else {
            m_doc->GoToFirst();
        }
        run.first = m_doc->GetCurrentIndex();
        run.count = 0;
        while (m_doc->SeekNextUntranslated() && m_doc->GetCurrentIndex() <= last) {
            ++run.count;
            if (!m_doc->Next())
                break;
        }
        // The run began at a sentence of the document.
        (void)m_doc->GoTo(run.first);
        if (run.count == 0) {
            ShowInfoTextOn(this, ResText(kStrNothingToTranslate));
            m_translationPane->SuspendPainting(false);
            RepaintFrom(run.first);
            return false;
        }
        run.started = true;
        run.total = CStringDyn(std::to_string(run.count).c_str());
        SetRunCallback(m_translator, true);
        return true;
    }
    if (run.done >= run.count || !m_doc->SeekNextUntranslated())
        return false;
    const int32_t i = m_doc->GetCurrentIndex();
    // The viewer follows the run when asked to, as often as it can keep up;
    // the sentences stored in between are laid out with the next update.
    const auto now = std::chrono::steady_clock::now();
    const auto wait = std::max<std::chrono::steady_clock::duration>(kViewerInterval, run.showCost * kViewerCostShare);
    const bool update = dialog.IsUpdateChecked() && (now - run.shown >= wait || run.done + 1 == run.count);
    std::chrono::steady_clock::duration cost{};
    if (update) {
        RepaintFrom(i);
        cost = std::chrono::steady_clock::now() - now;
    }
    ++run.done;
    dialog.SetStatusText(SentenceOfText(run.done, run.total));
    dialog.SetPercent(int16_t(int64_t(run.done) * 100 / run.count));
    LoadSentence(i);
    const bool ok = TranslateLoaded(true, run.keepDetails);
    // Stopped while the sentence was translated: it is not stored.
    if (dialog.IsStopRequested())
        return false;
    if (ok)
        StoreTranslation(i);
    else
        ++m_runFailures;
    if (update) {
        const auto before = std::chrono::steady_clock::now();
        m_translationPane->SuspendPainting(false);
        ShowSentence(std::min(run.nextToShow, i));
        run.nextToShow = i + 1;
        run.shown = std::chrono::steady_clock::now();
        run.showCost = cost + (run.shown - before);
    } else {
        // Between updates the translation pane does not repaint for each
        // stored sentence.
        m_translationPane->SuspendPainting(true);
    }
    if (!m_doc->GoTo(i) || i >= m_doc->GetCount() - 1)
        return false;
    return m_doc->Next() != nullptr;
}
