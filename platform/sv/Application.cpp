#include "platform/sv/Application.h"

#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QPixmap>
#include <QTimer>

#include "platform/sv/Look.h"
#include "platform/sv/QtBridge.h"

namespace sv {

namespace {
Window*& AppWindow() {
    static Window* window = nullptr;
    return window;
}

// Every dialog (the program's own, message boxes, file and print dialogs)
// takes the keyboard as it shows and gives it back to the window below it
// as it hides: the parent's window, else the application window. Without
// a window manager nothing else would. A dialog that shows and hides
// quickly (a short progress dialog) may hide before the X server's word
// that it has the keyboard arrives: Qt then still names the window below
// as the active one while the server has already moved the keyboard to
// the dialog, and let it fall to the root as the dialog went. So the
// keyboard is given back unless another window of the program took it.
class DialogKeyboard : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog == nullptr || !dialog->isWindow())
            return false;
        if (e->type() == QEvent::Show) {
            BringToFront(dialog);
        } else {
            QWidget* back = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
            if (back == nullptr || !back->isVisible()) {
                Window* app = AppWindow();
                back = app != nullptr && app->Widget() != nullptr ? app->Widget()->window() : nullptr;
            }
            QWidget* active = QApplication::activeWindow();
            const bool ours = active == dialog || active == nullptr || active == back;
            if (ours && back != nullptr && back != dialog && back->isVisible())
                back->activateWindow();
        }
        return false;
    }
};

Application::HelpHandler& TheHelpHandler() {
    static Application::HelpHandler handler;
    return handler;
}

// Sees every key of the application: F1 without modifiers asks for help.
class HelpKeyFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A key goes to the widget with the focus; before that, to the
        // system window that holds it.
        auto* widget = qobject_cast<QWidget*>(receiver);
        return Application::RequestHelp(widget ? OwnerOf(widget) : nullptr);
    }
};

// The last guard of the event loop: a failure that a handler let through
// (one not run through Shielded) ends the event it came with, not the
// program.
class ShieldedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override {
        try {
            return QApplication::notify(receiver, e);
        } catch (const std::bad_alloc& failure) {
            ReportFailure(failure);
            return false;
        }
    }
};
} // namespace

void BringToFront(QWidget* window) {
    if (window == nullptr)
        return;
    // The offscreen platform of the tests stacks no windows (and says so
    // at each raise).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
}

void Application::SetHelpHdl(HelpHandler handler) {
    static HelpKeyFilter* filter = nullptr;
    if (!filter && QApplication::instance()) {
        filter = new HelpKeyFilter; // lives as long as the application
        QApplication::instance()->installEventFilter(filter);
    }
    TheHelpHandler() = std::move(handler);
}

void Application::ShowHelp(int32_t helpId) {
    if (TheHelpHandler())
        TheHelpHandler()(helpId);
}

bool Application::RequestHelp(Window* from) {
    Window* target = from ? from : Window::GetFocusWindow();
    if (!target)
        if (QWidget* active = QApplication::activeWindow())
            target = OwnerOf(active);
    if (!target)
        target = AppWindow();
    if (!target)
        return false;
    target->RequestHelp();
    return true;
}

void Application::Init(int& argc, char** argv) {
    if (QApplication::instance())
        return;
    new ShieldedApplication(argc, argv); // lives until the process ends
    QApplication::instance()->installEventFilter(new DialogKeyboard); // lives as long
    QApplication::setStyle(MakeLook()); // the application owns its style
    // Disabled captions in a mid grey that reads on the light grey of the
    // program's dialogs, where the style's own grey vanished.
    QPalette palette = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    QApplication::setPalette(palette);
}

bool Application::IsInitialized() { return QApplication::instance() != nullptr; }

int Application::Execute() { return QApplication::exec(); }

namespace {
bool& Quitting() {
    static bool quitting = false;
    return quitting;
}
} // namespace

void Application::Quit() {
    // Qt closes the top-level windows in the call, before the loop ends.
    const bool before = Quitting();
    Quitting() = true;
    QApplication::quit();
    Quitting() = before;
}

bool Application::IsQuitting() { return Quitting(); }

void Application::EndLoops(int code) { QCoreApplication::exit(code); }

void Application::Reschedule() { QApplication::processEvents(QEventLoop::AllEvents); }

void Application::Beep() { QApplication::beep(); }

Window* Application::GetAppWindow() { return AppWindow(); }

void Application::SetAppWindow(Window* window) { AppWindow() = window; }

Size Application::GetScreenSize() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {800, 600};
    const QRect r = s->availableGeometry();
    return {r.width(), r.height()};
}

Bitmap Application::GrabScreen() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return Bitmap();
    const QPixmap shot = s->grabWindow(0);
    return shot.isNull() ? Bitmap() : Bitmap::FromImage(shot.toImage());
}

Timer::Timer() = default;
Timer::~Timer() = default;

void Timer::SetTimeout(uint32_t ms) { m_timeout = ms; }

void Timer::Start() {
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setSingleShot(true);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Shielded([this] { Timeout(); }); });
    }
    m_active = true;
    m_timer->start(int(m_timeout));
}

void Timer::Stop() {
    m_active = false;
    if (m_timer)
        m_timer->stop();
}

void Timer::Timeout() {
    m_active = false;
    if (m_timer)
        m_timer->stop();
    if (m_handler)
        m_handler();
}

Idle::Idle() = default;
Idle::~Idle() = default;

void Idle::Start() {
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setInterval(0); // a zero timer runs when the loop has nothing else
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Shielded([this] { Call(); }); });
    }
    m_timer->start();
}

void Idle::Stop() {
    if (m_timer)
        m_timer->stop();
}

bool Idle::IsActive() const { return m_timer && m_timer->isActive(); }

void Idle::Call() {
    if (m_handler)
        m_handler();
}

namespace clipboard {
void CopyString(const String& text) { QGuiApplication::clipboard()->setText(ToQString(text)); }
String PasteString() { return FromQString(QGuiApplication::clipboard()->text()); }
bool HasString() { return !QGuiApplication::clipboard()->text().isEmpty(); }

namespace {
std::function<void()>& ChangeHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void SetChangeHdl(std::function<void()> handler) {
    static bool connected = false;
    ChangeHandler() = std::move(handler);
    if (connected || !ChangeHandler())
        return;
    connected = true;
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] {
        if (ChangeHandler())
            Shielded([] { ChangeHandler()(); });
    });
}
} // namespace clipboard

} // namespace sv
