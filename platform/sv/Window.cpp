/*
 * Backs a window with at most one Qt widget and a retained image that drawing goes into at once,
 * asking Qt only to show the result. Invalidate works the other way: it collects rectangles in
 * m_dirty, which DispatchPaint later clears to the background and hands to Paint. Without a widget
 * the same calls work on the window's own fields, and drawing still reaches an image of the size
 * last set. The base versions of the mouse and key operations set a flag that lets Qt's own
 * handling go on. The rest gives controls and top-level windows their bridge widgets and
 * translates labels, buttons, modifiers and keys between Qt and this layer.
 */
#include "platform/sv/Window.h"

#include <QCursor>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "platform/check/SoftCheck.h"
#include "platform/os/CharEscape.h"
#include "platform/sv/Application.h"
#include "platform/sv/QtBridge.h"
#include "platform/sv/Resource.h"

namespace sv {

namespace {
// The flag goes to the bridge behind the widget. A null widget, as a headless window has, makes
// the cast give null, so nothing happens.
void PassToQt(QWidget* w) {
    if (auto* b = dynamic_cast<BridgeOwner*>(w))
        b->m_pass = true;
}

} // namespace

QCursor ToQCursor(const Pointer& pointer);

// The parent is kept as a plain pointer that RequestHelp follows later, so it must outlive its
// children.
Window::Window(Window* parent, uint16_t resourceId) : m_parent(parent), m_resourceId(resourceId) {}

Window::~Window() {
    if (m_widget) {
        // The bridge is detached before the delete, because Qt can still send events to a dying
        // widget while the derived parts of this window are already gone.
        if (auto* b = dynamic_cast<BridgeOwner*>(m_widget))
            b->Detach();
        if (m_captured)
            m_widget->releaseMouse();
        // Qt deletes the child widgets along with this one. Windows that own those get a null
        // m_widget through the connection made in AttachWidget and answer from their headless
        // fields from then on.
        delete m_widget;
    }
}

void Window::AttachWidget(QWidget* widget, bool ownDrawn) {
    // Each kind of window makes its one widget in its constructor.
    if (!QZ_CHECK(widget != nullptr && m_widget == nullptr)) return;
    m_widget = widget;
    // A widget that Qt deletes with its parent leaves the window without one
    // instead of with a dangling pointer.
    QObject::connect(widget, &QObject::destroyed, [this] { m_widget = nullptr; });
    m_ownDrawn = ownDrawn;
    // The retained image covers the whole widget, so Qt need not erase the background before each
    // paint.
    if (ownDrawn)
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_parent && m_parent->Widget())
        widget->setVisible(true); // controls show with their dialog unless hidden
}

Point Window::GetPosPixel() const {
    if (!m_widget)
        return m_pos;
    return {m_widget->x(), m_widget->y()};
}

Size Window::GetSizePixel() const {
    if (!m_widget)
        return m_size;
    return {m_widget->width(), m_widget->height()};
}

void Window::SetPosSizePixel(Point pos, Size size) {
    // Negative sizes become 0, with or without a widget.
    size.width = std::max(0, size.width);
    size.height = std::max(0, size.height);
    if (!m_widget) {
        // The comparison has to come before m_size is overwritten. A headless window gets Resize
        // straight from here, and only when its size changes, not when it merely moves.
        const bool resized = !(size == m_size);
        m_pos = pos;
        m_size = size;
        if (resized)
            Resize();
        return;
    }
    if (m_widget->isWindow()) {
        // For a top-level window move() places the frame, which matches the x() and y() that
        // GetPosPixel reads; setGeometry would place the area inside the frame instead.
        m_widget->move(pos.x, pos.y);
        m_widget->resize(size.width, size.height);
    } else {
        m_widget->setGeometry(pos.x, pos.y, size.width, size.height);
    }
}

Size Window::GetOutputSizePixel() const { return GetSizePixel(); }

void Window::SetOutputSizePixel(Size size) { SetSizePixel(size); }

// Without a widget there is no screen position to add, so the point comes back unchanged, as it
// does in ScreenToOutputPixel.
Point Window::OutputToScreenPixel(Point p) const {
    if (!m_widget)
        return p;
    const QPoint q = m_widget->mapToGlobal(QPoint(p.x, p.y));
    return {q.x(), q.y()};
}

Point Window::ScreenToOutputPixel(Point p) const {
    if (!m_widget)
        return p;
    const QPoint q = m_widget->mapFromGlobal(QPoint(p.x, p.y));
    return {q.x(), q.y()};
}

void Window::Show(bool show) {
    if (!m_widget) {
        m_visible = show;
        return;
    }
    m_widget->setVisible(show);
}

// Whether the window itself is shown (its parent may still be hidden).
bool Window::IsVisible() const { return m_widget ? !m_widget->isHidden() : m_visible; }

void Window::Enable(bool enable) {
    if (m_widget)
        m_widget->setEnabled(enable);
    else
        m_enabled = enable;
}

bool Window::IsEnabled() const { return m_widget ? m_widget->isEnabled() : m_enabled; }

void Window::SetText(const String& text) {
    // The text is kept here for every kind of window, since GetText reads it back from this field
    // and not from the widget. A top-level window shows it as its title; other own-drawn windows
    // are invalidated so that Paint can draw it.
    m_text = text;
    if (m_widget && m_widget->isWindow())
        m_widget->setWindowTitle(ToQString(text));
    else if (m_ownDrawn)
        Invalidate();
}

String Window::GetText() const { return m_text; }

Size Window::GetTextSize(const String& text) const { return sv::GetTextSize(GetFont(), text); }

void Window::SetFont(const Font& font) {
    m_font = std::make_unique<Font>(font);
    if (m_widget)
        m_widget->setFont(ToQFont(font));
}

// Until SetFont is called m_font is null and the application's font applies.
Font Window::GetFont() const { return m_font ? *m_font : GetAppFont(); }

void Window::GrabFocus() {
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void Window::BringToFront() {
    if (m_widget)
        sv::BringToFront(m_widget->window());
}

// The focus within the window's own top-level window, so that it answers
// the same whether or not that window is the active one.
bool Window::HasFocus() const { return m_widget && m_widget->window()->focusWidget() == m_widget; }

Window* Window::GetFocusWindow() {
    // The focus may sit in an inner widget of a control, so OwnerOf climbs from there to the
    // nearest widget that has a bridge.
    QWidget* w = QApplication::focusWidget();
    return w ? OwnerOf(w) : nullptr;
}

void Window::SetPointer(const Pointer& pointer) {
    m_pointer = pointer;
    if (m_widget)
        m_widget->setCursor(ToQCursor(pointer));
}

void Window::CaptureMouse() {
    if (m_captured)
        return;
    // The flag is set even when no grab follows, so IsMouseCaptured answers the same for headless
    // and hidden windows. Qt lets only a visible widget grab the mouse.
    m_captured = true;
    if (m_widget && m_widget->isVisible())
        m_widget->grabMouse();
}

void Window::ReleaseMouse() {
    if (!m_captured)
        return;
    m_captured = false;
    // Another widget may have taken the grab in the meantime; it is released only while it is
    // still this one's.
    if (m_widget && QWidget::mouseGrabber() == m_widget)
        m_widget->releaseMouse();
}

bool Window::IsMouseCaptured() const { return m_captured; }

// This is the position last noted from a mouse event; the screen is not asked.
Point Window::GetPointerPosPixel() const { return m_lastMouse; }

// A window of zero width or height yields an empty rectangle, which the other overload ignores.
void Window::Invalidate() { Invalidate(Rectangle(Point{0, 0}, GetOutputSizePixel())); }

void Window::Invalidate(const Rectangle& rect) {
    if (rect.IsEmpty())
        return;
    // The rectangle is remembered without a widget too, so that Update or Snapshot can paint a
    // headless window.
    m_dirty.push_back(rect);
    if (m_widget)
        m_widget->update(ToQRect(rect));
}

void Window::Update() {
    // Paint runs here and now, into the image; the update() below only queues showing it on the
    // screen.
    if (m_ownDrawn)
        DispatchPaint();
    if (m_widget)
        m_widget->update();
}

void Window::HoldPaint(bool on) {
    // Holds do not nest: one HoldPaint(false) ends the hold however often it was switched on.
    if (m_paintHeld == on)
        return;
    m_paintHeld = on;
    // What became invalid while held is painted at the next chance.
    if (!on && !m_dirty.empty() && m_widget)
        m_widget->update();
}

void Window::Paint(const Rectangle&) {}
void Window::Resize() {}
void Window::MouseButtonDown(const MouseEvent&) { PassToQt(m_widget); }
void Window::MouseButtonUp(const MouseEvent&) { PassToQt(m_widget); }
void Window::MouseMove(const MouseEvent& e) {
    m_lastMouse = e.GetPosPixel();
    PassToQt(m_widget);
}
// DispatchKey reads this flag after the call, so an override that skips the base version keeps the
// key from Qt.
void Window::KeyInput(const KeyEvent&) { m_passKey = true; }
void Window::GetFocus() {}
void Window::LoseFocus() {}
void Window::Activate() {}
void Window::Deactivate() {}

void Window::RequestHelp() {
    if (m_helpId != kNoHelpId)
        Application::ShowHelp(m_helpId);
    else if (m_parent)
        m_parent->RequestHelp();
    else
        Application::ShowHelp(kNoHelpId);
}

void Window::InjectMouse(MouseKind kind, const MouseEvent& event) {
    // Noted before the call, so GetPointerPosPixel is right inside an override, even one that
    // never calls the base MouseMove.
    m_lastMouse = event.GetPosPixel();
    if (kind == MouseKind::kDown)
        MouseButtonDown(event);
    else if (kind == MouseKind::kUp)
        MouseButtonUp(event);
    else
        MouseMove(event);
}

bool Window::DispatchKey(const KeyEvent& event) {
    // Cleared first, so that the answer speaks of this key alone. The window must survive its own
    // KeyInput, as the flag is read afterwards.
    m_passKey = false;
    KeyInput(event);
    return m_passKey;
}

void Window::DispatchResize() {
    if (m_ownDrawn) {
        // The image takes its new size before Resize is called, so an override can already draw
        // into it. Everything is invalidated because the layout may depend on the size.
        PrepareImage();
        Invalidate();
    }
    Resize();
}

QImage* Window::Image() { return m_image.get(); }

// Makes the image fit the output size. Each drawing operation calls it first, so drawing works
// before the first paint. An empty size leaves the image as it was, possibly null, which is why
// callers test m_image.
void Window::PrepareImage() {
    const Size s = GetOutputSizePixel();
    if (s.width <= 0 || s.height <= 0)
        return;
    if (m_image && m_image->width() == s.width && m_image->height() == s.height)
        return;
    auto img = std::make_unique<QImage>(s.width, s.height, QImage::Format_RGB32);
    img->fill(ToQColor(m_background));
    // The old contents stay at the top left, so that something sensible shows until the repaint.
    // The whole area becomes dirty, so the next DispatchPaint clears it, along with anything drawn
    // before then.
    if (m_image) {
        QPainter p(img.get());
        p.drawImage(0, 0, *m_image);
    }
    m_image = std::move(img);
    m_dirty.push_back(Rectangle(Point{0, 0}, s));
}

void Window::DispatchPaint() {
    PrepareImage();
    // m_inPaint stops an Update called from within Paint from entering Paint again. While painting
    // is held the dirty list is kept for the release.
    if (m_dirty.empty() || !m_image || m_inPaint || m_paintHeld)
        return;
    // Paint gets one rectangle around all the dirty ones: (0,0,9,9) and (50,20,59,29) give
    // (0,0,59,29), so areas between them are cleared and must be redrawn too.
    Rectangle all = m_dirty.front();
    for (const Rectangle& r : m_dirty) {
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    // Emptied before Paint runs, so that whatever Paint itself invalidates waits for the next
    // round.
    m_dirty.clear();
    {
        // This painter must end before Paint is called, since Qt allows one active painter on an
        // image and the drawing operations open their own.
        QPainter p(m_image.get());
        p.fillRect(ToQRect(all), ToQColor(m_background));
    }
    m_inPaint = true;
    Paint(all);
    m_inPaint = false;
}

// Asks Qt to show a part of the image again. Unlike Invalidate it adds nothing to m_dirty, so what
// was just drawn is not cleared and Paint is not called. During Paint no request is made, as it
// would only cause a further round.
void Window::MarkDirty(const Rectangle& r) {
    if (m_widget && !m_inPaint)
        m_widget->update(ToQRect(r));
}

// Drawing --------------------------------------------------------------------

namespace {
// A painter over the retained image with the window's pen, brush and origin.
class ImagePainter {
public:
    ImagePainter(QImage& img, Point origin, RasterOp op) : m_p(&img) {
        m_p.translate(origin.x, origin.y);
        // This mode flips the bits already in the image and ignores the pen or brush colour:
        // 0x102030 becomes 0xEFDFCF, and a second pass restores it.
        if (op == RasterOp::kInvert)
            m_p.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
    QPainter& operator*() { return m_p; }
    QPainter* operator->() { return &m_p; }

private:
    QPainter m_p;
};
} // namespace

void Window::SetLineColor(const Color& c) {
    m_lineColor = c;
    // Choosing a colour also ends an earlier SetNoLine; SetFillColor does the same for SetNoFill.
    m_noLine = false;
}

void Window::SetFillColor(const Color& c) {
    m_fillColor = c;
    m_noFill = false;
}

void Window::DrawLine(Point a, Point b) {
    PrepareImage();
    if (!m_image || m_noLine)
        return;
    {
        ImagePainter p(*m_image, m_mapOrigin, m_rasterOp);
        p->setPen(QPen(ToQColor(m_lineColor), m_lineWidth, Qt::SolidLine, Qt::SquareCap));
        p->drawLine(a.x, a.y, b.x, b.y);
    }
    // The pen's width and square caps reach past the end points, so the area shown again grows by
    // the width on each side: (10,5) to (20,5) at width 1 gives (9,4,21,6), before the map origin
    // is added.
    const int32_t w = m_lineWidth;
    MarkDirty(Rectangle(std::min(a.x, b.x) - w + m_mapOrigin.x, std::min(a.y, b.y) - w + m_mapOrigin.y,
                        std::max(a.x, b.x) + w + m_mapOrigin.x, std::max(a.y, b.y) + w + m_mapOrigin.y));
}

void Window::DrawRect(const Rectangle& r) {
    PrepareImage();
    if (!m_image || r.IsEmpty())
        return;
    {
        ImagePainter p(*m_image, m_mapOrigin, m_rasterOp);
        if (!m_noFill)
            p->fillRect(ToQRect(r), ToQColor(m_fillColor));
        if (!m_noLine) {
            p->setPen(QPen(ToQColor(m_lineColor), 1));
            p->setBrush(Qt::NoBrush);
            // Qt's one-pixel outline covers one pixel more than the width it is given. For
            // (0,0,9,4), 10 by 5 pixels, it gets 9 by 4 and so draws columns 0 to 9 and rows 0 to
            // 4.
            p->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
        }
    }
    MarkDirty(Rectangle(r.left + m_mapOrigin.x, r.top + m_mapOrigin.y, r.right + m_mapOrigin.x,
                        r.bottom + m_mapOrigin.y));
}

void Window::DrawPolyLine(const std::vector<Point>& points) {
    // Starting at 1 means that an empty list or a single point draws nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1], points[i]);
}

Size Window::DrawText(Point pt, const String& text) {
    PrepareImage();
    const Font font = GetFont();
    const Size size = sv::GetTextSize(font, text);
    // The size is answered even when there is no image, so callers can measure with it.
    if (!m_image)
        return size;
    // From here pt.y is the top of the text. With ascent 12, descent 3 and y 40, baseline
    // alignment gives top 28 and bottom alignment gives top 25; drawText wants the baseline, so
    // the ascent is added back there.
    const FontMetric m = GetFontMetric(font);
    if (font.GetAlign() == kAlignBaseline)
        pt.y -= m.ascent;
    else if (font.GetAlign() == kAlignBottom)
        pt.y -= m.ascent + m.descent;
    {
        // Text ignores the window's raster op and always paints over.
        ImagePainter p(*m_image, m_mapOrigin, RasterOp::kOverPaint);
        if (!font.IsTransparent())
            p->fillRect(QRect(pt.x, pt.y, size.width, size.height), ToQColor(font.GetFillColor()));
        p->setFont(ToQFont(font));
        p->setPen(ToQColor(font.GetColor()));
        p->drawText(pt.x, pt.y + m.ascent, ToQString(text, font));
    }
    MarkDirty(Rectangle(Point{pt.x + m_mapOrigin.x, pt.y + m_mapOrigin.y}, size));
    return size;
}

void Window::DrawBitmap(Point pt, const Bitmap& bitmap) {
    PrepareImage();
    if (!m_image || bitmap.IsEmpty())
        return;
    {
        ImagePainter p(*m_image, m_mapOrigin, RasterOp::kOverPaint);
        p->drawImage(pt.x, pt.y, *bitmap.Image());
    }
    MarkDirty(Rectangle(Point{pt.x + m_mapOrigin.x, pt.y + m_mapOrigin.y}, bitmap.GetSizePixel()));
}

void Window::Invert(const Rectangle& r) {
    PrepareImage();
    if (!m_image || r.IsEmpty())
        return;
    {
        ImagePainter p(*m_image, m_mapOrigin, RasterOp::kInvert);
        // The colour has no effect here, as the inverting mode looks only at the image.
        p->fillRect(ToQRect(r), Qt::white);
    }
    MarkDirty(Rectangle(r.left + m_mapOrigin.x, r.top + m_mapOrigin.y, r.right + m_mapOrigin.x,
                        r.bottom + m_mapOrigin.y));
}

// The rectangle and the shift are in output pixels; the map origin is not added.
void Window::Scroll(int32_t dx, int32_t dy, const Rectangle& areaIn) {
    PrepareImage();
    if (!m_image || (dx == 0 && dy == 0))
        return;
    const Size out = GetOutputSizePixel();
    const Rectangle area = areaIn.IsEmpty() ? Rectangle(Point{0, 0}, out) : areaIn;
    if (m_paintHeld) {
        // The image keeps what was drawn last; the area is drawn anew, in
        // its new place, once painting goes on.
        Invalidate(area);
        return;
    }
    // The copy is taken before the area is cleared, since the moved contents are drawn from it.
    // The clip below keeps them from spilling outside the area.
    const QImage copy = m_image->copy(ToQRect(area));
    {
        QPainter p(m_image.get());
        p.setClipRect(ToQRect(area));
        p.fillRect(ToQRect(area), ToQColor(m_background));
        p.drawImage(area.left + dx, area.top + dy, copy);
    }
    // The uncovered bands are painted again.
    if (dx > 0)
        Invalidate(Rectangle(area.left, area.top, std::min(area.right, area.left + dx - 1), area.bottom));
    else if (dx < 0)
        Invalidate(Rectangle(std::max(area.left, area.right + dx + 1), area.top, area.right, area.bottom));
    // The bands follow the direction: in an area 50 pixels high from row 0, dy 10 uncovers rows 0
    // to 9 and dy -10 rows 40 to 49. A shift larger than the area is cut to the area.
    if (dy > 0)
        Invalidate(Rectangle(area.left, area.top, area.right, std::min(area.bottom, area.top + dy - 1)));
    else if (dy < 0)
        Invalidate(Rectangle(area.left, std::max(area.top, area.bottom + dy + 1), area.right, area.bottom));
    // The moved part is already right in the image and only has to be shown, without a call to
    // Paint.
    MarkDirty(area);
}

// Reads the image as last drawn, without painting what is dirty. A point outside it, or a window
// without an image, gives 0, the same as black. The mask drops the alpha byte.
uint32_t Window::GetPixel(Point p) const {
    if (!m_image || !m_image->rect().contains(p.x, p.y))
        return 0;
    return m_image->pixel(p.x, p.y) & 0xFFFFFF;
}

Bitmap Window::Snapshot() {
    // While painting is held this does not paint, and the copy shows the last drawn state.
    DispatchPaint();
    if (!m_image)
        return Bitmap();
    return Bitmap::FromImage(*m_image);
}

void Window::PostUserEvent(std::function<void()> fn) {
    // Qt drops the call if its context object is destroyed first, so a handler does not outlive
    // the widget. A headless window uses the application instead, where the handler can still run
    // after the window is gone and must allow for that.
    QObject* context = m_widget ? static_cast<QObject*>(m_widget) : static_cast<QObject*>(qApp);
    QTimer::singleShot(0, context, std::move(fn));
}

Control::Control(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* w = new Bridge<QWidget>(this, true, parent ? parent->Widget() : nullptr);
    w->setFocusPolicy(Qt::StrongFocus);
    // Attached before the definition is applied, so that the position and size below reach the
    // widget and not the headless fields.
    AttachWidget(w, true);
    SetBackground(Color(kColWindow));
    // The control's text and place come from the definition found under the parent's resource
    // number and its own. Without a parent or a definition it keeps its defaults, and an empty
    // rectangle leaves the geometry alone.
    if (const ControlDef* def = parent ? FindControl(parent->GetResourceId(), resourceId) : nullptr) {
        Window::SetText(def->text);
        if (!def->rect.IsEmpty())
            SetPosSizePixel(def->rect.TopLeft(), def->rect.GetSize());
    }
}

namespace {

// Hands a request to close the window (the title bar's close button, the
// window manager's close key, a close() of the widget) to the window, which
// may refuse it. The close events Qt sends as the application ends
// (Application::Quit) pass unasked: the window agreed before the end began.
class CloseRequestToOwner : public QObject {
public:
    explicit CloseRequestToOwner(QObject* widget) : QObject(widget) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Close || Application::IsQuitting())
            return QObject::eventFilter(watched, e);
        // The window that owns the widget, while it does.
        auto* bridge = dynamic_cast<BridgeOwner*>(watched);
        auto* owner = bridge ? dynamic_cast<WorkWindow*>(bridge->Owner()) : nullptr;
        // Starts as true, so a widget that no WorkWindow owns any more closes the usual way.
        bool agreed = true;
        // A question that failed part of the way keeps the window.
        if (owner && !Shielded([&] { agreed = owner->QueryClose(); }))
            agreed = false;
        if (agreed)
            return QObject::eventFilter(watched, e);
        // The ignored event tells Qt that the close was refused, and returning true keeps it from
        // the widget's own close handling.
        e->ignore();
        return true;
    }
};

} // namespace

WorkWindow::WorkWindow(Window* parent) : Window(parent, 0) {
    // Qt::Window makes it a top-level window even when it has a parent widget.
    auto* w = new Bridge<QWidget>(this, true, parent ? parent->Widget() : nullptr, Qt::Window);
    AttachWidget(w, true);
    w->installEventFilter(new CloseRequestToOwner(w)); // owned by the widget
}

// Bridge helpers -------------------------------------------------------------

Window* OwnerOf(QWidget* w) {
    // The nearest bridge on the way up decides, even when its owner is null.
    for (; w; w = w->parentWidget())
        if (auto* b = dynamic_cast<BridgeOwner*>(w))
            return b->Owner();
    return nullptr;
}

QString ToQLabel(const String& text) {
    QString out;
    // The program marks an access key with "~" and Qt with "&", so a real "&" has to be doubled:
    // "~Cut & Paste" becomes "&Cut && Paste".
    for (QChar c : ToQString(text)) {
        if (c == u'~')
            out += u'&';
        else if (c == u'&')
            out += QStringLiteral("&&");
        else
            out += c;
    }
    return out;
}

String FromQLabel(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The pair is tested before the single "&", or a doubled one would turn into two marks.
        // Reading from the left, "&&&x" gives "&~x", which ToQLabel turns back into "&&&x".
        if (text[i] == u'&' && i + 1 < text.size() && text[i + 1] == u'&') {
            out += u'&';
            ++i;
        } else if (text[i] == u'&') {
            out += u'~';
        } else {
            out += text[i];
        }
    }
    return FromQString(out);
}

uint16_t ToMouseButtons(Qt::MouseButtons b) {
    // The bits add up, so left and right together give 5; buttons without a code here are dropped.
    uint16_t r = 0;
    if (b & Qt::LeftButton)
        r |= mouse::kLeft;
    if (b & Qt::MiddleButton)
        r |= mouse::kMiddle;
    if (b & Qt::RightButton)
        r |= mouse::kRight;
    return r;
}

uint16_t ToKeyModifiers(Qt::KeyboardModifiers m) {
    // Shift with Ctrl gives 0x3000. Modifiers without a bit of their own, such as Meta, are
    // dropped.
    uint16_t r = 0;
    if (m & Qt::ShiftModifier)
        r |= key::kShift;
    if (m & Qt::ControlModifier)
        r |= key::kMod1;
    if (m & Qt::AltModifier)
        r |= key::kMod2;
    return r;
}

namespace {
// The keys with a name, ours and Qt's.
constexpr std::pair<uint16_t, int> kNamedQtKeys[] = {
    {key::kDown, Qt::Key_Down},         {key::kUp, Qt::Key_Up},           {key::kLeft, Qt::Key_Left},
    {key::kRight, Qt::Key_Right},       {key::kHome, Qt::Key_Home},       {key::kEnd, Qt::Key_End},
    {key::kPageUp, Qt::Key_PageUp},     {key::kPageDown, Qt::Key_PageDown}, {key::kReturn, Qt::Key_Return},
    {key::kEscape, Qt::Key_Escape},     {key::kTab, Qt::Key_Tab},         {key::kBackspace, Qt::Key_Backspace},
    {key::kSpace, Qt::Key_Space},       {key::kInsert, Qt::Key_Insert},   {key::kDelete, Qt::Key_Delete},
};
} // namespace

KeyEvent ToKeyEvent(const QKeyEvent* e) {
    const int k = e->key();
    // Stays 0 for a key without a code, which then carries only its character. Ctrl+C becomes 512
    // + 2 = 514 (0x202), and with the modifier 0x2202. The keypad's Enter counts as Return.
    uint16_t code = 0;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        code = uint16_t(key::k0 + (k - Qt::Key_0));
    else if (k >= Qt::Key_A && k <= Qt::Key_Z)
        code = uint16_t(key::kA + (k - Qt::Key_A));
    else if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        code = uint16_t(key::kF1 + (k - Qt::Key_F1));
    else if (k == Qt::Key_Enter)
        code = key::kReturn;
    else if (k == Qt::Key_Backtab)
        code = key::kTab;
    else
        for (const auto& [ours, theirs] : kNamedQtKeys)
            if (theirs == k)
                code = ours;
    uint16_t mods = ToKeyModifiers(e->modifiers());
    // Qt reports Shift+Tab as a key of its own; here it is Tab with the shift bit set.
    if (k == Qt::Key_Backtab)
        mods |= key::kShift;
    const String typed = FromQString(e->text());
    // A character without a Windows-1252 code arrives as its escape, which
    // the text it goes into keeps and shows as the character.
    if (!typed.empty() && os::TextEscapeAt(typed, 0) == typed.size())
        return KeyEvent(uint16_t(code | mods), typed);
    // Codes below 0x20, such as the "\x03" of Ctrl+C, count as no character. The cast matters
    // where char is signed: 0xE9 would be negative and fail the comparison.
    const char c = typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 0x20 ? typed[0] : 0;
    return KeyEvent(uint16_t(code | mods), c);
}

// The reverse of ToKeyEvent for the key and its modifiers: 0x2202 gives Ctrl+C. An unknown code
// gives key 0 with the modifiers kept. Shift+Tab comes out as Tab with Shift, not as Qt's Backtab.
QKeyCombination ToQtKey(uint16_t code) {
    const uint16_t k = code & key::kCodeMask;
    int qt = 0;
    if (k >= key::k0 && k <= key::k0 + 9)
        qt = Qt::Key_0 + (k - key::k0);
    else if (k >= key::kA && k < key::kA + 26)
        qt = Qt::Key_A + (k - key::kA);
    else if (k >= key::kF1 && k < key::kF1 + 24)
        qt = Qt::Key_F1 + (k - key::kF1);
    else
        for (const auto& [ours, theirs] : kNamedQtKeys)
            if (ours == k)
                qt = theirs;
    Qt::KeyboardModifiers mods;
    if (code & key::kShift)
        mods |= Qt::ShiftModifier;
    if (code & key::kMod1)
        mods |= Qt::ControlModifier;
    if (code & key::kMod2)
        mods |= Qt::AltModifier;
    return QKeyCombination(mods, Qt::Key(qt));
}

} // namespace sv
