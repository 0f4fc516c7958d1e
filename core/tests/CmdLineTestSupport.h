#pragma once

// What the tests of the command-line readers share: the messages said while
// a test runs, and the folders that the file system puts names into. Header
// only, so tests of every library can use it.

#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "core/StringDyn.h"

namespace qztest {

inline std::string Text(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

// Collects every message said through the output hook while it lives.
class MessageCapture {
public:
    MessageCapture() : m_saved(MessageOutputHook) {
        Said().clear();
        MessageOutputHook = [](const char* text) { Said().emplace_back(text); };
    }
    ~MessageCapture() { MessageOutputHook = m_saved; }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::string>& Messages() const { return Said(); }
    void Clear() { Said().clear(); }

private:
    static std::vector<std::string>& Said() {
        static std::vector<std::string> said;
        return said;
    }
    TMessageOutputHook m_saved;
};

// The folder that a directory kind puts a bare name into, with its
// trailing separator; empty when the kind is not set.
inline std::string FolderOf(int kind) {
    CStringDyn name("x");
    MakeFilePath(kind, name);
    const std::string path = Text(name);
    return path.substr(0, path.size() - 1);
}

} // namespace qztest
