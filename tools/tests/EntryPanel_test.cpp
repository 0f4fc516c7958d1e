// The entry display: a looked-up word's headword, part of speech and
// translations from the real dictionaries, the phrases' rows, the
// not-found lines, selections, and lists longer than 255 rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sv/Window.h"
#include "tools/dictionary/EntryPanel.h"
#include "tools/tests/EntryTestSupport.h"

namespace {

using entrytest::S;

// Builds an entry from plain strings, so the row tests know the exact texts and don't depend on
// what the real dictionaries hold.
CNodeWord Literal(const std::string& source, const std::string& target, uint8_t pofs = 1) {
    CNodeWord word;
    word.SetLiteral(CStringDyn(source.c_str()), pofs, 0, CStringDyn(target.c_str()), 0, 1);
    return word;
}

// Puts a panel over the engine session the base fixture opens. The base SetUp has to run first
// because the panel takes m_handle from it, and m_selections counts the panel's selection
// callbacks from zero in each test.
class EntryPanelTest : public entrytest::EntryEngineTest {
protected:
    void SetUp() override {
        EntryEngineTest::SetUp();
        m_window = std::make_unique<sv::WorkWindow>();
        m_window->SetOutputSizePixel({500, 400});
        m_panel = std::make_unique<CEntryPanel>(m_window.get(), 22, false);
        m_panel->SetPosSizePixel({0, 0}, {500, 400});
        m_panel->SetTranslator(m_handle);
        m_panel->m_selectionChanged = [this] { ++m_selections; };
    }
    void TearDown() override {
        // The panel holds a raw pointer to the window, so it is destroyed first; both are gone
        // before the base fixture resets the handle.
        m_panel.reset();
        m_window.reset();
        EntryEngineTest::TearDown();
    }
    // Flattens the rows to "kind:text " pairs. Each row adds a trailing blank, so expected strings
    // must end with one too.
    std::string Rows() const {
        std::string out;
        for (const TEntryRow& row : m_panel->List().Rows()) out += std::to_string(row.kind) + ":" + S(row.text) + " ";
        return out;
    }

    std::unique_ptr<sv::WorkWindow> m_window;
    std::unique_ptr<CEntryPanel> m_panel;
    int m_selections = 0;
};

TEST_F(EntryPanelTest, AWordFromTheDictionariesShowsItsHeadwordAndTranslations) {
    const CNodeWordArray result = m_handle.LookUp("house");
    ASSERT_GT(result.GetCount(), 0u);
    m_panel->SetEntries(&result, CNodeRef(), CStringDyn(), 0);
    EXPECT_TRUE(m_panel->ShowsEntries());
    const auto& rows = m_panel->List().Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, 1);
    EXPECT_EQ(S(rows[0].text), "house");
    EXPECT_EQ(rows[1].kind, 3);
    EXPECT_FALSE(rows[1].text.IsEmpty());
    // Row 0 is the headword, so the initial selection lands on the first translation below it.
    EXPECT_EQ(m_panel->List().CurrentRow(), 1);
    TEntrySection section;
    int kind = -1;
    m_panel->GetSelection(section, kind);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(S(section.sourceRoot), "house");
    EXPECT_FALSE(section.pofsName.IsEmpty());
    // Drawn rows can be clicked.
    m_panel->List().Update();
    EXPECT_FALSE(rows[0].rect.IsEmpty());
    // Filling and drawing the list must not report a selection change, even though a row became
    // current.
    EXPECT_EQ(m_selections, 0);
}

TEST_F(EntryPanelTest, PhrasesFollowUnderOneHeadingAndAreSelectableUnlessTurnedOff) {
    CNodeWordArray result;
    result.Add(Literal("bank", "banco"));
    result.Add(Literal("bank account", "cuenta bancaria"));
    result.Add(Literal("bank holiday", "d\xEDz festivo"));
    m_panel->SetEntries(&result, CNodeRef(), CStringDyn(), 0);
    // Rows 0 and 1 belong to the word itself and row 2 is the heading. From row 3 on, each phrase
    // takes two rows, source then translation.
    EXPECT_EQ(Rows(), "1:bank 3:banco 1:bank account 3:bank account 3:cuenta bancaria 3:bank holiday 3:d\xEDz festivo ");
    // The second phrase repeats no heading: only one headword row after the word's.
    m_panel->List().Update();
    const auto& rows = m_panel->List().Rows();
    EXPECT_TRUE(rows[2].rect.IsEmpty()); // "Phrases" cannot be clicked
    EXPECT_FALSE(rows[4].rect.IsEmpty());
    // The flag is seen in the row rectangles only after the next drawing, hence the direct call.
    // Row 4, a phrase's translation, then loses its rectangle while row 1, the word's own
    // translation, keeps it.
    m_panel->List().m_phraseRowsSelectable = false;
    m_panel->List().DrawContents();
    EXPECT_TRUE(rows[4].rect.IsEmpty());
    EXPECT_FALSE(rows[1].rect.IsEmpty());
}

TEST_F(EntryPanelTest, PreselectionAndEmptyResults) {
    CNodeWordArray result;
    result.Add(Literal("cat", "gato"));
    m_panel->SetEntries(&result, CNodeRef(), "gato", 1);
    EXPECT_EQ(m_panel->List().CurrentRow(), 1);
    // A text that matches no row leaves nothing selected, unlike the empty text in the first test,
    // which selects row 1.
    m_panel->SetEntries(&result, CNodeRef(), "perro", 1);
    EXPECT_EQ(m_panel->List().CurrentRow(), -1);

    const CNodeWordArray empty;
    m_panel->List().m_notFoundLines = true;
    m_panel->SetEntries(&empty, CNodeRef(), "zzq", 0);
    EXPECT_FALSE(m_panel->ShowsEntries());
    EXPECT_EQ(m_panel->List().RowCount(), 0);
    EXPECT_EQ(m_panel->List().CurrentRow(), -1);
    TEntrySection section;
    // 7 is a marker value: with no current row, GetSelection must leave the caller's kind
    // untouched.
    int kind = 7;
    m_panel->GetSelection(section, kind);
    EXPECT_EQ(kind, 7);
    // The not-found lines are drawn: the list is not blank.
    m_panel->List().Update();
    EXPECT_GT(m_panel->List().Canvas().GetExtent().height, 0);
}

// A list of more than 255 rows: its last row can be selected, by number
// and by the End key.
TEST_F(EntryPanelTest, TheLastOfThreeHundredRowsCanBeSelected) {
    CNodeWordArray result;
    result.Add(Literal("run", "correr", 3));
    for (int i = 0; i < 150; ++i) result.Add(Literal("run " + std::to_string(i), "correr " + std::to_string(i), 3));
    m_panel->SetEntries(&result, CNodeRef(), CStringDyn(), 0);
    // Two rows for "run", one heading and 150 phrases of two rows each: 2 + 1 + 300 = 303, so the
    // last index is 302.
    ASSERT_EQ(m_panel->List().RowCount(), 303);
    // 299 cut to eight bits would be 43, so an index narrowed to a byte anywhere on the way would
    // select the wrong row.
    m_panel->SelectRow(299);
    EXPECT_EQ(m_panel->List().CurrentRow(), 299);
    m_panel->List().KeyInput(sv::KeyEvent(sv::key::kEnd));
    EXPECT_EQ(m_panel->List().CurrentRow(), 302);
    TEntrySection section;
    int kind = 0;
    m_panel->GetSelection(section, kind);
    // Phrase i has its translation at row 4 + 2i, so row 302 is that of i = 149.
    EXPECT_EQ(S(section.targetRoot), "correr 149");
}

// Blanks between words stay, an asterisk inside the text vanishes without leaving a gap, and a
// lone asterisk gives an empty word.
TEST(CleanEntryWordTest, AsterisksAndOuterBlanksGo) {
    EXPECT_EQ(S(CleanEntryWord("  la casa* blanca ")), "la casa blanca");
    EXPECT_EQ(S(CleanEntryWord("*")), "");
}

} // namespace
