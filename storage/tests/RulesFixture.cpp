/*
 * Gives each test its own temporary folder tree and points the file system and shared directory at
 * it. SetUp also installs a compile hook that builds predictable code from the source text, so
 * tests can check what was compiled and with which kinds. TearDown removes the hook and deletes
 * the tree.
 */
#include "storage/tests/RulesFixture.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "core/FileSystem.h"
#include "storage/CompileRule.h"
#include "storage/Table.h"

int16_t RulesFolderTest::lastKind = 0;
uint8_t RulesFolderTest::lastDebug = 0;

std::string StandInCode(const std::string& source, int kind, int debug) {
    // Source "ab" with kind 2 and debug 1 gives "[2/1]ab".
    return "[" + std::to_string(kind) + "/" + std::to_string(debug) + "]" + source;
}

void RulesFolderTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rules-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    base_ = dir_ / "base";
    shared_ = dir_ / "shared";
    std::filesystem::create_directories(base_);
    std::filesystem::create_directories(shared_);
    InitFileSystem(CStringDyn(base_.string().c_str()));
    SetSharedDir(CStringDyn(shared_.string().c_str()));
    // The lambda captures nothing; it records the kinds in static members, which keep their values
    // from one test to the next.
    SetCompileRuleHook([](const CStringDyn& source, int16_t kind, uint8_t debug,
                          CStringDyn& message, uint16_t& position) {
        lastKind = kind;
        lastDebug = debug;
        std::string text(source.Data(), source.Length());
        size_t bang = text.find('!');
        if (bang != std::string::npos) {
            message = "Unexpected '!'";
            // The position is a zero-based byte offset: "ab!" reports 2.
            position = static_cast<uint16_t>(bang);
            return CBlockDyn();
        }
        std::string code = StandInCode(text, kind, debug);
        return CBlockDyn(code.data(), code.size());
    });
}

void RulesFolderTest::TearDown() {
    SetCompileRuleHook(nullptr);
    std::filesystem::remove_all(dir_);
}

void RulesFolderTest::MakeFile(const std::string& path, const char* group, const char* text) {
    CRulesFile file(CStringDyn(path.c_str()), 1000, 1001);
    // A failed ASSERT leaves only this helper; the calling test continues.
    ASSERT_EQ(file.GetError(), 0);
    ASSERT_EQ(file.AddRuleGroup(group, text), 0);
    ASSERT_TRUE(file.IsOpen());
}

void RulesFolderTest::SetResource(const std::string& path, int32_t type, const char* name,
                                  const char* value) {
    CRuleGroupRecord record;
    CTableResourceArray resources;
    resources.Add(TTableResource(type, name, CStringDyn(), 0));
    CStringDyn p(path.c_str());
    CTable table(p + ".RUL", p + ".RGD", p + ".RGI", &record, resources);
    ASSERT_TRUE(table.IsOpen());
    ASSERT_TRUE(table.WriteResource(TTableResource(type, name, value, 0)));
}

int RulesFolderTest::InChild(const std::function<int()>& body) {
    pid_t pid = fork();
    // _exit skips the exit handlers and stdio flushing inherited from the parent.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // Only the low 8 bits of the body's result survive, so 256 reads as 0; a child killed by a
    // signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
