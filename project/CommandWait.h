#pragma once
// The application's wait pointer for the length of a project command.

#include "app/TransApp.h"

class CCommandWait {
public:
    CCommandWait() {
        if (TheApp())
            TheApp()->BeginWait();
    }
    ~CCommandWait() {
        if (TheApp())
            TheApp()->EndWait();
    }
    CCommandWait(const CCommandWait&) = delete;
    CCommandWait& operator=(const CCommandWait&) = delete;
};
