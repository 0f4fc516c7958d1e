/*
 * Builds an unmodified project of four sentences in two passes: the source text goes in first,
 * then each translation is made from the source text read back from the document.
 */
#pragma once
// The project the screenshot programs of the project window show: a few
// sentences with their translations by the translator given (the source
// again without one).

#include <memory>
#include <string>

#include "app/XlatorHandle.h"
#include "documents/VmProjectDoc.h"

inline std::unique_ptr<CVmProjectDoc> SampleProject(const CXlatorHandle& translator) {
    auto doc = std::make_unique<CVmProjectDoc>();
    doc->InitNewDocument();
    const char* sources[] = {"The weather is fine today. ", "We walk to the old market. ",
                             "My sister buys fresh bread and cheese. ", "Then we drink coffee in the square."};
    CStringDyn first;
    (void)doc->GetPaneText(kTextSource, 1, first);
    std::string para = first.IsEmpty() ? std::string() : std::string(first.c_str(), first.Length());
    // Only the opening code up to the first '>' is kept, and it goes in front of the first
    // sentence alone. With no '>' npos + 1 wraps to 0, which leaves it empty.
    para = para.substr(0, para.find('>') + 1);
    for (size_t i = 0; i < 4; ++i) {
        const std::string text = (i == 0 ? para : std::string()) + sources[i];
        if (i == 0)
            doc->SetPaneText(kTextSource, 1, CStringDyn(text.c_str()));
        else
            doc->AppendSentence(CStringDyn(text.c_str()));
    }
    for (int32_t i = 1; i < doc->GetCount(); ++i) {
        CStringDyn source;
        (void)doc->GetPaneText(kTextSource, i, source);
        CStringDyn translated = translator.IsEmpty() ? source : translator.Translate(source);
        translated += ' ';
        doc->SetPaneText(kTextTranslation, i, translated);
    }
    // Filling the panes counts as editing, so the flag is cleared last.
    doc->SetModified(false);
    return doc;
}
