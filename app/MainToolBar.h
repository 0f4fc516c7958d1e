#pragma once
// The main tool bar: a strip 31 pixels high across the top of the main frame
// with the bitmap buttons of the common commands, the font name and size
// lists and the Bold and Italic latch buttons, placed left to right in
// groups 8 pixels apart.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/CommandIds.h"
#include "app/HoverHelp.h"
#include "platform/sv/Font.h"
#include "platform/sv/Window.h"

class CMainToolBar : public sv::Control {
public:
    static constexpr int32_t kHeight = 31;
    static constexpr int32_t kTop = 3;
    static constexpr int32_t kStartX = 4;
    static constexpr int32_t kGroupGap = 8;
    // The tool bar's resource: the child controls with their hover help.
    // The font name and size are drop-down lists; the name list is at least
    // kNameListWidth wide and grows to fit the longest family name (with
    // room for the drop-down arrow) up to kNameListMaxWidth.
    static constexpr int32_t kNameListWidth = 150;
    static constexpr int32_t kNameListMaxWidth = 240;
    static constexpr int32_t kDropDownMargins = 36;
    static constexpr int32_t kSizeListWidth = 56;
    static constexpr int32_t kListHeight = 24;
    // The screen's vertical resolution for the point sizes of the lists.
    static constexpr int32_t kScreenPpi = 96;

    // What the font controls ask for: a new face, a size in points, or the
    // state of Bold or Italic.
    enum class FontChange { kName, kSize, kBold, kItalic };
    struct TFontRequest {
        FontChange change = FontChange::kName;
        sv::String name;
        int32_t points = 0;
        bool on = false;
    };

    // `speech` says whether a speech engine is there (the Say button is
    // placed only then); each button hands its command to `command`.
    CMainToolBar(sv::Window* frame, bool speech, std::function<void(uint16_t)> command);
    ~CMainToolBar() override;

    // Enables or disables the button of a command and repaints it; the Font
    // command's are the four font controls (name and size lists, Bold,
    // Italic). Other numbers do nothing.
    void EnableButton(uint16_t command, bool enable);
    bool IsButtonEnabled(uint16_t command) const;
    // The commands of the buttons, the font lists' (cmd::kFont) among them:
    // the application enables each as the menu item of its command.
    std::vector<uint16_t> ButtonCommands() const;
    // The hover text of a command's button; for Font both Bold and Italic.
    void SetButtonHelp(uint16_t command, const sv::String& text);
    sv::String GetButtonHelp(uint16_t command) const;
    // Shows a text font: its face in the name list, its height in points in
    // the size list and its weight and slant on the latch buttons. An empty
    // name or a zero height clears that list's selection.
    void ShowFont(const sv::Font& font);

    // Allows or forbids the hover help of every button (while the frame is
    // active), hiding any that shows.
    void AllowHover(bool allow);
    // Places the Say button (between Italic and Help) or takes it away, as
    // the speech engine turns out to be there or not: the bar then is as
    // one built with that answer, the button's enabling aside.
    void SetSpeech(bool speech);
    bool HasSpeech() const { return m_speech; }
    // Adds a handler that runs once, after the bar was painted for the first
    // time (the start-up benchmark measures up to here; work the first
    // window does not need waits for it); handlers run in the order added.
    void AddFirstPaintHdl(std::function<void()> h) { m_firstPaint.push_back(std::move(h)); }
    bool WasPainted() const { return m_painted; }
    // Where the font controls' changes go.
    void SetFontHdl(std::function<void(const TFontRequest&)> h) { m_fontHdl = std::move(h); }

    // The control of a command's button (tests, screenshots), null for none;
    // the Say button exists only with speech.
    CBitmapButton* Button(uint16_t command) const;
    CHoverDropDown& NameList() { return *m_names; }
    CHoverDropDown& SizeList() { return *m_sizes; }
    CLatchBitmapButton& BoldButton() { return *m_bold; }
    CLatchBitmapButton& ItalicButton() { return *m_italic; }
    // Every control in placing order, Say only with speech.
    std::vector<sv::Window*> PlacedControls() const;

    // Pixels and points at the screen's vertical resolution.
    static int32_t PointsToPixels(int32_t points, int32_t ppi) { return (ppi * points + 36) / 72; }
    static int32_t PixelsToPoints(int32_t pixels, int32_t ppi) { return ppi > 0 ? (72 * pixels + ppi / 2) / ppi : 0; }
    // The sizes the size list offers for a face: the distinct point sizes the
    // screen has fixed for it, or 9 to 24, 36, 42 and 48.
    static std::vector<int32_t> SizeChoices(const std::vector<int32_t>& fixedPixelSizes, int32_t ppi);
    // The entry to select: the largest size not above the current one, the
    // first when all are larger.
    static size_t ChooseSize(const std::vector<int32_t>& sizes, int32_t points);

    void Paint(const sv::Rectangle& rect) override;

private:
    struct TButton {
        uint16_t command;
        CBitmapButton* control;
    };
    void Place();
    void FillSizes(const sv::String& face, int32_t points);
    void Pressed(uint16_t command);

    bool m_speech;
    std::function<void(uint16_t)> m_command;
    std::function<void(const TFontRequest&)> m_fontHdl;
    std::vector<std::function<void()>> m_firstPaint;
    bool m_painted = false;
    std::vector<std::unique_ptr<sv::Window>> m_owned;
    std::vector<TButton> m_buttons;
    CHoverDropDown* m_names = nullptr;
    CHoverDropDown* m_sizes = nullptr;
    CLatchBitmapButton* m_bold = nullptr;
    CLatchBitmapButton* m_italic = nullptr;
    std::vector<std::vector<sv::Window*>> m_groups;
    std::vector<int32_t> m_sizeChoices;
    bool m_filling = false;
};
