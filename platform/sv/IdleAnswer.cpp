// The journeys' idle signal: SIGUSR1 asks whether the program has caught up
// with the keys and clicks sent to it; the answer is a line in a file.
//
// A round of the answer: on X, a property of a window of our own is changed
// and the round waits for the change to come back as an event, which the
// window system sends after every event it sent before (keys, clicks,
// exposures, keyboard focus). Then a zero timer looks again and again until
// the message loop ran from one look to the next without handling anything
// else, and got as far as waiting for more: zero timers run only when
// nothing more urgent waits (input, posted events, due timers), and long
// work that lets events through between its steps never waits. If any event was handled in the round, what it did
// may have asked the window system for more (a window shown is exposed,
// then given the keyboard), so another round follows; a round that handled
// none answers.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractNativeEventFilter>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <xcb/xcb.h>

#include "platform/sv/IdleAnswer.h"

namespace sv {

namespace {

// The signal handler's end of the pipe and the message loop's end.
int g_requestPipe[2] = {-1, -1};

extern "C" void OnIdleRequest(int) {
    const int saved = errno;
    const char request = 1;
    // A full pipe already holds requests enough to wake the loop.
    [[maybe_unused]] const ssize_t written = write(g_requestPipe[1], &request, 1);
    errno = saved;
}

class IdleAnswer : public QObject, public QAbstractNativeEventFilter {
public:
    explicit IdleAnswer(std::string file) : m_file(std::move(file)) {
        m_notifier = new QSocketNotifier(g_requestPipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { TakeRequests(); });
        m_look = new QTimer(this);
        m_look->setSingleShot(true);
        m_look->setInterval(0);
        connect(m_look, &QTimer::timeout, this, [this] { Look(); });
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { m_waited = true; });
        QApplication::instance()->installEventFilter(this);
        QApplication::instance()->installNativeEventFilter(this);
        MakeMarkerWindow();
    }

    // Counts the events handled, but for the looks of the rounds.
    bool eventFilter(QObject* receiver, QEvent*) override {
        if (receiver != m_look)
            ++m_events;
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (m_window == XCB_WINDOW_NONE || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window != m_window || change->atom != m_marker)
            return false;
        if (m_awaitingMarker) {
            m_awaitingMarker = false;
            StartLooking();
        }
        return true;
    }

private:
    void MakeMarkerWindow() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr)
            return; // no window system to ask: the loop's emptiness answers alone
        m_x = x11->connection();
        static constexpr char kName[] = "_QZ_IDLE_MARKER";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, uint16_t(std::strlen(kName)), kName), nullptr);
        if (atom == nullptr)
            return;
        m_marker = atom->atom;
        free(atom);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data;
        if (screen == nullptr)
            return;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        const xcb_window_t window = xcb_generate_id(m_x);
        xcb_create_window(m_x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_x);
        m_window = window;
    }

    void TakeRequests() {
        char buffer[64];
        ssize_t n;
        while ((n = read(g_requestPipe[0], buffer, sizeof buffer)) > 0)
            m_requests += int(n);
        if (!m_inRound && m_requests > 0)
            StartRound();
    }

    void StartRound() {
        m_inRound = true;
        m_eventsAtStart = m_events;
        if (m_window == XCB_WINDOW_NONE) {
            StartLooking();
            return;
        }
        m_awaitingMarker = true;
        const uint32_t value = ++m_rounds;
        xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, m_window, m_marker, XCB_ATOM_CARDINAL, 32, 1, &value);
        xcb_flush(m_x);
    }

    void StartLooking() {
        m_eventsAtLook = m_events;
        m_waited = false;
        m_look->start();
    }

    void Look() {
        if (m_events != m_eventsAtLook || !m_waited) {
            StartLooking(); // the loop was busy since the last look
            return;
        }
        if (m_events != m_eventsAtStart) {
            StartRound(); // the round handled events: their effects may follow
            return;
        }
        m_inRound = false;
        std::ofstream(m_file, std::ios::app) << "idle\n";
        if (--m_requests > 0)
            StartRound();
    }

    std::string m_file;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_look = nullptr;
    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_marker = XCB_ATOM_NONE;
    uint64_t m_events = 0;
    uint64_t m_eventsAtStart = 0;
    uint64_t m_eventsAtLook = 0;
    uint32_t m_rounds = 0;
    int m_requests = 0;
    bool m_inRound = false;
    bool m_awaitingMarker = false;
    // Whether the message loop came to wait for more since the last look.
    bool m_waited = false;
};

} // namespace

bool AnswerIdleRequests(const std::string& file) {
    if (QApplication::instance() == nullptr || g_requestPipe[0] >= 0)
        return false;
    if (pipe2(g_requestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnIdleRequest;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts carry on by themselves.
    action.sa_flags = SA_RESTART;
    auto* answer = new IdleAnswer(file); // lives as long as the application
    if (sigaction(SIGUSR1, &action, nullptr) != 0) {
        delete answer;
        return false;
    }
    return true;
}

} // namespace sv
