// Imports a long text document, translates it English to Spanish with the
// engine of a program folder and exports the translation, through the
// engine's document operations, once as HTML and once as DOCX. Prints words
// a second for import, translation and export apart, and the peak memory.
//
//   documents_bench_ImportTranslateExport [text file] [program folder]
//
// The text defaults to /usr/share/common-licenses/GPL-3, the program folder
// to the build's own.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Str16.h"
#include "documents/MdfConvertFile.h"
#include "documents/bench/BenchEngine.h"
#include "engine/TransEngine.h"

namespace fs = std::filesystem;
using bench::CBenchEngine;
using bench::Now;

namespace {

// The text as HTML: one paragraph per block of lines.
std::string AsHtml(const std::string& text, size_t& words) {
    // The first paragraph is opened here, so a blank line only has to close one and open the next:
    // "a", a blank line and "b" give `<p>a </p>` and `<p>b </p>`. Two blank lines in a row leave
    // an empty paragraph between them.
    std::string html = "<html><head><title>GPL-3</title></head><body>\n<p>";
    std::istringstream in(text);
    std::string line;
    words = 0;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            html += "</p>\n<p>";
            continue;
        }
        // Words are counted on the raw line, before the escaping, and split at white space only,
        // so "a < b" counts as three.
        std::istringstream w(line);
        for (std::string word; w >> word;) ++words;
        for (const char c : line) {
            if (c == '<') html += "&lt;";
            else if (c == '>') html += "&gt;";
            else if (c == '&') html += "&amp;";
            else html += c;
        }
        // getline drops the line end; without this blank the last word of a line would join the
        // first of the next.
        html += ' ';
    }
    return html + "</p></body></html>\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::string textFile = argc > 1 ? argv[1] : "/usr/share/common-licenses/GPL-3";
    const std::string program = argc > 2 ? argv[2] : QZ_PROGRAM_DIR;
    std::ifstream in(textFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", textFile.c_str());
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    size_t words = 0;
    const std::string html = AsHtml(buffer.str(), words);

    // The process id keeps the folders of two runs at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("qz-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    SetMdfConvertLibraryForTest((fs::path(program) / kMdfConvertLibrary).string());
    std::ofstream((dir / "source.html").string(), std::ios::binary) << html;
    const std::string mdf = (dir / "source.mdf").string();
    // The DOCX source is made from the MDF of the HTML source, so both rounds below start from the
    // same text. The second conversion runs only when the first answered 0.
    if (MdfConvertFile((dir / "source.html").c_str(), mdf.c_str()) != 0 ||
        MdfConvertFile(mdf.c_str(), (dir / "source.docx").c_str()) != 0) {
        std::fprintf(stderr, "the conversion library of %s did not convert\n", program.c_str());
        return 1;
    }

    const double loadStart = Now();
    CBenchEngine engine;
    engine.LoadFor(CStringDyn((fs::path(program) / "qzpro").string().c_str()));
    const int32_t pair = engine.FindPair(9, 10);
    if (pair < 0) {
        std::fprintf(stderr, "English to Spanish is not loaded from %s\n", program.c_str());
        return 1;
    }
    const int32_t session = engine.OpenSession();
    engine.SelectPair(session, pair);
    std::printf("engine load %.2f s; %zu words\n", Now() - loadStart, words);

    int status = 0;
    for (const char* extension : {"html", "docx"}) {
        const std::string source = (dir / (std::string("source.") + extension)).string();
        const std::string target = (dir / (std::string("target.") + extension)).string();
        (void)engine.StartDocumentConvert(session, CStr16(source.c_str()), CStr16(target.c_str()));
        double import = 0, translate = 0, exportTime = 0;
        int32_t answer = 0;
        int steps = 0;
        // Each call does one step of the document. 100 ends it as done and -1 as failed; after
        // another answer the loop calls again.
        while (answer != 100 && answer != -1) {
            const double t0 = Now();
            answer = engine.DocumentConvert(session);
            const double dt = Now() - t0;
            // The first call is timed as the import, the one that ends the loop as the export and
            // those between as translation. With five calls that is one, one and three, and the
            // three are the "steps - 2" records printed below.
            if (steps == 0) import += dt;
            else if (answer == 100 || answer == -1) exportTime += dt;
            else translate += dt;
            ++steps;
        }
        if (answer != 100) {
            // A failed format sets the exit status, but the next one is still measured.
            std::printf("%s: failed, error %d\n", extension, engine.TakeError(session));
            status = 1;
            continue;
        }
        std::printf("%-5s import %8.0f words/s (%.3f s)  translate %6.0f words/s (%.2f s, %d records)"
                    "  export %8.0f words/s (%.3f s)\n",
                    extension, words / import, import, words / translate, translate, steps - 2,
                    words / exportTime, exportTime);
    }
    // Linux gives ru_maxrss in kilobytes, so 1024 makes it megabytes. It is the peak of the whole
    // process, engine load and both formats together.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.1f MB\n", usage.ru_maxrss / 1024.0);
    fs::remove_all(dir);
    return status;
}
