// Office Open XML text: the container and the XML of its parts.
#include "platform/convert/DocxFormat.h"
#include "platform/convert/fuzz/FuzzArchive.h"
#include "platform/convert/fuzz/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const convfuzz::FuzzParts parts(data, size,
                                    {"word/document.xml", "word/styles.xml", "word/numbering.xml",
                                     "word/_rels/document.xml.rels", "word/footnotes.xml", "docProps/core.xml"});
    mdfconv::Document doc;
    if (parts.Usable() && mdfconv::ReadDocx(parts, doc) == 0) convfuzz::WriteEverywhere(doc);
    return 0;
}
