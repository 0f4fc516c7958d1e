#include "platform/os/Path.h"

#include "platform/os/FileName.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace os {

std::string NativeSeparators(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A name on disk in the program's form with its letters in one case; the
// accented letters of the program's languages fold as well as A to Z.
std::string FoldedName(const std::string& native) {
    std::string name = ProgramFileName(native);
    for (char& c : name)
        c = static_cast<char>(FoldAnsiCase(static_cast<unsigned char>(c)));
    return name;
}

// Finds an entry of the folder whose name equals `component` ignoring case;
// the first one in directory order when several do. Empty when none does.
std::string FindFolded(const std::string& folder, const std::string& component) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    const std::string wanted = FoldedName(component);
    std::string found;
    while (dirent* e = readdir(dir)) {
        if (FoldedName(e->d_name) == wanted) {
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

std::string ResolvePath(const std::string& name) {
    std::string path = NativeSeparators(name);
    if (path.empty() || Exists(path)) return path;

    // Split into components; keep an absolute path absolute.
    const bool absolute = path[0] == '/';
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    const bool trailing = path.back() == '/';

    std::string out = absolute ? "/" : "";
    bool resolving = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string next = out + part;
        if (resolving && part != "." && part != ".." && !Exists(next)) {
            std::string folder = out.empty() ? "." : out;
            std::string match = FindFolded(folder, part);
            if (!match.empty())
                next = out + match;
            else
                resolving = false; // nothing below a missing folder can exist
        }
        out = next;
        if (i + 1 < parts.size() || trailing) out += '/';
    }
    return out;
}

std::string ProgramPath() {
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string ProgramDir() {
    std::string exe = ProgramPath();
    if (exe.empty()) return {};
    auto slash = exe.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

} // namespace os
