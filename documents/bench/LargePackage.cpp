// Opens a Word file of 200 MB (a few pages of text and fifty pictures of
// 4 MB each), translates it English to Spanish with the engine of a program
// folder and saves it as a Word file again, into a copy of itself, through
// the engine's document operations. Prints the time of the import, the
// translation and the save, the size of what was saved and the peak memory.
//
//   documents_bench_LargePackage [megabytes of pictures] [program folder]
//
// The pictures default to 200 MB, the program folder to the build's own.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/Str16.h"
#include "documents/MdfConvertFile.h"
#include "documents/bench/BenchEngine.h"
#include "engine/TransEngine.h"

namespace fs = std::filesystem;
using bench::CBenchEngine;
using bench::Now;

namespace {

// The CRC-32 that zip readers check each part against. The table is built once, on the first call,
// and holds for each byte value the result of its eight single-bit steps; the sum then takes a
// whole byte per lookup. It starts from all ones and is inverted at the end, so an empty string
// gives 0.
uint32_t Crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends the low `bytes` bytes of v, lowest first, as zip stores its numbers: 0x04034b50 in 4
// bytes becomes 50 4B 03 04. Higher bytes are dropped without notice, so 65536 in 2 bytes becomes
// 00 00. `bytes` must not exceed 4, the width of v.
void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// A zip archive of stored parts, written to a file as the parts come.
class CStoredZip {
public:
    // A file that cannot be opened is not reported here; the stream keeps its failed state and
    // Finish answers false.
    explicit CStoredZip(const std::string& path) : m_file(path, std::ios::binary) {}
    // Writes the part's header, name and bytes to the file at once and keeps only its directory
    // record in memory, so the caller may reuse `data` afterwards.
    void Add(const std::string& name, const std::string& data) {
        const uint32_t crc = Crc32(data);
        std::string local;
        Put(local, 0x04034b50, 4);
        Put(local, 20, 2);
        Put(local, 0, 2);
        Put(local, 0, 2);  // stored
        Put(local, 0, 4);  // time and date
        Put(local, crc, 4);
        // The packed and the plain size, equal because the part is stored as it is.
        Put(local, static_cast<uint32_t>(data.size()), 4);
        Put(local, static_cast<uint32_t>(data.size()), 4);
        Put(local, static_cast<uint32_t>(name.size()), 2);
        Put(local, 0, 2);
        local += name;
        Put(m_central, 0x02014b50, 4);
        Put(m_central, 20, 2);
        Put(m_central, 20, 2);
        Put(m_central, 0, 2);
        Put(m_central, 0, 2);
        Put(m_central, 0, 4);
        Put(m_central, crc, 4);
        Put(m_central, static_cast<uint32_t>(data.size()), 4);
        Put(m_central, static_cast<uint32_t>(data.size()), 4);
        Put(m_central, static_cast<uint32_t>(name.size()), 2);
        Put(m_central, 0, 2);
        Put(m_central, 0, 2);
        Put(m_central, 0, 2);
        Put(m_central, 0, 2);
        Put(m_central, 0, 4);
        // Where this part's local header starts. It must be taken before m_offset moves past the
        // part below.
        Put(m_central, m_offset, 4);
        m_central += name;
        m_file.write(local.data(), static_cast<std::streamsize>(local.size()));
        m_file.write(data.data(), static_cast<std::streamsize>(data.size()));
        // The local header is 30 bytes and the name, so "[Content_Types].xml" with its 19 letters
        // puts the second part at 49 plus the first one's size. Offsets have 32 bits, which keeps
        // the archive under 4 GB.
        m_offset += static_cast<uint32_t>(local.size() + data.size());
        ++m_count;
    }
    // Writes the directory and the end record that leads a reader to it; call it once, after the
    // last Add. The stream's failed state stays set, so the one answer covers the opening, the
    // writes and the close.
    bool Finish() {
        std::string end;
        Put(end, 0x06054b50, 4);
        Put(end, 0, 4);
        Put(end, m_count, 2);
        Put(end, m_count, 2);
        Put(end, static_cast<uint32_t>(m_central.size()), 4);
        // With every part written, m_offset is the place where the directory starts.
        Put(end, m_offset, 4);
        Put(end, 0, 2);
        m_file.write(m_central.data(), static_cast<std::streamsize>(m_central.size()));
        m_file.write(end.data(), static_cast<std::streamsize>(end.size()));
        m_file.close();
        return static_cast<bool>(m_file);
    }

private:
    std::ofstream m_file;
    // The directory records gathered by Add, held until Finish because they stand after all the
    // parts.
    std::string m_central;
    uint32_t m_offset = 0;
    uint32_t m_count = 0;
};

const char* const kSentences[] = {
    "The house is small and the garden is green.",
    "We will send the report to the committee next week.",
    "The pictures show the river in the spring.",
    "Our members planted new trees along the road.",
};

// A Word file of `pictures` parts of 4 MB of random bytes (as incompressible
// as photographs), each of a paragraph of text with its own picture part.
bool MakeDocx(const std::string& path, int pictures) {
    const std::string ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + ns + "><w:body>";
    std::string rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < pictures; ++i) {
        body += "<w:p><w:r><w:t>";
        // The four sentences repeat, so the fifth paragraph has the first one again.
        body += kSentences[i % std::size(kSentences)];
        body += "</w:t></w:r></w:p>";
        // The target is relative to the folder of the document part: "media/image1.jpeg" is the
        // part "word/media/image1.jpeg" added below, and the two names must stay in step.
        rels += "<Relationship Id=\"rIdImage" + std::to_string(i + 1) + "\" Type=\"" + rel +
                "/image\" Target=\"media/image" + std::to_string(i + 1) + ".jpeg\"/>";
    }
    body += "</w:body></w:document>";
    rels += "</Relationships>";
    CStoredZip zip(path);
    // The jpeg default gives every picture part its type, so this text does not grow with their
    // number.
    zip.Add("[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
            "ContentType=\"application/xml\"/><Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/><Override "
            "PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    zip.Add("_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                           "Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"word/document.xml\"/>"
                           "</Relationships>");
    zip.Add("word/document.xml", body);
    zip.Add("word/_rels/document.xml.rels", rels);
    // A fixed seed gives the same pictures in every run, so that runs can be compared.
    std::mt19937_64 random(86);
    // One buffer of 4,194,304 bytes, filled anew for each picture, so the whole package is never
    // held in memory.
    std::string picture(4u << 20, '\0');
    for (int i = 0; i < pictures; ++i) {
        // Each draw fills eight bytes; the size is a multiple of eight, so no byte is left over.
        for (size_t at = 0; at + 8 <= picture.size(); at += 8) {
            const uint64_t v = random();
            for (int k = 0; k < 8; ++k) picture[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
        }
        zip.Add("word/media/image" + std::to_string(i + 1) + ".jpeg", picture);
    }
    return zip.Finish();
}

} // namespace

int main(int argc, char** argv) {
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string program = argc > 2 ? argv[2] : QZ_PROGRAM_DIR;
    // Four megabytes a picture: 200 gives 50 and 10 gives 2. An argument below 4, or one that atoi
    // reads as 0, still gives one picture.
    const int pictures = std::max(1, megabytes / 4);
    const fs::path dir = fs::temp_directory_path() / ("qz-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string source = (dir / "pictures.docx").string();
    const std::string target = (dir / "pictures-es.docx").string();
    if (!MakeDocx(source, pictures)) {
        std::fprintf(stderr, "cannot write %s\n", source.c_str());
        // Each return after the folder is made removes it first, as the package in it is large.
        fs::remove_all(dir);
        return 1;
    }
    SetMdfConvertLibraryForTest((fs::path(program) / kMdfConvertLibrary).string());

    CBenchEngine engine;
    engine.LoadFor(CStringDyn((fs::path(program) / "qzpro").string().c_str()));
    const int32_t pair = engine.FindPair(9, 10);
    if (pair < 0) {
        std::fprintf(stderr, "English to Spanish is not loaded from %s\n", program.c_str());
        fs::remove_all(dir);
        return 1;
    }
    const int32_t session = engine.OpenSession();
    engine.SelectPair(session, pair);

    (void)engine.StartDocumentConvert(session, CStr16(source.c_str()), CStr16(target.c_str()));
    double import = 0, translate = 0, save = 0;
    int32_t answer = 0;
    // Calls the engine until it answers 100 for done or -1 for failed. The first call counts as
    // the import, the last as the save and those between as translation.
    for (int steps = 0; answer != 100 && answer != -1; ++steps) {
        const double t0 = Now();
        answer = engine.DocumentConvert(session);
        const double dt = Now() - t0;
        if (steps == 0) import += dt;
        else if (answer == 100 || answer == -1) save += dt;
        else translate += dt;
    }
    int status = 0;
    if (answer != 100) {
        std::printf("failed, error %d\n", engine.TakeError(session));
        status = 1;
    } else {
        // With an error code, file_size does not throw when the target cannot be measured, and the
        // run still gets to its clean-up.
        std::error_code ec;
        std::printf("%.1f MB .docx: import %.2f s, translate %.2f s, save %.2f s; saved %.1f MB\n",
                    static_cast<double>(fs::file_size(source)) / 1048576.0, import, translate, save,
                    static_cast<double>(fs::file_size(target, ec)) / 1048576.0);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The peak of the whole process, the making of the package included.
    std::printf("peak memory %.1f MB\n", usage.ru_maxrss / 1024.0);
    fs::remove_all(dir);
    return status;
}
