#include "documents/DocStructure.h"

#include "documents/MdfStyleTable.h"
#include "documents/MdfTag.h"
#include "documents/MdfText.h"

namespace {

// Whether a style's name is that of a heading: "Heading 1" to "Heading 9".
bool IsHeadingName(const CStringDyn& name) {
    return name.Length() == 9 && name.Mid(0, 8).CompareText("Heading ", CompareNoCase) == CompareEqual && name[8] >= '1' &&
           name[8] <= '9';
}

} // namespace

std::uint16_t StructureOfText(const CStringDyn& text, const CMdfStyleTable& styles) {
    std::uint16_t found = 0;
    const char* p = MdfChars(text);
    const std::uint16_t n = text.Length();
    for (std::uint16_t i = 0; i < n; ++i) {
        if (p[i] != '<') continue;
        std::uint16_t end = i;
        while (end < n && p[end] != '>') ++end;
        if (end >= n) break;
        CMdfTag tag;
        const bool parsed = tag.Parse(p + i, static_cast<std::size_t>(end - i + 1));
        i = end;
        if (!parsed) continue;
        const char group = tag.GetGroup(), code = tag.GetCode();
        if (group == 'p' && code == 'a') {
            const CMdfStyleRef style =
                styles.GetStyle(styles.FindIndex(static_cast<std::uint16_t>(tag.GetValue(0).GetInt())));
            if (style && IsHeadingName(style->m_name)) found |= kStructHeadings;
        } else if (group == 'p' && code == 'L') {
            found |= kStructLists;
        } else if (group == 'p' && code == 'T') {
            found |= kStructTables;
        } else if ((group == 'p' && code == 'F') || (group == 'c' && code == 'N')) {
            found |= kStructFootnotes;
        } else if (group == 'c' && code == 'H' && !tag.GetValue(0).GetText().IsEmpty()) {
            found |= kStructLinks;
        } else if (group == 'c' && code == 'I') {
            found |= kStructPictures;
        } else if (group == 'p' && code == 'H') {
            found |= kStructMargins;
        }
    }
    return found;
}

std::uint16_t StructureLostIn(const CStringDyn& fileName, std::uint16_t present, bool otherPictures) {
    const CStringDyn extension = fileName.Extension().UpperCopy();
    if (extension == "TXT") return present;
    if (extension == "RTF") return otherPictures ? present & kStructPictures : 0;
    return present & kStructMargins;
}

bool WritesIntoPackage(const CStringDyn& fileName, const CStringDyn& packageFormat) {
    if (packageFormat.IsEmpty()) return false;
    const CStringDyn extension = fileName.Extension().UpperCopy();
    // A web page is written back into whichever of its extensions names.
    if (packageFormat.UpperCopy() == "HTML") return extension == "HTML" || extension == "HTM";
    return extension == packageFormat.UpperCopy();
}

std::uint16_t StructureLostInPackage(std::uint16_t imported) {
    return imported & (kStructChanges | kStructCharacters);
}
