#include "effects/sheet/sample_pictures.h"

#include <QImage>
#include <cmath>

namespace effects::samples {

using platform::rgb;

static QRgb q(platform::OleColor c) {
    return qRgb(platform::redOf(c), platform::greenOf(c), platform::blueOf(c));
}

platform::PicturePtr bitmap16() {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(q(BitmapMask));
    // A page from (3,1) to (12,14) with a black outline and a folded red corner.
    for (int y = 1; y <= 14; ++y)
        for (int x = 3; x <= 12; ++x) {
            const bool edge = x == 3 || x == 12 || y == 1 || y == 14;
            img.setPixel(x, y, edge ? q(rgb(0, 0, 0)) : q(rgb(255, 255, 255)));
        }
    for (int y = 1; y <= 4; ++y)
        for (int x = 12 - (4 - y); x <= 12; ++x) img.setPixel(x, y, q(rgb(200, 0, 0)));
    // Lines of text: dark blue and a mid grey one that sits just under the light/dark threshold.
    for (int x = 5; x <= 10; ++x) {
        img.setPixel(x, 6, q(rgb(0, 0, 160)));
        img.setPixel(x, 8, q(rgb(0, 0, 160)));
        img.setPixel(x, 10, q(rgb(127, 128, 127)));
        if (x <= 8) img.setPixel(x, 12, q(rgb(0, 120, 0)));
    }
    return platform::Picture::fromBitmap(img);
}

platform::PicturePtr icon16() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double dx = x - 7.5, dy = y - 7.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 7.6) continue;
            QRgb c = r > 6.3 ? qRgb(0, 70, 0) : qRgb(40, 170, 60);
            if (std::hypot(x - 5.0, y - 5.0) < 2.1) c = qRgb(250, 240, 90);
            img.setPixel(x, y, c);
        }
    return platform::Picture::fromIcon(img);
}

}  // namespace effects::samples
