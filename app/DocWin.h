#pragma once
// The base of every document window inside the main frame. CMdiWinBase
// places a window in the cascade and keeps it in the process-wide
// open-window list; CDocWin adds what the frame asks of a document window:
// its kind, commands, menu enabling, find and replace, word scan, text font,
// options and translator. Each operation has a do-nothing default that the
// project, dictionary, inflections and rule-editor windows replace as far as
// they need; the frame never looks at a window's class.

#include <cstdint>
#include <map>
#include <span>

#include "app/FontChoice.h"
#include "app/MenuRules.h"
#include "app/OptionsWindow.h"
#include "core/StringDyn.h"
#include "platform/sv/Mdi.h"

class CMdiWinBase;
struct TFindRequest;
struct TFindResult;
struct TWordScanState;
struct TDocSelection;
struct TDocPosition;

// Menu bars and accelerator tables the application switches between.
enum : int {
    kMenuBarNoDocument = 0, // menu bar 512
    kMenuBarDocument = 1,   // menu bar 513
    kMenuBarProject = 2,    // the project window's, with its Format menu
};
enum : int {
    kAccelNone = 0,         // all window accelerators removed
    kAccelDocument = 1,     // leaves no table active
    kAccelDictionary = 3,
    kAccelInflections = 4,
    kAccelProject = 5,
};

// What document windows ask of the application object: switching the menu
// bar and accelerators, the current document window and the menu items.
// The application installs its own; until then a plain host only remembers
// what it was told.
class CDocWinHost {
public:
    virtual ~CDocWinHost() = default;
    virtual void SetMenuBar(int kind) { m_menuBar = kind; }
    virtual void SetAccelerator(int kind) { m_accelerator = kind; }
    virtual void SetCurrentDocWin(CMdiWinBase* window) { m_current = window; }
    virtual CMdiWinBase* GetCurrentDocWin() const { return m_current; }
    virtual void EnableMenuItem(uint16_t id, bool on) { m_enabled[id] = on; }
    // Brings the menu items up to date after the window's state changed
    // (app/MenuRules.h); the host adds whether the clipboard holds text.
    // The plain host sets the items the window's table sets; the
    // application's sets every item of the menu bar from the frame's table
    // and the active window's, and does nothing for a window that is not
    // active.
    virtual void UpdateMenus(const CMdiWinBase& window);
    // A window's text font at its selection changed (the selection moved,
    // a font was applied): the application's tool bar shows it. The plain
    // host only counts.
    virtual void ShowTextFont(const sv::Font&) { ++m_fontsShown; }
    int FontsShown() const { return m_fontsShown; }

    int MenuBar() const { return m_menuBar; }
    int Accelerator() const { return m_accelerator; }
    // Whether the plain host was told to enable the item.
    bool Enabled(uint16_t id) const;

private:
    int m_menuBar = kMenuBarNoDocument;
    int m_accelerator = kAccelNone;
    int m_fontsShown = 0;
    CMdiWinBase* m_current = nullptr;
    std::map<uint16_t, bool> m_enabled;
};

CDocWinHost& DocWinHost();
// Installs the application's host (null goes back to the plain one).
void SetDocWinHost(CDocWinHost* host);

// The open-window list, oldest first.
class COpenWinList {
public:
    static int Count();
    static CMdiWinBase* At(int index);
    static bool Contains(const CMdiWinBase* window);
};

// Gives every open window at least its own minimum size.
void EnforceMinSizes();

class CMdiWinBase : public sv::MdiChildWindow {
public:
    // Places the window in the frame's cascade with the size of its window
    // resource (a dialog definition of that number), shows it and adds it to
    // the open-window list.
    CMdiWinBase(sv::MdiWorkWindow* parent, uint16_t resourceId);
    ~CMdiWinBase() override;

    // Set when the window could not be added to the open-window list; the
    // creator deletes the window and shows the low-memory warning.
    uint16_t ConstructionFailed() const { return m_constructionFailed; }
    uint16_t GetDocResourceId() const { return m_docResourceId; }

    void Activate() override;
    void Deactivate() override {}
    // Deletes the window (it must have been made with new) and answers true.
    [[nodiscard]] virtual bool Close();
    // The close button or close key of the window's frame: the window's own
    // Close command, as File > Close gives it (a changed document asks
    // whether to save; a busy window declines).
    void CloseRequested() override;
    // Before the program ends, every window is asked whether it lets it end
    // before any closes: a question whose No keeps the program running is
    // asked here, so that No finds every window as it was. A window that
    // agreed does not ask it again when it then closes; ExitCancelled tells
    // it that the program goes on after all (another window stayed open).
    [[nodiscard]] virtual bool AgreesToExit() { return true; }
    virtual void ExitCancelled() {}
    virtual int GetKind() const { return 0; }
    virtual bool ExecuteCommand(uint16_t command) { return false; }
    // The window's menu enabling: one table (app/MenuRules.h) and the state
    // its rules ask about (the host adds the clipboard's). The base has no
    // rules; its state is a document window's.
    virtual std::span<const TMenuRule> MenuRules() const { return {}; }
    virtual TMenuContext MenuContext() const;
    // Brings the menu items up to date through the host; a window calls it
    // when a state its rules ask about changes.
    virtual void UpdateMenus();
    virtual sv::Size GetMinSize() const { return sv::Size{1, 1}; }
    // Find and replace for the Find dialog (app/FindRequest.h). Only a
    // window whose text can be searched is offered to the dialog.
    virtual bool SearchesText() const { return false; }
    // Searches the request's range; true when found, the match selected.
    virtual bool Find(TFindRequest& request, TFindResult& result) { return false; }
    // Replaces the selection by the request's replace text; the number of
    // replacements made (0 when the text did not change).
    virtual int32_t Replace(TFindRequest& request, TFindResult& result) { return 0; }
    virtual CStringDyn GetSelectedText() { return CStringDyn(); }
    // Whether the selection is what the request looks for, so that Replace
    // may take it: the selected text compared as CStringDyn::Compare does,
    // without case unless the request matches case.
    virtual bool SelectionMatches(const TFindRequest& request);
    virtual void GetCaretPos(TDocPosition& position) {}
    virtual void GetSelection(TDocSelection& selection, uint8_t& pane) {}
    virtual void SetSelection(const TDocSelection& selection) {}
    // The word scan over the window's text, each with the scan record
    // (app/WordScanState.h); only the project window can be scanned.
    virtual bool BeginWordScan(TWordScanState& state) { return false; }
    virtual void RestartWordScan(TWordScanState& state) {}
    virtual void ScanNextWord(TWordScanState& state) {}
    virtual void ChangeScanWord(TWordScanState& state) {}
    virtual void ChangeAllScanWord(TWordScanState& state) {}
    virtual void EndWordScan(TWordScanState& state) {}
    virtual CFontChoice GetTextFont() { return CFontChoice(); }
    virtual bool SetTextFont(const CFontChoice& font) { return false; }
    virtual void FocusText() {}

    // Grows the window to its minimum size when it is smaller.
    void EnforceMinSize();

    // The cascade counter of the process (tests start it again).
    static uint16_t CascadeCount();
    static void ResetCascade();

protected:
    uint16_t m_constructionFailed = 0;

private:
    uint16_t m_docResourceId;
};

// A document window is also what the Options dialog asks about options and
// translator (COptionsWindow); the base answers "none" for both.
class CDocWin : public CMdiWinBase, public COptionsWindow {
public:
    CDocWin(sv::MdiWorkWindow* parent, uint16_t resourceId);
    // Removes the accelerators; the last document window to go leaves the
    // menu bar of no document.
    ~CDocWin() override;

    // Records the window as current, removes the accelerators and, when it
    // is the active document window, installs the document menu bar.
    void Activate() override;
    void Deactivate() override;
    int GetKind() const override { return 1; }
    // The save items and Print off.
    std::span<const TMenuRule> MenuRules() const override;

    bool HasOwnOptions() const override { return false; }
    // A new empty option set.
    CPairOptions GetOptions() const override;
    void SetOptions(const CPairOptions& options) override {}
    CStringDyn GetOptionsTitle() const override { return CStringDyn(); }
    CStringDyn GetDocName() const override { return CStringDyn(); }
    bool HasTranslator() const override { return false; }
    // An empty handle.
    CXlatorHandle GetTranslator() const override;
    void SetTranslator(const CXlatorHandle& translator) override {}
    CStringDyn GetTranslatorTitle() const override { return CStringDyn(); }
    void SetModified() override {}
};
