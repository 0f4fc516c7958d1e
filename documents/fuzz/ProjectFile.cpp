// Project files: the ".mtp" loader (header, options block, MDF head and
// records) and the reader of older project files.
#include "core/FileSystem.h"
#include "core/fuzz/FuzzInput.h"
#include "documents/VmListDoc.h"
#include "documents/VmListMDF.h"
#include "platform/os/CharEscape.h"
#include "platform/os/TempDir.h"

#include <string_view>

namespace {

// Walks a loaded text by its characters, as the panes do, so that texts
// full of escapes reach the codec.
void WalkCharacters(const CStringDyn& text) {
    const std::string_view bytes(text.Length() != 0 ? text.Data() : "", text.Length());
    for (std::size_t i = 0; i < bytes.size(); i += os::TextCharLength(bytes, i))
        if (os::TextCharStart(bytes, i) != i)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Work files (spill stacks, shadow copies) go to the process's own
    // temporary folder, never to the current one.
    static const bool ready = InitFileSystem(CStringDyn(os::PrivateTempDir().c_str())) != 0;
    (void)ready;
    // The documents are made once: each load starts afresh on its own, so
    // a run pays only for reading.
    static CVmListMDF doc;
    static CVmListDoc legacy;
    const std::string path = qzfuzz::AsFile(data, size, "project.mtp");
    const CStringDyn name(path.c_str());

    (void)doc.TakeError();
    std::int32_t source = 0, target = 0;
    doc.Load(name, source, target);
    if (!doc.HasError()) doc.ReadData(false);
    for (std::int32_t i = 0; i < doc.GetCount() && i < 50; ++i) {
        doc.GoTo(i);
        (void)doc.GetCurrent().Text(1);
        WalkCharacters(doc.GetCurrent().m_source);
        WalkCharacters(doc.GetCurrent().m_translation);
    }
    (void)doc.TakeError();
    doc.Reset();

    (void)legacy.TakeError();
    legacy.Load(name);
    (void)legacy.TakeError();
    legacy.Reset();
    return 0;
}
