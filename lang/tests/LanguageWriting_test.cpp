// A language's writing file: the reader of its text, the files of the six
// languages, and the set the engines share.
#include "lang/LanguageWriting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "lang/LanguageTable.h"
#include "lang/WritingSet.h"
#include "lang/tests/SourceWriting.h"
#include "platform/os/tests/ScratchDir.h"

namespace {

// The least a file may hold.
const std::string kLeast = "language English\n"
                           "decimal-mark .\n"
                           "thousands-read ,\n"
                           "thousands-written ,\n"
                           "currency-place before none\n"
                           "months a b c d e f g h i j k l\n"
                           "month-names A B C D E F G H I J K L\n"
                           "quotation-marks \" \"\n";

// The texts read are the six source files themselves, so an edit that breaks one of them fails
// here with the reader's own error in the output.
TEST(LanguageWriting, EveryLanguagesFileIsRead) {
    const struct {
        const char* source;
        int32_t language;
        const char* file;
    } cases[] = {
        {"english", LangEnglish, "English.WRT"}, {"spanish", LangSpanish, "Spanish.WRT"},
        {"french", LangFrench, "French.WRT"},    {"german", LangGerman, "German.WRT"},
        {"italian", LangItalian, "Italian.WRT"}, {"portuguese", LangPortuguese, "Portug.WRT"},
    };
    for (const auto& c : cases) {
        TLanguageWriting writing;
        std::string error;
        // ASSERT ends the whole test at the first file refused, since a refused reading leaves no
        // values worth checking. The files after it in the list then stay unread.
        ASSERT_TRUE(ReadLanguageWriting(qztest::WritingSource(c.source), writing, error)) << c.source << ": " << error;
        EXPECT_EQ(writing.language, c.language) << c.source;
        // The file names are built on short names, so Portuguese has "Portug.WRT".
        EXPECT_EQ(LanguageWritingName(c.language), c.file);
        // Every language writes numbers, amounts, units and months.
        EXPECT_FALSE(writing.thousandsRead.empty()) << c.source;
        EXPECT_FALSE(writing.currencySigns.empty()) << c.source;
        EXPECT_FALSE(writing.numberWords.empty()) << c.source;
        EXPECT_FALSE(writing.units.empty()) << c.source;
        for (const std::string& month : writing.months) EXPECT_FALSE(month.empty()) << c.source;
        EXPECT_FALSE(writing.conjunctions.empty()) << c.source;
    }
    // Without a language there is no file name either: the answer is an empty text and not a bare
    // ".WRT".
    EXPECT_EQ(LanguageWritingName(LangNone), "");
}

// Feeds the reader one text twice: first with repeated keys, which it must refuse, then with the
// repeats taken out, to check how the values are stored. The file is UTF-8, but the stored text is
// Windows-1252 with one byte for each character.
TEST(LanguageWriting, ValuesAreReadAsWritten) {
    // The first line of kLeast is cut off because this text names French, and "language" may stand
    // once only. The carriage returns, the comment after a value and the empty line must not
    // disturb the reading.
    const std::string text = "# a comment\r\n"
                             "language French   # the language\r\n" +
                             kLeast.substr(kLeast.find('\n') + 1) +
                             "thousands-written no-break-space\n"
                             "\n"
                             "thousands-read . space\n"
                             "number-words million millions\n"
                             "units mm cm\n"
                             "units \xC2\xB0" "C\n"
                             "unit-for Ko KB kB\n"
                             "sign-blank % no-break-space\n"
                             "month-also 9 sep set\n"
                             "read-as usted Ud vd\n"
                             "capital-nouns yes\n"
                             "street-particles d' l'\n"
                             "end\n";
    // "thousands-written" twice is refused; without the first it is read.
    TLanguageWriting writing;
    std::string error;
    EXPECT_FALSE(ReadLanguageWriting(text, writing, error));
    EXPECT_EQ(error, "line 10: \"thousands-written\" is given twice");
    std::string once = text;
    // The comma and line break in the search texts pick out the lines that came from kLeast. The
    // later lines with "no-break-space" and ". space" stay and supply the values checked below.
    for (const std::string line : {"thousands-written ,\n", "thousands-read ,\n"})
        once.erase(once.find(line), line.size());
    ASSERT_TRUE(ReadLanguageWriting(once, writing, error)) << error;
    EXPECT_EQ(writing.language, LangFrench);
    // A blank cannot be written as itself in a file that splits values at blanks, so it is given
    // by name: "no-break-space" becomes the byte \xA0, and "space" below becomes ' '.
    EXPECT_EQ(writing.thousandsWritten, '\xA0');
    EXPECT_EQ(writing.thousandsRead, ". ");
    EXPECT_EQ(writing.numberWords, (std::vector<std::string>{"million", "millions"}));
    // "units" may be given more than once, and its values add up in file order. The two UTF-8
    // bytes of the degree sign, \xC2\xB0, are stored as the single byte \xB0.
    EXPECT_EQ(writing.units, (std::vector<std::string>{"mm", "cm", "\xB0" "C"}));
    ASSERT_EQ(writing.unitsFor.size(), 1u);
    // The first value of the line becomes the key of the pair and the remaining ones its list, so
    // the order of the values in the file matters.
    EXPECT_EQ(writing.unitsFor[0].first, "Ko");
    EXPECT_EQ(writing.unitsFor[0].second, (std::vector<std::string>{"KB", "kB"}));
    ASSERT_EQ(writing.signBlanks.size(), 1u);
    EXPECT_EQ(writing.signBlanks[0].second, "\xA0");
    // Months count from 1 in the file and from 0 in memory, so 9 is stored as 8. Each form gets an
    // entry of its own, though both stand on one line.
    EXPECT_EQ(writing.monthForms, (std::vector<std::pair<std::string, int>>{{"sep", 8}, {"set", 8}}));
    ASSERT_EQ(writing.readAs.size(), 1u);
    // The forms are stored in capitals, "Ud" as "UD" and "vd" as "VD", so text compared with them
    // has to be in capitals too.
    EXPECT_EQ(writing.readAs[0].second, (std::vector<std::string>{"UD", "VD"}));
    EXPECT_TRUE(writing.capitalNouns);
    // The text does not give this setting, and an optional yes-or-no setting left out counts as
    // "no".
    EXPECT_FALSE(writing.compoundsByLastPart);
    EXPECT_EQ(writing.streetParticles, (std::vector<std::string>{"d'", "l'"}));
    EXPECT_TRUE(writing.currencyBefore);
    // "none" in currency-place stands for an empty text, not for the word itself.
    EXPECT_EQ(writing.currencyBlank, "");
}

TEST(LanguageWriting, AFaultyFileIsRefusedWithItsLine) {
    const std::string end = "end\n";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "the file must begin with \"language\""},
        {"# only a comment\n", "the file must begin with \"language\""},
        {"months a b\n" + kLeast + end, "line 1: the file must begin with \"language\""},
        {"language Klingon\n" + end, "line 1: \"Klingon\" is not one of the six languages"},
        {kLeast + "language English\n" + end, "line 9: \"language\" is given twice"},
        // A file cut short has no "end".
        {kLeast, "the file must end with \"end\": it was cut short"},
        {kLeast + end + "units mm\n", "line 10: nothing may follow \"end\""},
        {kLeast + "mounths a\n" + end, "line 9: \"mounths\" is no key of this file"},
        {kLeast + "month-names A\n" + end, "line 9: \"month-names\" is given twice"},
        {"language English\nmonths a b c\n" + end, "line 2: months takes 12 values, not 3"},
        {kLeast + "units\n" + end, "line 9: units takes one value or more"},
        {kLeast + "month-also 13 x\n" + end, "line 9: \"13\" is no month's number (1 to 12)"},
        {kLeast + "capital-nouns maybe\n" + end, "line 9: capital-nouns takes \"yes\" or \"no\", not \"maybe\""},
        {kLeast + "sign-blank % wide\n" + end, "line 9: \"wide\" is not \"space\", \"no-break-space\" or \"none\""},
        {"language English\ndecimal-mark ,,\n" + end, "line 2: \",,\" is no mark of one character"},
        {"language English\ndecimal-mark none\n" + end, "line 2: \"none\" is no mark of one character"},
        {"language English\ncurrency-place above none\n" + end,
         "line 2: currency-place takes \"before\" or \"after\", not \"above\""},
        // A character without a Windows-1252 code, and bytes that are no UTF-8.
        {kLeast + "units \xE2\x86\x92\n" + end, "line 9: a value is not UTF-8 text of Windows-1252 characters"},
        {kLeast + "units \xB0" "C\n" + end, "line 9: a value is not UTF-8 text of Windows-1252 characters"},
        // Every required key.
        {"language English\n" + end, "\"decimal-mark\" is missing"},
        {kLeast.substr(0, kLeast.find("quotation-marks")) + end, "\"quotation-marks\" is missing"},
    };
    for (const auto& c : cases) {
        TLanguageWriting writing;
        // A language is set beforehand so that the last check of the loop proves something: a
        // reader that merely left the struct alone would still show LangGerman there.
        writing.language = LangGerman;
        std::string error;
        EXPECT_FALSE(ReadLanguageWriting(c.text, writing, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A refused file leaves nothing known.
        EXPECT_EQ(writing.language, 0) << c.text;
    }
    TLanguageWriting writing;
    std::string error;
    // The same base text is accepted once nothing faulty is added, so the refusals above come from
    // the changes made to it. It also shows that keys such as "units" are optional.
    EXPECT_TRUE(ReadLanguageWriting(kLeast + end, writing, error)) << error;
}

// The engines share one set of the program folder's files while the files
// stay the same; a file changed on disk is read anew; a file that cannot
// serve is its language's problem, said by the file's name.
TEST(WritingSet, TheProgramFoldersSetIsSharedAndReadAnewWhenAFileChanges) {
    qztest::ScratchDir dir;
    // The scratch folder has to be the program folder before the first call of OfProgram, as the
    // set is read from there.
    InitFileSystem(dir.Path().c_str());
    SetSharedDir("");
    dir.Write("English.WRT", qztest::WritingSource("english"));
    dir.Write("French.WRT", qztest::WritingSource("french"));
    // This file is well formed but names another language. Reading it succeeds, so the fault shows
    // only when its language is compared with the one its file name stands for.
    dir.Write("German.WRT", qztest::WritingSource("french"));
    const std::string italian = qztest::WritingSource("italian");
    // The cut is made at the last "end", because the same letters may occur inside an earlier word
    // of the file.
    dir.Write("Italian.WRT", italian.substr(0, italian.rfind("end")));
    // A folder under the file's name exists but cannot be read as a file, so it needs a message
    // other than "missing".
    std::filesystem::create_directory(dir / "Portug.WRT");

    const std::shared_ptr<const CWritingSet> first = CWritingSet::OfProgram();
    ASSERT_TRUE(first);
    // Comparing shared pointers compares addresses, so this asks for the very same set and not for
    // one with equal contents.
    EXPECT_EQ(CWritingSet::OfProgram(), first);
    EXPECT_TRUE(first->Has(LangEnglish));
    EXPECT_TRUE(first->Has(LangFrench));
    EXPECT_EQ(first->Of(LangFrench).openingQuote, "\xAB");
    const struct {
        int32_t language;
        const char* problem;
    } problems[] = {
        {LangEnglish, ""},
        {LangFrench, ""},
        {LangSpanish, "Writing file Spanish.WRT is missing"},
        {LangGerman, "Writing file German.WRT is damaged (it is the file of French)"},
        {LangItalian, "Writing file Italian.WRT is damaged (the file must end with \"end\": it was cut short)"},
        {LangPortuguese, "Writing file Portug.WRT is a folder, not a file"},
    };
    for (const auto& p : problems) {
        EXPECT_EQ(first->Problem(p.language), p.problem) << p.language;
        // Has and Problem must agree: a language is usable exactly when its problem text is empty.
        EXPECT_EQ(first->Has(p.language), *p.problem == '\0') << p.language;
    }
    // A language without its file knows nothing.
    EXPECT_EQ(first->Of(LangSpanish).language, 0);
    EXPECT_TRUE(first->Of(LangSpanish).units.empty());

    dir.Write("Spanish.WRT", qztest::WritingSource("spanish"));
    const std::shared_ptr<const CWritingSet> second = CWritingSet::OfProgram();
    // One new file is enough to replace the whole set. The earlier set lives on for as long as
    // someone holds its pointer.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->Has(LangSpanish));
    EXPECT_EQ(second->Problem(LangSpanish), "");
    EXPECT_FALSE(first->Has(LangSpanish)) << "a set once read never changes";
}

// What any language of the set writes, whichever language the text is in.
TEST(WritingSet, UnitsSignsAndConjunctionsOfEveryLanguage) {
    // None of these questions names a language, so a token counts as soon as one of the six files
    // lists it. Tokens are Windows-1252 bytes: \x80 is the euro sign and \xA3 the pound sign.
    const CWritingSet& set = qztest::SourceWritings();
    const struct {
        const char* token;
        bool unit;
        bool sign;
        bool conjunction;
    } cases[] = {
        {"mm", true, false, false},  {"Mo", true, false, false},  {"MB", true, false, false},
        {"%", true, false, false},   {"\x80", false, true, false}, {"\xA3", false, true, false},
        {"and", false, false, true}, {"und", false, false, true}, {"ou", false, false, true},
        {"&", false, false, true},   {"the", false, false, false}, {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set.IsUnit(c.token), c.unit) << c.token;
        EXPECT_EQ(set.IsCurrencySign(c.token), c.sign) << c.token;
        EXPECT_EQ(set.IsConjunction(c.token), c.conjunction) << c.token;
    }
    // The empty set can be asked like a full one and simply knows no words, so code without
    // writing files needs no special path.
    EXPECT_FALSE(CWritingSet::Empty().IsUnit("mm"));
    EXPECT_EQ(CWritingSet::Empty().Of(LangEnglish).language, 0);
}

// A person's name keeps the language of the person: the first names and
// surnames of every language, as written, with their capital.
TEST(WritingSet, FirstNamesAndSurnamesOfEveryLanguage) {
    // The two lists are independent: "Rosa" and "Pierre" are in both, "Bill" in one and "Table" in
    // neither. Case counts, so "rosa" is no name although "Rosa" is.
    const CWritingSet& set = qztest::SourceWritings();
    const struct {
        const char* token;
        bool firstName;
        bool surname;
    } cases[] = {
        {"Bill", true, false},   {"Rosa", true, true},     {"Pierre", true, true}, {"Parks", false, true},
        {"M\xFCller", false, true}, {"Rossi", false, true}, {"rosa", false, false},  {"Table", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set.IsFirstName(c.token), c.firstName) << c.token;
        EXPECT_EQ(set.IsSurname(c.token), c.surname) << c.token;
    }
    EXPECT_FALSE(CWritingSet::Empty().IsFirstName("Bill"));
}

} // namespace
