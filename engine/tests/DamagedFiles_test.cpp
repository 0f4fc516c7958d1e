// The engine started from a copy of the build's program folder in which one
// data file is missing or damaged: it says which file and what is wrong,
// leaves out only what depends on that file, and the rest still translates.
#include "engine/tests/ProgramCopy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace qztest;
namespace fs = std::filesystem;

namespace {

enum class Damage {
    Missing,
    Empty,
    Random,
    Truncated,
    Cut,
    Directory,
    LoopingLink,
    Unreadable,
    OtherVersion, // the first character of the file's version text changed
};

const char* NameOf(Damage damage) {
    switch (damage) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Random: return "Random";
    case Damage::Truncated: return "Truncated";
    case Damage::Cut: return "Cut";
    case Damage::Directory: return "Directory";
    case Damage::LoopingLink: return "LoopingLink";
    case Damage::Unreadable: return "Unreadable";
    case Damage::OtherVersion: return "OtherVersion";
    }
    return "";
}

// A data file and what its damage takes away.
struct FileKind {
    const char* name;
    const char* file;   // in the program folder
    bool missingIsNormal; // a missing file is no fault (nothing to report)
    // The directions (source, target) that are no longer offered.
    std::vector<std::pair<int32_t, int32_t>> gone;
    // A side file of the store left beside it (a dictionary that was
    // edited), which the folder search finds even when the file is gone.
    const char* leftover = nullptr;
    // Whether the message says the cause in the words of the damage.
    bool namesCause = false;
    // Whether the file, cut short, still serves what it holds (and says so).
    bool servesWhatItHolds = false;
    // Whether the engine's load finds the damage, before any direction is
    // used.
    bool foundAtLoad = false;
    // Whether a cut may lie beyond what the load checks (a file's records),
    // so that it is found when the direction is first used.
    bool cutFoundAtUse = false;
    // Whether every direction still offered translates as with the sound
    // file: what the file holds is either whole or not used.
    bool translatesAsSound = false;
};

const FileKind kKinds[] = {
    {"Customisation", "ESUSER.CDS", true, {}},
    {"UserDictionary", "ESmine.CDS", true, {}, nullptr, true},
    {"EditedUserDictionary", "ESmine.CDS", false, {}, "ESmine.CDS-locks", true},
    {"OptionFile", "ES.bop", false, {{kEnglishId, kSpanishId}, {kSpanishId, kEnglishId}}, nullptr, true},
    // The general dictionary's data and index files are checked by their
    // headers when the engine loads and whole when the direction is first
    // used: any damage keeps the pair out, said once by the file's name.
    {"GeneralDictionary", "ESGEN.IDD", false, {{kEnglishId, kSpanishId}, {kSpanishId, kEnglishId}},
     nullptr, true, false, true, true, true},
    {"GeneralIndex", "ESGEN.IID", false, {{kEnglishId, kSpanishId}, {kSpanishId, kEnglishId}},
     nullptr, true, false, true, true, true},
    {"OtherDirectionsIndex", "SEGEN.IID", false, {{kEnglishId, kSpanishId}, {kSpanishId, kEnglishId}},
     nullptr, true, false, true, true, true},
    {"RulesFile", "ESGEN.RUL", false, {{kEnglishId, kSpanishId}}},
    {"InflectionTable",
     "English.VER",
     false,
     {{kEnglishId, kSpanishId},
      {kSpanishId, kEnglishId},
      {kEnglishId, kFrenchId},
      {kFrenchId, kEnglishId},
      {kEnglishId, kItalianId},
      {kItalianId, kEnglishId},
      {kEnglishId, kGermanId},
      {kGermanId, kEnglishId},
      {kEnglishId, kPortugueseId},
      {kPortugueseId, kEnglishId}},
     nullptr,
     true,
     false,
     true},
    {"StringResources", "KELDA.MNU", false, {}},
    // A language's writing file is read whole when the engine loads: one
    // that cannot be read keeps its language's pairs out.
    {"WritingFile", "Spanish.WRT", false, {{kEnglishId, kSpanishId}, {kSpanishId, kEnglishId}}, nullptr, true,
     false, true, false, true},
    // A language without a morphology table is served without one.
    {"MorphologyTable", "Spanish.MOD", true, {{kEnglishId, kSpanishId}, {kSpanishId, kEnglishId}}, nullptr, true,
     false, true},
};

const std::vector<std::pair<int32_t, int32_t>> kAllDirections = {
    {kEnglishId, kSpanishId}, {kSpanishId, kEnglishId},   {kEnglishId, kFrenchId},
    {kFrenchId, kEnglishId},  {kEnglishId, kItalianId},   {kItalianId, kEnglishId},
    {kEnglishId, kGermanId},  {kGermanId, kEnglishId},    {kEnglishId, kPortugueseId},
    {kPortugueseId, kEnglishId}, {kGermanId, kFrenchId},  {kFrenchId, kGermanId},
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A sentence in the direction's source language.
std::string SentenceIn(int32_t language) {
    switch (language) {
    case kEnglishId: return "The house is big.";
    case kSpanishId: return "La casa es grande.";
    case kFrenchId: return "La maison est grande.";
    case kItalianId: return "La casa \xC3\xA8 grande.";
    case kGermanId: return "Das Haus ist gro\xC3\x9F.";
    case kPortugueseId: return "A casa \xC3\xA9 grande.";
    }
    return "";
}

// Damages the file; answers the bytes written in its place (empty when
// none were).
std::string ApplyDamage(const fs::path& path, Damage damage) {
    std::string bytes;
    if (damage == Damage::Truncated || damage == Damage::Cut || damage == Damage::OtherVersion) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (damage == Damage::OtherVersion && bytes.size() > 1) bytes[1] = static_cast<char>(bytes[1] + 1);
        if (damage != Damage::OtherVersion)
            bytes.resize(damage == Damage::Cut ? bytes.size() * 9 / 10 : bytes.size() / 2);
    }
    if (damage == Damage::Random) {
        std::mt19937 random(53);
        for (int i = 0; i < 8192; ++i) bytes += static_cast<char>(random() & 0xFF);
    }
    fs::remove(path);
    switch (damage) {
    case Damage::Missing: return "";
    case Damage::Directory: fs::create_directory(path); return "";
    case Damage::LoopingLink: fs::create_symlink(path.filename(), path); return "";
    case Damage::Unreadable:
        std::ofstream(path, std::ios::binary) << "x";
        chmod(path.c_str(), 0);
        return "";
    default:
        std::ofstream(path, std::ios::binary) << bytes;
        return bytes;
    }
}

class DamagedFilesTest : public ProgramCopyTest,
                         public ::testing::WithParamInterface<std::tuple<FileKind, Damage>> {
protected:
    // Makes the file sound first where the program folder has none of its
    // own (the customisation file and a user dictionary are made by use).
    void MakeSound(const FileKind& kind) {
        if (fs::exists(Program() / kind.file)) return;
        CLoadingEngine engine;
        Load(engine);
        const int32_t s = SessionOn(engine, kEnglishId, kSpanishId);
        ASSERT_GE(s, 0);
        ASSERT_EQ(engine.OpenUserDictionary(s, W("mine"), 0, CStr16()), 0);
        // The customisation file has the layout of any user dictionary.
        if (std::string(kind.file) == "ESUSER.CDS") {
            fs::copy_file(Program() / "ESmine.CDS", Program() / "ESUSER.CDS");
            for (const char* extension : {".CDS", ".CDD", ".CDI"})
                fs::remove(Program() / ("ESmine" + std::string(extension)));
        }
    }

    void Apply(const fs::path& path, Damage damage) { m_written = ApplyDamage(path, damage); }

    // The bytes a damage wrote into the file, to see that loading left them.
    std::string m_written;
};


TEST_P(DamagedFilesTest, IsReportedAndTheRestTranslates) {
    const auto& [kind, damage] = GetParam();
    if (damage == Damage::Unreadable && geteuid() == 0)
        GTEST_SKIP() << "the tests run as root, who reads any file";
    ASSERT_NO_FATAL_FAILURE(MakeSound(kind));
    // What every direction gives with the sound files.
    std::map<std::pair<int32_t, int32_t>, std::string> sound;
    if (kind.translatesAsSound) {
        CLoadingEngine engine;
        Load(engine);
        for (const auto& [source, target] : kAllDirections) {
            const int32_t s = SessionOn(engine, source, target);
            ASSERT_GE(s, 0);
            sound[{source, target}] = Translate(engine, s, SentenceIn(source));
        }
    }
    if (kind.leftover) std::ofstream(Program() / kind.leftover) << "";
    Apply(Program() / kind.file, damage);
    Messages().clear();

    CLoadingEngine engine;
    Load(engine);
    // A direction is loaded when it is first used: every one is used before
    // what was said is looked at. One that cannot be loaded is withdrawn.
    struct Outcome {
        bool offeredAtLoad = false;
        bool offered = false;
        std::string out;
        int32_t error = 0;
    };
    std::map<std::pair<int32_t, int32_t>, Outcome> outcomes;
    for (const auto& [source, target] : kAllDirections)
        outcomes[{source, target}].offeredAtLoad = engine.FindPair(source, target) >= 0;
    const std::size_t saidAtLoad = Messages().size();
    for (const auto& [source, target] : kAllDirections) {
        Outcome& o = outcomes[{source, target}];
        const int32_t s = SessionOn(engine, source, target);
        if (s < 0) continue;
        o.out = Translate(engine, s, SentenceIn(source));
        o.error = engine.TakeError(s);
        o.offered = engine.FindPair(source, target) >= 0;
    }
    std::string all;
    for (const std::string& message : Messages()) all += message + "\n";
    // A damaged file is reported, never repaired or rewritten.
    if (damage == Damage::Empty || damage == Damage::Random || damage == Damage::Truncated ||
        damage == Damage::Cut) {
        std::ifstream in(Program() / kind.file, std::ios::binary);
        const std::string now{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(now == m_written) << "the damaged file was changed";
    }

    // A search for a user dictionary's files lists neither a folder of its
    // name nor a link that leads nowhere: such a name is as no dictionary
    // at all (unless a side file of the dictionary is there).
    const bool normal = kind.missingIsNormal &&
                        (damage == Damage::Missing ||
                         ((damage == Damage::Directory || damage == Damage::LoopingLink) &&
                          std::string(kind.name) == "UserDictionary"));
    const bool cutShort = damage == Damage::Truncated || damage == Damage::Cut;
    const bool foundAtLoad = kind.foundAtLoad && !(kind.cutFoundAtUse && cutShort);
    if (normal) {
        EXPECT_TRUE(Messages().empty()) << all;
    } else {
        if (foundAtLoad) {
            EXPECT_EQ(saidAtLoad, Messages().size()) << "said only at first use: " << all;
        }
        if (kind.foundAtLoad) {
            EXPECT_EQ(Messages().size(), 1u) << all;
            EXPECT_EQ(all.find('/'), std::string::npos) << "a folder of the machine: " << all;
        }
        // The message names the file, as the user knows it.
        EXPECT_NE(Lower(all).find(Lower(kind.file)), std::string::npos) << all;
        if (kind.leftover) {
            EXPECT_EQ(all.find(kind.leftover), std::string::npos) << all;
        }
        // And what is wrong with it.
        const char* cause = damage == Damage::Missing       ? "is missing"
                            : damage == Damage::Directory   ? "is a folder"
                            : damage == Damage::LoopingLink ? "loops"
                            : damage == Damage::Unreadable  ? "cannot be read"
                                                            : "is damaged";
        if (kind.namesCause) {
            EXPECT_NE(all.find(cause), std::string::npos) << all;
        }
    }
    if (std::string(kind.file) == "KELDA.MNU") {
        EXPECT_EQ(engine.PairCount(), 0);
        return;
    }
    std::set<std::pair<int32_t, int32_t>> gone;
    if (!normal && !(kind.servesWhatItHolds && cutShort))
        gone.insert(kind.gone.begin(), kind.gone.end());
    // An option file that is missing leaves its pair out as well.
    if (damage == Damage::Missing && std::string(kind.file) == "ES.bop")
        gone.insert(kind.gone.begin(), kind.gone.end());
    for (const auto& [source, target] : kAllDirections) {
        SCOPED_TRACE(std::to_string(source) + "->" + std::to_string(target));
        const Outcome& o = outcomes[{source, target}];
        if (gone.count({source, target}) != 0) {
            EXPECT_FALSE(o.offered) << "still offered";
            if (foundAtLoad) {
                EXPECT_FALSE(o.offeredAtLoad) << "offered until first used";
            }
            continue;
        }
        ASSERT_TRUE(o.offered) << "not offered";
        EXPECT_EQ(o.error, 0);
        EXPECT_FALSE(o.out.empty());
        if (kind.translatesAsSound) {
            const std::string& expected = sound[std::pair(source, target)];
            EXPECT_EQ(o.out, expected);
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<FileKind, Damage>>& info) {
    return std::string(std::get<0>(info.param).name) + NameOf(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryFileAndDamage, DamagedFilesTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::Values(Damage::Missing, Damage::Empty,
                                                              Damage::Random, Damage::Truncated,
                                                              Damage::Cut, Damage::Directory,
                                                              Damage::LoopingLink,
                                                              Damage::Unreadable)),
                         CaseName);

// A language table that cannot serve its language keeps every pair of that
// language out from the start, before a session has used any: the
// engine's load checks the tables' headers and sizes. What is wrong is said
// once, at the load, naming the file and the cause and no folder of the
// machine; the other pairs are offered.
class DamagedTableTest : public ProgramCopyTest {};

TEST_F(DamagedTableTest, KeepsItsLanguagesPairsOutFromTheStart) {
    const std::vector<std::pair<int32_t, int32_t>> spanish = {{kEnglishId, kSpanishId},
                                                              {kSpanishId, kEnglishId}};
    const std::vector<std::pair<int32_t, int32_t>> german = {{kEnglishId, kGermanId},
                                                             {kGermanId, kEnglishId},
                                                             {kGermanId, kFrenchId},
                                                             {kFrenchId, kGermanId}};
    std::vector<std::pair<int32_t, int32_t>> english;
    for (const auto& direction : kAllDirections)
        if (direction.first == kEnglishId || direction.second == kEnglishId) english.push_back(direction);
    const struct {
        const char* file;
        Damage damage;
        const char* cause;
        std::vector<std::pair<int32_t, int32_t>> gone;
    } cases[] = {
        {"Spanish.VER", Damage::Missing, "is missing", spanish},
        {"Spanish.VER", Damage::Random, "is damaged", spanish},
        {"Spanish.VER", Damage::Empty, "is damaged", spanish},
        {"Spanish.VER", Damage::Cut, "is damaged", spanish},
        {"Spanish.VER", Damage::Directory, "is a folder", spanish},
        {"English.VER", Damage::OtherVersion, "is of another version", english},
        {"English.VER", Damage::Truncated, "is damaged", english},
        {"German.MOD", Damage::Cut, "is damaged", german},
        {"German.MOD", Damage::Directory, "is a folder", german},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + NameOf(c.damage));
        (void)ApplyDamage(Program() / c.file, c.damage);
        Messages().clear();
        {
            CLoadingEngine engine;
            Load(engine);
            std::string all;
            for (const std::string& message : Messages()) all += message + "\n";
            EXPECT_EQ(Messages().size(), 1u) << all;
            EXPECT_NE(all.find(c.file), std::string::npos) << all;
            EXPECT_NE(all.find(c.cause), std::string::npos) << all;
            EXPECT_EQ(all.find('/'), std::string::npos) << "a folder of the machine: " << all;
            for (const auto& direction : kAllDirections) {
                const bool gone =
                    std::find(c.gone.begin(), c.gone.end(), direction) != c.gone.end();
                EXPECT_EQ(engine.FindPair(direction.first, direction.second) >= 0, !gone)
                    << direction.first << "->" << direction.second;
            }
            // A pair that stays translates.
            const int32_t s = SessionOn(engine, kEnglishId, kFrenchId);
            if (c.gone != english) {
                ASSERT_GE(s, 0);
                EXPECT_FALSE(Translate(engine, s, SentenceIn(kEnglishId)).empty());
                EXPECT_EQ(engine.TakeError(s), 0);
            }
        }
        // The next case starts from the sound file.
        fs::remove_all(Program() / c.file);
        fs::copy_file(fs::path(QZ_PROGRAM_DIR) / c.file, Program() / c.file);
    }
}

} // namespace
