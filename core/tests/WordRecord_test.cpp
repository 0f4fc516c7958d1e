/*
 * Checks a word record that is a handle on a shared, counted body: changing one copy leaves the
 * others as they were, and a handle without a body answers defaults. Values set through the typed
 * methods are checked again in the text form, a row of 22 fields each written as ~length#text,
 * which FromText reads back. The expected texts depend on exact field positions, so adding or
 * moving a field breaks them.
 */
#include "core/WordRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Str(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

std::string Zeros(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "~1#0";
    return out;
}

// A record shared by more handles than 16 bits count stays alive until the
// last handle lets go.
TEST(WordRecordTest, CountsBeyondSixteenBits) {
    CWordRecord first;
    first.SetSourceWord(CStringDyn("casa"));
    {
        std::vector<CWordRecord> holders(70000, first);
        first.Release();
        // There were 70001 handles. A 16-bit count would have wrapped to 4465 and reached 0 during
        // these 69999 destructions, while holders[0] still needs the body.
        holders.resize(1);
        EXPECT_EQ(Str(holders[0].SourceWord()), "casa");
        holders[0].SetUnitKey(CStringDyn("house"));
        EXPECT_EQ(Str(holders[0].UnitKey()), "house");
    }
    EXPECT_TRUE(first.IsNull());
}

// Without a body both indexes are -1, not 0, and the text is empty rather than a row of default
// fields.
TEST(WordRecordTest, NewHandleAnswersDefaults) {
    CWordRecord r;
    EXPECT_TRUE(r.IsNull());
    EXPECT_EQ(r.WordIndex(), -1);
    EXPECT_EQ(r.SegmentIndex(), -1);
    EXPECT_EQ(r.Choice(), 0);
    EXPECT_FALSE(r.IsUnknown());
    EXPECT_TRUE(r.TransKey().IsEmpty());
    EXPECT_TRUE(r.ToText().IsEmpty());
}

// Each slot setter stores the value with or without the fixed bit; the
// reader clears the bit.
TEST(WordRecordTest, SlotsKeepValueAndFixedBit) {
    struct Case {
        void (CWordRecord::*set)(uint16_t, bool);
        uint16_t (CWordRecord::*get)() const;
        bool (CWordRecord::*fixed)() const;
        int field; // 1-based field of the text form
    } cases[] = {
        {&CWordRecord::SetSrcTense, &CWordRecord::SrcTense, &CWordRecord::IsSrcTenseFixed, 9},
        {&CWordRecord::SetSrcNumber, &CWordRecord::SrcNumber, &CWordRecord::IsSrcNumberFixed, 10},
        {&CWordRecord::SetSrcPerson, &CWordRecord::SrcPerson, &CWordRecord::IsSrcPersonFixed, 11},
        {&CWordRecord::SetSrcCase, &CWordRecord::SrcCase, &CWordRecord::IsSrcCaseFixed, 12},
        {&CWordRecord::SetTgtTense, &CWordRecord::TgtTense, &CWordRecord::IsTenseFixed, 13},
        {&CWordRecord::SetTgtNumber, &CWordRecord::TgtNumber, &CWordRecord::IsNumberFixed, 14},
        {&CWordRecord::SetTgtPerson, &CWordRecord::TgtPerson, &CWordRecord::IsPersonFixed, 15},
        {&CWordRecord::SetTgtCase, &CWordRecord::TgtCase, &CWordRecord::IsCaseFixed, 16},
        {&CWordRecord::SetTgtPerfect, &CWordRecord::TgtPerfect, &CWordRecord::IsPerfectFixed, 18},
        {&CWordRecord::SetTgtMood, &CWordRecord::TgtMood, &CWordRecord::IsMoodFixed, 19},
    };
    for (const Case& c : cases) {
        CWordRecord r;
        (r.*c.set)(1016, true);
        EXPECT_EQ((r.*c.get)(), 1016);
        EXPECT_TRUE((r.*c.fixed)());
        CStringDyn text = r.ToText();
        CStringDyn field;
        for (int i = 0; i < c.field; ++i)
            field = text.TakeField();
        // 33784 is 1016 + 32768: the fixed bit is the top one of the 16, so a slot value must stay
        // below 32768 to be kept apart from it.
        EXPECT_EQ(Str(field), "33784") << c.field;
        (r.*c.set)(1016, false);
        EXPECT_EQ((r.*c.get)(), 1016);
        EXPECT_FALSE((r.*c.fixed)());
    }
    CWordRecord voice;
    voice.SetTgtVoice(5, true);
    EXPECT_TRUE(voice.IsVoiceFixed());
}

TEST(WordRecordTest, FlagsSetAndClear) {
    CWordRecord r;
    r.SetLiteral(true);
    r.SetUnknown(true);
    EXPECT_TRUE(r.IsLiteral());
    EXPECT_FALSE(r.IsNoPhrase());
    EXPECT_TRUE(r.IsUnknown());
    r.SetLiteral(false);
    r.SetNoPhrase(true);
    EXPECT_FALSE(r.IsLiteral());
    EXPECT_TRUE(r.IsNoPhrase());
}

TEST(WordRecordTest, ChangingACopyLeavesTheOriginal) {
    CWordRecord a;
    a.SetTransKey("casa");
    a.SetWordIndex(3);
    // The copy keeps index 3, which it never set itself, while its own changes do not reach a.
    // Assignment, further down, must protect a in the same way.
    CWordRecord b(a);
    b.SetTransKey("hogar");
    b.SetUnknown(true);
    EXPECT_EQ(Str(a.TransKey()), "casa");
    EXPECT_FALSE(a.IsUnknown());
    EXPECT_EQ(b.WordIndex(), 3);
    CWordRecord c;
    c = a;
    c.SetWordIndex(7);
    EXPECT_EQ(a.WordIndex(), 3);
}

TEST(WordRecordTest, TextFormGoldenLines) {
    CWordRecord fresh;
    fresh.SetChoice(0); // creates the body
    // The sign counts in the length, so -1 is ~2#-1; an empty text is ~0#, while a zero is ~1#0.
    EXPECT_EQ(Str(fresh.ToText()), "~0#~2#-1~2#-1~0#~0#~0#" + Zeros(16));

    CWordRecord r;
    r.SetTransKey("house");
    r.SetWordIndex(2);
    r.SetSegmentIndex(-1);
    r.SetUnitKey("house");
    r.SetSourceWord("Houses");
    r.SetChoice(1);
    r.SetTgtNumber(1016, true);
    r.SetUnknown(true);
    // Eight fields are spelt out, Zeros(5) fills 9 to 13, the target number is 14, Zeros(7) fills
    // 15 to 21, and the flags close the row at 22, where Unknown alone gives 4.
    EXPECT_EQ(Str(r.ToText()), "~5#house~1#2~2#-1~0#~5#house~6#Houses~1#0~1#1" + Zeros(5) +
                                   "~5#33784" + Zeros(7) + "~1#4");
}

TEST(WordRecordTest, FromTextReadsEveryField) {
    CWordRecord r;
    // This text has a # of its own. Its field starts with ~13#, and that length, not the next
    // mark, tells where it ends.
    r.SetTransKey("#Ahouse--boat");
    r.SetWordIndex(12);
    r.SetSegmentIndex(4);
    r.SetFourthText("four");
    r.SetUnitKey("unit");
    r.SetSourceWord("word");
    r.SetChoice(200);
    r.SetSrcCase(1034, true);
    r.SetTgtMood(77, false);
    r.SetNoPhrase(true);
    CWordRecord back;
    back.FromText(r.ToText());
    EXPECT_EQ(Str(back.ToText()), Str(r.ToText()));
    EXPECT_EQ(back.WordIndex(), 12);
    EXPECT_EQ(back.SegmentIndex(), 4);
    EXPECT_EQ(back.Choice(), 200);
    EXPECT_EQ(back.SrcCase(), 1034);
    EXPECT_TRUE(back.IsSrcCaseFixed());
    EXPECT_EQ(back.TgtMood(), 77);
    EXPECT_TRUE(back.IsNoPhrase());

    // Reserved fields are kept as read.
    CStringDyn line("~0#~1#1~1#2~0#~0#~0#~2#17~1#0" + CStringDyn(Zeros(12).c_str()) + "~3#999~1#0");
    // The reserved fields are 7 and 21, here 17 and 999. The handle still holds the record read
    // before, which must be replaced whole.
    back.FromText(line);
    EXPECT_EQ(Str(back.ToText()), Str(line));

    back.FromText(CStringDyn());
    EXPECT_TRUE(back.IsNull());

    // A short text leaves the missing numbers at 0.
    back.FromText("~1#x");
    // Both indexes are 0 here, unlike the -1 of a null handle or of a body just created by a
    // setter.
    EXPECT_EQ(Str(back.TransKey()), "x");
    EXPECT_EQ(back.WordIndex(), 0);
    EXPECT_EQ(back.SegmentIndex(), 0);
}

} // namespace
