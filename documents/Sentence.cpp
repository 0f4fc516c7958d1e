/*
 * Resets a sentence's texts and picks the one to show for a kind, with the source standing in for
 * a missing translation.
 */
#include "documents/Sentence.h"

void CSentence::Clear() {
    m_state = kSentenceToTranslate;
    m_source = CStringDyn();
    m_translation = CStringDyn();
    m_qaText = CStringDyn();
    m_details = CStringDyn();
    m_stale = false;
    m_corrected = false;
}

void CSentence::ResetTranslation() {
    // Both marks describe the old translation, so they go in every state, even one whose texts
    // stay.
    m_stale = false;
    m_corrected = false;
    if (IsTranslatable()) {
        m_translation = CStringDyn();
        m_details = CStringDyn();
    } else if (m_state == kSentenceNoTranslate) {
        m_translation = m_source;
    }
}

CStringDyn CSentence::Text(int kind) const {
    bool own = false;
    return TextEx(kind, own);
}

CStringDyn CSentence::TextEx(int kind, bool& own) const {
    switch (kind) {
    case kTextSource:
        own = true;
        return m_source;
    case kTextTranslation:
        if (!m_translation.IsEmpty()) {
            own = !m_stale;
            return m_translation;
        }
        // The source serves as the translation of a sentence not to be translated, so it counts as
        // its own.
        own = m_state == kSentenceNoTranslate;
        return m_source;
    case kTextQA:
        own = true;
        return m_qaText;
    case kTextDetails:
        own = true;
        return m_details;
    default:
        return m_source;
    }
}
