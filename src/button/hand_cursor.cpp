#include "button/hand_cursor.h"

#include <QImage>

namespace button {

namespace {
// 'X' black outline, '.' white fill, anything else transparent. Row 0 starts with the
// fingertip at column 5.
const char* const kHand[] = {
    "     XX",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..XXX",
    "    X..X..XXX",
    "    X..X..X..XX",
    "XXX X..X..X..X.X",
    "X..XX........X..X",
    "X...X...........X",
    " X..............X",
    "  X.............X",
    "  X............X",
    "   X...........X",
    "   X..........X",
    "    X.........X",
    "    X........X",
    "     X.......X",
    "     X.......X",
    "     XXXXXXXXX",
};
}  // namespace

HandPlanes handPlanes() {
    QImage shape(32, 32, QImage::Format_MonoLSB);
    QImage mask(32, 32, QImage::Format_MonoLSB);
    // Index 0 is a clear bit, index 1 a set bit, for both planes.
    shape.setColorCount(2);
    shape.setColor(0, qRgb(255, 255, 255));
    shape.setColor(1, qRgb(0, 0, 0));
    mask.setColorCount(2);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    shape.fill(0);
    mask.fill(0);
    int y = 0;
    for (const char* row : kHand) {
        for (int x = 0; row[x] && x < 32; ++x) {
            if (row[x] == 'X') {
                shape.setPixel(x, y, 1);
                mask.setPixel(x, y, 1);
            } else if (row[x] == '.') {
                mask.setPixel(x, y, 1);
            }
        }
        ++y;
    }
    return {QBitmap::fromImage(shape), QBitmap::fromImage(mask)};
}

QCursor handCursor() {
    const HandPlanes p = handPlanes();
    return QCursor(p.shape, p.mask, HandHotX, HandHotY);
}

}  // namespace button
