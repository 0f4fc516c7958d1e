// The end signals reach the window thread through a pipe: a signal handler
// may only do what is safe at any point of any thread (write to a pipe,
// set the signal's action, raise it), and the message loop's notifier turns
// what it wrote into a call on the window thread.
#include "platform/sv/EndSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace sv {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler's end of the pipe and the message loop's end.
int g_endPipe[2] = {-1, -1};
volatile sig_atomic_t g_endRequests = 0;

extern "C" void OnEndSignal(int signal) {
    const int saved = errno;
    const sig_atomic_t before = g_endRequests;
    g_endRequests = before + 1;
    if (before > 0) {
        // The first request was not served: the program ends now, as the
        // signal would have ended it.
        ::signal(signal, SIG_DFL);
        raise(signal);
    }
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_endPipe[1], &number, 1);
    errno = saved;
}

class EndListener : public QObject {
public:
    explicit EndListener(std::function<void(int)> onEnd)
        : QObject(QCoreApplication::instance()), m_onEnd(std::move(onEnd)) {
        auto* notifier = new QSocketNotifier(g_endPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { Take(); });
    }

private:
    void Take() {
        unsigned char numbers[16];
        ssize_t n;
        while ((n = read(g_endPipe[0], numbers, sizeof numbers)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                m_onEnd(numbers[i]);
    }

    std::function<void(int)> m_onEnd;
};

} // namespace

bool CatchEndSignals(std::function<void(int signal)> onEnd) {
    if (QCoreApplication::instance() == nullptr || g_endPipe[0] >= 0 || !onEnd)
        return false;
    if (pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // Lives as long as the application, which owns it.
    new EndListener(std::move(onEnd));
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndSignals)
        sigaddset(&action.sa_mask, signal);
    // Calls the signal interrupts carry on by themselves.
    action.sa_flags = SA_RESTART;
    for (int signal : kEndSignals)
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    return true;
}

} // namespace sv
