// A button given sizes beyond what a screen shows: clamped, drawn when its picture fits,
// drawing nothing (and allocating nothing) when it does not, never crashing.
#include "button_fixture.h"

#include "platform/host/units.h"

#include <climits>
#include <gtest/gtest.h>

using namespace buttontest;

TEST(ButtonGeometry, HugeSizesAreClampedAndDrawNothingRatherThanCrash) {
    FormFixture f;
    auto* huge = f.add(QStringLiteral("huge"), button::UpDownButton);
    auto* wide = f.add(QStringLiteral("wide"), button::StandardButton, 0, 40);
    ASSERT_TRUE(f.show());
    huge->setWidth(INT_MAX);
    huge->setHeight(INT_MAX);
    huge->setValue(true);
    huge->setCaption(QStringLiteral("&Huge"));
    wide->setLeft(INT_MIN);
    wide->setWidth(INT_MAX);
    wide->setCaption(QStringLiteral("Wide"));
    QApplication::processEvents();

    EXPECT_EQ(huge->Width(), platform::units::MaxSizeTwips);
    EXPECT_EQ(huge->width(), platform::units::MaxSize);
    EXPECT_TRUE(huge->image().isNull());   // 8192 x 8192 pixels: beyond what a surface holds
    // Interaction still runs over the empty picture.
    click(huge, QPointF(10, 10));
    key(huge, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    key(huge, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));

    EXPECT_EQ(wide->Left(), -platform::units::MaxCoordinateTwips);
    EXPECT_EQ(wide->image().size(), QSize(platform::units::MaxSize, 30));   // fits: drawn
    QSet<QRgb> colours;
    for (int x = 0; x < 40; ++x) colours.insert(wide->image().pixel(x, 15));
    EXPECT_GT(colours.size(), 1);   // its border, not only the face
}
