#pragma once
// The reader of the language tables: it finds a language's inflection table
// ("<short name>.VER") in the program folder, else the shared folder (as a
// disk file or a lexicon archive member), and reads it into an inflector.
// The engine's lexicon directory derives from it; the inflectors hold a
// pointer to it without owning it.

#include <memory>

#include "core/StreamBase.h"

class CInflector;

class CTableLoader {
public:
    CTableLoader() = default;
    CTableLoader(const CTableLoader&) = delete;
    CTableLoader& operator=(const CTableLoader&) = delete;
    virtual ~CTableLoader() = default;

    // Opens the inflector's language table read-only; reports
    // "Couldn't open " with the path when neither folder has it.
    virtual bool OpenTableFile(const CInflector& inflector, std::unique_ptr<CBinaryFile>& file);
    // Reads the whole table into the inflector; false (and no tables) when
    // the file is missing, of another version ("Table Version mismatch!"),
    // short or damaged.
    virtual bool LoadInflectionTables(CInflector& inflector);
};

// The table file name of a language: its short name and ".VER"; empty for
// an unknown language.
CStringDyn InflectionTableName(int32_t language);
