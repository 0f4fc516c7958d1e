/*
 * Builds the bar's controls once in the constructor and then works from two tables: m_buttons
 * finds a button by its command number, and m_groups holds what is placed on the bar, in order,
 * while m_owned keeps the controls alive. A bitmap button's click goes through Pressed to the
 * command callback given at construction. A change in a font control becomes a TFontRequest for
 * the handler set by SetFontHdl. In the other direction ShowFont writes a font into the same
 * controls, with m_filling marking the bar's own selections so that they are not reported as
 * requests.
 */
#include "app/MainToolBar.h"

#include <algorithm>

#include "app/ResourceIds.h"
#include "core/SoftCheck.h"
#include "platform/sv/Color.h"

namespace {

namespace ids = ctl::toolBar;

// A latch button that the tool bar can set either way, to show a font.
class CToolLatch : public CLatchBitmapButton {
public:
    using CLatchBitmapButton::CLatchBitmapButton;
    // Sets the look and state directly, without passing through a click. On a disabled button it
    // has no effect, so the button must be enabled first for the new state to show.
    void SetLatched(bool on) {
        // Being disabled is held in the same m_state that is written below; going on would turn a
        // disabled button into one that is up.
        if (m_state == kStateDisabled)
            return;
        if (on) {
            DrawLatched();
        } else {
            m_state = kStateUp;
            Show(&m_up);
        }
    }
};

// One button of the bar: child number, bitmaps and command.
struct TButtonDef {
    uint16_t child;
    uint16_t up, pressed, disabled;
    uint16_t command;
};
constexpr TButtonDef kNew{ids::kNewProject, bmp::kTbNewUp, bmp::kTbNewPressed, bmp::kTbNewDisabled,
                          cmd::kNewProject};
constexpr TButtonDef kOpen{ids::kOpen, bmp::kTbOpenUp, bmp::kTbOpenPressed, bmp::kTbOpenDisabled,
                           cmd::kOpen};
constexpr TButtonDef kSave{ids::kSave, bmp::kTbSaveUp, bmp::kTbSavePressed, bmp::kTbSaveDisabled,
                           cmd::kSave};
constexpr TButtonDef kPrevious{ids::kPreviousSentence, bmp::kTbPrevUp, bmp::kTbPrevPressed,
                               bmp::kTbPrevDisabled, cmd::kPreviousSentence};
constexpr TButtonDef kCurrent{ids::kCurrentSentence, bmp::kTbCurrentUp, bmp::kTbCurrentPressed,
                              bmp::kTbCurrentDisabled, cmd::kCurrentSentence};
constexpr TButtonDef kNext{ids::kNextSentence, bmp::kTbNextUp, bmp::kTbNextPressed,
                           bmp::kTbNextDisabled, cmd::kNextSentence};
constexpr TButtonDef kTranslateDoc{ids::kTranslateDocument, bmp::kTbTranslateDocumentUp,
                                   bmp::kTbTranslateDocumentPressed,
                                   bmp::kTbTranslateDocumentDisabled, cmd::kTranslateDocument};
constexpr TButtonDef kTranslateSentence{ids::kTranslateSentence, bmp::kTbTranslateSentenceUp,
                                        bmp::kTbTranslateSentencePressed,
                                        bmp::kTbTranslateSentenceDisabled, cmd::kTranslateSentence};
constexpr TButtonDef kInteractive{ids::kInteractive, bmp::kTbInteractiveUp,
                                  bmp::kTbInteractivePressed, bmp::kTbInteractiveDisabled,
                                  cmd::kInteractive};
constexpr TButtonDef kLookUp{ids::kLookUpWord, bmp::kTbLookUpUp, bmp::kTbLookUpPressed,
                             bmp::kTbLookUpDisabled, cmd::kLookUpWord};
constexpr TButtonDef kSay{ids::kSay, bmp::kTbSayUp, bmp::kTbSayPressed, bmp::kTbSayDisabled,
                          cmd::kSay};
constexpr TButtonDef kHelp{ids::kHelp, bmp::kTbHelpUp, bmp::kTbHelpPressed, bmp::kTbHelpDisabled,
                           cmd::kHelpContents};

} // namespace

CMainToolBar::CMainToolBar(sv::Window* frame, bool speech, std::function<void(uint16_t)> command)
    : sv::Control(frame, dlg::kToolBar), m_speech(speech), m_command(std::move(command)) {
    SetBackground(sv::Color(sv::kColDialog));
    // The bar's own height, whoever places it; the frame gives it its width.
    SetSizePixel({GetSizePixel().width, kHeight});
    // Makes one button, wires its click and enters it in m_buttons and m_owned. It returns the
    // plain pointer so that the calls below can list the buttons of a group in place; braces
    // evaluate from left to right, so m_buttons follows the same order.
    auto button = [&](const TButtonDef& d, bool help = false) {
        std::unique_ptr<CBitmapButton> b;
        if (help)
            b = std::make_unique<CHelpBitmapButton>(this, d.child, d.up, d.pressed, d.disabled);
        else
            b = std::make_unique<CBitmapButton>(this, d.child, d.up, d.pressed, d.disabled);
        CBitmapButton* p = b.get();
        // A copy for the click handler, which outlives this call and so must not refer to the
        // parameter d.
        const uint16_t cmd = d.command;
        p->SetClickHdl([this, cmd](sv::Window*) { Pressed(cmd); });
        m_buttons.push_back(TButton{cmd, p});
        m_owned.push_back(std::move(b));
        return static_cast<sv::Window*>(p);
    };
    m_groups.push_back({button(kNew), button(kOpen), button(kSave)});
    m_groups.push_back({button(kPrevious), button(kCurrent), button(kNext)});
    m_groups.push_back({button(kTranslateDoc), button(kTranslateSentence), button(kInteractive)});
    m_groups.push_back({button(kLookUp)});

    auto names = std::make_unique<CHoverDropDown>(this, ids::kFontNames, str::kFontNameHelp);
    auto sizes = std::make_unique<CHoverDropDown>(this, ids::kFontSizes, str::kFontSizeHelp);
    m_names = names.get();
    m_sizes = sizes.get();
    m_owned.push_back(std::move(names));
    m_owned.push_back(std::move(sizes));
    m_names->SetSizePixel({kNameListWidth, kListHeight});
    m_sizes->SetSizePixel({kSizeListWidth, kListHeight});
    m_groups.push_back({m_names});
    m_groups.push_back({m_sizes});

    auto bold = std::make_unique<CToolLatch>(this, ids::kBold, bmp::kTbBoldUp, bmp::kTbBoldPressed,
                                             bmp::kTbBoldDisabled, bmp::kTbBoldLatched);
    auto italic =
        std::make_unique<CToolLatch>(this, ids::kItalic, bmp::kTbItalicUp, bmp::kTbItalicPressed,
                                     bmp::kTbItalicDisabled, bmp::kTbItalicLatched);
    m_bold = bold.get();
    m_italic = italic.get();
    m_owned.push_back(std::move(bold));
    m_owned.push_back(std::move(italic));
    m_groups.push_back({m_bold, m_italic});

    // Say is made even without speech, only hidden and left out of m_groups, so that SetSpeech can
    // place it later without building anything.
    sv::Window* say = button(kSay);
    if (m_speech)
        m_groups.push_back({say});
    else
        say->Hide();
    // Help has to be the last group, with Say directly before it: SetSpeech finds the place of Say
    // by counting back from the end.
    m_groups.push_back({button(kHelp, true)});

    // The lists start empty of selection and, like the latch buttons,
    // disabled. The name list offers the families the Font dialog offers
    // and is as wide as the widest of them needs, within limits.
    int32_t widest = 0;
    for (const sv::String& face : sv::GetFontNames()) {
        m_names->InsertEntry(face);
        widest = std::max(widest, m_names->GetTextSize(face).width);
    }
    // Text width plus margins, kept between the limits: a widest name of 170 pixels gives 206, one
    // of 100 gives the minimum 150, and one of 230 would need 266 and gets 240. This must come
    // before Place, which reads the widths to position what stands to the right.
    m_names->SetSizePixel({std::clamp(widest + kDropDownMargins, kNameListWidth, kNameListMaxWidth), kListHeight});
    m_names->SetSelectHdl([this](sv::Window*) {
        // Leaves out selections made by ShowFont as well as a list without a selection, whose
        // position must not be used to fetch an entry.
        if (m_filling || m_names->GetSelectEntryPos() == sv::kListNotFound)
            return;
        TFontRequest r;
        r.change = FontChange::kName;
        r.name = m_names->GetEntry(m_names->GetSelectEntryPos());
        // The size list is about to be refilled, so the size chosen now is read first and selected
        // again afterwards; with no valid choice, 10 points is used.
        const uint16_t sizePos = m_sizes->GetSelectEntryPos();
        FillSizes(r.name, sizePos < m_sizeChoices.size() ? m_sizeChoices[sizePos] : 10);
        if (m_fontHdl)
            m_fontHdl(r);
    });
    m_sizes->SetSelectHdl([this](sv::Window*) {
        const uint16_t pos = m_sizes->GetSelectEntryPos();
        // The range test also covers a list without a selection and keeps the index into
        // m_sizeChoices valid.
        if (m_filling || pos >= m_sizeChoices.size())
            return;
        TFontRequest r;
        r.change = FontChange::kSize;
        r.points = m_sizeChoices[pos];
        if (m_fontHdl)
            m_fontHdl(r);
    });
    // For Bold and Italic only the change and the on flag carry meaning; the name stays empty and
    // the points 0.
    m_bold->SetClickHdl([this](sv::Window*) {
        if (m_fontHdl)
            m_fontHdl(TFontRequest{FontChange::kBold, {}, 0, m_bold->IsLatched()});
    });
    m_italic->SetClickHdl([this](sv::Window*) {
        if (m_fontHdl)
            m_fontHdl(TFontRequest{FontChange::kItalic, {}, 0, m_italic->IsLatched()});
    });
    EnableButton(cmd::kFont, false);
    Place();
}

CMainToolBar::~CMainToolBar() = default;

// Lays out from m_groups alone, each control starting where the one before it ends, with the gap
// added between groups. If the name list starts at x and is 150 wide, the size list starts at x +
// 158. Everything in m_groups is also shown, which is how a hidden Say button comes back, so a
// control that should stay hidden must not be in a group.
void CMainToolBar::Place() {
    int32_t x = kStartX;
    bool first = true;
    for (const auto& group : m_groups) {
        if (!first)
            x += kGroupGap;
        first = false;
        for (sv::Window* w : group) {
            w->SetPosPixel({x, kTop});
            w->Show();
            x += w->GetSizePixel().width;
        }
    }
}

void CMainToolBar::SetSpeech(bool speech) {
    if (speech == m_speech)
        return;
    m_speech = speech;
    // Searched for directly because Button answers null for Say while m_speech is false, and
    // m_speech already holds the new value here.
    CBitmapButton* say = nullptr;
    for (const TButton& b : m_buttons)
        if (b.command == cmd::kSay)
            say = b.control;
    if (!QZ_CHECK(say != nullptr && !m_groups.empty()))
        return;
    // The Say group stands last but for Help.
    const auto help = m_groups.end() - 1;
    if (speech) {
        m_groups.insert(help, {say});
    } else {
        // The group before Help is Say's only because speech was on until now; the early return
        // for an unchanged value guarantees that.
        m_groups.erase(help - 1);
        say->Hide();
    }
    Place();
    Invalidate();
}

// Taken from m_groups and not from m_buttons, so the font controls are included and an unplaced
// Say is not.
std::vector<sv::Window*> CMainToolBar::PlacedControls() const {
    std::vector<sv::Window*> out;
    for (const auto& group : m_groups)
        out.insert(out.end(), group.begin(), group.end());
    return out;
}

void CMainToolBar::Pressed(uint16_t command) {
    // Calling an empty std::function would throw, so a bar without a callback ignores the click.
    if (m_command)
        m_command(command);
}

CBitmapButton* CMainToolBar::Button(uint16_t command) const {
    // Without speech the Say button counts as absent, though it exists in m_buttons. Enabling it
    // or setting its help then does nothing, so both have to be done again after SetSpeech(true).
    if (command == cmd::kSay && !m_speech)
        return nullptr;
    for (const TButton& b : m_buttons)
        if (b.command == command)
            return b.control;
    return nullptr;
}

void CMainToolBar::EnableButton(uint16_t command, bool enable) {
    if (command == cmd::kFont) {
        m_names->Enable(enable);
        m_sizes->Enable(enable);
        m_bold->Enable(enable);
        m_italic->Enable(enable);
        return;
    }
    if (CBitmapButton* b = Button(command)) {
        b->Enable(enable);
        b->Invalidate();
    }
}

// Say is listed even without speech; EnableButton simply ignores it then. Font is added by hand
// because its four controls are not in m_buttons.
std::vector<uint16_t> CMainToolBar::ButtonCommands() const {
    std::vector<uint16_t> commands;
    for (const TButton& b : m_buttons)
        commands.push_back(b.command);
    commands.push_back(cmd::kFont);
    return commands;
}

bool CMainToolBar::IsButtonEnabled(uint16_t command) const {
    // The name list can answer for all four font controls, since EnableButton switches them
    // together.
    if (command == cmd::kFont)
        return m_names->IsEnabled();
    const CBitmapButton* b = Button(command);
    return b && b->GetState() != CBitmapButton::kStateDisabled;
}

void CMainToolBar::SetButtonHelp(uint16_t command, const sv::String& text) {
    if (command == cmd::kFont) {
        // Only the latch buttons take this text; the two lists keep the help they were constructed
        // with.
        m_bold->SetText(text);
        m_italic->SetText(text);
        return;
    }
    if (CBitmapButton* b = Button(command))
        b->SetText(text);
}

sv::String CMainToolBar::GetButtonHelp(uint16_t command) const {
    if (command == cmd::kFont)
        return m_bold->Hover().Text();
    CBitmapButton* b = Button(command);
    return b ? b->Hover().Text() : sv::String();
}

// Rounding can bring different pixel heights to one point size, so repeats are dropped: at 96 ppi,
// 14 and 15 pixels both give 11 points. The order of the input is kept. An empty input gives the
// standard 19 sizes.
std::vector<int32_t> CMainToolBar::SizeChoices(const std::vector<int32_t>& fixedPixelSizes, int32_t ppi) {
    std::vector<int32_t> out;
    for (int32_t px : fixedPixelSizes) {
        const int32_t pt = PixelsToPoints(px, ppi);
        if (std::find(out.begin(), out.end(), pt) == out.end())
            out.push_back(pt);
    }
    if (out.empty()) {
        for (int32_t pt = 9; pt <= 24; ++pt)
            out.push_back(pt);
        for (int32_t pt : {36, 42, 48})
            out.push_back(pt);
    }
    return out;
}

// Returns a position, not a size, and does not need a sorted list. Among the standard sizes, 30
// points chooses position 15, which is 24 points, and 8 points chooses position 0, which is 9. An
// empty list also gives 0, so the caller must check for that before using the result.
size_t CMainToolBar::ChooseSize(const std::vector<int32_t>& sizes, int32_t points) {
    size_t best = 0;
    bool found = false;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] <= points && (!found || sizes[i] > sizes[best])) {
            best = i;
            found = true;
        }
    return best;
}

// Rebuilds m_sizeChoices and the list together; entry i of the list must stand for
// m_sizeChoices[i], because the select handler turns a position into points that way. Zero points
// leaves nothing selected.
void CMainToolBar::FillSizes(const sv::String& face, int32_t points) {
    m_filling = true;
    m_sizeChoices = SizeChoices({}, kScreenPpi);
    (void)face; // every face the screen offers here is scalable
    m_sizes->Clear();
    for (int32_t pt : m_sizeChoices)
        m_sizes->InsertEntry(std::to_string(pt));
    if (points > 0 && !m_sizeChoices.empty())
        m_sizes->SelectEntryPos(uint16_t(ChooseSize(m_sizeChoices, points)));
    m_filling = false;
}

void CMainToolBar::ShowFont(const sv::Font& font) {
    // The font's height is in pixels: 16 becomes 12 points. A height of zero or less becomes 0,
    // meaning no size to show.
    const int32_t points = font.GetSize().height > 0 ? PixelsToPoints(font.GetSize().height, kScreenPpi) : 0;
    FillSizes(font.GetName(), points);
    // Set again because FillSizes clears the flag when it ends, and the selections below are the
    // bar's own too.
    m_filling = true;
    uint16_t pos = font.GetName().empty() ? sv::kListNotFound : m_names->GetEntryPos(font.GetName());
    // A face that is not installed shows as the family it is drawn in.
    if (pos == sv::kListNotFound && !font.GetName().empty())
        pos = m_names->GetEntryPos(sv::MatchFontFamily(font.GetName()));
    if (pos != sv::kListNotFound)
        m_names->SelectEntryPos(pos);
    else if (m_names->GetSelectEntryPos() != sv::kListNotFound)
        m_names->SelectEntryPos(m_names->GetSelectEntryPos(), false);
    if (points == 0 && m_sizes->GetSelectEntryPos() != sv::kListNotFound)
        m_sizes->SelectEntryPos(m_sizes->GetSelectEntryPos(), false);
    m_filling = false;
    // The casts hold because the constructor makes both buttons as CToolLatch; a change of type
    // there must be matched here.
    static_cast<CToolLatch*>(m_bold)->SetLatched(font.GetWeight() >= sv::kWeightBold);
    static_cast<CToolLatch*>(m_italic)->SetLatched(font.IsItalic());
}

void CMainToolBar::AllowHover(bool allow) {
    if (!allow)
        HideButtonHelp();
    // Goes through m_buttons, so a Say button that is not placed is kept up to date as well and is
    // right when SetSpeech brings it in.
    for (const TButton& b : m_buttons)
        b.control->SetHoverAllowed(allow);
    m_bold->SetHoverAllowed(allow);
    m_italic->SetHoverAllowed(allow);
    m_names->Hover().SetAllowed(allow);
    m_sizes->Hover().SetAllowed(allow);
}

void CMainToolBar::Paint(const sv::Rectangle&) {
    // A light line above and a dark one below set the bar off from the menu
    // bar and the document windows.
    const sv::Size s = GetOutputSizePixel();
    SetLineColor(sv::Color(sv::kColWhite));
    DrawLine({0, 0}, {s.width - 1, 0});
    SetLineColor(sv::Color(sv::kColGray));
    DrawLine({0, s.height - 1}, {s.width - 1, s.height - 1});
    // The handlers are handed over only in the first paint, so they must be added before it;
    // WasPainted tells whether it is past. Posting them lets this paint finish before any of them
    // runs.
    if (!m_painted) {
        m_painted = true;
        // After this paint has reached the screen.
        for (auto& h : m_firstPaint)
            PostUserEvent(std::move(h));
        m_firstPaint.clear();
    }
}
