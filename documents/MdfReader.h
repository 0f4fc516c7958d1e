#pragma once

#include "documents/MdfFontTable.h"
#include "documents/MdfSink.h"
#include "documents/MdfStyleTable.h"
#include "documents/MdfTagList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMdfSource;
class CMdfFileSource;
class CMdfTokenizer;
class CTempStore;

// The MDF document object. Reading: the header of a file or another source goes
// into the font and style tables and the caller's document tags, then the body
// is handed out token by token. Writing (store mode): it keeps the document
// name, the document tags (in a temporary store), the fonts and the styles, and
// writes them as the head of an MDF file to a sink.
class CMdfReader {
public:
    // Reading phases.
    enum : int { kStopped = 0, kHeader = 1, kBody = 2 };

    // With the store flag, prepares the document store for writing; without it,
    // opens the file for reading.
    CMdfReader(const CStringDyn& fileName, bool store);
    ~CMdfReader();
    CMdfReader(const CMdfReader&) = delete;
    CMdfReader& operator=(const CMdfReader&) = delete;

    std::uint16_t Status() const { return m_status; }
    int Phase() const { return m_phase; }

    [[nodiscard]] bool OpenFile(const CStringDyn& fileName);
    // Reads from a source the caller keeps alive; enters the header phase.
    [[nodiscard]] bool AttachSource(CMdfSource* source);
    void CloseSources();
    [[nodiscard]] bool Rewind();
    bool NextHeaderTag(CMdfTag& tag);
    bool NextBodyToken();
    int TokenKind() const { return m_tokenKind; }
    CStringDyn TokenText() const { return m_tokenText; }
    CMdfTagList TokenTags() const { return m_tokenTags; }

    CMdfFontTable& GetFontTable() { return m_fonts; }
    CMdfStyleTable& GetStyleTable() { return m_styles; }
    CStringDyn GetName() const { return m_name; }
    void SetName(const CStringDyn& name) { m_name = name; }
    CStringDyn GetFileName() const { return m_fileName; }

    [[nodiscard]] bool OpenStore(const CStringDyn& fileName);
    [[nodiscard]] bool AddHeaderTag(const CMdfTag& tag);
    [[nodiscard]] bool WriteHeader(CMdfSink* sink);
    [[nodiscard]] bool WriteStyles(CMdfSink* sink);

private:
    // The tags of the current body token; false when no memory was left for
    // them (the reader then stops).
    bool TakeTokenTags();
    // A tag or style definition that could not be read: the reader stops
    // with the status that says why (MDF_BADMDFFORMAT for a damaged style
    // definition; a status already there stays); answers false.
    bool Damaged(std::uint16_t status);

    std::uint16_t m_status = 0;
    CStringDyn m_name;
    CMdfStyleTable m_styles;
    CMdfFontTable m_fonts;
    CStringDyn m_fileName;
    std::unique_ptr<CMdfFileSource> m_fileSource;
    std::unique_ptr<CMdfTokenizer> m_tokenizer;
    int m_phase = kStopped;
    int m_tokenKind = -1;
    CStringDyn m_tokenText;
    CMdfTagList m_tokenTags;
    bool m_sectionMark = false;
    std::vector<char> m_buffer;
    std::unique_ptr<CTempStore> m_store;
    std::uint16_t m_headerStream = 0;
};
