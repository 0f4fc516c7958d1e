#pragma once
// The Font dialog: a face from the screen's fonts, a point size, italic and
// bold, a colour and a live sample; what the user changed comes back as the
// flags of a CFontChoice. Also the size list that the tool bar's font
// controls share with it.

#include <cstdint>
#include <vector>

#include "app/DlgLayout.h"
#include "app/FontChoice.h"
#include "app/ModalDlgBase.h"
#include "platform/sv/Controls.h"

// Point sizes offered for a face: its fixed sizes as distinct points, or for
// a scalable face 9 to 24, 36, 42 and 48.
std::vector<int16_t> FontPointSizes(const sv::String& face);
// Points to a pixel height at the screen's resolution: (ppi * points + 36) / 72.
int32_t PointsToPixels(int32_t points, int32_t ppi);
// The position of the largest size not above `points`, 0 for none (or an empty list: -1).
int FontSizeIndex(const std::vector<int16_t>& sizes, int32_t points);

// The colour list: position to the window layer's colour number.
inline constexpr int kFontColorCount = 28;
uint16_t FontColorNumber(int position);
// The list position of a colour number; 0 for a number not in the list.
int FontColorPosition(uint16_t number);

// Draws the sample text at (3, 3) in the chosen font on white.
class CFontSample : public sv::Control {
public:
    CFontSample(sv::Window* dialog, uint16_t resourceId);
    void SetSampleFont(const sv::Font& font);
    void Paint(const sv::Rectangle& rect) override;

private:
    sv::Font m_font;
};

class CFontDlg : public CModalDlgBase {
public:
    CFontDlg(sv::Window* parent, uint16_t resourceId, const sv::Font& font);
    // Shows the font with every change flag cleared.
    void ShowFont(const sv::Font& font);
    const CFontChoice& GetFontChoice() const { return m_choice; }

    // The user's actions (the controls' handlers run these).
    void NameChosen();
    void SizeChosen();
    void ColorChosen();
    void StyleChanged();

    sv::ListBox& NameList() { return m_names; }
    sv::ListBox& SizeList() { return m_sizes; }
    sv::ListBox& ColorList() { return m_colors; }
    sv::CheckBox& ItalicBox() { return m_italic; }
    sv::CheckBox& BoldBox() { return m_bold; }
    CPushButtonEx& OkButton() { return m_ok; }
    sv::PushButton& CancelButton() { return m_cancel; }
    // No action of its own: whoever opens the dialog may attach one.
    sv::PushButton& DefaultsButton() { return m_defaults; }
    CFontSample& Sample() { return m_sample; }

    void Resize() override;

private:
    void FillSizes();
    // Enables the style boxes the face can show and makes the font agree.
    void TestStyles();
    void ShowStyle();
    void UpdateSample();
    void Arrange();

    sv::FixedText m_nameLabel;
    sv::ListBox m_names;
    sv::FixedText m_sizeLabel;
    sv::ListBox m_sizes;
    sv::GroupBox m_style;
    sv::CheckBox m_italic;
    sv::CheckBox m_bold;
    sv::FixedText m_colorLabel;
    sv::ListBox m_colors;
    CFontSample m_sample;
    CPushButtonEx m_ok;
    sv::PushButton m_cancel;
    sv::PushButton m_defaults;
    CFontChoice m_choice;
    std::vector<int16_t> m_sizeList;
    int32_t m_ppi;
    CDlgLayout m_layout;
};
