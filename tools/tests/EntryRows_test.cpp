// The row widgets' value lists: the gender list of nouns (only with an
// accented source, Neuter only for German), the part-of-speech list, the
// dictionaries offered while adding, and storing what the controls hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tests/UiTestSupport.h"
#include "platform/sv/Window.h"
#include "tools/dictionary/EntryRows.h"
#include "tools/tests/EntryFakes.h"

namespace {

class NoOwner : public CEntryRowOwner {
public:
    bool RowKey(const sv::KeyEvent&) override { return false; }
    void RowCommand(uint16_t) override {}
};

std::string S(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }

class EntryRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data");
        m_window = std::make_unique<sv::WorkWindow>();
        m_window->SetOutputSizePixel({900, 200});
    }
    std::vector<std::string> Entries(CRowList& list) {
        std::vector<std::string> out;
        for (uint16_t i = 0; i < list.GetEntryCount(); ++i) out.push_back(list.GetEntry(i));
        return out;
    }

    entrytest::FakeEntryServices m_services;
    NoOwner m_owner;
    std::unique_ptr<sv::WorkWindow> m_window;
};

struct TGenderCase {
    const char* name;
    bool accents;
    bool german;
    uint8_t pofs;
    bool shown;
    size_t entries;
};

TEST_F(EntryRowsTest, TheGenderListBelongsToNounsOfAccentedSources) {
    const std::vector<TGenderCase> cases = {
        {"Spanish noun", true, false, 1, true, 3},
        {"German noun", true, true, 1, true, 4},
        {"Spanish verb", true, false, 3, false, 0},
        {"English noun", false, false, 1, false, 0},
    };
    for (const TGenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.accents = c.accents;
        m_services.german = c.german;
        CSectionRow row(*m_window, m_owner, m_services);
        row.Arrange(26);
        CSectionNode section(&m_services);
        section.m_pofs = c.pofs;
        section.m_gender = 2;
        row.Load(section);
        row.Place(10);
        EXPECT_EQ(row.GenderList().IsVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(row.GenderList().GetEntryCount(), c.entries);
            EXPECT_EQ(row.SelectedGender(), 2);
        }
    }
}

TEST_F(EntryRowsTest, ChangingTheNounToAVerbHidesTheGenderAndClearsTheMorphology) {
    CSectionRow row(*m_window, m_owner, m_services);
    row.Arrange(26);
    CSectionNode section(&m_services);
    section.m_pofs = 1;
    section.m_gender = 2;
    section.m_morph = 9;
    row.Load(section);
    row.Place(10);
    EXPECT_EQ(Entries(row.PofSList()), (std::vector<std::string>{"Noun", "Verb"}));
    row.PofSList().SelectText("Verb");
    row.OnSelect();
    EXPECT_FALSE(row.GenderList().IsVisible());
    EXPECT_TRUE(row.Store(section));
    EXPECT_EQ(section.m_pofs, 3);
    EXPECT_EQ(section.m_gender, 0);
    EXPECT_EQ(section.m_morph, 0);
    // Back to a noun: Masculine, and the morphology to choose again.
    row.PofSList().SelectText("Noun");
    row.OnSelect();
    EXPECT_TRUE(row.GenderList().IsVisible());
    EXPECT_TRUE(row.Store(section));
    EXPECT_EQ(section.m_gender, 1);
    // An unknown name gives the defaults: Noun, Masculine.
    row.PofSList().SelectText("Adverb");
    row.GenderList().SelectText("Plural");
    EXPECT_EQ(row.SelectedPofS(), 1);
    EXPECT_EQ(row.SelectedGender(), 1);
}

// A new word is offered the user dictionaries that lack it, never the
// general dictionary (member 0); with none left, none is chosen.
TEST_F(EntryRowsTest, WhileAddingOnlyUserDictionariesWithoutTheWordAreOffered) {
    m_services.dictionaries = {"General", "User", "Shared", "Other"};
    m_services.words.insert({1, "zork"});
    CHeadwordRow row(*m_window, m_owner, m_services);
    row.Arrange(26);
    CHeadwordNode headword(&m_services);
    headword.m_root = "zork";
    headword.m_adding = true;
    headword.m_dictIndex = 2;
    row.Load(headword);
    EXPECT_EQ(Entries(row.DictList()), (std::vector<std::string>{"Shared", "Other"}));
    EXPECT_EQ(row.SelectedDictionary(), 2);
    row.Place(4);
    EXPECT_TRUE(row.WordEdit().IsVisible());
    EXPECT_FALSE(row.EraseButton().IsEnabled());
    row.WordEdit().SetText("zorkle");
    row.DictList().SelectText("Other");
    EXPECT_TRUE(row.Store(headword));
    EXPECT_EQ(S(headword.m_root), "zorkle");
    EXPECT_EQ(headword.m_dictIndex, 3);
    // An empty word: still every user dictionary, and only those.
    CHeadwordNode blank(&m_services);
    blank.m_adding = true;
    blank.m_dictIndex = 1;
    row.Load(blank);
    EXPECT_EQ(Entries(row.DictList()), (std::vector<std::string>{"User", "Shared", "Other"}));

    // Every user dictionary holds the word: nothing to choose, and the
    // general dictionary is not chosen in their place.
    m_services.words.insert({2, "zorkest"});
    m_services.words.insert({3, "zorkest"});
    m_services.words.insert({1, "zorkest"});
    CHeadwordNode everywhere(&m_services);
    everywhere.m_root = "zorkest";
    everywhere.m_adding = true;
    everywhere.m_dictIndex = 1;
    row.Load(everywhere);
    EXPECT_EQ(Entries(row.DictList()), std::vector<std::string>{});
    EXPECT_EQ(row.SelectedDictionary(), -1);

    // An existing word: every dictionary, no edit, Erase by its state.
    CHeadwordNode existing(&m_services);
    existing.m_root = "zork";
    existing.m_dictIndex = 1;
    existing.m_set.number = kStateChanged;
    row.Load(existing);
    row.Place(4);
    EXPECT_EQ(row.DictList().GetEntryCount(), 4u);
    EXPECT_FALSE(row.WordEdit().IsVisible());
    EXPECT_TRUE(row.EraseButton().IsEnabled());
    existing.m_set.number = kStateOriginal;
    row.Load(existing);
    row.Place(4);
    EXPECT_FALSE(row.EraseButton().IsEnabled());
}

TEST_F(EntryRowsTest, AnEditedLineGetsTheUsersInitialsAndTheTime) {
    CTranslationRow row(*m_window, m_owner, m_services);
    row.Arrange(26);
    CTranslationNode line(&m_services);
    line.m_translation = "casa";
    line.m_comment = "big";
    row.Load(line);
    EXPECT_EQ(row.LineEdit().GetText(), "casa  (big)");
    EXPECT_FALSE(row.Store(line));
    EXPECT_EQ(line.m_time, 0u);
    row.LineEdit().SetText("house : casa");
    EXPECT_TRUE(row.Store(line));
    EXPECT_EQ(S(line.m_phrase), "house");
    EXPECT_EQ(S(line.m_comment), "");
    EXPECT_EQ(S(line.m_initials), "ABC");
    EXPECT_GT(line.m_time, 0u);
}

} // namespace
