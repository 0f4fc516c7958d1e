#pragma once
// What the rules-store tests share: a temporary base and shared folder for
// the rules files, a stand-in rule compiler, and helpers to mark a file and
// to run a step in another process.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/StringDyn.h"
#include "storage/RulesFile.h"

class RulesFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The path of a base name in the base or the shared folder.
    std::string InBase(const std::string& name) const { return (base_ / name).string(); }
    std::string InShared(const std::string& name) const { return (shared_ / name).string(); }
    // Creates a rules file at a path (without extension) holding one group.
    static void MakeFile(const std::string& path, const char* group = "G",
                         const char* text = "text");
    // Rewrites one resource of the rules file at a path.
    static void SetResource(const std::string& path, int32_t type, const char* name,
                            const char* value);
    // Runs the body in a child process; answers its exit code.
    static int InChild(const std::function<int()>& body);
    static std::string Text(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

    // The kinds the stand-in compiler was last called with.
    static int16_t lastKind;
    static uint8_t lastDebug;

    std::filesystem::path dir_;
    std::filesystem::path base_;
    std::filesystem::path shared_;
};

// The code the stand-in compiler makes of a source: "[kind/debug]source".
// A source holding "!" is rejected with "Unexpected '!'" at its position.
std::string StandInCode(const std::string& source, int kind, int debug);
