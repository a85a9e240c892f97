/*
 * Produces the 32 by 32 pixel widget icons, most of them drawn with QPainter on a transparent
 * pixmap. designerIcon() is the way in and passes the wanted kind to paint(), which composes each
 * picture from shared helpers for bevelled boxes, short texts and arrows. The navigator and the
 * button use bitmaps from Qt resources instead, loaded and masked by picture(). Nothing is cached,
 * so each call paints anew, and as pixmaps are involved a GUI application object must exist first.
 */
#include "icons.h"

#include <QBitmap>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// Resources of a static library are registered by hand.
static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace tavrion_designer {

namespace {

// Many coordinates below are fixed numbers chosen for 32, so changing this alone would distort the
// drawings.
constexpr int Size = 32;
const QColor Face(0xC0, 0xC0, 0xC0), Shadow(0x80, 0x80, 0x80), Dark(0x20, 0x20, 0x20), Ink(0x00, 0x00, 0x80);

// A 16-pixel toolbar picture, its background (the corner's colour) left out, doubled.
QPixmap picture(const QString& resource) {
    const QImage img(resource);
    // A missing resource gives a null pixmap, from which designerIcon() makes a null icon.
    if (img.isNull()) return {};
    QPixmap pm = QPixmap::fromImage(img);
    // Every pixel that equals the top left one turns transparent, even inside the picture.
    // MaskInColor marks those pixels, and QBitmap::fromImage inverts the marks; MaskOutColor would
    // keep the background and drop the drawing.
    pm.setMask(QBitmap::fromImage(img.createMaskFromColor(img.pixel(0, 0), Qt::MaskInColor)));
    // Fast transformation turns each pixel of a 16 by 16 bitmap into a sharp 2 by 2 block, where
    // smoothing would blur it. A 16 by 15 bitmap becomes 32 by 30, keeping its proportions.
    return pm.scaled(Size, Size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

// Light falls from the top left: a raised box has white upper and left edges and dark lower and
// right ones, and a sunken box is white inside with a grey upper left edge. It leaves its last pen
// set, so callers choose their own before drawing on.
void bevel(QPainter& p, const QRect& r, bool sunken) {
    p.fillRect(r, sunken ? Qt::white : Face);
    p.setPen(sunken ? Shadow : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sunken ? Qt::white : Dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void text(QPainter& p, const QRect& r, const QString& s, int pixelSize, Qt::Alignment a = Qt::AlignCenter) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the letters fitting their boxes whatever the screen's resolution.
    f.setPixelSize(pixelSize);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Ink);
    p.drawText(r, int(a), s);
}

// Four arrows |< < > >| across a bar, as the data control draws them.
void arrows(QPainter& p, const QRect& bar) {
    p.setPen(Qt::NoPen);
    p.setBrush(Dark);
    // For the data control's bar, 15 high from y 8, cy is 15 and h is 5. The left tips then lie at
    // x 3 and 9 and the right ones at 21 and 27, each arrow 5 pixels long and reaching 5 up and
    // down.
    const int cy = bar.center().y(), h = bar.height() / 2 - 2;
    auto tri = [&](int x, bool left) {
        QPainterPath t;
        t.moveTo(x, cy);
        t.lineTo(left ? x + h : x - h, cy - h);
        t.lineTo(left ? x + h : x - h, cy + h);
        t.closeSubpath();
        p.drawPath(t);
    };
    tri(bar.left() + 3, true);
    p.drawRect(bar.left() + 2, cy - h, 1, 2 * h);
    tri(bar.left() + 4 + h, true);
    tri(bar.right() - 4 - h, false);
    tri(bar.right() - 3, false);
    p.drawRect(bar.right() - 3, cy - h, 1, 2 * h);
}

QPixmap paint(Icon which) {
    if (which == Icon::Navigator) return picture(QStringLiteral(":/navigator/avanti.bmp"));
    if (which == Icon::Button) {
        // The star is in this library's own resources, which have to be registered before
        // picture() can find it. Repeating the call does no harm.
        initIconResources();
        QPixmap pm(Size, Size);
        // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        bevel(p, QRect(0, 4, Size - 1, Size - 9), false);
        // picture() returns the star doubled to 32 pixels; the target rectangle brings it back to
        // 16 so that it fits on the button face.
        p.drawPixmap(QRect(8, 8, 16, 16), picture(QStringLiteral(":/tavrion-designer/star.bmp")));
        return pm;
    }
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    switch (which) {
    case Icon::Form:
        bevel(p, QRect(1, 1, Size - 3, Size - 3), false);
        p.fillRect(QRect(2, 2, Size - 5, 7), Ink);
        break;
    case Icon::Data:
        bevel(p, QRect(0, 8, Size - 1, 15), false);
        arrows(p, QRect(0, 8, Size - 1, 15));
        break;
    case Icon::TextBox:
    case Icon::MaskEdit:
    case Icon::DateEdit:
        bevel(p, QRect(0, 7, Size - 1, 17), true);
        text(p, QRect(2, 7, Size - 4, 17),
             which == Icon::TextBox ? QStringLiteral("ab") : which == Icon::MaskEdit ? QStringLiteral("#-#") : QStringLiteral("31"),
             11, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case Icon::Label:
        text(p, QRect(0, 0, Size, Size), QStringLiteral("A"), 24);
        break;
    case Icon::CheckBox:
    case Icon::Check3D:
        // The raised plate goes first, as its fill would cover the check box.
        if (which == Icon::Check3D) bevel(p, QRect(4, 4, 24, 24), false);
        bevel(p, QRect(8, 8, 15, 15), true);
        p.setPen(QPen(Dark, 2));
        p.drawPolyline(QPolygon({QPoint(11, 15), QPoint(14, 19), QPoint(20, 11)}));
        break;
    case Icon::Option3D:
        bevel(p, QRect(4, 4, 24, 24), false);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Shadow);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9, 9, 14, 14));
        p.setBrush(Dark);
        p.drawEllipse(QRectF(13, 13, 6, 6));
        break;
    case Icon::ComboBox:
        bevel(p, QRect(0, 7, Size - 1, 17), true);
        // The drop-down button covers x 19 to 29 and y 9 to 21, inside the field's border at x 30
        // and y 7 and 23.
        bevel(p, QRect(Size - 13, 9, 11, 13), false);
        p.setPen(Qt::NoPen);
        p.setBrush(Dark);
        p.drawPolygon(QPolygon({QPoint(Size - 11, 13), QPoint(Size - 5, 13), QPoint(Size - 8, 17)}));
        break;
    case Icon::DataGrid:
        p.fillRect(QRect(1, 3, Size - 2, Size - 6), Qt::white);
        p.fillRect(QRect(1, 3, Size - 2, 6), Face);
        p.setPen(Shadow);
        // An outline drawn with a pen is one pixel larger than its rectangle each way, hence 29 by
        // 25 here to frame the 30 by 26 fill.
        p.drawRect(QRect(1, 3, Size - 3, Size - 7));
        // Rows fall at y 9, 15, 21 and 27, the first closing the grey header; columns fall at x 11
        // and 21.
        for (int y = 9; y < Size - 4; y += 6) p.drawLine(1, y, Size - 2, y);
        for (int x = 11; x < Size - 2; x += 10) p.drawLine(x, 3, x, Size - 4);
        break;
    case Icon::ListBox:
        bevel(p, QRect(2, 2, Size - 5, Size - 5), true);
        p.fillRect(QRect(4, 10, Size - 9, 6), Ink);
        // The second entry, at y 12, is white because it lies on the selection bar, which covers y
        // 10 to 15.
        for (int y : {6, 12, 18, 24}) p.fillRect(QRect(6, y, Size - 14, 2), y == 12 ? QColor(Qt::white) : Dark);
        break;
    case Icon::OptionButton:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Shadow);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(8.5, 8.5, 15, 15));
        p.setBrush(Dark);
        p.drawEllipse(QRectF(13, 13, 6, 6));
        break;
    case Icon::CommandButton:
        bevel(p, QRect(1, 7, Size - 3, 17), false);
        text(p, QRect(1, 7, Size - 3, 17), QStringLiteral("OK"), 10);
        break;
    case Icon::Frame:
    case Icon::Panel3D: {
        const QRect r(2, 5, Size - 5, Size - 9);
        if (which == Icon::Panel3D) {
            bevel(p, r, false);
            bevel(p, r.adjusted(3, 3, -3, -3), true);
            // A sunken bevel fills its inside with white; this restores the grey and leaves just
            // the one-pixel edge.
            p.fillRect(r.adjusted(4, 4, -4, -4), Face);
            break;
        }
        p.setPen(Shadow);
        p.drawRect(r.adjusted(0, 4, 0, 0));
        p.setPen(Qt::white);
        // The same outline one pixel down and to the right, in white over grey, makes the border
        // look engraved.
        p.drawRect(r.adjusted(1, 5, 1, 1));
        text(p, QRect(5, 2, 16, 11), QStringLiteral("ab"), 9, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    case Icon::Line:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Dark, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, Size - 6), QPointF(Size - 6, 5));
        break;
    case Icon::Image: {
        bevel(p, QRect(2, 4, Size - 5, Size - 9), true);
        p.fillRect(QRect(4, 6, Size - 9, Size - 13), QColor(0x80, 0xC0, 0xFF));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x80, 0x20));
        // The base at y 25 is the lower edge of pixel row 24, where the blue fill ends, so the
        // green stays within the picture.
        p.drawPolygon(QPolygon({QPoint(4, Size - 7), QPoint(13, 12), QPoint(19, 19), QPoint(22, 16), QPoint(Size - 5, Size - 7)}));
        p.setBrush(QColor(0xFF, 0xD0, 0x00));
        p.drawEllipse(QRectF(20, 8, 5, 5));
        break;
    }
    case Icon::DropDownList:
        bevel(p, QRect(0, 7, Size - 1, 17), true);
        // The filled text area is what tells this icon from the combo box's.
        p.fillRect(QRect(2, 9, Size - 16, 13), Ink);
        bevel(p, QRect(Size - 13, 9, 11, 13), false);
        p.setPen(Qt::NoPen);
        p.setBrush(Dark);
        p.drawPolygon(QPolygon({QPoint(Size - 11, 13), QPoint(Size - 5, 13), QPoint(Size - 8, 17)}));
        break;
    case Icon::ClickLabel: {
        // Sets up its own font because text() offers neither underlining nor another colour.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        f.setBold(true);
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(QColor(0x00, 0x00, 0xFF));
        p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case Icon::Report: {
        // A sheet with lines of text, as the report shows itself on a form at design time.
        const QRect sheet(6, 2, 20, 27);
        p.fillRect(sheet, Qt::white);
        p.setPen(Shadow);
        p.drawRect(sheet);
        p.fillRect(QRect(9, 5, 14, 3), Ink);
        // Lines fall at y 11, 14, 17, 20, 23 and 26; the odd ones are 14 pixels long and the even
        // ones 10, which gives a ragged right edge.
        for (int y = 11; y < 27; y += 3) p.fillRect(QRect(9, y, y % 2 ? 14 : 10, 1), Dark);
        break;
    }
    // Both have returned before the switch. Naming them, with no default case, lets a compiler
    // warn when a new Icon value has no drawing.
    case Icon::Navigator:
    case Icon::Button:
        break;
    }
    return pm;
}

}  // namespace

QIcon designerIcon(Icon which) { return QIcon(paint(which)); }

}  // namespace tavrion_designer
