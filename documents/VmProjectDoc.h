#pragma once

#include "core/DynArray.h"
#include "documents/DocSelection.h"
#include "documents/VmListMDF.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

// Error codes of editing.
enum : std::uint16_t {
    kDocErrPasteTooLong = 10,       // a paste would make a translation too long
    kDocErrSourceTooLong = 11,      // a source sentence would be too long
    kDocErrTranslationTooLong = 12, // a translation would be too long
};

// Find options.
enum : unsigned {
    kFindNoCase = 1,
    kFindWholeWord = 2,
    kFindBackward = 4,
    kFindInSelection = 8,
};

// The codes of a range that survive its deletion: character codes and codes
// that are no tag list, in order.
void CollectCodes(const CStringDyn& text, std::uint16_t from, std::uint16_t to, CStringDyn& out);

// The content of a text between its leading and trailing blanks, tabs and
// codes. `start` moves forward over them; `end` is the position of the last
// character to consider (at most the text's last) and moves back over them;
// it is answered as the position after the last character kept. When the
// end falls before the start, both become 0.
void FindContentBounds(const CStringDyn& text, std::uint16_t& start, std::uint16_t& end);
// The content of a text (FindContentBounds over the whole text), its leading
// and trailing parts apart; a text of blanks and codes alone is all leading.
CStringDyn SplitAroundContent(const CStringDyn& text, CStringDyn& leading, CStringDyn& trailing);

class CMdfTagList;

// The document of a project window: the project's sentences as the text of
// its two panes, with reading, finding, editing and undo.
class CVmProjectDoc : public CVmListMDF {
public:
    static constexpr std::uint16_t kMaxSentenceLength = 1024;
    // Steps kept before a new one is added: at most 65 after the push.
    static constexpr std::size_t kUndoLimit = 64;

    void Reset() override;

    // ---- text access ----
    bool GetPaneText(int kind, std::int32_t index, CStringDyn& out);
    void SetPaneText(int kind, std::int32_t index, const CStringDyn& text);
    // The characters of a range without their codes; a paragraph code gives
    // CR LF. Stops growing at 32000 characters.
    static void PlainText(const CStringDyn& text, std::uint16_t from, std::uint16_t to,
                          CStringDyn& out);
    // The plain text of a selection, unescaped (for the clipboard).
    CStringDyn GetText(int kind, TDocSelection selection);
    // Whether the word with its period is one of the translator's
    // abbreviations; their list is fetched on the first question.
    bool IsAbbreviation(const CStringDyn& word);
    // Binds the document to a translator (or none); the abbreviations are
    // fetched again from the new one.
    void SetTranslator(CDocTranslator* translator) {
        CVmListMDF::SetTranslator(translator);
        m_abbreviationsFetched = false;
    }
    CStringDyn GetParagraphCode(int kind, std::int32_t index);
    // Positions stay out of sentence 0 and behind a paragraph code.
    void SkipParagraphTag(TDocPosition& position);
    void SkipLeadingTags(TDocSelection& selection);
    // Forward: over the whole codes that start at the position. Backward:
    // one character back, then over whole codes ending there. True when the
    // end (forward) or the start (backward) of the text is reached.
    static bool SkipTags(const CStringDyn& text, std::uint16_t& position, bool forward);
    // Over the whole codes of one group letter ('c' character codes).
    static void SkipGroupCodes(const CStringDyn& text, std::uint16_t& position, char group, bool forward);
    // Both ends of the selection moved inside the content of their texts
    // (FindContentBounds); the end is taken as the position of the last
    // character to consider and answered as the position after it.
    void TrimSelection(int kind, TDocSelection& selection);
    // The word at the selection's start and the range it covers.
    CStringDyn GetWordAt(int kind, const TDocSelection& selection, TDocSelection& word);
    // The double-click selection: the word at or after the caret at the
    // selection's end, across character codes and the inner periods of
    // abbreviations; false when no sentence holds one.
    bool SelectWord(int kind, TDocSelection& selection, CStringDyn& word);
    // Forward: offset 0 of the next sentence that begins a paragraph (or of
    // the last). Backward: offset 0 of the nearest one at or before the
    // position (or sentence 0).
    void MoveToParagraph(TDocPosition& position, bool forward);
    void MoveToParagraphStart(TDocSelection& selection);
    // The current sentence's translation and QA text read the same, codes
    // and surrounding blanks aside.
    bool QaMatches();
    bool Find(int kind, TDocSelection& selection, const CStringDyn& pattern, unsigned options);
    // The first match (the last one with kFindBackward) that lies wholly
    // inside the range; the range becomes the match.
    bool FindInRange(int kind, TDocSelection& range, const CStringDyn& pattern, unsigned options);
    // From the current sentence on: the first that waits for its
    // translation (none yet, or a stale one) and holds text (not only codes
    // and blanks); it becomes the current one. False when there is none.
    bool SeekNextUntranslated();
    // From the current sentence backward: the nearest such sentence.
    bool SeekPreviousUntranslated();

    // ---- editing ----
    void InsertChar(int kind, TDocSelection& selection, char c);
    // Types one character in the program's form: a Windows-1252 code, or the
    // escape of a character without one (platform/os/CharEscape.h), which
    // goes in whole and ends no sentence.
    void InsertChar(int kind, TDocSelection& selection, std::string_view character);
    void ReplaceSelection(int kind, TDocSelection& selection, const CStringDyn& text,
                          bool caretAfter);
    void DeleteText(int kind, TDocSelection& selection, bool forward);
    void JoinSentences(int kind, const TDocSelection& selection);
    void MergeParagraphs(int kind, const TDocSelection& selection);
    // Enter in the source pane: the text after the caret becomes a new
    // sentence that begins a paragraph of the caret's paragraph style with
    // the tags laid over it; one undo step. Nothing in the translation pane.
    void SplitParagraph(int kind, TDocSelection& selection, const CMdfTagList& tags);
    // Gives the paragraphs of the selection the style of their paragraph
    // code with the tags laid over it (a style found or added).
    void ApplyParagraphTags(int kind, const TDocSelection& selection, const CMdfTagList& tags);
    // Replaces the character before the caret by the one that follows it
    // in the accent order (groups of a base character, its variants and the
    // base again; the source language's, from the language table).
    void CycleAccent(int kind, const TDocSelection& caret, const CStringDyn& accentOrder);
    // Keeps the sentences of the range as one undo step, before a change
    // that rewrites them in place and keeps their number (a font change);
    // Undo puts them back and answers the range as the selection. False
    // when they could not be read: the error is kept, the undo list cleared
    // and the change must not be made.
    [[nodiscard]] bool RecordUndoStep(int kind, const TDocSelection& range) { return PushUndo(kind, range); }
    bool CanUndo() const { return !m_undo.empty(); }
    // Takes back the last step. Typing is one step a word (the word and the
    // blanks after it), and deleting one character after another at the
    // caret is one step, as editors do; any other change, a step taken
    // back, or EndUndoGroup ends such a group.
    bool Undo(int& kind, TDocSelection& selection);
    void ClearUndo() {
        m_undo.clear();
        m_groupOpen = false;
    }
    // The next keystroke starts a step of its own (the window calls it
    // before each command, which may change the sentences a group holds).
    void EndUndoGroup() { m_groupOpen = false; }
    std::size_t UndoCount() const { return m_undo.size(); }

    // ---- untranslating ----
    // How many sentences from `first` to `last` hold a translation written
    // or corrected by hand (CSentence::m_corrected): what resetting them
    // would throw away.
    std::int32_t CountCorrected(std::int32_t first, std::int32_t last);
    // Resets the translations of the sentences from `first` to `last`
    // (CSentence::ResetTranslation; one kept as written is left as it is)
    // as one undo step: Undo puts back every sentence it changed,
    // translation, details and marks, and answers a caret at the first of
    // them in the translation pane. Answers how many sentences changed;
    // none makes no step. False in `recorded` when a sentence could not be
    // read (the error is kept, the undo list cleared, nothing changed).
    std::int32_t ResetTranslations(std::int32_t first, std::int32_t last, bool& recorded);

    // Takes the sentences of an older project file into this project.
    void ImportLegacyProject(const CStringDyn& name);

private:
    // What keystrokes a step may take in after its first: none, typed
    // characters, or characters deleted at the caret.
    enum class EUndoGroup : std::uint8_t { kNone, kTyping, kDeleting };
    struct TUndoStep {
        TDocSelection before;
        TDocSelection after;
        int kind = 0;
        std::vector<CSentence> saved;
        EUndoGroup group = EUndoGroup::kNone;
        // Where the caret stood after the step's last keystroke.
        TDocPosition caret;
        // A step that rewrote sentences in place, here and there (an
        // Untranslate): `saved[k]` goes back to sentence `places[k]`, and
        // no sentence is removed or inserted. Empty for a step over the
        // range of `before` and `after`.
        std::vector<std::int32_t> places;
    };

    // The editable text of a pane: the source, or the translation as shown.
    CStringDyn EditText(int kind, std::int32_t index);
    void StoreEditText(int kind, std::int32_t index, const CStringDyn& text);
    // Keeps the sentences of the selection as a new undo step, or, for a
    // keystroke that goes on from the open group's last one (a character
    // typed at its caret that starts no new word, a character deleted next
    // to it in the same sentence), lets the open step take it in.
    [[nodiscard]] bool PushUndo(int kind, TDocSelection selection, EUndoGroup group = EUndoGroup::kNone,
                                bool startsWord = false);
    bool ContinuesGroup(int kind, const TDocSelection& selection, EUndoGroup group, bool startsWord) const;
    // The sentences the last step left (for a step that took a keystroke
    // in: both ranges together), and the caret after it.
    void SetUndoAfter(const TDocSelection& after);
    void SetUndoAfter(const TDocSelection& after, const TDocPosition& caret);
    void DeleteSelectionContent(int kind, TDocSelection& selection);
    void InsertText(int kind, const CStringDyn& text, const TDocPosition& caret,
                    TDocSelection& inserted);
    // Whether the character c just inserted at i ends the sentence; the cut.
    bool EndsSentenceAt(const CStringDyn& text, std::uint16_t i, char c, std::uint16_t& cut);
    bool EndsWithAbbreviation(const CStringDyn& text, std::uint16_t periodAt);
    // Whether the word that ends at `end` (back to a blank or ">") begins an
    // abbreviation of the list ("e.g" begins "e.g.").
    bool BeginsAbbreviation(const CStringDyn& text, std::uint16_t end);
    // The translator's abbreviations, folded; fetched on first use.
    const CStringArray& AbbreviationList();
    void InsertSentenceAt(std::int32_t index, const CSentence& sentence);
    // The style number of the paragraph code at the start of a text with the
    // tags laid over its style, found or added in the style table.
    std::uint16_t ParagraphStyleWith(const CStringDyn& text, const CMdfTagList& tags);
    void RemoveSentence(std::int32_t index);

    std::deque<TUndoStep> m_undo;
    // The front step may take the next keystroke in.
    bool m_groupOpen = false;
    // The last PushUndo let the front step take its keystroke in.
    bool m_extending = false;
    CStringArray m_abbreviations;
    bool m_abbreviationsFetched = false;
};
