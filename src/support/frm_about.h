#pragma once
// The library's about box: title, version, description and copyright from the build's version
// information, a fixed contact text and a legal warning. Modal; its only button closes it.
#include "platform/host/form.h"
#include "platform/host/version_info.h"

#include <QImage>

namespace platform {
class CommandButton;
class Image;
class Label;
class Line;
}  // namespace platform

namespace support {

class frmAbout final : public platform::Form {
    Q_OBJECT

public:
    // The texts come from `info`, filled in when the form loads.
    explicit frmAbout(const platform::VersionInfo& info = platform::versionInfo(), QWidget* parent = nullptr);

    platform::Image* Image1;
    platform::Label* lblTitle;
    platform::Label* lblVersion;
    platform::Label* lblDescription;
    platform::Label* lblCopyright;
    platform::Label* lblAddress;
    platform::Line* Line1[2];
    platform::Label* lblDisclaimer;
    platform::CommandButton* cmdOK;

private:
    void loadTexts();
    platform::VersionInfo info_;
};

// "Version " and the major, minor and revision numbers, dot-separated.
QString versionText(const platform::VersionInfo& info);

// The 16 x 15 picture of a grey raised panel, drawn in the sixteen standard colours.
QImage aboutPicture();

// The fixed texts of the box; lines of the contact text are separated by single CRs.
QString aboutContactText();
QString aboutDisclaimerText();

// Shows the about box modally; returns once it has been unloaded.
void showAbout(QWidget* parent = nullptr);

}  // namespace support
