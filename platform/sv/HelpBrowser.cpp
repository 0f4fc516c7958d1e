/*
 * Puts a Qt text browser inside a top-level window to show local HTML pages. The constructor
 * builds the widgets, and the other methods look the browser up again under Widget(), since no
 * pointer to it is kept. The browser's source URL is the state they share: ShowPage and FollowLink
 * set it, Back steps through its history, and the path and anchor are read out of it.
 */
#include "platform/sv/HelpBrowser.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/sv/QtBridge.h"

namespace sv {

namespace {
QTextBrowser* BrowserOf(QWidget* w) { return w ? w->findChild<QTextBrowser*>() : nullptr; }

// Escape and Ctrl+W close the help window: without a window manager it has
// no title bar and so no other way to be closed.
class CloseKeys : public QObject {
public:
    CloseKeys(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            // The keypad flag is dropped so that it cannot spoil the exact comparisons below;
            // other extra modifiers still do, so Ctrl+Shift+W passes through.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Escape && mods == Qt::NoModifier) ||
                (key->key() == Qt::Key_W && mods == Qt::ControlModifier)) {
                m_window->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QWidget* m_window;
};
} // namespace

HelpBrowser::HelpBrowser(Window* parent) : Window(parent, 0) {
    auto* w = new Bridge<QWidget>(this, false, parent ? parent->Widget() : nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(w);
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(true);
    layout->addWidget(browser);
    auto* keys = new CloseKeys(w); // the window owns it
    // Key events go to the widget with the focus, so the one filter watches the window, the
    // browser and its viewport.
    w->installEventFilter(keys);
    browser->installEventFilter(keys);
    browser->viewport()->installEventFilter(keys);
    w->resize(640, 520);
    AttachWidget(w, false);
    // The window's title follows the page shown.
    QObject::connect(browser, &QTextBrowser::sourceChanged, w,
                     [w, browser] { w->setWindowTitle(browser->documentTitle()); });
}

HelpBrowser::~HelpBrowser() = default;

bool HelpBrowser::ShowPage(const String& path, const String& anchor) {
    QTextBrowser* b = BrowserOf(Widget());
    if (!b)
        return false;
    const QFileInfo info(QStringFromFileName(path));
    // Checked before the source is touched, so a failed call leaves the current page and the
    // history as they were.
    if (!info.isFile() || !info.isReadable())
        return false;
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (!anchor.empty())
        url.setFragment(ToQString(anchor));
    b->setSource(url);
    Widget()->show();
    Widget()->raise();
    Widget()->activateWindow();
    return true;
}

String HelpBrowser::GetPagePath() const {
    QTextBrowser* b = BrowserOf(Widget());
    return b ? FileNameFromQString(b->source().toLocalFile()) : String();
}

String HelpBrowser::GetAnchor() const {
    QTextBrowser* b = BrowserOf(Widget());
    return b ? FromQString(b->source().fragment()) : String();
}

String HelpBrowser::GetPageTitle() const {
    QTextBrowser* b = BrowserOf(Widget());
    return b ? FromQString(b->documentTitle()) : String();
}

void HelpBrowser::FollowLink(const String& link) {
    // The link resolves against the current URL: from /help/a.html, "b.html#x" leads to
    // /help/b.html at x, while "#x" stays on a.html.
    if (QTextBrowser* b = BrowserOf(Widget()))
        b->setSource(b->source().resolved(QUrl(ToQString(link))));
}

void HelpBrowser::Back() {
    if (QTextBrowser* b = BrowserOf(Widget()))
        b->backward();
}

} // namespace sv
