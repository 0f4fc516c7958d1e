/*
 * Counts the structure of a document through outside programs and tells where two documents
 * differ. PandocStructure lets pandoc write JSON, CJsonParser reads that into a tree of TJson
 * values, and Count walks the tree and fills a TStructureCounts. CompareStructure then sets the
 * counts of a source against those of an output and forgives the differences that were reported.
 * Files can first go through ConvertWithLibreOffice, and LibreOfficeWordFile gives the path where
 * each result is expected.
 */
#include "documents/tests/StructureCounts.h"

#include "documents/DocStructure.h"
#include "platform/os/Process.h"
#include "platform/os/tests/ScratchDir.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

// Tries each directory of PATH in turn; an unset PATH counts as an empty one and gives false.
// Empty entries are skipped, though a shell would take them as the current directory.
bool ToolOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// A negative pid means the program did not start, and the test for it comes first so that such a
// pid is not waited for.
bool RunTool(const std::vector<std::string>& argv) {
    const pid_t pid = os::StartProcess(argv);
    return pid >= 0 && os::WaitProcess(pid) == 0;
}

std::string ArchiveProblems(const std::string& file) {
    std::string report;
    // Error messages are sent into the same pipe, so the report holds them together with the
    // normal output.
    FILE* pipe = popen(("unzip -t '" + file + "' 2>&1").c_str(), "r");
    if (!pipe) return "unzip did not start";
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) report.append(buffer, n);
    // The pipe is read to its end before this, so unzip is not cut off while writing. An archive
    // counts as whole only with status 0, no "mismatch" in the report and the closing "No errors
    // detected".
    const int status = pclose(pipe);
    // unzip says a warning (such as headers that disagree) with status 1.
    const bool whole = status == 0 && report.find("mismatch") == std::string::npos &&
                       report.find("No errors detected") != std::string::npos;
    return whole ? std::string() : report;
}

namespace {

// A JSON value, as much of JSON as pandoc writes.
struct TJson {
    // The kind says which field counts: items for an array, members for an object, and text for
    // the rest. Numbers stay as their written text.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    std::string text;
    std::vector<TJson> items;
    std::vector<std::pair<std::string, TJson>> members;

    // Null when there is no such member, which includes values that are not objects, as their
    // member list is empty. Of duplicate names the first one wins.
    const TJson* Member(const std::string& name) const {
        for (const auto& [key, value] : members) {
            if (key == name) return &value;
        }
        return nullptr;
    }
    // An index past the end gives a shared Null value instead of failing, so a chain such as
    // At(3).At(1).items ends in an empty list when the tree has another shape. The value is static
    // so that the reference outlives the call.
    const TJson& At(size_t i) const {
        static const TJson none;
        return i < items.size() ? items[i] : none;
    }
};

// A recursive descent parser with one cursor, m_pos, that its methods move forward and do not move
// back. After a false answer the cursor and the output are left half done, so the parse has to be
// given up.
class CJsonParser {
public:
    explicit CJsonParser(const std::string& s) : m_s(s) {}

    // Blanks may follow the value, but other text after it makes the parse fail.
    bool Parse(TJson& out) { return Value(out, 0) && (Blank(), m_pos == m_s.size()); }

private:
    void Blank() {
        while (m_pos < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_pos]))) ++m_pos;
    }

    bool String(std::string& out) {
        // At the end of the text this reads the string's terminating null, so a missing key fails
        // here without a length check.
        if (m_s[m_pos] != '"') return false;
        ++m_pos;
        while (m_pos < m_s.size() && m_s[m_pos] != '"') {
            char c = m_s[m_pos++];
            if (c == '\\' && m_pos < m_s.size()) {
                c = m_s[m_pos++];
                if (c == 'u') {
                    // Characters beyond ASCII only matter as themselves.
                    out += "?";
                    // Skips the four hex digits. In a text that is cut short this can pass the
                    // end, which the loop condition and the last test of the method both catch.
                    m_pos += 4;
                    continue;
                }
                // An escaped quote, backslash or slash stands for itself and needs no case here.
                if (c == 'n') c = '\n';
                if (c == 't') c = '\t';
            }
            out += c;
        }
        // True only when the loop stopped at a closing quote, which is stepped over.
        return m_pos++ < m_s.size();
    }

    bool Value(TJson& out, int depth) {
        Blank();
        // The outermost value has depth 0, so 401 nested levels still pass; the limit keeps the
        // recursion from using up the stack.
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
            // An empty array or object has to be caught here, because the loop below expects an
            // item first. That is also why "[1,]" fails: after the comma, Value finds no item at
            // the bracket.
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
        // What is left is taken as one run of letters, digits, signs and dots, so "-1.5e+3" is
        // read whole. The run is not checked: a word other than null, true or false passes as a
        // number. An empty run, as at a stray bracket, is a failure.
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

    // Only a reference, so the text must outlive the parser. In PandocStructure both last until
    // the end of the same expression.
    const std::string& m_s;
    size_t m_pos = 0;
};

// The text of a list of pandoc's inline elements: strings, and a blank
// for each kind of space.
std::string InlineText(const TJson& inlines) {
    std::string out;
    for (const TJson& item : inlines.items) {
        // Pandoc writes an element as an object with its type in "t" and its content in "c"; a
        // Space has no content.
        const TJson* t = item.Member("t");
        const TJson* content = item.Member("c");
        if (!t) continue;
        if (t->text == "Str" && content) out += content->text;
        else if (t->text == "Space" || t->text == "SoftBreak" || t->text == "LineBreak") out += " ";
        else if (t->text == "Code" && content) out += content->At(1).text;
        else if (content && content->kind == TJson::Kind::Array) {
            // Emphasis and the like hold their inlines last.
            const TJson& last = content->items.empty() ? *content : content->items.back();
            // Emph holds its inlines directly, so its last item is an object and the whole content
            // is walked. Span holds attributes and then a list, so its last item is the list to
            // walk.
            out += InlineText(last.kind == TJson::Kind::Array ? last : *content);
        }
    }
    return out;
}

// Adds to the counts already there and goes down into every array and object, so nested structure
// counts too: a bullet list of two items, one of them holding a list of three, gives five.
void Count(const TJson& v, TStructureCounts& c) {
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
            // The level comes first in the content, so level 2 gives the key "h2".
            ++c.n["h" + content->At(0).text];
        } else if (kind == "BulletList") {
            c.n["bullet items"] += static_cast<int>(content->items.size());
        } else if (kind == "OrderedList") {
            // The numbering attributes come first, the items second.
            c.n["numbered items"] += static_cast<int>(content->At(1).items.size());
        } else if (kind == "Table") {
            // [attr, caption, column widths and alignments, head, bodies, foot]
            std::vector<const TJson*> rows;
            for (const TJson& r : content->At(3).At(1).items) rows.push_back(&r);
            for (const TJson& body : content->At(4).items) {
                // A table body has header rows of its own at 2 and its ordinary rows at 3; both
                // count.
                for (const TJson& r : body.At(2).items) rows.push_back(&r);
                for (const TJson& r : body.At(3).items) rows.push_back(&r);
            }
            for (const TJson& r : content->At(5).At(1).items) rows.push_back(&r);
            c.n["rows"] += static_cast<int>(rows.size());
            // A row holds its attributes and then its cells. A merged cell is one entry, whatever
            // it spans.
            for (const TJson* r : rows) c.n["cells"] += static_cast<int>(r->At(1).items.size());
        } else if (kind == "Link") {
            // A link whose text is its address keeps that text whole.
            const std::string& target = content->At(2).At(0).text;
            const std::string text = InlineText(content->At(1));
            const bool own = text == target || "mailto:" + text == target;
            // The mark is part of the stored string, so a link that keeps its target but gains or
            // loses its own address as text shows up as a difference.
            c.links.insert(own ? target + " (its own text)" : target);
        } else if (kind == "Superscript") {
            ++c.n["superscripts"];
        } else if (kind == "Subscript") {
            ++c.n["subscripts"];
        } else if (kind == "Image") {
            ++c.n["pictures"];
        } else if (kind == "Note") {
            ++c.n["footnotes"];
        }
    }
    // Runs for counted elements as well, since a list item or a table cell may hold further lists,
    // links or pictures.
    for (const auto& [key, value] : v.members) Count(value, c);
}

// The structure bit a count belongs to.
uint16_t BitOf(const std::string& key) {
    if (key[0] == 'h') return kStructHeadings;
    if (key.find("items") != std::string::npos) return kStructLists;
    if (key == "rows" || key == "cells") return kStructTables;
    if (key == "pictures") return kStructPictures;
    if (key == "footnotes") return kStructFootnotes;
    // Superscripts and subscripts have no bit, so a difference in them is always a problem,
    // whatever was reported.
    return 0;
}

} // namespace

std::string TStructureCounts::Text() const {
    std::string out;
    for (const auto& [key, value] : n) out += key + " " + std::to_string(value) + ", ";
    out += "links " + std::to_string(links.size());
    return out;
}

bool PandocStructure(const std::string& file, TStructureCounts& counts) {
    // Cleared first, so a failed run does not leave the counts of an earlier file.
    counts = TStructureCounts();
    const std::string json = file + ".json";
    if (!RunTool({"pandoc", file, "-t", "json", "-o", json})) return false;
    TJson doc;
    if (!CJsonParser(qztest::ScratchDir::Read(json)).Parse(doc)) return false;
    // Only the body is counted, not the metadata beside it.
    if (const TJson* blocks = doc.Member("blocks")) Count(*blocks, counts);
    return true;
}

bool ConvertWithLibreOffice(const std::string& profileDir, const std::string& outDir,
                            const std::vector<std::string>& files) {
    std::vector<std::string> argv = {"soffice", "--headless", "-env:UserInstallation=file://" + profileDir,
                                     "--convert-to", "docx:MS Word 2007 XML", "--outdir", outDir};
    argv.insert(argv.end(), files.begin(), files.end());
    return RunTool(argv);
}

std::string LibreOfficeWordFile(const std::string& outDir, const std::string& file) {
    // Files of one run need different stems: a.odt and a.rtf would both become a.docx.
    return (fs::path(outDir) / fs::path(file).stem()).string() + ".docx";
}

std::string CompareStructure(const std::string& what, const TStructureCounts& source,
                             const TStructureCounts& output, std::uint16_t reported,
                             std::vector<std::string>& problems) {
    // The keys of both sides are joined, so a kind found on one side only is compared with 0.
    std::set<std::string> keys;
    for (const auto& [key, value] : source.n) keys.insert(key);
    for (const auto& [key, value] : output.n) keys.insert(key);
    for (const std::string& key : keys) {
        const auto s = source.n.find(key);
        const auto o = output.n.find(key);
        const int a = s == source.n.end() ? 0 : s->second;
        const int b = o == output.n.end() ? 0 : o->second;
        // One bit excuses all keys that map to it: with headings reported, neither h1 nor h2 is a
        // problem. Without it, 3 against 2 adds "h1 3 -> 2".
        if (a != b && !(reported & BitOf(key)))
            problems.push_back(what + ": " + key + " " + std::to_string(a) + " -> " + std::to_string(b));
    }
    if (source.links != output.links && !(reported & kStructLinks)) problems.push_back(what + ": the links differ");
    return what + "\n    source: " + source.Text() + "\n    output: " + output.Text() + "\n";
}
