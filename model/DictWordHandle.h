#pragma once

#include <cstdint>

#include "model/DictWord.h"
#include "model/WordHandle.h"

// The handle of the readings of lexical entries; its default body is a
// dictionary word. Every word list of an entry holds its words in these.
class CDictWordHandle : public CPlainWordHandle {
public:
    CDictWordHandle() = default;
    CDictWordHandle(const CDictWordHandle&) = default;
    // Shares the other handle's body and copies its status.
    CDictWordHandle(const CWordHandle& other) { CWordHandle::operator=(other); }
    CDictWordHandle& operator=(const CDictWordHandle&) = default;
    ~CDictWordHandle() override = default;

    CWordBody* CreateBody() const override;

    // Gives this handle a private copy of the other's word; false when the
    // other has no word or the copy is in error.
    [[nodiscard]] bool AssignCopy(const CWordHandle& other);
    // Both words agree in everything a dictionary compares (not in the
    // attributes, the 16-bit value, the removal mark, the integer list or
    // the tagged texts).
    bool SameWord(const CDictWordHandle& other) const;

    // The dictionary body, or null when the handle holds none (or another kind).
    CDictWord* DictBody() const;
    // Takes a new body whose reference count is already 1.
    void Adopt(CWordBody* body) {
        Release();
        m_body = body;
    }
};

// A complete dictionary word from its field values; without memory a handle
// without body.
CDictWordHandle MakeDictWord(CStringDyn text, uint8_t pofs, uint8_t formCode, CMorphMask morph,
                             CFeatureSet features, CStringDyn inflection, CStringDyn extraText,
                             CStringDyn note);

// The mask of a word without inflected forms (every byte 0).
const CMorphMask& NoFormsMask();
// The mask that allows every form (every byte 0xFF).
const CMorphMask& AllFormsMask();
// The empty word that a lexical entry without body answers from WordAt.
CDictWordHandle& EmptyEntryWord();
