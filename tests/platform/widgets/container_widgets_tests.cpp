// Panels, frames, buttons, lines and images: layout, events and drawing.
#include "widget_test_support.h"

#include "platform/host/units.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/image.h"
#include "platform/widgets/line.h"
#include "platform/widgets/panel_3d.h"
#include "platform/widgets/text_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace platform;
using platform::units::twipsToPixels;

namespace {

// Where a user clicks a check box or option button: on its box.
QPoint onBox(QWidget* w) { return QPoint(6, w->height() / 2); }

// Renders the widget at its own size, so pixel coordinates in the tests are widget coordinates.
// With DrawChildren as the one flag, the window background is left out, and whatever the widget
// does not paint stays magenta; the transparent icon test depends on that.
QImage grab(QWidget* w) {
    QImage img(w->size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

}  // namespace

// The measures used here are whole multiples of 15 twips, the size of a pixel in these tests (1095
// is 73 pixels, 495 is 33), so positions read back in twips compare exactly.
TEST_F(WidgetTest, AlignedPanelsStackAndHiddenOnesTakeNoRoom) {
    auto* surface = place<Panel3D>("Surface");
    surface->move(0, 0, 7620, 4380);
    auto* top1 = place<Panel3D>("SSPanel2", surface);
    top1->setHeight(1095);
    top1->setAlign(Panel3D::AlignTop);
    auto* top2 = place<Panel3D>("SSPanel3", surface);
    top2->setHeight(1095);
    top2->setAlign(Panel3D::AlignTop);
    auto* bottom = place<Panel3D>("SSPanel1", surface);
    bottom->setHeight(495);
    bottom->setAlign(Panel3D::AlignBottom);

    auto tops = [&] { return std::make_tuple(top1->Top(), top2->Top(), bottom->Top()); };
    // The second top panel starts where the first ends, at 1095, while the bottom one is measured
    // from the lower edge of the container: 4380 - 495 = 3885. Panels on both edges take the full
    // width.
    EXPECT_EQ(tops(), std::make_tuple(0, 1095, 4380 - 495));
    for (Panel3D* p : {top1, top2, bottom}) EXPECT_EQ(p->Width(), 7620);

    // A hidden panel gives its room back at once, so the next one moves up to 0. Shown again, it
    // must regain its old place in the stack, which the checks on top1 and top2 below confirm.
    top1->setVisible_(false);
    EXPECT_EQ(top2->Top(), 0);
    top1->setVisible_(true);
    top2->hide();   // hiding outside the Visible property counts too
    EXPECT_EQ(top1->Top(), 0);
    top2->show();
    EXPECT_EQ(top2->Top(), 1095);

    // The container shrinking keeps the bottom panel at the bottom, at the new width.
    surface->move(0, 0, 6000, 1605);
    // Now 1605 - 495 = 1110, although the two top panels need 2190 together. The bottom position
    // therefore does not depend on the room the top panels leave.
    EXPECT_EQ(bottom->Top(), 1605 - 495);
    EXPECT_EQ(bottom->Width(), 6000);
    EXPECT_EQ(top2->Width(), 6000);

    // A panel without Align stays where it was put.
    auto* free = place<Panel3D>("Free", surface);
    // Left, top, width and height are given after the panel joins a container full of aligned
    // panels, which must neither move it nor stack it.
    free->move(300, 405, 1000, 500);
    EXPECT_EQ(free->Left(), 300);
    EXPECT_EQ(free->Top(), 405);
}

TEST_F(WidgetTest, PanelBevelsAreDrawnOnTheEdges) {
    const ScopedSystemColorSource classic(SystemColorSource::Classic);   // white and grey bevels
    auto* p = place<Panel3D>("Panel");
    // resize takes pixels, unlike move, which takes twips. The last pixel of a 20 by 10 panel is
    // (19, 9), the one read for the lower right bevel.
    p->resize(20, 10);
    p->setBackColor(rgb(0xC0, 0xC0, 0xC0));
    struct Case {
        int outer;
        QRgb topLeft, bottomRight;
    };
    const QRgb white = qRgb(255, 255, 255), grey = qRgb(0x80, 0x80, 0x80), face = qRgb(0xC0, 0xC0, 0xC0);
    // Raised puts the light on the upper left and the shadow on the lower right, and inset swaps
    // them. Without a bevel the corners show the panel's own colour, so both expected values equal
    // the face.
    for (const Case& c : {Case{Panel3D::BevelRaised, white, grey}, Case{Panel3D::BevelInset, grey, white},
                          Case{Panel3D::BevelNone, face, face}}) {
        SCOPED_TRACE(c.outer);
        p->setBevelOuter(c.outer);
        const QImage img = grab(p);
        EXPECT_EQ(img.pixel(0, 0), c.topLeft);
        EXPECT_EQ(img.pixel(19, 9), c.bottomRight);
        // The centre lies inside the bevels and must keep BackColor in all three cases.
        EXPECT_EQ(img.pixel(10, 5), face);
    }
}

TEST_F(WidgetTest, OptionButtonsOfOneContainerExcludeEachOther) {
    auto* frame = place<Frame>("Frame1");
    frame->move(0, 0, 3000, 2000);
    auto* a = place<OptionButton>("Option1", frame);
    auto* b = place<OptionButton>("Option2", frame);
    auto* elsewhere = place<OptionButton>("Option3");
    b->setTop(400);
    a->setCaption("crescente");
    QSignalSpy clickA(a, &OptionButton::Click), clickB(b, &OptionButton::Click);

    // This button sits on the form, outside the frame. It is set first, so that the later choices
    // inside the frame would clear it if the two containers shared a group.
    elsewhere->setValue(true);
    a->setValue(true);
    EXPECT_EQ(clickA.count(), 1);
    QTest::mouseClick(b->radioButton(), Qt::LeftButton, {}, onBox(b->radioButton()));
    EXPECT_TRUE(b->Value());
    EXPECT_FALSE(a->Value());
    // The Value property and the inner Qt button are checked separately, as one could be cleared
    // without the other.
    EXPECT_FALSE(a->radioButton()->isChecked());
    EXPECT_TRUE(elsewhere->Value());   // another container is another group
    EXPECT_EQ(clickB.count(), 1);
    EXPECT_EQ(clickA.count(), 1);      // being cleared is no click
}

TEST_F(WidgetTest, CheckBoxValuesAndUserClicks) {
    auto* c = place<CheckBox>("Check1");
    QSignalSpy click(c, &CheckBox::Click), edited(c, &Control::boundValueEdited);
    // Setting Value from code raises Click but not boundValueEdited. That is why the totals below
    // differ: one click from code and two from the mouse make 3, against 2 edits.
    c->setValue(CheckBox::Grayed);
    EXPECT_EQ(c->checkBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(click.count(), 1);
    QTest::mouseClick(c->checkBox(), Qt::LeftButton, {}, onBox(c->checkBox()));
    EXPECT_EQ(c->Value(), CheckBox::Checked);
    QTest::mouseClick(c->checkBox(), Qt::LeftButton, {}, onBox(c->checkBox()));
    EXPECT_EQ(c->Value(), CheckBox::Unchecked);   // a click never greys
    EXPECT_EQ(click.count(), 3);
    EXPECT_EQ(edited.count(), 2);
    // Loading a value from a record is neither a click nor a change by the user: the count stays
    // at 3 and DataChanged stays false.
    c->setBoundValue(true);
    EXPECT_EQ(c->Value(), CheckBox::Checked);
    EXPECT_FALSE(c->DataChanged());
    EXPECT_EQ(click.count(), 3);
}

TEST_F(WidgetTest, DefaultAndCancelButtonsTakeEnterAndEsc) {
    auto* ok = place<CommandButton>("cmdOK");
    auto* other = place<CommandButton>("cmdOther");
    ok->setCaption("&OK");
    // One button may be both default and cancel button, so Enter and Esc end in the same Click
    // signal and a single counter follows both.
    ok->setDefault(true);
    ok->setCancel(true);
    EXPECT_EQ(form->defaultControl(), ok);
    EXPECT_EQ(form->cancelControl(), ok);
    EXPECT_TRUE(ok->Default());
    EXPECT_FALSE(other->Default());
    QSignalSpy click(ok, &CommandButton::Click);

    // The keys go to the form itself, with no control addressed, and each adds one click.
    QTest::keyClick(form.get(), Qt::Key_Return);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(click.count(), 2);
    QTest::mouseClick(ok->button(), Qt::LeftButton);
    EXPECT_EQ(click.count(), 3);
    // Enter and Esc typed in a text box reach the form's buttons too.
    auto* text = place<TextBox>("Text1");
    text->setFocus();
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    QTest::keyClick(text->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(click.count(), 5);
    // A multi-line text box keeps Enter for its new line; Esc still cancels.
    text->setMultiLine(true);
    text->setFocus();
    QTest::keyClick(text->plainTextEdit(), Qt::Key_Return);
    EXPECT_EQ(click.count(), 5);
    EXPECT_EQ(text->Text(), QStringLiteral("\n"));
    QTest::keyClick(text->plainTextEdit(), Qt::Key_Escape);
    EXPECT_EQ(click.count(), 6);
    // Another button with the focus: Enter is still the default's.
    QSignalSpy otherClick(other, &CommandButton::Click);
    other->setFocus();
    QTest::keyClick(other->button(), Qt::Key_Return);
    EXPECT_EQ(click.count(), 7);
    EXPECT_EQ(otherClick.count(), 0);

    // A form has one default button: giving the role to another takes it from the first.
    other->setDefault(true);
    EXPECT_FALSE(ok->Default());
    ok->setEnabled_(false);
    ok->click();
    EXPECT_EQ(click.count(), 7);   // a disabled button is not pressed
}

TEST_F(WidgetTest, LineCoversItsBoxAndDrawsOnePixelWide) {
    auto* l = place<Line>("Line1");
    l->setBorderColor(rgb(0x80, 0x80, 0x80));
    l->setX1(2160);
    l->setY1(60);
    l->setX2(2160);
    l->setY2(420);
    // At 15 twips per pixel, 2160 is column 144 and 60 to 420 are rows 4 to 28. Both ends count,
    // which makes 25 rows, not 24.
    EXPECT_EQ(l->geometry(), QRect(144, 4, 1, 25));
    const QImage v = grab(l);
    for (int y = 0; y < v.height(); ++y) EXPECT_EQ(v.pixel(0, y), qRgb(0x80, 0x80, 0x80)) << y;
    EXPECT_TRUE(l->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A two-pixel horizontal rule, written right to left: rows 163 and 164, both ends included.
    l->setBorderColor(rgb(255, 255, 255));
    l->setBorderWidth(2);
    l->setX1(5450);
    l->setY1(2445);
    l->setX2(240);
    l->setY2(2445);
    // 5450 / 15 is cut to 363 and 240 / 15 is 16. Columns 16 to 363 make 348, and the second pixel
    // of the pen adds one: 349.
    EXPECT_EQ(l->geometry(), QRect(16, 163, 363 - 16 + 2, 2));
    const QImage h = grab(l);
    EXPECT_EQ(h.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(h.pixel(h.width() - 1, 1), qRgb(255, 255, 255));

    // A diagonal one pixel wide sets exactly one pixel per column.
    l->setBorderWidth(1);
    l->setX1(0);
    l->setY1(0);
    l->setX2(150);
    l->setY2(150);
    const QImage d = grab(l);
    // 150 twips are 10 pixels, 11 with both ends. The size is asserted because the loops below
    // read pixels up to index 10.
    ASSERT_EQ(d.size(), QSize(11, 11));
    for (int x = 0; x < 11; ++x) {
        int set = 0;
        // The comparison counts as 1 or 0, so the sum is the number of line pixels in the column;
        // 0 would be a gap and 2 a thickened line.
        for (int y = 0; y < 11; ++y) set += d.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_EQ(set, 1) << x;
    }
}

TEST_F(WidgetTest, ImageShowsItsPictureAtItsOwnSizeOrStretched) {
    QImage bmp(16, 15, QImage::Format_RGB32);
    bmp.fill(qRgb(0, 0, 255));
    // One red corner pixel on blue shows whether the picture is drawn from its upper left corner
    // and, later, how far it is scaled.
    bmp.setPixel(0, 0, qRgb(255, 0, 0));
    auto* img = place<Image>("Image1");
    img->move(180, 180, 645, 675);
    img->setPicture(Picture::fromBitmap(bmp));
    EXPECT_EQ(img->size(), QSize(16, 15));   // without Stretch: the picture's size
    QImage shot = grab(img);
    EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(15, 14), qRgb(0, 0, 255));

    img->setStretch(true);
    // The box took the size of the picture while Stretch was off, so the wanted size is given
    // again: 645 by 675 twips are 43 by 45 pixels.
    img->move(180, 180, 645, 675);
    EXPECT_EQ(img->size(), QSize(43, 45));
    shot = grab(img);
    // Stretching 16 by 15 to 43 by 45 makes a picture pixel about 2.7 columns by 3 rows, so the
    // red corner now covers (1, 1) as well.
    EXPECT_EQ(shot.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(42, 44), qRgb(0, 0, 255));

    // An icon keeps its transparency: what lies under shows through.
    QImage ico(4, 4, QImage::Format_ARGB32);
    ico.fill(Qt::transparent);
    ico.setPixel(1, 1, qRgba(0, 255, 0, 255));
    // Without Stretch the icon is drawn pixel for pixel, so (1, 1) of the shot is (1, 1) of the
    // icon.
    img->setStretch(false);
    img->setPicture(Picture::fromIcon(ico));
    shot = grab(img);
    EXPECT_EQ(shot.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(0, 0), QColor(Qt::magenta).rgb());
}

TEST_F(WidgetTest, ClickLabelClicksAndUnderlinesWhileHovered) {
    auto* l = place<ClickLabel>("OACLabel1");
    l->move(0, 0, 1530, 195);
    l->setCaption("Stampa voci");
    QSignalSpy click(l, &ClickLabel::Click);
    QTest::mouseClick(l, Qt::LeftButton);
    EXPECT_EQ(click.count(), 1);

    // The enter and leave events are sent straight to the label, so the result does not depend on
    // where the real pointer is. sendEvent returns after delivery, which lets the events live on
    // the stack.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(l, &enter);
    EXPECT_TRUE(l->label()->font().underline());
    EXPECT_FALSE(l->Font().underline());   // the hover look is no change of Font
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(l, &leave);
    EXPECT_FALSE(l->label()->font().underline());

    l->setEnabled_(false);
    QTest::mouseClick(l, Qt::LeftButton);
    EXPECT_EQ(click.count(), 1);
}
