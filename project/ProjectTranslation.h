#pragma once
// Translating a project's sentences: Translate Document and Translate
// Sentences run sentence by sentence in their progress dialog, Translate
// Sentence at once. A sentence is loaded into working strings, translated
// through the engine's detailed interface (or its plain one on an older
// engine) with its formatting, and stored back as MDF text with unknown
// words marked. Works on the document and panes of CProjectPanes, so a test
// can drive it without a project window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SentencePairList.h"
#include "documents/MdfTagList.h"
#include "engine/EngineConvDoc.h"
#include "model/TranslationRecord.h"
#include "project/ProjectPanes.h"

class CProgressDlgBase;
class CTranslateDocDlg;

class CProjectTranslation {
public:
    explicit CProjectTranslation(CProjectPanes& panes);
    ~CProjectTranslation();
    CProjectTranslation(const CProjectTranslation&) = delete;
    CProjectTranslation& operator=(const CProjectTranslation&) = delete;

    // One step of a Translate Document run: the counting, then one sentence
    // per call; false when the run is over.
    bool TranslateDocument(CTranslateDocDlg& dialog);
    // Runs Translate Document (or Translate Sentences over the source
    // pane's selection) in its progress dialog.
    void RunTranslateDocument(bool selectionOnly);
    // Translate Sentence: the caret's sentence, at once.
    void TranslateCurrentSentence();
    // The current sentence as the engine's detailed interface takes it: its
    // source pairs and its details record (for Interactive and the
    // debugger). The project is not changed.
    void CurrentSentenceInput(CSentencePairList& pairs, CTranslationRecord& record);

    void LoadSentence(int32_t index);
    void StoreTranslation(int32_t index);
    CSentencePairList BuildSourcePairs(bool fromTranslation);
    CStringDyn BuildTranslationText(const CSentencePairList& pairs, const CTranslationRecord& record);
    // The same with the unknown-word marks worked out where the sentence
    // was translated (a pool's engine).
    CStringDyn BuildTranslationText(const CSentencePairList& pairs, const std::vector<bool>& marks);
    // Translates the loaded sentence into the working translation and
    // details. `byState`: a sentence in state 2 keeps its translation.
    // False when the engine reported a failure: the working translation is
    // then not to be stored.
    [[nodiscard]] bool TranslateLoaded(bool byState, bool keepDetails);
    const CStringDyn& WorkingTranslation() const { return m_translation; }
    // Sentences of the last run that the engine could not translate.
    int32_t LastRunFailures() const { return m_runFailures; }
    // The document was replaced: formatting carried from its sentences is gone.
    void DocumentReplaced() { m_carriedFor = -1; }

    // How the modal progress dialogs run (tests drive their steps).
    using ProgressRunner = std::function<int16_t(CProgressDlgBase&)>;
    static void SetProgressRunner(ProgressRunner runner);
    static int16_t RunProgress(CProgressDlgBase& dialog);
    // The run-mode words DEVELOP and NOGLOBE (taken from the command line
    // when the application has one).
    static void SetRunModes(bool develop, bool noGlobe);
    // The DETAIL_ON and BELL_ON settings (from the configuration).
    static void SetTranslateSettings(bool keepDetails, bool bell);

private:
    // The QA regression test runs over the same working strings.
    friend class CProjectQa;

    CVmProjectDoc* Doc() const { return m_panes.Document(); }
    const CXlatorHandle& Translator() const { return m_panes.Translator(); }
    sv::Window* Parent() const { return &m_panes.Window(); }

    // Translation runs and the loaded sentence (the working strings).
    struct TRun;
    // Counts the sentences of a Translate Document run and, when a pool of
    // engines is worth it, starts handing them in: called before the
    // progress dialog is built, so that the engines work while it appears.
    void PrepareRun();
    void FinishRun();

    CProjectPanes& m_panes;
    std::unique_ptr<TRun> m_run;
    bool m_selectionMode = false;
    int32_t m_loaded = -1;
    TMdfRecordCodes m_codes;
    CMdfTagList m_carried;
    int32_t m_carriedFor = -1;
    CStringDyn m_sourceText;
    CStringDyn m_translation;
    CStringDyn m_details;
    int32_t m_runFailures = 0;
};
