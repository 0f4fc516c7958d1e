#pragma once

#include <cstdint>

class CStr16;

// The translation engine's interface; the engine library defines it and the
// engine object that implements it. The language layer only passes pointers
// to it along.
class CEngineApi3;

// The engine's server object as the language layer reaches it: its numbered
// operations in the order of the server's list (number in brackets).
// Language ids are Windows primary language ids.
class CTransEngineServerBase {
public:
    virtual ~CTransEngineServerBase() = default;

    virtual void Release() = 0;                                               // 0
    virtual void NameText(CStr16& out, int32_t uiLanguage) = 0;               // 1
    virtual void CopyrightText(CStr16& out, int32_t uiLanguage) = 0;          // 2
    virtual void VersionText(CStr16& out) = 0;                                // 3
    virtual int32_t InterfaceNumber() = 0;                                    // 4
    virtual int32_t PairCount() = 0;                                          // 5
    virtual void PairName(CStr16& out, int32_t pair) = 0;                     // 6
    virtual void PairNameVersioned(CStr16& out, int32_t pair) = 0;            // 7
    virtual void PairClassId(CStr16& out, int32_t pair) = 0;                  // 8
    virtual void Name(CStr16& out) = 0;                                       // 9
    virtual void NameVersioned(CStr16& out) = 0;                              // 10
    virtual void ClassId(CStr16& out) = 0;                                    // 11
    virtual int32_t PairSource(int32_t pair) = 0;                             // 12
    virtual int32_t PairTarget(int32_t pair) = 0;                             // 13
    virtual void PairText(CStr16& out, int32_t pair, int32_t uiLanguage) = 0; // 14
};

// How the language layer reaches the engine: the engine library installs its
// own functions at start-up. Until it does, there is no engine and no server.
using GetEngineFn = CEngineApi3* (*)(const CStr16& unused);
using GetEngineServerFn = CTransEngineServerBase* (*)();

void SetEngineAccess(GetEngineFn getEngine, GetEngineServerFn getServer);

// The engine object, created by the engine on the first call; null when the
// engine is not installed or could not be created.
CEngineApi3* EngineObject(const CStr16& unused);

// The engine's server object; null when the engine is not installed.
CTransEngineServerBase* EngineServerObject();
