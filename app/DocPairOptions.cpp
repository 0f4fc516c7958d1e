#include "app/DocPairOptions.h"

#include "documents/VmListMDF.h"

std::vector<CStringDyn> CDocPairOptions::BlockLines() const {
    std::vector<CStringDyn> lines;
    CPairOptions::BlockLines(&m_set, lines);
    // The document writes the header and the braces itself.
    if (lines.size() < 3)
        return {};
    return std::vector<CStringDyn>(lines.begin() + 2, lines.end() - 1);
}

void CDocPairOptions::BeginBlock() {
    // A block read again replaces what the set held; the translator stays.
    const CXlatorHandle* translator = m_set.Translator();
    m_set = CPairOptions(CPairOptions::kDocumentSet);
    m_set.SetTranslator(translator);
}

void CDocPairOptions::ParseLine(const CStringDyn& line) {
    if (line != "}")
        m_set.ParseLine(line);
}

CPairOptions* DocumentPairOptions(CVmListMDF& doc) {
    auto* options = dynamic_cast<CDocPairOptions*>(&doc.GetOptions());
    return options ? &options->Set() : nullptr;
}
