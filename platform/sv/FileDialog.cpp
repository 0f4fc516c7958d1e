#include "platform/sv/FileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStringList>
#include <QTreeView>

#include "platform/os/FileName.h"
#include "platform/sv/QtBridge.h"
#include "platform/sv/Window.h"

namespace sv {

namespace {
std::function<String(const FileDialogRequest&)>& Hook() {
    static std::function<String(const FileDialogRequest&)> hook;
    return hook;
}

// Each filter as Qt reads it: its name, then its patterns in brackets.
QStringList FilterList(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& f : filters)
        list << ToQString(f.first) + " (" + ToQString(f.second) + ")";
    return list;
}

// Whether every filter's name states its patterns as a person reads them
// ("Project Files (*.mtp)"): the dialog then shows the names alone, not
// the patterns a second time (which may hold more, the same in capitals).
bool NamesShowPatterns(const std::vector<FileFilter>& filters) {
    for (const FileFilter& f : filters)
        if (f.first.empty() || f.first.back() != ')' || f.first.find('(') == String::npos)
            return false;
    return !filters.empty();
}

// The program's own dialog (the same on every desktop, with the names on
// disk read as the program reads them), its filters shown once, and the
// columns of its file list as wide as what they show.
void Prepare(QFileDialog& dialog, const std::vector<FileFilter>& filters) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails, NamesShowPatterns(filters));
    dialog.setNameFilters(FilterList(filters));
    if (auto* files = dialog.findChild<QTreeView*>("treeView")) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // The name takes what the other columns leave.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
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
    // Given a file's name, the dialog starts in its folder with the file selected.
    QFileDialog dialog(parent ? parent->Widget() : nullptr, ToQString(title), QStringFromFileName(path));
    Prepare(dialog, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (filter < size_t(list.size()))
        dialog.selectNameFilter(list[qsizetype(filter)]);
    if (dialog.exec() != QDialog::Accepted)
        return String();
    const qsizetype at = list.indexOf(dialog.selectedNameFilter());
    if (at >= 0)
        filter = size_t(at);
    return FileNameFromQString(dialog.selectedFiles().value(0));
}

String RunOpenFileDialog(Window* parent, const String& title, const std::vector<FileFilter>& filters) {
    if (Hook())
        return Hook()(FileDialogRequest{parent, title, filters});
    QFileDialog dialog(parent ? parent->Widget() : nullptr, ToQString(title));
    Prepare(dialog, filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return String();
    return FileNameFromQString(dialog.selectedFiles().value(0));
}

} // namespace sv
