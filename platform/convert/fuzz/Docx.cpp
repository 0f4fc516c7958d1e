// Office Open XML text: the container and the XML of its parts, and the
// write-back into the archive.
#include "platform/convert/DocxFormat.h"
#include "platform/convert/fuzz/FuzzArchive.h"
#include "platform/convert/fuzz/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const convfuzz::FuzzParts parts(data, size,
                                    {"word/document.xml", "word/styles.xml", "word/numbering.xml",
                                     "word/_rels/document.xml.rels", "word/footnotes.xml", "docProps/core.xml",
                                     "word/header1.xml", "word/footer1.xml", "word/comments.xml"});
    mdfconv::Document doc;
    if (!parts.Usable() || mdfconv::ReadDocx(parts, doc) != 0) return 0;
    convfuzz::WriteEverywhere(doc);
    convfuzz::CheckWriteBack(mdfconv::FileFormat::Docx, parts.Archive());
    return 0;
}
