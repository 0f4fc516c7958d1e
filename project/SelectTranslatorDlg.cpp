#include "project/SelectTranslatorDlg.h"

#include "app/ResourceIds.h"
#include "app/XlatorManager.h"

namespace {
// The page of the Select Translator dialog; its Help button and F1 show it.
constexpr int32_t kHelpSelectTranslator = hlp::kSelectTranslator;
} // namespace

CSelectTranslatorDlg::CSelectTranslatorDlg(sv::Window* parent, uint16_t resourceId,
                                           CXlatorManager& manager, int32_t languageFilter)
    : CPairChoiceDlg(parent, resourceId, manager,
                     TControls{ctl::selectTranslator::kFirstPair,
                               ctl::selectTranslator::kSecondPair,
                               ctl::selectTranslator::kPairsLabel,
                               ctl::selectTranslator::kPairs,
                               ctl::selectTranslator::kPairGroup,
                               ctl::selectTranslator::kHelp,
                               {ctl::selectTranslator::kOk, ctl::selectTranslator::kCancel,
                                ctl::selectTranslator::kHelp}}) {
    // The titles name the engine and its version for a server of the first
    // interface; with a language filter only while a pair of that source
    // language exists.
    bool withEngine = manager.AnyServerReady();
    const int32_t filter = (languageFilter & 0x3FF) != 0 ? languageFilter : 0;
    if (filter != 0) {
        // The registry lists only the pairs from the filter's language, so
        // that the list and the chosen index are those of the filtered pairs.
        FilterSource(filter);
        if (withEngine) {
            bool any = false;
            for (int32_t i = 0; i < manager.CountPairs() && !any; ++i)
                any = (manager.PairSource(i) & 0x3FF) == (filter & 0x3FF);
            withEngine = any;
        }
    }
    const bool radio = filter == 0 && CountAllPairs(manager) == 2;
    ShowPairs(radio, withEngine);
    SetHelpId(kHelpSelectTranslator);
}
