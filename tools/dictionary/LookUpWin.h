#pragma once
// What the dictionary and inflections windows share: a row of tool buttons
// above the word search band, a layout with the band and one without it, a
// ring of the controls that Tab walks, the window size kept in the
// configuration, and the commands of the search field (cut, copy, paste,
// clear, the band, help, Tab, Shift+Tab, Enter and Close).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/CommandTable.h"
#include "app/CtrlSizer.h"
#include "app/DlgLayout.h"
#include "app/DocWin.h"
#include "app/HoverHelp.h"
#include "app/XlatorHandle.h"
#include "tools/dictionary/WordSearchPanel.h"

class CLookUpWin : public CDocWin {
public:
    // Saving, printing, finding and translating off
    // (tools/dictionary/LookUpMenuRules.h).
    std::span<const TMenuRule> MenuRules() const override;
    bool ExecuteCommand(uint16_t command) override;
    // The commands of the search field and the window, each with the
    // function that carries it out.
    static std::span<const TCommandRow<CLookUpWin>> Commands();
    void Resize() override;
    sv::Size GetMinSize() const override;

protected:
    // sizeKind: the window's kind among the sizes the configuration keeps
    // (CAppConfig::kDictWin, ...); extraMinHeight: what the window's least
    // height adds to that of its layout.
    CLookUpWin(sv::MdiWorkWindow* parent, uint16_t resourceId, int sizeKind, uint16_t withBandId,
               uint16_t withoutBandId, int32_t extraMinHeight);

    // Takes the size the configuration keeps for this kind of window, when
    // it keeps one.
    void RestoreSize();
    // The title: the pattern with the handle's pair in place of its
    // placeholder (nothing there for an empty handle).
    void ShowPairTitle(const sv::String& pattern, const CXlatorHandle& translator);
    // The tool buttons show their hover help only while the window is
    // active.
    void AllowHover(bool on);

    virtual bool BandShown() const = 0;
    // Copy: the search field's selection when the field has the keyboard,
    // otherwise what the window shows.
    virtual void CopySelection() = 0;
    // Paste into the search field, the text trimmed of nothing yet.
    virtual void PasteWord(const CStringDyn& text) = 0;
    virtual void ToggleSearchBand() = 0;
    // Where Shift+Tab leads from the search field.
    virtual sv::Window& LastPane() = 0;
    virtual std::vector<CBitmapButton*> ToolButtons() = 0;

    CDlgLayout& CurrentLayout() { return BandShown() ? m_withBand : m_withoutBand; }
    const CDlgLayout& CurrentLayout() const { return BandShown() ? m_withBand : m_withoutBand; }

    std::unique_ptr<CWordSearchPanel> m_band;
    CDlgLayout m_withBand;
    CDlgLayout m_withoutBand;
    CFocusRing m_focusRing;
    // Set once the window's controls and layouts are made.
    bool m_built = false;

private:
    static void CloseCommand(CLookUpWin& w, uint16_t command);
    static void Cut(CLookUpWin& w, uint16_t command);
    static void Copy(CLookUpWin& w, uint16_t command);
    static void Paste(CLookUpWin& w, uint16_t command);
    static void Clear(CLookUpWin& w, uint16_t command);
    static void SearchBand(CLookUpWin& w, uint16_t command);
    static void WindowHelp(CLookUpWin& w, uint16_t command);
    // Tab and Shift+Tab.
    static void MoveFocus(CLookUpWin& w, uint16_t command);
    static void Enter(CLookUpWin& w, uint16_t command);

    int m_sizeKind;
    int32_t m_extraMinHeight;
};
