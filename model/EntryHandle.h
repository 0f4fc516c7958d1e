#pragma once

#include <cstdint>

#include "model/DictWordHandle.h"

// The handle of a reading built from one root-word record of a dictionary
// file: its default body is a dictionary-file word, which keeps the
// record's marker, file text and value beside the reading.
class CEntryHandle : public CDictWordHandle {
public:
    CEntryHandle() = default;
    CEntryHandle(const CEntryHandle&) = default;
    CEntryHandle& operator=(const CEntryHandle&) = default;
    // A new file word whose text and root are the root text; a handle
    // without body when memory runs out.
    CEntryHandle(const CStringDyn& root, uint8_t pofs, uint8_t formCode, const CMorphMask& morph,
                 const CFeatureSet& features, const CStringDyn& inflection,
                 const CStringDyn& extraText, const CStringDyn& note);
    ~CEntryHandle() override = default;

    CWordBody* CreateBody() const override;
};
