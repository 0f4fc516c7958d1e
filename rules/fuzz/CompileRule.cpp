// Compiles arbitrary bytes as the body of a rule set. The first byte picks
// the kind (and, for small inputs, the listing switch, whose decision-tree
// emitter then writes its listing into a folder of the process's own, removed
// when the process ends); the rest is the source. Whatever compiles must load
// as a sound record, and is then run over a sentence.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/FileSystem.h"
#include "core/StringTable.h"
#include "core/fuzz/FuzzInput.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleEmitterBase.h"
#include "rules/RuleListing.h"
#include "rules/fuzz/RuleFuzzSupport.h"

namespace {

constexpr int16_t kKinds[] = {10, 11, 12, 13, 14, 15, 16, 17, 0, 99};
// Decision trees are costly to build; the listing switch is tried on small
// inputs only.
constexpr size_t kListingLimit = 512;

bool SetUp() {
#ifdef QZ_PROGRAM_DIR
    // The part-of-speech names of the string resources are symbols of the
    // rule language.
    (void)ResourceStringTable().Load(CStringDyn(QZ_PROGRAM_DIR "/KELDA.MNU"));
#endif
    static std::string folder =
        (std::filesystem::temp_directory_path() / "qzfuzz-rules-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    InitFileSystem(CStringDyn(folder.c_str()));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUp();
    (void)ready;
    if (size == 0 || size > CStringDyn::MaxLength) return 0;
    const uint8_t control = data[0];
    const int16_t kind = kKinds[control % (sizeof kKinds / sizeof kKinds[0])];
    const bool listing = (control & 0x80) != 0 && size <= kListingLimit;
    const std::string source(reinterpret_cast<const char*>(data) + 1, size - 1);

    CRuleCompiler compiler;
    CStringDyn text;
    uint16_t line = 0;
    const CBlockDyn record = compiler.CompileRule(source, kind, listing, text, line);
    if (record.Length() == 0) {
        if (text.IsEmpty()) __builtin_trap(); // a failure always says why
        return 0;
    }
    if (!text.IsEmpty() || line != 0) __builtin_trap();
    CRuleEmitterBase loaded;
    if (!loaded.Load(record)) __builtin_trap(); // the compiler wrote a record that does not add up
    for (uint16_t at = 0; at < loaded.CodeLength() && at < 2048; ++at) (void)ListRule(loaded, at);
    qzfuzz::RunRecord(record);
    return 0;
}
