#pragma once
// The message box of `--screenshot`: nobody is there to answer, so nothing waits. The first box
// is drawn over its form into the screenshot, every box's title and text go to standard error,
// each is answered as if closed (Cancel or No where the box has one), and the program ends with
// exit code 1 as soon as its event loop runs.
#include "platform/host/services.h"

#include <QString>

namespace tavrion_app {

class ScreenshotMessageBox final : public platform::MessageBoxService {
public:
    explicit ScreenshotMessageBox(QString png) : png_(std::move(png)) {}
    int show(const QString& prompt, int flags, const QString& title, QWidget* parent) override;
    // The detail goes to standard error after the box's text.
    int showWithDetail(const QString& prompt, int flags, const QString& title, const QString& detail,
                       QWidget* parent) override;
    // The cause is drawn under the prompt, the answers named in the box's language.
    int showBox(const platform::BoxText& text, int flags, const QString& title, const QString& language,
                QWidget* parent) override;

    // Whether a box has been shown (and the screenshot taken).
    static bool anyShown();

private:
    QString png_;
};

}  // namespace tavrion_app
