// Entry attributes: the merge of the Attributes dialog's texts and boxes,
// the parsing of its texts, the F6 rules of sections, and the dialog
// itself over the real engine's standard attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/UiTestSupport.h"
#include "engine/EngineApi.h"
#include "tools/dictionary/AttributeEdits.h"
#include "tools/tests/EntryFakes.h"
#include "tools/tests/EntryTestSupport.h"

namespace {

using entrytest::S;

CNamedAttrList L(const char* text) { return CNamedAttrList(CStringDyn(text)); }

struct TMergeCase {
    const char* name;
    const char* shown;
    const char* text;
    const char* first;
    const char* boxes;
    const char* result;
};

TEST(AttributeEditsTest, TextsAndBoxesMergeAsTheUserMeantThem) {
    const std::vector<TMergeCase> cases = {
        {"nothing touched", "+A+B", "+A+B", "+A", "+A", "+A+B"},
        {"a box checked, text untouched", "+A", "+A", "+A", "+A+H", "+A+H"},
        {"a line deleted, box still checked", "+A+H", "+A", "+A+H", "+A+H", "+A"},
        {"a box cleared, line still there", "+A+H", "+A+H", "+A+H", "+A", "+A"},
        {"a custom line typed", "+A", "+A+Zeta=1", "", "", "+A+Zeta=1"},
        {"values changed in the text", "+Suffix=s", "+Suffix=es", "", "", "+Suffix=es"},
    };
    for (const TMergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S(MergeAttributeEdits(L(c.shown), L(c.text), L(c.first), L(c.boxes)).ToText()), c.result);
    }
}

TEST(AttributeEditsTest, EveryNonEmptyLineIsOneAttribute) {
    int calls = 0;
    const auto upper = [&calls](const CStringDyn& text) {
        ++calls;
        return text == "Belebt" ? CStringDyn("Animate") : text;
    };
    EXPECT_EQ(S(ParseAttributeLines("Belebt\r\n\nSuffix=s,es\r\nHuman", upper).ToText()), "+Animate+Suffix=s,es+Human");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ParseAttributeLines("", upper).GetCount(), 0u);
}

// The section's two lines "Animate" and "Animate, Human": the dialog shows
// Animate as common and Human as varied.
struct TSectionCase {
    const char* name;
    const char* common; // the dialog's answers
    const char* varied;
    const char* first;
    const char* second;
};

TEST(AttributeEditsTest, SectionAnswersApplyToEveryLine) {
    const std::vector<TSectionCase> cases = {
        {"Human checked", "+Animate+Human", "", "+Animate+Human", "+Animate+Human"},
        {"Human cleared", "+Animate", "", "+Animate", "+Animate"},
        {"Human left undecided", "+Animate", "+Human", "+Animate", "+Animate+Human"},
        {"a varied attribute no line had", "+Animate", "+Human+Count", "+Animate", "+Animate+Human"},
        {"Animate removed, Female added", "+Female", "+Human", "+Female", "+Female+Human"},
    };
    for (const TSectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        entrytest::FakeEntryServices services;
        CHeadwordNode headword(&services);
        auto* owned = new CSectionNode(&services);
        headword.AppendChild(owned);
        auto* a = new CTranslationNode(&services);
        auto* b = new CTranslationNode(&services);
        owned->AppendChild(a);
        owned->AppendChild(b);
        a->m_attrs = L("+Animate");
        b->m_attrs = L("+Human+Animate");
        std::string shownCommon, shownVaried;
        const bool changed = EditSectionAttributes(*owned, [&](uint8_t, CNamedAttrList& common, CNamedAttrList& varied) {
            shownCommon = S(common.ToText());
            shownVaried = S(varied.ToText());
            common = L(c.common);
            varied = L(c.varied);
            return true;
        });
        EXPECT_TRUE(changed);
        EXPECT_EQ(shownCommon, "+Animate");
        EXPECT_EQ(shownVaried, "+Human");
        EXPECT_EQ(S(a->m_attrs.ToText()), c.first);
        EXPECT_EQ(S(b->m_attrs.ToText()), c.second);
    }
    // Cancel changes nothing.
    entrytest::FakeEntryServices services;
    CTranslationNode line(&services);
    line.m_attrs = L("+Zeta+Alpha");
    EXPECT_FALSE(EditLineAttributes(line, 1, [](uint8_t, CNamedAttrList&, CNamedAttrList&) { return false; }));
    EXPECT_EQ(S(line.m_attrs.ToText()), "+Zeta+Alpha");
    EXPECT_TRUE(EditLineAttributes(line, 1, [](uint8_t, CNamedAttrList& common, CNamedAttrList& varied) {
        EXPECT_EQ(S(common.ToText()), "+Alpha+Zeta");
        EXPECT_EQ(varied.GetCount(), 0u);
        return true;
    }));
    EXPECT_EQ(S(line.m_attrs.ToText()), "+Alpha+Zeta");
}

class AttributesDlgTest : public entrytest::EntryEngineTest {
protected:
    void TearDown() override {
        SetAttributesDlgHook(nullptr);
        EntryEngineTest::TearDown();
    }
};

// The standard attributes of nouns are boxes: checked when common,
// undecided when varied; OK merges boxes and texts.
TEST_F(AttributesDlgTest, BoxesShowTheListsAndOkMergesThem) {
    CEngineApi3& engine = *m_handle.Engine();
    const int32_t count = engine.PofSFeatureCount(m_handle.SessionId(), 1);
    ASSERT_GE(count, 2);
    const CStringDyn a = engine.PofSFeature(m_handle.SessionId(), 1, 0).text;
    const CStringDyn b = engine.PofSFeature(m_handle.SessionId(), 1, 1).text;
    CNamedAttrList common;
    common.Add(CNamedAttr(a, CAttrValueArray()));
    CNamedAttrList varied;
    varied.Add(CNamedAttr(b, CAttrValueArray()));
    bool ran = false;
    SetAttributesDlgHook([&](CAttributesDlg& dialog) -> int16_t {
        ran = true;
        EXPECT_EQ(dialog.BoxCount(), count);
        EXPECT_EQ(dialog.Box(0).GetState(), 1);
        EXPECT_EQ(dialog.Box(1).GetState(), 2);
        EXPECT_TRUE(dialog.VariedEdit().IsVisible() || !dialog.IsVisible());
        EXPECT_EQ(dialog.CustomEdit().GetText(), S(a) + "\r\n");
        // Checking the undecided box makes it common; a typed line is kept.
        dialog.Box(1).SetState(1);
        dialog.CustomEdit().SetText(S(a) + "\nZorbish=2\n");
        dialog.OnOk();
        return dialog.GetResult();
    });
    ASSERT_TRUE(EditAttributeLists(m_handle, 1, common, varied));
    EXPECT_TRUE(ran);
    EXPECT_EQ(S(common.ToText()), "+" + S(a) + "+Zorbish=2+" + S(b));
    EXPECT_EQ(varied.GetCount(), 0u);

    // Nothing varied: the varied label and text are hidden; Cancel changes nothing.
    SetAttributesDlgHook([&](CAttributesDlg& dialog) -> int16_t {
        dialog.Show();
        EXPECT_FALSE(dialog.VariedEdit().IsVisible());
        EXPECT_FALSE(dialog.VariedLabel().IsVisible());
        dialog.Box(0).SetState(0);
        return 0;
    });
    const CNamedAttrList before = common;
    CNamedAttrList none;
    EXPECT_FALSE(EditAttributeLists(m_handle, 1, common, none));
    EXPECT_TRUE(common == before);
}

// A typed or pasted list as long as a string holds is taken; a longer one
// keeps the dialog open with the limit in words, the lists as they were.
TEST_F(AttributesDlgTest, AListPastTheStringLimitKeepsTheDialogOpen) {
    // Lines of 11 characters as the edit gives them back ("\r\n" ends),
    // and a last line that makes the text exactly as long as wanted.
    const auto lines = [](std::size_t length) {
        const std::string line = "Zorbish=2\n";
        const std::size_t count = length / (line.size() + 1);
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += line;
        return text + std::string(length - count * (line.size() + 1), 'b');
    };
    const struct {
        std::size_t length;
        bool refused;
    } cases[] = {{CStringDyn::MaxLength, false}, {CStringDyn::MaxLength + 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        uitest::BoxRecorder boxes;
        CNamedAttrList common = L("+Zeta"), varied;
        std::size_t shown = 0;
        SetAttributesDlgHook([&](CAttributesDlg& dialog) -> int16_t {
            dialog.CustomEdit().SetText(lines(c.length));
            shown = dialog.CustomEdit().GetText().size();
            dialog.OnOk();
            return dialog.GetResult();
        });
        const bool changed = EditAttributeLists(m_handle, 1, common, varied);
        EXPECT_EQ(shown, c.length);
        if (c.refused) {
            EXPECT_FALSE(changed);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text,
                      "This text is too long:\nat most 65,407 characters fit here.");
            EXPECT_EQ(S(common.ToText()), "+Zeta");
        } else {
            EXPECT_TRUE(changed);
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(S(common.ToText()), "+Zorbish=2+b");
        }
    }
}

// The boxes fill whole rows of their area: a box that would show only in
// part below the last full row stays hidden until the list is scrolled; the
// labels show their texts without the mnemonic marks.
TEST_F(AttributesDlgTest, BoxesShowInWholeRowsAndLabelsWithoutMarks) {
    bool ran = false;
    SetAttributesDlgHook([&](CAttributesDlg& dialog) -> int16_t {
        ran = true;
        dialog.Show();
        const int32_t areaHeight = dialog.BoxScrollBar().GetSizePixel().height;
        int shown = 0;
        for (int i = 0; i < dialog.BoxCount(); ++i) {
            sv::TriStateBox& box = dialog.Box(i);
            if (!box.IsVisible())
                continue;
            ++shown;
            SCOPED_TRACE(box.GetText());
            EXPECT_GE(box.GetPosPixel().y, 0);
            EXPECT_LE(box.GetPosPixel().y + box.GetSizePixel().height, areaHeight);
        }
        EXPECT_GT(shown, 0);
        // More boxes than rows: the scroll bar reaches the rest.
        if (shown < dialog.BoxCount()) {
            EXPECT_TRUE(dialog.BoxScrollBar().IsEnabled());
        }
        EXPECT_EQ(dialog.VariedLabel().GetText().find('~'), sv::String::npos);
        return 0;
    });
    CNamedAttrList common, varied;
    varied.Add(CNamedAttr(CStringDyn("Zorbish"), CAttrValueArray()));
    EXPECT_FALSE(EditAttributeLists(m_handle, 1, common, varied));
    EXPECT_TRUE(ran);
}

TEST_F(AttributesDlgTest, EnglishNamesAreNotTranslated) {
    EXPECT_EQ(S(AttributeNameToInternal(m_handle, 1, "Whatever=1")), "Whatever=1");
    EXPECT_EQ(S(AttributeNameToUi(m_handle, 1, "Whatever")), "Whatever");
}

} // namespace
