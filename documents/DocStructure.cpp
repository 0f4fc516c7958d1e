/*
 * Gathers, as bits, the structure that the tags in a document's texts show, and works out which
 * bits an export gives up. Add takes the texts in reading order; its bits only accumulate and its
 * margin state carries over between calls, so one scan serves one document. The functions after it
 * keep no state.
 */
#include "documents/DocStructure.h"

#include "documents/MdfStyleTable.h"
#include "documents/MdfTag.h"
#include "documents/MdfText.h"

namespace {

// Whether a style's name is that of a heading: "Heading 1" to "Heading 9".
bool IsHeadingName(const CStringDyn& name) {
    // The length test comes first so that name[8] exists; "heading 3" passes, "Heading 0" and
    // "Heading 10" do not.
    return name.Length() == 9 && name.Mid(0, 8).CompareText("Heading ", CompareNoCase) == CompareEqual && name[8] >= '1' &&
           name[8] <= '9';
}

} // namespace

void CStructureScan::Add(const CStringDyn& text) {
    const char* p = MdfChars(text);
    const std::uint16_t n = text.Length();
    for (std::uint16_t i = 0; i < n; ++i) {
        if (p[i] != '<') {
            // Text of a header's, footer's or comment's paragraph.
            const unsigned char c = static_cast<unsigned char>(p[i]);
            if (m_margin && c > ' ' && c != 0xA0) m_found |= kStructMargins;
            continue;
        }
        std::uint16_t end = i;
        while (end < n && p[end] != '>') ++end;
        // A tag left unclosed ends the scan of this text; bits found before it stay.
        if (end >= n) break;
        CMdfTag tag;
        const bool parsed = tag.Parse(p + i, static_cast<std::size_t>(end - i + 1));
        // Moves to the ">" before the parse result is looked at, so an unreadable tag's characters
        // are not counted as margin text.
        i = end;
        if (!parsed) continue;
        const char group = tag.GetGroup(), code = tag.GetCode();
        if (group == 'p' && code == 'a') {
            // Each "pa" ends the margin state, so a "pH" counts only when it follows its
            // paragraph's "pa".
            m_margin = false;
            const CMdfStyleRef style =
                m_styles.GetStyle(m_styles.FindIndex(static_cast<std::uint16_t>(tag.GetValue(0).GetInt())));
            if (style && IsHeadingName(style->m_name)) m_found |= kStructHeadings;
        } else if (group == 'p' && code == 'L') {
            m_found |= kStructLists;
        } else if (group == 'p' && code == 'T') {
            m_found |= kStructTables;
        } else if ((group == 'p' && code == 'F') || (group == 'c' && code == 'N')) {
            m_found |= kStructFootnotes;
        } else if (group == 'c' && code == 'H' && !tag.GetValue(0).GetText().IsEmpty()) {
            m_found |= kStructLinks;
        } else if (group == 'c' && code == 'I') {
            m_found |= kStructPictures;
        } else if (group == 'p' && code == 'H') {
            m_margin = true;
        }
        // A picture, a note's mark or a kept element is something the
        // paragraph holds.
        if (m_margin && group == 'c' && (code == 'I' || code == 'N' || code == 'O')) m_found |= kStructMargins;
    }
}

// With headings and pictures present (17), TXT loses 17, RTF loses 16 if otherPictures is set and
// otherwise 0, and DOCX loses 0.
std::uint16_t StructureLostIn(const CStringDyn& fileName, std::uint16_t present, bool otherPictures) {
    const CStringDyn extension = fileName.Extension().UpperCopy();
    if (extension == "TXT") return present;
    if (extension == "RTF") return otherPictures ? present & kStructPictures : 0;
    return present & kStructMargins;
}

CStringDyn OriginalFormatOf(const CStringDyn& fileName) {
    const CStringDyn extension = fileName.Extension().UpperCopy();
    // A web page is written back into whichever of its extensions names.
    if (extension == "HTM") return CStringDyn("HTML");
    for (const char* kept : {"DOCX", "ODT", "RTF", "HTML"})
        if (extension == kept) return extension;
    return CStringDyn();
}

bool WritesIntoPackage(const CStringDyn& fileName, const CStringDyn& packageFormat) {
    const CStringDyn format = OriginalFormatOf(fileName);
    // Without the empty test, a TXT name and an empty package format would count as a match.
    return !format.IsEmpty() && format == packageFormat.UpperCopy();
}

// An import that reported headings and tracked changes (513) gives 512.
std::uint16_t StructureLostInPackage(std::uint16_t imported) {
    return imported & (kStructChanges | kStructCharacters);
}
