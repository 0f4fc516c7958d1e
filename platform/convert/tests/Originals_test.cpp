// The original a document is written back into is its own. A project names
// its original by a checksum; a kept copy that is another document's, or a
// file on disk chosen in its place that is, is refused and said in every
// format that writes into its original, and the right file on disk is
// taken whatever the project says of its size. A project without the
// checksum is judged by the texts of the places its source names.
// Paragraphs on a place another took are said and kept.
#include "platform/convert/Checksum.h"
#include "platform/convert/Convert.h"
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/WriteBack.h"
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/MdfTags.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using convtest::TagsOf;
using convtest::WithoutTags;
using convtest::WithPackageOf;
using convtest::WithWrongCount;
using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using mdfconv::Run;
using mdfconv::RunKind;

TEST(Checksum, Sha256OfKnownTexts) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Around the edge of a block, where the length goes into a second.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(mdfconv::Sha256Hex(c.text), c.digest);
    }
    // Every byte value counts.
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    EXPECT_EQ(mdfconv::Sha256Hex(bytes), "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363");
}

// Two documents whose paragraphs are as many and as long, so that the
// places of one (numbers, or a page's byte ranges) name places of the other.
const std::vector<std::string> kOwn = {"The first line.", "A second line.", "Third and last."};
const std::vector<std::string> kOther = {"Otro documento.", "Con mas texto.", "Y nada que ver."};

struct FormatCase {
    FileFormat format;
    const char* extension;
};
const FormatCase kFormats[] = {
    {FileFormat::Docx, "docx"}, {FileFormat::Odt, "odt"}, {FileFormat::Rtf, "rtf"}, {FileFormat::Html, "html"}};

// A document of the format holding one paragraph per text.
std::string Made(FileFormat format, const std::vector<std::string>& texts) {
    std::string body;
    switch (format) {
    case FileFormat::Docx:
        for (const std::string& t : texts) body += "<w:p><w:r><w:t>" + t + "</w:t></w:r></w:p>";
        return convtest::Zip({{"[Content_Types].xml", "<Types/>"},
                              {"word/document.xml",
                               "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                               "<w:body>" + body + "</w:body></w:document>"}});
    case FileFormat::Odt:
        for (const std::string& t : texts) body += "<text:p>" + t + "</text:p>";
        return convtest::Zip(
            {{"mimetype", "application/vnd.oasis.opendocument.text"},
             {"content.xml", "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>" +
                                 body + "</office:text></office:body></office:document-content>"}});
    case FileFormat::Rtf:
        for (const std::string& t : texts) body += "\\pard " + t + "\\par\n";
        return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n" + body + "}";
    case FileFormat::Html:
        for (const std::string& t : texts) body += "<p>" + t + "</p>\n";
        return "<!DOCTYPE html>\n<html><body>\n" + body + "</body></html>\n";
    default: break;
    }
    return {};
}

// The MDF text marked as the source's own text.
std::string AsSource(std::string mdf) { return mdf.insert(mdf.find('>') + 1, "<dT0>"); }

// The document of an MDF text with the text of each paragraph in capitals,
// as the tests' stand-in translation makes it, naming its language.
std::string Translated(const std::string& mdf) {
    Document doc;
    EXPECT_EQ(mdfconv::ReadMdf(mdf, doc), MDF_OK);
    for (Paragraph& p : doc.paragraphs)
        for (Run& r : p.runs)
            if (r.kind == RunKind::Text)
                for (char& c : r.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    doc.language = "es";
    return mdfconv::WriteMdf(doc);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The text of a written file, its paragraphs after one another.
std::string TextOf(FileFormat format, const std::string& bytes) {
    Document doc;
    EXPECT_EQ(mdfconv::ReadDocument(format, bytes, doc), MDF_OK);
    std::string all;
    for (const Paragraph& p : doc.paragraphs) all += p.Text() + "|";
    return all;
}

class OriginalsTest : public ::testing::Test {
protected:
    // Imports a document of the format into an MDF text, as a project is made.
    std::string Imported(const FormatCase& f, const std::string& name, const std::string& bytes) {
        const std::string file = m_dir.Write(name + "." + f.extension, bytes);
        const std::string mdf = m_dir / (name + ".mdf");
        EXPECT_EQ(mdfconv::ConvertFile(file.c_str(), mdf.c_str()), MDF_OK);
        return qztest::ScratchDir::Read(mdf);
    }
    // Exports an MDF text into a file of the format (into the original on
    // disk named `original` when not empty): the library's answer.
    int32_t Export(const FormatCase& f, const std::string& mdf, const std::string& original, int32_t& count) {
        m_dir.Write("export.mdf", mdf);
        std::filesystem::remove(Out(f));
        const std::string path = original.empty() ? std::string() : m_dir / (original + "." + f.extension);
        return mdfconv::ConvertFile((m_dir / "export.mdf").c_str(), Out(f).c_str(), &count,
                                    path.empty() ? nullptr : path.c_str());
    }
    std::string Out(const FormatCase& f) const { return m_dir / (std::string("out.") + f.extension); }

    qztest::ScratchDir m_dir;
};

// Every way a project's original can be another document's, or lost, in
// every format: the save is refused with the code that says which (the
// kept copy damaged: MDF_PACKAGEUNUSABLE; another document:
// MDF_NOTTHEORIGINAL), no file is written, and the right file on disk
// takes the text whatever the project says of its size.
TEST_F(OriginalsTest, AnotherDocumentsOriginalIsRefusedAndTheRightOneTaken) {
    struct Projects {
        std::string source;      // the project's MDF as imported
        std::string translated;  // its translation
        std::string other;       // another document's project
        std::string foreign;     // a project of another format's file
    };
    enum Written { kNone, kTranslation, kSource };
    struct Case {
        const char* what;
        std::function<std::string(const Projects&)> mdf;
        const char* original;  // the file on disk given: "", "own" or "other"
        int32_t code;
        Written written;
    };
    const auto checksumless = [](std::string mdf) { return WithoutTags(mdf, "<dC0"); };
    const Case cases[] = {
        {"whole", [](const Projects& p) { return p.translated; }, "", MDF_OK, kTranslation},
        {"another's original kept",
         [](const Projects& p) { return WithPackageOf(p.translated, p.other); }, "", MDF_PACKAGEUNUSABLE, kNone},
        {"another's original kept, own on disk",
         [](const Projects& p) { return WithPackageOf(p.translated, p.other); }, "own", MDF_OK, kTranslation},
        {"another's original kept, another on disk",
         [](const Projects& p) { return WithPackageOf(p.translated, p.other); }, "other", MDF_NOTTHEORIGINAL, kNone},
        {"another's original kept, no checksum, the source",
         [&](const Projects& p) { return AsSource(checksumless(WithPackageOf(p.source, p.other))); }, "",
         MDF_NOTTHEORIGINAL, kNone},
        {"another's original kept, no checksum, own on disk",
         [&](const Projects& p) { return AsSource(checksumless(WithPackageOf(p.source, p.other))); }, "own",
         MDF_OK, kSource},
        {"no dK line", [](const Projects& p) { return WithoutTags(p.translated, "<dK0"); }, "", MDF_PACKAGEUNUSABLE,
         kNone},
        {"no dK line, own on disk", [](const Projects& p) { return WithoutTags(p.translated, "<dK0"); }, "own", MDF_OK,
         kTranslation},
        {"no dK line, another on disk", [](const Projects& p) { return WithoutTags(p.translated, "<dK0"); }, "other",
         MDF_NOTTHEORIGINAL, kNone},
        {"no dK line, no checksum, another on disk, the source",
         [&](const Projects& p) { return AsSource(checksumless(WithoutTags(p.source, "<dK0"))); }, "other",
         MDF_NOTTHEORIGINAL, kNone},
        {"no dK line, no checksum, own on disk, the source",
         [&](const Projects& p) { return AsSource(checksumless(WithoutTags(p.source, "<dK0"))); }, "own", MDF_OK,
         kSource},
        {"no original at all", [](const Projects& p) { return WithoutTags(WithoutTags(WithoutTags(p.translated, "<dC0"), "<dK0"), "<dk0"); },
         "", MDF_PACKAGEUNUSABLE, kNone},
        {"no original at all, own on disk, the source",
         [](const Projects& p) { return AsSource(WithoutTags(WithoutTags(WithoutTags(p.source, "<dC0"), "<dK0"), "<dk0")); }, "own",
         MDF_OK, kSource},
        {"a wrong count", [](const Projects& p) { return WithWrongCount(p.translated); }, "", MDF_PACKAGEUNUSABLE,
         kNone},
        {"a wrong count, own on disk", [](const Projects& p) { return WithWrongCount(p.translated); }, "own", MDF_OK,
         kTranslation},
        {"a wrong count, no checksum, own on disk, the source",
         [&](const Projects& p) { return AsSource(checksumless(WithWrongCount(p.source))); }, "own", MDF_OK, kSource},
        {"a wrong count, no checksum, another on disk, the source",
         [&](const Projects& p) { return AsSource(checksumless(WithWrongCount(p.source))); }, "other",
         MDF_NOTTHEORIGINAL, kNone},
        // Another format's file under the format's name: never a page of
        // no bytes said to be saved.
        {"another format's file kept, no checksum",
         [&](const Projects& p) { return checksumless(WithPackageOf(p.translated, p.foreign)); }, "",
         MDF_PACKAGEUNUSABLE, kNone},
    };
    for (const FormatCase& f : kFormats) {
        // A file of another format, labelled as this one.
        const FormatCase& foreignFormat = f.format == FileFormat::Rtf ? kFormats[3] : kFormats[2];
        Projects p;
        p.source = Imported(f, "own", Made(f.format, kOwn));
        ASSERT_NE(p.source.find("<dC0s\"sha256\"s\"" + mdfconv::Sha256Hex(Made(f.format, kOwn)) + "\">"),
                  std::string::npos)
            << f.extension;
        p.translated = Translated(p.source);
        p.other = Imported(f, "other", Made(f.format, kOther));
        std::string foreign = Imported(foreignFormat, "foreign", Made(foreignFormat.format, kOwn));
        const std::string label = std::string("<dK0s\"") + foreignFormat.extension + "\"";
        p.foreign = foreign.replace(foreign.find(label), label.size(), std::string("<dK0s\"") + f.extension + "\"");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.extension) + ": " + c.what);
            int32_t count = -1;
            EXPECT_EQ(Export(f, c.mdf(p), c.original, count), c.code);
            EXPECT_EQ(count, 0);
            ASSERT_EQ(std::filesystem::exists(Out(f)), c.code == MDF_OK);
            if (c.code != MDF_OK) continue;
            const std::string text = TextOf(f.format, qztest::ScratchDir::Read(Out(f)));
            for (size_t i = 0; i < kOwn.size(); ++i) {
                EXPECT_NE(text.find(c.written == kTranslation ? Upper(kOwn[i]) : kOwn[i]), std::string::npos) << text;
                EXPECT_EQ(text.find(kOther[i]), std::string::npos) << text;
            }
        }
    }
}

// Two paragraphs on one place, or every paragraph on the first one's: each
// paragraph that names a taken place is written after the one before it,
// nothing of the document is left out, and the export says how many with
// MDF_PARAGRAPHSREPEATED (the report naming them).
TEST_F(OriginalsTest, ParagraphsOnOnePlaceAreSaidAndKept) {
    const struct {
        const char* what;
        std::vector<size_t> onFirst;  // paragraphs given the first one's place
    } cases[] = {
        {"two on one place", {2}},
        {"every one on the same", {1, 2}},
    };
    for (const FormatCase& f : kFormats) {
        const std::string mdf = Translated(Imported(f, "own", Made(f.format, kOwn)));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.extension) + ": " + c.what);
            Document doc;
            ASSERT_EQ(mdfconv::ReadMdf(mdf, doc), MDF_OK);
            ASSERT_EQ(doc.paragraphs.size(), kOwn.size());
            for (size_t i : c.onFirst) doc.paragraphs[i].anchor = doc.paragraphs[0].anchor;
            std::string out;
            mdfconv::WriteBackReport report;
            ASSERT_EQ(mdfconv::WriteDocument(f.format, doc, out, report), MDF_OK);
            std::vector<size_t> numbers;
            for (size_t i : c.onFirst) numbers.push_back(i + 1);
            EXPECT_EQ(report.repeated, numbers);
            EXPECT_EQ(report.unplaced, 0);
            const std::string text = TextOf(f.format, out);
            for (const std::string& own : kOwn) EXPECT_NE(text.find(Upper(own)), std::string::npos) << text;

            int32_t count = -1;
            EXPECT_EQ(Export(f, mdfconv::WriteMdf(doc), "", count), MDF_PARAGRAPHSREPEATED);
            EXPECT_EQ(count, static_cast<int32_t>(c.onFirst.size()));
        }
    }
}

}  // namespace
