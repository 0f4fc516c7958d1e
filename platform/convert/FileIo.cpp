#include "platform/convert/FileIo.h"

#include "platform/convert/MdfErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace mdfconv {

int32_t ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENAMETOOLONG ? MDF_STG_E_INVALIDNAME : MDF_INPUTFILEOPENERROR;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return MDF_INPUTFILEOPENERROR;
    }
    // The file's size is known: its bytes are read into one block of that
    // size, not copied from block to block as the text grows (which would
    // also hold two blocks at once near the end). A file that grows while it
    // is read is still taken up to the limit.
    if (st.st_size > 0) bytes.reserve(std::min<size_t>(static_cast<size_t>(st.st_size), kMaxSourceBytes));
    const int32_t code = ReadChunks(
        [fd](char* buf, size_t size) -> long long {
            for (;;) {
                const ssize_t n = read(fd, buf, size);
                if (n >= 0 || errno != EINTR) return n;
            }
        },
        kMaxSourceBytes, MDF_READERROR, bytes);
    close(fd);
    return code;
}

ReplacingFile::ReplacingFile(const std::string& path) : m_path(path) {
    std::random_device random;
    // The new file is named after the destination; when that name is
    // longer than the system takes, it gets a short name in the same
    // folder instead.
    bool shortName = false;
    const size_t slash = path.find_last_of('/');
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
        m_temp = shortName ? path.substr(0, slash == std::string::npos ? 0 : slash + 1) + suffix : path + suffix;
        m_fd = open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno == ENAMETOOLONG && !shortName) {
            shortName = true;
            continue;
        }
        if (m_fd < 0 && errno != EEXIST) break;
    }
    if (m_fd < 0) {
        m_code = errno == ENAMETOOLONG ? MDF_STG_E_INVALIDNAME : MDF_ERRORCREATINGOUTPUTFILE;
        return;
    }
    // A file that is replaced keeps its permissions.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)fchmod(m_fd, st.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_temp.c_str());
    }
}

void ReplacingFile::Write(std::string_view bytes) {
    size_t done = 0;
    while (m_code == MDF_OK && done < bytes.size()) {
        const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_code = MDF_WRITEFAILED;
            break;
        }
        done += static_cast<size_t>(n);
    }
}

int32_t ReplacingFile::Commit() {
    if (m_fd < 0) return m_code;
    int32_t code = m_code;
    if (code == MDF_OK && fsync(m_fd) != 0) code = MDF_WRITEFAILED;
    if (close(m_fd) != 0 && code == MDF_OK) code = MDF_WRITEFAILED;
    m_fd = -1;
    if (code == MDF_OK && rename(m_temp.c_str(), m_path.c_str()) != 0)
        code = errno == ENAMETOOLONG ? MDF_STG_E_INVALIDNAME : MDF_ERRORCREATINGOUTPUTFILE;
    if (code != MDF_OK) unlink(m_temp.c_str());
    m_code = code;
    return code;
}

int32_t WriteFileReplacing(const std::string& path, const std::string& bytes) {
    ReplacingFile file(path);
    file.Write(bytes);
    return file.Commit();
}

std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

std::string StemOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace mdfconv
