// Lexicon archives: header, directory and members.
#include "core/LexArchive.h"
#include "core/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qzfuzz::AsFile(data, size, "f.lex");
    CLexArchive archive;
    CStringDyn text1, text2;
    archive.ReadHeader(CStringDyn(path.c_str()), text1, text2);
    if (archive.Error() != 0) return 0;
    // The directory is walked only after the header was read without error. The name lookup below
    // runs even when the member count is 0 and this loop does nothing.
    for (int i = 0; i < archive.MemberCount(); ++i) {
        (void)archive.MemberOffset(i);
        (void)archive.MemberLength(i);
    }
    (void)archive.FindMember("A");
    return 0;
}
