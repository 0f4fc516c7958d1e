// Project files: the ".mtp" loader (header, options block, MDF head and
// records) and the reader of older project files.
#include "core/fuzz/FuzzInput.h"
#include "docs/VmListDoc.h"
#include "docs/VmListMDF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qzfuzz::AsFile(data, size, "project.mtp");
    const CStringDyn name(path.c_str());
    {
        CVmListMDF doc;
        std::int32_t source = 0, target = 0;
        doc.Load(name, source, target);
        if (!doc.HasError()) doc.ReadData(false);
        for (std::int32_t i = 0; i < doc.GetCount() && i < 50; ++i) {
            doc.GoTo(i);
            (void)doc.GetCurrent().Text(1);
        }
    }
    {
        CVmListDoc legacy;
        legacy.Load(name);
    }
    return 0;
}
