#pragma once

#include "core/SpillList.h"
#include "core/StringDyn.h"
#include "documents/Sentence.h"
#include "platform/convert/MdfErrors.h"

#include <cstdint>
#include <memory>

class CTextReader;

// Language identifiers of a new document: English to Spanish.
constexpr std::int32_t kDocDefaultSource = 1000;
constexpr std::int32_t kDocDefaultTarget = 1001;

// The language of a letter (E, S, G, F, I, P), 0 for none.
std::int32_t LanguageOfLetter(char letter);

// Error codes a document keeps in its record list.
enum : std::uint16_t {
    kDocErrOpen = 1,          // the project file or the shadow copy cannot be opened or created
    kDocErrRead = 3,          // the project file ends before its data does
    kDocErrRecord = 4,        // a record or the MDF document cannot be made
    kDocErrTag = 5,           // the file does not begin with an accepted tag
    kDocErrWrite = 6,         // the project or export file cannot be created or written
    kDocErrTempMdf = 7,       // the temporary MDF file cannot be opened or read
    kDocErrLegacyMdf = 13,    // a legacy file was read through the MDF loader
    kDocErrTooManyRecords = 14, // more sentences than a project holds (kMaxRecords)
    kDocErrTooLarge = 15,     // a file larger than the conversion library imports
    kDocErrLineTooLong = 16,  // a project file's text longer than a text holds (CStringDyn::MaxLength)
    kDocErrConversion = 19000 // the conversion library reported an error
};

// A project held in memory: its sentence records in a spill list with a
// cursor, the record under the cursor being the document's own `current`.
class CVmListBase : public CSpillList {
public:
    // The most sentences a project holds, its head record included. The
    // records themselves wait on disk, but every one of them is read and
    // written whole when the project is saved, loaded or translated, and a
    // document of more would be one nobody can work through in a window;
    // an import or a project file beyond it is refused with
    // kDocErrTooManyRecords.
    static constexpr std::int32_t kMaxRecords = kMdfMaxParagraphs;

    CVmListBase();
    ~CVmListBase() override;

    bool GoTo(std::int32_t index);
    void GoToFirst();
    std::int32_t GetCount() const { return Count(); }
    std::int32_t GetCurrentIndex() const { return Index(); }
    CSentence& GetCurrent() { return m_current; }
    const CSentence& GetCurrent() const { return m_current; }
    // Moves one record on and answers the record; null on an empty list, on the
    // last record or when the step fails.
    CSentence* Next();
    // Appends a sentence to translate; an empty one, or one that is to be
    // kept as written (`keepAsWritten`: code), is not translated.
    void AppendSentence(const CStringDyn& text, bool keepAsWritten = false);
    bool SeekNextTranslatable();
    bool SeekNextUntranslated();
    void ResetCurrentTranslation();
    void ResetAllTranslations();

    void SetModified(bool modified = true) { m_modified = modified; }
    bool IsModified() const { return m_modified; }
    void GetLanguages(std::int32_t& source, std::int32_t& target) const;
    void SetLanguages(std::int32_t source, std::int32_t target);
    CStringDyn GetFileName() const { return m_fileName; }
    void SetFileName(const CStringDyn& name) { m_fileName = name; }
    CStringDyn GetShadowName() const { return m_shadowName; }

    // A shadow file name that is free in the temporary folder.
    static CStringDyn MakeShadowName();
    // Empties the document and deletes its shadow copy.
    virtual void Reset();

protected:
    // Starts reading a project file: the flags of a file with header, the
    // name, and the file opened (for writing too with `write`); false, with
    // error 1, when it cannot be opened.
    [[nodiscard]] bool OpenProjectStream(const CStringDyn& name, bool write);
    // Lines 7 and 8 of a header: "TRUE" after a target letter or "FALSE"
    // after a source letter name a pair with English; otherwise the first
    // characters of both lines are the two languages' letters.
    void ReadHeaderLanguages(CTextReader& file);

    void WriteItem(const void* record, CSpillStack& stack) override;
    void ReadItem(void* record, CSpillStack& stack) override;
    void CopyItem(const void* source, void* destination) override;

    CSentence m_current;
    bool m_modified = false;
    std::unique_ptr<CTextReader> m_projectStream;
    CStringDyn m_fileName;
    bool m_taggedFormat = false;
    bool m_pairCode = false;
    CStringDyn m_headerText;
    std::uint16_t m_headerNumber = 0;
    std::int32_t m_sourceLanguage = kDocDefaultSource;
    std::int32_t m_targetLanguage = kDocDefaultTarget;
    CStringDyn m_shadowName;
};
