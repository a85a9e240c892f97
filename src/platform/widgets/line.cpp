/*
 * Keeps a straight line's two end points, in twips, and turns them into a widget's geometry and
 * painting. Changing an end point or the width goes through place(), which recomputes the bounding
 * box, while colour and style only ask for a repaint. paintEvent() converts the same end points
 * again, relative to the box, so both must round alike. Setters signal only when the stored value
 * differs afterwards.
 */
#include "platform/widgets/line.h"

#include "platform/host/units.h"
#include "platform/widgets/widgets.h"

#include <QPainter>

namespace platform {

Line::Line(QWidget* parent) : Control(parent) {
    registerWidgetClasses();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    place();
}

// The QPointer turns null if the line is destroyed during place(), so it is tested before X1() is
// read or anything is emitted.
void Line::setX1(int v) {
    const auto was = X1();
    const QPointer<Line> self(this);
    x1_ = v;
    place();
    if (self && X1() != was) emit x1Changed(X1());
}
void Line::setY1(int v) {
    const auto was = Y1();
    const QPointer<Line> self(this);
    y1_ = v;
    place();
    if (self && Y1() != was) emit y1Changed(Y1());
}
void Line::setX2(int v) {
    const auto was = X2();
    const QPointer<Line> self(this);
    x2_ = v;
    place();
    if (self && X2() != was) emit x2Changed(X2());
}
void Line::setY2(int v) {
    const auto was = Y2();
    const QPointer<Line> self(this);
    y2_ = v;
    place();
    if (self && Y2() != was) emit y2Changed(Y2());
}

void Line::setBorderColor(quint32 c) {
    const auto was = BorderColor();
    const QPointer<Line> self(this);
    borderColor_ = c;
    update();
    if (self && BorderColor() != was) emit borderColorChanged(BorderColor());
}

void Line::setBorderWidth(int w) {
    const auto was = BorderWidth();
    const QPointer<Line> self(this);
    // Zero and negative widths are stored as 1, so the box is never empty, even when both end
    // points coincide.
    borderWidth_ = std::max(1, w);
    place();
    if (self && BorderWidth() != was) emit borderWidthChanged(BorderWidth());
}

void Line::setBorderStyle(int s) {
    const auto was = BorderStyle();
    const QPointer<Line> self(this);
    borderStyle_ = s;
    update();
    if (self && BorderStyle() != was) emit borderStyleChanged(BorderStyle());
}

// The bounding box of the pixels the line sets: both end points included, BorderWidth pixels thick.
void Line::place() {
    const int px1 = units::twipsToPixels(x1_), py1 = units::twipsToPixels(y1_);
    const int px2 = units::twipsToPixels(x2_), py2 = units::twipsToPixels(y2_);
    const int w = borderWidth_;
    // The end points may come in either order, hence the minimum and the absolute difference.
    setGeometry(std::min(px1, px2), std::min(py1, py2), std::abs(px2 - px1) + w, std::abs(py2 - py1) + w);
    update();
    notifyGeometry();
}

void Line::paintEvent(QPaintEvent*) {
    if (borderStyle_ == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour = toQColor(borderColor_);
    const int px1 = units::twipsToPixels(x1_) - x(), py1 = units::twipsToPixels(y1_) - y();
    const int px2 = units::twipsToPixels(x2_) - x(), py2 = units::twipsToPixels(y2_) - y();
    const int w = borderWidth_;
    const bool solid = borderStyle_ == 1 || borderStyle_ == 6 || w > 1;
    // QRect includes both corner points, hence the - 1: from pixel 10 to 20 at width 3 it fills 10
    // to 22, the 13 pixels place() allowed.
    if (solid && (py1 == py2 || px1 == px2)) {
        // Straight lines as exact pixel runs: the painter's wide pens would centre on the line.
        p.fillRect(QRect(QPoint(std::min(px1, px2), std::min(py1, py2)), QPoint(std::max(px1, px2) + w - 1, std::max(py1, py2) + w - 1)), colour);
        return;
    }
    QPen pen(colour);
    pen.setWidth(w == 1 ? 0 : w);
    pen.setCapStyle(Qt::SquareCap);
    switch (borderStyle_) {
        case 2: pen.setStyle(Qt::DashLine); break;
        case 3: pen.setStyle(Qt::DotLine); break;
        case 4: pen.setStyle(Qt::DashDotLine); break;
        case 5: pen.setStyle(Qt::DashDotDotLine); break;
        // Styles 1 and 6 land here, as does any unlisted number, since setBorderStyle() stores
        // what it is given.
        default: pen.setStyle(Qt::SolidLine); break;
    }
    p.setPen(pen);
    const int off = w / 2;   // keeps a wide pen inside the box
    p.drawLine(px1 + off, py1 + off, px2 + off, py2 + off);
}

}  // namespace platform
