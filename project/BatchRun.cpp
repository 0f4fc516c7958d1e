/*
 * Translates a list of files one after another, one small piece of work per Step. A Step starts
 * the conversion of the file at m_index, polls a conversion already started, or closes the file
 * through Finish, which stores a result and moves on to the next file. m_started tells whether the
 * engine session holds a conversion for the current file, so it has to change together with the
 * session. Summary reads the collected results, which stand in the order of the files.
 */
#include "project/BatchRun.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/FileSystem.h"
#include "engine/EngineApi.h"
#include "project/panes/DocErrors.h"

namespace {

namespace fs = std::filesystem;

// Messages of the run.

std::string Bytes(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }
CStringDyn Dyn(const std::string& s) { return CStringDyn::FromBytes(s.data(), s.size()); }

// Whether two paths name the same file (also through links and "..").
bool SameFile(const std::string& a, const std::string& b) {
    // The comparison fails with an error while the destination does not exist yet; the normalised
    // paths then decide.
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

} // namespace

CBatchRun::CBatchRun(const CXlatorHandle& translator, std::vector<CStringDyn> files, const CStringDyn& destinationDir)
    : m_translator(translator), m_files(std::move(files)), m_destinationDir(destinationDir) {}

CStringDyn CBatchRun::DestinationFor(const CStringDyn& source, const CStringDyn& destinationDir) {
    return Dyn((fs::path(Bytes(destinationDir)) / fs::path(Bytes(source)).filename()).string());
}

CStringDyn CBatchRun::CurrentFile() const { return IsDone() ? CStringDyn() : m_files[m_index]; }

int16_t CBatchRun::Percent() const {
    if (m_files.empty())
        return 100;
    // Finished files count 100 each and the current one its own share: with 4 files, m_index 1 and
    // m_filePercent 50 this is 150, and 150 / 4 gives 37. Once done, nothing is added and the
    // result is exactly 100.
    const int64_t done = int64_t(m_index) * 100 + (IsDone() ? 0 : m_filePercent);
    return int16_t(done / int64_t(m_files.size()));
}

// Needs a current file, so callers check IsDone first. Clearing m_started and m_filePercent along
// with the move makes the next Step start the following file from 0 per cent.
void CBatchRun::Finish(bool ok, const CStringDyn& reason) {
    TBatchFileResult r;
    r.source = m_files[m_index];
    r.destination = DestinationFor(r.source, m_destinationDir);
    r.ok = ok;
    r.reason = reason;
    m_results.push_back(r);
    ++m_index;
    m_started = false;
    m_filePercent = 0;
}

bool CBatchRun::Step() {
    if (IsDone())
        return false;
    CEngineApi3* engine = m_translator.Engine();
    const int32_t session = m_translator.SessionId();
    // Without an engine each Step fails one file, so the run still ends and leaves a result for
    // every file.
    if (!engine) {
        Finish(false, ResText(str::kBatchNoEngine));
        return !IsDone();
    }
    if (!m_started) {
        const CStringDyn source = m_files[m_index];
        const CStringDyn destination = DestinationFor(source, m_destinationDir);
        std::error_code ec;
        if (!fs::is_regular_file(DiskName(source), ec)) {
            Finish(false, ResText(str::kBatchMissingFile));
            return !IsDone();
        }
        // The destination folder may be the file's own: never write over it.
        if (SameFile(DiskName(source), DiskName(destination))) {
            Finish(false, ResText(str::kBatchOwnFile));
            return !IsDone();
        }
        if (engine->StartDocumentConvert(session, Str16FromStrDyn(source), Str16FromStrDyn(destination)) != 0) {
            Finish(false, ResText(str::kBatchNotStarted));
            return !IsDone();
        }
        m_started = true;
        return true;
    }
    const int32_t answer = engine->DocumentConvert(session);
    if (answer == -1) {
        // The code is taken before the conversion is ended, since the reset could lose it.
        const int32_t code = engine->TakeError(session);
        // Ending only resets the session; the conversion's own error is reported below.
        (void)engine->EndDocumentConvert(session);
        CStringDyn reason = ConversionErrorMessage(int16_t(code), false).text;
        // An error without a message of its own is reported by its number.
        if (reason.IsEmpty()) {
            reason = ResText(str::kBatchErrorCode);
            ReplacePlaceholderDyn(reason, Dyn(std::to_string(code)));
        }
        Finish(false, reason);
    } else if (answer >= 100) {
        // What the file's format kept only as text goes into the summary.
        const CStringDyn kinds = SimplifiedKinds(engine->SimplifiedConversion(session));
        // Stays empty for a plain success. When filled, it is stored as the reason of a result
        // whose ok is true, so a reason alone does not mark a failure.
        CStringDyn note;
        if (!kinds.IsEmpty()) {
            note = ResText(str::kSimplifiedFile);
            ReplacePlaceholderDyn(note, kinds);
        }
        // Ending only resets the session's conversion, which is complete.
        (void)engine->EndDocumentConvert(session);
        Finish(true, note);
    } else {
        m_filePercent = answer;
    }
    return !IsDone();
}

void CBatchRun::RunAll() {
    while (Step()) {
    }
}

// Ends the engine's conversion only if one was started. The loop then gives each remaining file,
// the current one included, a failed result; earlier results stay as they are.
void CBatchRun::Stop() {
    if (m_started && m_translator.Engine())
        // Stopping: ending only resets the session.
        (void)m_translator.Engine()->EndDocumentConvert(m_translator.SessionId());
    m_started = false;
    while (!IsDone())
        Finish(false, ResText(str::kBatchStopped));
}

int CBatchRun::SucceededCount() const {
    int n = 0;
    for (const TBatchFileResult& r : m_results)
        n += r.ok ? 1 : 0;
    return n;
}

CStringDyn CBatchRun::Summary() const {
    CStringDyn summary = ResText(str::kBatchSummary);
    ReplacePlaceholderDyn(summary, Dyn(std::to_string(SucceededCount())));
    ReplacePlaceholderDyn(summary, Dyn(std::to_string(m_files.size())));
    std::string text = Bytes(summary);
    for (const TBatchFileResult& r : m_results) {
        // A successful file with a note gets its line here too; files without a reason are only
        // counted.
        if (r.reason.IsEmpty())
            continue;
        text += "\n" + fs::path(Bytes(r.source)).filename().string() + ": " + Bytes(r.reason);
    }
    return Dyn(text);
}
