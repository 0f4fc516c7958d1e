/*
 * Runs the dialog that asks for a new dictionary's name, its description and whether it is local
 * or shared. Each change to the name passes through CheckName, which cuts the text back until it
 * can serve as a file name and enables OK only while something is left. OK ends the dialog with 1,
 * and the caller then reads the fields through the getters. The name rules stand in free functions
 * that do not depend on the dialog.
 */
#include "app/NewDictDlg.h"

#include <algorithm>
#include <cstring>

#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/OptionsDlg.h"
#include "app/ResourceIds.h"
#include "core/FileSystem.h"
#include "platform/sv/Application.h"

namespace {

using A = CLayoutAttach;

// The file system's limit for one name, in bytes.
constexpr int kFileSystemNameLimit = 255;
// The longest ending the dictionary's files add to its base name.
constexpr const char* kLongestEnding = ".CDS-journal";

// The name's length on disk, where it is written in UTF-8.
size_t DiskLength(const CStringDyn& name) { return DiskName(name).size(); }

} // namespace

// The ending takes 12 bytes, which leaves 243 for whatever stands before it, language letters
// included.
int GetMaxFileNameLength() { return kFileSystemNameLimit - int(std::strlen(kLongestEnding)); }

// An empty name is invalid, which callers that shorten a name in a loop must allow for. Two dots
// in a row are refused anywhere in the name, while single dots are allowed.
bool IsValidDictFileName(const CStringDyn& name) {
    if (name.IsEmpty() || name.Contains("..")) return false;
    for (uint16_t i = 0; i < name.Length(); ++i) {
        // Where char is signed, an accented letter would be negative and fall under the test for
        // control characters; the cast prevents that. The test against 32 also stops a zero byte
        // before strchr, which would match it with the end of its list.
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 32 || std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
    }
    return true;
}

CNewDictDlg::CNewDictDlg(sv::Window* parent, uint16_t resourceId)
    : CModalDlgBase(parent, resourceId), m_location(this, ctl::newDictionary::kLocation),
      m_nameLabel(this, ctl::newDictionary::kNameLabel), m_name(this, ctl::newDictionary::kName),
      m_local(this, ctl::newDictionary::kLocal), m_shared(this, ctl::newDictionary::kShared),
      m_ok(this, ctl::newDictionary::kOk), m_cancel(this, ctl::newDictionary::kCancel),
      m_help(this, ctl::newDictionary::kHelp),
      m_descriptionLabel(this, ctl::newDictionary::kDescriptionLabel),
      m_description(this, ctl::newDictionary::kDescription), m_layout(this, 16) {
    SetDefaultButton(&m_ok);
    m_local.Check(true);
    // The name is not checked until it is first modified, so OK starts disabled to keep an empty
    // name from being accepted.
    m_ok.Disable();
    m_name.SetModifyHdl([this](sv::Window*) { CheckName(); });
    m_ok.SetClickHdl([this](sv::Window*) { EndDialog(1); });
    m_help.SetClickHdl([](sv::Window*) { ShowOptionsHelp(kHelpTopic); });
    SetHelpButton(m_help);
    // The two radio buttons exclude each other through these handlers: each one clears the other
    // when clicked.
    m_local.SetClickHdl([this](sv::Window*) { m_shared.Check(false); });
    m_shared.SetClickHdl([this](sv::Window*) { m_local.Check(false); });
    Arrange();
    m_name.GrabFocus();
}

CStringDyn CNewDictDlg::GetName() const { return StringToStrDyn(m_name.GetText()); }

CStringDyn CNewDictDlg::GetDescription() const { return StringToStrDyn(m_description.GetText()); }

void CNewDictDlg::CheckName() {
    CStringDyn text = GetName();
    const CStringDyn before = text;
    // The language letters go in front of the name in its files.
    const size_t limit = size_t(GetMaxFileNameLength() - 2);
    // The limit is 241 bytes on disk, not characters: 120 letters of two bytes each fit with 240,
    // but 121 do not. Characters are therefore dropped one at a time and the length is measured
    // again.
    if (DiskLength(text) > limit) {
        sv::Application::Beep();
        while (!text.IsEmpty() && DiskLength(text) > limit) text.DropRight(1);
    }
    // Cuts from the end until the rest is valid, so what follows a bad character goes with it:
    // "ab/cd" becomes "ab". This can only shorten the name, so the length limit still holds
    // afterwards. The test for an empty text ends the loop, since an empty name never becomes
    // valid.
    if (!text.IsEmpty() && !IsValidDictFileName(text)) {
        sv::Application::Beep();
        while (!text.IsEmpty() && !IsValidDictFileName(text)) text.DropRight(1);
    }
    // The field is rewritten only if something was cut, which leaves the caret alone during normal
    // typing. Otherwise the old selection is limited to the new length: a caret at 3 in "ab/"
    // moves to 2.
    if (text != before) {
        sv::Selection selection = m_name.GetSelection();
        m_name.SetText(StrDynToString(text));
        const int32_t length = int32_t(text.Length());
        selection.min = std::min(selection.min, length);
        selection.max = std::min(selection.max, length);
        m_name.SetSelection(selection);
    }
    m_ok.Enable(!text.IsEmpty());
}

// Sizes come first and positions second, because the attachments place controls relative to the
// edges of others.
void CNewDictDlg::Arrange() {
    ShowWithoutMnemonic(m_nameLabel);
    ShowWithoutMnemonic(m_descriptionLabel);
    SizeAlike({&m_ok, &m_cancel, &m_help}, kSizeButton, 88);
    // Both labels go through one sizer because the two fields share a left edge that depends on
    // the name label alone; a wider description label would run into its field.
    CCtrlSizer labels(kSizeText, kSizeEdit);
    labels.Measure(&m_nameLabel);
    labels.Measure(&m_descriptionLabel);
    labels.Apply();
    FitToText(&m_local, kSizeRadio, kSizeText);
    FitToText(&m_shared, kSizeRadio, kSizeText);
    SetWindowSize(&m_name, 260, CCtrlSizer::EditHeight());
    SetWindowSize(&m_description, 260, CCtrlSizer::EditHeight());

    CDlgLayout& l = m_layout;
    l.AddItem(CLayoutItem(&m_nameLabel, 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 16), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_name, 0, A::FixedTo(kAttachAfter, &m_nameLabel, 8), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_nameLabel, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_descriptionLabel, 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_name, 10), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_description, 0, A::FixedTo(kAttachAlign, &m_name, 0),
                          A::FixedTo(kAttachAlign, &m_name, 0), A::FixedTo(kAttachAlign, &m_descriptionLabel, 0),
                          A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_local, 0, A::Fixed(kAttachEdge, 24), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_description, 30), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_shared, 0, A::FixedTo(kAttachAfter, &m_local, 24), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_local, 0), A::Fixed(kAttachKeep, 0)));
    // The frame starts 10 below the description and the radio buttons 30 below it, which leaves 20
    // for the frame's caption above them. It is tied to m_local alone, so m_shared has to stay on
    // the same line.
    l.AddItem(CLayoutItem(&m_location, 0, A::Fixed(kAttachEdge, 12), A::FixedTo(kAttachAlign, &m_name, 0),
                          A::FixedTo(kAttachAfter, &m_description, 10), A::FixedTo(kAttachAround, &m_local, 10)));
    l.AddItem(CLayoutItem(&m_ok, 0, A::FixedTo(kAttachAfter, &m_name, 16), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_name, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_cancel, 0, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_ok, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_help, 0, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_cancel, 8), A::Fixed(kAttachKeep, 0)));
    l.Place();
    // The extent is known only after placing, so the dialog takes its size from the finished
    // layout, with 6 pixels added each way.
    const sv::Size extent = l.GetExtent();
    SetOutputSizePixel({extent.width + 6, extent.height + 6});
    l.ComputeMinSize();
}
