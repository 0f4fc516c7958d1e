#include "platform/convert/ZipArchive.h"

#include "platform/convert/FileIo.h"
#include "platform/convert/MdfErrors.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace mdfconv {

namespace {

uint32_t Little(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

constexpr uint32_t kLocalSignature = 0x04034b50;

// Where an archive's end record lies, followed by exactly the archive's
// comment: the end of the bytes when there is none.
size_t EndRecordOf(std::string_view b) {
    constexpr uint32_t kEndSignature = 0x06054b50;
    for (size_t back = 22; back <= b.size() && back <= 22 + 0xFFFF; ++back) {
        const size_t at = b.size() - back;
        if (Little(b, at, 4) == kEndSignature && Little(b, at + 20, 2) == back - 22) return at;
    }
    return b.size();
}

// Visits each record of an archive's central directory: `visit(at, local,
// directory)` with where the record lies, where it says its entry's local
// header lies (0xFFFFFFFF: in a 64-bit field), and where the directory
// begins. Visits none, or stops, where the directory is not where its end
// record says or is of the 64-bit form.
template <class Visit>
void WalkCentralDirectory(std::string_view b, Visit visit) {
    constexpr uint32_t kCentralSignature = 0x02014b50;
    const size_t end = EndRecordOf(b);
    if (end == b.size()) return;
    const uint32_t count = Little(b, end + 10, 2), size = Little(b, end + 12, 4), offset = Little(b, end + 16, 4);
    if (count == 0xFFFF || offset == 0xFFFFFFFFu || uint64_t(offset) + size > end) return;
    size_t at = offset;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 46 > end || Little(b, at, 4) != kCentralSignature) return;
        visit(at, Little(b, at + 42, 4), size_t(offset));
        at += 46 + Little(b, at + 28, 2) + Little(b, at + 30, 2) + Little(b, at + 32, 2);
    }
}

// Whether every entry the central directory lists has its local header
// where the directory says: libzip reads a part by the directory alone, but
// writing a copy of the archive reads each local header, and office
// programs and archive checkers take a package whose local header is not
// there for a damaged one. An entry whose place is in a 64-bit field, and
// an archive whose directory cannot be walked here, are left to libzip.
bool LocalHeadersInPlace(std::string_view bytes) {
    bool found = true;
    WalkCentralDirectory(bytes, [&](size_t, uint32_t local, size_t) {
        if (local != 0xFFFFFFFFu && (uint64_t(local) + 30 > bytes.size() || Little(bytes, local, 4) != kLocalSignature))
            found = false;
    });
    return found;
}

}  // namespace

bool EndsLikeArchive(std::string_view bytes) { return EndRecordOf(bytes) != bytes.size(); }

ZipReader::~ZipReader() {
    if (m_archive) zip_discard(m_archive);
}

int32_t ZipReader::Open(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return MDF_MEMORYALLOCERROR;
    }
    // No consistency check: packages written by some libraries leave bytes
    // between their parts that the directory does not list (padding of the
    // local headers), which office programs read. What is really damaged
    // shows when a part is read (a wrong checksum, data cut short).
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!m_archive) {
        zip_source_free(source);
        return MDF_OUTOFDATA;
    }
    if (!LocalHeadersInPlace(bytes)) {
        zip_discard(m_archive);
        m_archive = nullptr;
        return MDF_DAMAGEDPART;
    }
    // Each name's last entry: a later one of the same name replaces an
    // earlier one, as office programs read a package.
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(i), 0))
            m_entries[name] = static_cast<zip_uint64_t>(i);
    }
    return MDF_OK;
}

long long ZipReader::Locate(const char* name) const {
    const auto it = m_entries.find(std::string_view(name));
    return it == m_entries.end() ? -1 : static_cast<long long>(it->second);
}

bool ZipReader::Has(const char* name) const { return Locate(name) >= 0; }

namespace {

// Deflate makes at most about 1,032 bytes of one packed byte: a directory
// that gives a part more than that claims what its data cannot hold.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Whether the sizes the directory gives a part can be true of its packed
// data.
bool SizesCanHold(const zip_stat_t& st) {
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD))
        return true;
    if (st.comp_method == ZIP_CM_STORE) return st.size == st.comp_size;
    if (st.comp_method == ZIP_CM_DEFLATE) return st.size / kMaxDeflateRatio <= st.comp_size + 1;
    return true;
}

}  // namespace

int32_t ZipReader::Read(const char* name, std::string& out) const {
    out.clear();
    if (!m_archive) return MDF_OUTOFDATA;
    const long long index = Locate(name);
    if (index < 0) return MDF_OLE_CANTOPENSTREAM;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &st) != 0) return MDF_DAMAGEDPART;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return MDF_ENCRYPTEDFILE;
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
        return MDF_UNKNOWNCOMPRESSION;
    // A size the packed data cannot hold is damage, not a large part.
    if (!SizesCanHold(st)) return MDF_DAMAGEDPART;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPartBytes) return MDF_DOCUMENTTOOLARGE;
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) return MDF_DAMAGEDPART;
    // The size in the directory may lie; the data read is what counts.
    const int32_t code = ReadChunks([file](char* buf, size_t size) -> long long { return zip_fread(file, buf, size); },
                                    kMaxPartBytes, MDF_DAMAGEDPART, out);
    zip_fclose(file);
    return code;
}

void ZipWriter::Add(std::string name, std::string data, bool store) {
    m_parts.push_back(Part{std::move(name), std::move(data), store});
}

namespace {

// An archive in memory, opened for writing over a buffer source that reads
// `bytes` (empty: none) and writes into memory of its own, never into them;
// the source is kept for reading back after the archive is closed. Null when it cannot be made: `code` says why,
// MDF_OUTOFDATA for bytes that are no archive.
zip_t* OpenForWriting(std::string_view bytes, int flags, zip_source_t*& target, int32_t& code) {
    zip_error_t error;
    zip_error_init(&error);
    // libzip gets a copy of its own to free: when the replaced parts lie at
    // the end, it writes by sharing the original's buffer with the new one,
    // and (1.7) frees that buffer with the new one even when it was lent.
    void* copy = nullptr;
    if (!bytes.empty()) {
        copy = std::malloc(bytes.size());
        if (!copy) {
            zip_error_fini(&error);
            code = MDF_MEMORYALLOCERROR;
            return nullptr;
        }
        std::memcpy(copy, bytes.data(), bytes.size());
    }
    target = zip_source_buffer_create(copy, bytes.size(), 1, &error);
    if (!target) {
        std::free(copy);
        zip_error_fini(&error);
        code = MDF_WRITEFAILED;
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(target, flags, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(target);
        target = nullptr;
        code = bytes.empty() ? MDF_WRITEFAILED : MDF_OUTOFDATA;
        return nullptr;
    }
    zip_source_keep(target);
    return archive;
}

// Gives each entry of the central directory the UTF-8 flag (bit 11 of the
// general purpose flags) its local header has. libzip keeps the entries
// before the first one replaced as they were, local headers included, but
// writes the whole directory anew, where it clears the flag of every ASCII
// name: the headers then disagree, which archive checkers report. The flag
// means nothing to an ASCII name, so the local header's (the original's)
// is kept. An archive whose directory is not where its end record says,
// or of the 64-bit form, is left as it is.
void AlignUtf8Flags(std::string& out) {
    constexpr uint32_t kUtf8 = 0x0800;
    WalkCentralDirectory(out, [&](size_t at, uint32_t local, size_t directory) {
        if (local == 0xFFFFFFFFu || uint64_t(local) + 30 > directory || Little(out, local, 4) != kLocalSignature)
            return;
        const uint32_t flags = Little(out, at + 8, 2);
        const uint32_t aligned = (flags & ~kUtf8) | (Little(out, local + 6, 2) & kUtf8);
        out[at + 8] = static_cast<char>(aligned & 0xFF);
        out[at + 9] = static_cast<char>(aligned >> 8);
    });
}

// Closes an archive of OpenForWriting (discards it when `ok` is false) and
// takes the bytes it wrote, their headers in agreement (AlignUtf8Flags):
// 0 or MDF_WRITEFAILED. Frees the source.
int32_t CloseAndTake(zip_t* archive, zip_source_t* target, bool ok, std::string& out) {
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        return MDF_WRITEFAILED;
    }
    int32_t code = MDF_WRITEFAILED;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(target) == 0) {
        out.resize(st.size);
        if (zip_source_read(target, out.data(), st.size) == static_cast<zip_int64_t>(st.size)) code = MDF_OK;
        zip_source_close(target);
    }
    zip_source_free(target);
    if (code != MDF_OK) out.clear();
    else AlignUtf8Flags(out);
    return code;
}

// The last entry of a name in an archive being written, -1 for none.
zip_int64_t LastEntryNamed(zip_t* archive, const std::string& name) {
    zip_int64_t found = -1;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (entry && name == entry) found = i;
    }
    return found;
}

}  // namespace

int32_t ReplaceParts(std::string_view original, const std::map<std::string, std::string>& parts, std::string& out) {
    out.clear();
    // An archive the reader refuses is no original to copy.
    {
        ZipReader check;
        if (const int32_t code = check.Open(original); code != MDF_OK)
            return code == MDF_DAMAGEDPART ? code : MDF_OUTOFDATA;
    }
    // Nothing to replace: the archive as it is, byte for byte.
    if (parts.empty()) {
        out.assign(original);
        return MDF_OK;
    }
    zip_source_t* target = nullptr;
    int32_t code = MDF_OK;
    zip_t* archive = OpenForWriting(original, 0, target, code);
    if (!archive) return code;
    bool ok = true;
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (!s) {
            ok = false;
            break;
        }
        const zip_int64_t at = LastEntryNamed(archive, name);
        zip_int64_t index = at;
        if (at >= 0) {
            if (zip_file_replace(archive, static_cast<zip_uint64_t>(at), s, 0) != 0) index = -1;
        } else {
            index = zip_file_add(archive, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) {
            zip_source_free(s);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    return CloseAndTake(archive, target, ok, out);
}

int32_t ZipWriter::Finish(std::string& out) {
    out.clear();
    zip_source_t* target = nullptr;
    int32_t code = MDF_OK;
    zip_t* archive = OpenForWriting(std::string_view(), ZIP_TRUNCATE, target, code);
    if (!archive) return code;
    bool ok = true;
    for (const Part& part : m_parts) {
        zip_source_t* s = zip_source_buffer(archive, part.data.data(), part.data.size(), 0);
        const zip_int64_t index = s ? zip_file_add(archive, part.name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (s) zip_source_free(s);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 part.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return CloseAndTake(archive, target, ok, out);
}

}  // namespace mdfconv
