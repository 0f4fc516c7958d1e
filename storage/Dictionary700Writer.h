#pragma once
// Builds the two files of a single-file general dictionary (the data file
// "IDD" of entries and the index file "IID" of word forms) from readings
// and index items. The program itself only reads these files; the writer
// sits beside their reader so that the build of the data under resources/
// and the tests of every library from storage on write them alike.
//
// Choices the format leaves to its writer: the block size n is the smallest
// that holds the keys (at least kMinBlockSize) unless one is set; the
// character table holds the 30 most frequent bytes of the record texts; the
// last key, middle entry and top entry fill their levels up to n entries.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "storage/Dictionary700File.h"
#include "storage/EntryRecordFormat.h"

// One file: its keys in any order, each with the bytes of its record text
// (the NUL that ends it included).
struct TDict700FileContent {
    EDict700Variant variant = EDict700Variant::Data;
    CStringDyn title;
    // Abbreviations separated by "|".
    CStringDyn abbreviations;
    // 0 to choose it from the number of keys.
    int blockSize = 0;
    std::map<std::string, std::string> records;
};

// The bytes of one file; false with a message when the content does not fit
// the format (no keys, a key of more than 40 characters, a record text of
// more than 16,384 bytes, offsets beyond their 24 or 16 bits, too many keys
// for the block size, a title or abbreviation list too long).
bool BuildDictionary700File(const TDict700FileContent& content, std::vector<uint8_t>& out,
                            std::string& error);

class CDictionary700Writer {
public:
    static constexpr int kMinBlockSize = 16;

    CDictionary700Writer(int32_t sourceLanguage, int32_t targetLanguage);

    void SetTitle(const CStringDyn& title) { m_title = title; }
    void AddAbbreviation(const CStringDyn& word);
    void SetBlockSize(int n) { m_blockSize = n; }

    // A reading, stored in the entry of its root's folded key.
    bool AddWord(const TEntryRecordWord& word, std::string& error);
    // A word form listed under an index key: text, code (order), class
    // (tag1) and form (tag2).
    bool AddForm(const CStringDyn& key, const TTaggedText& form, std::string& error);

    // Reads a source text in UTF-8:
    // blank lines and lines starting with "#" are skipped; the other lines
    // are "title <text>", "abbreviations <word>...", "word <root> | <part
    // of speech> | <form code> | <inflection> | <attributes> | <extra> |
    // <note>" (the last four may be left out) and "form <key> | <text> |
    // <code> | <class> | <form>".
    bool AddSource(const std::string& utf8, const std::string& sourceName, std::string& error);

    std::size_t EntryCount() const { return m_entries.size(); }
    std::size_t IndexKeyCount() const { return m_forms.size(); }

    bool BuildData(std::vector<uint8_t>& out, std::string& error) const;
    // The index file; false with an empty message when there are no forms,
    // since a dictionary without forms has no index file.
    bool BuildIndex(std::vector<uint8_t>& out, std::string& error) const;
    // Writes base + ".IDD" and, when there are forms, base + ".IID".
    bool Write(const std::string& basePath, std::string& error) const;

private:
    int32_t m_source;
    int32_t m_target;
    CStringDyn m_title;
    std::vector<std::string> m_abbreviations;
    int m_blockSize = 0;
    std::map<std::string, std::vector<TEntryRecordWord>> m_entries;
    std::map<std::string, CTaggedTextArray> m_forms;
};
