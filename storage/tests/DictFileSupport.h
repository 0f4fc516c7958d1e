#pragma once
// Entries, editor records and word forms written compactly for the tests of
// the dictionary files and the combined dictionary.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/DynArray.h"
#include "core/EntryRecord.h"
#include "core/StringDyn.h"
#include "model/LexEntryHandle.h"

class CDictionaryFile;

// One reading: root, part of speech (1 noun by default), inflection text.
struct TReadingSpec {
    const char* root;
    uint8_t pofs = 1;
    const char* inflection = "s";
};

// One word form of the index: key text, form text, code, class and form.
struct TFormSpec {
    const char* key;
    const char* text;
    uint16_t code = 1;
    uint8_t cls = 1;
    uint8_t form = 1;
};

// An English-to-Spanish dictionary-file entry of those readings.
CFileEntryHandle MakeEntry(std::initializer_list<TReadingSpec> readings);
// The editor records of those readings.
CEntryRecordSet MakeRecords(std::initializer_list<TReadingSpec> readings);
CTaggedTextPairArray MakeForms(std::initializer_list<TFormSpec> forms);

std::string Str(const CStringDyn& text);
// "root/pofs;" for every reading; "-" for an entry without readings.
std::string RootsOf(const CLexEntryHandle& entry);
// "root/pofs;" for every record of the set.
std::string RootsOf(const CEntryRecordSet& set);
// What the dictionary holds under a folded key: its readings, or "-"; the
// error after "#" when one is left.
std::string Stored(CDictionaryFile& dictionary, const char* key);
// The index items under a key ("text/code/class/form;"), or "-".
std::string IndexOf(CDictionaryFile& dictionary, const char* key);
