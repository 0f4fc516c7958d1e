// Prints the text on the X clipboard for the journey tests, byte for byte
// in UTF-8, so that a journey can check what the program copied:
//
//   qz_clipboard_text
//
// It shows no window of its own.
#include <cstdio>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        std::fprintf(stderr, "qz_clipboard_text: no clipboard\n");
        return 1;
    }
    const QByteArray text = clipboard->text().toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}
