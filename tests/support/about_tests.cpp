/*
 * Checks the about box from its version line to the way it closes. Most tests build the form
 * directly, with given version numbers or the build's own, and compare its captions before and
 * after show(), which is when the load fills them in. The modal tests can't act after the show, as
 * it blocks: they queue a keystroke first, which runs inside the modal loop, and a watchdog that
 * closes a box still open after a second. A flag set by the watchdog tells the two endings apart.
 */
#include "support/frm_about.h"

#include "platform/widgets/command_button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"

#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using support::frmAbout;

TEST(AboutBox, VersionLineFromTheNumbers) {
    struct Case { int major, minor, revision; const char* text; };
    // The numbers are joined as they are, without padding, and zeros are kept: 2, 10, 7 gives
    // "Version 2.10.7".
    for (const Case& c : {Case{1, 0, 0, "Version 1.0.0"}, Case{2, 10, 7, "Version 2.10.7"}, Case{0, 0, 12, "Version 0.0.12"}}) {
        platform::VersionInfo v;
        v.Major = c.major;
        v.Minor = c.minor;
        v.Revision = c.revision;
        EXPECT_EQ(support::versionText(v), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(support::versionText(platform::versionInfo()), QStringLiteral("Version 1.0.0"));   // this build
}

TEST(AboutBox, DesignCaptionsUntilLoadThenTheLibrarysTexts) {
    platform::VersionInfo v;
    v.Title = QStringLiteral("Demo");
    v.Major = 3;
    v.Minor = 1;
    v.Revision = 4;
    v.FileDescription = QString();   // empty texts leave their labels empty
    v.LegalCopyright = QString();
    // Constructing the form doesn't load it, so the captions still are those of the design.
    frmAbout f(v);
    EXPECT_EQ(f.Caption(), QStringLiteral("About"));
    EXPECT_EQ(f.lblTitle->Caption(), QStringLiteral("Application Title"));
    EXPECT_EQ(f.lblVersion->Caption(), QStringLiteral("Version"));
    EXPECT_EQ(f.lblDescription->Caption(), QStringLiteral("App Description"));
    EXPECT_EQ(f.lblCopyright->Caption(), QStringLiteral("Copyright"));
    EXPECT_EQ(f.lblAddress->Caption(), QStringLiteral("Address"));

    // Loads the form, which replaces the captions with texts made from v.
    f.show();
    EXPECT_EQ(f.Caption(), QStringLiteral("About Demo"));
    EXPECT_EQ(f.lblTitle->Caption(), QStringLiteral("Demo"));
    EXPECT_EQ(f.lblVersion->Caption(), QStringLiteral("Version 3.1.4"));
    EXPECT_EQ(f.lblDescription->Caption(), QString());
    EXPECT_EQ(f.lblCopyright->Caption(), QString());
    const QString address = f.lblAddress->Caption();
    // Two carriage returns make three lines, none of them empty; a line feed would mean that the
    // text uses the wrong line break for a caption.
    EXPECT_EQ(address.count(QLatin1Char('\r')), 2);
    EXPECT_FALSE(address.contains(QLatin1Char('\n')));
    EXPECT_EQ(address.split(QLatin1Char('\r')).size(), 3);
    for (const QString& line : address.split(QLatin1Char('\r'))) EXPECT_FALSE(line.isEmpty());
    f.unload();
}

TEST(AboutBox, BuildTextsAndLayout) {
    // Without an argument the form takes the version details of the build, which are compared
    // below.
    frmAbout f;
    f.show();
    const platform::VersionInfo& v = platform::versionInfo();
    EXPECT_EQ(f.Caption(), QStringLiteral("About ") + v.Title);
    EXPECT_EQ(f.lblDescription->Caption(), v.FileDescription);
    EXPECT_EQ(f.lblCopyright->Caption(), v.LegalCopyright);

    // The controls are listed by their names, the rule as a two-element control array.
    EXPECT_EQ(f.controls().find(QStringLiteral("lblTitle")), f.lblTitle);
    // Elements of a control array share one name, so the index is needed to tell them apart.
    EXPECT_EQ(f.controls().find(QStringLiteral("Line1"), 0), f.Line1[0]);
    EXPECT_EQ(f.controls().find(QStringLiteral("Line1"), 1), f.Line1[1]);
    EXPECT_EQ(f.Width(), 5655);
    EXPECT_EQ(f.Height(), 3690);
    struct Box { platform::Control* c; int left, top, width, height; };
    for (const Box& b : {Box{f.Image1, 180, 180, 645, 675}, Box{f.lblTitle, 1050, 240, 3885, 420},
                         Box{f.lblCopyright, 1035, 1350, 3885, 270}, Box{f.lblDisclaimer, 255, 2535, 3825, 1050},
                         Box{f.cmdOK, 4185, 3240, 1260, 345}}) {
        // Twips land on whole pixels, so compare at pixel precision.
        EXPECT_NEAR(b.c->Left(), b.left, 15) << b.c->Name().toStdString();
        // The tolerance is one pixel at 96 dpi, where a pixel is 15 twips: a top of 240 passes
        // from 225 to 255.
        EXPECT_NEAR(b.c->Top(), b.top, 15) << b.c->Name().toStdString();
        EXPECT_NEAR(b.c->Width(), b.width, 15) << b.c->Name().toStdString();
        EXPECT_NEAR(b.c->Height(), b.height, 15) << b.c->Name().toStdString();
    }
    EXPECT_EQ(f.lblTitle->ForeColor(), 0x00FF0000u);
    EXPECT_TRUE(f.lblTitle->Font().bold());
    EXPECT_TRUE(f.lblTitle->Font().italic());
    EXPECT_DOUBLE_EQ(f.lblTitle->Font().pointSizeF(), 14.25);
    EXPECT_DOUBLE_EQ(f.cmdOK->Font().pointSizeF(), 8.25);
    EXPECT_EQ(f.Line1[1]->BorderColor(), 0x00808080u);
    EXPECT_EQ(f.Line1[0]->BorderColor(), 0x00FFFFFFu);
    EXPECT_EQ(f.Line1[0]->BorderWidth(), 2);
    EXPECT_EQ(f.cmdOK->Caption(), QStringLiteral("OK"));
    EXPECT_TRUE(f.cmdOK->Default());
    EXPECT_TRUE(f.cmdOK->Cancel());
    EXPECT_FALSE(support::aboutDisclaimerText().isEmpty());
    EXPECT_EQ(f.lblDisclaimer->Caption(), support::aboutDisclaimerText());
    f.unload();
}

TEST(AboutBox, PictureIsASixteenColourRaisedPanel) {
    // 16 by 15 pixels, so the last pixel is (15, 14), and (14, 13) lies one step inside the dark
    // edge.
    const QImage img = support::aboutPicture();
    EXPECT_EQ(img.size(), QSize(16, 15));
    EXPECT_LE(img.colorCount(), 16);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));     // lit from the top left
    EXPECT_EQ(img.pixel(15, 14), qRgb(0, 0, 0));        // dark outer edge bottom right
    EXPECT_EQ(img.pixel(14, 13), qRgb(128, 128, 128));  // shadow inside it
    EXPECT_EQ(img.pixel(0, 14), qRgb(0, 0, 0));         // the lower edge covers the corner
    EXPECT_EQ(img.pixel(8, 7), qRgb(192, 192, 192));    // grey face
    // Not shown: the picture is there as soon as the form is constructed.
    frmAbout f;
    ASSERT_TRUE(f.Image1->Picture());
    EXPECT_TRUE(f.Image1->Stretch());
    EXPECT_EQ(f.Image1->Picture()->pixelWidth(), 16);
    EXPECT_EQ(f.Image1->Picture()->pixelHeight(), 15);
}

namespace {

// Shows the box modally and presses `key` where the user's keystroke would land; true when the
// modal show returned because the box unloaded (a watchdog ends a box that ignored the key).
bool keyCloses(Qt::Key key) {
    frmAbout f;
    bool watchdog = false;
    QWidget* target = nullptr;
    // Queued before showModal(), which doesn't return until the box closes; the timer fires inside
    // its event loop.
    QTimer::singleShot(0, &f, [&] {
        QApplication::setActiveWindow(&f);
        f.activateWindow();
        f.cmdOK->setFocus();
        // Falls back to the form when nothing has the focus, so the key still has a receiver, and
        // the check after the modal show reports it.
        target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, key);
    });
    // The form is the context object, so when the box closes early the timer goes with it and
    // can't touch these locals after the return.
    QTimer::singleShot(1000, &f, [&] {
        watchdog = true;
        f.unload();
    });
    f.showModal();
    EXPECT_EQ(target, f.cmdOK->button()) << "the keystroke went elsewhere";
    // A box closed by the watchdog is unloaded as well, so the flag is needed to tell it from one
    // closed by the key.
    return !watchdog && !f.isLoaded();
}

}  // namespace

TEST(AboutBox, EnterAndEscClose) {
    EXPECT_TRUE(keyCloses(Qt::Key_Return));
    EXPECT_TRUE(keyCloses(Qt::Key_Enter));
    EXPECT_TRUE(keyCloses(Qt::Key_Escape));
    EXPECT_FALSE(keyCloses(Qt::Key_A));   // the watchdog path: an ordinary key leaves it open
}

TEST(AboutBox, ShowAboutReturnsOnceTheBoxIsClosed) {
    QWidget owner;
    owner.show();
    bool watchdog = false;
    QString shownCaption;
    // showAbout() makes the box itself, so it is found as the active modal widget from inside the
    // modal loop. A failed assertion leaves just this lambda; the watchdog then ends the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownCaption = box->Caption();
        box->cmdOK->setFocus();
        QTest::keyClick(box->cmdOK->button(), Qt::Key_Escape);
    });
    // A local timer instead of a single shot without a context: it ends with the test, so it can't
    // fire into a later one.
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        watchdog = true;
        if (auto* box = qobject_cast<frmAbout*>(QApplication::activeModalWidget())) box->unload();
    });
    watch.start(1000);
    // Blocks until one of the two timers has closed the box.
    support::showAbout(&owner);
    EXPECT_FALSE(watchdog);
    EXPECT_EQ(shownCaption, QStringLiteral("About ") + platform::versionInfo().Title);
}
