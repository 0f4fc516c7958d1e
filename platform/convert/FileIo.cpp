#include "platform/convert/FileIo.h"

#include "platform/convert/MdfErrors.h"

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
    if (fd < 0) return MDF_INPUTFILEOPENERROR;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return MDF_INPUTFILEOPENERROR;
    }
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

int32_t WriteFileReplacing(const std::string& path, const std::string& bytes) {
    std::random_device random;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
        temp = path + suffix;
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return MDF_ERRORCREATINGOUTPUTFILE;
    // A file that is replaced keeps its permissions.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)fchmod(fd, st.st_mode & 07777);
    size_t done = 0;
    int32_t code = MDF_OK;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            code = MDF_WRITEFAILED;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (code == MDF_OK && fsync(fd) != 0) code = MDF_WRITEFAILED;
    if (close(fd) != 0 && code == MDF_OK) code = MDF_WRITEFAILED;
    if (code == MDF_OK && rename(temp.c_str(), path.c_str()) != 0) code = MDF_ERRORCREATINGOUTPUTFILE;
    if (code != MDF_OK) unlink(temp.c_str());
    return code;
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
