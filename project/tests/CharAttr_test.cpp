// Character attributes and MDF style codes: paragraph geometry, tab stops,
// the marking of text that is not a sentence's own, codes to fonts and back,
// and the mapping of faces to the device's.

#include <gtest/gtest.h>

#include "PaneTestSupport.h"
#include "documents/MdfReader.h"
#include "project/panes/CharAttr.h"
#include "project/panes/DocRenderer.h"
#include "project/panes/DocScale.h"

namespace {

TEST(CharAttr, InvalidGeometryFallsBackToTheDefaultsAsAWhole) {
    struct Case {
        const char* name;
        TParaGeometry geometry;
        bool valid;
    };
    const Case cases[] = {
        {"defaults", TParaGeometry{}, true},
        {"page below 8 inches", TParaGeometry{28799, 3600, 0, 0, 0, 5400}, false},
        {"page above 11 inches", TParaGeometry{39601, 3600, 0, 0, 0, 5400}, false},
        {"page of 11 inches", TParaGeometry{39600, 3600, 0, 0, 0, 5400}, true},
        {"negative left edge", TParaGeometry{30600, 0, -1, 0, 0, 5400}, false},
        {"negative first-line start", TParaGeometry{30600, 3600, 0, -3601, 0, 5400}, false},
        {"hanging first line", TParaGeometry{30600, 3600, 720, -720, 0, 5400}, true},
        {"exactly an inch of text", TParaGeometry{30600, 3600, 0, 0, 18000, 5400}, true},
        {"less than an inch of text", TParaGeometry{30600, 3600, 0, 0, 18001, 5400}, false},
        {"first line within an inch of the right edge", TParaGeometry{30600, 3600, 0, 18001, 0, 5400}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.geometry.IsValid(), c.valid) << c.name;
        CCharAttr attr;
        TParaGeometry changed = c.geometry;
        attr.SetGeometry(changed);
        TParaGeometry out;
        attr.GetGeometry(out);
        EXPECT_EQ(out, c.valid ? c.geometry : TParaGeometry{}) << c.name;
    }
}

TEST(CharAttr, PixelEdgesAndTabStops) {
    CCharAttr attr;
    // The default attribute's edges equal the document values.
    EXPECT_EQ(attr.m_leftEdge, 3600);
    EXPECT_EQ(attr.m_rightEdge, 25200);
    const TScaleRatio r = TScaleRatio::ForPixelsPerInch(96);
    attr.SetScale(r);
    EXPECT_EQ(attr.m_leftMargin, 96);
    EXPECT_EQ(attr.m_rightEdge, 672);
    // Before the left text edge: the edge; on a stop: the following stop.
    EXPECT_EQ(attr.NextTabStop(10, r), 96);
    EXPECT_EQ(attr.NextTabStop(96, r), 144);
    EXPECT_EQ(attr.NextTabStop(100, r), 144);
    EXPECT_EQ(attr.NextTabStop(144, r), 192);
    EXPECT_EQ(r.ToDevice(1800), 48);
    EXPECT_EQ(r.FromDevice(48), 1800);
}

TEST(CharAttr, MarkingDrawsForeignTextRedButKeepsOwnRed) {
    CCharAttr attr;
    attr.m_fontChanged = false;
    attr.SetMarked(true);
    EXPECT_EQ(attr.m_font.GetColor().GetName(), sv::kColRed);
    EXPECT_EQ(attr.m_colorState, kColorMarked);
    EXPECT_TRUE(attr.m_fontChanged);
    attr.SetMarked(false);
    EXPECT_EQ(attr.m_font.GetColor().GetName(), sv::kColWindowText);
    EXPECT_EQ(attr.m_colorState, kColorNormal);
    // Red by the text's own code stays red when the marking is cleared.
    CCharAttr own;
    own.m_red = true;
    own.m_font.SetColor(sv::Color(sv::kColRed));
    own.SetMarked(false);
    EXPECT_EQ(own.m_font.GetColor().GetName(), sv::kColRed);
}

class DocScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        CDocScale::ResetDeviceFontList();
        CDocScale::BuildDeviceFontList({"Courier New", "Arial", "Times New Roman", "Tahoma"});
        m_scale.SetReader(m_doc.GetMdfReader());
        m_scale.SetRatios(TScaleRatio::ForPixelsPerInch(96), TScaleRatio::ForPixelsPerInch(96));
    }
    void TearDown() override { CDocScale::ResetDeviceFontList(); }

    CMemoryPaneText m_doc;
    CDocScale m_scale;
};

TEST_F(DocScaleTest, CodesSetFontsAndFontsWriteCodesBack) {
    const uint16_t times = panetest::AddFont(m_doc, "Times New Roman", 24);
    CCharAttr attr;
    const std::string codes = "<cg1n" + std::to_string(times) + "><ca1l1><cb1l1><ck1l1n0><cz1l1>";
    m_scale.ApplyCodes(attr, CStringDyn(codes.c_str()));
    EXPECT_EQ(attr.m_font.GetName(), "Times New Roman");
    EXPECT_EQ(attr.m_size, 600);
    EXPECT_EQ(attr.m_font.GetSize().height, 16); // 12 points at 96 pixels per inch
    EXPECT_EQ(attr.m_font.GetWeight(), sv::kWeightBold);
    EXPECT_TRUE(attr.m_font.IsItalic());
    EXPECT_EQ(attr.m_font.GetUnderline(), sv::kUnderlineSingle);
    EXPECT_EQ(attr.m_font.GetColor().GetName(), sv::kColRed);

    // Bold off draws in the normal weight, not the light one.
    m_scale.ApplyCodes(attr, CStringDyn("<ca1l0>"));
    EXPECT_EQ(attr.m_font.GetWeight(), sv::kWeightNormal);

    // The font read back: the same font-table entry and flags.
    CStringDyn text;
    m_scale.GetCodes(attr, text);
    CCharAttr again;
    m_scale.ApplyCodes(again, text);
    EXPECT_EQ(again.m_font, attr.m_font);
    EXPECT_EQ(again.m_size, attr.m_size);

    // A size chosen in pixels rounds to half points.
    sv::Font chosen = attr.m_font;
    chosen.SetSize(sv::Size{0, 15}); // 562 document units: 22.5 half points
    attr.SetFromFont(m_scale, chosen, TScaleRatio::ForPixelsPerInch(96));
    EXPECT_EQ(attr.m_size, 563);
    const CMdfFont entry = m_doc.GetMdfReader()->GetFontTable().GetByNumber(
        uint16_t(attr.m_codes.Find('c', 'g').GetValue(0).GetInt()));
    EXPECT_EQ(entry.m_number, 23);
}

TEST_F(DocScaleTest, UnusableFontEntriesAndBrokenTagsChangeNothing) {
    const uint16_t empty = panetest::AddFont(m_doc, "", 24);
    const uint16_t zero = panetest::AddFont(m_doc, "Arial", 0);
    CCharAttr attr;
    const sv::Font before = attr.m_font;
    m_scale.ApplyCodes(attr, CStringDyn(("<cg1n" + std::to_string(empty) + ">").c_str()));
    m_scale.ApplyCodes(attr, CStringDyn(("<cg1n" + std::to_string(zero) + ">").c_str()));
    m_scale.ApplyCodes(attr, CStringDyn("<cg1n9999>"));
    EXPECT_EQ(attr.m_font, before);
    // Without any '>' nothing happens; a last tag without its '>' is lost alone.
    m_scale.ApplyCodes(attr, CStringDyn("<ca1l1"));
    EXPECT_FALSE(attr.m_bold);
    m_scale.ApplyCodes(attr, CStringDyn("<cb1l1><ca1l1"));
    EXPECT_TRUE(attr.m_italic);
    EXPECT_FALSE(attr.m_bold);
}

TEST_F(DocScaleTest, AParagraphCodeRestartsFromItsStyle) {
    const uint16_t arial = panetest::AddFont(m_doc, "Arial", 20);
    panetest::AddStyle(m_doc, 1024, 720, 360, -360, arial);
    CCharAttr attr;
    m_scale.ApplyCodes(attr, CStringDyn("<cz1l1><cb1l1>"));
    ASSERT_TRUE(attr.m_red);
    m_scale.ApplyCodes(attr, CStringDyn("<pa1n1024>"));
    EXPECT_EQ(attr.m_paraCodes, 1);
    EXPECT_FALSE(attr.m_red); // red always ends at a paragraph
    EXPECT_EQ(attr.m_font.GetColor().GetName(), sv::kColWindowText);
    EXPECT_FALSE(attr.m_italic); // the style has no italic code: it is off
    EXPECT_EQ(attr.m_geometry.leftIndent, 720);
    EXPECT_EQ(attr.m_geometry.rightIndent, 360);
    EXPECT_EQ(attr.m_geometry.firstIndent, -360);
    const TScaleRatio r = TScaleRatio::ForPixelsPerInch(96);
    EXPECT_EQ(attr.m_leftEdge, r.ToDevice(3600 + 720));
    EXPECT_EQ(attr.m_firstStart, r.ToDevice(3600 + 720 - 360));
    EXPECT_EQ(attr.m_size, 500);
    EXPECT_EQ(attr.m_font.GetName(), "Arial");
    // The codes are the style's character codes and red switched off.
    EXPECT_FALSE(attr.m_codes.Find('c', 'g').IsEmpty());
    EXPECT_EQ(attr.m_codes.Find('c', 'z').GetValue(0).GetInt(), 0);
    EXPECT_TRUE(attr.m_codes.Find('c', 'b').IsEmpty());
    CStringDyn indent;
    m_scale.IndentCode(attr, indent);
    EXPECT_STREQ(indent.c_str(), "<pk1v+00000720v+00000360v-00000360>");
}

// What a paragraph's style does not give starts off or in the default
// font, and the end of character formatting returns to the style.
TEST_F(DocScaleTest, AParagraphStartsFromItsStyleAlone) {
    const uint16_t courier = panetest::AddFont(m_doc, "Courier New", 20);
    panetest::AddStyle(m_doc, 1024, 0, 0, 0);
    m_scale.SetDefaultFont(CStringDyn("Arial"), 600);
    CCharAttr attr;
    const std::string run = "<ca1l1><cb1l1><ck1l1n0><cg1n" + std::to_string(courier) + ">";
    struct TCase {
        const char* what;
        const char* end;
    } const cases[] = {{"a paragraph code", "<pa1n1024>"}, {"the end of character formatting", "<ec1>"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_scale.ApplyCodes(attr, CStringDyn((run + c.end).c_str()));
        EXPECT_FALSE(attr.m_bold);
        EXPECT_FALSE(attr.m_italic);
        EXPECT_FALSE(attr.m_underline);
        EXPECT_EQ(attr.m_font.GetWeight(), sv::kWeightNormal);
        EXPECT_EQ(attr.m_font.GetName(), "Arial");
        EXPECT_EQ(attr.m_size, 600);
    }
}

TEST_F(DocScaleTest, FontCodesOfAChoiceMergeWithThoseInForce) {
    const uint16_t oldFont = panetest::AddFont(m_doc, "Arial", 20);
    const uint16_t newFont = panetest::AddFont(m_doc, "Tahoma", 28);
    CMdfTagList oldList;
    oldList.Append(CMdfTag("cg1", CMdfValueRef(kMdfUInt, oldFont)));
    oldList.Append(CMdfTag("ca1", CMdfValueRef(kMdfBool, 1)));
    CMdfTagList newList;
    newList.Append(CMdfTag("cg1", CMdfValueRef(kMdfUInt, newFont)));
    TFontRecord sizeOnly;
    sizeOnly.changed[TFontRecord::kSize] = 1;
    m_scale.MergeFontCodes(newList, sizeOnly, oldList);
    const CMdfFont merged = m_doc.GetMdfReader()->GetFontTable().GetByNumber(
        uint16_t(newList.Find('c', 'g').GetValue(0).GetInt()));
    EXPECT_STREQ(merged.m_name.c_str(), "Arial");
    EXPECT_EQ(merged.m_number, 28);
    EXPECT_EQ(newList.Find('c', 'a').GetValue(0).GetInt(), 1);

    CCharAttr attr;
    attr.m_codes = oldList;
    CMdfTagList changed;
    TFontRecord bold;
    bold.changed[TFontRecord::kBold] = 1;
    attr.ChangedFontCodes(changed, bold);
    EXPECT_STREQ(changed.GetText().c_str(), "<ca1l1>");
    CStringDyn diff;
    m_scale.DiffCodes(attr, newList, diff);
    EXPECT_STREQ(diff.c_str(), ("<cg1n" + std::to_string(newList.Find('c', 'g').GetValue(0).GetInt()) + ">").c_str());
}

TEST_F(DocScaleTest, FacesMapToTheDevicesFaces) {
    struct Case {
        const char* face;
        const char* mapped;
    };
    const Case cases[] = {
        {"Tahoma", "Tahoma"},                    // listed exactly
        {"Courier New Baltic", "Courier New"},   // begins with a listed face
        {"times", "Times New Roman"},            // a listed face begins with it
        {"Zapf Humanist", "Arial"},              // none: the default face
    };
    for (const Case& c : cases) {
        CStringDyn face(c.face);
        CDocScale::MapDeviceFont(face);
        EXPECT_STREQ(face.c_str(), c.mapped) << c.face;
    }
    // The list is taken from the first device only.
    CDocScale::BuildDeviceFontList({"Other"});
    CStringDyn face("Other");
    CDocScale::MapDeviceFont(face);
    EXPECT_STREQ(face.c_str(), "Arial");
}

// On a device without Arial a missing face takes the family the device's
// font configuration matches for it, and the default face is what it
// matches for Arial, not whichever face the device lists first.
TEST(DeviceFonts, AMissingFaceTakesTheFamilyTheDeviceMatches) {
    CDocScale::ResetDeviceFontList();
    const auto matcher = [](const std::string& face) -> std::string {
        if (face == "Arial" || face == "Helvetica") return "Liberation Sans";
        if (face == "Courier New") return "Liberation Mono"; // not on the device
        return "DejaVu Sans";
    };
    CDocScale::BuildDeviceFontList({"C059", "DejaVu Sans", "Liberation Sans", "Liberation Serif"}, matcher);
    const struct {
        const char* face;
        const char* mapped;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Courier New", "Liberation Sans"}, // matched to a face the device lacks: the default
        {"Zapf Humanist", "DejaVu Sans"},
        {"Liberation Serif", "Liberation Serif"},
        {"liberation", "Liberation Sans"}, // begins a listed face
    };
    for (const auto& c : cases) {
        CStringDyn face(c.face);
        CDocScale::MapDeviceFont(face);
        EXPECT_STREQ(face.c_str(), c.mapped) << c.face;
    }
    CDocScale::ResetDeviceFontList();
}

TEST(SelectionFont, KeepsWhatTheSelectionShares) {
    CDocScale::ResetDeviceFontList();
    panetest::FakeDevice device;
    CMemoryPaneText doc;
    const uint16_t arial = panetest::AddFont(doc, "Arial", 24);
    const uint16_t courier = panetest::AddFont(doc, "Courier New", 24);
    const uint16_t big = panetest::AddFont(doc, "Arial", 36);
    panetest::AddStyle(doc, 1024, 0, 0, 0, arial);
    const std::string c = "<cg1n" + std::to_string(courier) + ">";
    const std::string b = "<cg1n" + std::to_string(big) + ">";
    // Offsets: "<pa1n1024>" 0-9, "one " 10-13, bold from 14, "two " ...
    panetest::AddSources(doc, {"<pa1n1024>one <ca1l1>two <ca1l0>" + c + "three " + b + "four"});
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    r.RelayoutAt(TDocPos{1, 0, 2});
    struct Case {
        const char* name;
        int32_t from;
        int32_t to;
        const char* face;
        int32_t height;
        sv::FontWeight weight;
    };
    const int32_t twelve = 12 * 360 / 72; // 12 points at 360 pixels per inch
    const Case cases[] = {
        {"plain text", 10, 13, "Arial", twelve, sv::kWeightNormal},
        {"bold only", 21, 24, "Arial", twelve, sv::kWeightBold},
        {"plain into bold", 10, 24, "Arial", twelve, sv::kWeightNormal},
        {"two faces", 10, 40, "", twelve, sv::kWeightNormal},
        {"two faces and sizes", 10, 70, "", 0, sv::kWeightNormal},
    };
    for (const Case& tc : cases) {
        sv::Font font;
        r.SelectionFont(TDocPos{1, tc.to, 2}, TDocPos{1, tc.from, 2}, font);
        EXPECT_EQ(font.GetName(), tc.face) << tc.name;
        EXPECT_EQ(font.GetSize().height, tc.height) << tc.name;
        EXPECT_EQ(font.GetWeight(), tc.weight) << tc.name;
    }
    CDocScale::ResetDeviceFontList();
}

} // namespace
