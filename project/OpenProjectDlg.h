#pragma once
// Open: chooses the language pair of a file that is not a project; Quick
// Translate ends it like OK with its flag set.

#include "project/PairChoiceDlg.h"

class COpenProjectDlg : public CPairChoiceDlg {
public:
    COpenProjectDlg(sv::Window* parent, uint16_t resourceId, CXlatorManager& manager);
    bool IsQuickTranslate() const { return m_quickTranslate; }

private:
    bool m_quickTranslate = false;
};
