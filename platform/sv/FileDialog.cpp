#include "platform/sv/FileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "platform/os/FileName.h"
#include "platform/sv/QtBridge.h"
#include "platform/sv/Window.h"

namespace sv {

namespace {
std::function<String(const FileDialogRequest&)>& Hook() {
    static std::function<String(const FileDialogRequest&)> hook;
    return hook;
}

QStringList FilterList(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& f : filters)
        list << ToQString(f.first) + " (" + ToQString(f.second) + ")";
    return list;
}
} // namespace

String FileNameFromQString(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return os::ProgramFileName(std::string_view(native.constData(), size_t(native.size())));
}

QString QStringFromFileName(const String& path) { return QFile::decodeName(QByteArray::fromStdString(os::NativeFileName(path))); }

void SetFileDialogHook(std::function<String(const FileDialogRequest&)> hook) { Hook() = std::move(hook); }

String RunSaveFileDialog(Window* parent, const String& title, const String& path,
                         const std::vector<FileFilter>& filters, size_t& filter) {
    if (Hook())
        return Hook()(FileDialogRequest{parent, title, filters, true});
    const QStringList list = FilterList(filters);
    QString selected = filter < size_t(list.size()) ? list[qsizetype(filter)] : QString();
    const QString chosen = QFileDialog::getSaveFileName(parent ? parent->Widget() : nullptr, ToQString(title),
                                                        QStringFromFileName(path), list.join(";;"), &selected);
    const qsizetype at = list.indexOf(selected);
    if (at >= 0)
        filter = size_t(at);
    return FileNameFromQString(chosen);
}

String RunOpenFileDialog(Window* parent, const String& title, const std::vector<FileFilter>& filters) {
    if (Hook())
        return Hook()(FileDialogRequest{parent, title, filters});
    const QStringList list = FilterList(filters);
    const QString chosen = QFileDialog::getOpenFileName(parent ? parent->Widget() : nullptr, ToQString(title),
                                                        QString(), list.join(";;"));
    return FileNameFromQString(chosen);
}

} // namespace sv
