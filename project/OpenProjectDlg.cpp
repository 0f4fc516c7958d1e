#include "project/OpenProjectDlg.h"

#include "app/XlatorManager.h"

namespace {
// The page of the Open dialog; its Help button and F1 show it.
constexpr int32_t kHelpOpen = 2;
} // namespace

COpenProjectDlg::COpenProjectDlg(sv::Window* parent, uint16_t resourceId, CXlatorManager& manager)
    : CPairChoiceDlg(parent, resourceId, manager, TControls{8, 9, 6, 7, 10, 5, {1, 2, 3, 5}}) {
    Button(2).SetClickHdl([this](sv::Window*) {
        m_quickTranslate = true;
        EndDialog(sv::ret::kOk);
    });
    // A server of the first interface shows every pair in the list, titled
    // with its engine and version; otherwise one language pair's two
    // directions are two radio buttons.
    const bool ready = manager.AnyServerReady();
    ShowPairs(!ready && CountAllPairs(manager) == 2, ready);
    SetHelpId(kHelpOpen);
}
