/*
 * Checks how CLangDef turns the text of an inflection definition file into classes, forms and
 * attributes, and how it hands a form's attributes to a word. The fixture gives a test its own
 * temporary folder and a fake symbol table, both reached through global settings, so they are set
 * before a CLangDef is constructed. A test writes its text into the folder, builds the object and
 * compares the status and a one-line outline of the classes. The last test needs no file and tries
 * the language tags and the keyword cutter directly.
 */
#include "lang/LangDef.h"

#include "core/FileSystem.h"
#include "core/Status.h"
#include "core/StringTable.h"
#include "lang/RuleSymbolAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kNoun = 1, kVerb = 3;

std::string Text(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

// Stands in for the rule language's symbol table: three node attributes and
// a few value codes; any other name is added as unknown and reads as a text.
class FakeSymbols : public CRuleSymbolAccess {
public:
    int defineCalls = 0;
    // ATTR accepts a name of kind 269 and rejects one of kind 270. Sentence has a number like the
    // others, yet "ATTR Sentence, 1" must end as damaged.
    std::map<std::string, uint16_t> kinds = {
        {"Tense", 269}, {"Number", 269}, {"Person", 269}, {"Sentence", 270}};
    // For Tense, Number and Person the number is the slot in the word; for the TNS_ and NUM_ names
    // it is what goes into the slot. "Tense, TNS_Past" therefore stores 2 in slot 5.
    std::map<std::string, int32_t> numbers = {
        {"Tense", 5},    {"Number", 7},       {"Person", 8},     {"TNS_Present", 1},
        {"TNS_Past", 2}, {"NUM_Singular", 1}, {"NUM_Plural", 2}, {"Sentence", 40}};

    void DefinePredefinedSymbols() override { ++defineCalls; }
    uint16_t Kind(const CStringDyn& name) override {
        auto it = kinds.find(Text(name));
        if (it != kinds.end()) return it->second;
        // The first question about an unknown name leaves an entry of 0 and answers 316; a second
        // one finds the entry and answers 0. The entry is also a trace by which a test sees
        // whether a name was ever asked for.
        kinds[Text(name)] = 0;
        return 316;
    }
    int32_t ValueAsNumber(const CStringDyn& name) override {
        auto it = numbers.find(Text(name));
        return it == numbers.end() ? 0 : it->second;
    }
    // Known names win over digits, and digits over text: TNS_Past gives the number 2, "1" the
    // number 1, and Brand_New_Name stays a text.
    CAttrValue ValueAsAttrValue(const CStringDyn& name) override {
        auto it = numbers.find(Text(name));
        if (it != numbers.end()) return CAttrValue(it->second);
        if (!name.IsEmpty() && name[0] >= '0' && name[0] <= '9')
            return CAttrValue(ParseInt(name.Data()));
        return CAttrValue(name);
    }
};

// The attribute slots of a word.
class FakeWord : public CInflectionAttrTarget {
public:
    std::map<int32_t, CAttrValue> slots;
    int sets = 0;
    void SetAttr(int32_t id, const CAttrValue& value) override {
        ++sets;
        slots[id] = value;
    }
};

class LangDefTest : public ::testing::Test {
protected:
    // The part-of-speech names come from the program's string resources.
    static void SetUpTestSuite() {
        ASSERT_TRUE(ResourceStringTable().Load(CStringDyn(QZ_PROGRAM_DIR "/KELDA.MNU")));
    }
    static void TearDownTestSuite() { ResourceStringTable().Close(); }
    void SetUp() override {
        char tmpl[] = "/tmp/qz_langdef_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        InitFileSystem(CStringDyn(dir_.c_str()));
        // TearDown leaves the shared folder setting alone, so it is emptied here; otherwise the
        // folder set by one test would still apply in the next.
        SetSharedDir(CStringDyn());
        SetRuleSymbolAccess(&symbols_);
    }
    void TearDown() override {
        // symbols_ dies with the fixture object after each test, so the global pointer must not
        // outlive it.
        SetRuleSymbolAccess(nullptr);
        fs::remove_all(dir_);
    }
    // Writes a file whose lines end in CR LF, as the reader's text mode wants.
    CStringDyn Write(const std::string& name, const std::string& text) {
        std::string crlf;
        for (char c : text) {
            // Dropping each CR and adding one before each LF gives one result for both kinds of
            // line end: "a\n" and "a\r\n" both become "a\r\n".
            if (c == '\r') continue;
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        std::ofstream(fs::path(dir_) / name, std::ios::binary) << crlf;
        return CStringDyn(name.c_str());
    }
    std::string dir_;
    FakeSymbols symbols_;
};

// Lists every inflection class and form as "pofs:class(form,form)".
std::string Outline(const CLangDef& def) {
    std::string out;
    // Nouns come first whatever the order in the file: a Verb section written before the Noun
    // section still gives "1:N()3:V(v)".
    for (uint8_t p : {kNoun, kVerb}) {
        for (int32_t i = 0; i < def.InflectionCount(p); ++i) {
            out += std::to_string(p) + ":" + Text(def.InflectionName(p, i)) + "(";
            for (int32_t f = 0; f < def.FormCount(p, i); ++f)
                out += (f ? "," : "") + Text(def.FormName(p, i, f));
            out += ")";
        }
    }
    return out;
}

TEST_F(LangDefTest, ReadsClassesFormsAndAttributes) {
    std::ifstream in(fs::path(QZ_TEST_DATA_DIR) / "Spanish.idf", std::ios::binary);
    Write("Spanish.idf", std::string(std::istreambuf_iterator<char>(in), {}));
    struct Case {
        // Picks the language of the names while the first argument stays 10. 99 gives the same
        // English names as 9.
        int32_t textLanguage;
        const char* outline;
    } cases[] = {
        {10, "1:Common(Singular,Plural)3:Regular en -ar(Present,Pasado)3:Irregular(Infinitive)"},
        {9, "1:Common(Singular,Plural)3:Regular -ar(Present,Past)3:Irregular(Infinitive)"},
        {99, "1:Common(Singular,Plural)3:Regular -ar(Present,Past)3:Irregular(Infinitive)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textLanguage);
        CLangDef def(10, c.textLanguage, CStringDyn("Spanish.idf"));
        EXPECT_EQ(def.Status(), 0);
        EXPECT_EQ(Outline(def), c.outline);
        // The verb classes are 0 and 1, and class 0 has forms 0 and 1, so both calls ask for the
        // first index past the end and get an empty name.
        EXPECT_EQ(def.InflectionName(kVerb, 2), CStringDyn());
        EXPECT_EQ(def.FormName(kVerb, 0, 2), CStringDyn());
        EXPECT_EQ(def.InflectionCount(4), 0);
    }
    EXPECT_EQ(symbols_.defineCalls, 3);

    CLangDef def(10, 10, CStringDyn("Spanish.idf"));
    FakeWord word;
    word.slots[5] = CAttrValue(99);
    word.slots[63] = CAttrValue(99);
    def.GetInflectionAttrs(word, kVerb, 0, 0);
    // The 64 slots are emptied first, then Present stores its two attributes, 1 in slot 5 and 3 in
    // slot 8. Slot 63 gets no value afterwards and stays empty.
    EXPECT_EQ(word.sets, 64 + 2);
    EXPECT_EQ(word.slots[5].Number(), 1);
    EXPECT_EQ(word.slots[8].Number(), 3);
    EXPECT_EQ(word.slots[63].Kind(), CAttrValue::kEmpty);
    def.GetInflectionAttrs(word, kVerb, 0, 1);
    EXPECT_EQ(word.slots[5].Number(), 2);
    EXPECT_EQ(word.slots[8].Kind(), CAttrValue::kEmpty);
    def.GetInflectionAttrs(word, kNoun, 0, 1);
    EXPECT_EQ(word.slots[7].Number(), 2);
}

TEST_F(LangDefTest, LinesAndStates) {
    struct Case {
        const char* name;
        std::string text;
        uint16_t status;
        // Compared for damaged texts too, since the status does not tell how much was kept: an
        // ATTR straight after INFLECTION leaves "1:A()", while a faulty ATTR below a FORM leaves
        // nothing.
        const char* outline;
    } cases[] = {
        {"two classes", "POFS Noun\nINFLECTION A\nFORM X\nFORM Y\nINFLECTION B\nFORM Z\nEND\n", 0,
         "1:A(X,Y)1:B(Z)"},
        // Without END the last class and form are kept all the same.
        {"no end", "POFS Noun\nINFLECTION A\nFORM X\nFORM Y\nINFLECTION B\nFORM Z\n", 0,
         "1:A(X,Y)1:B(Z)"},
        {"no end, last line unterminated", "POFS Noun\nINFLECTION A\nFORM X", 0, "1:A(X)"},
        {"class without forms at the end", "POFS Noun\nINFLECTION A\nFORM X\nINFLECTION B", 0,
         "1:A(X)1:B()"},
        {"lower-case keywords", "pofs Noun\r\ninflection a\r\nform x\r\nend\r\n", 0, "1:a(x)"},
        {"no word boundary", "POFS Noun\nINFLECTION A\nFORMAL\nEND\n", 0, "1:A(AL)"},
        {"comments and blanks",
         "   // a comment\n\n  POFS Noun  \nINFLECTION A // not a comment\nEND\n", 0,
         "1:A // not a comment()"},
        {"language lines anywhere", "LANGUAGE x\nPOFS Noun\nlanguage [GERM]\nINFLECTION A\nEND\n",
         0, "1:A()"},
        {"two parts of speech", "POFS Verb\nINFLECTION V\nFORM v\nPOFS Noun\nINFLECTION N\nEND\n",
         0, "1:N()3:V(v)"},
        {"END after an unknown part of speech", "POFS Noun\nINFLECTION A\nPOFS END\n", 0, "1:A()"},
        {"tag taken, other skipped",
         "POFS Noun\nINFLECTION A\nFORM es[SPAN]\nFORM en[ENGL]\nFORM all\nEND\n", 0,
         "1:A(es,all)"},
        {"tag twice", "POFS Noun\nINFLECTION A\nFORM x[SPAN]y[SPAN]\nEND\n", 0, "1:A(xy)"},
        {"only a tag", "POFS Noun\n[SPAN]\nEND\n", qzstatus::kDamaged, ""},
        {"unknown part of speech", "POFS Nothing\nEND\n", qzstatus::kDamaged, ""},
        {"FORM before INFLECTION", "POFS Noun\nFORM X\nEND\n", qzstatus::kDamaged, ""},
        {"ATTR after INFLECTION", "POFS Noun\nINFLECTION A\nATTR Tense, TNS_Past\nEND\n",
         qzstatus::kDamaged, "1:A()"},
        {"ATTR without comma", "POFS Noun\nINFLECTION A\nFORM X\nATTR Tense TNS_Past\nEND\n",
         qzstatus::kDamaged, ""},
        {"ATTR of no node attribute", "POFS Noun\nINFLECTION A\nFORM X\nATTR Sentence, 1\nEND\n",
         qzstatus::kDamaged, ""},
        {"unknown line keeps what came before",
         "POFS Noun\nINFLECTION A\nFORM X\nINFLECTION B\nnonsense\n", qzstatus::kDamaged,
         "1:A(X)1:B()"},
        {"empty file", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round overwrites the same file. Language 10 has the tag SPAN, so the tag rows keep
        // the [SPAN] text without its tag and lose the [ENGL] line.
        CLangDef def(10, 10, Write("case.idf", c.text));
        EXPECT_EQ(def.Status(), c.status);
        EXPECT_EQ(Outline(def), c.outline);
    }
}

TEST_F(LangDefTest, AttributeValuesAndLaterLinesWin) {
    CLangDef def(10, 10,
                 Write("attrs.idf", "POFS Verb\nINFLECTION A\nFORM X\n"
                                    "ATTR Tense , TNS_Present\nATTR Tense,TNS_Past\n"
                                    "ATTR Number, Brand_New_Name\nEND\n"));
    ASSERT_EQ(def.Status(), 0);
    // Both Tense lines are stored as entries of their own. The later one wins only because they
    // are applied in order, which leaves 2 in slot 5.
    ASSERT_EQ(def.FormAttrs().size(), 3u);
    FakeWord word;
    def.GetInflectionAttrs(word, kVerb, 0, 0);
    EXPECT_EQ(word.slots[5].Number(), 2);
    EXPECT_EQ(word.slots[7].Kind(), CAttrValue::kText);
    EXPECT_EQ(word.slots[7].RawText(), CStringDyn("Brand_New_Name"));
    EXPECT_EQ(symbols_.kinds.count("Brand_New_Name"), 0u); // values are not kind-tested
}

TEST_F(LangDefTest, MissingFileAndSharedFolder) {
    CLangDef missing(10, 10, CStringDyn("Nowhere.idf"));
    // A file that cannot be found reports the same state as a damaged one, whereas an existing
    // empty file gives 0.
    EXPECT_EQ(missing.Status(), qzstatus::kDamaged);
    EXPECT_EQ(missing.Inflections().size(), 0u);
    // A file only in the shared folder is found there.
    fs::create_directory(fs::path(dir_) / "shared");
    Write("shared/German.idf", "POFS Noun\nINFLECTION S\nEND\n");
    SetSharedDir(CStringDyn((dir_ + "/shared").c_str()));
    CLangDef shared(7, 9, CStringDyn("German.idf"));
    EXPECT_EQ(shared.Status(), 0);
    EXPECT_EQ(Outline(shared), "1:S()");
}

TEST(LangDefCodeTest, TagWordsAndKeywords) {
    InitLangDefCodes();
    struct Code {
        int32_t id;
        const char* code;
    } codes[] = {{9, "ENGL"},  {12, "FREN"}, {7, "GERM"}, {16, "ITAL"},
                 {22, "PORT"}, {10, "SPAN"}, {0, "ENGL"}, {1000, "ENGL"}};
    for (const Code& c : codes)
        EXPECT_EQ(Text(LangDefCode(c.id)), c.code);
    // Case is ignored and no word boundary is asked for, so FORMAL is FORM with the rest "AL".
    // After a match the rest loses its outer blanks; without one the line stays as it was, so a
    // leading blank must be gone before the call.
    struct Keyword {
        const char* line;
        const char* keyword;
        bool taken;
        const char* rest;
    } keywords[] = {
        {"FORM  Present ", "FORM", true, "Present"},
        {"form x", "FORM", true, "x"},
        {"FORMAL", "FORM", true, "AL"},
        {"FOR", "FORM", false, "FOR"},
        {" FORM x", "FORM", false, " FORM x"},
        {"Inflection", "INFLECTION", true, ""},
    };
    for (const Keyword& k : keywords) {
        SCOPED_TRACE(k.line);
        CStringDyn line(k.line);
        EXPECT_EQ(TakeKeyword(line, k.keyword), k.taken);
        EXPECT_EQ(Text(line), k.rest);
    }
}

} // namespace
