#pragma once
// Find and replace in a document window. The find cycle (CFindCycle) decides
// where each search starts and stops, when to offer to go on from the other
// end of the text and what to tell the user; the window searches and
// replaces its own text (CMdiWinBase::Find, Replace): the project window in
// its active pane, the rule editor in its rule text.

#include <cstdint>

#include "app/FindRequest.h"
#include "core/StringDyn.h"

class CMdiWinBase;

// The search cycle of the Find dialog over the document window searched.
class CFindCycle {
public:
    // The dialog's controls as the user set them.
    TFindRequest& Controls() { return m_controls; }
    void SetTarget(CMdiWinBase* window);
    CMdiWinBase* Target() const { return m_target; }

    // Any change of text or option starts a new search cycle.
    void OptionsChanged();
    void FindNext();
    void ReplaceOne();
    void ReplaceAll();
    const TFindRequest& Request() const { return m_request; }
    int32_t ReplaceCount() const { return m_replaceCount; }

private:
    void ReadControls();
    bool Search();
    bool MsgBoxContinue(bool find, int32_t n);
    void MsgBoxComplete(bool find, int32_t n);
    void TakeScope();
    // Goes on from the text's edge behind up to where the cycle began.
    void StartWrap();

    TFindRequest m_controls;
    TFindRequest m_request;
    TFindResult m_result;
    CMdiWinBase* m_target = nullptr;
    TDocSelection m_savedScope;
    bool m_wrapped = false;
    int32_t m_replaceCount = 0;
};
