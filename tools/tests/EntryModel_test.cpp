// The entry editor's model: record sets to the tree and back, the parsing
// and edit text of translation lines, and the validation of the three node
// kinds with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "tools/dictionary/EntryNodes.h"
#include "tools/dictionary/EntryRecords.h"
#include "tools/tests/EntryFakes.h"

namespace {

using entrytest::FakeEntryServices;

// The length is passed explicitly, so a text with a zero byte inside is compared whole and not cut
// at that byte.
std::string S(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }

// One record as a test writes it. The first five fields have no default here, so a case gives
// those five and adds later ones in order: to set `phrase` it must also spell out `comment`, which
// is why the journal case passes an empty string before "go home".
struct TRec {
    const char* root;
    uint8_t pofs;
    uint8_t morph;
    const char* attrs;
    const char* translation;
    const char* comment = "";
    const char* phrase = "";
    char marker = '*';
    const char* initials = "QZV";
    int32_t time = 0;
};

// Turns the rows into a set with the fixed language pair 1033 and 1034. The state goes into
// `number`, which is what the Describe of a list prints after "s". Some body fields have other
// names than the rows: `translation` lands in `inflection`, `comment` in `extra`, `phrase` in
// `note`, `initials` in `fileText` and `time` in `value`.
CEntryRecordSet MakeSet(const std::vector<TRec>& recs, int32_t state = kStateAddition) {
    CEntryRecordSet set(1033, 1034);
    set.number = state;
    for (const TRec& r : recs) {
        CEntryRecord record;
        CEntryRecordBody* b = record.Edit();
        b->Clear();
        b->root = r.root;
        b->byte1 = r.pofs;
        b->byte2 = r.morph;
        b->attrs = CNamedAttrList(CStringDyn(r.attrs));
        b->inflection = r.translation;
        b->extra = r.comment;
        b->note = r.phrase;
        b->marker = r.marker;
        b->fileText = r.initials;
        b->value = r.time;
        set.records.Add(record);
    }
    return set;
}

// The record's fields as one text, the attributes in sorted order.
std::string Describe(const CEntryRecord& record) {
    const CEntryRecordBody* b = record.Body();
    // Sorting works on a copy because the record is const here. It is needed because building
    // records from the tree may put the attributes in another order than the source had; a
    // difference in order alone must not fail a comparison.
    CNamedAttrList attrs = b->attrs;
    SortAttributes(attrs);
    return S(b->root) + "|" + std::to_string(b->byte1) + "|" + std::to_string(b->byte2) + "|" +
           S(attrs.ToText()) + "|" + S(b->inflection) + "|" + S(b->extra) + "|" + S(b->note) + "|" +
           b->marker + "|" + S(b->fileText) + "|" + std::to_string(b->value);
}

// Prints the dictionary index, state and language pair of each set before its records, so a round
// trip that loses the set's own data fails just as one that loses a record does.
std::string Describe(const CDictEntryList& list) {
    std::string out;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const TDictEntryItem& item = list.GetAt(i);
        out += "[" + std::to_string(item.dictIndex) + " s" + std::to_string(item.set.number) + " " +
               std::to_string(item.set.source) + "/" + std::to_string(item.set.target) + "]";
        for (uint32_t r = 0; r < item.set.records.GetCount(); ++r)
            out += " {" + Describe(item.set.records.GetAt(r)) + "}";
    }
    return out;
}

// The tree's shape: H per headword, S per section, L per line.
std::string Shape(CEntryNode& root) {
    std::string out;
    // NextInOrder visits a parent before its children and stays below `root`, which itself adds no
    // letter. A headword with two sections of one line each therefore gives "HSLSL".
    for (CEntryNode* n = root.FirstChild(); n != nullptr; n = n->NextInOrder(&root))
        out += n->Kind() == CEntryNode::kHeadword ? "H" : n->Kind() == CEntryNode::kSection ? "S" : "L";
    return out;
}

// Each inner vector of `sets` becomes one dictionary's record set, and its position becomes the
// dictionary index. `accents` is what the fake services answer for the source language.
struct TRoundTrip {
    const char* name;
    bool accents;
    std::vector<std::vector<TRec>> sets;
    const char* shape;
};

// A new section starts where the part of speech or the gender differs from the record before,
// while records that agree in these share one section. The cases hold only data that should
// survive; a gender that gets dropped on purpose has its own test below.
TEST(EntryRecordsTest, RecordSetsRoundTripThroughTheTreeUnchanged) {
    const std::vector<TRoundTrip> cases = {
        {"one noun", true, {{{"house", 1, 4, "+Masculine", "casa"}}}, "HSL"},
        {"two translations, one section", true,
         {{{"bank", 1, 4, "+Feminine", "orilla"}, {"bank", 1, 4, "+Feminine", "ribera", "river"}}}, "HSLL"},
        {"a verb after the nouns opens a section", true,
         {{{"run", 1, 2, "+Feminine", "carrera"}, {"run", 3, 9, "+Transitive", "correr"}}}, "HSLSL"},
        {"another gender opens a section", true,
         {{{"guide", 1, 2, "+Masculine", "gu\xED" "a"}, {"guide", 1, 2, "+Feminine", "gu\xED" "a"}}}, "HSLSL"},
        {"German noun with plural pattern", true,
         {{{"Haus", 1, 12, "+Neuter+GerNounPl=er", "house"}, {"Haus", 1, 12, "+Neuter+GerNounPl=er", "home"}}},
         "HSLL"},
        {"phrase, marker, journal data and values", true,
         {{{"go", 3, 5, "+Motion+Suffix=ing,ed", "ir", "", "go home", '!', "JD", 1700000000}}}, "HSL"},
        {"two dictionaries and two roots", true,
         {{{"dog", 1, 1, "+Masculine+Animate", "perro"}}, {{"dog", 1, 1, "+Masculine", "can"}},
          {{"dogs", 3, 1, "", "seguir"}}},
         "HSLHSLHSL"},
        {"English source keeps no gender", false, {{{"casa", 1, 3, "+Separable", "house"}}}, "HSL"},
    };
    for (const TRoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEntryServices services;
        services.accents = c.accents;
        CDictEntryList list;
        int32_t index = 0;
        // Braces evaluate their items from left to right, so `index++` has already run when the
        // state is chosen. The first set gets index 0 and, as `index` is then 1, kStateOriginal;
        // later sets get kStateChanged. With parentheses instead of braces this order would not be
        // guaranteed.
        for (const auto& recs : c.sets) list.Add({index++, MakeSet(recs, index == 1 ? kStateOriginal : kStateChanged)});
        CEntryNode root(&services);
        ASSERT_TRUE(BuildTree(list, root, false));
        EXPECT_EQ(Shape(root), c.shape);
        CDictEntryList back;
        ASSERT_TRUE(BuildRecords(root, back));
        // Both sides go through the same Describe, so the test needs no expected text for each
        // case: the input itself is the expectation.
        EXPECT_EQ(Describe(back), Describe(list));
    }
}

TEST(EntryRecordsTest, SectionAttributesAndGenderLeaveTheLineAndComeBack) {
    FakeEntryServices services;
    services.german = true;
    CDictEntryList list;
    list.Add({1, MakeSet({{"Frau", 1, 3, "+Feminine+GerNounPl=en+Human", "woman"}})});
    CEntryNode root(&services);
    ASSERT_TRUE(BuildTree(list, root, false));
    // The static casts are unchecked. They hold because one record gives exactly one headword, one
    // section and one line, in that nesting.
    auto* section = static_cast<CSectionNode*>(root.FirstChild()->FirstChild());
    auto* line = static_cast<CTranslationNode*>(section->FirstChild());
    // Gender is a number in the tree and an attribute in the record: 1 is Masculine, 2 Feminine, 3
    // Neuter and 0 none. The attribute is taken out of the list when the number is set, which is
    // why neither list below still contains Feminine.
    EXPECT_EQ(section->m_gender, 2);
    EXPECT_EQ(S(section->m_attrs.ToText()), "+GerNounPl=en");
    EXPECT_EQ(S(line->m_attrs.ToText()), "+Human");

    // A changed gender is written as its attribute; the headword renames
    // every record.
    section->m_gender = 1;
    static_cast<CHeadwordNode*>(root.FirstChild())->m_root = "Frauen";
    CDictEntryList back;
    ASSERT_TRUE(BuildRecords(root, back));
    ASSERT_EQ(back.GetCount(), 1u);
    // The section's attributes, the line's attributes and the gender are merged into one list
    // again. Gender 1 replaces the old Feminine with Masculine, and the fields nobody touched,
    // such as morphology 3 and the initials, come back as they were.
    EXPECT_EQ(Describe(back.GetAt(0).set.records.GetAt(0)), "Frauen|1|3|+GerNounPl=en+Human+Masculine|woman|||*|QZV|0");
}

TEST(EntryRecordsTest, EnglishNounsDropTheirGenderAndEmptySetsAddNothing) {
    FakeEntryServices services;
    services.accents = false;
    CDictEntryList list;
    // A set without records yields no headword in the tree, so nothing is left from which a set
    // could be written back. That is why the count below is 1 although two sets went in.
    list.Add({0, CEntryRecordSet()});
    list.Add({0, MakeSet({{"table", 1, 1, "+Feminine+Count", "mesa"}})});
    CEntryNode root(&services);
    ASSERT_TRUE(BuildTree(list, root, false));
    EXPECT_EQ(Shape(root), "HSL");
    CDictEntryList back;
    ASSERT_TRUE(BuildRecords(root, back));
    ASSERT_EQ(back.GetCount(), 1u);
    // Only the gender is lost when the source has no accents; Count, an ordinary attribute of the
    // same record, stays.
    EXPECT_EQ(Describe(back.GetAt(0).set.records.GetAt(0)), "table|1|1|+Count|mesa|||*|QZV|0");
}

TEST(EntryRecordsTest, ANewEntryIsOneNounWithMarkerInitialsAndTime) {
    const CEntryRecordSet set = NewEntryRecordSet("ABC", 1234);
    ASSERT_EQ(set.records.GetCount(), 1u);
    // Read by position: empty root, part of speech 1, morphology 0, then four empty fields for
    // attributes, translation, comment and phrase, and last the marker, initials and time.
    EXPECT_EQ(Describe(set.records.GetAt(0)), "|1|0|||||*|ABC|1234");
}

TEST(EntryRecordTest, CopiesShareUntilOneChanges) {
    CEntryRecord a;
    a.Edit()->inflection = "uno";
    CEntryRecord b = a;
    // Equal addresses prove that the copy shares the body. Edit on one record then has to give it
    // a body of its own, or the write to `b` would show up in `a` as well.
    EXPECT_EQ(a.Body(), b.Body());
    b.Edit()->inflection = "dos";
    EXPECT_EQ(S(a.Text1()), "uno");
    EXPECT_EQ(S(b.Text1()), "dos");
    // Text1 must also work on a record that Edit was never called on, and gives an empty text
    // there.
    EXPECT_TRUE(CEntryRecord().Text1().IsEmpty());
}

// ---- translation lines ----

struct TLineCase {
    const char* text;
    uint8_t pofs;
    bool develop;
    std::vector<int> messages; // empty: passes
    const char* parsed = nullptr; // phrase|translation|comment when given
};

TEST(EntryNodesTest, TranslationLinesAreParsedAndValidatedWithTheirMessages) {
    // Some limits the rows fix: a leading colon means no phrase, so the rest, colons included, is
    // the translation (":a:b" gives "a:b"). Several comments are joined by a blank. One asterisk
    // may end a word, but not start it, split it or be doubled. In DEVELOP mode an unclosed "[" is
    // accepted, while a stray "]" or "}" is refused.
    const std::vector<TLineCase> cases = {
        {"casa", 1, false, {}, "|casa|"},
        {"go home : ir a casa", 1, false, {}, "go home|ir a casa|"},
        {"go home : ir a casa", 3, false, {str::kVerbPhrase}},
        {"(note) casa", 1, false, {}, "|casa|note"},
        {"casa (a) (b)", 1, false, {}, "|casa|a b"},
        {"casa (note", 1, false, {str::kUnmatchedParen}},
        {"casa)", 1, false, {str::kUnmatchedParen}},
        {"x : y : z", 1, false, {str::kTwoColons}},
        {"a :", 1, false, {str::kNoPhraseTarget}},
        {"::x", 1, false, {str::kNoPhraseSource}},
        {"", 1, false, {str::kNoTranslation}},
        {":a:b", 1, false, {}, "|a:b|"},
        {"casa*", 1, false, {}},
        {"la casa* blanca", 1, false, {}},
        {"*casa", 1, false, {str::kAsterisk}},
        {"ca*sa", 1, false, {str::kAsterisk}},
        {"casa**", 1, false, {str::kAsterisk}},
        {"casa?", 1, false, {str::kTranslationChars}},
        {"casa {!} [+Animate+Human]", 1, true, {}, "|casa|"},
        {"casa [+Animate", 1, true, {}, "|casa|"},
        {"casa ]", 1, true, {str::kAttributeNotation}},
        {"casa }", 1, true, {str::kInclusionNotation}},
    };
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.text);
        FakeEntryServices services;
        services.develop = c.develop;
        CSectionNode section(&services);
        section.m_pofs = c.pofs;
        auto* line = new CTranslationNode(&services);
        // The line must hang below the section before it is validated: the part of speech is set
        // only there, and it decides whether a phrase is allowed. The same text passes with 1 and
        // fails with kVerbPhrase with 3.
        section.AppendChild(line);
        line->ParseText(c.text);
        if (c.parsed != nullptr) {
            EXPECT_EQ(S(line->m_phrase) + "|" + S(line->m_translation) + "|" + S(line->m_comment), c.parsed);
        }
        // Kept to show that validation leaves the parsed texts alone, whether it passes or fails.
        const std::string before = S(line->m_translation) + S(line->m_phrase) + S(line->m_comment);
        EXPECT_EQ(line->Validate(true), c.messages.empty());
        EXPECT_EQ(services.shown, c.messages);
        EXPECT_EQ(S(line->m_translation) + S(line->m_phrase) + S(line->m_comment), before);
        services.shown.clear();
        // A silent run must reach the same verdict as the one with messages. `shown` is cleared
        // first, since it would otherwise still hold the messages of the first run.
        EXPECT_EQ(line->Validate(false), c.messages.empty());
        EXPECT_TRUE(services.shown.empty());
    }
}

TEST(EntryNodesTest, DevelopModeReadsMarkAndAttributesAndShowsThem) {
    FakeEntryServices services;
    services.develop = true;
    CTranslationNode line(&services);
    line.ParseText("house : casa (big) {!} [+Human+Suffix=s,es]");
    EXPECT_EQ(line.m_mark, '!');
    EXPECT_EQ(S(line.m_attrs.ToText()), "+Human+Suffix=s,es");
    // The display text is rebuilt from the parsed parts and is not the typed text: two blanks now
    // stand before the comment, where the input had one.
    EXPECT_EQ(S(line.DisplayText()), "house : casa  (big) {!} [+Human+Suffix=s,es]");
    // Deleting the bracketed part empties the attributes.
    line.ParseText("casa {!}");
    EXPECT_EQ(line.m_attrs.GetCount(), 0u);
    // Outside DEVELOP mode marks and attributes stay as they are.
    services.develop = false;
    line.m_attrs = CNamedAttrList(CStringDyn("+Human"));
    line.ParseText("perro [+Animate]");
    // The bracketed part is then plain text of the translation. It neither replaces the attributes
    // set by hand, nor are those shown.
    EXPECT_EQ(S(line.m_attrs.ToText()), "+Human");
    EXPECT_EQ(S(line.DisplayText()), "perro [+Animate]");
}

TEST(EntryNodesTest, ABracketMarkIsShownAsTilde) {
    FakeEntryServices services;
    services.develop = true;
    CTranslationNode line(&services);
    line.m_translation = "x";
    line.m_mark = '[';
    EXPECT_EQ(S(line.DisplayText()), "x {~} []");
    // DisplayText changes the node: the mark itself is replaced, not just its picture in the text.
    // A caller that needs the old mark has to read it before asking for the display text.
    EXPECT_EQ(line.m_mark, '~');
}

// ---- headwords and sections ----

struct THeadwordCase {
    const char* word;
    bool develop;
    std::vector<int> messages;
};

TEST(EntryNodesTest, HeadwordsAreCheckedForCharactersBlanksAndSections) {
    const std::vector<THeadwordCase> cases = {
        {"house", false, {}},
        {"  house ", false, {}},
        {"ho use", false, {str::kHeadwordSpace}},
        {"a,b", false, {str::kHeadwordChars}},
        {"a,b", true, {}},
        {"a/b c", false, {str::kHeadwordChars, str::kHeadwordSpace}},
        {"\xA1hola", false, {str::kHeadwordChars}},
    };
    for (const THeadwordCase& c : cases) {
        SCOPED_TRACE(c.word);
        FakeEntryServices services;
        services.develop = c.develop;
        CHeadwordNode headword(&services);
        headword.m_root = c.word;
        // Without a section each case would also report kNeedSection. The section has no line,
        // which its own Validate would refuse, so this also shows that a headword does not
        // validate its sections.
        headword.AppendChild(new CSectionNode(&services));
        EXPECT_EQ(headword.Validate(true), c.messages.empty());
        EXPECT_EQ(services.shown, c.messages);
        // Validate writes the trimmed word back into the node, and does so for refused words too.
        EXPECT_EQ(S(headword.m_root), S(Trimmed(c.word)));
    }
    FakeEntryServices services;
    CHeadwordNode bare(&services);
    bare.m_root = "x";
    EXPECT_FALSE(bare.Validate(true));
    EXPECT_EQ(services.shown, std::vector<int>{str::kNeedSection});
    ASSERT_EQ(services.texts.size(), 0u);
    services.shown.clear();
    CHeadwordNode slash(&services);
    slash.m_root = "a/b";
    slash.AppendChild(new CSectionNode(&services));
    EXPECT_FALSE(slash.Validate(true));
    ASSERT_EQ(services.texts.size(), 1u);
    // The characters that are not allowed are passed as the text that fills the message, with the
    // ampersand written twice.
    EXPECT_EQ(services.texts[0], "\"\\/,!\xA1?\xBF<>{}[]()*;:/+=|$%^&&");
}

// `holders` are the indexes of the dictionaries that already have the word, `own` is the index of
// the one it is to be added to, or -1 for none, and `answer` is the reply to a yes/no question.
struct TAddingCase {
    const char* name;
    std::vector<int32_t> holders;
    int32_t own;
    bool answer;
    const char* message; // "" for none
    bool ok;
};

TEST(EntryNodesTest, AnAddedHeadwordMustNotExistAlready) {
    // The fake's message texts have the form "<id>:%:#"; the word replaces "%" and the dictionary
    // name "#". So 4314 with target 1 reads "4314:zork:User". The name is that of the target, not
    // of the dictionary holding the word: with holder 0 and target 1 it is still User. Target -1
    // has no name, so that text ends in a colon.
    const std::vector<TAddingCase> cases = {
        {"nowhere", {}, 1, true, "", true},
        {"in its own dictionary", {1}, 1, true, "4314:zork:User", false},
        {"elsewhere, Yes", {0}, 1, true, "4315:zork:User", true},
        {"elsewhere, No", {0}, 1, false, "4315:zork:User", false},
        {"in all three", {0, 1, 2}, 1, true, "4317:zork:User", false},
        // Never the general dictionary; none chosen means every user
        // dictionary already holds it.
        {"the general dictionary as target", {}, 0, true, "4323:zork:General", false},
        {"no target, every user one holds it", {1, 2}, -1, true, "4322:zork:", false},
    };
    for (const TAddingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEntryServices services;
        services.dictionaries = {"General", "User", "Other"};
        services.answerYes = c.answer;
        for (int32_t i : c.holders) services.words.insert({i, "zork"});
        CHeadwordNode headword(&services);
        headword.m_root = "zork";
        headword.m_adding = true;
        headword.m_dictIndex = c.own;
        headword.AppendChild(new CSectionNode(&services));
        EXPECT_EQ(headword.Validate(true), c.ok);
        EXPECT_EQ(services.texts, std::string(c.message).empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{c.message});
        // Without messages the question is not asked and does not fail.
        services.answerYes = false;
        services.texts.clear();
        // Only a word held by the general dictionary alone leads to the question, so the refused
        // case "elsewhere, No" passes when validated silently. The other failures are plain errors
        // and fail either way.
        EXPECT_EQ(headword.Validate(false), c.ok || (c.holders.size() == 1u && c.holders[0] == 0));
        EXPECT_TRUE(services.texts.empty());
    }
    // A session with the general dictionary alone: the word cannot be
    // added, and the message says how to make a user dictionary.
    FakeEntryServices services;
    services.dictionaries = {"General"};
    CHeadwordNode headword(&services);
    headword.m_root = "zork";
    headword.m_adding = true;
    headword.m_dictIndex = 0;
    headword.AppendChild(new CSectionNode(&services));
    EXPECT_FALSE(headword.Validate(true));
    EXPECT_EQ(services.shown, std::vector<int>{str::kNoUserDictionary});
    // This is an error and not a question, so it fails silently as well.
    EXPECT_FALSE(headword.Validate(false));
}

// "Exists in one of the other dictionaries" is asked once for a word and its
// dictionary: a later validation (after another check or the save failed)
// takes the Yes given; No, another word or another dictionary asks again.
TEST(EntryNodesTest, TheRootWordQuestionIsAskedOncePerWordAndDictionary) {
    FakeEntryServices services;
    services.dictionaries = {"General", "User", "Other"};
    // Both words are only in dictionary 0, so adding them to 1 or 2 leads to the question each
    // time and never to the error for a word that is already in its target.
    services.words = {{0, "zork"}, {0, "zorkle"}};
    CHeadwordNode headword(&services);
    headword.m_adding = true;
    headword.AppendChild(new CSectionNode(&services));
    struct Step {
        const char* what;
        const char* word;
        int32_t dict;
        bool answer;
        bool asked;
        bool ok;
    } const steps[] = {
        {"first time: No", "zork", 1, false, true, false},
        {"after No: asked again, Yes", "zork", 1, true, true, true},
        {"the same word again", "zork", 1, true, false, true},
        {"a blank around it changes nothing", " zork ", 1, false, false, true},
        {"another dictionary", "zork", 2, true, true, true},
        {"another word", "zorkle", 2, true, true, true},
        {"back to the first: the last answer counts", "zork", 2, false, true, false},
    };
    // The steps share one headword and build on each other, so their order matters. In the fourth,
    // the fake would answer No, and passing shows that nothing was asked. The last asks again
    // although "zork" with 2 had a Yes, because the node remembers a single answer and "zorkle"
    // has replaced it.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        services.texts.clear();
        services.answerYes = step.answer;
        headword.m_root = step.word;
        headword.m_dictIndex = step.dict;
        EXPECT_EQ(headword.Validate(true), step.ok);
        EXPECT_EQ(services.texts.size(), step.asked ? 1u : 0u);
    }
    // The answer travels with the row's copy of the node.
    CHeadwordNode copy(&services);
    copy.AppendChild(new CSectionNode(&services));
    // The last step ended with No for "zork", yet the earlier Yes for "zorkle" in dictionary 2
    // still counts: a No does not wipe the remembered Yes. The fake would still answer No, so the
    // copy passes only if it does not ask.
    headword.m_root = "zorkle";
    copy.CopyFrom(headword);
    services.texts.clear();
    EXPECT_TRUE(copy.Validate(true));
    EXPECT_TRUE(services.texts.empty());
}

TEST(EntryNodesTest, SectionsNeedALineAndAMorphologyWhenSeveralFit) {
    FakeEntryServices services;
    CHeadwordNode headword(&services);
    headword.m_root = "bank";
    auto* section = new CSectionNode(&services);
    headword.AppendChild(section);
    section->m_pofs = 1;
    services.patternCount = 1;
    EXPECT_FALSE(section->Validate(true));
    EXPECT_EQ(services.shown, std::vector<int>{str::kNeedLine});
    // With exactly one fitting pattern the section fills in the morphology by itself, here with
    // the fake's guess of 7, even though it fails for want of a line.
    EXPECT_EQ(section->m_morph, 7);

    services.shown.clear();
    // Back to 0, meaning not chosen; the 7 filled in above would otherwise hide the missing
    // choice. With two patterns the section must not guess, and with none there is nothing to
    // choose, so 0 passes.
    section->m_morph = 0;
    services.patternCount = 2;
    section->AppendChild(new CTranslationNode(&services));
    EXPECT_FALSE(section->Validate(true));
    EXPECT_EQ(services.shown, std::vector<int>{str::kNeedMorphology});
    services.patternCount = 0;
    EXPECT_TRUE(section->Validate(true));
}

TEST(EntryNodesTest, GendersSortingAndDates) {
    CNamedAttrList list(CStringDyn("+Zeta+Feminine+Alpha+Masculine"));
    // Masculine wins although Feminine comes first in the list, so the result does not depend on
    // the order of the attributes.
    EXPECT_EQ(GenderFromAttributes(list), 1);
    // Setting a gender first removes every gender present, here both, and then appends the new one
    // at the end. Gender 0 only removes, as the last check shows.
    SetGenderAttribute(3, list);
    EXPECT_EQ(S(list.ToText()), "+Zeta+Alpha+Neuter");
    SortAttributes(list);
    EXPECT_EQ(S(list.ToText()), "+Alpha+Neuter+Zeta");
    SetGenderAttribute(0, list);
    EXPECT_EQ(GenderFromAttributes(list), 0);
    // The year is shown with all its digits (2026, not 126).
    setenv("TZ", "UTC", 1);
    // StampDate goes by local time, so the zone is fixed first and tzset makes it take effect. The
    // stamp is midnight UTC exactly; in a zone west of it the date would be the 14th. The setting
    // stays in force for tests that run later in this process.
    tzset();
    EXPECT_EQ(S(StampDate(1781481600)), " 6/15/2026");
}

} // namespace
