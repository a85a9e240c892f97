/*
 * Fills a list widget with one row for the pointer and one for each registered class that can be
 * created, and tells listeners which row was picked. Each row carries its full program id as item
 * data, and an empty id stands for the pointer in the rows, in the signals and in the result of
 * chosen(). The pointer has to stay at row 0, because backToPointer() and classes() rely on that
 * position instead of looking it up. The constructor connects the signals and then calls reload(),
 * which draws every icon in code through iconForClass().
 */
#include "apps/tavrion/designer/toolbox.h"

#include "apps/tavrion/designer/property_model.h"

#include "platform/host/class_registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace designer {

namespace {

// The row's text is the short class name, as "axButton" for "Tavrion.axButton", so the full id
// needs a role of its own; signals and lookups read this role and not the text.
constexpr int ClassRole = Qt::UserRole + 1;

// Light falls from the top left: a raised box has white upper and left edges and dark lower and
// right ones, a sunken box the reverse. The second pair is drawn last and so owns the shared
// corners at bottom left and top right. The lines run on the rectangle's own last pixels: QRect(2,
// 5, 19, 13) gives columns 2 to 20 and rows 5 to 17.
void bevel(QPainter& p, const QRect& r, bool raised) {
    p.setPen(raised ? Qt::white : QColor(128, 128, 128));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(raised ? QColor(64, 64, 64) : Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Fills without an outline and leaves the painter's pen and brush as they were, so a branch can
// call it between its own strokes. The corners may lie on half pixels, as the arrow of the combo
// box does.
void triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& colour) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    p.fillPath(path, colour);
}

}  // namespace

// The picture is chosen by the short class name, so the library prefix of the id plays no part.
// Every branch starts with the bold 11 pixel font and without antialiasing, and turns on what it
// needs. The palette is read at the time of the call: an icon already made keeps its colours until
// reload() builds the rows again.
QIcon iconForClass(const QString& progId) {
    const QString name = className(progId);
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    const QColor face(192, 192, 192), navy(0, 0, 128);
    // Strokes drawn on nothing take the list's text colour, so that they show on a dark theme.
    const QColor ink = QApplication::palette().color(QPalette::Text);
    // This test comes first because an empty id has no class name to match. The white arrow has a
    // black outline, so it shows on light and dark lists alike.
    if (progId.isEmpty()) {   // the pointer
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        arrow.moveTo(7, 3);
        arrow.lineTo(7, 19);
        arrow.lineTo(11, 15);
        arrow.lineTo(14, 21);
        arrow.lineTo(16, 20);
        arrow.lineTo(13, 14);
        arrow.lineTo(18, 14);
        arrow.closeSubpath();
        p.fillPath(arrow, Qt::white);
        p.setPen(Qt::black);
        p.drawPath(arrow);
    } else if (name == QLatin1String("TextBox") || name == QLatin1String("MaskEdit") || name == QLatin1String("DateEdit")) {
        p.fillRect(2, 5, 20, 14, Qt::white);
        bevel(p, QRect(2, 5, 19, 13), false);
        p.setPen(Qt::black);
        p.drawText(QRect(3, 5, 14, 13), Qt::AlignCenter, QStringLiteral("ab"));
        p.drawLine(18, 7, 18, 16);
    } else if (name == QLatin1String("Label") || name == QLatin1String("ClickLabel")) {
        QFont big = f;
        big.setPixelSize(18);
        p.setFont(big);
        p.setPen(name == QLatin1String("ClickLabel") ? QColor(0, 0, 255) : ink);
        p.drawText(QRect(0, 0, 24, 22), Qt::AlignCenter, QStringLiteral("A"));
        // The link look: the letter is blue instead of the text colour, and this line underlines
        // it with the same pen.
        if (name == QLatin1String("ClickLabel")) p.drawLine(6, 20, 18, 20);
    } else if (name == QLatin1String("ListBox")) {
        p.fillRect(2, 2, 20, 20, Qt::white);
        bevel(p, QRect(2, 2, 19, 19), false);
        p.fillRect(4, 5, 13, 3, navy);
        p.fillRect(4, 10, 13, 2, Qt::gray);
        p.fillRect(4, 14, 13, 2, Qt::gray);
        p.fillRect(18, 4, 3, 16, face);
    } else if (name == QLatin1String("ComboBox") || name == QLatin1String("DropDownList")) {
        p.fillRect(1, 6, 22, 12, Qt::white);
        bevel(p, QRect(1, 6, 21, 11), false);
        p.fillRect(14, 7, 8, 10, face);
        bevel(p, QRect(14, 7, 7, 9), true);
        triangle(p, {15.5, 10}, {20.5, 10}, {18, 13}, Qt::black);
        p.fillRect(3, 10, 9, 2, Qt::gray);
    } else if (name == QLatin1String("CheckBox") || name == QLatin1String("Check3D")) {
        p.fillRect(4, 4, 16, 16, Qt::white);
        bevel(p, QRect(4, 4, 15, 15), false);
        QPen pen(Qt::black, 2);
        p.setPen(pen);
        p.drawLine(7, 12, 10, 16);
        p.drawLine(10, 16, 17, 7);
    } else if (name == QLatin1String("OptionButton") || name == QLatin1String("Option3D")) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(96, 96, 96));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(9, 9, 6, 6));
    } else if (name == QLatin1String("CommandButton") || name == QLatin1String("Button3D")) {
        p.fillRect(1, 5, 22, 14, face);
        bevel(p, QRect(1, 5, 21, 13), true);
        p.fillRect(5, 11, 14, 2, Qt::black);
    } else if (name == QLatin1String("Frame")) {
        // A grey rectangle and a white one shifted by one pixel right and down together look like
        // an engraved line.
        p.setPen(QColor(128, 128, 128));
        p.drawRect(2, 7, 19, 14);
        p.setPen(Qt::white);
        p.drawRect(3, 8, 19, 14);
        // Filling with a transparent colour in the normal mode would change nothing; Clear erases
        // the pixels instead. The erased area covers rows 3 to 10, which takes in the two top
        // lines at rows 7 and 8. The normal mode must be back before the caption is drawn, or the
        // text would erase as well.
        p.setCompositionMode(QPainter::CompositionMode_Clear);   // the caption breaks the line
        p.fillRect(5, 3, 12, 8, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(ink);
        QFont small = f;
        small.setPixelSize(9);
        p.setFont(small);
        p.drawText(QRect(5, 2, 12, 10), Qt::AlignCenter, QStringLiteral("xy"));
    } else if (name == QLatin1String("Line")) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 2));
        p.drawLine(4, 20, 20, 4);
    } else if (name == QLatin1String("Image")) {
        p.fillRect(2, 4, 20, 16, QColor(160, 208, 255));
        triangle(p, {2, 20}, {10, 10}, {16, 20}, QColor(0, 128, 0));
        triangle(p, {10, 20}, {16, 13}, {22, 20}, QColor(0, 96, 0));
        p.setBrush(Qt::yellow);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(15, 6, 4, 4));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(2, 4, 19, 15);
    } else if (name == QLatin1String("Panel3D")) {
        p.fillRect(2, 4, 20, 16, face);
        bevel(p, QRect(2, 4, 19, 15), true);
        bevel(p, QRect(5, 7, 13, 9), false);
    } else if (name == QLatin1String("DataGrid")) {
        p.fillRect(1, 3, 22, 18, Qt::white);
        p.fillRect(1, 3, 22, 4, face);
        p.fillRect(1, 3, 4, 18, face);
        p.setPen(QColor(128, 128, 128));
        // The lines fall at y = 7, 11, 15, 19 and at x = 5, 12, 19. The first of each lies just
        // past the grey heading, which fills rows 3 to 6, and the grey left column, which fills
        // columns 1 to 4.
        for (int y = 7; y <= 19; y += 4) p.drawLine(1, y, 22, y);
        for (int x = 5; x <= 19; x += 7) p.drawLine(x, 3, x, 20);
        p.setPen(Qt::black);
        p.drawRect(1, 3, 21, 17);
    } else if (name == QLatin1String("Data")) {
        p.fillRect(1, 6, 22, 12, face);
        bevel(p, QRect(1, 6, 21, 11), true);
        triangle(p, {7, 9}, {7, 15}, {3, 12}, Qt::black);
        triangle(p, {17, 9}, {17, 15}, {21, 12}, Qt::black);
        p.fillRect(9, 11, 6, 2, navy);
    } else if (name == QLatin1String("axButton")) {
        p.fillRect(2, 4, 20, 16, face);
        bevel(p, QRect(2, 4, 19, 15), true);
        triangle(p, {8, 8}, {8, 16}, {16, 12}, QColor(0, 0, 255));
    } else if (name == QLatin1String("Navrel")) {
        p.fillRect(0, 5, 24, 14, face);
        bevel(p, QRect(0, 5, 23, 13), true);
        p.fillRect(3, 8, 1, 8, QColor(0, 0, 255));
        triangle(p, {9, 8}, {9, 16}, {5, 12}, QColor(0, 0, 255));
        triangle(p, {15, 8}, {15, 16}, {19, 12}, QColor(0, 0, 255));
        p.fillRect(20, 8, 1, 8, QColor(0, 0, 255));
    } else {
        // Any other class: a box with its initial.
        p.fillRect(2, 3, 20, 18, face);
        bevel(p, QRect(2, 3, 19, 17), true);
        p.setPen(navy);
        p.drawText(QRect(2, 3, 20, 18), Qt::AlignCenter, name.left(1).toUpper());
    }
    return QIcon(pm);
}

// A click reports the pointer too, as an empty id, so that listeners can leave placing mode; an
// activation of the pointer is dropped, since there is nothing to place. A double click raises
// classChosen before classActivated, while Enter on a row raises only classActivated, so a
// listener must not count on the first having come before the second.
Toolbox::Toolbox(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("Toolbox"));
    setIconSize(QSize(24, 24));
    setSpacing(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        emit classChosen(item->data(ClassRole).toString());
    });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QString progId = item->data(ClassRole).toString();
        if (!progId.isEmpty()) emit classActivated(progId);
    });
    reload();
}

// Deletes the old items, so no item pointer may be kept across a call. An item built with the list
// as its parent appends itself, hence the pointer is made before the loop to get row 0.
void Toolbox::reload() {
    clear();
    auto* pointer = new QListWidgetItem(iconForClass(QString()), QCoreApplication::translate("designer::Toolbox", "Pointer"), this);
    pointer->setData(ClassRole, QString());
    pointer->setToolTip(QCoreApplication::translate("designer::Toolbox", "Selects, moves and resizes the controls"));
    for (const QString& progId : platform::ClassRegistry::instance().names()) {
        const platform::ClassInfo* info = platform::ClassRegistry::instance().find(progId);
        // A registered name gets a row only if it is marked creatable and also has a function that
        // creates it.
        if (!info || !info->creatable || !info->create) continue;
        auto* item = new QListWidgetItem(iconForClass(progId), className(progId), this);
        item->setData(ClassRole, progId);
        item->setToolTip(QCoreApplication::translate("designer::Toolbox", "%1\nA click, then a click (or a rectangle) on the form").arg(progId));
    }
    // The earlier choice is lost here, and no classChosen announces it.
    setCurrentRow(0);
}

// With no current row the answer is empty, the same as for the pointer.
QString Toolbox::chosen() const { return currentItem() ? currentItem()->data(ClassRole).toString() : QString(); }

// Needs the full program id; an empty one matches row 0 and so picks the pointer. An id that is
// not in the list leaves the selection alone and emits nothing.
void Toolbox::choose(const QString& progId) {
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(ClassRole).toString() == progId) {
            setCurrentRow(i);
            // Setting the row from code does not raise itemClicked, so the signal is sent by hand.
            emit classChosen(progId);
            return;
        }
}

// Emits nothing, unlike choose() with an empty id.
void Toolbox::backToPointer() { setCurrentRow(0); }

// Starts at 1 to leave out the pointer.
QStringList Toolbox::classes() const {
    QStringList out;
    for (int i = 1; i < count(); ++i) out << item(i)->data(ClassRole).toString();
    return out;
}

}  // namespace designer
