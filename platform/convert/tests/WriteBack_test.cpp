// The write-back's core, over a walk that stands in for a format: which
// paragraphs go to which place of the original, what is emptied, what
// cannot be placed, and what a damaged or unusable original gives.
#include "platform/convert/WriteBack.h"

#include "documents/MdfConvertFile.h"
#include "documents/Sentence.h"
#include "documents/VmListMDF.h"
#include "platform/convert/Detect.h"
#include "platform/convert/DocxFormat.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/OdtFormat.h"
#include "platform/convert/ZipArchive.h"
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/LibraryTest.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using mdfconv::Placement;

// A paragraph "anchor:text"; an anchor of "-" is none.
Paragraph Para(const std::string& line) {
    Paragraph p;
    // Only the first colon splits, so a text may hold colons of its own. A line without one is
    // both anchor and text: npos takes the whole line as the anchor, and npos + 1 wraps round to
    // 0.
    const size_t colon = line.find(':');
    const std::string anchor = line.substr(0, colon);
    if (anchor != "-") p.anchor = anchor;
    p.Append(mdfconv::Format{}, line.substr(colon + 1));
    return p;
}

Document Doc(const std::vector<std::string>& lines) {
    Document doc;
    for (const std::string& s : lines) doc.paragraphs.push_back(Para(s));
    return doc;
}

// The plan as "anchor=text|text" per place.
std::vector<std::string> Describe(const std::vector<Placement>& plan) {
    std::vector<std::string> out;
    for (const Placement& place : plan) {
        std::string line = place.anchor + "=";
        // Paragraphs are told apart by address, so two with the same text still get a "|" between
        // them. front() is reached only inside the loop, so an emptied place, which has no texts,
        // gives just "b=".
        for (const Paragraph* p : place.texts) line += (p == place.texts.front() ? "" : "|") + p->Text();
        out.push_back(line);
    }
    return out;
}

// The plan names each of the skeleton's places once and in the skeleton's order, whatever the
// project holds. A paragraph goes to the place its anchor names, one without an anchor to the
// place of the paragraph before it: "a:a", "-:a2" gives "a=a|a2".
TEST(WriteBackPlan, ProjectChangesGoWhereTheyBelong) {
    // The skeleton's places, as its reader names them.
    const Document places = Doc({"a:A", "b:B", "c:C"});
    struct Case {
        const char* what;
        std::vector<std::string> project;
        std::vector<std::string> plan;
        // Counts paragraphs of the project, while emptied counts places of the skeleton.
        int unplaced;
        int emptied;
    } const cases[] = {
        {"as read", {"a:a", "b:b", "c:c"}, {"a=a", "b=b", "c=c"}, 0, 0},
        {"one deleted", {"a:a", "c:c"}, {"a=a", "b=", "c=c"}, 0, 1},
        {"two merged into the first", {"a:a b", "c:c"}, {"a=a b", "b=", "c=c"}, 0, 1},
        {"one split in two", {"a:a", "-:a2", "b:b", "c:c"}, {"a=a|a2", "b=b", "c=c"}, 0, 0},
        {"a place named twice", {"a:a", "a:again", "b:b", "c:c"}, {"a=a|again", "b=b", "c=c"}, 0, 0},
        {"an anchor naming nothing", {"a:a", "x:lost", "b:b", "c:c"}, {"a=a", "b=b", "c=c"}, 1, 0},
        {"nothing before a new paragraph", {"-:first", "a:a", "b:b", "c:c"}, {"a=a", "b=b", "c=c"}, 1, 0},
        {"another file's paragraphs", {"x:1", "y:2", "z:3"}, {"a=", "b=", "c="}, 3, 3},
        {"all deleted", {}, {"a=", "b=", "c="}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Document doc = Doc(c.project);
        mdfconv::WriteBackReport report;
        EXPECT_EQ(Describe(mdfconv::PlanWriteBack(doc, places, report)), c.plan);
        EXPECT_EQ(report.unplaced, c.unplaced);
        EXPECT_EQ(report.emptied, c.emptied);
    }
}

TEST(WriteBackPlan, JoinedParagraphPutsEachOnALine) {
    const Document doc = Doc({"a:one", "-:two", "-:three"});
    std::vector<const Paragraph*> texts;
    for (const Paragraph& p : doc.paragraphs) texts.push_back(&p);
    EXPECT_EQ(mdfconv::JoinedParagraph(texts).Text(), "one\ntwo\nthree");
    EXPECT_EQ(mdfconv::JoinedParagraph({}).Text(), "");
}

// KeepLinksWhole works on pieces: neighbouring runs with one link are one piece of it. With more
// pieces than the original paragraph had, the runs between two pieces take the link too, which
// makes them one: "casa ", "roja", " grande" has two pieces of a against one, so "roja" becomes
// part of the link.
TEST(WriteBackPlan, ALinkStaysWholeAroundAMovedWord) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> runs;  // link, text
        std::map<std::string, int> original;                    // links of the original paragraph
        std::vector<std::string> links;                         // per run after
        bool changed;
    } const cases[] = {
        {"a word moved into the link", {{"a", "casa "}, {"", "roja"}, {"a", " grande"}}, {{"a", 1}},
         {"a", "a", "a"}, true},
        {"two links of one target stay two", {{"a", "uno"}, {"", " y "}, {"a", "dos"}}, {{"a", 2}},
         {"a", "", "a"}, false},
        {"text around the link", {{"", "la "}, {"a", "casa"}, {"", " roja"}}, {{"a", 1}}, {"", "a", ""}, false},
        {"another link between", {{"a", "uno"}, {"b", "dos"}, {"a", "tres"}}, {{"a", 1}, {"b", 1}},
         {"a", "b", "a"}, false},
        {"the closest pieces join",
         {{"a", "uno"}, {"", " lejos "}, {"", "muy "}, {"a", "dos"}, {"", " "}, {"a", "tres"}}, {{"a", 2}},
         {"a", "", "", "a", "a", "a"}, true},
    };
    // In the last case link a has three pieces against two in the original. Two runs part the
    // first from the second and a single blank the second from the third, so the latter pair is
    // joined. Where a run of link b stands between two pieces of a, nothing is joined, though a
    // then has one piece more than the original.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paragraph p;
        for (const auto& [link, text] : c.runs) {
            mdfconv::Format f;
            f.link = link;
            p.runs.push_back(mdfconv::Run{f, text});
        }
        EXPECT_EQ(mdfconv::KeepLinksWhole(p, c.original), c.changed);
        std::vector<std::string> links;
        for (const mdfconv::Run& r : p.runs) links.push_back(r.format.link);
        EXPECT_EQ(links, c.links);
        // Joined, the link is there as often as in the original.
        if (c.changed) {
            // Holds only after a join: in the case with link b between, a keeps two pieces against
            // one in the original, and nothing is reported as changed.
            EXPECT_EQ(mdfconv::LinkCounts(p), c.original);
        }
    }
}

// The heaviest look gets 0 and each other look the position, counted from 1, of the first run that
// has it. In the first case the plain look weighs 10 + 6 and gets 0, red starts at the first run
// and gets 1, blue at the third and gets 3; the last run is red again and takes the same 1.
TEST(WriteBackPlan, LooksNumberRunsOnlyWhenTheyDiffer) {
    using Keys = std::vector<std::string>;
    using Weights = std::vector<size_t>;
    using Numbers = std::vector<int>;
    struct Case {
        const char* what;
        Keys keys;
        Weights weights;
        Numbers numbers;
    } const cases[] = {
        {"coloured words in plain text", {"red", "", "blue", "", "red"}, {3, 10, 4, 6, 3}, {1, 0, 3, 0, 1}},
        {"the look of most text is the paragraph's", {"", "font", "red", "font"}, {4, 20, 3, 9}, {1, 0, 3, 0}},
        {"a tie goes to the first", {"a", "b"}, {5, 5}, {0, 2}},
        {"one look", {"red", "red"}, {3, 4}, {0, 0}},
        {"no runs", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mdfconv::LookNumbers(c.keys, c.weights), c.numbers);
    }
}

// Translate hands back the whole piece with only the heading's words replaced, so the blanks and
// the leading number of an entry survive. An empty result means that there is nothing to change.
TEST(WriteBackPlan, ContentsEntriesTakeTheirHeadingsTranslation) {
    mdfconv::ContentsHeadings headings;
    headings.Add(" Introduction ", "Introducci\xC3\xB3n");
    // Found with its number and without it: a contents entry may hold "2.1" apart from the words,
    // and then only "The gardens we visited" is looked up.
    headings.Add("2.1 The gardens we visited", "2.1 Los jardines que visitamos");
    headings.Add("Results", "Results");  // left as it was: no entry changes
    headings.Add("", "nothing");
    struct Case {
        const char* what;
        const char* piece;
        const char* shown;  // empty: the piece is no heading's
    } const cases[] = {
        {"a heading's text", "Introduction", "Introducci\xC3\xB3n"},
        {"blanks around it stay", " Introduction  ", " Introducci\xC3\xB3n  "},
        {"a number before it stays", "1.1 Introduction", "1.1 Introducci\xC3\xB3n"},
        {"a number and a dot", "3. Introduction", "3. Introducci\xC3\xB3n"},
        {"a heading holding its number", "2.1 The gardens we visited", "2.1 Los jardines que visitamos"},
        {"its entry holding the number apart", "The gardens we visited", "Los jardines que visitamos"},
        {"a heading the translation left as it was", "Results", ""},
        {"no heading's text", "Introduction to it", ""},
        {"a number alone", "2.1", ""},
        {"a word that looks like a number", "3x Introduction", ""},
    };
    // Only digits and dots with a blank after them pass as a number: "1.1 " and "3. " are set
    // aside and put back, "3x " is not, and "2.1" alone leaves no words to look up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(headings.Translate(c.piece), c.shown);
    }
    EXPECT_TRUE(mdfconv::ContentsHeadings().Empty());
}

// A walk over a skeleton of lines "anchor:text": writing replaces a line's
// text; a line "!" makes the written file one whose main part does not
// read.
class LineWalk : public mdfconv::PackageWalk {
public:
    int32_t Read(const std::string& skeleton, Document& doc) override {
        // rfind at position 0 asks whether the skeleton starts with the header. The "unreadable"
        // case below ends here, and WriteBack has to answer it with MDF_PACKAGEUNUSABLE instead of
        // this code.
        if (skeleton.rfind("lines\n", 0) != 0) return MDF_INVALIDFILEFORMAT;
        size_t at = 6;
        while (at < skeleton.size()) {
            const size_t end = skeleton.find('\n', at);
            // On a last line without a newline end is npos: substr cuts the oversized length to
            // what is left, and at then moves to the end and stops the loop.
            const std::string line = skeleton.substr(at, end - at);
            // The mark is passed over, not refused, so a skeleton that holds it still reads and
            // only Check on the written file turns it down.
            if (line != "!") doc.paragraphs.push_back(Para(line));
            at = end == std::string::npos ? skeleton.size() : end + 1;
        }
        return MDF_OK;
    }
    int32_t Write(const std::string& skeleton, const std::vector<Placement>& plan, std::string& out,
                  std::vector<std::string>& missed) override {
        out = skeleton;
        for (const Placement& place : plan) {
            if (place.anchor == unreachable) {
                missed.push_back(place.anchor);
                continue;
            }
            // The newline before the anchor ties the match to the start of a line; the header
            // gives the first place one too. In "lines\na:one\n" the match is at 5 and the text
            // starts at 5 + 1 + 2 = 8. The anchor has to be one that Read named in this same
            // skeleton.
            const size_t at = out.find("\n" + place.anchor + ":");
            const size_t from = at + place.anchor.size() + 2;
            out.replace(from, out.find('\n', from) - from, mdfconv::JoinedParagraph(place.texts).Text());
        }
        return MDF_OK;
    }
    bool Check(const std::string& written) override { return written.find("\n!") == std::string::npos; }

    // The anchor of a place that Write acts as if it could not find; while empty it holds back
    // none of the places used here.
    std::string unreachable;
};

TEST(WriteBack, WritesThePlanOrSaysWhyNot) {
    // Nothing names b, so that place is emptied, and x names no place, so its paragraph is left
    // out: one count of each.
    Document doc = Doc({"a:uno", "c:tres", "x:otro"});
    doc.package = "lines\na:one\nb:two\nc:three\n";
    doc.packageFormat = mdfconv::PackageFormat::Html;
    LineWalk walk;
    std::string out;
    mdfconv::WriteBackReport report;
    ASSERT_EQ(mdfconv::WriteBack(doc, walk, out, report), MDF_OK);
    EXPECT_EQ(out, "lines\na:uno\nb:\nc:tres\n");
    EXPECT_EQ(report.unplaced, 1);
    EXPECT_EQ(report.emptied, 1);

    // A place the walk cannot find counts its paragraphs as not placed.
    walk.unreachable = "c";
    ASSERT_EQ(mdfconv::WriteBack(doc, walk, out, report), MDF_OK);
    // The paragraph of x as before, and now the one meant for c. The same report is passed again,
    // so 2 and not 3 also shows that the counts start anew with each call.
    EXPECT_EQ(report.unplaced, 2);
    walk.unreachable.clear();

    struct Case {
        const char* what;
        std::string package;
        bool damaged;
    } const cases[] = {
        {"damaged on its way", doc.package, true},
        {"empty", "", false},
        {"unreadable", "columns\n", false},
        {"written unreadable", "lines\na:one\n!\n", false},
    };
    // The damaged case has a package that reads well, so the flag alone must be enough to refuse
    // it. The last case is read and written, and fails only in Check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document bad = doc;
        bad.package = c.package;
        bad.packageDamaged = c.damaged;
        // Filled beforehand, so that an empty out shows that the failing call cleared it.
        out = "left over";
        EXPECT_EQ(mdfconv::WriteBack(bad, walk, out, report), MDF_PACKAGEUNUSABLE);
        EXPECT_TRUE(out.empty());
    }
}

// The office files of the tests, made by LibreOffice and pandoc: every place
// the reader names is one the writer finds, so a document written back
// unchanged in its words places every paragraph, empties none, and reads
// again as it was read; translated into capitals it reads again as the
// translation, paragraph by paragraph in its places.
// The Word and OpenDocument files of the tests, with their format.
std::vector<std::pair<std::filesystem::path, FileFormat>> OfficeFixtures() {
    std::vector<std::pair<std::filesystem::path, FileFormat>> files;
    const std::filesystem::path data = std::filesystem::path(QZ_SOURCE_DIR) / "engine/tests/data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".docx" || ext == ".odt") files.emplace_back(entry.path(), ext == ".docx" ? FileFormat::Docx : FileFormat::Odt);
    }
    // The order of a directory walk is unspecified; sorted by path, the fixtures come in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(WriteBack, ReaderAndWriterAgreeOnEveryOfficeFixture) {
    int files = 0;
    for (const auto& [path, format] : OfficeFixtures()) {
        SCOPED_TRACE(path.string());
        ++files;
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(format, qztest::ScratchDir::Read(path.string()), doc), MDF_OK);
        // The headings' text, which a Word file's contents entries take in
        // their translation.
        std::map<std::string, std::string> headings;
        // Collected before the runs below are put into capitals, since the keys must be the
        // headings as read. Text left alone there, such as runs with an item number, still matches
        // these keys afterwards.
        for (const Paragraph& p : doc.paragraphs) {
            if (p.heading == 0) continue;
            std::string upper = p.Text();
            // Works byte by byte, so the length stays the same. The cast to unsigned char is
            // needed because toupper is undefined for most negative values, and the bytes of a
            // UTF-8 letter beyond ASCII are negative where char is signed.
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            headings[p.Text()] = upper;
        }
        // An entry's text between its tabs that is a heading's, a number
        // and a blank before it or not.
        auto withContents = [&headings](const std::string& text) {
            std::string out;
            size_t at = 0;
            // at may equal the size, so that what follows a last tab, even nothing, is a segment
            // too. "1.1 Intro\t5" gives the segments 0 to 9 and 10 to 11; then at is 12 and the
            // loop ends.
            for (size_t tab; at <= text.size(); at = tab + 1) {
                tab = std::min(text.find('\t', at), text.size());
                const std::string segment = text.substr(at, tab - at);
                // The length of the digits and dots in front: 3 for "1.1 Intro", where a blank
                // follows and rest becomes "Intro". At 0, or at npos when there is nothing but
                // digits and dots, rest stays empty.
                const size_t number = segment.find_first_not_of("0123456789.");
                const std::string rest =
                    number > 0 && number != std::string::npos && segment[number] == ' ' ? segment.substr(number + 1) : "";
                const auto heading = headings.find(segment);
                const auto numbered = headings.find(rest);
                // The whole segment is tried first, so a heading that holds its own number is not
                // taken apart. Otherwise the number and its blank are put back before the
                // heading's new words.
                out += (heading != headings.end()    ? heading->second
                        : numbered != headings.end() ? segment.substr(0, number + 1) + numbered->second
                                                     : segment) +
                       (tab < text.size() ? "\t" : "");
            }
            return out;
        };
        // Plays the translation: the words change while anchors, runs and formats stay. Code and
        // runs with an item number keep the text they were read with.
        for (Paragraph& p : doc.paragraphs)
            for (mdfconv::Run& r : p.runs)
                if (r.kind == mdfconv::RunKind::Text && !r.format.code && r.format.item == 0)
                    for (char& c : r.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Through MDF, as a project carries it.
        Document back;
        ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
        std::string out;
        mdfconv::WriteBackReport report;
        // back is the only source here: the original's bytes are not handed in, so the package
        // must have come through MDF along with the paragraphs.
        ASSERT_EQ(mdfconv::WriteDocument(format, back, out, report), MDF_OK);
        EXPECT_EQ(report.unplaced, 0);
        EXPECT_EQ(report.emptied, 0);
        Document again;
        ASSERT_EQ(mdfconv::ReadDocument(format, out, again), MDF_OK);
        ASSERT_EQ(again.paragraphs.size(), doc.paragraphs.size());
        // Tracked changes are accepted as they were read, which numbers
        // the paragraphs of a deleted one anew.
        const bool changes = (doc.simplified & mdfconv::kSimplifiedChanges) != 0;
        for (size_t i = 0; i < doc.paragraphs.size(); ++i) {
            if (!changes) {
                EXPECT_EQ(again.paragraphs[i].anchor, doc.paragraphs[i].anchor) << i;
            }
            EXPECT_EQ(again.paragraphs[i].Text(), withContents(doc.paragraphs[i].Text())) << doc.paragraphs[i].anchor;
        }
    }
    // Keeps a folder with too few fixtures from passing as a success.
    EXPECT_GE(files, 10);
}

// The office files of the tests exported with nothing translated, through
// MDF as a project carries them and through a project file as the program
// saves one: the package is the original byte for byte, every part of it.
class UntranslatedExportTest : public convtest::LibraryTest {};

TEST_F(UntranslatedExportTest, OfficeFixturesComeBackAsTheyWere) {
    int files = 0;
    for (const auto& [path, format] : OfficeFixtures()) {
        SCOPED_TRACE(path.string());
        ++files;
        const std::string original = qztest::ScratchDir::Read(path.string());
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(format, original, doc), MDF_OK);
        Document back;
        ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
        std::string out;
        mdfconv::WriteBackReport report;
        ASSERT_EQ(mdfconv::WriteDocument(format, back, out, report), MDF_OK);
        // Compared as a condition, so that a failure prints two sizes and not the bytes of two
        // archives.
        EXPECT_TRUE(out == original) << "through MDF: " << out.size() << " bytes, the original " << original.size();

        const std::string ext = path.extension().string();
        const std::string source = Path("source" + ext), target = Path("target" + ext);
        // Fixtures of one format share these names, and copy_file fails on a file that is already
        // there unless told to overwrite it.
        std::filesystem::copy_file(path, source, std::filesystem::copy_options::overwrite_existing);
        CVmListMDF project;
        project.ImportDocument(CStringDyn(source.c_str()));
        ASSERT_EQ(project.TakeError(), 0);
        CVmListMDF loaded;
        ASSERT_EQ(SaveAndLoad(project, loaded), 0);
        // Asks the loaded project, not the one that imported, so a loss in saving would show. The
        // translation is exported although none was entered, so untranslated text must leave the
        // original as it is.
        loaded.ExportDocument(kTextTranslation, CStringDyn(target.c_str()), CStringDyn());
        ASSERT_EQ(loaded.TakeError(), 0);
        const std::string exported = qztest::ScratchDir::Read(target);
        EXPECT_TRUE(exported == original) << "through a project: " << exported.size() << " bytes";
        // Part by part, for the message.
        mdfconv::ZipReader a, b;
        ASSERT_EQ(a.Open(original), MDF_OK);
        ASSERT_EQ(b.Open(exported), MDF_OK);
        for (const char* part : {"word/document.xml", "word/footnotes.xml", "word/footer1.xml", "word/comments.xml",
                                 "content.xml", "styles.xml"}) {
            std::string x, y;
            // A part the original lacks is passed over, since the list mixes the names of both
            // formats; one it has must be in the export as well.
            if (!a.Has(part)) continue;
            ASSERT_EQ(a.Read(part, x), MDF_OK);
            ASSERT_EQ(b.Read(part, y), MDF_OK) << part;
            EXPECT_TRUE(x == y) << part << ": " << y.size() << " bytes, the original " << x.size();
        }
    }
    EXPECT_GE(files, 12);
}

}  // namespace

namespace {

// The words of a written Word file or OpenDocument and their looks, as in
// the older projects' document: "[red:word]" for a coloured or highlighted
// word (red, yellow, blue), "{words}" for a link, "|" between paragraphs.
std::string WordsAndLooks(const std::string& package, FileFormat format) {
    // Scans the XML with patterns and not through the document readers, so that a mistake of
    // theirs cannot hide itself here. A package that does not open gives a text that no expected
    // string equals.
    mdfconv::ZipReader zip;
    std::string xml;
    if (zip.Open(package) != MDF_OK ||
        zip.Read(format == FileFormat::Docx ? "word/document.xml" : "content.xml", xml) != MDF_OK)
        return "(unreadable)";
    const auto lookOf = [](const std::string& properties) -> std::string {
        std::string p = properties;
        std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (p.find("ff0000") != std::string::npos) return "red";
        if (p.find("ffff00") != std::string::npos) return "yellow";
        if (p.find("0000ff") != std::string::npos) return "blue";
        return "";
    };
    std::string out;
    std::string open;  // the look of the text written last
    const auto text = [&](const std::string& look, const std::string& words) {
        if (words.empty()) return;
        // Brackets follow a change of look, not the runs: "ro" and "jo", both red, give
        // "[red:rojo]". Runs without words have already returned above, so they do not split a
        // look.
        if (look != open) {
            if (!open.empty()) out += "]";
            if (!look.empty()) out += "[" + look + ":";
            open = look;
        }
        out += words;
    };
    // Called before each brace and bar, so a look that goes on past the edge of a link or
    // paragraph is closed there and opened again by the next words.
    const auto closeLook = [&]() {
        if (!open.empty()) out += "]";
        open.clear();
    };
    if (format == FileFormat::Docx) {
        // The [ >] after the name keeps a run's properties element from passing as a run, and the
        // lazy .*? ends a run at its first closing tag.
        const std::regex token("<w:hyperlink[ >]|</w:hyperlink>|<w:r[ >].*?</w:r>|</w:p>");
        const std::regex words("<w:t(?: [^>]*)?>([^<]*)</w:t>");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), token); it != std::sregex_iterator(); ++it) {
            const std::string t = it->str();
            if (t.rfind("<w:hyperlink", 0) == 0 || t == "</w:hyperlink>") {
                closeLook();
                out += t[1] == '/' ? "}" : "{";
            } else if (t == "</w:p>") {
                closeLook();
                out += "|";
            } else {
                const size_t props = t.find("<w:rPr>"), end = t.find("</w:rPr>");
                const std::string look =
                    props != std::string::npos && end != std::string::npos ? lookOf(t.substr(props, end - props)) : "";
                std::string all;
                for (auto w = std::sregex_iterator(t.begin(), t.end(), words); w != std::sregex_iterator(); ++w)
                    all += (*w)[1].str();
                text(look, all);
            }
        }
    } else {
        // A span names only its style, so the looks are gathered by style name before the text is
        // gone through.
        std::map<std::string, std::string> styles;  // a text style: its look
        const std::regex style("<style:style style:name=\"([^\"]+)\"[^>]*>(.*?)</style:style>");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), style); it != std::sregex_iterator(); ++it)
            styles[(*it)[1].str()] = lookOf((*it)[2].str());
        const size_t body = xml.find("<office:text");
        const std::string content = body == std::string::npos ? std::string() : xml.substr(body);
        // The order of the alternatives matters: the tags that count come before the general one,
        // which swallows the other tags so that only text is left for the last.
        const std::regex token("<text:span text:style-name=\"([^\"]*)\">|</text:span>|<text:a[ >][^>]*>|</text:a>|"
                               "</text:p>|<[^>]*>|[^<]+");
        std::vector<std::string> spans;
        for (auto it = std::sregex_iterator(content.begin(), content.end(), token); it != std::sregex_iterator(); ++it) {
            const std::string t = it->str();
            if (t.rfind("<text:span ", 0) == 0) {
                // A style without a look, or an unknown one, pushes an empty entry, so that each
                // closing tag takes off its own span.
                spans.push_back(styles[(*it)[1].str()]);
            } else if (t == "</text:span>") {
                if (!spans.empty()) spans.pop_back();
            } else if (t.rfind("<text:a", 0) == 0 || t == "</text:a>") {
                closeLook();
                out += t[1] == '/' ? "}" : "{";
            } else if (t == "</text:p>") {
                closeLook();
                out += "|";
            } else if (t[0] != '<') {
                std::string look;
                // The innermost span with a look wins: a plain span inside a red one stays red, a
                // blue one inside it is blue.
                for (const std::string& s : spans)
                    if (!s.empty()) look = s;
                text(look, t);
            }
        }
    }
    return out;
}

// Projects made by the program before the Word and OpenDocument readers
// gave paired inline codes (tests/data/older-projects, README there): each
// run's look is one number that names the look in its paragraph. Exported
// today, each colour and highlight stands around its own words, as that
// program wrote them, the link around its own.
TEST(WriteBack, AnOlderProjectsLooksStayOnTheirWords) {
    const std::string spanish =
        "El coche [red:rojo] y la casa [yellow:vieja] es cercana la {estaci\xC3\xB3n principal}.|"
        "Compramos un paraguas [yellow:amarillo] y un libro [blue:nuevo] ayer.|";
    // The literal is split after \xA4 because a hex escape takes in all the hex digits that
    // follow, and the c of "chliche" is one.
    const std::string german =
        "Das [red:rote] Auto und das [yellow:alte] Haus nah der {haupts\xC3\xA4" "chliche Bahnhof} ist.|"
        "Wir kauften einen [yellow:gelben] Regenschirm und ein [blue:neues] Buch gestern.|";
    struct Case {
        const char* project;
        FileFormat format;
        const std::string& expected;
    } const cases[] = {
        {"reordered-es-docx.mdf", FileFormat::Docx, spanish},
        {"reordered-es-odt.mdf", FileFormat::Odt, spanish},
        {"reordered-de-docx.mdf", FileFormat::Docx, german},
        {"reordered-de-odt.mdf", FileFormat::Odt, german},
    };
    const std::filesystem::path folder =
        std::filesystem::path(QZ_SOURCE_DIR) / "platform/convert/tests/data/older-projects";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        Document doc;
        ASSERT_EQ(mdfconv::ReadMdf(qztest::ScratchDir::Read((folder / c.project).string()), doc), MDF_OK);
        std::string out;
        mdfconv::WriteBackReport report;
        ASSERT_EQ(mdfconv::WriteDocument(c.format, doc, out, report), MDF_OK);
        EXPECT_EQ(WordsAndLooks(out, c.format), c.expected);
        // The original, read as the project keeps it, has its looks too.
        EXPECT_NE(WordsAndLooks(doc.package, c.format).find("[yellow:"), std::string::npos);
    }
}

}  // namespace
