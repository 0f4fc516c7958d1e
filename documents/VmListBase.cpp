/*
 * Moves through a project's sentences, which a spill list holds with m_current as the record under
 * the cursor, and converts each record to and from the list's stacks. The seek and reset functions
 * work on m_current in place and step the cursor between records. WriteItem and ReadItem are a
 * mirrored pair: one pushes a sentence's fields, the other pops them in reverse. Loaders call
 * OpenProjectStream first, which sets the format flags and leaves the open file in m_projectStream
 * for the header and data readers.
 */
#include "documents/VmListBase.h"

#include "core/FileSystem.h"
#include "core/SpillStack.h"
#include "core/TextReader.h"
#include "documents/ProjectLine.h"

#include <cstring>
#include <string>

// Each of the list's two stacks gets the largest window there is, so that
// a record's text of any length a text holds (CStringDyn::MaxLength, as a
// project file's line may give) is stored whole, never cut to the window.
CVmListBase::CVmListBase() : CSpillList(&m_current, 2u * 0xFFFFu) {}

// A name in m_shadowName stands for a file this document owns in the temporary folder, so that
// file goes with the document.
CVmListBase::~CVmListBase() {
    m_projectStream.reset();
    if (!m_shadowName.IsEmpty()) DeleteFileIn(kDirTemp, m_shadowName);
}

// With three records 0 to 2 are accepted; -1 and 3 answer false and leave the cursor where it was.
bool CVmListBase::GoTo(std::int32_t index) {
    if (index < 0 || index >= Count()) return false;
    return CSpillList::GoTo(index);
}

void CVmListBase::GoToFirst() {
    if (Count() > 0) GoTo(0);
}

// The pointer is to m_current itself, so the next move of the cursor puts another record behind
// it.
CSentence* CVmListBase::Next() {
    if (Count() == 0 || IsLast() || !CSpillList::Next()) return nullptr;
    return &m_current;
}

void CVmListBase::AppendSentence(const CStringDyn& text, bool keepAsWritten) {
    CSentence record;
    record.m_source = text;
    record.m_state = text.IsEmpty() || keepAsWritten ? kSentenceNoTranslate : kSentenceToTranslate;
    Append(&record);
}

// The record under the cursor is tested before any step, so a repeated call stays on the same
// match. A caller that wants the following one must step first, as SeekNextTextSentence does. On
// false the cursor is not put back.
bool CVmListBase::SeekNextTranslatable() {
    if (Count() == 0) return false;
    while (!m_current.IsTranslatable())
        if (!CSpillList::Next()) return false;
    return true;
}

bool CVmListBase::SeekNextUntranslated() {
    if (Count() == 0) return false;
    while (!m_current.IsTranslatable() || !m_current.m_translation.IsEmpty())
        if (!CSpillList::Next()) return false;
    return true;
}

void CVmListBase::ResetCurrentTranslation() {
    m_current.ResetTranslation();
}

// The walk uses the cursor itself, so the index is saved first and restored at the end. A negative
// index means there is no current record and nothing is done.
void CVmListBase::ResetAllTranslations() {
    const std::int32_t current = Index();
    if (current < 0) return;
    CSpillList::GoTo(0);
    do {
        m_current.ResetTranslation();
    } while (CSpillList::Next());
    CSpillList::GoTo(current);
}

void CVmListBase::GetLanguages(std::int32_t& source, std::int32_t& target) const {
    source = m_sourceLanguage;
    target = m_targetLanguage;
}

void CVmListBase::SetLanguages(std::int32_t source, std::int32_t target) {
    m_sourceLanguage = source;
    m_targetLanguage = target;
}

// "shdw" and a process-wide number from 1 to 9999 (then 0 again) with ".$$$";
// empty after 256 taken names: a fixed name would be shared with whatever
// left it there, so there is no fallback.
CStringDyn CVmListBase::MakeShadowName() {
    // Shared by all documents and raised before use, so two calls in a row try different numbers
    // even when the first name has no file yet.
    static std::uint16_t counter = 0;
    for (int attempt = 0; attempt < 256; ++attempt) {
        if (++counter > 9999) counter = 0;
        const std::string name = "shdw" + std::to_string(counter) + ".$$$";
        const CStringDyn candidate(name.c_str());
        if (!FileExistsIn(kDirTemp, candidate)) return candidate;
    }
    return CStringDyn();
}

// The languages, file name, header fields and open project stream are left alone:
// CVmListDoc::ReadHeader sets them before it calls this and ReadData needs them after.
void CVmListBase::Reset() {
    Clear();
    m_current.Clear();
    if (!m_shadowName.IsEmpty()) DeleteFileIn(kDirTemp, m_shadowName);
    m_shadowName = CStringDyn();
}

bool CVmListBase::OpenProjectStream(const CStringDyn& name, bool write) {
    // These are the values for a file with a header; a loader that finds a pair-code extension
    // changes them after this call.
    m_taggedFormat = true;
    m_pairCode = false;
    m_fileName = name;
    m_projectStream = write ? OpenTextFile(kDirData, name, 't') : OpenTextFileRead(kDirData, name, 't');
    if (m_projectStream) m_projectStream->EnsureOpen();
    if (m_projectStream && !m_projectStream->Error()) return true;
    // A stream that opened with an error is dropped too, so after this call a stream that is not
    // null is a usable one.
    m_projectStream.reset();
    SetError(kDocErrOpen);
    return false;
}

void CVmListBase::ReadHeaderLanguages(CTextReader& file) {
    const std::string first = ReadProjectLine(file);
    const std::string second = ReadProjectLine(file);
    auto letter = [](const std::string& line) { return line.empty() ? '\0' : line[0]; };
    // "Spanish" then "TRUE" gives 1000 to 1001, "Spanish" then "FALSE" gives 1001 to 1000, and
    // "German" then "French" gives 1002 to 1003. Zero stands for no language found.
    std::int32_t source = 0, target = 0;
    if (second == "TRUE")
        source = kDocDefaultSource, target = LanguageOfLetter(letter(first));
    else if (second == "FALSE")
        source = LanguageOfLetter(letter(first)), target = kDocDefaultSource;
    else
        source = LanguageOfLetter(letter(first)), target = LanguageOfLetter(letter(second));
    // An unknown letter leaves the language as it was.
    if (source) m_sourceLanguage = source;
    if (target) m_targetLanguage = target;
}

// The order of the pushes is the record's format, and ReadItem must pop in exactly the reverse
// order. The state goes low byte first: 258 becomes 2, 1, 0, 0. The marks share one byte, 3 when
// both are set.
void CVmListBase::WriteItem(const void* record, CSpillStack& stack) {
    const CSentence& s = *static_cast<const CSentence*>(record);
    unsigned char state[4];
    for (int i = 0; i < 4; ++i)
        state[i] = static_cast<unsigned char>(s.m_state >> (8 * i));
    stack.PushString(s.m_source);
    stack.PushString(s.m_translation);
    stack.PushBytes(state, sizeof state);
    stack.PushString(s.m_qaText);
    stack.PushString(s.m_details);
    const unsigned char marks = (s.m_stale ? 1 : 0) | (s.m_corrected ? 2 : 0);
    stack.PushBytes(&marks, 1);
}

void CVmListBase::ReadItem(void* record, CSpillStack& stack) {
    CSentence& s = *static_cast<CSentence*>(record);
    unsigned char state[4] = {};
    unsigned char marks = 0;
    // The marks were pushed last and so come off first. A field added to WriteItem needs its pop
    // at the mirrored place here.
    stack.PopBytes(&marks, 1);
    s.m_stale = (marks & 1) != 0;
    s.m_corrected = (marks & 2) != 0;
    stack.PopString(s.m_details);
    stack.PopString(s.m_qaText);
    stack.PopBytes(state, sizeof state);
    stack.PopString(s.m_translation);
    stack.PopString(s.m_source);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(state[i]) << (8 * i);
    s.m_state = static_cast<std::int32_t>(value);
}

void CVmListBase::CopyItem(const void* source, void* destination) {
    *static_cast<CSentence*>(destination) = *static_cast<const CSentence*>(source);
}
