#pragma once
// The zip containers of .odt and .docx files, read from and written to
// memory through libzip.
#include "platform/convert/MdfErrors.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_source;

namespace mdfconv {

// The largest part of an archive that is unpacked (32 MiB): more than any
// document's XML, and a bound on what a small damaged or hostile archive can
// make the library allocate.
inline constexpr uint64_t kMaxPartBytes = kMdfMaxPartBytes;

// Whether `bytes` end as a zip archive does: an end record of its central
// directory, followed by the archive's comment.
bool EndsLikeArchive(std::string_view bytes);

// The named parts of a document package, as the readers of .odt and .docx
// take them.
class PartSource {
public:
    virtual ~PartSource() = default;
    virtual bool Has(const char* name) const = 0;
    // 0, or an MDF code as ZipReader::Read gives it.
    [[nodiscard]] virtual int32_t Read(const char* name, std::string& out) const = 0;
};

class ZipReader : public PartSource {
public:
    ZipReader() = default;
    ~ZipReader() override;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive held in `bytes`, which must outlive the reader:
    // 0; MDF_OUTOFDATA when it is not a readable archive; MDF_DAMAGEDPART
    // when an entry's local header is not where the directory says (its
    // signature damaged), which no copy of the archive can be made past.
    [[nodiscard]] int32_t Open(std::string_view bytes);
    bool Has(const char* name) const override;
    // Unpacks one part: 0; MDF_OLE_CANTOPENSTREAM when it is missing;
    // MDF_ENCRYPTEDFILE when it is encrypted; MDF_UNKNOWNCOMPRESSION when
    // it is packed by a method the library does not unpack;
    // MDF_DOCUMENTTOOLARGE when it is larger than kMaxPartBytes;
    // MDF_DAMAGEDPART when it cannot be unpacked (damaged data, a wrong
    // checksum, a size in the directory its packed data cannot hold).
    [[nodiscard]] int32_t Read(const char* name, std::string& out) const override;

private:
    // The entry of a name: the last one when the directory lists the name
    // more than once, since office programs read that one; -1 for none.
    long long Locate(const char* name) const;

    zip* m_archive = nullptr;
    std::map<std::string, unsigned long long, std::less<>> m_entries;
};

class ZipWriter {
public:
    // Adds a part; `store` keeps it uncompressed (the OpenDocument mimetype).
    void Add(std::string name, std::string data, bool store = false);
    // The archive of all parts in the order added: 0, or MDF_WRITEFAILED.
    [[nodiscard]] int32_t Finish(std::string& out);

private:
    struct Part {
        std::string name;
        std::string data;
        bool store;
    };
    std::vector<Part> m_parts;
};

// A copy of the archive `original` in which the named parts hold the given
// bytes (each compressed anew): every other part, and the order of all, stay
// as they were, their data copied as stored. A name listed more than once
// has its last entry replaced, the one office programs and ZipReader read.
// With no parts to replace, the copy is the original byte for byte. 0; MDF_OUTOFDATA when the
// original is not a readable archive; MDF_DAMAGEDPART when ZipReader::Open
// finds a local header damaged; MDF_WRITEFAILED when the copy cannot be made.
[[nodiscard]] int32_t ReplaceParts(std::string_view original, const std::map<std::string, std::string>& parts,
                                   std::string& out);

}  // namespace mdfconv
