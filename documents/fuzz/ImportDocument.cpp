// Opening a document into a project, as the program does it: the file on
// disk, the conversion library of the program folder, the sentence reader
// and the records the panes show. The first byte of the input picks the
// file's extension (the library goes by the content first; the extension
// tells a packed text from a packed document, and HTML from text); the rest
// is the file.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/FileSystem.h"
#include "core/fuzz/FuzzInput.h"
#include "documents/MdfConvertFile.h"
#include "documents/VmProjectDoc.h"
#include "platform/os/Module.h"
#include "platform/os/TempDir.h"

namespace {

constexpr const char* kExtensions[] = {"txt", "htm", "rtf", "docx", "odt", "mdf"};
constexpr size_t kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];

// A name with the extension in the process's own temporary folder, leading
// to the in-memory file that holds the input: made once per extension.
std::string NameFor(size_t extension, const std::string& file) {
    static std::string names[kExtensionCount];
    std::string& name = names[extension];
    if (name.empty()) {
        name = os::PrivateTempDir() + "/import." + kExtensions[extension];
        if (symlink(file.c_str(), name.c_str()) != 0) std::abort();
    }
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        // The conversion writes its MDF file in the process's own folder.
        if (InitFileSystem(CStringDyn(os::PrivateTempDir().c_str())) == 0) std::abort();
        const std::string library = std::string(QZ_PROGRAM_DIR) + "/" + kMdfConvertLibrary;
        SetMdfConvertLibraryForTest(library);
        // The import loads and releases the library for each file; held
        // here, it stays in memory between runs, and so do the fuzzer's
        // coverage counters inside it.
        if (os::LoadModule(library) == nullptr) std::abort();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const size_t extension = data[0] % kExtensionCount;
    const std::string file = qzfuzz::AsFile(data + 1, size - 1, "import");
    const std::string name = NameFor(extension, file);

    CVmProjectDoc doc;
    doc.ImportDocument(CStringDyn(name.c_str()));
    (void)doc.TakeError();
    // The first and the last records, as the panes show them.
    const std::int32_t count = doc.GetCount();
    CStringDyn text, plain;
    for (std::int32_t i : {std::int32_t(1), count / 2, count - 1}) {
        if (i < 1 || i >= count) continue;
        if (doc.GetPaneText(kTextSource, i, text))
            CVmProjectDoc::PlainText(text, 0, text.Length(), plain);
    }
    return 0;
}
