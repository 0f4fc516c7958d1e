// A second process for the entry editor's tests. Either it loads the engine
// from a program folder, locks a root word of one dictionary for editing as
// the editor does, says so on its output ("locked <records> <status>"), and
// holds the lock until a line arrives on its input:
//   qz_entry_lock_holder <program file> <dictionary index> <word>
// or it holds the file lock of one member of a store file (another program
// writing that dictionary), says "held <status>" and holds it likewise:
//   qz_entry_lock_holder --file <store file> <data member>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/Str16.h"
#include "engine/TransEngine.h"
#include "platform/kit/Kit.h"

namespace {

class CHolderEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

void WaitForRelease() {
    std::string line;
    std::getline(std::cin, line);
}

int HoldFileLock(const std::string& storeFile, const std::string& member) {
    int error = kit::Start(30, 500, 4);
    int superfile = -1, data = -1;
    if (error == kit::Ok) superfile = kit::FreeFileNumber(error);
    if (error == kit::Ok) error = kit::OpenSuperfile(superfile, storeFile, kit::Mode::Shared);
    if (error == kit::Ok) data = kit::FreeFileNumber(error);
    if (error == kit::Ok) error = kit::OpenDataFile(data, storeFile + "!" + member, kit::Mode::Shared);
    if (error == kit::Ok) error = kit::LockFile(data);
    std::cout << "held " << error << std::endl;
    WaitForRelease();
    if (error == kit::Ok) (void)kit::UnlockFile(data);
    kit::Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--file") return HoldFileLock(argv[2], argv[3]);
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: %s <program file> <dictionary index> <word>\n"
                     "       %s --file <store file> <data member>\n",
                     argv[0], argv[0]);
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
    WaitForRelease();
    (void)engine.ReleaseEntry(session, index, word);
    (void)engine.TakeError(session);
    return 0;
}
