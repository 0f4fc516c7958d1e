// The inflection engine on a small table written for the purpose: applying
// changes, the generation walk (missing rows, forms that do not exist,
// redirects, fallback rows, impersonal verbs), classes, names, counts and
// the sense-matching operations.

#include <gtest/gtest.h>

#include "langmods/LanguageInflectors.h"
#include "langmods/tests/InflectionFixture.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "lang/LanguageTable.h"

namespace {

using qztest::CLanguageInflector;
using qztest::CMessageCapture;
using qztest::CProgramFolder;
using qztest::S;
using qztest::TableFromText;

const char kTable[] = R"(language English
names Noun: one|two|three
class Noun 1 casa
  1 a$ : = s !! - #M2F1 abc{xyz}
  2 a$ : x y
  3 none
class Noun 2 copy like Noun 1
  1 a$ : ~ es
class Verb 1 rain
  1 $ : = s ed ed ing
  2 $ : a b c d e f
)";

// An inflector over kTable in a program folder of its own.
class CSmallInflector {
public:
    explicit CSmallInflector(int32_t language = 1000) {
        m_folder.Put(S(InflectionTableName(language)), TableFromText(kTable));
        m_ref = MakeInflectorRef(&m_loader, nullptr, language);
    }
    CInflector* operator->() const { return static_cast<CInflector*>(m_ref.Inflector()); }
    std::string Form(const char* root, uint8_t pofs, uint8_t cls, uint8_t m, uint8_t b,
                     uint32_t features = 0, bool* empty = nullptr) const {
        CDictWordHandle word = MakeDictWord(root, pofs, cls, NoFormsMask(), CFeatureSet(features),
                                            CStringDyn(), CStringDyn(), CStringDyn());
        CStringDyn form = root;
        CStringDyn extra;
        bool found = false;
        (*this)->GenerateForm(form, word, m, b, found, extra);
        return (found ? "found:" : "none:") + S(form);
    }

private:
    CProgramFolder m_folder;
    CTableLoader m_loader;
    CInflectorRef m_ref;
};

// A change applied to a word, and what it gives.
struct TChangeCase {
    const char* word;
    const char* ending;
    const char* change;
    const char* expected;
};

TEST(Inflector, ApplyChangeFindsThePositionByTheEndingsKey) {
    CSmallInflector inflector;
    const TChangeCase cases[] = {
        {"casa", "a$", "as", "casas"},       // anchored at the end
        {"casa", "a", "e", "cesa"},          // first occurrence: the second is too near the end
        {"banana", "an", "on", "banona"},    // a vowel ending takes the second occurrence
        {"casa", "$", "s", "casas"},         // appended
        {"casa", "%", "re", "recasa"},       // put in front
        {"casa", "*", "hogar", "hogar"},     // replaces the word
        {"casa", "a$", "", "casa"},          // an empty change changes nothing
        {"casa", "xa$", "s", "casa"},        // the anchored ending is not there
        {"casa", "sa$", "abc{xyz}", "caabc"}, // only the text before "{"
        {"casa", "sa$", "*x", "ca"},         // "*": the ending goes, nothing comes
        {"stop", "-$", "--ed", "stopped"},   // "-" stands for the last letter
        {"go", "go!", "went", "went"},       // "!": the whole word
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(inflector->ApplyChange(CLangString(c.word, 1000), CLangString(c.ending, 1000),
                                           CLangString(c.change, 1000))),
                  c.expected)
            << c.word << " " << c.ending << " " << c.change;
}

TEST(Inflector, GenerateFormWalksRowsRedirectsAndFallbacks) {
    CSmallInflector inflector;
    ASSERT_EQ(inflector->Status(), 0);
    struct {
        uint8_t cls, m, b;
        const char* expected;
    } cases[] = {
        {1, 1, 1, "found:casa"},   // "=": the base form
        {1, 1, 2, "found:cass"},
        {1, 1, 3, "found:"},       // "!!": found, empty
        {1, 1, 4, "none:"},        // "-": no such form
        {1, 1, 5, "found:casx"},   // redirect to mask byte 2, form bit 1
        {1, 1, 6, "found:casabc"}, // only the text before "{"
        {1, 3, 1, "none:"},        // the whole mask byte does not exist
        {1, 4, 1, "none:casa"},    // no row: the text stays
        {1, 0, 1, "none:casa"},
        {1, 25, 1, "none:casa"},
        {2, 1, 1, "found:casa"},   // "~": taken from the class it is like
        {2, 1, 2, "found:cases"},
        {2, 1, 3, "none:"},        // the rest of the row does not exist
        {2, 2, 2, "found:casy"},   // a whole mask byte taken over
        {9, 1, 1, "none:casa"},    // a class the table does not have
    };
    for (const auto& c : cases)
        EXPECT_EQ(inflector.Form("casa", 1, c.cls, c.m, c.b), c.expected)
            << int(c.cls) << " (" << int(c.m) << "," << int(c.b) << ")";
    // A word without class has its base form only.
    EXPECT_EQ(inflector.Form("casa", 1, 255, 1, 1), "found:casa");
    EXPECT_EQ(inflector.Form("casa", 1, 255, 1, 2), "none:casa");
}

TEST(Inflector, AnImpersonalVerbHasOnlyThirdPersons) {
    CSmallInflector inflector;
    constexpr uint32_t kImpersonal = 2;
    EXPECT_EQ(inflector.Form("rain", 3, 1, 1, 2, kImpersonal), "found:rains"); // mask byte 1 is kept
    EXPECT_EQ(inflector.Form("rain", 3, 1, 2, 3, kImpersonal), "found:rainc");
    EXPECT_EQ(inflector.Form("rain", 3, 1, 2, 6, kImpersonal), "found:rainf");
    EXPECT_EQ(inflector.Form("rain", 3, 1, 2, 1, kImpersonal), "none:");
    EXPECT_EQ(inflector.Form("rain", 3, 1, 2, 1), "found:raina");
}

TEST(Inflector, SelectClassAndFormNames) {
    CSmallInflector inflector;
    EXPECT_FALSE(inflector->SelectClass(1, 0));
    EXPECT_TRUE(inflector->SelectClass(1, 1));
    EXPECT_TRUE(inflector->CurrentMask().TestMask(1, 0x02));  // "s" exists
    EXPECT_FALSE(inflector->CurrentMask().TestMask(1, 0x08)); // "-" does not
    // A class beyond the table fails, leaves an empty mask, and fails again
    // when asked a second time.
    EXPECT_FALSE(inflector->SelectClass(1, 200));
    EXPECT_FALSE(inflector->CurrentMask().TestMask(1, 0x01));
    EXPECT_FALSE(inflector->SelectClass(1, 200));
    CStringDyn name;
    inflector->FormName(name, 1, 2);
    EXPECT_EQ(S(name), "two");
    inflector->FormName(name, 1, 4);
    EXPECT_EQ(S(name), "");
    inflector->FormName(name, 3, 1);
    EXPECT_EQ(S(name), "");
}

TEST(Inflector, CountVowelGroups) {
    CSmallInflector inflector;
    const std::pair<const char*, int> cases[] = {
        {"mesas", 2}, {"casa", 1}, {"aeiou", 0}, {"", 0}, {"\xE9t\xE9", 1}, {"MYTH", 0}};
    for (const auto& [text, count] : cases)
        EXPECT_EQ(inflector->CountVowelGroups(text), count) << text;
}

TEST(Inflector, SpanishMovesTheWrittenAccentBeforeTheChange) {
    CSmallInflector inflector(1001);
    const TChangeCase cases[] = {
        {"joven", "en", "`enes", "j\xF3venes"},
        {"examen", "en$", "`enes", "ex\xE1menes"},
        {"mes", "$", "`es", "meses"}, // one plain vowel: only the change
    };
    for (const auto& c : cases) {
        CLangString word(c.word, 1001);
        inflector->ApplyAccentChange(word, CLangString(c.ending, 1001), CLangString(c.change, 1001));
        EXPECT_EQ(S(word), c.expected);
    }
    // The other languages leave the word alone.
    CSmallInflector french(1003);
    CLangString word("joven", 1003);
    french->ApplyAccentChange(word, CLangString("en", 1003), CLangString("`enes", 1003));
    EXPECT_EQ(S(word), "joven");
}

TEST(Inflector, TheFactoryPicksTheClassAndTheCounts) {
    struct {
        int32_t language;
        int32_t id;
        uint8_t pofs, maskByte;
        uint8_t masks, forms;
    } cases[] = {
        {1000, 1000, 3, 1, 1, 5}, {1001, 1001, 3, 7, 10, 6}, {1002, 1002, 3, 1, 6, 3},
        {1002, 1002, 3, 2, 6, 6}, {1003, 1003, 9, 1, 2, 6},  {1004, 1004, 4, 1, 2, 5},
        {1005, 1005, 3, 1, 13, 6}, {1005, 1005, 8, 1, 1, 6}, {1001, 1001, 11, 1, 0, 0},
        {1000, 1000, 1, 9, 1, 4}, // beyond the mask bytes: the same count
    };
    CProgramFolder folder;
    CMessageCapture messages;
    CTableLoader loader;
    for (const auto& c : cases) {
        std::unique_ptr<CInflector> inflector(CreateInflector(&loader, nullptr, c.language));
        ASSERT_NE(inflector, nullptr);
        EXPECT_EQ(inflector->LanguageId(), c.id);
        EXPECT_EQ(inflector->MaskByteCount(c.pofs), c.masks) << c.language << " " << int(c.pofs);
        EXPECT_EQ(inflector->FormCount(c.pofs, c.maskByte), c.forms) << c.language;
        EXPECT_EQ(inflector->Status(), 3); // no table in this folder
    }
    for (int32_t other : {LangNone, 0, 2000}) {
        std::unique_ptr<CInflector> inflector(CreateInflector(&loader, nullptr, other));
        EXPECT_NE(dynamic_cast<CEnglishInflector*>(inflector.get()), nullptr);
        EXPECT_EQ(inflector->LanguageId(), LangNone);
        EXPECT_EQ(inflector->Status(), 3);
    }
}

// An entry of the given words, each {root, part of speech, class}.
CLookupEntryHandle Entry(std::initializer_list<std::tuple<const char*, uint8_t, uint8_t>> words) {
    CLookupEntryHandle entry(1000, 1001);
    for (const auto& [root, pofs, cls] : words)
        EXPECT_TRUE(entry.AddWord(MakeDictWord(root, pofs, cls, NoFormsMask(), CFeatureSet(),
                                               CStringDyn(), CStringDyn(), CStringDyn())));
    return entry;
}

TEST(Inflector, EnglishBeFormsMatchBySet) {
    CLanguageInflector inflector(1000, "english.txt");
    CLookupEntryHandle entry = Entry({{"be", 3, 32}});
    const std::pair<const char*, uint16_t> cases[] = {
        {"am", 1u << 1}, {"is", 1u << 1}, {"are", 1u << 1}, {"were", 1u << 2},
        {"was", 1u << 2}, {"been", 1u << 3}, {"be", 1u << 0}};
    for (const auto& [text, bits] : cases) {
        uint16_t found = 0;
        inflector->MatchMaskByte(text, entry, 0, 1, found);
        EXPECT_EQ(found, bits) << text;
    }
    // The folded look-up side: "@BE" rules match without generating.
    CLookupEntryHandle marked = Entry({{"be", 3, 32}});
    ASSERT_TRUE(inflector->MarkEntryForms("WERE", CTaggedTextArray(), marked));
    EXPECT_EQ(marked.WordMorphByte(0, 1), 1u << 2);
}

TEST(Inflector, SenseMatchingMarksWordsThatCannotBeTheText) {
    CLanguageInflector inflector(1000, "english.txt");
    // A slot, a noun and a verb of the same root, the verb twice.
    CLookupEntryHandle entry = Entry({{"watch", 11, 1}, {"watch", 1, 2}, {"watch", 3, 5},
                                      {"watch", 3, 5}, {"watch", 4, 1}});
    ASSERT_TRUE(inflector->MarkEntryForms("WATCHES", CTaggedTextArray(), entry));
    EXPECT_EQ(entry.WordDictFlag(0), 1); // the slot
    EXPECT_EQ(entry.WordDictFlag(1), 0); // noun plural
    EXPECT_EQ(entry.WordDictFlag(2), 0); // verb, third person
    EXPECT_EQ(entry.WordDictFlag(4), 1); // no adjective form gives "watches"
    EXPECT_EQ(entry.WordMorphByte(2, 1), 1u << 1);
    EXPECT_EQ(entry.WordMorphByte(3, 1), entry.WordMorphByte(2, 1));
    // The matched forms are kept with the word.
    CDictWordHandle verb(*entry.WordAt(2));
    ASSERT_EQ(verb.DictAttrListRef().GetCount(), 1u);
    EXPECT_EQ(S(verb.DictAttrListRef().GetAt(0).text), "watches");
    // By list: the forms the index names for this headword.
    CStringArray texts;
    CLookupEntryHandle listed = Entry({{"watch", 3, 5}});
    CTaggedTextArray items;
    TTaggedText item;
    item.tag1 = 1;
    item.tag2 = 2;
    item.text = "watch";
    items.Add(item);
    ASSERT_TRUE(inflector->MatchSenseForms("WATCHES", items, listed, texts));
    ASSERT_EQ(texts.GetCount(), 1u);
    EXPECT_EQ(S(texts.GetAt(0)), "watches");
}

TEST(Inflector, HeadwordsAndMasks) {
    CLanguageInflector inflector(1000, "english.txt");
    // The text is the headword: every word takes its class's whole mask,
    // and no form is generated.
    CLookupEntryHandle entry = Entry({{"want", 3, 1}, {"x", 11, 1}, {"odd", 1, 254}});
    ASSERT_TRUE(inflector->MarkWordForms("WANT", entry, "WANT"));
    EXPECT_EQ(entry.WordMorphByte(0, 1), 0x1F);
    EXPECT_EQ(entry.WordDictFlag(1), 0); // a slot is passed over
    EXPECT_EQ(entry.WordDictFlag(2), 1); // a class the table lacks
    EXPECT_FALSE(inflector->MarkWordForms("", entry, "WANT"));

    CStringArray forms;
    ASSERT_TRUE(inflector->ListWordForms("want", 3, 1, CNamedAttrList(), forms));
    std::string joined;
    for (uint32_t i = 0; i < forms.GetCount(); ++i) joined += S(forms.GetAt(i)) + " ";
    EXPECT_EQ(joined, "want wants wanted wanted wanting ");
    CTaggedTextArray items;
    ASSERT_TRUE(inflector->ListEntryForms("child", 1, 8, CNamedAttrList(), items));
    ASSERT_EQ(items.GetCount(), 4u);
    EXPECT_EQ(S(items.GetAt(1).text), "children");
    EXPECT_EQ(items.GetAt(1).tag1, 1);
    EXPECT_EQ(items.GetAt(1).tag2, 2);
}

} // namespace
