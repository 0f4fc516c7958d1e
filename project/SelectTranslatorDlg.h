#pragma once
// Select Translator: chooses the language pair of a new project, dictionary
// window or batch, optionally among the pairs from one source language.

#include "project/PairChoiceDlg.h"

class CSelectTranslatorDlg : public CPairChoiceDlg {
public:
    // A language filter whose low ten bits are not 0 lists only the pairs
    // from that source language.
    CSelectTranslatorDlg(sv::Window* parent, uint16_t resourceId, CXlatorManager& manager,
                         int32_t languageFilter = 0);
};
