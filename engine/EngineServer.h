#pragma once
// The engine's server object: names the engine and its language pairs to the
// outside (names, versioned names, class ids) and answers from the engine
// that GetEngine created, with empty answers while there is none. It never
// creates the engine itself.

#include "core/Str16.h"
#include "lang/EngineAccess.h"

class CTransEngine;

class CTransEngineServer : public CTransEngineServerBase {
public:
    // Where the server finds the engine; by default the process's engine
    // once GetEngine has made it.
    using TEngineSource = CTransEngine* (*)();
    explicit CTransEngineServer(TEngineSource source = nullptr);

    void Release() override {}
    void NameText(CStr16& out, int32_t uiLanguage) override;
    void CopyrightText(CStr16& out, int32_t uiLanguage) override;
    void VersionText(CStr16& out) override;
    int32_t InterfaceNumber() override;
    int32_t PairCount() override;
    void PairName(CStr16& out, int32_t pair) override;
    void PairNameVersioned(CStr16& out, int32_t pair) override;
    void PairClassId(CStr16& out, int32_t pair) override;
    void Name(CStr16& out) override;
    void NameVersioned(CStr16& out) override;
    void ClassId(CStr16& out) override;
    int32_t PairSource(int32_t pair) override;
    int32_t PairTarget(int32_t pair) override;
    void PairText(CStr16& out, int32_t pair, int32_t uiLanguage) override;

private:
    TEngineSource m_source;
};

// The process's server object.
CTransEngineServer* GetEngineServer();

// Lets the language layer (the translator registry) reach the engine and its
// server; the program calls it once at start-up.
void InstallEngineAccess();
