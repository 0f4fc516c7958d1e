// Packed documents (.docx, .odt) with faults of their container or of one
// part: each is read as office programs read it, or refused with the code
// that names its cause; a part whose text cannot be read is named.
#include "documents/MdfConvertFile.h"
#include "documents/VmListMDF.h"
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/ZipArchive.h"
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/LibraryTest.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using convtest::Zip;
using mdfconv::Document;
using mdfconv::FileFormat;

const std::string kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const std::string kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kOdtMime = "application/vnd.oasis.opendocument.text";
const std::string kOdtNs = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"";

std::string WordBody(const std::string& text) {
    return "<w:document " + kW + "><w:body><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:body></w:document>";
}

std::string OdtContent(const std::string& text) {
    return "<office:document-content " + kOdtNs + "><office:body><office:text><text:p>" + text +
           "</text:p></office:text></office:body></office:document-content>";
}

uint32_t Get(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

void Put(std::string& b, size_t at, int bytes, uint32_t v) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// Where an entry's headers lie in an archive: its local header and its
// record in the central directory.
struct Entry {
    std::string name;
    size_t local;
    size_t central;
};

std::vector<Entry> Entries(const std::string& b) {
    std::vector<Entry> entries;
    const size_t end = b.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) return entries;
    size_t at = Get(b, end + 16, 4);
    for (uint32_t i = 0; i < Get(b, end + 10, 2); ++i) {
        const size_t nameLength = Get(b, at + 28, 2);
        entries.push_back({b.substr(at + 46, nameLength), Get(b, at + 42, 4), at});
        at += 46 + nameLength + Get(b, at + 30, 2) + Get(b, at + 32, 2);
    }
    return entries;
}

// Where an entry's packed data begins.
size_t DataOf(const std::string& b, const Entry& e) { return e.local + 30 + Get(b, e.local + 26, 2) + Get(b, e.local + 28, 2); }

// Gives the named entry another name of the same length, in both headers.
std::string Rename(std::string b, const std::string& from, const std::string& to) {
    for (const Entry& e : Entries(b)) {
        if (e.name != from) continue;
        b.replace(e.local + 30, to.size(), to);
        b.replace(e.central + 46, to.size(), to);
    }
    return b;
}

// Sets a field of the named entry's local header and central record (at
// their offsets there) to a value of `width` bytes.
std::string WithField(std::string b, const std::string& name, size_t local, size_t central, int width,
                      uint32_t value) {
    for (const Entry& e : Entries(b)) {
        if (e.name != name) continue;
        Put(b, e.local + local, width, value);
        Put(b, e.central + central, width, value);
    }
    return b;
}

// The named entry with another compression method.
std::string WithMethod(const std::string& b, const std::string& name, uint16_t method) {
    return WithField(b, name, 8, 10, 2, method);
}

// The named entry with another size once unpacked.
std::string WithSize(const std::string& b, const std::string& name, uint32_t size) {
    return WithField(b, name, 22, 24, 4, size);
}

// The named entry's local header with a damaged signature; its record in
// the directory as it was.
std::string WithLocalSignatureDamaged(std::string b, const std::string& name) {
    for (const Entry& e : Entries(b))
        if (e.name == name) b[e.local + 3] = static_cast<char>(0xE5);
    return b;
}

std::string Text(const Document& doc) {
    std::string text;
    for (const mdfconv::Paragraph& p : doc.paragraphs) {
        for (const mdfconv::Run& r : p.runs)
            if (r.kind == mdfconv::RunKind::Text) text += r.text;
        text += "|";
    }
    return text;
}

// A package with two entries of its main part is read, and written back,
// where office programs read it: the last entry of the name.
TEST(PackageFaults, DuplicateMainPartsAreReadAndWrittenAtTheLastEntry) {
    struct Case {
        const char* what;
        FileFormat format;
        std::string main;
        std::string bytes;
    } const cases[] = {
        {"docx", FileFormat::Docx, "word/document.xml",
         Rename(Zip({{"word/document.xml", WordBody("first copy")}, {"word/documenX.xml", WordBody("last copy")}}),
                "word/documenX.xml", "word/document.xml")},
        {"odt", FileFormat::Odt, "content.xml",
         Rename(Zip({{"mimetype", kOdtMime}, {"content.xml", OdtContent("first copy")},
                     {"contenX.xml", OdtContent("last copy")}}),
                "contenX.xml", "content.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Entries(c.bytes).size(), c.format == FileFormat::Odt ? 3u : 2u);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(c.format, c.bytes, doc), MDF_OK);
        EXPECT_EQ(Text(doc), "last copy|");
        for (mdfconv::Paragraph& p : doc.paragraphs)
            for (mdfconv::Run& r : p.runs)
                for (char& ch : r.text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        Document back;
        ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
        std::string out;
        ASSERT_EQ(mdfconv::WriteDocument(c.format, back, out), MDF_OK);
        // The translation is in the last entry, which office programs show;
        // the first stays as it was.
        const std::vector<Entry> entries = Entries(out);
        std::vector<size_t> mains;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == c.main) mains.push_back(i);
        ASSERT_EQ(mains.size(), 2u);
        const size_t lastAt = entries[mains[1]].local, firstAt = entries[mains[0]].local;
        const std::string last = out.substr(lastAt, out.size() - lastAt);
        Document again;
        ASSERT_EQ(mdfconv::ReadDocument(c.format, out, again), MDF_OK);
        EXPECT_EQ(Text(again), "LAST COPY|");
        EXPECT_LT(firstAt, lastAt);
        mdfconv::ZipReader zip;
        ASSERT_EQ(zip.Open(out), MDF_OK);
        std::string part;
        ASSERT_EQ(zip.Read(c.main.c_str(), part), MDF_OK);
        EXPECT_NE(part.find("LAST COPY"), std::string::npos);
    }
}

// A copy written into a package keeps local and central headers that
// agree, whichever parts are replaced: office programs mark every name as
// UTF-8 (bit 11 of the flags) in both, and libzip keeps the local headers
// before the first part it replaces while writing the directory anew.
TEST(PackageFaults, WrittenCopiesHaveHeadersThatAgree) {
    std::string original = Zip({{"mimetype", kOdtMime}, {"meta.xml", "<meta/>"}, {"styles.xml", "<styles/>"},
                                {"content.xml", "<content/>"}});
    for (const Entry& e : Entries(original)) {
        Put(original, e.local + 6, 2, Get(original, e.local + 6, 2) | 0x800);
        Put(original, e.central + 8, 2, Get(original, e.central + 8, 2) | 0x800);
    }
    const std::vector<std::vector<std::string>> replaced = {{"content.xml"}, {"styles.xml", "content.xml"},
                                                            {"mimetype"}, {"new.xml"}};
    for (const std::vector<std::string>& names : replaced) {
        SCOPED_TRACE(names.front());
        std::map<std::string, std::string> parts;
        for (const std::string& name : names) parts[name] = "<new/>";
        std::string out;
        ASSERT_EQ(mdfconv::ReplaceParts(original, parts, out), MDF_OK);
        const std::vector<Entry> entries = Entries(out);
        ASSERT_EQ(entries.size(), names.front() == "new.xml" ? 5u : 4u);
        for (const Entry& e : entries)
            EXPECT_EQ(Get(out, e.local + 6, 2) & 0x800, Get(out, e.central + 8, 2) & 0x800) << e.name;
        mdfconv::ZipReader zip;
        ASSERT_EQ(zip.Open(out), MDF_OK);
        std::string part;
        ASSERT_EQ(zip.Read(names.front().c_str(), part), MDF_OK);
        EXPECT_EQ(part, "<new/>");
    }
}

// A package that cannot be read says why: a part damaged, packed by a
// method the library does not unpack, given a size its data cannot hold,
// or the part of the text missing.
TEST(PackageFaults, FaultsOfTheContainerNameTheirCause) {
    const std::string docx = Zip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", WordBody("Hello")}});
    std::string flipped = docx;
    const size_t data = DataOf(docx, Entries(docx)[1]) + 10;
    flipped[data] = static_cast<char>(flipped[data] ^ 0x55);
    struct Case {
        const char* what;
        FileFormat format;
        std::string bytes;
        int32_t code;
    } const cases[] = {
        {"a whole package", FileFormat::Docx, docx, MDF_OK},
        {"damaged data of the main part", FileFormat::Docx, flipped, MDF_DAMAGEDPART},
        {"an unknown compression method", FileFormat::Docx, WithMethod(docx, "word/document.xml", 0x6A), MDF_UNKNOWNCOMPRESSION},
        {"4 GB claimed for a small part", FileFormat::Docx, WithSize(docx, "word/document.xml", 0xFFFFFFF0u),
         MDF_DAMAGEDPART},
        {"an Office package without its text", FileFormat::Docx,
         Zip({{"[Content_Types].xml", "<Types/>"}, {"word/styles.xml", "<w:styles " + kW + "/>"}}), MDF_NOMAINPART},
        {"an OpenDocument without content.xml", FileFormat::Odt,
         Zip({{"mimetype", kOdtMime}, {"styles.xml", "<office:document-styles " + kOdtNs + "/>"}}), MDF_NOMAINPART},
        {"an archive of something else", FileFormat::Docx, Zip({{"readme.txt", "hello"}}), MDF_UNKNOWNSOURCEFORMAT},
        {"the local header of a part the text is not in damaged", FileFormat::Odt,
         WithLocalSignatureDamaged(Zip({{"mimetype", kOdtMime}, {"content.xml", OdtContent("Hello")}}), "mimetype"),
         MDF_DAMAGEDPART},
        {"the local header of the main part damaged", FileFormat::Docx,
         WithLocalSignatureDamaged(docx, "word/document.xml"), MDF_DAMAGEDPART},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        EXPECT_EQ(mdfconv::ReadDocument(c.format, c.bytes, doc), c.code);
    }
}

// An archive whose local header of a part is damaged (the directory
// sound) is refused wherever it is read, for no copy of it can be written:
// a kept original of that kind (a project made before it was refused) is
// not written into, and the export says so.
TEST(PackageFaults, ADamagedLocalHeaderIsRefusedWhereverTheArchiveIsRead) {
    const std::string whole =
        Zip({{"mimetype", kOdtMime}, {"content.xml", OdtContent("Hello")}, {"Pictures/a.png", "PNG"}});
    for (const char* damaged : {"mimetype", "Pictures/a.png"}) {
        SCOPED_TRACE(damaged);
        const std::string bytes = WithLocalSignatureDamaged(whole, damaged);
        ASSERT_NE(bytes, whole);
        mdfconv::ZipReader zip;
        EXPECT_EQ(zip.Open(bytes), MDF_DAMAGEDPART);
        std::string out = "stale";
        EXPECT_EQ(mdfconv::ReplaceParts(bytes, {}, out), MDF_DAMAGEDPART);
        EXPECT_EQ(out, "");
        EXPECT_EQ(mdfconv::ReplaceParts(bytes, {{"content.xml", OdtContent("Hola")}}, out), MDF_DAMAGEDPART);
        EXPECT_EQ(out, "");
        EXPECT_FALSE(mdfconv::IsPackageOf(mdfconv::PackageFormat::Odt, bytes));

        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Odt, whole, doc), MDF_OK);
        doc.package = bytes;
        EXPECT_NE(mdfconv::WriteDocument(FileFormat::Odt, doc, out), MDF_OK);
    }
    std::string out;
    ASSERT_EQ(mdfconv::ReplaceParts(whole, {}, out), MDF_OK);
    EXPECT_EQ(out, whole);
}

// A header, footer, comments, notes or styles part that cannot be read
// leaves the rest of the document readable, and is named; the names travel
// through MDF as a project keeps them.
TEST(PackageFaults, UnreadablePartsAreNamed) {
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rH\" Type=\"" + kRelNs + "/header\" Target=\"header1.xml\"/>"
        "<Relationship Id=\"rF\" Type=\"" + kRelNs + "/footer\" Target=\"footer1.xml\"/>"
        "<Relationship Id=\"rC\" Type=\"" + kRelNs + "/comments\" Target=\"comments.xml\"/></Relationships>";
    const std::string header = "<w:hdr " + kW + "><w:p><w:r><w:t>Top</w:t></w:r></w:p></w:hdr>";
    const std::string footer = "<w:ftr " + kW + "><w:p><w:r><w:t>Bottom</w:t></w:r></w:p></w:ftr>";
    auto docx = [&](const std::string& h, const std::string& f, const std::string& comments) {
        return Zip({{"word/document.xml", WordBody("Body")}, {"word/_rels/document.xml.rels", rels},
                    {"word/header1.xml", h}, {"word/footer1.xml", f}, {"word/comments.xml", comments}});
    };
    const std::string comments = "<w:comments " + kW + "/>";
    const std::string odtStyles =
        "<office:document-styles " + kOdtNs +
        "><office:master-styles><style:master-page style:name=\"Standard\"><style:header><text:p>Top</text:p>"
        "</style:header></style:master-page></office:master-styles></office:document-styles>";
    auto odt = [&](const std::string& styles) {
        return Zip({{"mimetype", kOdtMime}, {"content.xml", OdtContent("Body")}, {"styles.xml", styles}});
    };
    struct Case {
        const char* what;
        FileFormat format;
        std::string bytes;
        std::string text;
        std::vector<std::string> unread;
    } const cases[] = {
        {"every part reads", FileFormat::Docx, docx(header, footer, comments), "Top|Body|Bottom|", {}},
        {"a header that is not XML", FileFormat::Docx, docx("<w:hdr", footer, comments), "Body|Bottom|",
         {"word/header1.xml"}},
        {"a footer and comments cut short", FileFormat::Docx, docx(header, footer.substr(0, 20), "<w:comments><"),
         "Top|Body|", {"word/footer1.xml", "word/comments.xml"}},
        {"a damaged header part", FileFormat::Docx,
         [&] {
             std::string b = docx(header, footer, comments);
             for (const Entry& e : Entries(b))
                 if (e.name == "word/header1.xml") b[DataOf(b, e) + 4] ^= 0x33;
             return b;
         }(),
         "Body|Bottom|", {"word/header1.xml"}},
        {"OpenDocument styles read", FileFormat::Odt, odt(odtStyles), "Top|Body|", {}},
        {"OpenDocument styles that are not XML", FileFormat::Odt, odt("<office:document-styles"), "Body|",
         {"styles.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(c.format, c.bytes, doc), MDF_OK);
        EXPECT_EQ(Text(doc), c.text);
        EXPECT_EQ(doc.unreadParts, c.unread);
        Document back;
        ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
        EXPECT_EQ(back.unreadParts, c.unread);
    }
}

// A package larger than the eight digits of an MDF number hold travels
// through MDF whole, its size after the number; one of the old form (the
// size in the number) still reads. (Bytes of no container: a page's.)
TEST(PackageFaults, PackagesPastAHundredMillionBytesTravelThroughMdf) {
    for (const size_t size : {size_t(1000), size_t(100000001)}) {
        SCOPED_TRACE(size);
        Document doc;
        doc.package.assign(size, '\x5A');
        doc.package[size / 2] = 'x';
        doc.packageFormat = mdfconv::PackageFormat::Html;
        doc.AddParagraph().Append(mdfconv::Format{}, "Text");
        const std::string mdf = mdfconv::WriteMdf(doc);
        EXPECT_EQ(mdf.find("<dK0s\"html\"v+00001000>") != std::string::npos, size == 1000);
        Document back;
        ASSERT_EQ(mdfconv::ReadMdf(mdf, back), MDF_OK);
        EXPECT_EQ(back.packageFormat, mdfconv::PackageFormat::Html);
        EXPECT_EQ(back.package.size(), size);
        EXPECT_TRUE(back.package == doc.package);
    }
}

class PackageImportTest : public convtest::LibraryTest {};

// An import through the library says which parts it could not read, and a
// refused one which file it failed on.
TEST_F(PackageImportTest, TheImportSaysWhatItLacksAndWhichFileFailed) {
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rH\" Type=\"" + kRelNs + "/header\" Target=\"header1.xml\"/></Relationships>";
    const std::string docx = Zip({{"word/document.xml", WordBody("Body")}, {"word/_rels/document.xml.rels", rels},
                                  {"word/header1.xml", "<w:hdr " + kW + "><w:p>"}});
    m_dir.Write("broken header.docx", docx);
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn(Path("broken header.docx").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    EXPECT_EQ(std::string(doc.TakeUnreadParts().c_str()), "word/header1.xml");
    EXPECT_TRUE(doc.TakeUnreadParts().IsEmpty());

    m_dir.Write("lying.docx", WithSize(docx, "word/document.xml", 0xFFFFFFF0u));
    CVmListMDF refused;
    refused.ImportDocument(CStringDyn(Path("lying.docx").c_str()));
    EXPECT_NE(refused.TakeError(), 0);
    EXPECT_EQ(refused.TakeConversionError(), MDF_DAMAGEDPART);
    EXPECT_EQ(std::string(refused.ConversionFile().c_str()), Path("lying.docx"));

    m_dir.Write("damaged header.odt",
                WithLocalSignatureDamaged(Zip({{"mimetype", kOdtMime}, {"content.xml", OdtContent("Body")}}), "mimetype"));
    CVmListMDF damaged;
    damaged.ImportDocument(CStringDyn(Path("damaged header.odt").c_str()));
    EXPECT_NE(damaged.TakeError(), 0);
    EXPECT_EQ(damaged.TakeConversionError(), MDF_DAMAGEDPART);
}

}  // namespace
