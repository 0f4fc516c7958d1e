// The program folder may be read-only and shared by several users: loading
// the engine, translating in every direction and ending the process write
// nothing there (no journal, log or lock file beside a rules file, no
// temporary folder, no file changed), and a folder nobody may write to
// serves as well as a writable one.

#include "engine/Translator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/tests/ProgramFiles.h"
#include "platform/os/tests/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Every file of a folder by name, with its size and a digest of its bytes.
std::map<std::string, std::string> Listing(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (!entry.is_regular_file()) {
            files[name] = "folder";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        files[name] = std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

// Sets the mode of the folder's files and of the folder itself.
void SetModes(const fs::path& folder, mode_t files, mode_t self) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) chmod(entry.path().c_str(), files);
    chmod(folder.c_str(), self);
}

// A sentence in each source language (Windows language ids).
const char* SentenceIn(int32_t language) {
    switch (language) {
    case 9: return "The red house is big.";
    case 10: return "La casa roja es grande.";
    case 12: return "La maison rouge est grande.";
    case 7: return "Das rote Haus ist gro\xC3\x9F.";
    case 16: return "La casa rossa \xC3\xA8 grande.";
    case 22: return "A casa vermelha \xC3\xA9 grande.";
    default: return nullptr;
    }
}

// Runs the body in a child process that ends through exit(), so that what
// the process does at its end (closing files, removing its temporary
// folder) is part of the run; answers the child's exit code.
int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) std::exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadOnlyProgramFolder, EveryDirectionTranslatesAndNothingIsWritten) {
    struct Case {
        const char* what;
        bool readOnly;
    } cases[] = {{"writable folder", false}, {"read-only folder", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qztest::ScratchDir scratch;
        chmod(scratch.Path().c_str(), 0755);
        const fs::path program = fs::path(scratch.Path()) / "program";
        qztest::CopyProgramFiles(QZ_PROGRAM_DIR, program);
        const auto before = Listing(program);
        if (c.readOnly) SetModes(program, 0444, 0555);
        setenv("QZ_REGISTRY_FILE", (scratch / "registry.txt").c_str(), 1);
        const int code = InChild([&] {
            // Root writes whatever the modes say: a user without rights is
            // what a read-only installation looks like.
            if (c.readOnly && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return 100;
            auto opened = qz::Translator::Open(program.string());
            if (!opened.ok()) return 101;
            const std::vector<qz::Direction> directions = opened.value->Directions();
            if (directions.size() != 12) return 102;
            int index = 0;
            for (const qz::Direction d : directions) {
                ++index;
                const char* sentence = SentenceIn(d.source);
                auto out = opened.value->Translate(d, sentence != nullptr ? sentence : "");
                if (sentence == nullptr || !out.ok() || out.value.empty() || out.value == sentence)
                    return index;
            }
            return 0;
        });
        unsetenv("QZ_REGISTRY_FILE");
        EXPECT_EQ(code, 0) << "1 to 12: the direction that failed; 101: no engine; 102: not every "
                              "direction offered";
        if (c.readOnly) SetModes(program, 0644, 0755);
        EXPECT_EQ(Listing(program), before);
    }
}

} // namespace
