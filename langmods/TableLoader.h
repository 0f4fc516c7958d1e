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

    // Opens the inflector's language table read-only; when neither folder
    // gives it, says so, naming the file and what stands in its place.
    [[nodiscard]] virtual bool OpenTableFile(const CInflector& inflector,
                                             std::unique_ptr<CBinaryFile>& file);
    // Reads the whole table into the inflector; false (and no tables) when
    // the file is missing, of another version, short or damaged, with one
    // message that names the file and the cause.
    [[nodiscard]] virtual bool LoadInflectionTables(CInflector& inflector);
    // Checks a language's table files by their headers and sizes, without
    // reading their content: the inflection table must be there, of this
    // program's version and as long as its counts say; a morphology table,
    // when there is one, as long as its header says. Empty when they can
    // serve the language, otherwise what is wrong, in words for a message
    // ("Inflection table Spanish.VER is damaged"). Says nothing itself.
    [[nodiscard]] static CStringDyn TableProblem(int32_t language);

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
