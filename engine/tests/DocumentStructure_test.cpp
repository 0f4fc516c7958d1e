// Documents made by LibreOffice and pandoc (tests/data/structure, with the
// script that made them), translated from English into Spanish by the
// engine loaded from the build's program folder and written back in their
// own format, then read by real office software: pandoc reads source and
// output directly where it reads the format well, and LibreOffice converts
// both into Word files in one run, which pandoc reads. The structure counts
// (headings by level, list items, table rows and cells, links with their
// targets, pictures, footnotes) of the output equal the source's, or differ
// only in what the conversion reported as kept only as text. Without pandoc
// or LibreOffice the test is skipped and says so.
//
// QZ_STRUCTURE_DOCS (paths separated by ':') adds documents of one's own:
// their table is printed, nothing is asserted about them.
#include "engine/TransEngine.h"

#include "documents/DocStructure.h"
#include "documents/MdfConvertFile.h"
#include "engine/tests/ProgramFolderEngine.h"
#include "platform/os/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether a program is on the search path.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool RunTool(const std::vector<std::string>& argv) {
    const pid_t pid = os::StartProcess(argv);
    return pid >= 0 && os::WaitProcess(pid) == 0;
}

// A JSON value, as much of JSON as pandoc writes.
struct TJson {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    std::string text;
    std::vector<TJson> items;
    std::vector<std::pair<std::string, TJson>> members;

    const TJson* Member(const std::string& name) const {
        for (const auto& [key, value] : members) {
            if (key == name) return &value;
        }
        return nullptr;
    }
    const TJson& At(size_t i) const {
        static const TJson none;
        return i < items.size() ? items[i] : none;
    }
};

class CJsonParser {
public:
    explicit CJsonParser(const std::string& s) : m_s(s) {}

    bool Parse(TJson& out) { return Value(out, 0) && (Blank(), m_pos == m_s.size()); }

private:
    void Blank() {
        while (m_pos < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_pos]))) ++m_pos;
    }

    bool String(std::string& out) {
        if (m_s[m_pos] != '"') return false;
        ++m_pos;
        while (m_pos < m_s.size() && m_s[m_pos] != '"') {
            char c = m_s[m_pos++];
            if (c == '\\' && m_pos < m_s.size()) {
                c = m_s[m_pos++];
                if (c == 'u') {
                    // Characters beyond ASCII only matter as themselves.
                    out += "?";
                    m_pos += 4;
                    continue;
                }
                if (c == 'n') c = '\n';
                if (c == 't') c = '\t';
            }
            out += c;
        }
        return m_pos++ < m_s.size();
    }

    bool Value(TJson& out, int depth) {
        Blank();
        if (m_pos >= m_s.size() || depth > 400) return false;
        const char c = m_s[m_pos];
        if (c == '"') {
            out.kind = TJson::Kind::String;
            return String(out.text);
        }
        if (c == '[' || c == '{') {
            const bool object = c == '{';
            out.kind = object ? TJson::Kind::Object : TJson::Kind::Array;
            ++m_pos;
            Blank();
            if (m_pos < m_s.size() && m_s[m_pos] == (object ? '}' : ']')) {
                ++m_pos;
                return true;
            }
            for (;;) {
                TJson item;
                std::string key;
                if (object) {
                    Blank();
                    if (!String(key)) return false;
                    Blank();
                    if (m_pos >= m_s.size() || m_s[m_pos++] != ':') return false;
                }
                if (!Value(item, depth + 1)) return false;
                if (object) out.members.emplace_back(key, std::move(item));
                else out.items.push_back(std::move(item));
                Blank();
                if (m_pos >= m_s.size()) return false;
                const char next = m_s[m_pos++];
                if (next == (object ? '}' : ']')) return true;
                if (next != ',') return false;
            }
        }
        const size_t start = m_pos;
        while (m_pos < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == '-' ||
                                      m_s[m_pos] == '.' || m_s[m_pos] == '+'))
            ++m_pos;
        out.text = m_s.substr(start, m_pos - start);
        out.kind = out.text == "null" ? TJson::Kind::Null
                   : (out.text == "true" || out.text == "false") ? TJson::Kind::Bool
                                                                  : TJson::Kind::Number;
        return m_pos > start;
    }

    const std::string& m_s;
    size_t m_pos = 0;
};

// The structure counts of a document as pandoc reads it.
struct TCounts {
    std::map<std::string, int> n;  // "h1", "bullet items", "rows", ...
    std::multiset<std::string> links;

    std::string Text() const {
        std::string out;
        for (const auto& [key, value] : n) out += key + " " + std::to_string(value) + ", ";
        out += "links " + std::to_string(links.size());
        return out;
    }
};

void Count(const TJson& v, TCounts& c) {
    if (v.kind == TJson::Kind::Array) {
        for (const TJson& item : v.items) Count(item, c);
        return;
    }
    if (v.kind != TJson::Kind::Object) return;
    const TJson* t = v.Member("t");
    const TJson* content = v.Member("c");
    if (t && content) {
        const std::string& kind = t->text;
        if (kind == "Header") {
            ++c.n["h" + content->At(0).text];
        } else if (kind == "BulletList") {
            c.n["bullet items"] += static_cast<int>(content->items.size());
        } else if (kind == "OrderedList") {
            c.n["numbered items"] += static_cast<int>(content->At(1).items.size());
        } else if (kind == "Table") {
            // [attr, caption, column specs, head, bodies, foot]
            std::vector<const TJson*> rows;
            for (const TJson& r : content->At(3).At(1).items) rows.push_back(&r);
            for (const TJson& body : content->At(4).items) {
                for (const TJson& r : body.At(2).items) rows.push_back(&r);
                for (const TJson& r : body.At(3).items) rows.push_back(&r);
            }
            for (const TJson& r : content->At(5).At(1).items) rows.push_back(&r);
            c.n["rows"] += static_cast<int>(rows.size());
            for (const TJson* r : rows) c.n["cells"] += static_cast<int>(r->At(1).items.size());
        } else if (kind == "Link") {
            c.links.insert(content->At(2).At(0).text);
        } else if (kind == "Image") {
            ++c.n["pictures"];
        } else if (kind == "Note") {
            ++c.n["footnotes"];
        }
    }
    for (const auto& [key, value] : v.members) Count(value, c);
}

// The structure bit a count belongs to.
uint16_t BitOf(const std::string& key) {
    if (key[0] == 'h') return kStructHeadings;
    if (key.find("items") != std::string::npos) return kStructLists;
    if (key == "rows" || key == "cells") return kStructTables;
    if (key == "pictures") return kStructPictures;
    if (key == "footnotes") return kStructFootnotes;
    return 0;
}

struct TFixture {
    const char* file;
    // pandoc reads the format well enough to count it directly.
    bool pandocReads;
};

const TFixture kFixtures[] = {
    {"sample-pandoc.html", true}, {"sample-pandoc.odt", true}, {"sample-pandoc.docx", true},
    {"sample-lo.docx", true},     {"sample-lo.odt", true},     {"sample-lo.rtf", false},
};

class DocumentStructureTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"pandoc", "soffice"}) {
            if (!OnPath(tool)) GTEST_SKIP() << "SKIPPED: " << tool << " is not installed";
        }
        SetMdfConvertLibraryForTest((fs::path(QZ_PROGRAM_DIR) / kMdfConvertLibrary).string());
        m_engine = std::make_unique<qztest::CProgramFolderEngine>();
        const int32_t pair = m_engine->FindPair(qztest::kEnglishId, qztest::kSpanishId);
        ASSERT_GE(pair, 0);
        m_session = m_engine->OpenSession();
        m_engine->SelectPair(m_session, pair);
    }
    void TearDown() override {
        if (m_engine) m_engine->CloseSession(m_session);
        m_engine.reset();
        SetMdfConvertLibraryForTest("");
    }

    std::string Path(const std::string& name) const { return (fs::path(m_dir.Path()) / name).string(); }

    // Import, translate and export through the engine; the structure the
    // conversion reported as kept only as text.
    uint16_t Translate(const std::string& source, const std::string& target) {
        EXPECT_EQ(m_engine->StartDocumentConvert(m_session, CStr16(source.c_str()), CStr16(target.c_str())), 0);
        int32_t answer = 0;
        for (int step = 0; step < 100000 && answer != 100 && answer != -1; ++step)
            answer = m_engine->DocumentConvert(m_session);
        EXPECT_EQ(answer, 100) << source << ": error " << m_engine->TakeError(m_session);
        const uint16_t simplified = m_engine->SimplifiedConversion(m_session);
        (void)m_engine->EndDocumentConvert(m_session);
        return simplified;
    }

    TCounts PandocCounts(const std::string& file) {
        const std::string json = file + ".json";
        EXPECT_TRUE(RunTool({"pandoc", file, "-t", "json", "-o", json})) << file;
        TJson doc;
        EXPECT_TRUE(CJsonParser(ReadAll(json)).Parse(doc)) << json;
        TCounts counts;
        if (const TJson* blocks = doc.Member("blocks")) Count(*blocks, counts);
        return counts;
    }

    // Every source and output converted into a Word file by LibreOffice, in
    // one run with a profile of the test's own.
    bool ConvertAllWithLibreOffice(const std::vector<std::string>& files) {
        std::vector<std::string> argv = {"soffice", "--headless",
                                         "-env:UserInstallation=file://" + Path("lo-profile"), "--convert-to",
                                         "docx:MS Word 2007 XML", "--outdir", Path("lo")};
        argv.insert(argv.end(), files.begin(), files.end());
        return RunTool(argv);
    }

    static std::string LoPath(const std::string& dir, const std::string& file) {
        return (fs::path(dir) / "lo" / fs::path(file).stem()).string() + ".docx";
    }

    qztest::ScratchDir m_dir;
    std::unique_ptr<qztest::CProgramFolderEngine> m_engine;
    int32_t m_session = -1;
};

// Compares two counts; every kind that differs must be one reported as
// simplified. Answers the line of the table.
std::string Compare(const std::string& what, const TCounts& source, const TCounts& output, uint16_t reported,
                    bool assert) {
    std::set<std::string> keys;
    for (const auto& [key, value] : source.n) keys.insert(key);
    for (const auto& [key, value] : output.n) keys.insert(key);
    if (assert) {
        for (const std::string& key : keys) {
            const auto s = source.n.find(key);
            const auto o = output.n.find(key);
            const int a = s == source.n.end() ? 0 : s->second;
            const int b = o == output.n.end() ? 0 : o->second;
            if (a != b) {
                EXPECT_TRUE(reported & BitOf(key)) << what << ": " << key << " " << a << " -> " << b;
            }
        }
        if (source.links != output.links) {
            EXPECT_TRUE(reported & kStructLinks) << what << ": links differ";
        }
    }
    return what + "\n    source: " + source.Text() + "\n    output: " + output.Text() + "\n";
}

TEST_F(DocumentStructureTest, TranslatedDocumentsKeepTheirStructure) {
    struct TRun {
        std::string name, source, output;
        bool pandocReads, assert;
        uint16_t reported;
    };
    std::vector<TRun> runs;
    for (const TFixture& f : kFixtures) {
        TRun r{f.file, Path(std::string("src-") + f.file), Path(std::string("out-") + f.file), f.pandocReads, true, 0};
        fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/structure/" + f.file, r.source);
        runs.push_back(r);
    }
    if (const char* extra = std::getenv("QZ_STRUCTURE_DOCS")) {
        std::stringstream list(extra);
        int n = 0;
        for (std::string file; std::getline(list, file, ':');) {
            if (file.empty()) continue;
            const std::string name = "own" + std::to_string(++n) + "-" + fs::path(file).filename().string();
            const std::string ext = fs::path(file).extension().string();
            TRun r{file, Path("src-" + name), Path("out-" + name), ext != ".rtf", false, 0};
            fs::copy_file(file, r.source);
            runs.push_back(r);
        }
    }
    std::vector<std::string> all;
    for (TRun& r : runs) {
        r.reported = Translate(r.source, r.output);
        // These documents hold nothing the library keeps only as text; they
        // come out in Spanish, accented letters and code as they were.
        if (r.assert) {
            EXPECT_EQ(r.reported, 0) << r.name;
            const std::string mdf = r.output + ".mdf";
            ASSERT_EQ(MdfConvertFile(r.output.c_str(), mdf.c_str()), 0) << r.name;
            const std::string text = ReadAll(mdf);
            fs::remove(mdf);
            for (const char* expected : {"Casa roja", "Peque\xF1o", "apt-get install foo", "https://fsf.org/"})
                EXPECT_NE(text.find(expected), std::string::npos) << r.name << ": " << expected << "\n" << text;
        }
        all.push_back(r.source);
        all.push_back(r.output);
    }
    ASSERT_TRUE(ConvertAllWithLibreOffice(all));

    std::string table;
    for (const TRun& r : runs) {
        if (r.pandocReads)
            table += Compare(r.name + " (pandoc)", PandocCounts(r.source), PandocCounts(r.output), r.reported, r.assert);
        table += Compare(r.name + " (LibreOffice, then pandoc)", PandocCounts(LoPath(m_dir.Path(), r.source)),
                         PandocCounts(LoPath(m_dir.Path(), r.output)), r.reported, r.assert);
    }
    std::printf("%s", table.c_str());
}

}  // namespace
