/*
 * Keeps the two functions given to SetEngineAccess in one static object and calls them on request;
 * while either is null, its getter answers null instead of calling it.
 */
#include "lang/EngineAccess.h"

namespace {

struct EngineAccess {
    GetEngineFn getEngine = nullptr;
    GetEngineServerFn getServer = nullptr;
};

EngineAccess& Access() {
    static EngineAccess access;
    return access;
}

} // namespace

void SetEngineAccess(GetEngineFn getEngine, GetEngineServerFn getServer) {
    Access().getEngine = getEngine;
    Access().getServer = getServer;
}

CEngineApi3* EngineObject(const CStr16& unused) {
    return Access().getEngine ? Access().getEngine(unused) : nullptr;
}

CTransEngineServerBase* EngineServerObject() {
    return Access().getServer ? Access().getServer() : nullptr;
}
