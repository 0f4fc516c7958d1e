#include "platform/sv/Mdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "platform/sv/Menu.h"
#include "platform/sv/QtBridge.h"

namespace sv {

namespace {

// Turns the close event of a document window's frame (its close button, or
// the close key of the frame's own menu) into a request to the window: the
// frame would otherwise hide itself without the window's own closing, which
// asks whether to save. The request runs from the event loop, after the
// frame has handled the event, since the window may delete itself and its
// frame; a frame deleted meanwhile drops it.
class CloseToOwner : public QObject {
public:
    CloseToOwner(QObject* frame, MdiChildWindow* owner) : QObject(frame), m_owner(owner) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Close)
            return QObject::eventFilter(watched, e);
        e->ignore();
        MdiChildWindow* owner = m_owner;
        QMetaObject::invokeMethod(watched, [owner] { Shielded([owner] { owner->CloseRequested(); }); },
                                  Qt::QueuedConnection);
        return true;
    }

private:
    MdiChildWindow* m_owner;
};

} // namespace

MdiWorkWindow::MdiWorkWindow() : m_area(new QMdiArea(Widget())) {
    m_area->setGeometry(0, 0, GetSizePixel().width, GetSizePixel().height);
    m_area->show();
    // Queued: a window is activated as it is shown, while it is still being
    // built; the active one is asked for when the loop comes round.
    QObject::connect(
        m_area, &QMdiArea::subWindowActivated, m_area, [this](QMdiSubWindow*) { Shielded([this] { OnChildActivated(GetActiveChild()); }); },
        Qt::QueuedConnection);
}

MdiWorkWindow::~MdiWorkWindow() {
    // The area goes with the window; its last signals reach no child.
    QObject::disconnect(m_area, nullptr, m_area, nullptr);
    m_activeChild = nullptr;
}

void MdiWorkWindow::OnChildActivated(MdiChildWindow* child) {
    if (child == m_activeChild)
        return;
    MdiChildWindow* before = m_activeChild;
    m_activeChild = child;
    if (before)
        before->Deactivate();
    if (child && child == m_activeChild)
        child->Activate();
}

void MdiWorkWindow::ForgetChild(const MdiChildWindow* child) {
    if (m_activeChild == child)
        m_activeChild = nullptr;
}

void MdiWorkWindow::SetMenuBar(MenuBar* bar) {
    if (m_menuBar)
        m_menuBar->QtMenu()->hide();
    m_menuBar = bar;
    if (bar)
        bar->Attach(this);
    Resize();
}

void MdiWorkWindow::Resize() {
    const Size s = GetOutputSizePixel();
    int top = 0;
    if (m_menuBar) {
        QWidget* b = m_menuBar->QtMenu();
        top = b->sizeHint().height();
        b->setGeometry(0, 0, s.width, top);
    }
    if (m_areaTop >= 0)
        top = m_areaTop;
    m_area->setGeometry(0, top, s.width, std::max(0, s.height - top));
}

Size MdiWorkWindow::GetAreaSize() const { return {m_area->width(), m_area->height()}; }

void MdiWorkWindow::SetAreaTop(int32_t top) {
    if (m_areaTop == top)
        return;
    m_areaTop = top;
    MdiWorkWindow::Resize();
}

int32_t MdiWorkWindow::GetMenuBarHeight() const { return m_menuBar ? m_menuBar->QtMenu()->sizeHint().height() : 0; }

void MdiWorkWindow::Maximize() { Widget()->showMaximized(); }

bool MdiWorkWindow::IsMaximized() const { return Widget()->isMaximized(); }

bool MdiWorkWindow::IsMinimized() const { return Widget()->isMinimized(); }

MdiChildWindow* MdiWorkWindow::GetActiveChild() const {
    QMdiSubWindow* sub = m_area->activeSubWindow();
    return sub ? dynamic_cast<MdiChildWindow*>(OwnerOf(sub->widget())) : nullptr;
}

std::vector<MdiChildWindow*> MdiWorkWindow::GetChildren() const {
    std::vector<MdiChildWindow*> out;
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (auto* c = dynamic_cast<MdiChildWindow*>(OwnerOf(sub->widget())))
            out.push_back(c);
    return out;
}

std::vector<MdiChildWindow*> MdiWorkWindow::GetChildrenFrontFirst() const {
    std::vector<MdiChildWindow*> out;
    const QList<QMdiSubWindow*> stack = m_area->subWindowList(QMdiArea::StackingOrder);
    for (auto sub = stack.rbegin(); sub != stack.rend(); ++sub)
        if (auto* c = dynamic_cast<MdiChildWindow*>(OwnerOf((*sub)->widget())))
            out.push_back(c);
    return out;
}

void MdiWorkWindow::Tile() { m_area->tileSubWindows(); }

void MdiWorkWindow::Cascade() { m_area->cascadeSubWindows(); }

void MdiWorkWindow::ArrangeIcons() {
    const int width = m_area->viewport()->width();
    const int bottom = m_area->viewport()->height();
    int x = 0;
    int y = bottom;
    int rowHeight = 0;
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (!sub->isMinimized() || sub->isHidden())
            continue;
        const QSize s = sub->size();
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        if (x == 0)
            rowHeight = s.height();
        sub->move(x, y - rowHeight);
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
}

MdiChildWindow::MdiChildWindow(MdiWorkWindow* frame) : Window(frame, 0) {
    auto* w = new Bridge<QWidget>(this, true, nullptr);
    QMdiSubWindow* sub = frame->Area()->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    m_frame = sub;
    sub->installEventFilter(new CloseToOwner(sub, this));
    AttachWidget(w, true);
    SetBackground(Color(kColWindow));
}

MdiChildWindow::~MdiChildWindow() {
    if (auto* work = dynamic_cast<MdiWorkWindow*>(GetParent()))
        work->ForgetChild(this);
    // The frame goes first; the window's own widget is deleted with it.
    QWidget* frame = m_frame;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
        sub->setWidget(nullptr);
    delete frame;
}

void MdiChildWindow::SetText(const String& text) {
    Window::SetText(text);
    m_frame->setWindowTitle(ToQString(text));
}

void MdiChildWindow::Show(bool show) {
    m_frame->setVisible(show);
    Widget()->setVisible(show);
}

bool MdiChildWindow::IsVisible() const { return !m_frame->isHidden(); }

Point MdiChildWindow::GetPosPixel() const { return {m_frame->x(), m_frame->y()}; }

void MdiChildWindow::SetPosSizePixel(Point pos, Size size) {
    m_frame->move(pos.x, pos.y);
    // The frame adds its borders and title around the window's own size.
    const QSize extra = m_frame->size() - Widget()->size();
    m_frame->resize(size.width + extra.width(), size.height + extra.height());
}

void MdiChildWindow::ToTop() {
    auto* sub = qobject_cast<QMdiSubWindow*>(m_frame);
    if (sub == nullptr)
        return;
    // In front of the others and active (the area gives it the keyboard),
    // in the program's window with the keyboard: a window the user asked
    // for is the one he works in next.
    sub->raise();
    static_cast<QMdiArea*>(sub->mdiArea())->setActiveSubWindow(sub);
    sv::BringToFront(sub->window());
    // The keyboard moves into the window unless it is there already; a
    // message shown next gives it back here, not to the window before.
    QWidget* focus = sub->window()->focusWidget();
    if (focus == nullptr || !sub->isAncestorOf(focus))
        sub->widget()->setFocus(Qt::ActiveWindowFocusReason);
}

void MdiChildWindow::Close() { Hide(); }

void MdiChildWindow::CloseRequested() { Hide(); }

void MdiChildWindow::Minimize() { m_frame->showMinimized(); }

bool MdiChildWindow::IsMinimized() const { return m_frame->isMinimized(); }

bool MdiChildWindow::IsMaximized() const { return m_frame->isMaximized(); }

void MdiChildWindow::Restore() { m_frame->showNormal(); }

} // namespace sv
