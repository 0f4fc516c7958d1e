/*
 * Checks the text that a failed table call puts before the user. The fixture replaces the message
 * box with a function that appends each text to `shown`; a test then calls ShowTableError with a
 * kind and a code and compares what arrived. The wording is built in unless SetTableStrings
 * installs another source, and develop mode shows the status name in place of the message.
 */
#include "storage/TableError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TableErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTableErrorBox([this](const CStringDyn& text) {
            shown.push_back(std::string(text.Data(), text.Length()));
        });
    }
    // The box function holds this fixture's address, so it has to be taken out before the fixture
    // is destroyed. Strings and develop mode are reset so that no later test inherits them.
    void TearDown() override {
        SetTableErrorBox(nullptr);
        SetTableStrings(nullptr);
        SetTableDevelopMode(false);
    }
    std::vector<std::string> shown;
};

struct MessageCase {
    int kind;
    int code;
    bool develop;
    const char* text; // nullptr: no box
};

// Codes without a text are shown less 100: 142 gives 42 and -5 gives -105. In develop mode 48 is
// treated the same way and gives -52, although the plain mode has a message for it.
TEST_F(TableErrorTest, EachCodeShowsItsMessage) {
    const MessageCase cases[] = {
        {0, 25, false, "Dictionary Database error.\nDatabase file was not found."},
        {19101, 35, false, "Rule Set Database error.\nError locking/unlocking records."},
        {7, 3, false, " Database error.\nDatabase record not found."},
        {0, 16, false, "Dictionary Database error.\nBad Database file format."},
        {0, 46, false, "Dictionary Database error.\nDatabase is full."},
        {0, 48, false, "Dictionary Database error.\nReserved Dictionary Name."},
        {0, 1, false, "Dictionary Database error.\n"},
        {0, 100, false, "Dictionary Database error.\n"},
        {0, 142, false, "Unknown Dictionary Database error: 42"},
        {0, -5, false, "Unknown Dictionary Database error: -105"},
        {0, 0, false, nullptr},
        {0, 34, false, nullptr},
        {0, 34, true, nullptr},
        {0, 2, true, "Dictionary Database Error: TBL_ENDOFTABLE"},
        {19101, 47, true, "Rule Set Database Error: TBL_BAD_DELETE_PARAMETERS"},
        {0, 48, true, "Dictionary Database Error: Unknown Dictionary Database error: -52"},
        {0, 142, true, "Dictionary Database Error: Unknown Dictionary Database error: 42"},
    };
    for (const MessageCase& c : cases) {
        shown.clear();
        SetTableDevelopMode(c.develop);
        ShowTableError(c.kind, c.code);
        if (c.text == nullptr) {
            EXPECT_TRUE(shown.empty()) << c.code;
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.code;
            EXPECT_EQ(shown[0], c.text) << c.code;
        }
    }
}

TEST_F(TableErrorTest, TextsComeFromTheStringResources) {
    // The name from string 19100 takes the place of the % in 19112, and 19113 supplies the second
    // line for code 25.
    SetTableStrings([](int id) -> CStringDyn {
        switch (id) {
        case 19100:
            return "Diccionario";
        case 19112:
            return "Error de base de datos (%).";
        case 19113:
            return "No se encontr\xF3 el archivo.";
        default:
            return "";
        }
    });
    ShowTableError(0, 25);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Error de base de datos (Diccionario).\nNo se encontr\xF3 el archivo.");
}

TEST(TableStatusNames, CoverTwoToFortySeven) {
    EXPECT_EQ(TableStatusName(1), nullptr);
    EXPECT_STREQ(TableStatusName(2), "TBL_ENDOFTABLE");
    EXPECT_STREQ(TableStatusName(25), "TBL_FILE_NOT_FOUND");
    EXPECT_STREQ(TableStatusName(47), "TBL_BAD_DELETE_PARAMETERS");
    EXPECT_EQ(TableStatusName(48), nullptr);
    // Every named code has its own name.
    for (int code = 2; code <= 47; ++code)
        for (int other = code + 1; other <= 47; ++other)
            EXPECT_STRNE(TableStatusName(code), TableStatusName(other));
}

} // namespace
