#include "langmods/TableLoader.h"

#include <vector>

#include "core/FileSystem.h"
#include "core/Status.h"
#include "core/OutputMessage.h"
#include "lang/LanguageTable.h"
#include "langmods/Inflector.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/Morphology.h"

namespace {

// A table file from the program folder, else the shared folder; null when
// neither gives it.
std::unique_ptr<CBinaryFile> OpenTable(const CStringDyn& name) {
    if (name.IsEmpty()) return nullptr;
    std::unique_ptr<CBinaryFile> file = OpenFileRead(kDirBase, name);
    if (!file) file = OpenFileRead(kDirShared, name);
    return file;
}

// Why neither folder gives a table file, in words for a message: what is
// in the program folder's place of it, else in the shared folder's.
CStringDyn OpenProblem(const CStringDyn& name) {
    CStringDyn why = FileProblem(kDirBase, name);
    if (why == "is missing" && !GetSharedDir().IsEmpty()) {
        const CStringDyn shared = FileProblem(kDirShared, name);
        if (!shared.IsEmpty()) why = shared;
    }
    return why.IsEmpty() ? CStringDyn("cannot be opened") : why;
}

// Why a morphology table that neither folder gives is a fault; empty when
// nothing stands in its place (a language without the table is served
// without one).
CStringDyn MorphologyOpenProblem(const CStringDyn& name) {
    const CStringDyn why = FileProblem(kDirBase, name);
    return why == "is missing" ? CStringDyn() : OpenProblem(name);
}

// What the user reads about a table file: which table, its file name (never
// a folder of the machine) and what is wrong with it.
CStringDyn InflectionProblem(const CStringDyn& name, const CStringDyn& why) {
    return "Inflection table " + (name.IsEmpty() ? CStringDyn(".VER") : name) + " " + why;
}
CStringDyn MorphologyProblem(const CStringDyn& name, const CStringDyn& why) {
    return "Morphology table " + name + " " + why;
}
const char* ReadProblem(EInflectionRead verdict) {
    return verdict == EInflectionRead::kBannerMismatch ? "is of another version" : "is damaged";
}

} // namespace

CStringDyn InflectionTableName(int32_t language) {
    const CStringDyn shortName = GetLanguageShortName(language);
    if (shortName.IsEmpty()) return CStringDyn();
    return shortName + ".VER";
}

bool CTableLoader::OpenTableFile(const CInflector& inflector, std::unique_ptr<CBinaryFile>& file) {
    const CStringDyn name = InflectionTableName(inflector.LanguageId());
    file = OpenTable(name);
    if (file) return true;
    OutputMessage(InflectionProblem(name, OpenProblem(name)).c_str());
    return false;
}

bool CTableLoader::LoadInflectionTables(CInflector& inflector) {
    std::unique_ptr<CBinaryFile> file;
    if (!OpenTableFile(inflector, file)) return false;
    const EInflectionRead verdict = ReadInflectionTables(*file, inflector.TablesToLoad());
    file->Close();
    if (verdict == EInflectionRead::kOk) return true;
    // One message: the language cannot be inflected without the table.
    OutputMessage(
        InflectionProblem(InflectionTableName(inflector.LanguageId()), ReadProblem(verdict)).c_str());
    return false;
}

CStringDyn CTableLoader::TableProblem(int32_t language) {
    const CStringDyn name = InflectionTableName(language);
    std::unique_ptr<CBinaryFile> file = OpenTable(name);
    if (!file) return InflectionProblem(name, OpenProblem(name));
    const EInflectionRead verdict = CheckInflectionTableFile(*file);
    file->Close();
    if (verdict != EInflectionRead::kOk) return InflectionProblem(name, ReadProblem(verdict));

    const CStringDyn morphology = MorphologyTableName(language);
    std::unique_ptr<CBinaryFile> table = OpenTable(morphology);
    if (!table) {
        const CStringDyn why = MorphologyOpenProblem(morphology);
        return why.IsEmpty() ? CStringDyn() : MorphologyProblem(morphology, why);
    }
    uint8_t header[kMorphologyHeaderSize] = {};
    uint16_t got = 0;
    table->ReadSome(header, sizeof header, got);
    const int32_t size = table->Size();
    table->Close();
    if (got != sizeof header || size < 0 ||
        CheckMorphologyHeader(header, std::size_t(size)) != EMorphologyRead::kOk)
        return MorphologyProblem(morphology, "is damaged");
    return CStringDyn();
}

int16_t CTableLoader::LoadMorphology(CMorphology& table) {
    const CStringDyn name = MorphologyTableName(table.Language());
    if (name.IsEmpty()) return kNoFile;
    std::unique_ptr<CBinaryFile> file = OpenTable(name);
    if (!file) {
        // A language without the table is no fault; something in its place
        // that cannot be read (a folder, a link that leads nowhere, no
        // permission) is said, and refused as a damaged table is.
        const CStringDyn why = MorphologyOpenProblem(name);
        if (why.IsEmpty()) return kNoFile;
        OutputMessage(MorphologyProblem(name, why).c_str());
        return qzstatus::kDamaged;
    }
    const int32_t size = file->Size();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    size_t done = 0;
    while (done < bytes.size()) {
        uint16_t got = 0;
        const size_t chunk = bytes.size() - done < 0x8000 ? bytes.size() - done : 0x8000;
        file->ReadSome(bytes.data() + done, static_cast<uint16_t>(chunk), got);
        if (got == 0) break;
        done += got;
    }
    file->Close();
    bytes.resize(done);
    uint16_t count = 0;
    std::vector<TMorphEntry> entries;
    if (ReadMorphologyBytes(bytes.data(), bytes.size(), count, entries) != EMorphologyRead::kOk) {
        OutputMessage(MorphologyProblem(name, "is damaged").c_str());
        return qzstatus::kDamaged;
    }
    table.SetEntries(count, std::move(entries));
    return 0;
}
