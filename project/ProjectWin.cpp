#include "project/ProjectWin.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "app/AppShell.h"
#include "app/BusyPointer.h"
#include "app/DocPairOptions.h"
#include "app/HelpIndex.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "core/FileSystem.h"
#include "platform/os/Path.h"
#include "platform/sv/Dialog.h"
#include "project/FileFormats.h"
#include "project/FindUI.h"
#include "project/PooledTranslation.h"
#include "project/ProjectMenuRules.h"
#include "project/TranslationRun.h"
#include "project/panes/DocErrors.h"

namespace {

constexpr int32_t kBarThickness = 16;
// The words of untranslated text whose look-ups a pool loaded in the
// background makes ahead: about what each of its engines meets in the first
// tenths of a second of a run.
constexpr size_t kAheadWords = 4000;
constexpr int32_t kSplitterHeight = 6;
constexpr int32_t kSplitterMargin = 64;

// Where the splitter stands in a window of this output height until the
// user moves it: the middle, less 4 pixels.
int32_t MiddleSplit(int32_t height) { return height / 2 - 4; }

uint32_t& UntitledCounter() {
    static uint32_t counter = 1;
    return counter;
}

CProjectWin::SaveAsChooser& Chooser() {
    static CProjectWin::SaveAsChooser chooser;
    return chooser;
}

// The part of a file name after its last backslash, slash or colon.
CStringDyn ShortName(const CStringDyn& name) {
    const std::string s = name.IsEmpty() ? std::string() : std::string(name.c_str(), name.Length());
    const size_t at = s.find_last_of("\\/:");
    const std::string tail = at == std::string::npos ? s : s.substr(at + 1);
    return CStringDyn::FromBytes(tail.data(), tail.size());
}

} // namespace

CProjectWin::CProjectWin(sv::MdiWorkWindow* parent, uint16_t resourceId, const CXlatorHandle& translator,
                         std::unique_ptr<CVmProjectDoc> doc)
    : CDocWin(parent, resourceId), m_doc(std::move(doc)) {
    SetHelpId(hlp::kProjectWindow);
    // Find and Replace of any project window open the dialog of this library.
    InstallFindUI();
    m_hBar = std::make_unique<sv::ScrollBar>(this, ctl::project::kHBar, true);
    m_translationBar = std::make_unique<sv::ScrollBar>(this, ctl::project::kTranslationBar, false);
    m_translationPane = std::make_unique<CTextPane>(this, ctl::project::kTranslationPane,
                                                    &m_translator2, m_doc.get(), kTextTranslation);
    m_sourcePane = std::make_unique<CTextPane>(this, ctl::project::kSourcePane, &m_translator,
                                               m_doc.get(), kTextSource);
    m_panes = std::make_unique<CProjectPanes>(*this, *m_sourcePane, *m_translationPane, m_translator, m_doc.get());
    m_translation = std::make_unique<CProjectTranslation>(*m_panes);
    m_qa = std::make_unique<CProjectQa>(*m_panes, *m_translation);
    m_panes->SetSentenceLink([this] { m_qa->ShowQaMark(); });
    m_printing = std::make_unique<CProjectPrinting>(*m_panes);
    m_find = std::make_unique<CProjectFind>(*m_panes);
    m_speech = std::make_unique<CProjectSpeech>(*m_panes);
    m_format = std::make_unique<CProjectFormat>(*m_panes);
    m_splitter = std::make_unique<CSplitter>(this, ctl::project::kSplitter);
    m_sourceBar = std::make_unique<sv::ScrollBar>(this, ctl::project::kSourceBar, false);

    SetTranslator(translator);

    m_splitY = MiddleSplit(GetOutputSizePixel().height);
    m_splitter->SetEndDragLink([this](int32_t y) { OnSplitterMoved(y); });
    Arrange();

    m_sourcePane->SetScrollBar(m_sourceBar.get());
    m_translationPane->SetScrollBar(m_translationBar.get());
    m_hBar->SetScrollHdl([this](sv::Window*) { OnHScroll(); });
    UpdateHScroll();

    for (CTextPane* pane : {m_sourcePane.get(), m_translationPane.get()})
    {
        pane->SetSelectionLink([this](CTextPane* p) { OnPaneChanged(p); });
        pane->SetFocusLink([this](CTextPane* p) { OnPaneFocus(p); });
        pane->SetFontLink([](const sv::Font& font) { DocWinHost().ShowTextFont(font); });
    }
    m_sourcePane->SetPartner(m_translationPane.get());
    m_translationPane->SetPartner(m_sourcePane.get());
    m_sourcePane->UpdateVScrollThumb();
    m_translationPane->UpdateVScrollThumb();

    m_panes->SetCommandPaneIsSource(true);
    m_panes->SetSourceHasFocus(true);
    m_sourcePane->GrabFocus();
    // The size the user gave the last project window, when there is one;
    // otherwise the window resource's.
    if (const CAppConfig* config = TheAppConfig()) {
        const TWinSize size = config->GetWindowSize(CAppConfig::kProjWin);
        if (size.width > 0 && size.height > 0)
            SetOutputSizePixel({size.width, size.height});
    }
    UpdateTitle();
}

CProjectWin::~CProjectWin() {
    CWarmPool::Instance().Forget(this);
    Hide();
    m_sourcePane->SuspendPainting(true);
    m_translationPane->SuspendPainting(true);
    // The panes refer to the document: they go first.
    m_sourceBar.reset();
    m_splitter.reset();
    m_sourcePane.reset();
    m_translationPane.reset();
    m_translationBar.reset();
    m_hBar.reset();
    m_format.reset();
    m_speech.reset();
    m_find.reset();
    m_printing.reset();
    m_qa.reset();
    m_translation.reset();
    m_panes.reset();
    m_doc.reset();
}

void CProjectWin::SetSaveAsChooser(SaveAsChooser chooser) { Chooser() = std::move(chooser); }

void CProjectWin::ResetUntitledCounter() { UntitledCounter() = 1; }

std::vector<std::string> CProjectWin::AheadTexts() {
    std::vector<std::string> texts;
    CVmProjectDoc* doc = m_doc.get();
    if (doc == nullptr)
        return texts;
    // The document's place is only a reading position (the panes move it
    // to every sentence they show); it is put back all the same.
    const int32_t at = doc->GetCurrentIndex();
    size_t words = 0;
    doc->GoToFirst();
    while (words < kAheadWords && doc->SeekNextUntranslated()) {
        const CStringDyn& source = doc->GetCurrent().m_source;
        CStringDyn text;
        if (!source.IsEmpty())
            CVmProjectDoc::PlainText(source, 0, source.Length(), text);
        if (!text.IsEmpty()) {
            texts.emplace_back(text.Data(), text.Length());
            words += size_t(std::count(texts.back().begin(), texts.back().end(), ' ')) + 1;
        }
        if (!doc->Next())
            break;
    }
    (void)doc->GoTo(at);
    return texts;
}

void CProjectWin::SetTranslator(const CXlatorHandle& translator) {
    m_translator = translator;
    // Translate Document's engines are loaded in the background meanwhile,
    // and look up ahead the words of the sentences it would translate first.
    CWarmPool::Instance().Want(this, m_translator.Engine(), m_translator.SessionId(), [this] { return AheadTexts(); });
    // A copy is a session of its own, turned to the reverse pair, with the
    // application's options for that pair.
    m_translator2 = translator;
    if (!m_translator2.IsEmpty() && m_translator2.SelectReversePair()) {
        if (CAppConfig* config = TheAppConfig())
            config->ApplyTo(m_translator2);
    }
    BindDocument();
}

void CProjectWin::BindDocument() {
    if (!m_doc)
        return;
    if (CPairOptions* options = DocumentPairOptions(*m_doc))
        options->SetTranslator(&m_translator);
    m_doc->SetTranslator(&m_docTranslator);
}

CPairOptions CProjectWin::GetOptions() const {
    const CPairOptions* options = m_doc ? DocumentPairOptions(*m_doc) : nullptr;
    return options ? *options : CPairOptions(CPairOptions::kDocumentSet);
}

void CProjectWin::SetOptions(const CPairOptions& options) {
    CPairOptions* own = m_doc ? DocumentPairOptions(*m_doc) : nullptr;
    if (own == nullptr)
        return;
    own->Assign(options);
    own->SetTranslator(&m_translator);
}

void CProjectWin::SetModified() {
    if (m_doc)
        m_doc->SetModified();
}

void CProjectWin::Arrange() {
    const sv::Size out = GetOutputSizePixel();
    const int32_t w = out.width;
    const int32_t h = out.height;
    m_splitY = std::clamp(m_splitY, std::min(kSplitterMargin, h / 2),
                          std::max(std::min(kSplitterMargin, h / 2), h - kSplitterMargin - kBarThickness));
    const int32_t paneWidth = std::max(1, w - kBarThickness);
    m_sourcePane->SetPosSizePixel({0, 0}, {paneWidth, std::max(1, m_splitY)});
    m_sourceBar->SetPosSizePixel({paneWidth, 0}, {kBarThickness, std::max(1, m_splitY)});
    m_splitter->SetPosSizePixel({0, m_splitY}, {w, kSplitterHeight});
    const int32_t lowerTop = m_splitY + kSplitterHeight;
    const int32_t lowerHeight = std::max(1, h - kBarThickness - lowerTop);
    m_translationPane->SetPosSizePixel({0, lowerTop}, {paneWidth, lowerHeight});
    m_translationBar->SetPosSizePixel({paneWidth, lowerTop}, {kBarThickness, lowerHeight});
    m_hBar->SetPosSizePixel({0, h - kBarThickness}, {paneWidth, kBarThickness});
    m_splitter->SetDragLimits(kSplitterMargin, h - kSplitterMargin - kBarThickness);
}

sv::Size CProjectWin::GetMinSize() const {
    const sv::Size outer = GetSizePixel();
    const sv::Size out = GetOutputSizePixel();
    return {120 + outer.width - out.width, 2 * kSplitterMargin + kSplitterHeight + kBarThickness +
                                               outer.height - out.height};
}

void CProjectWin::Resize() {
    CDocWin::Resize();
    if (!m_sourceBar)
        return; // still being built
    // A splitter the user has not moved stays in the middle of the window.
    if (!m_splitterMoved)
        m_splitY = MiddleSplit(GetOutputSizePixel().height);
    Arrange();
    UpdateHScroll();
    // The next project window opens in the size this one was given; an
    // icon or a window filling the frame has no size of its own.
    if (CAppConfig* config = TheAppConfig(); config && !IsMinimized() && !IsMaximized()) {
        const sv::Size out = GetOutputSizePixel();
        config->SetWindowSize(CAppConfig::kProjWin, TWinSize{int16_t(std::min(out.width, 32767)),
                                                             int16_t(std::min(out.height, 32767))});
    }
}

void CProjectWin::OnSplitterMoved(int32_t y) {
    m_splitY = y;
    m_splitterMoved = true;
    Arrange();
    Activate();
}

void CProjectWin::Activate() {
    CDocWin::Activate();
    DocWinHost().SetMenuBar(kMenuBarProject);
    DocWinHost().SetAccelerator(kAccelProject);
    m_panes->FocusActivePane();
    UpdateMenus();
}

void CProjectWin::Deactivate() {
    m_panes->SetSourceHasFocus(!m_translationPane->HasFocus());
    DocWinHost().SetAccelerator(kAccelNone);
    CDocWin::Deactivate();
}

void CProjectWin::OnPaneFocus(CTextPane* pane) {
    m_panes->FocusMovedTo(*pane);
    pane->SyncHScrollThumb(m_hBar.get());
}

void CProjectWin::OnPaneChanged(CTextPane* pane) {
    OnPaneFocus(pane);
    CTextPane* other = pane == m_sourcePane.get() ? m_translationPane.get() : m_sourcePane.get();
    other->AlignWith(*pane);
    pane->SyncHScrollThumb(m_hBar.get());
    m_panes->SetCurrentSentence(pane->GetSelection().end.sentence);
    // Typing and moving the caret change the selection and the undo list.
    UpdateMenus();
}

void CProjectWin::OnHScroll() {
    m_translationPane->OnHScroll(m_hBar.get());
    m_sourcePane->OnHScroll(m_hBar.get());
}

void CProjectWin::UpdateHScroll() { m_sourcePane->ConfigureHScroll(m_hBar.get()); }

std::span<const TMenuRule> CProjectWin::MenuRules() const { return ProjectMenuRules(); }

TMenuContext CProjectWin::MenuContext() const {
    TMenuContext context = CDocWin::MenuContext();
    context.canUndo = m_doc && m_doc->CanUndo();
    context.fileName = m_doc && !GetFileName().IsEmpty();
    context.selection = m_panes && m_panes->ActivePane().HasSelection();
    return context;
}

void CProjectWin::GetCaretPos(TDocPosition& position) {
    const TDocPos end = m_panes->ActivePane().GetSelection().end;
    position = {end.sentence, uint16_t(std::clamp<int32_t>(end.offset, 0, 65535)), end.placement};
}

void CProjectWin::GetSelection(TDocSelection& selection, uint8_t& pane) {
    const TPaneSelection s = m_panes->ActivePane().GetSelection();
    selection.start = {s.start.sentence, uint16_t(std::clamp<int32_t>(s.start.offset, 0, 65535)), s.start.placement};
    selection.end = {s.end.sentence, uint16_t(std::clamp<int32_t>(s.end.offset, 0, 65535)), s.end.placement};
    selection.extra = s.goalX;
    pane = m_panes->CommandPaneIsSource() ? 1 : 0;
}

void CProjectWin::SetSelection(const TDocSelection& selection) {
    TPaneSelection s;
    s.start = {selection.start.sentence, selection.start.offset, selection.start.third};
    s.end = {selection.end.sentence, selection.end.offset, selection.end.third};
    s.goalX = selection.extra;
    m_panes->ActivePane().SetSelection(s);
    m_panes->ActivePane().Invalidate();
}

CStringDyn CProjectWin::GetSelectedText() { return m_panes->ActivePane().GetSelectedText(); }

void CProjectWin::FocusText() { m_panes->FocusActivePane(); }

CStringDyn CProjectWin::GetOptionsTitle() const {
    return ResText(str::kProjectOptionsTitle);
}

CStringDyn CProjectWin::GetFileName() const { return m_doc ? m_doc->GetFileName() : CStringDyn(); }

void CProjectWin::UpdateTitle() {
    CStringDyn title = m_translator.IsEmpty() ? CStringDyn() : m_translator.PairText();
    title += CStringDyn(" ");
    const CStringDyn file = GetFileName();
    if (!file.IsEmpty()) {
        title += ShortName(file);
    } else {
        if (m_untitledName.IsEmpty()) {
            m_untitledName = ResText(str::kUntitled);
            m_untitledName += CStringDyn(" ");
            m_untitledName += CStringDyn(std::to_string(UntitledCounter()++).c_str());
        }
        title += m_untitledName;
    }
    if (IsReadOnly())
        title += ResText(str::kReadOnlyTitle);
    SetText(StrDynToString(title));
}

bool CProjectWin::IsReadOnly() const { return m_doc && !GetFileName().IsEmpty() && m_doc->HeldElsewhere(); }

bool CProjectWin::SaveTo(const CStringDyn& name) {
    const auto named = [&](uint16_t stringId) {
        CStringDyn text = ResText(stringId);
        text.ReplaceAll(CStringDyn("%"), ShortName(name));
        return text;
    };
    // Saved over, the other copy's project would lose what it saves next,
    // and its next save what is saved here.
    if (m_doc->ProjectHeldByAnother(name)) {
        ShowErrorTextOn(this, named(str::kSaveHeldElsewhere));
        return false;
    }
    // The project's own file, changed since it was read by another program
    // (a copy of this one that saved it, an editor): replaced only when the
    // user says so.
    if (name == GetFileName() && m_doc->ProjectChangedOnDisk(name) &&
        !AskYesNoTextOn(this, named(str::kChangedOnDisk), false))
        return false;
    {
        CBusyPointer wait(this, false);
        m_doc->SaveAs(name);
    }
    if (m_doc->HasError()) {
        ShowProjectFileError(int16_t(m_doc->TakeError()));
        return false;
    }
    return true;
}

void CProjectWin::SetSourceDocument(const CStringDyn& path) {
    if (!m_doc)
        return;
    // A full path: a later session may start in another folder.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(os::ResolvePath(DiskName(path)), error);
    m_doc->SetSourceDocument(path.IsEmpty() || error ? path : FromDiskName(full.lexically_normal().string()));
}

CStringDyn CProjectWin::SourceDocument() const { return m_doc ? m_doc->GetSourceDocument() : CStringDyn(); }

bool CProjectWin::Save() {
    const CStringDyn file = GetFileName();
    if (file.IsEmpty() || IsReadOnly())
        return SaveAs();
    if (!SaveTo(file))
        return false;
    UpdateTitle();
    return true;
}

bool CProjectWin::SaveAs() {
    CStringDyn name;
    if (!m_doc)
        return false;
    if (Chooser()) {
        if (!Chooser()(*this, name))
            return false;
    } else {
        // The Save As dialog: "Save %% As" with the window's title.
        CStringDyn title = ResText(str::kSaveAsTitle);
        title.ReplaceAll(CStringDyn("%%"), StringToStrDyn(GetText()));
        CProjectFileDlg dialog(this, CProjectFileDlg::EStyle::kSave, title);
        dialog.SetPath(GetFileName());
        AddProjectFilter(dialog);
        // The project file must not take the place of the document it was
        // made from without the user saying so.
        dialog.SetOwnDocument(SourceDocument(), str::kReplaceOwnDocumentByProject);
        if (!dialog.Execute())
            return false;
        name = dialog.GetPath();
    }
    if (name.IsEmpty() || !SaveTo(name))
        return false;
    if (TheApp())
        TheApp()->AddRecentFile(name);
    UpdateTitle();
    return true;
}

bool CProjectWin::QuerySave(bool ask) {
    if (m_interactiveOpen)
        return false;
    if (m_doc && m_doc->IsModified() && ask) {
        const CStringDyn file = GetFileName();
        CStringDyn text = file.IsEmpty() ? StringToStrDyn(GetText()) : ShortName(file);
        text += ResText(str::kSaveChanged);
        sv::MessageBoxRequest box;
        box.kind = sv::BoxKind::kQuery;
        box.title = kAppTitle;
        box.style = sv::mb::kYesNoCancel | sv::mb::kDefYes;
        box.text = StrDynToString(text);
        box.parent = this;
        const int16_t answer = sv::RunMessageBox(box);
        if (answer == sv::ret::kCancel)
            return false;
        if (answer == sv::ret::kYes) {
            // A save that failed keeps the window and the project: the
            // failure has been shown and the user decides again.
            if (!Save())
                return false;
        }
    }
    return CDocWin::Close();
}

bool CProjectWin::Close() { return QuerySave(true); }
