#include "platform/sv/Application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QPixmap>
#include <QTimer>

#include "platform/sv/QtBridge.h"

namespace sv {

namespace {
Window*& AppWindow() {
    static Window* window = nullptr;
    return window;
}
} // namespace

void Application::Init(int& argc, char** argv) {
    if (!QApplication::instance())
        new QApplication(argc, argv); // lives until the process ends
}

bool Application::IsInitialized() { return QApplication::instance() != nullptr; }

int Application::Execute() { return QApplication::exec(); }

void Application::Quit() { QApplication::quit(); }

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
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Timeout(); });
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
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Call(); });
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
} // namespace clipboard

} // namespace sv
