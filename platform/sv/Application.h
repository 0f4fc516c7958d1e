#pragma once
// The application: the one Qt application object, the message loop, idle
// handlers, timers, the clipboard and the application window.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/sv/Bitmap.h"
#include "platform/sv/Types.h"

class QTimer;

namespace sv {

class Window;

class Application {
public:
    // Makes the Qt application once (argv must live as long as the process).
    static void Init(int& argc, char** argv);
    static bool IsInitialized();
    // Runs the message loop until Quit.
    static int Execute();
    static void Quit();
    // True while Quit closes the top-level windows (Qt closes each as the
    // application ends): a window asked to close then is not asked by the
    // user, and does not ask again.
    static bool IsQuitting();
    // Ends every message loop that runs, the main one and those of modal
    // dialogs, and makes any started after end at once, without asking any
    // window; Execute answers `code`. For the end of the program.
    static void EndLoops(int code);
    // Lets the message loop handle everything pending, then returns.
    static void Reschedule();
    static void Beep();
    // The window that message boxes without parent and dialogs belong to.
    static Window* GetAppWindow();
    static void SetAppWindow(Window* window);
    // Screen size (the work area of the primary screen).
    static Size GetScreenSize();
    // What the primary screen shows now (empty where the platform cannot say).
    static Bitmap GrabScreen();

    // Help: the handler shows the page of a help id (Window::kNoHelpId for
    // the contents). Once one is set, F1 asks the window that has the focus
    // (else the active window) for help (Window::RequestHelp).
    using HelpHandler = std::function<void(int32_t helpId)>;
    static void SetHelpHdl(HelpHandler handler);
    static void ShowHelp(int32_t helpId);
    // Asks a window for help as F1 does: `from`, else the window that has
    // the focus, else the active one, else the application window; false
    // when there is none.
    static bool RequestHelp(Window* from = nullptr);
};

// A one-shot timer: after Start it calls Timeout once, after the time-out.
class Timer {
public:
    Timer();
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetTimeout(uint32_t ms);
    uint32_t GetTimeout() const { return m_timeout; }
    void SetTimeoutHdl(std::function<void()> fn) { m_handler = std::move(fn); }
    // Starts again from the beginning when it runs.
    void Start();
    void Stop();
    bool IsActive() const { return m_active; }
    // The time-out: runs the handler. Tests call it to stand for the time passing.
    virtual void Timeout();

private:
    std::unique_ptr<QTimer> m_timer;
    uint32_t m_timeout = 0;
    bool m_active = false;
    std::function<void()> m_handler;
};

// An idle handler: called again and again from the message loop while it is
// active and the loop has nothing else to do.
class Idle {
public:
    Idle();
    virtual ~Idle();
    Idle(const Idle&) = delete;
    Idle& operator=(const Idle&) = delete;
    void SetIdleHdl(std::function<void()> fn) { m_handler = std::move(fn); }
    void Start();
    void Stop();
    bool IsActive() const;
    virtual void Call();

private:
    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_handler;
};

namespace clipboard {
void CopyString(const String& text);
String PasteString();
bool HasString();
// Called, in the window's thread, whenever the clipboard's content changes
// (from this program or another); an empty function stops the calls.
void SetChangeHdl(std::function<void()> handler);
} // namespace clipboard

} // namespace sv
