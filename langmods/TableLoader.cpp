#include "langmods/TableLoader.h"

#include <vector>

#include "core/FileSystem.h"
#include "core/Status.h"
#include "core/OutputMessage.h"
#include "lang/LanguageTable.h"
#include "langmods/Inflector.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/Morphology.h"

CStringDyn InflectionTableName(int32_t language) {
    const CStringDyn shortName = GetLanguageShortName(language);
    if (shortName.IsEmpty()) return CStringDyn();
    return shortName + ".VER";
}

bool CTableLoader::OpenTableFile(const CInflector& inflector, std::unique_ptr<CBinaryFile>& file) {
    file.reset();
    const CStringDyn name = InflectionTableName(inflector.LanguageId());
    if (!name.IsEmpty()) {
        file = OpenFileRead(kDirBase, name);
        if (!file) file = OpenFileRead(kDirShared, name);
    }
    if (file) return true;
    CStringDyn message = CStringDyn("Couldn't open ") + WithTrailingSeparator(GetBaseDir()) +
                         (name.IsEmpty() ? CStringDyn(".VER") : name);
    OutputMessage(message.c_str());
    return false;
}

bool CTableLoader::LoadInflectionTables(CInflector& inflector) {
    std::unique_ptr<CBinaryFile> file;
    if (!OpenTableFile(inflector, file)) return false;
    const EInflectionRead verdict = ReadInflectionTables(*file, inflector.TablesToLoad());
    file->Close();
    if (verdict == EInflectionRead::kBannerMismatch) OutputMessage("Table Version mismatch!");
    if (verdict != EInflectionRead::kOk) {
        // Which table: the language cannot be inflected without it.
        const CStringDyn message = InflectionTableName(inflector.LanguageId()) +
                                   (verdict == EInflectionRead::kBannerMismatch
                                        ? ": the inflection table is of another version"
                                        : ": the inflection table is damaged");
        OutputMessage(message.c_str());
    }
    return verdict == EInflectionRead::kOk;
}

int16_t CTableLoader::LoadMorphology(CMorphology& table) {
    const CStringDyn name = MorphologyTableName(table.Language());
    if (name.IsEmpty()) return kNoFile;
    std::unique_ptr<CBinaryFile> file = OpenFileRead(kDirBase, name);
    if (!file) file = OpenFileRead(kDirShared, name);
    if (!file) {
        // A language without the table is no fault; something in its place
        // that cannot be read (a folder, a link that leads nowhere, no
        // permission) is said, and refused as a damaged table is.
        const CStringDyn why = FileProblem(kDirBase, name);
        if (why.IsEmpty() || why == "is missing") return kNoFile;
        OutputMessage((name + " " + why + ": the morphology table is left out").c_str());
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
        // Which table, before the read's own message.
        OutputMessage((name + " is damaged: the morphology table is left out").c_str());
        OutputMessage("File I/O error");
        return qzstatus::kDamaged;
    }
    table.SetEntries(count, std::move(entries));
    return 0;
}
