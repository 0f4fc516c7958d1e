// The object stream: a parse tree read from bytes, written again when read.
#include <vector>

#include "model/ObjStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemorySink sink(std::vector<uint8_t>(data, data + size));
    CObjStream stream(sink);
    CNodeHandle node;
    stream.ReadNode(node);
    if (stream.Status() == 0 && !node.IsEmpty()) {
        CMemorySink out;
        CObjStream writer(out);
        writer.WriteNode(node);
    }
    node.Detach();
    return 0;
}
