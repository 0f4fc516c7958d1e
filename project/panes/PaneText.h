#pragma once
// The texts a pane shows: one text of every sentence of a project (0 the
// sources, 1 the translations) with its MDF codes, the sentences' states and
// the document's MDF reader. The project document answers these; a list of
// sentence records in memory answers them for tests and benchmarks.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/StringDyn.h"
#include "documents/Sentence.h"

class CMdfReader;

class CPaneText {
public:
    virtual ~CPaneText() = default;
    // The number of sentence records, the head record 0 included.
    virtual int32_t GetCount() const = 0;
    // A copy of a sentence record; false when the index is out of range.
    virtual bool GetSentence(int32_t index, CSentence& sentence) const = 0;
    // The reader whose font and style tables the codes refer to.
    virtual CMdfReader* GetMdfReader() const = 0;

    // The pane text of a sentence and whether it is the sentence's own text
    // of that kind (false when the source stands in for a missing
    // translation); empty for an index out of range.
    CStringDyn PaneText(int kind, int32_t index, bool& own) const;
    // Whether a sentence's text of that kind starts a paragraph ("<pa").
    bool StartsParagraph(int kind, int32_t index) const;
    // The first sentence of the paragraph that holds the sentence.
    int32_t ParagraphStart(int kind, int32_t index) const;
};

// Sentence records held in memory, with a reader of their own.
class CMemoryPaneText : public CPaneText {
public:
    CMemoryPaneText();
    ~CMemoryPaneText() override;

    int32_t GetCount() const override { return int32_t(m_sentences.size()); }
    bool GetSentence(int32_t index, CSentence& sentence) const override;
    CMdfReader* GetMdfReader() const override { return m_reader.get(); }

    std::vector<CSentence>& Sentences() { return m_sentences; }
    // Appends a sentence with its source and translation (state 1).
    void Add(const CStringDyn& source, const CStringDyn& translation = CStringDyn(),
             int32_t state = kSentenceToTranslate);

private:
    std::vector<CSentence> m_sentences;
    std::unique_ptr<CMdfReader> m_reader;
};
