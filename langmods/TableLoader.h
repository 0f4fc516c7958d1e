#pragma once
// The reader of the language tables: it finds a language's inflection table
// ("<short name>.VER") in the program folder, else the shared folder (as a
// disk file or a lexicon archive member), and reads it into an inflector.
// The engine's lexicon directory derives from it; the inflectors hold a
// pointer to it without owning it.

#include <memory>

#include "core/StreamBase.h"

class CInflector;
class CMorphology;

class CTableLoader {
public:
    CTableLoader() = default;
    CTableLoader(const CTableLoader&) = delete;
    CTableLoader& operator=(const CTableLoader&) = delete;
    virtual ~CTableLoader() = default;

    // Opens the inflector's language table read-only; reports
    // "Couldn't open " with the path when neither folder has it.
    [[nodiscard]] virtual bool OpenTableFile(const CInflector& inflector,
                                             std::unique_ptr<CBinaryFile>& file);
    // Reads the whole table into the inflector; false (and no tables) when
    // the file is missing, of another version ("Table Version mismatch!"),
    // short or damaged.
    [[nodiscard]] virtual bool LoadInflectionTables(CInflector& inflector);

    // Status of a table file that neither folder has, or that cannot be read.
    static constexpr int16_t kNoFile = 3;
    // Whether the loader reads tables now (the engine's loader may not yet).
    virtual bool IsReady() const { return true; }
    // Reads the language's morphology table ("<short name>.MOD") into the
    // table: 0 when read, kNoFile when missing or unreadable, kDamaged when
    // damaged (a byte size that is no whole number of entries, or fewer
    // bytes than it says); the table stays empty unless the answer is 0.
    [[nodiscard]] virtual int16_t LoadMorphology(CMorphology& table);
};

// The table file name of a language: its short name and ".VER"; empty for
// an unknown language.
CStringDyn InflectionTableName(int32_t language);
