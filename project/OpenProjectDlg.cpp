#include "project/OpenProjectDlg.h"

#include "app/ResourceIds.h"
#include "app/XlatorManager.h"

namespace {
// The page of the Open dialog; its Help button and F1 show it.
constexpr int32_t kHelpOpen = hlp::kOpenProject;
} // namespace

COpenProjectDlg::COpenProjectDlg(sv::Window* parent, uint16_t resourceId, CXlatorManager& manager)
    : CPairChoiceDlg(parent, resourceId, manager,
                     TControls{ctl::openProject::kFirstPair,
                               ctl::openProject::kSecondPair,
                               ctl::openProject::kPairsLabel,
                               ctl::openProject::kPairs,
                               ctl::openProject::kPairGroup,
                               ctl::openProject::kHelp,
                               {ctl::openProject::kOk, ctl::openProject::kCancel,
                                ctl::openProject::kQuickTranslate, ctl::openProject::kHelp}}) {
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
