/*
 * Parses a text file of options, each with a name and value names in several languages, and keeps
 * the values chosen from them. Parsing goes down from COptionFileReader through COptionDef to the
 * name blocks, all taking lines from one reader, so every part must consume exactly its own lines.
 * The first failure stops the parse, and its status travels back up to the handle.
 * COptionFileHandle answers questions about the parsed body, and COptionSettings starts from the
 * file's defaults and stores one value index per option.
 */
#include "core/OptionFile.h"

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/Status.h"
#include "core/TextReader.h"

#include <new>

namespace {

constexpr uint16_t kBadFormat = 1;
// Bounds the loop over one block. The closing brace takes a pass as well, so a block can hold at
// most 499 pairs.
constexpr int kMaxPairs = 500;

// The next line, without leading and trailing spaces.
CStringDyn NextLine(CTextReader* reader) {
    CStringDyn line;
    reader->ReadLine(line);
    line.TrimLeft(' ');
    line.TrimRight(' ');
    return line;
}

// Moves the reader's error into status; answers whether there was one.
bool TakeReaderError(CTextReader* reader, uint16_t& status) {
    // Leaves status alone when there is no error. Clearing the reader's error after taking it
    // means that it is reported once.
    if (reader->Error() == 0) return false;
    status = reader->Error();
    reader->ClearError();
    return true;
}

// Makes a shared body the handle's own: creates it when absent, clones it
// when shared. Status kNoMemory when memory runs out.
template <class Body> bool MakeOwnBody(std::shared_ptr<Body>& body, uint16_t& status) {
    // The sole owner may change the body in place. Otherwise the handle gets a copy, so that other
    // handles sharing the old body do not see the change.
    if (body && body.use_count() == 1) return true;
    Body* fresh = body ? new (qzfault::kMayFail) Body(*body) : new (qzfault::kMayFail) Body();
    if (!fresh) {
        status = qzstatus::kNoMemory;
        return false;
    }
    // The old share is dropped only once the new body exists; when memory runs out the handle
    // keeps what it had.
    body.reset(fresh);
    return true;
}

} // namespace

// ---- texts in several languages

bool CMultiLangText::Read(CTextReader* reader) {
    // A body whose status is set refuses further reads. A reader with a pending error is refused
    // too, but without setting the status, so callers must be ready for a failure with status 0.
    if (!reader || reader->Error() != 0 || status != 0) return false;
    texts.RemoveAll();
    languages.RemoveAll();
    if (NextLine(reader) != "{") {
        status = kBadFormat;
        return false;
    }
    for (int pairs = 0; !reader->IsEof() && pairs < kMaxPairs; ++pairs) {
        CStringDyn text = NextLine(reader);
        if (text == "}") return true;
        texts.Add(text);
        // Added together with the text, so that texts and languages keep the same index for a
        // pair.
        languages.Add(uint16_t(ParseInt(NextLine(reader).Data())));
        if (reader->IsEof()) break;
    }
    status = kBadFormat;
    return false;
}

// An exact language match wins wherever it stands, so the search goes on after a fallback entry is
// seen. Without either the answer is an empty string.
CStringDyn CMultiLangText::Text(int32_t language) const {
    int32_t fallback = -1;
    for (uint32_t i = 0; i < languages.GetCount(); ++i) {
        // Ids are stored as 16 unsigned bits and read back as signed: a stored 65535 compares as
        // -1.
        int32_t id = int16_t(languages.GetAt(i));
        if (id == language) return texts.GetAt(i);
        if (id == kOptionFallbackLanguage && fallback < 0) fallback = int32_t(i);
    }
    return fallback >= 0 ? texts.GetAt(uint32_t(fallback)) : CStringDyn();
}

bool CMultiLangTextHandle::MakeOwn() {
    return MakeOwnBody(m_body, m_status);
}

bool CMultiLangTextHandle::Read(CTextReader* reader) {
    if (!MakeOwn()) return false;
    bool ok = m_body->Read(reader);
    if (m_body->status != 0) m_status = m_body->status;
    return ok;
}

CStringDyn CMultiLangTextHandle::Text(int32_t language) const {
    return m_body ? m_body->Text(language) : CStringDyn();
}

// ---- value names

bool CValueNameListHandle::MakeOwn() {
    return MakeOwnBody(m_body, m_status);
}

// Expects one "group" line before each name block and "end" after the last. Values are appended to
// those already in the body, and the reader must not be null; COptionDef::Read checks that before
// it calls here.
bool CValueNameListHandle::Read(CTextReader* reader) {
    if (!MakeOwn()) return false;
    for (;;) {
        CStringDyn line = NextLine(reader);
        if (line == "group") {
            CMultiLangTextHandle value;
            if (!value.Read(reader)) {
                // The name block can fail with status 0 when the reader itself has an error, so a
                // failure without a status is given kBadFormat.
                m_status = value.Status() ? value.Status() : kBadFormat;
                return false;
            }
            m_body->values.push_back(value);
        } else if (line == "end") {
            return m_status == 0;
        } else {
            m_status = kBadFormat;
            return false;
        }
    }
}

int32_t CValueNameListHandle::Count() const {
    return m_body ? int32_t(m_body->values.size()) : 0;
}

CStringDyn CValueNameListHandle::Name(int32_t j, int32_t language) const {
    // Count is 0 without a body, so this test also guards the access below.
    if (j < 0 || j >= Count()) return CStringDyn();
    return m_body->values[size_t(j)].Text(language);
}

// ---- one option

bool COptionDef::Read(CTextReader* reader) {
    // The three labels must come in this order, each followed by its part: optionName:,
    // optionValues:, defaultIndex:.
    if (m_status != 0) return false;
    if (!reader) {
        m_status = kBadFormat;
        return false;
    }
    if (TakeReaderError(reader, m_status)) return false;
    // A failure keeps the status of the part that failed, 1 when it has none.
    auto fail = [&](uint16_t partStatus) {
        m_status = partStatus ? partStatus : kBadFormat;
        return false;
    };
    if (NextLine(reader) != "optionName:") return fail(0);
    if (!m_name.Read(reader)) return fail(m_name.Status());
    if (NextLine(reader) != "optionValues:") return fail(0);
    if (!m_values.Read(reader)) return fail(m_values.Status());
    if (NextLine(reader) != "defaultIndex:") return fail(0);
    CStringDyn line = NextLine(reader);
    uint16_t comma;
    // The line holds the default index and, after an optional comma, a flag: "2,0" gives index 2
    // and false, a plain "2" gives index 2 and true.
    if (line.FindChar(',', comma)) {
        m_defaultIndex = uint16_t(ParseInt(line.Mid(0, comma).Data()));
        m_flag = ParseInt(line.Mid(uint16_t(comma + 1)).Data()) != 0;
    } else {
        m_defaultIndex = uint16_t(ParseInt(line.Data()));
        m_flag = true;
    }
    TakeReaderError(reader, m_status);
    return m_status == 0;
}

// ---- the parsed file

COptionFileReader::COptionFileReader(const CStringDyn& path) {
    std::unique_ptr<CTextReader> reader = OpenTextFileRead(kDirBase, path, 't');
    // The shared folder is tried only when the first call returns no reader. A reader that comes
    // back with an error is kept, and its error becomes the status.
    if (!reader) reader = OpenTextFileRead(kDirShared, path, 't');
    if (!reader) {
        status = qzstatus::kNoMemory;
        return;
    }
    if (!TakeReaderError(reader.get(), status)) Parse(reader.get());
}

// Reads the "OptionFile" line, two numbers, then option descriptions up to "end"; lines after that
// are not read. On a failure the options parsed so far stay in the lists, so the status has to be
// checked.
bool COptionFileReader::Parse(CTextReader* reader) {
    if (!reader) {
        status = kBadFormat;
        return false;
    }
    if (TakeReaderError(reader, status) || status != 0) return false;
    if (NextLine(reader) != "OptionFile") {
        status = kBadFormat;
        return false;
    }
    header1 = uint16_t(ParseInt(NextLine(reader).Data()));
    header2 = uint16_t(ParseInt(NextLine(reader).Data()));
    options.clear();
    defaults.RemoveAll();
    for (;;) {
        CStringDyn line = NextLine(reader);
        if (line == "optionDescription:") {
            COptionDef option;
            option.Read(reader);
            if (option.Status() != 0) {
                status = option.Status();
                return false;
            }
            options.push_back(option);
            // Added in step with options, so that defaults and options share their indexes;
            // COptionSettings relies on this when it looks up a chosen value.
            defaults.Add(option.DefaultIndex());
        } else if (line == "end") {
            return status == 0;
        } else {
            // A reader error says more than a line that was not recognised, so it takes precedence
            // over kBadFormat.
            TakeReaderError(reader, status);
            if (status == 0) status = kBadFormat;
            return false;
        }
    }
}

// ---- handle

void COptionFileHandle::Open(const CStringDyn& path) {
    std::shared_ptr<COptionFileReader> body(new (qzfault::kMayFail) COptionFileReader(path));
    if (!body) {
        m_body.reset();
        m_status = qzstatus::kNoMemory;
        return;
    }
    // The body is kept even when its status reports a failure; only a failed allocation leaves the
    // handle without one.
    m_status = body->status;
    m_body = body;
}

const COptionDef* COptionFileHandle::Option(int32_t i) const {
    if (!m_body || i < 0 || i >= int32_t(m_body->options.size())) return nullptr;
    // Points into the shared body, so it is good only as long as some handle keeps that body;
    // opening another file may release it.
    return &m_body->options[size_t(i)];
}

int32_t COptionFileHandle::OptionCount() const {
    return m_body ? int32_t(m_body->options.size()) : 0;
}

CStringDyn COptionFileHandle::OptionName(int32_t i, int32_t language) const {
    const COptionDef* o = Option(i);
    return o ? o->Name(language) : CStringDyn();
}

int32_t COptionFileHandle::ValueCount(int32_t i) const {
    const COptionDef* o = Option(i);
    return o ? o->ValueCount() : 0;
}

CStringDyn COptionFileHandle::ValueName(int32_t i, int32_t j, int32_t language) const {
    const COptionDef* o = Option(i);
    return o ? o->ValueName(j, language) : CStringDyn();
}

// Names are compared as OptionName gives them, so an option without a text in this language is
// found by its fallback text. The first match wins.
int32_t COptionFileHandle::FindOption(const CStringDyn& name, int32_t language) const {
    for (int32_t i = 0; i < OptionCount(); ++i)
        if (OptionName(i, language) == name) return i;
    return -1;
}

// 0 stands both for an unknown option and for one without values.
int32_t COptionFileHandle::ValueCountByName(const CStringDyn& name, int32_t language) const {
    int32_t i = FindOption(name, language);
    return i < 0 ? 0 : ValueCount(i);
}

int32_t COptionFileHandle::FindValue(const CStringDyn& optionName, const CStringDyn& valueName,
                                     int32_t language) const {
    int32_t i = FindOption(optionName, language);
    if (i < 0) return -1;
    for (int32_t j = 0; j < ValueCount(i); ++j)
        if (ValueName(i, j, language) == valueName) return j;
    return -1;
}

// Without a file the answer is false, but an index outside the options gives true, the same as a
// defaultIndex: line without a comma.
bool COptionFileHandle::OptionFlag(int32_t i) const {
    if (!m_body) return false;
    const COptionDef* o = Option(i);
    return o ? o->Flag() : true;
}

CShortArray COptionFileHandle::Defaults() const {
    return m_body ? m_body->defaults : CShortArray();
}

// ---- settings of a session

COptionSettings::COptionSettings(const COptionFileHandle& file, int32_t language)
    : m_file(file), m_chosen(file.Defaults()), m_language(language) {}

// Both names are looked up in the language of the session before anything is stored, so an unknown
// option or value leaves the choice unchanged.
void COptionSettings::SetValueByName(const CStringDyn& optionName, const CStringDyn& valueName) {
    int32_t i = m_file.FindOption(optionName, m_language);
    if (i < 0) return;
    int32_t j = m_file.FindValue(optionName, valueName, m_language);
    if (j < 0) return;
    m_chosen.SetAt(uint32_t(i), uint16_t(j));
}

void COptionSettings::SetValueIndex(int32_t i, int32_t j) {
    if (i < 0 || i >= m_file.OptionCount() || j < 0 || j >= m_file.ValueCount(i)) return;
    m_chosen.SetAt(uint32_t(i), uint16_t(j));
}

// Looks up and answers in the fallback language whatever the session's language is, so callers can
// compare against fixed names; ValueText gives the session's language instead.
CStringDyn COptionSettings::Value(const CStringDyn& englishOptionName) const {
    int32_t i = m_file.FindOption(englishOptionName, kOptionFallbackLanguage);
    if (i < 0) return CStringDyn();
    return m_file.ValueName(i, ValueIndex(i), kOptionFallbackLanguage);
}

CStringDyn COptionSettings::ValueText(int32_t i) const {
    if (i < 0 || i >= m_file.OptionCount()) return CStringDyn();
    return m_file.ValueName(i, ValueIndex(i), m_language);
}

uint16_t COptionSettings::ValueIndex(int32_t i) const {
    // 0xFFFF marks an option without a stored choice. Passed on as value index 65535 it lies past
    // the end of a shorter value list, and the name comes back empty.
    if (i < 0 || uint32_t(i) >= m_chosen.GetCount()) return 0xFFFF;
    return m_chosen.GetAt(uint32_t(i));
}
