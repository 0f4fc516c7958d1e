/*
 * Tests translation units: simple units that pair a source word with a target word, compound units
 * built from parts, and the handle that shares and copies both. Target look-ups run against a
 * CTestAnalyzer, so a test can check which forms were asked for as well as the words and
 * attributes that resulted. Literal units supply most of the input without any look-up. Reported
 * messages are caught through the global hook while a MessageCapture lives.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestAnalyzer.h"
#include "core/OutputMessage.h"
#include "model/CompoundUnit.h"
#include "model/NodeWord.h"
#include "model/SimpleUnit.h"
#include "model/TransUnitHandle.h"
#include "lang/LanguageTable.h"

namespace {

// In a compound the pair number picks a part counted from 1, so Side(0, 1) is the source side of
// the first part.
CNodeRef Side(int16_t side, int16_t pair = 0) {
    CNodeRef ref;
    ref.side = side;
    ref.pair = pair;
    return ref;
}

// Involves no analyser: the target word stays a literal until a test asks for a target look-up.
CTransUnitHandle Literal(const char* source, uint8_t pofs, const char* target,
                         int32_t sourceLanguage = 1000, int32_t targetLanguage = 1003) {
    CTransUnitHandle unit;
    unit.SetLiteral(source, pofs, 0, target, sourceLanguage, targetLanguage);
    return unit;
}

// Reads the target side, where a look-up leaves the words found around the headword.
CStringDyn TextAttr(const CTransUnitHandle& unit, uint16_t id) {
    return unit.GetAttr(Side(1), id).ToText();
}

// Set for as long as a MessageCapture lives and null otherwise, so Capture may run only while one
// exists.
std::vector<std::string>* g_messages = nullptr;
void Capture(const char* text) { g_messages->push_back(text); }

// Collects what the units say through the message hook while it lives.
struct MessageCapture {
    MessageCapture() {
        g_messages = &messages;
        MessageOutputHook = Capture;
    }
    // Removes the hook before clearing the pointer, so no message can reach Capture with a null
    // list. It sets the hook to null and does not restore an earlier one, so captures cannot be
    // nested.
    ~MessageCapture() {
        MessageOutputHook = nullptr;
        g_messages = nullptr;
    }
    std::vector<std::string> messages;
};

} // namespace

TEST(SimpleUnit, LookUpTargetSplitsTheDictionaryRoot) {
    struct Case {
        const char* name;
        int32_t language;
        uint8_t pofs;
        const char* root;
        const char* headword;  // the reading the target takes
        const char* trailing;  // attribute 40
        const char* preceding; // attribute 57
        bool starred;          // attribute 52 is 1
        int32_t reflexive;     // attribute 56 (0: not set)
    };
    // A star marks the headword. In "mano* dar* algo" the second starred word wins: dar is looked
    // up, algo trails, and "mano*" precedes with its star kept. In "se laver les mains" there is
    // no star; se is dropped, laver is found and "les mains" trails. Attribute 56 reads 1008 for
    // the verb with se, 1009 for the two verbs without it, and 0 for the nouns, where it is not
    // set.
    const Case cases[] = {
        {"one word", 1001, 1, "casa", "casa", "", "", false, 0},
        {"starred first word", 1001, 3, "lavar* las manos", "lavar", "las manos", "", true,
         1009},
        {"reflexive verb", 1003, 3, "se laver les mains", "laver", "les mains", "", false, 1008},
        {"second starred word", 1001, 3, "mano* dar* algo", "dar", "algo", "mano*", true, 1009},
        {"words before the headword", 1001, 1, "de la casa*", "casa", "", "de la", true, 0},
    };
    for (const Case& c : cases) {
        // The raw pointer is kept to add readings; the unit gets the analyser through ref.
        CTestAnalyzer* analyser = new CTestAnalyzer(c.language);
        CWordAnalyzerRef ref(analyser);
        analyser->Add("casa", 1);
        analyser->Add("lavar", 3);
        analyser->Add("laver", 3);
        analyser->Add("dar", 3);
        analyser->Add("mano", 1);
        // The target starts as "x", so a correct result must come from the root passed to
        // SetTargetRoot.
        CTransUnitHandle unit = Literal("source", c.pofs, "x", 1000, c.language);
        unit.SetTargetRoot(Side(1), c.root, ref);
        const CLiteralWordHandle target = unit.GetWord(Side(1));
        EXPECT_TRUE(target.Root() == c.headword) << c.name << ": " << target.Root().Data();
        EXPECT_TRUE(TextAttr(unit, kAttrTrailingWords) == c.trailing) << c.name;
        EXPECT_TRUE(TextAttr(unit, kAttrPrecedingWords) == c.preceding) << c.name;
        EXPECT_EQ(unit.GetAttr(Side(1), kAttrModal2).ToInt(), c.starred ? 1 : 0) << c.name;
        EXPECT_EQ(unit.GetAttr(Side(1), kAttrVerbReflexive).ToInt(), c.reflexive) << c.name;
        // The word's text is the root as the dictionary gave it.
        EXPECT_TRUE(target.Text() == c.root) << c.name;
    }
}

TEST(SimpleUnit, LookUpTargetAsksForTheReflexiveFormFirst) {
    CTestAnalyzer* analyser = new CTestAnalyzer(1003);
    CWordAnalyzerRef ref(analyser);
    analyser->Add("laver", 3);
    CTransUnitHandle unit = Literal("wash", 3, "s'laver");
    unit.SetTargetRoot(Side(1), "s'laver", ref);
    // Only laver is known to the analyser. The question for "se laver" misses and the one for
    // "laver" finds it; a verb with an entry of its own for the reflexive form would be found at
    // the first question.
    ASSERT_EQ(analyser->headwordsAsked.size(), 2u);
    EXPECT_EQ(analyser->headwordsAsked[0], "se laver");
    EXPECT_EQ(analyser->headwordsAsked[1], "laver");
    // The elided s' is written out as se in the word's text as well, not just in the question.
    EXPECT_TRUE(unit.GetWord(Side(1)).Text() == "se laver");
}

TEST(SimpleUnit, NotFoundGuessesTheFormCode) {
    CTestAnalyzer* analyser = new CTestAnalyzer(1001);
    CWordAnalyzerRef ref(analyser);
    CTransUnitHandle unit = Literal("house", 1, "casona");
    // The analyser has no readings at all, so the look-up must miss and the unit asks once for a
    // guess, using its target text.
    unit.LookUpTarget(ref);
    EXPECT_EQ(unit.GetWord(Side(1)).FormCode(), CTestAnalyzer::kGuessedForm);
    ASSERT_EQ(analyser->guessesAsked.size(), 1u);
    EXPECT_EQ(analyser->guessesAsked[0], "casona");

    // Without an analyser nothing is found and the form code becomes 0.
    CTransUnitHandle other = Literal("house", 1, "casa");
    other.LookUpTarget(CWordAnalyzerRef());
    EXPECT_EQ(other.GetWord(Side(1)).FormCode(), 0);
}

// A unit's target look-up changes that unit only: a copy made before it
// keeps the target it had.
TEST(SimpleUnit, ATargetLookUpLeavesACopyAsItWas) {
    CTestAnalyzer* analyser = new CTestAnalyzer(1001);
    CWordAnalyzerRef ref(analyser);
    CTransUnitHandle unit = Literal("house", 1, "casona");
    // The copy is taken before the look-up and may share its body with unit, so the look-up has to
    // separate the two before it writes the form code.
    const CTransUnitHandle copy = unit;
    const int formBefore = copy.GetWord(Side(1)).FormCode();
    unit.LookUpTarget(ref);
    EXPECT_EQ(unit.GetWord(Side(1)).FormCode(), CTestAnalyzer::kGuessedForm);
    EXPECT_EQ(copy.GetWord(Side(1)).FormCode(), formBefore);
    // Guards the test itself: had the form code been the guessed one from the start, the checks
    // above could not tell a changed copy from an unchanged one.
    EXPECT_NE(formBefore, CTestAnalyzer::kGuessedForm);
}

TEST(SimpleUnit, LiteralsDebugTextAndSides) {
    CTransUnitHandle unit = Literal("house", 1, "");
    EXPECT_TRUE(unit.GetWord(Side(1)).Text() == "house");
    EXPECT_TRUE(unit.DebugText() == "(house, house)");
    // A unit made without words prints NULL for both sides and does not try to read them.
    CSimpleUnit empty;
    EXPECT_TRUE(empty.DebugText() == "(NULL, NULL)");

    CTransUnitHandle pair = Literal("house", 1, "casa");
    EXPECT_TRUE(pair.GetWord(Side(2)).Text() == "casa"); // any side but 0 is the Target
    // The words change places together with their languages, so side 0 now answers with 1003, the
    // language of the former target.
    pair.SwapSides();
    EXPECT_TRUE(pair.GetWord(Side(0)).Text() == "casa");
    EXPECT_EQ(pair.GetWord(Side(0)).Language(), 1003);
    // The handle and its body answer Kind differently, 0 and 1. To learn the kind of unit, ask the
    // body.
    EXPECT_EQ(pair.Kind(), 0);
    EXPECT_EQ(pair.Body()->Kind(), 1);
}

TEST(CompoundUnit, DefaultsOfAnInactiveCompound) {
    // With no parts to ask, the compound falls back on defaults. Its part of speech is 1, unlike
    // that of an empty handle, which answers 0.
    CCompoundUnit unit;
    EXPECT_TRUE(unit.DebugText() == "Compound()");
    EXPECT_TRUE(unit.GetAttr(Side(0), 1).IsEmpty());
    EXPECT_EQ(unit.GetPofS(Side(0)), 1);
    EXPECT_EQ(unit.PairCount(Side(0)), 0);
    EXPECT_TRUE(unit.GetUnitText() == "");
}

TEST(CompoundUnit, PartsHeadsAndUnitText) {
    CTransUnitHandle compound;
    const char* parts[] = {"Haus", "Tuer", "Schloss"};
    for (const char* part : parts) {
        CNodeWord word;
        word.AddPair(Literal(part, 1, part, 1002, 1000));
        // The handle starts empty; the first call makes it a compound and the later ones add to
        // the same unit.
        compound.AppendCompound(word);
    }
    auto* body = dynamic_cast<CCompoundUnit*>(compound.Body());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->CompoundKind(), CCompoundUnit::kBuilt);
    // Heads are counted from 1 and fall on the last part, so three parts give 3 on both sides.
    EXPECT_EQ(body->SourceHead(), 3);
    EXPECT_EQ(body->TargetHead(), 3);
    // The unit text holds the parts before the head, each followed by a hyphen. The head Schloss
    // is left out.
    EXPECT_TRUE(compound.GetUnitText() == "Haus-Tuer-");
    EXPECT_TRUE(compound.GetWord(Side(0, 1)).Text() == "Haus");
    // Pair numbers outside the range are drawn to its ends: -1 gives the first part and 9 the last
    // of the three.
    EXPECT_TRUE(compound.GetWord(Side(0, -1)).Text() == "Haus");
    EXPECT_TRUE(compound.GetWord(Side(0, 9)).Text() == "Schloss");
    EXPECT_TRUE(compound.DebugText() ==
                "Compound(Word(Unknown((Haus, Haus), 0))Word(Unknown((Tuer, Tuer), "
                "0))Word(Unknown((Schloss, Schloss), 0)))");

    // Tests reach the part the reference names, up to the head.
    const TAttrQuery noun(kTestPofS, 1, CAttrValue(int32_t(0)));
    EXPECT_TRUE(compound.TestAll(Side(0, 2), noun));
    EXPECT_FALSE(compound.TestAll(Side(5, 2), noun)); // no such side

    // A text for the whole compound goes into the attributes of its target side and marks the
    // morphology as done.
    compound.SetTargetText("lock");
    EXPECT_TRUE(compound.GetAttr(Side(1), kAttrTargetWord).ToText() == "lock");
    EXPECT_EQ(compound.GetAttr(Side(1), kAttrMorphologyDone).ToInt(), kValueTrue);
    EXPECT_TRUE(compound.GetUnitText() == ""); // only a unit built part by part has one
}

TEST(TransUnitHandle, AppendCompound) {
    MessageCapture capture;
    CTransUnitHandle simple = Literal("house", 1, "casa");
    // The handle holds a simple unit, so the part is refused with a message and the unit stays
    // simple.
    simple.AppendCompound(CNodeWord());
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0], "AppendCompound called on a non-compound type.");
    EXPECT_FALSE(simple.IsCompound());

    CSimpleUnit plain;
    // Called on the unit directly, the request ends in the base class, which reports a different
    // text from the one the handle gives.
    plain.AppendCompound(CNodeWord());
    ASSERT_EQ(capture.messages.size(), 2u);
    EXPECT_EQ(capture.messages[1], "AppendCompound called on base class!");

    CTransUnitHandle empty;
    empty.AppendCompound(CNodeWord());
    EXPECT_TRUE(empty.IsCompound());
    EXPECT_EQ(empty.PartCount(), 1);
    // Adding a part does not separate handles the way SetAttr does: the part added through one
    // shows in the other. Code that needs its own compound cannot count on a plain copy of the
    // handle.
    CTransUnitHandle shared = empty;
    shared.AppendCompound(CNodeWord());
    EXPECT_EQ(empty.PartCount(), 2); // a part is added to the shared unit
}

TEST(TransUnitHandle, CopyOnWriteAndEmptyItems) {
    CTransUnitHandle a = Literal("house", 1, "casa");
    CTransUnitHandle b = a;
    EXPECT_EQ(a.Body(), b.Body());
    // The handle answers null to Clone even though there is a unit behind it.
    EXPECT_EQ(a.Clone(), nullptr);
    // The first write through b gives b its own body. a keeps the old one and still has no
    // attribute 5.
    b.SetAttr(Side(1), 5, CAttrValue(int32_t(3)));
    EXPECT_NE(a.Body(), b.Body());
    EXPECT_TRUE(a.GetAttr(Side(1), 5).IsEmpty());
    EXPECT_EQ(b.GetAttr(Side(1), 5).ToInt(), 3);

    CTransUnitArray units;
    units.Add(a);
    // The array holds one item, so index 4 is out of range. GetAt answers with an empty handle,
    // whose queries give neutral results and need no check beforehand.
    const CTransUnitHandle& none = units.GetAt(4);
    EXPECT_EQ(none.Body(), nullptr);
    EXPECT_TRUE(none.DebugText() == "");
    EXPECT_EQ(none.GetPofS(Side(0)), 0);
    EXPECT_FALSE(none.TestAny(Side(0), TAttrQuery(kTestPofS, 0, CAttrValue())));

    CNodeWordArray words;
    CNodeWord w;
    w.AddPair(a);
    words.Add(w);
    words.Add(CNodeWord());
    // The empty word moves down to index 0. That it has no candidates shows that the first word
    // was removed and not the second.
    words.RemoveAt(0);
    EXPECT_EQ(words.GetCount(), 1u);
    EXPECT_EQ(words.GetAt(0).CandidateCount(), 0u);
}

TEST(TransUnitHandle, AgreementChoosesTheMasks) {
    // Two units that share only their agreement (second) masks, or only
    // their person (third) masks.
    auto unit = [](uint8_t pofs, uint8_t second, uint8_t third) {
        CTransUnitHandle u = Literal("w", pofs, "w", LangNone, LangNone);
        // The test bits sit in the first byte of each mask. Two masks meet when they share a bit:
        // 1 and 1 do, 1 and 4 do not. The first mask stays 0, so it has no part in the result.
        CMorphMask m2(0), m3(0);
        m2.SetByte(0, second);
        m3.SetByte(0, third);
        u.SetMorphMasks(Side(0), CMorphMask(0), m2, m3);
        return u;
    };
    struct Case {
        uint8_t pofs, a, b;
        bool secondOnly; // agree through the second masks only
        bool agrees;
    };
    // Category 1 goes by the second masks and category 3 by the third, so each pair of rows with
    // the same categories gives opposite answers. The categories 64 and 65 fail with either mask.
    // In the last row the second masks meet, but a unit with part of speech 1 is asked as category
    // 4.
    const Case cases[] = {
        {1, 64, 65, true, false}, {1, 65, 64, false, false}, {3, 3, 3, false, true},
        {3, 3, 3, true, false},   {1, 1, 1, true, true},     {1, 1, 1, false, false},
        {1, 4, 1, true, false}, // the part of speech must match the category
    };
    for (const Case& c : cases) {
        // With secondOnly the second masks are 1 and 1 and the third 1 and 2, so just the second
        // ones meet. Otherwise the second are 1 and 4 and the third 2 and 2, so just the third
        // ones do.
        CTransUnitHandle x = c.secondOnly ? unit(c.pofs, 1, 1) : unit(c.pofs, 1, 2);
        CTransUnitHandle y = c.secondOnly ? unit(c.pofs, 1, 2) : unit(c.pofs, 4, 2);
        EXPECT_EQ(x.AgreesWith(y, c.a, c.b), c.agrees)
            << int(c.pofs) << " " << int(c.a) << " " << int(c.b);
    }
    // An empty handle has no masks to compare and agrees with nothing here.
    EXPECT_FALSE(CTransUnitHandle().AgreesWith(unit(1, 1, 1), 1, 1));
}

TEST(SimpleUnit, TheSourceAttributesSteerTheTargetLookUp) {
    CTestAnalyzer* analyser = new CTestAnalyzer(1001);
    CWordAnalyzerRef ref(analyser);
    // The same root is filed under two parts of speech, so the one on the resulting target word
    // shows which reading was chosen.
    analyser->Add("rojo", 1);
    analyser->Add("rojo", 4);
    // The source word's attribute NonHeadwordInTrans asks for the target
    // as any form, not only as a headword.
    struct Case {
        const char* attributes;
        uint8_t pofs;
        bool nonHeadword;
    };
    // TPofS on the source word replaces the target's own part of speech 1, so "Adj." gives 4. The
    // unknown name "Nothing" leaves it at 1. The two attributes work independently, as the last
    // row shows.
    const Case cases[] = {{"", 1, false},
                          {"+TPofS=Adj.", 4, false},
                          {"+TPofS=Nothing", 1, false},
                          {"+NonHeadwordInTrans", 1, true},
                          {"+TPofS=Adj.+NonHeadwordInTrans", 4, true}};
    for (const Case& c : cases) {
        CLiteralWordHandle source, target;
        source.SetLiteral("red", 1, 0, 1000);
        source.AttributesRef() = CNamedAttrList(CStringDyn(c.attributes));
        target.SetLiteral("rojo", 1, 0, 1001);
        CTransUnitHandle unit(source, target);
        // One analyser serves all the cases, so its record is cleared to let each case expect
        // exactly one question.
        analyser->nonHeadwordsAsked.clear();
        unit.LookUpTarget(ref);
        EXPECT_EQ(unit.GetWord(Side(1)).PofS(), c.pofs) << c.attributes;
        // Stops the test if the record is empty, before its first item is read.
        ASSERT_EQ(analyser->nonHeadwordsAsked.size(), 1u) << c.attributes;
        EXPECT_EQ(analyser->nonHeadwordsAsked[0], c.nonHeadword) << c.attributes;
    }
}
