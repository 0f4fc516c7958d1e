#pragma once
// The document files of the project's tests that a translation is written
// back into (web pages, RTF, .docx, .odt), found in the folders that hold
// them, and the files among them whose write-back does not keep one of its
// properties yet (WriteBackProperties.h). Header only: the conversion
// library's tests and fuzz targets and the documents' tests share it.
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace convtest {

// (a) an export with nothing translated is the original; (b) a translated
// export differs from it only inside the translated text; and, before
// either can be seen through a project, a project imports the file.
enum class Property { Untranslated, Translated, Imported };

struct DocumentFile {
    std::string name;  // its path below the source folder
    mdfconv::FileFormat format = mdfconv::FileFormat::Unknown;

    std::string Bytes(const std::string& sourceDir) const {
        std::ifstream in(std::filesystem::path(sourceDir) / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

// The document files that no reading takes, on purpose: opening one (the
// library's reading, a project's import) refuses it with the code that
// names its cause, so nothing is written back into it.
struct RefusedFile {
    const char* file;  // below the source folder
    int32_t code;
    const char* why;
};

inline constexpr RefusedFile kRefusedFiles[] = {
    {"platform/convert/fuzz/inputs/Odt/local-header-signature.odt", MDF_DAMAGEDPART,
     "the first entry's local header signature is damaged: archive checkers report it, and no copy of the "
     "archive can be written past it"},
};

// The code a file of kRefusedFiles is refused with; MDF_OK for any other.
inline int32_t RefusalOf(std::string_view file) {
    for (const RefusedFile& r : kRefusedFiles)
        if (file == r.file) return r.code;
    return MDF_OK;
}

// The format a file of these folders is written back in, from its name:
// its extension, or the fuzz target whose kept inputs it is among
// (".../fuzz/inputs/Rtf/..."); Unknown for any other file.
inline mdfconv::FileFormat WrittenBackFormatOf(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".html" || ext == ".htm" || ext == ".xhtml") return mdfconv::FileFormat::Html;
    if (ext == ".rtf") return mdfconv::FileFormat::Rtf;
    if (ext == ".docx") return mdfconv::FileFormat::Docx;
    if (ext == ".odt") return mdfconv::FileFormat::Odt;
    const std::string folder = path.parent_path().filename().string();
    if (path.parent_path().parent_path().filename() == "inputs") {
        if (folder == "Html") return mdfconv::FileFormat::Html;
        if (folder == "Rtf") return mdfconv::FileFormat::Rtf;
    }
    return mdfconv::FileFormat::Unknown;
}

// Every such file of the tests' data folders, the journeys' and the fuzz
// targets' kept inputs, in the order of their names.
inline std::vector<DocumentFile> DocumentFiles(const std::string& sourceDir) {
    namespace fs = std::filesystem;
    std::vector<DocumentFile> files;
    const fs::path root(sourceDir);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory()) {
            // Build folders and hidden ones hold no fixtures.
            if (name.rfind("build", 0) == 0 || name.rfind('.', 0) == 0) it.disable_recursion_pending();
            continue;
        }
        const std::string relative = fs::relative(path, root).generic_string();
        const bool fixture = relative.find("/tests/data/") != std::string::npos ||
                             relative.find("/journeys/data/") != std::string::npos ||
                             relative.find("/fuzz/inputs/") != std::string::npos;
        const mdfconv::FileFormat format = WrittenBackFormatOf(path);
        if (fixture && format != mdfconv::FileFormat::Unknown) files.push_back(DocumentFile{relative, format});
    }
    std::sort(files.begin(), files.end(), [](const DocumentFile& a, const DocumentFile& b) { return a.name < b.name; });
    return files;
}

}  // namespace convtest
