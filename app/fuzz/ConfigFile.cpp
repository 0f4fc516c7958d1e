// The configuration file as KELDA.CFG holds it: an options block, then the
// settings lines, complemented or plain.
#include "app/AppConfig.h"
#include "core/FileSystem.h"
#include "core/TextReader.h"
#include "core/fuzz/FuzzInput.h"
#include "platform/sv/Dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A read error would show a message box; there is no one to answer it.
    static const bool quiet = [] {
        sv::SetMessageBoxHook([](const sv::MessageBoxRequest&) -> int16_t { return sv::ret::kOk; });
        return true;
    }();
    (void)quiet;
    static CAppConfig config; // made once: the first one reads the folder's file
    const std::string path = qzfuzz::AsFile(data, size, "KELDA.CFG");
    std::unique_ptr<CTextReader> file = OpenTextFileRead(kDirNone, FromDiskName(path), 't');
    if (!file) return 0;
    CAppConfig read(config);
    read.ReadFile(*file);
    // Whatever was read must write back.
    std::vector<CStringDyn> lines;
    read.FileLines(lines);
    return 0;
}
