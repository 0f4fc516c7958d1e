#pragma once

#include "model/WordHandle.h"

// A handle whose default body is a literal word: the Source and Target words
// of translation units.
class CLiteralWordHandle : public CPlainWordHandle {
public:
    CLiteralWordHandle() = default;
    CLiteralWordHandle(const CLiteralWordHandle&) = default;
    CLiteralWordHandle& operator=(const CLiteralWordHandle&) = default;
    ~CLiteralWordHandle() override = default;

    CWordBody* CreateBody() const override;
    // The names of the forms the word's morph mask fits, joined by ", ".
    virtual CStringDyn FormText() const;
};
