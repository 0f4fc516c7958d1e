/*
 * Answers questions about the engine and its language pairs by fetching the engine through a
 * source function on each call and passing the question on. While there is no engine, the answers
 * are empty text, 0 or -1. Names and class ids of the server itself come from constants and need
 * no engine. InstallEngineAccess hands the language layer the functions that reach the engine and
 * the one shared server.
 */
#include "engine/EngineServer.h"

#include "engine/TransEngine.h"
#include "lang/LanguageTable.h"

#include <string>

namespace {

constexpr const char* kServerName = "Ostravine";
constexpr const char* kServerClassId = "{5d3e9a41-7c20-4b8f-9e16-c0a4f2b7d853}";

CStr16 Text(const char* text) {
    return Str16FromStrDyn(CStringDyn(text));
}

} // namespace

// A null source falls back to ExistingEngine, so m_source can be called without a test.
CTransEngineServer::CTransEngineServer(TEngineSource source)
    : m_source(source != nullptr ? source : &ExistingEngine) {}

void CTransEngineServer::NameText(CStr16& out, int32_t uiLanguage) {
    CTransEngine* engine = m_source();
    out = engine ? engine->EngineName(uiLanguage) : CStr16();
}

void CTransEngineServer::CopyrightText(CStr16& out, int32_t uiLanguage) {
    CTransEngine* engine = m_source();
    out = engine ? engine->CopyrightText(uiLanguage) : CStr16();
}

void CTransEngineServer::VersionText(CStr16& out) {
    CTransEngine* engine = m_source();
    out = engine ? engine->Version() : CStr16();
}

int32_t CTransEngineServer::InterfaceNumber() {
    CTransEngine* engine = m_source();
    return engine ? engine->InterfaceVersion() : 0;
}

int32_t CTransEngineServer::PairCount() {
    CTransEngine* engine = m_source();
    return engine ? engine->PairCount() : 0;
}

int32_t CTransEngineServer::PairSource(int32_t pair) {
    CTransEngine* engine = m_source();
    // Without an engine the answer is -1 and not 0, which keeps it apart from a count and makes
    // PairName's test for positive ids reject it.
    return engine ? engine->PairSource(pair) : -1;
}

int32_t CTransEngineServer::PairTarget(int32_t pair) {
    CTransEngine* engine = m_source();
    return engine ? engine->PairTarget(pair) : -1;
}

void CTransEngineServer::PairName(CStr16& out, int32_t pair) {
    out = CStr16();
    CTransEngine* engine = m_source();
    if (engine == nullptr) return;
    const int32_t source = engine->PairSource(pair);
    const int32_t target = engine->PairTarget(pair);
    // A pair without two positive language ids gets no name, so no name with a missing part is
    // built.
    if (source <= 0 || target <= 0) return;
    // Language 9 is English, so the name does not change with the user's language. A pair from
    // English to Spanish gives a name like Ostravine.English.Spanish.
    out = Str16FromStrDyn(CStringDyn(kServerName) + "." +
                          StrDynFromStr16(engine->LanguageName(source, 9)) + "." +
                          StrDynFromStr16(engine->LanguageName(target, 9)));
}

void CTransEngineServer::PairNameVersioned(CStr16& out, int32_t pair) {
    PairName(out, pair);
    // The suffix is added only to a real name; otherwise an unknown pair would be called ".1".
    if (!out.IsEmpty()) out = Str16FromStrDyn(StrDynFromStr16(out) + ".1");
}

void CTransEngineServer::PairClassId(CStr16& out, int32_t pair) {
    out = CStr16();
    CTransEngine* engine = m_source();
    if (engine != nullptr) out = GetPairClassId(engine->PairSource(pair), engine->PairTarget(pair));
}

void CTransEngineServer::Name(CStr16& out) {
    out = Text(kServerName);
}

void CTransEngineServer::NameVersioned(CStr16& out) {
    out = Text((std::string(kServerName) + ".1").c_str());
}

void CTransEngineServer::ClassId(CStr16& out) {
    out = Text(kServerClassId);
}

void CTransEngineServer::PairText(CStr16& out, int32_t pair, int32_t uiLanguage) {
    out = CStr16();
    CTransEngine* engine = m_source();
    if (engine == nullptr) return;
    // This is text for display: it uses the caller's language and has no server name in front, so
    // it must not stand in for PairName as an identifier.
    out = Str16FromStrDyn(
        StrDynFromStr16(engine->LanguageName(engine->PairSource(pair), uiLanguage)) + "/" +
        StrDynFromStr16(engine->LanguageName(engine->PairTarget(pair), uiLanguage)));
}

CTransEngineServer* GetEngineServer() {
    // Built on the first call with the default source and kept until the process ends; callers
    // must not delete it.
    static CTransEngineServer server;
    return &server;
}

void InstallEngineAccess() {
    // Both functions are handed over and not run here, so this call itself creates neither the
    // engine nor the server.
    SetEngineAccess([](const CStr16& unused) -> CEngineApi3* { return GetEngine(unused); },
                    [] { return static_cast<CTransEngineServerBase*>(GetEngineServer()); });
}
