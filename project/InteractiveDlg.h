#pragma once
// The interactive translation dialog: the current sentence of a project cut
// into its words above its translation cut into its pieces. Picking a piece
// on either side picks its word on both and shows the word's translations;
// the user chooses another one, asks for the literal translation or keeps
// the word out of phrases. The choices go into the word records of the
// sentence's translation record, with which the engine translates the
// sentence again, in the dialog (Translate Sentence) or into the project
// (OK, or Yes when moving to another sentence).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/DlgLayout.h"
#include "app/HoverHelp.h"
#include "app/ModalDlgBase.h"
#include "app/XlatorHandle.h"
#include "core/SentencePairList.h"
#include "model/NodeWord.h"
#include "model/TranslationRecord.h"
#include "platform/sv/Controls.h"
#include "project/MeaningList.h"
#include "project/SentencePieceList.h"

class CProjectWin;
class CProjectPanes;

// What the dialog asks of the project window: its sentences, and the
// translation of one into the project.
class CInteractiveHost {
public:
    virtual ~CInteractiveHost() = default;
    virtual int32_t CurrentSentence() const = 0;
    // Steps the window's current sentence (-1, 0, +1).
    virtual void GoToSentence(int step) = 0;
    // Makes the current sentence ready: marked to be translated, loaded, its
    // source pieces built; translated at once (keeping its record) when it
    // has no record yet; its translation's pieces and its record read.
    virtual void PrepareSentence(CSentencePairList& source, CSentencePairList& target,
                                 CTranslationRecord& record) = 0;
    // Stores a detailed run's result as the current sentence's translation
    // and record, and shows it.
    virtual void StoreSentence(const CSentencePairList& results, const CTranslationRecord& record) = 0;
    virtual const CXlatorHandle& Translator() const = 0;
    // True when the current sentence's translation was corrected by hand
    // (storing a run's result would replace the correction).
    virtual bool IsCorrected() const { return false; }
};

// Runs a detailed translation of the pairs with the record on the handle's
// session; the record becomes the run's and `results` its result pairs.
// False when the engine could not translate: the record and the results
// are then left as they were (the engine's error is taken, not kept for
// the next command).
[[nodiscard]] bool RunDetailedTranslation(const CXlatorHandle& handle, const CSentencePairList& source,
                                          CTranslationRecord& record, CSentencePairList& results);

class CInteractiveDlg : public CModalDlgBase {
public:
    CInteractiveDlg(sv::Window* parent, CInteractiveHost& host, const CSentencePairList& source,
                    const CSentencePairList& target, const CTranslationRecord& record,
                    const CXlatorHandle& translator);
    ~CInteractiveDlg() override;

    // Handlers (the buttons and panes call them; tests too).
    void OnSourcePiece();
    void OnTargetPiece();
    void SyncFromSource();
    void SyncFromTarget();
    void ShowCurrentWord();
    void OnMeaningChosen();
    void OnPartChanged();
    void OnLiteralToggled();
    void OnNoPhraseToggled();
    // Translates the sentence again with the user's choices and stores it;
    // a failed translation is shown and stores nothing.
    void ApplyChoices();
    void OnOk();
    void OnCancel();
    void OnTranslateSentence();
    void OnPreviousSentence();
    void OnNextSentence();
    void OnHelp();

    const CTranslationRecord& Record() const { return m_record; }
    const CSentencePairList& SourcePairs() const { return m_source; }
    const CSentencePairList& TargetPairs() const { return m_target; }
    const CNodeWordArray& LookUpResult() const { return m_result; }
    bool IsChanged() const { return m_changed; }
    int32_t CurrentRecord() const { return m_currentRecord; }
    int32_t SourceWord() const { return m_sourceWord; }
    int32_t TargetSegment() const { return m_targetSegment; }
    CSentencePieceList& SourcePane() { return *m_sourcePane; }
    CSentencePieceList& TargetPane() { return *m_targetPane; }
    CMeaningList& Entries() { return *m_entries; }
    sv::CheckBox& LiteralBox() { return *m_literal; }
    sv::CheckBox& NoPhraseBox() { return *m_noPhrase; }
    CBitmapButton& PreviousButton() { return *m_previous; }
    CBitmapButton& NextButton() { return *m_next; }

    // How Help is shown (tests record the context).
    static void SetHelpRunner(std::function<void(int32_t)> runner);

private:
    void BuildLayout();
    // The literal or the no-phrase mark of the current word from its box.
    void SetWordMark(bool literal);
    void BuildWordGroups();
    void UpdateButtons();
    // Whether a next sentence exists: the window steps forward and back.
    bool ProbeNext();
    void LoadCurrent();
    void RefillPanes(bool rebuildGroups);
    int32_t FindRecord(bool bySegment, int32_t value) const;

    std::unique_ptr<CBitmapButton> m_previous;
    std::unique_ptr<CBitmapButton> m_next;
    std::unique_ptr<CBitmapButton> m_translate;
    std::unique_ptr<CHelpBitmapButton> m_help;
    std::unique_ptr<sv::PushButton> m_ok;
    std::unique_ptr<sv::PushButton> m_cancel;
    std::unique_ptr<sv::CheckBox> m_literal;
    std::unique_ptr<sv::CheckBox> m_noPhrase;
    std::unique_ptr<CSentencePieceList> m_sourcePane;
    std::unique_ptr<sv::ScrollBar> m_sourceBar;
    std::unique_ptr<CSentencePieceList> m_targetPane;
    std::unique_ptr<sv::ScrollBar> m_targetBar;
    CDlgLayout m_layout;
    std::unique_ptr<CMeaningList> m_entries;
    std::unique_ptr<sv::ScrollBar> m_entriesBar;
    CInteractiveHost& m_host;
    CXlatorHandle m_translator;
    CNodeWordArray m_result;
    int16_t m_part = 0;
    CSentencePairList m_source;
    CSentencePairList m_target;
    CTranslationRecord m_record;
    bool m_changed = false;
    int32_t m_sourceWord = -1;
    int32_t m_targetSegment = -1;
    int32_t m_currentRecord = -1;
    bool m_inSource = false;
    bool m_inTarget = false;
};

// The project window's side of the dialog: the window's sentences and
// translator. The sentences it marks to be translated go back to their
// state unless their translation was stored (Restore, after Cancel).
class CProjectInteractiveHost : public CInteractiveHost {
public:
    explicit CProjectInteractiveHost(CProjectPanes& panes);

    int32_t CurrentSentence() const override;
    void GoToSentence(int step) override;
    void PrepareSentence(CSentencePairList& source, CSentencePairList& target, CTranslationRecord& record) override;
    void StoreSentence(const CSentencePairList& results, const CTranslationRecord& record) override;
    bool IsCorrected() const override;
    const CXlatorHandle& Translator() const override { return m_translator; }
    // Gives the sentences marked and not stored their states back.
    void Restore();

private:
    // Writes the translation into the current sentence; `applied` when it
    // carries the user's choices, which keeps the sentence marked.
    void Store(const CSentencePairList& results, const CTranslationRecord& record, bool applied);

    CProjectPanes& m_panes;
    CXlatorHandle m_translator;
    CStringDyn m_leading;
    CStringDyn m_trailing;
    std::map<int32_t, int32_t> m_states;
};

// The project window's Interactive command: the dialog on its current
// sentence. The runner runs the dialog (tests drive it; by default it is
// executed modally) and answers its result.
using InteractiveRunner = std::function<int16_t(CInteractiveDlg&)>;
void SetInteractiveRunner(InteractiveRunner runner);
void RunInteractive(CProjectWin& win);
