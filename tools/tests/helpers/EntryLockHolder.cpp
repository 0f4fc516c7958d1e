// A second process for the entry editor's tests: loads the engine from a
// program folder, locks a root word of one dictionary for editing as the
// editor does, says so on its output ("locked <records> <status>"), and
// holds the lock until a line arrives on its input.
//   qz_entry_lock_holder <program file> <dictionary index> <word>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/Str16.h"
#include "engine/TransEngine.h"

namespace {

class CHolderEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <program file> <dictionary index> <word>\n", argv[0]);
        return 2;
    }
    CHolderEngine engine;
    engine.LoadFor(CStringDyn(argv[1]));
    const int32_t pair = engine.FindPair(9, 10);
    if (pair < 0) return 3;
    const int32_t session = engine.OpenSession();
    engine.SelectPair(session, pair);
    const int32_t index = std::atoi(argv[2]);
    const CStr16 word = Str16FromStrDyn(CStringDyn(argv[3]));
    const CEntryRecordSet set = engine.GetEntryForEdit(session, index, word);
    const int32_t status = engine.TakeError(session);
    std::cout << "locked " << set.records.GetCount() << " " << status << std::endl;
    std::string line;
    std::getline(std::cin, line);
    (void)engine.ReleaseEntry(session, index, word);
    (void)engine.TakeError(session);
    return 0;
}
