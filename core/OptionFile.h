#pragma once

#include "core/DynArray.h"
#include "core/StringDyn.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTextReader;

// Language identifier of the English texts, the fallback of every look-up.
constexpr int32_t kOptionFallbackLanguage = 1000;

// One text in several languages: (text, language identifier) pairs.
class CMultiLangText {
public:
    uint16_t status = 0;
    CStringArray texts;
    CShortArray languages;

    // Reads one "{" ... "}" block of text lines each followed by its language
    // identifier line.
    [[nodiscard]] bool Read(CTextReader* reader);
    // The text of the first pair with that language, else the English text,
    // else the empty text.
    CStringDyn Text(int32_t language) const;
};

class CMultiLangTextHandle {
public:
    [[nodiscard]] bool Read(CTextReader* reader);
    CStringDyn Text(int32_t language) const;
    uint16_t Status() const { return m_status; }

private:
    [[nodiscard]] bool MakeOwn();

    uint16_t m_status = 0;
    std::shared_ptr<CMultiLangText> m_body;
};

// The names of the values of one option, in file order.
class CValueNameList {
public:
    uint16_t status = 0;
    std::vector<CMultiLangTextHandle> values;
};

class CValueNameListHandle {
public:
    // Reads "group" blocks up to the closing "end".
    [[nodiscard]] bool Read(CTextReader* reader);
    int32_t Count() const;
    CStringDyn Name(int32_t j, int32_t language) const;
    uint16_t Status() const { return m_status; }

private:
    [[nodiscard]] bool MakeOwn();

    uint16_t m_status = 0;
    std::shared_ptr<CValueNameList> m_body;
};

// One option: its name, its values' names, its default value and its flag.
class COptionDef {
public:
    // Reads one option block after its "optionDescription:" line; the
    // object keeps the status (Status) that the caller looks at.
    bool Read(CTextReader* reader);

    uint16_t Status() const { return m_status; }
    CStringDyn Name(int32_t language) const { return m_name.Text(language); }
    int32_t ValueCount() const { return m_values.Count(); }
    CStringDyn ValueName(int32_t j, int32_t language) const { return m_values.Name(j, language); }
    uint16_t DefaultIndex() const { return m_defaultIndex; }
    bool Flag() const { return m_flag; }

private:
    uint16_t m_status = 0;
    CMultiLangTextHandle m_name;
    CValueNameListHandle m_values;
    uint16_t m_defaultIndex = 0xFFFF;
    bool m_flag = true;
};

// A parsed option file: "OptionFile", two header numbers, option blocks,
// "end".
class COptionFileReader {
public:
    // Opens the file in the base folder, else in the shared folder, and
    // parses it; status kNoMemory when neither holds it.
    explicit COptionFileReader(const CStringDyn& path);
    COptionFileReader() = default;

    bool Parse(CTextReader* reader);

    uint16_t status = 0;
    std::vector<COptionDef> options;
    uint16_t header1 = 0;
    uint16_t header2 = 0;
    CShortArray defaults;
};

// Shared handle over a parsed option file. Without a body it answers as an
// empty file.
class COptionFileHandle {
public:
    void Open(const CStringDyn& path);

    uint16_t Status() const { return m_status; }
    int32_t OptionCount() const;
    CStringDyn OptionName(int32_t i, int32_t language) const;
    int32_t ValueCount(int32_t i) const;
    CStringDyn ValueName(int32_t i, int32_t j, int32_t language) const;
    int32_t FindOption(const CStringDyn& name, int32_t language) const;
    int32_t ValueCountByName(const CStringDyn& name, int32_t language) const;
    int32_t FindValue(const CStringDyn& optionName, const CStringDyn& valueName,
                      int32_t language) const;
    bool OptionFlag(int32_t i) const;
    CShortArray Defaults() const;

private:
    const COptionDef* Option(int32_t i) const;

    uint16_t m_status = 0;
    std::shared_ptr<const COptionFileReader> m_body;
};

// The values chosen in one session, starting from the file's defaults.
class COptionSettings {
public:
    COptionSettings() = default;
    COptionSettings(const COptionFileHandle& file, int32_t language);

    void SetLanguage(int32_t language) { m_language = language; }
    // Both names in the current language; nothing changes when either is
    // unknown.
    void SetValueByName(const CStringDyn& optionName, const CStringDyn& valueName);
    void SetValueIndex(int32_t i, int32_t j);
    // The English name of the chosen value of the option of that English name.
    CStringDyn Value(const CStringDyn& englishOptionName) const;
    CStringDyn ValueText(int32_t i) const;
    // The chosen value index; 0xFFFF for an option out of range.
    uint16_t ValueIndex(int32_t i) const;
    const COptionFileHandle& File() const { return m_file; }
    uint16_t Status() const { return m_status; }

private:
    uint16_t m_status = 0;
    COptionFileHandle m_file;
    CShortArray m_chosen;
    int32_t m_language = kOptionFallbackLanguage;
};
