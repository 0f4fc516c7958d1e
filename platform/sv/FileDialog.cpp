#include "platform/sv/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/sv/QtBridge.h"
#include "platform/sv/Window.h"

namespace sv {

namespace {
std::function<String(const FileDialogRequest&)>& Hook() {
    static std::function<String(const FileDialogRequest&)> hook;
    return hook;
}
} // namespace

void SetFileDialogHook(std::function<String(const FileDialogRequest&)> hook) { Hook() = std::move(hook); }

String RunOpenFileDialog(Window* parent, const String& title, const std::vector<FileFilter>& filters) {
    if (Hook())
        return Hook()(FileDialogRequest{parent, title, filters});
    QStringList list;
    for (const FileFilter& f : filters)
        list << ToQString(f.first) + " (" + ToQString(f.second) + ")";
    const QString chosen = QFileDialog::getOpenFileName(parent ? parent->Widget() : nullptr, ToQString(title),
                                                        QString(), list.join(";;"));
    return FromQString(chosen);
}

} // namespace sv
