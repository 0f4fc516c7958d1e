/*
 * Picks a place for the user's files from the environment and the folder permissions.
 * UserFilesFolder tries the given folder with FolderWritable, falls back to the path that
 * UserFolder builds, and tests that path too before returning it.
 */
#include "platform/os/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// The program's folder inside the user's folders.
constexpr const char* kProgramFolder = "zentrivox";

} // namespace

std::string UserFolder(EUserFolder kind) {
    const bool data = kind == EUserFolder::kData;
    const char* xdg = std::getenv(data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return std::string();
        base = std::string(home) + (data ? "/.local/share" : "/.config");
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" + kProgramFolder;
}

bool FolderWritable(const std::string& folder) {
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // Making a file in a folder takes search permission as well as write permission, hence X_OK.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string UserFilesFolder(const std::string& folder, EUserFolder kind) {
    if (FolderWritable(folder))
        return folder;
    const std::string user = UserFolder(kind);
    if (user.empty())
        return std::string();
    std::error_code ignored;
    if (!std::filesystem::is_directory(user, ignored)) {
        // Each folder made is the user's alone, as the XDG rules ask.
        const mode_t before = ::umask(077);
        // The mask is shared by the whole process, so it is restored at once. A failure here shows
        // up in the FolderWritable test below.
        std::filesystem::create_directories(user, ignored);
        ::umask(before);
    }
    return FolderWritable(user) ? user : std::string();
}

} // namespace os
