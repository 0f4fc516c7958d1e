// The messages of conversion codes, project-file codes and pane limits: the
// exact texts in both forms, how each is shown, and a message for every
// non-zero code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaneTestSupport.h"
#include "app/CmdLine.h"
#include "app/Messages.h"
#include "core/OutputMessage.h"
#include "documents/DocStructure.h"
#include "project/panes/DocErrors.h"

namespace {

const char* const kNonFatal = "There was a non-fatal file conversion error.\n";
const char* const kFatal = "There was a fatal file conversion error.\n";
const char* const kDevelop = "Machine Document Format (MDF) Error.\nCode:";

std::vector<std::string>& Outputs() {
    static std::vector<std::string> outputs;
    return outputs;
}

void KeepOutput(const char* text) { Outputs().push_back(text ? text : ""); }

class DocErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        panetest::EnsureQt();
        Outputs().clear();
        m_oldHook = MessageOutputHook;
        MessageOutputHook = KeepOutput;
    }
    void TearDown() override {
        MessageOutputHook = m_oldHook;
        SetErrorCommandLine(nullptr);
    }
    // The texts of the boxes shown since the last call.
    std::vector<std::string> TakeBoxes() {
        std::vector<std::string> texts;
        for (const sv::MessageBoxRequest& r : m_boxes->Boxes())
            texts.push_back(r.text);
        // The old recorder lets go of the hook before the new one takes it.
        m_boxes.reset();
        m_boxes = std::make_unique<uitest::BoxRecorder>();
        return texts;
    }

    TMessageOutputHook m_oldHook = nullptr;
    std::unique_ptr<uitest::BoxRecorder> m_boxes = std::make_unique<uitest::BoxRecorder>();
};

struct ConversionCase {
    int16_t code;
    const char* user;    // the whole user text
    const char* develop; // the text after "Code:"
    bool nonFatal;
};

TEST_F(DocErrorsTest, ConversionCodesGiveTheirMessagesInBothForms) {
    const std::string unknown = "Unknown error.";
    const ConversionCase cases[] = {
        {1, "Too many embedded graphics. The excess will be ignored.", "MDF_TOOMANYGRAPHICS", true},
        {2,
         "The file was saved, but some paragraphs of the project had no place\n in the original document and are not "
         "in the saved file.",
         "MDF_PARAGRAPHSNOTPLACED", true},
        {500, "Unexpected end of file found while reading.\n The input file may be invalid or corrupt.",
         "MDF_OUTOFDATA", false},
        {504, "Could not open the input file.\n It may be locked, already open or\n no longer available.",
         "MDF_FILEOPENFAILED", false},
        {510,
         "The document's markup is damaged: an element\n of its text (a tag or a kept object) cannot be read,\n so it "
         "cannot be converted.",
         "MDF_BADMDFFORMAT", false},
        {512, "Unknown error.", "Unknown error.", false},
        {531, "The disk is write protected.", "MDF_STG_E_DISKISWRITEPROTECTED", false},
        {541, "The file's path is longer than the system allows.\n Choose a shorter name or a folder nearer the top.",
         "MDF_STG_E_INVALIDNAME", false},
        {545, "The disk is full.", "MDF_STG_E_MEDIUMFULL", false},
        {563, "Could not load the correct converter DLL file\n or the DLL file is corrupt.", "MDF_ERRORLOADINGDLL",
         false},
        {568, "Could not create a new file.\n Check permissions and disk space.", "MDF_ERRORCREATINGOUTPUTFILE",
         false},
        // A document past the library's limits says the limits.
        {569,
         "The document is too large to convert.\n The program takes Word and OpenDocument files of up to\n 256 MB, "
         "other files of up to 64 MB, packed parts\n of up to 32 MB unpacked, and documents of up to\n 2,000,000 "
         "paragraphs and 2,000,000 elements of markup.",
         "MDF_DOCUMENTTOOLARGE", false},
        {570,
         "The document is nested too deeply to convert.\n The program takes documents whose markup is\n "
         "nested up to 255 levels deep.",
         "MDF_NESTEDTOODEEP", false},
        // A kept original that cannot take the translation says what a
        // rebuilt file would lack, and that nothing was saved.
        {571,
         "The original document kept in this project is damaged or cannot be used,\n so the translation cannot be "
         "written into it; a file made from the text\n alone would lack the original's headers, footers, comments, "
         "styles,\n pictures and page set-up. Nothing was saved.",
         "MDF_PACKAGEUNUSABLE", false},
        // Entities that expand past the limit are said as such, not as an
        // unexpected format code.
        {574,
         "The document's markup declares entities that expand far past\n the document's size, or that refer to "
         "themselves, which the\n program does not expand: it cannot be converted.",
         "MDF_ENTITYLIMIT", false},
        // A packed document's faults name the cause, never an end of file
        // or a file that may be locked.
        {575,
         "A part of the packed document is damaged:\n it cannot be unpacked (a damaged header or data, a\n wrong "
         "checksum, or a size its packed data cannot hold).",
         "MDF_DAMAGEDPART", false},
        {576,
         "A part of the packed document is packed by a method\n the program does not unpack. Open the file with your\n "
         "word processor and save it again.",
         "MDF_UNKNOWNCOMPRESSION", false},
        {577,
         "The packed document lacks the part that holds its text\n (content.xml of an OpenDocument text,\n "
         "word/document.xml of a Word file).",
         "MDF_NOMAINPART", false},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.code);
        const TErrorMessage user = ConversionErrorMessage(c.code, false);
        EXPECT_EQ(std::string(user.text.c_str()), std::string(c.nonFatal ? kNonFatal : kFatal) + c.user);
        EXPECT_EQ(user.channel, c.nonFatal ? TErrorChannel::kOutputError : TErrorChannel::kErrorBox);
        const TErrorMessage develop = ConversionErrorMessage(c.code, true);
        EXPECT_EQ(std::string(develop.text.c_str()), std::string(kDevelop) + c.develop);
        EXPECT_EQ(develop.channel, user.channel);
    }
    // Every code of the table has a message.
    for (int16_t code = 500; code <= 577; ++code)
        EXPECT_NE(std::string(ConversionErrorMessage(code, false).text.c_str()), kFatal) << code;
}

// The user form names the file a conversion failed on, never its folder.
TEST_F(DocErrorsTest, ConversionMessagesNameTheFileWithoutItsFolder) {
    const std::string part = "A part of the packed document is damaged:";
    for (const char* path : {"/home/someone/letters/letter.docx", "C:\\letters\\letter.docx", "letter.docx"}) {
        SCOPED_TRACE(path);
        const std::string text = ConversionErrorMessage(575, false, CStringDyn(path)).text.c_str();
        EXPECT_EQ(text.substr(0, std::string(kFatal).size() + 13 + part.size()),
                  std::string(kFatal) + "letter.docx:\n" + part);
        EXPECT_EQ(text.find("letters"), std::string::npos);
    }
    // The developer form gives the code's name alone.
    EXPECT_EQ(std::string(ConversionErrorMessage(575, true, CStringDyn("/tmp/a.docx")).text.c_str()),
              std::string(kDevelop) + "MDF_DAMAGEDPART");
}

// What an import kept only as text, or could not read, is listed by kind.
TEST_F(DocErrorsTest, SimplifiedKindsAreListed) {
    EXPECT_EQ(std::string(SimplifiedKinds(kStructTables | kStructCharacters).c_str()),
              "tables, characters that could not be read (now \"?\" or a replacement mark)");
    EXPECT_EQ(std::string(SimplifiedKinds(kStructNesting).c_str()), "text nested too deeply");
    EXPECT_EQ(std::string(SimplifiedKinds(kStructLinks | kStructMargins).c_str()), "links, headers, footers and comments");
    EXPECT_TRUE(SimplifiedKinds(0).IsEmpty());
}

// The parts of a file an import could not read are named after what it
// kept only as text, or alone.
TEST_F(DocErrorsTest, UnreadPartsAreNamed) {
    const std::string unread = "These parts of the file could not be read, and their text is not in the document: "
                               "word/header1.xml, word/comments.xml.";
    EXPECT_EQ(std::string(SimplifiedMessage(0, false, CStringDyn("word/header1.xml, word/comments.xml")).c_str()),
              unread);
    EXPECT_EQ(std::string(SimplifiedMessage(kStructTables, false, CStringDyn("word/header1.xml, word/comments.xml"))
                              .c_str()),
              "Some of the document's structure could only be kept as text: tables.\n" + unread);
    EXPECT_TRUE(SimplifiedMessage(0, false, CStringDyn()).IsEmpty());
}

// Tracked changes are said in a sentence of their own, never as structure
// kept only as text.
TEST_F(DocErrorsTest, TrackedChangesHaveAMessageOfTheirOwn) {
    const std::string changes =
        "The document holds tracked changes: its text is translated with every change accepted, and saved so.";
    struct Case {
        uint16_t bits;
        bool exported;
        std::string expected;
    } const cases[] = {
        {kStructChanges, false, changes},
        {kStructChanges, true, changes},
        {kStructTables | kStructChanges, false,
         "Some of the document's structure could only be kept as text: tables.\n" + changes},
        {kStructObjects, true,
         "The file was saved, but its format keeps some of the structure only as text: text boxes and drawings."},
        {kStructPage, false,
         "This page cannot be written back into itself: its character set does not turn back into\n the page's own "
         "bytes. A page saved from this project is made anew from its text, without\n the page's scripts, style "
         "sheets, forms, comments and layout; saved as plain text, it keeps its text alone."},
        {kStructMargins | kStructDrawings, true,
         "The file was saved, but its format keeps some of the structure only as text: headers, footers and "
         "comments.\nDrawings and charts without text are kept only in a file of the document's own format: this "
         "one leaves them out."},
        {0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(std::string(SimplifiedMessage(c.bits, c.exported).c_str()), c.expected);
    }
}

TEST_F(DocErrorsTest, EveryNonZeroConversionCodeIsShown) {
    ShowConversionError(0);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_TRUE(Outputs().empty());

    ShowConversionError(1);
    ASSERT_EQ(Outputs().size(), 1u);
    EXPECT_EQ(Outputs()[0], std::string(kNonFatal) + "Too many embedded graphics. The excess will be ignored.");
    EXPECT_TRUE(TakeBoxes().empty());

    ShowConversionError(504);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{std::string(kFatal) +
                                                    "Could not open the input file.\n It may be locked, already "
                                                    "open or\n no longer available."});

    // A save into an original: paragraphs written after the text before
    // them (a warning), an original that is another document's (nothing
    // written).
    ShowConversionError(3);
    ASSERT_EQ(Outputs().size(), 2u);
    EXPECT_EQ(Outputs()[1], std::string(kNonFatal) +
                                "The file was saved, but some paragraphs name a place in the original\n document that a "
                                "paragraph before them names too: each is in the file\n after the text before it, on a "
                                "line of its own.");
    EXPECT_TRUE(TakeBoxes().empty());
    ShowConversionError(572);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{std::string(kFatal) +
                                                    "The original document is another document: its text is not "
                                                    "the\n project's, so the translation cannot be written into it. "
                                                    "Nothing was saved."});

    // Codes outside the table reach the user with their number.
    for (int16_t code : {int16_t(4), int16_t(499), int16_t(573), int16_t(-5)}) {
        ShowConversionError(code);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"There was a file conversion error.\nCode: " +
                                                        std::to_string(code)});
    }

    // The DEVELOP word of the command line chooses the developer form.
    CCmdLine cmd;
    cmd.SetFlagEntry(CCmdLine::kEntryDevelop, true);
    SetErrorCommandLine(&cmd);
    ShowConversionError(500);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{std::string(kDevelop) + "MDF_OUTOFDATA"});
}

TEST_F(DocErrorsTest, ProjectFileAndLimitCodesShowTheirMessages) {
    struct Case {
        int16_t code;
        const char* text;
    };
    const Case cases[] = {
        {1, "There was a file open error\nwhile accessing a Project File."},
        {5, "This is not a recognized Project File.\nUse File New, File Import to translate an\nexisting word "
            "processor document."},
        {8, "There was an error while\naccessing the Project File"},
        {12, "This translation is getting too long.\nChanges in the translation window should\nbe limited to one "
             "sentence."},
        // The limits of an import, with their numbers.
        {14, "This document has more sentences than a project holds:\nthe most is 2,000,000. Divide it into "
             "smaller documents\nand open each of them on its own."},
        {15, "This file is too large to open: the program imports\nWord and OpenDocument files of up to 256 MB\nand "
             "other files of up to 64 MB."},
        // No message of their own: the general one with the code.
        {9, "There was an error while\naccessing the Project File.\nCode: 9"},
        {13, "There was an error while\naccessing the Project File.\nCode: 13"},
        {19000, "There was an error while\naccessing the Project File.\nCode: 19000"},
    };
    for (const Case& c : cases) {
        ShowProjectFileError(c.code);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.text}) << c.code;
    }
    ShowProjectFileError(0);
    ShowProjectLimitError(0);
    ShowProjectLimitError(3);
    EXPECT_TRUE(TakeBoxes().empty());
    ShowProjectLimitError(1);
    ShowProjectLimitError(2);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"There is not enough memory to continue with this project.",
                                                     "Project is too large to continue."}));
}

} // namespace
