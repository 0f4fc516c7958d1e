/*
 * Maps suffix feature bits to a part of speech through an ordered rule table, replacing the
 * features passed in even when only the default applies.
 */
#include "model/SuffixPofS.h"

void SuffixPofS(bool nounDefault, uint8_t& pofs, CFeatureSet& features) {
    struct Rule {
        uint32_t mask;
        uint8_t pofs;
        uint32_t features;
    };
    static const Rule rules[] = {
        {1, 1, 2048}, {2, 1, 4096}, {4, 1, 8192}, {8, 4, 0}, {16, 5, 0},
    };
    // The first match wins: features 10 meet masks 2 and 8, and give part of speech 1 with
    // features 4096.
    for (const Rule& rule : rules) {
        if (features.Intersects(CFeatureSet(rule.mask))) {
            pofs = rule.pofs;
            features = CFeatureSet(rule.features);
            return;
        }
    }
    if (nounDefault) {
        pofs = 1;
        features = CFeatureSet(2048u);
    } else {
        pofs = 4;
        features = CFeatureSet();
    }
}
