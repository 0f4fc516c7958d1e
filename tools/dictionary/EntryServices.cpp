/*
 * Answers the entry editor's questions about its surroundings by passing them to the engine
 * session behind a translator handle, and its messages to the program's message boxes. The session
 * queries check for a null or empty handle first and then give a neutral answer (false, 0 or
 * empty), so they can be called before a session exists. The run mode and the initials come from a
 * value set on the object, or else from the application's command line and configuration. The
 * choice of a new word's dictionary is a free function that needs no handle, only an order, a
 * count and a test.
 */
#include "tools/dictionary/EntryServices.h"

#include "app/AppConfig.h"
#include "app/CmdLine.h"
#include "app/Messages.h"
#include "app/TransApp.h"
#include "app/XlatorHandle.h"
#include "core/Str16.h"
#include "engine/EngineApi.h"
#include "storage/TableError.h"
#include "tools/dictionary/EntryStore.h"

namespace {

constexpr int32_t kGermanId = 7;

} // namespace

bool CHandleEntryServices::Develop() const {
    // A negative m_develop means that no mode was forced; 0 forces the mode off and a positive
    // value forces it on, both without looking at the command line.
    if (m_develop >= 0) return m_develop != 0;
    const CTransApp* app = TheApp();
    const CCmdLine* cmdLine = app != nullptr ? app->GetCmdLine() : nullptr;
    return cmdLine != nullptr && cmdLine->HasEntry(CCmdLine::kEntryDevelop);
}

bool CHandleEntryServices::SourceHasAccents() const {
    if (m_handle == nullptr || m_handle->IsEmpty()) return false;
    return m_handle->Engine()->LanguageHasAccents(m_handle->SourceLanguage()) != 0;
}

bool CHandleEntryServices::SourceIsGerman() const {
    return m_handle != nullptr && !m_handle->IsEmpty() && m_handle->SourceLanguage() == kGermanId;
}

int32_t CHandleEntryServices::DictionaryCount() const {
    if (m_handle == nullptr || m_handle->IsEmpty()) return 0;
    return m_handle->Engine()->DictionaryCount(m_handle->SessionId());
}

CStringDyn CHandleEntryServices::DictionaryName(int32_t index) const {
    if (m_handle == nullptr || m_handle->IsEmpty()) return CStringDyn();
    return m_handle->Engine()->DictionaryInfo(m_handle->SessionId(), index).text1;
}

// With count 4, a test that refuses only index 0, and the order (2,0), (5,1), (3,1): 2 is
// remembered as inactive, 5 is out of range, and 3 is active and returned. Were 3 inactive too,
// the answer would be 2; an empty order would give 1.
int32_t NewWordDictionaryInOrder(const CIntPairArray& order, int32_t count,
                                 const std::function<bool(int32_t)>& takes) {
    int32_t firstListed = -1;
    for (uint32_t i = 0; i < order.GetCount(); ++i) {
        const TIntPair& entry = order.GetAt(i);
        // The range is tested before takes is called, so a stale index in the order never reaches
        // it.
        if (entry.first < 0 || entry.first >= count || !takes(entry.first)) continue;
        if (entry.second != 0) return entry.first;
        if (firstListed < 0) firstListed = entry.first;
    }
    if (firstListed >= 0) return firstListed;
    // Reached only when the order held no acceptable entry, active or not.
    for (int32_t index = 0; index < count; ++index)
        if (takes(index)) return index;
    return -1;
}

CIntPairArray CHandleEntryServices::DictionaryOrder() const {
    if (m_handle == nullptr || m_handle->IsEmpty()) return CIntPairArray();
    return m_handle->Engine()->DictionaryOrder(m_handle->SessionId());
}

bool CHandleEntryServices::HasRootWord(int32_t index, const CStringDyn& word) const {
    // Only null is tested here, because the free function itself answers false for an empty
    // handle.
    return m_handle != nullptr && ::HasRootWord(*m_handle, index, word);
}

int32_t CHandleEntryServices::InflPatternCount(const CStringDyn& word, uint8_t pofs,
                                               int32_t gender) const {
    if (m_handle == nullptr || m_handle->IsEmpty()) return 0;
    return m_handle->Engine()->InflectionCount(m_handle->SessionId(), Str16FromStrDyn(word), pofs,
                                               gender);
}

uint8_t CHandleEntryServices::GuessInflPattern(const CStringDyn& word, uint8_t pofs,
                                               int32_t gender) const {
    if (m_handle == nullptr || m_handle->IsEmpty()) return 0;
    // The pattern code itself: the guesser's yes or no would store class 1.
    return static_cast<uint8_t>(m_handle->GuessInflPattern(word, pofs, gender));
}

CStringDyn CHandleEntryServices::PofSName(int32_t code) const {
    if (m_handle == nullptr || m_handle->IsEmpty()) return CStringDyn();
    return m_handle->Engine()->PofSNames(m_handle->SessionId(), code).first;
}

CStringDyn CHandleEntryServices::Initials() const {
    if (!m_initials.IsEmpty()) return m_initials;
    const CTransApp* app = TheApp();
    const CAppConfig* config = app != nullptr ? app->GetConfig() : nullptr;
    return config != nullptr ? config->GetInitials() : CStringDyn();
}

// The leading :: matters in these forwarders: without it the call would find the member of the
// same name and recurse.
void CHandleEntryServices::ShowError(uint16_t id) { ::ShowError(id); }

void CHandleEntryServices::ShowErrorWithText(uint16_t id, const CStringDyn& text) {
    ::ShowErrorWithText(id, text);
}

void CHandleEntryServices::ShowErrorText(const CStringDyn& text) { ::ShowErrorText(text); }

bool CHandleEntryServices::AskYesNoText(const CStringDyn& text) { return ::AskYesNoText(text, true); }

CStringDyn CHandleEntryServices::Text(uint16_t id) const { return ResText(id); }

void CHandleEntryServices::ShowTableStatus(int32_t status) {
    // TableErrorText decides which statuses stay silent: an empty text opens no box.
    const CStringDyn text = TableErrorText(TableKindDictionary, status);
    if (!text.IsEmpty()) ::ShowErrorText(text);
}
