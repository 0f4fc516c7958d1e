// Imports one word-processor file into a project document, as the program
// opens a file, and prints the number of records, the time and the peak
// memory. Meant for the large inputs that a small file can expand to (a
// packed document of millions of empty paragraphs, a text file near the
// conversion library's limit); documents/bench/make-large-inputs.py makes
// them.
//
//   documents_bench_LargeImport <file> [program folder]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "documents/MdfConvertFile.h"
#include "documents/VmProjectDoc.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file> [program folder]\n", argv[0]);
        return 2;
    }
    const std::string program = argc > 2 ? argv[2] : QZ_PROGRAM_DIR;
    SetMdfConvertLibraryForTest((fs::path(program) / kMdfConvertLibrary).string());

    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    std::int32_t records = 0;
    double seconds = 0, walk = 0;
    const auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    };
    {
        CVmProjectDoc doc;
        doc.ImportDocument(CStringDyn(argv[1]));
        seconds = since(start);
        records = doc.GetCount();
        status = doc.TakeError();
        if (status == kDocErrConversion) status = 100000 + doc.TakeConversionError();
        // What a jump from the first sentence to the last and back costs
        // the window (the end of the scroll bar, Ctrl+End and Ctrl+Home).
        const auto walkStart = std::chrono::steady_clock::now();
        if (records > 0 && doc.GoTo(records - 1)) doc.GoTo(0);
        walk = since(walkStart);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: %d records, status %d, import %.2f s, to the last record and back %.2f s, "
                "peak memory %.1f MB\n",
                argv[1], records, status, seconds, walk, usage.ru_maxrss / 1024.0);
    return 0;
}
