// A build step of the Qt program: unpacks one size of the program's icon,
// rendered as a PNG, into the raw premultiplied ARGB32 pixels that the
// program hands to the toolkit at start-up, so that start-up decodes no image
// and looks for no image format plugin.
//   icon_pixels SIZE IN.png OUT.argb
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: icon_pixels SIZE IN.png OUT.argb\n", stderr);
        return EXIT_FAILURE;
    }
    const int size = std::atoi(argv[1]);
    const QImage image = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.width() != size || image.height() != size) {
        std::fprintf(stderr, "icon_pixels: %s is %dx%d, not %dx%d\n", argv[2], image.width(), image.height(), size, size);
        return EXIT_FAILURE;
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly))
        return EXIT_FAILURE;
    for (int y = 0; y < size; ++y) {
        if (out.write(reinterpret_cast<const char*>(image.constScanLine(y)), size * 4) != size * 4)
            return EXIT_FAILURE;
    }
    return out.flush() ? EXIT_SUCCESS : EXIT_FAILURE;
}
