#pragma once
// The button's pointer: a pointing hand, 32 x 32 monochrome, hot spot at the fingertip (5, 0).
#include <QBitmap>
#include <QCursor>

namespace button {

constexpr int HandHotX = 5;
constexpr int HandHotY = 0;

// The two planes of the cursor: `shape` black where set, `mask` opaque where set (white where
// the mask is set and the shape is not).
struct HandPlanes {
    QBitmap shape;
    QBitmap mask;
};
HandPlanes handPlanes();
QCursor handCursor();

}  // namespace button
