#include "platform/convert/tests/ConvertTestSupport.h"

#include "platform/convert/ZipArchive.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace convtest {

using mdfconv::Document;
using mdfconv::Format;
using mdfconv::Paragraph;

std::string Describe(const Document& doc) {
    std::string out = "name=" + doc.name + "\n";
    for (const Paragraph& p : doc.paragraphs) {
        out += "P:";
        for (const mdfconv::Run& r : p.runs) {
            out += "[";
            if (r.format.bold) out += "b";
            if (r.format.italic) out += "i";
            if (r.format.underline) out += "u";
            if (!r.format.face.empty()) out += " " + r.format.face;
            if (r.format.halfPoints) out += " " + std::to_string(r.format.halfPoints);
            out += "]";
            for (char c : r.text) {
                if (c == '\n') out += "\\n";
                else if (c == '\t') out += "\\t";
                else out += c;
            }
        }
        out += "\n";
    }
    return out;
}

Format Fmt(const char* flags, const char* face, int halfPoints) {
    Format f;
    for (const char* p = flags; *p; ++p) {
        if (*p == 'b') f.bold = true;
        if (*p == 'i') f.italic = true;
        if (*p == 'u') f.underline = true;
    }
    f.face = face;
    f.halfPoints = halfPoints;
    return f;
}

Document SampleDocument() {
    Document doc;
    doc.name = "Caf\xE9 report \x96 draft";
    Paragraph p1;
    p1.Append(Fmt(""), "Plain start, ");
    p1.Append(Fmt("b"), "bold");
    p1.Append(Fmt(""), " and ");
    p1.Append(Fmt("i"), "italic");
    p1.Append(Fmt(""), " and ");
    p1.Append(Fmt("u"), "underlined");
    p1.Append(Fmt(""), " and ");
    p1.Append(Fmt("biu"), "all three");
    p1.Append(Fmt(""), ".");
    doc.paragraphs.push_back(p1);
    Paragraph p2;
    p2.Append(Fmt("", "Courier New", 20), "Courier ten");
    p2.Append(Fmt(""), " then ");
    p2.Append(Fmt("b", "Times New Roman", 33), "Times sixteen and a half");
    p2.Append(Fmt("", "Verdana", 48), " big");
    doc.paragraphs.push_back(p2);
    doc.paragraphs.emplace_back();  // empty
    Paragraph p3;
    p3.Append(Fmt(""), "C\xF4te d'Azur \x93quoted\x94 \x91single\x92 \x85 \x80 5 \xBD \xDF\xFC\xF1");
    doc.paragraphs.push_back(p3);
    Paragraph p4;
    p4.Append(Fmt(""), "a < b > c \\ d & e \"f\" {g}");
    doc.paragraphs.push_back(p4);
    Paragraph p5;
    p5.Append(Fmt(""), "Col1\tCol2");
    p5.Append(Fmt("i"), "\nnext line");
    doc.paragraphs.push_back(p5);
    return doc;
}

std::string Zip(std::initializer_list<std::pair<const char*, std::string>> parts) {
    mdfconv::ZipWriter zip;
    for (const auto& [name, data] : parts) zip.Add(name, data);
    std::string out;
    if (zip.Finish(out) != 0) out.clear();
    return out;
}

std::string FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += n + ";";
    return out;
}

}  // namespace convtest
