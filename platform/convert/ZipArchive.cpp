#include "platform/convert/ZipArchive.h"

#include "platform/convert/FileIo.h"
#include "platform/convert/MdfErrors.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace mdfconv {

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
    return MDF_OK;
}

bool ZipReader::Has(const char* name) const {
    return m_archive && zip_name_locate(m_archive, name, 0) >= 0;
}

int32_t ZipReader::Read(const char* name, std::string& out) const {
    out.clear();
    if (!m_archive) return MDF_OUTOFDATA;
    const zip_int64_t index = zip_name_locate(m_archive, name, 0);
    if (index < 0) return MDF_OLE_CANTOPENSTREAM;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &st) != 0) return MDF_OUTOFDATA;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return MDF_ENCRYPTEDFILE;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPartBytes) return MDF_DOCUMENTTOOLARGE;
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) return MDF_OUTOFDATA;
    // The size in the directory may lie; the data read is what counts.
    const int32_t code = ReadChunks([file](char* buf, size_t size) -> long long { return zip_fread(file, buf, size); },
                                    kMaxPartBytes, MDF_OUTOFDATA, out);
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

// Closes an archive of OpenForWriting (discards it when `ok` is false) and
// takes the bytes it wrote: 0 or MDF_WRITEFAILED. Frees the source.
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
    return code;
}

}  // namespace

int32_t ReplaceParts(std::string_view original, const std::map<std::string, std::string>& parts, std::string& out) {
    out.clear();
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
        const zip_int64_t at = zip_name_locate(archive, name.c_str(), 0);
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
