#pragma once
// The bridge between a document's MDF codes and character attributes: it
// knows the document's MDF reader (font and style tables) and the ratios of
// one output device, and maps codes to attributes and back. It also keeps the
// process-wide list of the device's font faces to which every face that a
// document names is mapped.

#include <functional>
#include <string>
#include <string>
#include <vector>

#include "core/StringDyn.h"
#include "project/panes/CharAttr.h"

class CMdfReader;

class CDocScale {
public:
    CDocScale() = default;

    void SetReader(CMdfReader* reader) { m_reader = reader; }
    CMdfReader* GetReader() const { return m_reader; }
    void SetRatios(const TScaleRatio& x, const TScaleRatio& y) {
        m_xRatio = x;
        m_yRatio = y;
    }
    // The font of text that neither its style nor its codes give one: a
    // paragraph whose style names no font starts in it.
    void SetDefaultFont(const CStringDyn& face, int16_t size) {
        m_defaultFace = face;
        m_defaultSize = size;
    }
    const TScaleRatio& XRatio() const { return m_xRatio; }
    const TScaleRatio& YRatio() const { return m_yRatio; }

    // Applies every tag of a codes text to the attribute.
    void ApplyCodes(CCharAttr& attr, const CStringDyn& codes) const;
    // Rebuilds the attribute's font from its fields.
    void ApplyToFont(CCharAttr& attr) const;
    // Writes the font and flags into the attribute's codes.
    void StoreCodes(CCharAttr& attr) const;
    void GetCodes(CCharAttr& attr, CStringDyn& text) const;
    // The tags of the list that the attribute lacks or holds with other values.
    void DiffCodes(const CCharAttr& attr, const CMdfTagList& list, CStringDyn& text) const;
    // The "pk1" tag of the attribute's indents.
    void IndentCode(const CCharAttr& attr, CStringDyn& text) const;
    // Joins the font codes of a new choice with those in force.
    void MergeFontCodes(CMdfTagList& newList, const TFontRecord& record, const CMdfTagList& oldList) const;

    // What the device's font configuration draws for a face it lacks (a
    // metric-compatible family, "Arial" giving a sans face); empty for none.
    using FontMatcher = std::function<std::string(const std::string& face)>;
    // The device's faces, taken once from the first device (later calls do
    // nothing); ResetDeviceFontList forgets them (tests). The default face
    // is "Arial", "Tms Rmn" or "System" when listed, else the listed face
    // that the matcher gives for "Arial".
    static void BuildDeviceFontList(const std::vector<std::string>& faces, FontMatcher matcher = {});
    static void ResetDeviceFontList();
    static bool HasDeviceFontList();
    // The device face that stands for a face name: the face itself, a
    // listed face it begins with or that begins with it, the listed face
    // the matcher gives for it, else the default face.
    static void MapDeviceFont(CStringDyn& face);

private:
    // Takes font-table entry `number` when it is usable; false otherwise.
    bool ApplyFontEntry(CCharAttr& attr, int32_t number) const;
    // Character attributes as a paragraph of a style begins: the style's
    // character codes, and off (or the default font) what it does not give.
    void StartCharacters(CCharAttr& attr, const CMdfTagList& styleCodes) const;

    CMdfReader* m_reader = nullptr;
    CStringDyn m_defaultFace;
    int16_t m_defaultSize = 0;
    TScaleRatio m_xRatio;
    TScaleRatio m_yRatio;
};
