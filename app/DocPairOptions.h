#pragma once
// The application's option set plugged into a project document: the
// document's DOCUMENT_OPTIONS block is read into a document set of pair
// options (one record) and written from it, so that the frame can learn the
// engine and languages a project was made with and hand its options to the
// project's translator.

#include <vector>

#include "app/PairOptions.h"
#include "documents/DocOptions.h"

class CDocPairOptions : public CDocOptions {
public:
    CPairOptions& Set() { return m_set; }
    const CPairOptions& Set() const { return m_set; }

    std::vector<CStringDyn> BlockLines() const override;
    void BeginBlock() override;
    void ParseLine(const CStringDyn& line) override;

private:
    CPairOptions m_set{CPairOptions::kDocumentSet};
};

class CVmListMDF;
// The pair options of a document that carries this set; null for another.
CPairOptions* DocumentPairOptions(CVmListMDF& doc);
