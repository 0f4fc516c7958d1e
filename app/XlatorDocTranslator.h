#pragma once
// A translator handle as the documents see a translator: what the sentence
// splitter asks while a file is imported or text is cut into sentences.

#include "app/XlatorHandle.h"
#include "documents/DocTranslator.h"

class CXlatorDocTranslator : public CDocTranslator {
public:
    // The handle is not owned and must outlive this object.
    explicit CXlatorDocTranslator(const CXlatorHandle& handle) : m_handle(handle) {}
    bool IsAbbreviation(const CStringDyn& word) override {
        return !m_handle.IsEmpty() && m_handle.IsAbbreviation(word);
    }
    CStringArray Abbreviations() override { return m_handle.Abbreviations(); }

private:
    const CXlatorHandle& m_handle;
};
