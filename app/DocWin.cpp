/*
 * Keeps the open document windows in one process-wide linked list and passes their menu,
 * accelerator and current-window changes to a replaceable host. A window joins the list at the end
 * of its base constructor, after it has been placed and shown, and leaves it in the base
 * destructor, so list order is creation order. The cascade counter, the list head and the host
 * pointer are function-local statics that all windows share without locking.
 */
#include "app/DocWin.h"

#include <algorithm>

#include "app/AppShell.h"
#include "app/CommandIds.h"
#include "app/FindRequest.h"
#include "app/PairOptions.h"
#include "app/XlatorHandle.h"
#include "core/AllocFault.h"
#include "platform/sv/Application.h"
#include "platform/sv/Resource.h"

namespace {

// The tool bar's height, kept free at the top of the frame's client area.
constexpr int32_t kToolBarHeight = 31;

CDocWinHost*& InstalledHost() {
    static CDocWinHost* host = nullptr;
    return host;
}

// The open-window list: one node per window, oldest first.
struct WinNode {
    CMdiWinBase* window = nullptr;
    WinNode* next = nullptr;
};

WinNode*& Head() {
    static WinNode* head = nullptr;
    return head;
}

uint16_t& Cascade() {
    static uint16_t count = 0;
    return count;
}

// Answers false when no node could be allocated; the list is then unchanged.
bool AddNode(CMdiWinBase* window) {
    auto* node = new (qzfault::kMayFail) WinNode;
    if (!node)
        return false;
    node->window = window;
    // Walking the links rather than the nodes lets an empty list and the end of a longer one be
    // handled by the same store.
    WinNode** at = &Head();
    while (*at)
        at = &(*at)->next;
    *at = node;
    return true;
}

// A window that is not listed, such as one whose node could not be allocated, leaves the list as
// it is.
void RemoveNode(const CMdiWinBase* window) {
    for (WinNode** at = &Head(); *at; at = &(*at)->next)
        if ((*at)->window == window) {
            WinNode* gone = *at;
            *at = gone->next;
            delete gone;
            return;
        }
}

} // namespace

// The installed host is looked up at each call, so a change takes effect at the next one; the
// plain host keeps its state meanwhile.
CDocWinHost& DocWinHost() {
    static CDocWinHost plain;
    return InstalledHost() ? *InstalledHost() : plain;
}

void SetDocWinHost(CDocWinHost* host) { InstalledHost() = host; }

void CDocWinHost::UpdateMenus(const CMdiWinBase& window) {
    TMenuContext context = window.MenuContext();
    context.clipboardText = sv::clipboard::HasString();
    for (const TMenuState& s : MenuStates(window.MenuRules(), context))
        EnableMenuItem(s.command, s.enabled);
}

// An item the host was never told about counts as disabled, and asking does not add it to the map.
bool CDocWinHost::Enabled(uint16_t id) const {
    const auto it = m_enabled.find(id);
    return it != m_enabled.end() && it->second;
}



int COpenWinList::Count() {
    int n = 0;
    for (const WinNode* p = Head(); p; p = p->next)
        ++n;
    return n;
}

// Counts down along the list; a negative index or one past the end gives null.
CMdiWinBase* COpenWinList::At(int index) {
    for (const WinNode* p = Head(); p; p = p->next, --index)
        if (index == 0)
            return p->window;
    return nullptr;
}

bool COpenWinList::Contains(const CMdiWinBase* window) {
    for (const WinNode* p = Head(); p; p = p->next)
        if (p->window == window)
            return true;
    return false;
}

void EnforceMinSizes() {
    for (const WinNode* p = Head(); p; p = p->next)
        p->window->EnforceMinSize();
}

uint16_t CMdiWinBase::CascadeCount() { return Cascade(); }
void CMdiWinBase::ResetCascade() { Cascade() = 0; }

CMdiWinBase::CMdiWinBase(sv::MdiWorkWindow* parent, uint16_t resourceId)
    : sv::MdiChildWindow(parent), m_docResourceId(resourceId) {
    sv::Size size = GetOutputSizePixel();
    if (const sv::DialogDef* def = sv::FindDialog(resourceId)) {
        if (def->size.width > 0 && def->size.height > 0)
            size = def->size;
        SetText(def->title);
    }
    const int32_t unit = AppShell().GetStdUnit();
    // The offset uses the counter before it is raised, so the first window after a reset sits at
    // 0,0.
    sv::Point offset{unit * Cascade(), unit * Cascade()};
    ++Cascade();
    if (parent) {
        const sv::Size out = parent->GetOutputSizePixel();
        const sv::Size space{out.width, std::max(0, out.height - kToolBarHeight)};
        bool restarted = false;
        // Each axis restarts on its own. With a unit of 20, a counter of 2 and a space of 600 by
        // 400, a window of 580 by 300 would end at 620, so x becomes 0 while y stays 40. The size
        // is cut only on an axis that restarts.
        if (size.width + offset.x > space.width) {
            offset.x = 0;
            restarted = true;
            size.width = std::min(size.width, space.width);
        }
        if (size.height + offset.y > space.height) {
            offset.y = 0;
            restarted = true;
            size.height = std::min(size.height, space.height);
        }
        // The window placed at the start counts, so that the next one steps
        // away from it instead of covering it.
        if (restarted)
            Cascade() = 1;
    }
    SetPosSizePixel(offset, size);
    if (!IsVisible())
        Show();
    // A failure is only recorded: the window already exists and is visible, and its creator has to
    // check the flag.
    if (!AddNode(this))
        m_constructionFailed = 1;
}

CMdiWinBase::~CMdiWinBase() {
    RemoveNode(this);
    // Clears the host's pointer so that it does not outlive the window.
    if (DocWinHost().GetCurrentDocWin() == this)
        DocWinHost().SetCurrentDocWin(nullptr);
}

void CMdiWinBase::Activate() { DocWinHost().SetCurrentDocWin(this); }

TMenuContext CMdiWinBase::MenuContext() const {
    TMenuContext context;
    context.docWindow = true;
    return context;
}

void CMdiWinBase::UpdateMenus() { DocWinHost().UpdateMenus(*this); }

bool CMdiWinBase::Close() {
    // No member may be touched after this, here or in a caller that still holds the pointer.
    delete this;
    return true;
}

void CMdiWinBase::CloseRequested() {
    // The answer only decides whether the window closes.
    (void)ExecuteCommand(cmd::kClose);
}

// An empty selection never matches, even when the text looked for is empty too.
bool CMdiWinBase::SelectionMatches(const TFindRequest& request) {
    const CStringDyn selected = GetSelectedText();
    return !selected.IsEmpty() &&
           selected.Compare(request.findText, request.matchCase ? CompareExact : CompareNoCase) == CompareEqual;
}

void CMdiWinBase::EnforceMinSize() {
    const sv::Size minimum = GetMinSize();
    const sv::Size now = GetOutputSizePixel();
    if (now.width >= minimum.width && now.height >= minimum.height)
        return;
    // Each dimension grows separately: 300 by 100 with a minimum of 200 by 150 becomes 300 by 150.
    SetSizePixel(sv::Size{std::max(now.width, minimum.width), std::max(now.height, minimum.height)});
}

CDocWin::CDocWin(sv::MdiWorkWindow* parent, uint16_t resourceId) : CMdiWinBase(parent, resourceId) {
    DocWinHost().SetAccelerator(kAccelNone);
}

CDocWin::~CDocWin() {
    DocWinHost().SetAccelerator(kAccelNone);
    // The base destructor unlinks the window later, so it is still counted here and a count of 1
    // means that no other window remains.
    if (COpenWinList::Count() == 1 && COpenWinList::Contains(this)) {
        DocWinHost().SetAccelerator(kAccelNone);
        DocWinHost().SetMenuBar(kMenuBarNoDocument);
    }
}

void CDocWin::Activate() {
    CMdiWinBase::Activate();
    DocWinHost().SetAccelerator(kAccelNone);
    // The menu bar is left alone when the parent is not an MDI work window or names another child
    // as active.
    auto* frame = dynamic_cast<sv::MdiWorkWindow*>(GetParent());
    if (frame && frame->GetActiveChild() == this)
        DocWinHost().SetMenuBar(kMenuBarDocument);
}

void CDocWin::Deactivate() { DocWinHost().SetAccelerator(kAccelNone); }

std::span<const TMenuRule> CDocWin::MenuRules() const { return DocWinMenuRules(); }

CPairOptions CDocWin::GetOptions() const { return CPairOptions(); }

CXlatorHandle CDocWin::GetTranslator() const { return CXlatorHandle(); }
