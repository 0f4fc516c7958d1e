// Takes a picture of the whole X screen for the journey tests:
//
//   qz_screen_grab <picture.png>
//
// It writes the picture and prints "colours: N", the number of distinct
// colours, so that a journey can tell a blank screen from a drawn one.
// It shows no window of its own.
#include <cstdio>
#include <unordered_set>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qz_screen_grab <picture.png>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "qz_screen_grab: no screen\n");
        return 1;
    }
    const QImage image = screen->grabWindow(0).toImage();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "qz_screen_grab: could not write %s\n", argv[1]);
        return 1;
    }
    std::unordered_set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    std::printf("colours: %zu\n", colours.size());
    return 0;
}
