/*
 * Turns MDF codes into character attributes and attributes back into codes, scaling sizes and
 * indents for one output device. ApplyCodes cuts a codes text into tags: the character tags it
 * knows change a field and rebuild the font through ApplyToFont, while a paragraph tag resolves
 * its style and restarts the attribute through StartCharacters. StoreCodes goes the other way and
 * can add entries to the document's font table, although it is const. Faces read from that table
 * pass through MapDeviceFont, which leaves names as they are until BuildDeviceFontList has run.
 */
#include "project/panes/DocScale.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "documents/MdfReader.h"
#include "documents/MdfText.h"

namespace {

// The closing empty name is not a face: the number of faces is names.size() - 1, so that entry
// must be in place before anything counts them.
struct TDeviceFonts {
    std::vector<CStringDyn> names; // ended by an empty name
    size_t defaultIndex = 0;
    CDocScale::FontMatcher matcher;
};

// The index of a listed face, compared as written; the count when absent.
size_t ListedFace(const TDeviceFonts& fonts, const std::string& face) {
    // An empty face also answers the count, so callers compare the result with the count before
    // they index with it.
    const size_t count = fonts.names.size() - 1;
    for (size_t i = 0; i < count; ++i)
        if (!face.empty() && fonts.names[i] == CStringDyn(face.c_str()))
            return i;
    return count;
}

// Holds no value until BuildDeviceFontList fills it, and again after ResetDeviceFontList.
std::optional<TDeviceFonts>& DeviceFonts() {
    static std::optional<TDeviceFonts> fonts;
    return fonts;
}

bool TagFlag(const CMdfTag& tag) { return tag.GetValue(0).GetInt() != 0; }

CMdfTag FlagTag(const char* name, bool on) { return CMdfTag(name, CMdfValueRef(kMdfBool, on ? 1 : 0)); }

} // namespace

// Needs a reader. On false the attribute is untouched, so the caller can keep the font in force or
// choose a default.
bool CDocScale::ApplyFontEntry(CCharAttr& attr, int32_t number) const {
    const CMdfFont entry = m_reader->GetFontTable().GetByNumber(uint16_t(number));
    if (entry.m_number <= 0 || entry.m_name.IsEmpty())
        return false;
    CStringDyn face = entry.m_name;
    MapDeviceFont(face);
    attr.m_font.SetName(MdfChars(face));
    // Sizes beyond what the attribute holds are drawn at the largest it holds.
    attr.m_size = int16_t(std::min<int64_t>(int64_t(entry.m_number) * 25, INT16_MAX));
    ApplyToFont(attr);
    return true;
}

void CDocScale::ApplyCodes(CCharAttr& attr, const CStringDyn& codes) const {
    if (!m_reader)
        return;
    const char* text = MdfChars(codes);
    const uint16_t length = codes.Length();
    uint16_t pos = 0;
    while (pos + 1 < length) {
        // A tag runs from pos through its '>': with the '>' at 5, six characters are parsed and
        // the next tag starts at 6. A tail without '>' is ignored.
        uint16_t end = pos;
        while (end < length && text[end] != '>')
            ++end;
        if (end >= length)
            break;
        CMdfTag tag;
        // A code that reads only in part applies as far as it reads, as the document reader keeps it.
        (void)tag.Parse(text + pos, size_t(end - pos + 1));
        pos = uint16_t(end + 1);
        if (tag.IsEmpty())
            continue;
        const char group = tag.GetGroup();
        const char code = tag.GetCode();
        if (group == 'c') {
            // Done before the switch, so that character codes without a case below still stay in
            // the attribute's list.
            attr.m_codes.Set(tag);
            switch (code) {
            case 'a': attr.m_bold = TagFlag(tag); ApplyToFont(attr); break;
            case 'b': attr.m_italic = TagFlag(tag); ApplyToFont(attr); break;
            case 'k': attr.m_underline = TagFlag(tag); ApplyToFont(attr); break;
            case 'z': attr.m_red = TagFlag(tag); ApplyToFont(attr); break;
            case 'g': (void)ApplyFontEntry(attr, tag.GetValue(0).GetInt()); break; // unknown: the one before
            default: break;
            }
        } else if (group == 'p' && code == 'a') {
            ++attr.m_paraCodes;
            attr.m_fontChanged = true;
            CMdfTagList style = m_reader->GetStyleTable().Resolve(uint16_t(tag.GetValue(0).GetInt()), 0);
            // A style without this tag leaves the indents in force. The values are read in the
            // order in which IndentCode writes them.
            const CMdfTag indents = style.Find('p', 'k');
            if (!indents.IsEmpty()) {
                TParaGeometry g = attr.m_geometry;
                g.leftIndent = indents.GetValue(0).GetInt();
                g.rightIndent = indents.GetValue(1).GetInt();
                g.firstIndent = indents.GetValue(2).GetInt();
                attr.SetGeometry(g);
                attr.SetScale(m_xRatio);
            }
            // Kept apart from m_codes, which later character tags change, so that an "ec" tag can
            // return to what the style gave.
            attr.m_paragraphCodes.Clear();
            style.FilterGroup('c', attr.m_paragraphCodes);
            StartCharacters(attr, attr.m_paragraphCodes);
        } else if (group == 'e' && code == 'c') {
            // The end of character formatting: back to the paragraph's own.
            StartCharacters(attr, attr.m_paragraphCodes);
        }
    }
}

// The flags are set before ApplyFontEntry, because its call of ApplyToFont builds the font from
// them. ApplyCodes passes the attribute's own m_paragraphCodes by reference, so that list must not
// be changed in here.
void CDocScale::StartCharacters(CCharAttr& attr, const CMdfTagList& styleCodes) const {
    attr.m_codes = styleCodes;
    attr.m_codes.Append(FlagTag("cz1", false));
    attr.m_red = false;
    // What the style does not switch on is off: formatting of the text
    // before never runs on into the paragraph.
    const CMdfTag italic = styleCodes.Find('c', 'b');
    attr.m_italic = !italic.IsEmpty() && TagFlag(italic);
    const CMdfTag underline = styleCodes.Find('c', 'k');
    attr.m_underline = !underline.IsEmpty() && TagFlag(underline);
    const CMdfTag bold = styleCodes.Find('c', 'a');
    attr.m_bold = !bold.IsEmpty() && TagFlag(bold);
    const CMdfTag font = styleCodes.Find('c', 'g');
    // A style without a font asks for entry 0. A usable entry has already rebuilt the font, hence
    // the return. Otherwise the default font is taken, and when none is set the previous face and
    // size remain.
    if (ApplyFontEntry(attr, font.IsEmpty() ? 0 : font.GetValue(0).GetInt()))
        return;
    if (m_defaultSize > 0 && !m_defaultFace.IsEmpty()) {
        attr.m_font.SetName(MdfChars(m_defaultFace));
        attr.m_size = m_defaultSize;
    }
    ApplyToFont(attr);
}

// The face is not among the things set here: a caller that changes it sets the name itself.
// Changed flags or sizes reach the font only through this call.
void CDocScale::ApplyToFont(CCharAttr& attr) const {
    attr.m_fontChanged = true;
    // Text that is not bold is drawn in the normal weight.
    attr.m_font.SetWeight(attr.m_bold ? sv::kWeightBold : sv::kWeightNormal);
    // A marked attribute keeps the colour that its font already has.
    if (attr.m_colorState != kColorMarked)
        attr.m_font.SetColor(sv::Color(attr.m_red ? sv::kColRed : sv::kColWindowText));
    attr.m_font.SetUnderline(attr.m_underline ? sv::kUnderlineSingle : sv::kUnderlineNone);
    attr.m_font.SetItalic(attr.m_italic);
    attr.m_font.SetSize(sv::Size{0, m_yRatio.ToDevice(attr.m_size)});
}

void CDocScale::StoreCodes(CCharAttr& attr) const {
    if (m_reader) {
        // Adding 12 before the division rounds to the nearest table size: 288 gives 12, 287 gives
        // 11.
        const CMdfFont entry(CStringDyn(attr.m_font.GetName().c_str()), CStringDyn(), (attr.m_size + 12) / 25,
                             CStringDyn());
        const uint16_t number = m_reader->GetFontTable().FindOrAdd(entry);
        attr.m_codes.Set(CMdfTag("cg1", CMdfValueRef(kMdfUInt, number)));
    }
    attr.m_codes.Set(FlagTag("ca1", attr.m_bold));
    attr.m_codes.Set(FlagTag("cb1", attr.m_italic));
    attr.m_codes.Set(FlagTag("cz1", attr.m_red));
    // Underlining is read from the font, not from m_underline, and any kind of underline is stored
    // as on.
    attr.m_codes.Set(CMdfTag("ck1", CMdfValueRef(kMdfBool, attr.m_font.GetUnderline() != sv::kUnderlineNone ? 1 : 0),
                             CMdfValueRef(kMdfUInt, 0)));
}

void CDocScale::GetCodes(CCharAttr& attr, CStringDyn& text) const {
    // The codes are refreshed first, so asking for the text also updates the attribute's list.
    StoreCodes(attr);
    text = attr.m_codes.GetText();
}

void CDocScale::DiffCodes(const CCharAttr& attr, const CMdfTagList& list, CStringDyn& text) const {
    // Works on a copy and compares with m_codes as they stand: fields changed since the last
    // StoreCodes are not seen.
    CMdfTagList differing = list;
    differing.Difference(attr.m_codes);
    text = differing.GetText();
}

void CDocScale::IndentCode(const CCharAttr& attr, CStringDyn& text) const {
    const TParaGeometry& g = attr.m_geometry;
    text = CMdfTag("pk1", CMdfValueRef(kMdfInt, g.leftIndent), CMdfValueRef(kMdfInt, g.rightIndent),
                   CMdfValueRef(kMdfInt, g.firstIndent))
               .GetText();
}

void CDocScale::MergeFontCodes(CMdfTagList& newList, const TFontRecord& record, const CMdfTagList& oldList) const {
    const bool faceChanged = record.changed[TFontRecord::kFace] != 0;
    const bool sizeChanged = record.changed[TFontRecord::kSize] != 0;
    // One font tag carries both face and size, so a choice of just one must take the other from
    // the old entry. With face A at 12 in force and face B at 10 chosen, a change of face alone
    // gives B at 12. When both or neither changed, the new tag stands.
    if (faceChanged != sizeChanged && m_reader) {
        const CMdfTag newFont = newList.Find('c', 'g');
        const CMdfTag oldFont = oldList.Find('c', 'g');
        if (!newFont.IsEmpty() && !oldFont.IsEmpty()) {
            CMdfFontTable& table = m_reader->GetFontTable();
            CMdfFont entry = table.GetByNumber(uint16_t(oldFont.GetValue(0).GetInt()));
            const CMdfFont chosen = table.GetByNumber(uint16_t(newFont.GetValue(0).GetInt()));
            if (faceChanged) {
                entry.m_name = chosen.m_name;
                entry.m_second = chosen.m_second;
            } else {
                entry.m_number = chosen.m_number;
            }
            newList.Set(CMdfTag("cg1", CMdfValueRef(kMdfUInt, table.FindOrAdd(entry))));
        }
    }
    // Comes last, so that tags already in the new list win over the old ones.
    newList.AddMissing(oldList);
}

void CDocScale::BuildDeviceFontList(const std::vector<std::string>& faces, FontMatcher matcher) {
    if (DeviceFonts())
        return;
    TDeviceFonts fonts;
    for (const std::string& f : faces)
        fonts.names.emplace_back(f.c_str());
    fonts.names.emplace_back();
    // From here on the matcher must be used through fonts, as the parameter has been moved from.
    fonts.matcher = std::move(matcher);
    const char* preferred[] = {"Arial", "Tms Rmn", "System"};
    bool found = false;
    for (const char* p : preferred) {
        // The order of preference decides, not the device's order: with "System" at 0 and "Arial"
        // at 1, the default is 1. With no match at all it stays 0.
        for (size_t i = 0; i + 1 < fonts.names.size() && !found; ++i)
            if (fonts.names[i].CompareText(p) == CompareEqual) {
                fonts.defaultIndex = i;
                found = true;
            }
        if (found)
            break;
    }
    // A device without those faces draws what its font configuration
    // draws for Arial, a sans face, rather than whichever face sorts first.
    if (!found && fonts.matcher) {
        const size_t matched = ListedFace(fonts, fonts.matcher("Arial"));
        if (matched < fonts.names.size() - 1)
            fonts.defaultIndex = matched;
    }
    DeviceFonts() = std::move(fonts);
}

void CDocScale::ResetDeviceFontList() { DeviceFonts().reset(); }

bool CDocScale::HasDeviceFontList() { return DeviceFonts().has_value(); }

void CDocScale::MapDeviceFont(CStringDyn& face) {
    const std::optional<TDeviceFonts>& fonts = DeviceFonts();
    if (!fonts)
        return;
    const size_t count = fonts->names.size() - 1;
    // An exact match is sought through the whole list first. Otherwise a listed "Arial" would take
    // over a listed "Arial Black" that begins with it.
    for (size_t i = 0; i < count; ++i)
        if (face.Compare(fonts->names[i]) == CompareEqual)
            return;
    for (size_t i = 0; i < count; ++i)
        if (face.StartsWith(fonts->names[i], CompareNoCase)) {
            face = fonts->names[i];
            return;
        }
    // Handles shortened names: "Helv" becomes a listed "Helvetica". The first match in the
    // device's order is taken.
    for (size_t i = 0; i < count; ++i)
        if (fonts->names[i].StartsWith(face, CompareNoCase)) {
            face = fonts->names[i];
            return;
        }
    // A face the device lacks: the family its font configuration matches
    // for it ("Arial" a metric-compatible sans face).
    if (fonts->matcher) {
        // The matcher's answer counts only when it is itself a listed face; an empty or unlisted
        // one falls through to the default.
        const size_t matched = ListedFace(*fonts, fonts->matcher(std::string(face.c_str(), face.Length())));
        if (matched < count) {
            face = fonts->names[matched];
            return;
        }
    }
    // With no faces listed, defaultIndex would point at the closing empty name, so the face is
    // left alone.
    if (count > 0)
        face = fonts->names[fonts->defaultIndex];
}
