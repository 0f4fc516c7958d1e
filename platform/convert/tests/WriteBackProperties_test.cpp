// The two properties of the write-back (WriteBackProperties.h) over every
// document file of the project's tests and every document the round trips
// write, and the independent reading that judges them.
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/DocumentFiles.h"
#include "platform/convert/tests/KnownFailures.h"
#include "platform/convert/tests/WriteBackProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using convtest::Property;
using mdfconv::FileFormat;

// A file's findings against the table of known failures: a property it
// keeps holds; one listed there fails, or the table is out of date.
// A file refused on purpose (kRefusedFiles) is refused with its code.
void ExpectProperties(const std::string& name, FileFormat format, const std::string& bytes) {
    // ExpectProperties runs in a loop over many files, so the trace puts the file's name on each
    // failure raised below.
    SCOPED_TRACE(name);
    // RefusalOf gives MDF_OK for a name that is not listed, which sends the file on to the
    // property checks. For a listed name the exact error code has to match: being read, or being
    // refused for another reason, fails alike. There is then no document to write back, hence the
    // early return.
    if (const int32_t refused = convtest::RefusalOf(name); refused != MDF_OK) {
        mdfconv::Document doc;
        EXPECT_EQ(mdfconv::ReadDocument(format, bytes, doc), refused) << "it is listed in kRefusedFiles";
        return;
    }
    // One call does the reading and both exports. The two strings it hands back describe the first
    // property and the second, and an empty string means the property holds.
    const convtest::WriteBackFindings found = convtest::CheckWriteBack(format, bytes);
    // A failed ASSERT leaves only this function, not the test that called it, so the caller's loop
    // goes on to its next file. It also keeps the property checks from judging findings of a file
    // that was never read.
    ASSERT_TRUE(found.read) << "the library does not read it";
    ASSERT_TRUE(found.kept) << "an export writes a file made anew";
    const struct {
        Property property;
        const char* what;
        // Refers to a string inside `found`, which therefore has to outlive the table; both are
        // locals of this function.
        const std::string& fault;
    } checks[] = {{Property::Untranslated, "(a) an export with nothing translated is the original", found.untranslated},
                  {Property::Translated, "(b) a translated export differs only inside its text", found.translated}};
    for (const auto& c : checks) {
        // The table works in both directions. A listed property has to show a fault, so an entry
        // whose failure has gone away turns the test red until it is removed; an unlisted one has
        // to show none, and EXPECT_EQ then prints the difference found.
        if (convtest::KnownToFail(name, c.property))
            EXPECT_FALSE(c.fault.empty()) << c.what << " now holds: take the file out of kKnownFailures";
        else
            EXPECT_EQ(c.fault, "") << c.what;
    }
}

TEST(WriteBackProperties, HoldForEveryDocumentFile) {
    // A list that came back empty or short would let the loop over the files pass without judging
    // anything, so at least one file of each of the four formats is required first.
    const std::vector<convtest::DocumentFile> files = convtest::DocumentFiles(QZ_SOURCE_DIR);
    // Every format is there.
    for (const FileFormat format : {FileFormat::Html, FileFormat::Rtf, FileFormat::Docx, FileFormat::Odt})
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.format == format; }));
    for (const convtest::DocumentFile& file : files) ExpectProperties(file.name, file.format, file.Bytes(QZ_SOURCE_DIR));
    // Every file the table names is one of them.
    for (const convtest::KnownFailure& k : convtest::kKnownFailures) {
        // A view of the table's text, so cutting the prefix below changes only this local name and
        // the message still prints the entry in full.
        std::string_view name = k.file;
        // rfind with position 0 can match only at the start, which makes it a test for a prefix.
        // Entries starting with "written:" name no file on disk; HoldForTheDocumentsTheWritersMake
        // checks them against the names it makes.
        if (name.rfind("written:", 0) == 0) continue;
        // "project:" is 8 characters long, and what follows it is compared with the name as
        // DocumentFiles gives it.
        if (name.rfind("project:", 0) == 0) name.remove_prefix(8);
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.name == name; })) << k.file;
    }
    // Names in this table are compared whole, with no prefix taken off. A stale entry would
    // otherwise go unnoticed, since ExpectProperties only looks up names of files that exist.
    for (const convtest::RefusedFile& r : convtest::kRefusedFiles)
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.name == r.file; })) << r.file;
}

// The documents of the round trips, as the library's writers make them, are
// originals too.
TEST(WriteBackProperties, HoldForTheDocumentsTheWritersMake) {
    // Two documents in four formats give eight files. The loops reach each document through a
    // const reference, so the four writers start from the same content.
    const struct {
        const char* name;
        mdfconv::Document doc;
    } documents[] = {{"sample", convtest::SampleDocument()}, {"structured", convtest::StructuredDocument()}};
    const struct {
        FileFormat format;
        const char* extension;
    } formats[] = {{FileFormat::Html, "html"}, {FileFormat::Rtf, "rtf"}, {FileFormat::Docx, "docx"}, {FileFormat::Odt, "odt"}};
    // Collects the names under which the files were judged, so that the table's "written:" entries
    // can be matched against them at the end.
    std::vector<std::string> names;
    for (const auto& d : documents) {
        for (const auto& f : formats) {
            std::string bytes;
            // Unlike the assertions inside ExpectProperties, this one stands in the test itself: a
            // writer that fails ends the whole test, as there are no bytes to judge.
            ASSERT_EQ(mdfconv::WriteDocument(f.format, d.doc, bytes), MDF_OK);
            // Builds names such as "written:sample.html". The same string is the key
            // ExpectProperties looks up in the tables, so the prefix and the extension have to
            // agree with the entries there.
            names.push_back(std::string("written:") + d.name + "." + f.extension);
            ExpectProperties(names.back(), f.format, bytes);
        }
    }
    // The counterpart of the skip in HoldForEveryDocumentFile: there entries with this prefix are
    // passed over, here the ones without it are. Between them the two tests check every entry of
    // the table.
    for (const convtest::KnownFailure& k : convtest::kKnownFailures) {
        if (std::string_view(k.file).rfind("written:", 0) != 0) continue;
        EXPECT_NE(std::find(names.begin(), names.end(), k.file), names.end()) << k.file;
    }
}

// The page's language is named on its html element however the element
// holds the attribute, and nowhere else.
TEST(WriteBackProperties, APageNamesItsLanguageOnItsHtmlElement) {
    // The cases differ in how the attribute is held. Missing, it is added; without a value or
    // without quotes, it gets double quotes; in single quotes, it keeps them. Blanks around the
    // equals sign stay, and en-GB is replaced as a whole. An xml:lang is filled in as well where
    // the element has one, but is not added where it has none.
    const struct {
        const char* html;
        const char* named;
    } cases[] = {
        {"<html>", "<html lang=\"es\">"},
        {"<html lang=\"en\">", "<html lang=\"es\">"},
        {"<html lang='en'>", "<html lang='es'>"},
        {"<html lang=en>", "<html lang=\"es\">"},
        {"<html lang>", "<html lang=\"es\">"},
        {"<html xmlns=\"http://www.w3.org/1999/xhtml\" lang xml:lang>",
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"es\" xml:lang=\"es\">"},
        {"<html lang = en-GB >", "<html lang = \"es\" >"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        // The paragraph has a language of its own, which has to come out as it went in: only the
        // html element speaks for the page.
        const std::string page = std::string(c.html) + "<body><p lang=\"en\">Tea.</p></body></html>";
        mdfconv::Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Html, page, doc), MDF_OK);
        // Nothing but the language is changed between reading and writing, so every other byte of
        // the page is expected back, and the comparison below is of the whole output.
        doc.language = "es";
        std::string out;
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
        EXPECT_EQ(out, std::string(c.named) + "<body><p lang=\"en\">Tea.</p></body></html>");
    }
}

// The independent reading finds what a write-back may not do, and lets
// through what it may: text written otherwise (a reference for a
// character, letter case) and the language of the page.
TEST(WriteBackProperties, TheReadingThatJudgesFindsEveryChangeOutsideText) {
    // `raised` is the number of letters the translation turned into capitals. In the first case
    // "Tea" gives 2 and "caf" gives 3, so 5; the accented letter stays small. The count catches
    // what a comparison without regard to case would miss: with "tea" raised and "now" left alone,
    // 3 letters are found where 6 are expected. A title attribute counts as text, so "tea" there
    // and "x" in the paragraph make 4.
    const struct {
        const char* name;
        FileFormat format;
        const char* original;
        // Some literals are split after a hex escape because the escape takes in every hex digit
        // that follows: "\x01" directly before "b" would be read as one larger number.
        const char* written;
        std::size_t raised;
        bool holds;
    } cases[] = {
        {"page: letters raised", FileFormat::Html, "<p class=\"a\">Tea &amp; caf&eacute;</p>",
         "<p class=\"a\">TEA &amp; CAF\xC3\xA9</p>", 5, true},
        {"page: a reference written as its character", FileFormat::Html, "<p>a&nbsp;b&#233;</p>",
         "<p>A\xC2\xA0" "B\xC3\xA9</p>", 2, true},
        {"page: references without their semicolon read as browsers read them", FileFormat::Html,
         "<p>a&gtb &copy2024 &ampx</p>", "<p>A&gt;B \xC2\xA9" "2024 &amp;X</p>", 3, true},
        {"page: a name that is no reference without its semicolon stays text", FileFormat::Html,
         "<p>a&hellipb</p>", "<p>A\xE2\x80\xA6" "B</p>", 2, false},
        {"page: the language named", FileFormat::Html, "<html><p title=\"tea\">x</p>",
         "<html lang=\"es\"><p title=\"TEA\">X</p>", 4, true},
        {"page: control characters, which show nothing, left out", FileFormat::Html,
         "<title>a\x01" "b</title><p>tea\x07 now</p>", "<title>AB</title><p>TEA NOW</p>", 8, true},
        {"page: a control character does not hide a letter added", FileFormat::Html, "<p>tea\x07</p>",
         "<p>TEAS</p>", 3, false},
        {"page: markup changed", FileFormat::Html, "<p class=\"a\">tea</p>", "<p class=\"b\">TEA</p>", 3, false},
        {"page: a span added", FileFormat::Html, "<p>tea <b>now</b></p>", "<p>TEA <b>NOW</b><span></span></p>", 6,
         false},
        {"page: a word moved into the link", FileFormat::Html, "<p>tea <a href=\"x\">now</a></p>",
         "<p>TEA<a href=\"x\"> NOW</a></p>", 6, false},
        {"page: a line break made a blank", FileFormat::Html, "<p>tea\nnow</p>", "<p>TEA NOW</p>", 6, false},
        {"page: a script's text changed", FileFormat::Html, "<script>var a='</p>';</script><p>x</p>",
         "<script>VAR A='</p>';</script><p>X</p>", 1, false},
        {"page: a translation left out", FileFormat::Html, "<p>tea</p><p>now</p>", "<p>TEA</p><p>now</p>", 6, false},
        {"page: another language named inside", FileFormat::Html, "<p lang=\"en\">tea</p>",
         "<p lang=\"es\">TEA</p>", 3, false},
        {"RTF: letters raised, a character written as \\u", FileFormat::Rtf,
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 caf\\'e9 {\\b now}\\par}",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 CAF\\u233\\'e9 {\\b NOW}\\par}", 6, true},
        {"RTF: the copy for readers without Unicode written again", FileFormat::Rtf,
         "{\\rtf1 {\\upr{tea}{\\*\\ud{tea}}}\\par}", "{\\rtf1 {\\upr{TEA}{\\*\\ud{TEA}}}\\par}", 3, true},
        {"RTF: the copy changed otherwise than its text", FileFormat::Rtf,
         "{\\rtf1 {\\upr{tea}{\\*\\ud{tea}}}\\par}", "{\\rtf1 {\\upr{TEAS}{\\*\\ud{TEA}}}\\par}", 3, false},
        {"RTF: a \\u of no character read as one that cannot be read", FileFormat::Rtf,
         "{\\rtf1 a\\u?b\\u0?c\\u\\'3fd\\par}", "{\\rtf1 A\\u-3?B\\u65533?C\\u-3\\'3fD\\par}", 4, true},
        {"RTF: a \\u of no character is no letter", FileFormat::Rtf, "{\\rtf1 a\\u0?\\par}",
         "{\\rtf1 A\\u65?\\par}", 1, false},
        {"RTF: a group added around a run", FileFormat::Rtf, "{\\rtf1\\ansi\\f0 tea\\par}",
         "{\\rtf1\\ansi\\f0 {\\b0 TEA}\\par}", 3, false},
        {"RTF: a font's name changed", FileFormat::Rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 tea\\par}",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 ARIAL;}}\\f0 TEA\\par}", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is a description of the first thing that may not differ, or empty where
        // nothing does. It is printed when a verdict is not the expected one, which shows what a
        // case wrongly refused tripped over.
        const std::string found = convtest::DifferenceOutsideText(c.format, c.original, c.written, c.raised);
        EXPECT_EQ(found.empty(), c.holds) << found;
    }
    // A package: each part by its own reading, pictures byte for byte.
    const std::string original = convtest::Zip({{"word/document.xml", "<w:p><w:r><w:t>tea &amp; now</w:t></w:r></w:p>"},
                                                {"word/media/a.png", "PNG"}});
    // The text is "tea & now", so 6 letters are raised in each package. &#38; and &amp; are the
    // same character and may stand for each other, while an empty w:rPr, one more byte in a
    // picture or a changed order of parts may not.
    const struct {
        const char* name;
        std::string written;
        bool holds;
    } packages[] = {
        {"letters raised", convtest::Zip({{"word/document.xml", "<w:p><w:r><w:t>TEA &#38; NOW</w:t></w:r></w:p>"},
                                          {"word/media/a.png", "PNG"}}),
         true},
        {"a run's properties added", convtest::Zip({{"word/document.xml",
                                                     "<w:p><w:r><w:rPr/><w:t>TEA &amp; NOW</w:t></w:r></w:p>"},
                                                    {"word/media/a.png", "PNG"}}),
         false},
        {"a picture changed", convtest::Zip({{"word/document.xml", "<w:p><w:r><w:t>TEA &amp; NOW</w:t></w:r></w:p>"},
                                             {"word/media/a.png", "PNG!"}}),
         false},
        {"parts in another order", convtest::Zip({{"word/media/a.png", "PNG"},
                                                  {"word/document.xml", "<w:p><w:r><w:t>TEA &amp; NOW</w:t></w:r></w:p>"}}),
         false},
    };
    for (const auto& p : packages) {
        SCOPED_TRACE(p.name);
        const std::string found = convtest::DifferenceOutsideText(FileFormat::Docx, original, p.written, 6);
        EXPECT_EQ(found.empty(), p.holds) << found;
        // FirstDifference is the strict comparison: it has to report something for each of these
        // packages, also for the one that DifferenceOutsideText lets through.
        EXPECT_FALSE(convtest::FirstDifference(FileFormat::Docx, original, p.written).empty());
    }
    // The other side of the strict comparison: a package against itself gives nothing, so the
    // check above cannot be met by a function that always reports a difference.
    EXPECT_EQ(convtest::FirstDifference(FileFormat::Docx, original, original), "");
}

// A Word document's body as written, against the original's: whether the
// property holds when `raised` letters were raised by the translation.
struct WordDifferenceCase {
    const char* name;
    // Only the inner part of the body; the test's own `document` function wraps it, and `written`
    // likewise, into a package before they are compared.
    std::string original;
    std::string written;
    // Letters of contents field entries are left out of this count, so it can be 0 although the
    // text differs.
    std::size_t raised;
    bool holds;
};

// N is deduced from the array, so a test can add cases without stating their number. `document`
// turns a piece of body into the bytes of a package; it is a parameter because one test wraps its
// cases in a paragraph and the other does not.
template <std::size_t N, typename MakeDocument>
void ExpectWordDifferences(const WordDifferenceCase (&cases)[N], const MakeDocument& document) {
    for (const WordDifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string found =
            convtest::DifferenceOutsideText(FileFormat::Docx, document(c.original), document(c.written), c.raised);
        EXPECT_EQ(found.empty(), c.holds) << found;
    }
}

// Two Word runs of the same look that follow each other read as one
// stretch of text: a writer may make one run of their translation. Runs of
// other looks, or anything between them, stay apart.
TEST(WriteBackProperties, WordRunsOfOneLookReadAsOneStretch) {
    // All the runs of a case share one paragraph, so nothing but what the case itself puts there
    // can stand between them.
    const auto document = [](const std::string& body) {
        return convtest::Zip({{"word/document.xml", "<w:document><w:body><w:p>" + body + "</w:p></w:body></w:document>"}});
    };
    const std::string bold = "<w:rPr><w:b/></w:rPr>";
    const std::string italic = "<w:rPr><w:i/></w:rPr>";
    // `look` is a complete w:rPr element or nothing at all, and `t` is the opening tag of the
    // text, replaced where the blanks at its ends are to be marked as kept.
    const auto run = [](const std::string& look, const std::string& text, const std::string& t = "<w:t>") {
        return "<w:r>" + look + t + text + "</w:t></w:r>";
    };
    // The attribute belongs to w:t and not to the look of the run: the first case joins a run that
    // has it with two that lack it, and the property still holds.
    const std::string preserve = "<w:t xml:space=\"preserve\">";
    // Look means the w:rPr as written, so an empty one differs from none, and runs whose own
    // attributes differ stay apart even when both are bold. In the last case the 6 letters are all
    // raised, yet it fails: the blank has moved from the italic run into the bold one.
    const WordDifferenceCase cases[] = {
        {"three runs of one look made one", run(bold, "tea.") + run(bold, " ", preserve) + run(bold, "now."),
         run(bold, "TEA. NOW."), 6, true},
        {"runs without properties made one", run("", "tea") + run("", " now", preserve), run("", "TEA NOW"), 6,
         true},
        {"the same look kept as two runs", run(bold, "tea") + run(bold, " now", preserve),
         run(bold, "TEA") + run(bold, " NOW", preserve), 6, true},
        {"runs of one look after a run of another", run(italic, "so ") + run(bold, "tea") + run(bold, " now"),
         run(italic, "SO ") + run(bold, "TEA NOW"), 8, true},
        {"runs of two looks made one", run(bold, "tea") + run(italic, " now", preserve), run(bold, "TEA NOW"), 6,
         false},
        {"a run without properties joined to a bold one", run(bold, "tea") + run("", " now", preserve),
         run(bold, "TEA NOW"), 6, false},
        {"empty properties are another look than none", run("<w:rPr/>", "tea") + run("", " now"),
         run("<w:rPr/>", "TEA NOW"), 6, false},
        {"a bookmark between runs of one look dropped",
         run(bold, "tea") + "<w:bookmarkStart w:id=\"1\" w:name=\"a\"/>" + run(bold, " now", preserve),
         run(bold, "TEA NOW"), 6, false},
        {"a tab in a run dropped", "<w:r>" + bold + "<w:t>tea</w:t><w:tab/><w:t>now</w:t></w:r>",
         run(bold, "TEA NOW"), 6, false},
        {"runs with other attributes made one", "<w:r w:rsidR=\"1\">" + bold + "<w:t>tea</w:t></w:r>" +
                                                    "<w:r w:rsidR=\"2\">" + bold + "<w:t> now</w:t></w:r>",
         "<w:r w:rsidR=\"1\">" + bold + "<w:t>TEA NOW</w:t></w:r>", 6, false},
        {"a word moved across the boundary into another look", run(bold, "tea") + run(italic, " now"),
         run(bold, "TEA ") + run(italic, "NOW"), 6, false},
    };
    ExpectWordDifferences(cases, document);
}

// A bound content control loses its binding where its text is translated,
// or the stored data would show instead of the translation: that removal,
// and nothing else about the control, reads as a change the translation
// makes. A field begins only at a w:fldChar of type "begin": the letters
// of a contents field's result are copies of the headings, others are not.
TEST(WriteBackProperties, WordChangesTheTranslationMakesBesideItsText) {
    // No paragraph is added here, since the controls and fields below bring their own.
    const auto document = [](const std::string& body) {
        return convtest::Zip({{"word/document.xml", "<w:document><w:body>" + body + "</w:body></w:document>"}});
    };
    const std::string binding = "<w:dataBinding w:xpath=\"/a\" w:storeItemID=\"{1}\"/>";
    const auto control = [](const std::string& properties, const std::string& text) {
        return "<w:sdt><w:sdtPr>" + properties + "</w:sdtPr><w:sdtContent><w:p><w:r><w:t>" + text +
               "</w:t></w:r></w:p></w:sdtContent></w:sdt>";
    };
    const std::string alias = "<w:alias w:val=\"Title\"/>";
    // Only the begin mark varies; instruction, separator, entry and end stay the same. Whether the
    // entry is read as a field's result therefore depends on `begin` alone.
    const auto field = [](const std::string& begin, const std::string& entry) {
        return "<w:p><w:r>" + begin + "</w:r><w:r><w:instrText> TOC </w:instrText></w:r><w:r>"
               "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + entry + "</w:t></w:r><w:r>"
               "<w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    };
    const std::string begin = "<w:fldChar w:fldCharType=\"begin\"/>";
    // In the field cases the count does the telling, since the text changes from "tea" to "TEA" in
    // each. After a real begin the entry's letters are copies and 0 are expected; where the mark
    // begins no field they are ordinary text and 3 are expected. Taking one for the other would
    // give the wrong count. Among the controls, a binding may go only if translated text lies
    // inside: the outer control qualifies through the one nested in it, the control that already
    // read "TEA" does not.
    const WordDifferenceCase cases[] = {
        {"a translated control's binding removed", control(alias + binding, "tea"), control(alias, "TEA"), 3, true},
        {"a translated control's binding kept", control(alias + binding, "tea"), control(alias + binding, "TEA"), 3,
         true},
        {"the binding of a control whose text stayed removed",
         control(alias + binding, "TEA") + control("", "tea"), control(alias, "TEA") + control("", "TEA"), 3, false},
        {"more than the binding changed", control(alias + binding, "tea"), control("<w:alias w:val=\"X\"/>", "TEA"),
         3, false},
        {"the binding of the control around a translated one removed",
         "<w:sdt><w:sdtPr>" + binding + "</w:sdtPr><w:sdtContent>" + control(binding, "tea") +
             "</w:sdtContent></w:sdt>",
         "<w:sdt><w:sdtPr></w:sdtPr><w:sdtContent>" + control("", "TEA") + "</w:sdtContent></w:sdt>", 3, true},
        {"a contents field's entry follows its heading", field(begin, "tea"), field(begin, "TEA"), 0, true},
        {"a field begin in single quotes", field("<w:fldChar w:fldCharType='begin'/>", "tea"),
         field("<w:fldChar w:fldCharType='begin'/>", "TEA"), 0, true},
        {"a damaged element's attribute begins no field", field("<wzfldChar w:fldCharType=\"begin\"/>", "tea"),
         field("<wzfldChar w:fldCharType=\"begin\"/>", "TEA"), 3, true},
        {"an attribute whose name ends so begins no field", field("<w:fldChar xw:fldCharType=\"begin\"/>", "tea"),
         field("<w:fldChar xw:fldCharType=\"begin\"/>", "TEA"), 3, true},
        {"nor does a value that begins so", field("<w:fldChar w:fldCharType=\"beginx\"/>", "tea"),
         field("<w:fldChar w:fldCharType=\"beginx\"/>", "TEA"), 3, true},
    };
    ExpectWordDifferences(cases, document);
}

}  // namespace
