#pragma once
// The texts of a project document as a pane shows them.

#include "documents/VmProjectDoc.h"
#include "project/panes/PaneText.h"

class CProjectPaneText : public CPaneText {
public:
    explicit CProjectPaneText(CVmProjectDoc* doc) : m_doc(doc) {}
    int32_t GetCount() const override { return m_doc ? m_doc->GetCount() : 0; }
    bool GetSentence(int32_t index, CSentence& sentence) const override;
    CMdfReader* GetMdfReader() const override;
    CVmProjectDoc* Document() const { return m_doc; }

private:
    CVmProjectDoc* m_doc;
};
