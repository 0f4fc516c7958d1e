#include "platform/sv/HelpBrowser.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/sv/QtBridge.h"

namespace sv {

namespace {
QTextBrowser* BrowserOf(QWidget* w) { return w ? w->findChild<QTextBrowser*>() : nullptr; }
} // namespace

HelpBrowser::HelpBrowser(Window* parent) : Window(parent, 0) {
    auto* w = new Bridge<QWidget>(this, false, parent ? parent->Widget() : nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(w);
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(true);
    layout->addWidget(browser);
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
    if (QTextBrowser* b = BrowserOf(Widget()))
        b->setSource(b->source().resolved(QUrl(ToQString(link))));
}

void HelpBrowser::Back() {
    if (QTextBrowser* b = BrowserOf(Widget()))
        b->backward();
}

} // namespace sv
