#pragma once
// What the project-command tests share: an engine that translates by
// writing words in capitals and fails on the word "boom", a project window
// over it, and a runner that drives the progress dialogs step by step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "app/XlatorHandle.h"
#include "engine/TransEngine.h"

class CProgressDlgBase;

namespace projtest {

class CCapitalsEngine : public CTransEngine {
public:
    int32_t InterfaceVersion() override { return m_version; }
    CStr16 Translate(int32_t session, const CStr16& text) override;
    int32_t IsKnownWord(int32_t session, const CStr16& word) override;
    int32_t TakeError(int32_t session) override;
    void TranslateDetailed(int32_t session, const CSentencePairList& sentences, const CTranslationRecord& record,
                           const CNodeHandle& tree) override;
    int32_t RunDetailed(int32_t session) override;
    CSentencePairList DetailedResults(int32_t session) override;
    CTranslationRecord DetailedRecord(int32_t session) override { return CTranslationRecord(); }

    int32_t m_version = 3;
    int32_t m_runs = 0;
    CSentencePairList m_pairs;
    int32_t m_error = 0;
    // Runs inside each detailed run, as the engine's progress callback would.
    std::function<void()> m_onRun;
    // Words the engine knows with their period.
    std::vector<std::string> m_abbreviations;
};

// Runs a progress dialog's steps as its idle handler would; `afterStep`
// sees the dialog after each step and may press its buttons.
struct StepRunner {
    std::function<void(CProgressDlgBase&, int step)> afterStep;
    std::vector<std::string> statusTexts;
    std::vector<int> percents;
    int16_t Run(CProgressDlgBase& dialog);
};

class ProjectCommandsTest : public ProjectWinTest {
protected:
    void SetUp() override;
    void TearDown() override;
    CProjectWin& OpenWithEngine(const std::vector<std::string>& sources);
    CProjectWin& OpenWith(const CXlatorHandle& handle, std::unique_ptr<CVmProjectDoc> doc);

    CCapitalsEngine m_engine;
    StepRunner m_runner;
};

std::string ReadFile(const std::string& path);

} // namespace projtest
