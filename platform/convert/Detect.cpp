#include "platform/convert/Detect.h"

#include "platform/convert/FileIo.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/TextFormat.h"

namespace mdfconv {

FileFormat DetectSourceFormat(std::string_view bytes, const std::string& extension) {
    if (LooksLikeMdf(bytes)) return FileFormat::Mdf;
    if (LooksLikeText(bytes)) return FileFormat::Text;
    return FileFormat::Unknown;
}

FileFormat TargetFormatOf(const std::string& destPath) {
    const std::string ext = ExtensionOf(destPath);
    if (ext == "txt") return FileFormat::Text;
    return FileFormat::Mdf;
}

int32_t ReadDocument(FileFormat format, std::string_view bytes, Document& doc) {
    int32_t code = MDF_UNKNOWNSOURCEFORMAT;
    switch (format) {
    case FileFormat::Text: code = ReadText(bytes, doc); break;
    case FileFormat::Mdf: code = ReadMdf(bytes, doc); break;
    default: break;
    }
    if (code != MDF_OK) doc = Document{};
    return code;
}

int32_t WriteDocument(FileFormat format, const Document& doc, std::string& out) {
    switch (format) {
    case FileFormat::Text: out = WriteText(doc); return MDF_OK;
    default: out = WriteMdf(doc); return MDF_OK;
    }
}

}  // namespace mdfconv
