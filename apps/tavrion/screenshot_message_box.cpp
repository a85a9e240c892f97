#include "apps/tavrion/screenshot_message_box.h"

#include "platform/host/version_info.h"
#include "platform/host/whole_file.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace tavrion_app {

namespace {

// Set by the first box and never cleared, whichever object shows it.
bool shown = false;

void print(std::FILE* to, const QString& text) { std::fputs(qPrintable(text), to); }

struct Choice {
    QMessageBox::StandardButton button;
    int answer;
};

// The low four bits choose the buttons, the next four the icon and the next four the default
// button: 0x124 splits into 0x4, 0x20 and 0x100. The list is never empty, and its order matters,
// since the default button is an index into it.
QList<Choice> choicesOf(int flags) {
    using platform::vbAbort, platform::vbCancel, platform::vbIgnore, platform::vbNo, platform::vbOK, platform::vbRetry, platform::vbYes;
    switch (flags & 0x0F) {
        case platform::vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        case platform::vbAbortRetryIgnore: return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        case platform::vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        case platform::vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        case platform::vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        default: return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon iconOf(int flags) {
    switch (flags & 0xF0) {
        case platform::vbCritical: return QMessageBox::Critical;
        case platform::vbQuestion: return QMessageBox::Question;
        case platform::vbExclamation: return QMessageBox::Warning;
        case platform::vbInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// The box as a person would see it: its title bar and the box, centred over the window behind.
QImage picture(const platform::BoxText& text, int flags, const QString& title, const QString& language, QWidget* window) {
    QMessageBox box(window);
    box.setWindowTitle(title);
    box.setText(text.prompt);
    if (!text.cause.isEmpty()) box.setInformativeText(text.cause);
    box.setIcon(iconOf(flags));
    const QList<Choice> choices = choicesOf(flags);
    for (const Choice& c : choices) {
        QPushButton* b = box.addButton(c.button);
        if (const QString name = platform::answerName(c.button, language); !name.isEmpty()) b->setText(name);
    }
    const int def = (flags & 0xF00) == platform::vbDefaultButton2 ? 1 : (flags & 0xF00) == platform::vbDefaultButton3 ? 2 : 0;
    if (def < choices.size()) box.setDefaultButton(choices[def].button);
    // Shown without reaching the screen, and never exec'd: the box lays its text out as it
    // shows, and nothing waits for a click.
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    const QImage boxShot = box.grab().toImage();
    box.hide();

    const QImage behind = window ? window->grab().toImage() : QImage();
    const QFontMetrics fm(box.font());
    const int bar = fm.height() + 8;
    const QSize framed(boxShot.width() + 2, boxShot.height() + bar + 2);
    QImage out(behind.size().expandedTo(framed), QImage::Format_RGB32);
    out.fill(box.palette().color(QPalette::Window).darker(130));
    QPainter p(&out);
    if (!behind.isNull()) p.drawImage(0, 0, behind);
    const QPoint at((out.width() - framed.width()) / 2, (out.height() - framed.height()) / 2);
    const QRect frame(at, framed);
    p.fillRect(frame, box.palette().color(QPalette::Shadow));
    const QRect titleBar(at + QPoint(1, 1), QSize(boxShot.width(), bar));
    p.fillRect(titleBar, box.palette().color(QPalette::Highlight));
    p.setPen(box.palette().color(QPalette::HighlightedText));
    p.setFont(box.font());
    p.drawText(titleBar.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               fm.elidedText(title, Qt::ElideRight, titleBar.width() - 12));
    p.drawImage(at + QPoint(1, 1 + bar), boxShot);
    return out;
}

}  // namespace

bool ScreenshotMessageBox::anyShown() { return shown; }

int ScreenshotMessageBox::show(const QString& prompt, int flags, const QString& title, QWidget* parent) {
    return showBox({prompt}, flags, title, QString(), parent);
}

int ScreenshotMessageBox::showBox(const platform::BoxText& text, int flags, const QString& title, const QString& language,
                                  QWidget* parent) {
    const QString caption = title.isEmpty() ? platform::versionInfo().Title : title;
    const QString prompt = text.cause.isEmpty() ? text.prompt : text.prompt + u'\n' + text.cause;
    print(stderr, QCoreApplication::translate("tavrion", "tavrion: message box \"%1\": %2\n").arg(caption, prompt));
    if (!shown) {
        shown = true;
        const QImage shot = picture(text, flags, caption, language, parent ? parent->window() : nullptr);
        if (platform::writeWholeImage(png_, shot))
            print(stdout, QCoreApplication::translate("tavrion", "screenshot: %1 (%2x%3)\n").arg(png_).arg(shot.width()).arg(shot.height()));
        else
            print(stderr, QCoreApplication::translate("tavrion", "tavrion: cannot write the screenshot %1\n").arg(png_));
        std::fflush(stdout);
        // Posted, so that it ends the event loop whether or not that runs yet.
        QTimer::singleShot(0, qApp, [] { QApplication::exit(1); });
    }
    // The answer of a box closed without a button.
    const QList<Choice> choices = choicesOf(flags);
    int answer = choices.first().answer;
    for (const Choice& c : choices)
        if (c.answer == platform::vbCancel || c.answer == platform::vbNo) {
            answer = c.answer;
            break;
        }
    if (!text.detail.isEmpty()) std::fprintf(stderr, "tavrion: %s\n", qPrintable(text.detail));
    return answer;
}

int ScreenshotMessageBox::showWithDetail(const QString& prompt, int flags, const QString& title, const QString& detail,
                                         QWidget* parent) {
    return showBox({prompt, QString(), detail}, flags, title, QString(), parent);
}

}  // namespace tavrion_app
