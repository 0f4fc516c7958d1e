#include "langmods/TableLoader.h"

#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "lang/LanguageTable.h"
#include "langmods/Inflector.h"
#include "langmods/InflectionTableFile.h"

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
    return verdict == EInflectionRead::kOk;
}
