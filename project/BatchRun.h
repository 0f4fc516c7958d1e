#pragma once
// A batch translation: each file of a list is imported, translated and
// exported in its own format into a destination folder under the same
// name, one engine step at a time so that a progress dialog can run it. A
// file that fails is reported with its reason and the run goes on with the
// next; a translation never replaces its own source file.

#include <cstdint>
#include <vector>

#include "app/XlatorHandle.h"
#include "core/StringDyn.h"

struct TBatchFileResult {
    CStringDyn source;
    CStringDyn destination;
    bool ok = false;
    CStringDyn reason; // why it failed
};

class CBatchRun {
public:
    CBatchRun(const CXlatorHandle& translator, std::vector<CStringDyn> files, const CStringDyn& destinationDir);

    // The destination of a file: its name in the destination folder.
    static CStringDyn DestinationFor(const CStringDyn& source, const CStringDyn& destinationDir);

    // One step of the run; false when every file is done (or after Stop).
    [[nodiscard]] bool Step();
    // Runs every step.
    void RunAll();
    // Marks the files not yet done as stopped; the next Step ends the run.
    void Stop();

    bool IsDone() const { return m_index >= m_files.size(); }
    size_t FileIndex() const { return m_index; }
    size_t FileCount() const { return m_files.size(); }
    // The file being translated now; empty when done.
    CStringDyn CurrentFile() const;
    // Per cent of the whole run.
    int16_t Percent() const;
    const std::vector<TBatchFileResult>& Results() const { return m_results; }
    int SucceededCount() const;
    // "n of m files translated." and a line per file that failed.
    CStringDyn Summary() const;

private:
    void Finish(bool ok, const CStringDyn& reason);

    CXlatorHandle m_translator;
    std::vector<CStringDyn> m_files;
    CStringDyn m_destinationDir;
    size_t m_index = 0;
    bool m_started = false;
    int32_t m_filePercent = 0;
    std::vector<TBatchFileResult> m_results;
};
