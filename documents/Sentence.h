#pragma once

#include "core/StringDyn.h"

#include <cstdint>

// Text kinds: how a pane or a field names one text of a sentence.
enum : int {
    kTextSource = 0,
    kTextTranslation = 1,
    kTextQA = 2,
    kTextDetails = 3,
};

// Sentence states.
enum : std::int32_t {
    kSentenceToTranslate = 1,
    kSentenceAccepted = 2, // read from project files; treated like 1
    kSentenceNoTranslate = 3,
};

// One sentence of a project. The texts are shared copy-on-write strings, so
// copying a record shares them.
class CSentence {
public:
    // Empties the four texts and sets state 1.
    void Clear();
    // States 1 and 2 lose their translation and details; in state 3 the source
    // becomes the translation; other states are left alone.
    void ResetTranslation();
    // The text of a kind; kind 1 gives the source while there is no translation.
    CStringDyn Text(int kind) const;
    // The same, with whether the text is the sentence's own text of that kind:
    // false for an empty translation of a sentence to be translated and for
    // a stale one. Any other kind gives the source and leaves `own` as it is.
    CStringDyn TextEx(int kind, bool& own) const;

    // Whether the sentence is to be translated (state 1 or 2).
    bool IsTranslatable() const {
        return m_state == kSentenceToTranslate || m_state == kSentenceAccepted;
    }

    std::int32_t m_state = kSentenceToTranslate;
    CStringDyn m_source;
    CStringDyn m_translation;
    CStringDyn m_qaText;
    CStringDyn m_details;
    // The source was edited after the translation was made: the
    // translation no longer belongs to it, and the translation pane shows
    // it marked, as it shows an untranslated sentence, until the sentence
    // is translated again or its translation edited. The project file keeps
    // it.
    bool m_stale = false;
    // The translation was written or corrected by hand (typed, pasted,
    // replaced or formatted in the translation pane) after the machine made
    // it: what an Untranslate or a new translation of the sentence would
    // throw away. Kept while the program runs, not in the project file.
    bool m_corrected = false;
};
