/*
 * Builds a fixed-size about box entirely in code. The constructor creates and places the controls,
 * most labels with placeholder captions, draws the panel picture pixel by pixel and centres the
 * form on a screen. The real texts arrive later: the form's Load signal runs loadTexts, which
 * fills the labels from the VersionInfo kept in info_. The disclaimer is the one label that has
 * its final text from the start. showAbout ties this together for callers and returns when the OK
 * button has unloaded the form.
 */
#include "support/frm_about.h"

#include "platform/host/picture.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"

#include <QGuiApplication>
#include <QScreen>

namespace support {

namespace {

QFont arial(double points, bool bold = false, bool italic = false) {
    // The size goes in as a floating-point number because the labels use quarter points:
    // setPointSize takes an int and would turn 8.25 into 8.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

constexpr quint32 Black = 0x00000000u;
constexpr quint32 Blue = 0x00FF0000u;   // colours are 0x00BBGGRR
constexpr quint32 Grey = 0x00808080u;
constexpr quint32 White = 0x00FFFFFFu;

// Positions and sizes are in the form's own units, 15 to a pixel, so a width of 3885 is 259
// pixels.
platform::Label* label(frmAbout* f, const char* name, int left, int top, int width, int height,
                       const QString& designCaption, const QFont& font) {
    auto* l = f->add<platform::Label>(QString::fromLatin1(name));
    l->move(left, top, width, height);
    l->setFont_(font);
    l->setCaption(designCaption);
    return l;
}

}  // namespace

QString versionText(const platform::VersionInfo& info) {
    // Each arg() fills the lowest-numbered marker still left, so the order of the calls is the
    // order of the parts: 2, 0 and 7 give "Version 2.0.7".
    return QStringLiteral("Version %1.%2.%3").arg(info.Major).arg(info.Minor).arg(info.Revision);
}

QString aboutContactText() {
    return QStringLiteral("Tavrion project\rSource, issues and questions:\rsee the project's README");
}

QString aboutDisclaimerText() {
    return QStringLiteral(
        "Warning: this software is protected by copyright. Reproducing or distributing it, in "
        "whole or in part, without the permission of its authors is not allowed.");
}

QImage aboutPicture() {
    // The sixteen standard colours; the panel uses black, dark grey, light grey and white.
    static const QRgb palette[16] = {
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
        0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
    };
    // Indices into the palette, not colours: Face, 7, selects 0xFFC0C0C0.
    enum { Dark = 0, Face = 7, Shadow = 8, Light = 15 };
    const int w = 16, h = 15;
    QImage img(w, h, QImage::Format_Indexed8);
    // The table must be in place before the loop, since setPixel on an indexed image takes a table
    // index and rejects one outside the table. Its entries are 0xAARRGGBB, the reverse of the
    // channel order used for the label colours.
    img.setColorTable(QList<QRgb>(std::begin(palette), std::end(palette)));
    // A two-pixel raised edge: light above and to the left, shadow and dark below and to the
    // right; the lower and right edges are drawn last and cover the corners.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int right = w - 1 - x, bottom = h - 1 - y;
            int c = Face;
            // The first match wins, which settles the corners: in the top row, x = 15 is Dark and
            // x = 14 is Shadow although y <= 1 holds for both, and x = 13 is the first to be
            // Light.
            if (right == 0 || bottom == 0) c = Dark;
            else if (right == 1 || bottom == 1) c = Shadow;
            else if (x <= 1 || y <= 1) c = Light;
            img.setPixel(x, y, uint(c));
        }
    return img;
}

frmAbout::frmAbout(const platform::VersionInfo& info, QWidget* parent) : Form(parent), info_(info) {
    setName(QStringLiteral("frmAbout"));
    setCaption(QStringLiteral("About"));
    // A fixed dialog: no minimise or maximise, kept out of the taskbar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWidth(5655);
    setHeight(3690);
    // Freezes the size the form has at this moment, so it must follow setWidth and setHeight.
    setFixedSize(size());

    Image1 = add<platform::Image>(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->move(180, 180, 645, 675);
    Image1->setPicture(platform::Picture::fromBitmap(aboutPicture()));

    const QFont normal = arial(8.25);
    lblTitle = label(this, "lblTitle", 1050, 240, 3885, 420, QStringLiteral("Application Title"), arial(14.25, true, true));
    lblTitle->setForeColor(Blue);
    lblVersion = label(this, "lblVersion", 1050, 645, 3885, 225, QStringLiteral("Version"), normal);
    lblDescription = label(this, "lblDescription", 1050, 990, 3885, 270, QStringLiteral("App Description"), normal);
    lblDescription->setForeColor(Black);
    lblCopyright = label(this, "lblCopyright", 1035, 1350, 3885, 270, QStringLiteral("Copyright"), normal);
    lblCopyright->setForeColor(Black);
    lblAddress = label(this, "lblAddress", 1035, 1665, 3885, 720, QStringLiteral("Address"), normal);
    lblAddress->setForeColor(Black);

    // An etched rule: a grey line with a two-pixel white one just below it.
    Line1[1] = add<platform::Line>(QStringLiteral("Line1"), 1);
    Line1[1]->setBorderColor(Grey);
    Line1[1]->setBorderStyle(6);   // inside solid
    Line1[1]->setX1(225);
    Line1[1]->setY1(2430);
    Line1[1]->setX2(5450);
    Line1[1]->setY2(2430);
    Line1[0] = add<platform::Line>(QStringLiteral("Line1"), 0);
    Line1[0]->setBorderColor(White);
    Line1[0]->setBorderWidth(2);
    Line1[0]->setX1(240);
    Line1[0]->setY1(2445);
    Line1[0]->setX2(5450);
    Line1[0]->setY2(2445);

    lblDisclaimer = label(this, "lblDisclaimer", 255, 2535, 3825, 1050, aboutDisclaimerText(), normal);
    lblDisclaimer->setForeColor(Black);
    lblDisclaimer->setWordWrap(true);

    cmdOK = add<platform::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->move(4185, 3240, 1260, 345);
    cmdOK->setFont_(normal);
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdOK->setCancel(true);
    connect(cmdOK, &platform::CommandButton::Click, this, &Form::unload);

    // Until Load fires the labels show their placeholders, so code that reads a caption straight
    // after construction gets "Version", not the number.
    connect(this, &Form::Load, this, &frmAbout::loadTexts);

    if (const QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        // move() takes the top-left corner, hence the subtraction. On an available area of 1920 x
        // 1040 at the origin, a 377 x 246 form goes to (959 - 188, 519 - 122) = (771, 397). A
        // parent decides which screen is used, not the position on it.
        move(area.center() - rect().center());
    }
}

void frmAbout::loadTexts() {
    lblVersion->setCaption(versionText(info_));
    lblTitle->setCaption(info_.Title);
    lblDescription->setCaption(info_.FileDescription);
    setCaption(QStringLiteral("About ") + info_.Title);
    lblCopyright->setCaption(info_.LegalCopyright);
    lblAddress->setCaption(aboutContactText());
}

void showAbout(QWidget* parent) {
    frmAbout box(platform::versionInfo(), parent);
    box.showModal();
}

}  // namespace support
