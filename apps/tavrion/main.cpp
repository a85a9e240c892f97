// tavrion: the command line of the library.
//   tavrion run FORM [--screenshot PNG] [--events] [--strict]
//                                            runs a form file; --events prints every event
//                                            its controls raise, one line each; --strict
//                                            refuses a file with a key no control has
//   tavrion design FORM [--screenshot PNG]   opens it at design time
//   tavrion design FORM --commands FILE [--save OUT]
//                                            runs the designer's commands without a person
//   tavrion about [--screenshot PNG]         shows the library's about box
//   tavrion classes [--markdown] [--output FILE]
//                                            lists every class a form can name, with its
//                                            members; --markdown as the reference
//   tavrion --help                           prints the usage
//   tavrion --version                        prints the version
//   --palette desktop|light|dark|classic     the colours to show in (desktop: the platform's)
//   --lang LANGUAGE                          the language of the texts (the desktop's: LANG)
#include "apps/tavrion/classes.h"
#include "apps/tavrion/classes_command.h"
#include "apps/tavrion/event_log.h"
#include "apps/tavrion/language.h"
#include "apps/tavrion/screenshot_message_box.h"
#include "platform/host/colors.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/services.h"
#include "platform/host/version_info.h"
#include "platform/host/whole_file.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <functional>

#include "apps/tavrion/designer/designer.h"

namespace {

void print(std::FILE* to, const QString& text) { std::fputs(qPrintable(text), to); }

void usage(std::FILE* to = stderr) {
    print(to, QCoreApplication::translate("tavrion",
                                          "usage: tavrion run FORM [--screenshot PNG] [--events] [--strict]\n"
                                          "       tavrion design FORM [--screenshot PNG]\n"
                                          "       tavrion design FORM --commands FILE [--save OUT]\n"
                                          "       tavrion about [--screenshot PNG]\n"
                                          "       tavrion classes [--markdown] [--output FILE]\n"
                                          "       tavrion --help\n"
                                          "       tavrion --version\n"
                                          "       --palette desktop|light|dark|classic   with any command: the colours to show in\n"
                                          "       --lang LANGUAGE                        with any command: the language of the texts\n"
                                          "                                              (it, en; the desktop's when left out)\n"));
}

// Once the window is on screen and has painted, grabs it into a PNG and quits.
void screenshotWhenShown(QWidget* window, const QString& png, int* exitCode) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    auto waited = std::make_shared<int>(0);
    QPointer<QWidget> w(window);
    QObject::connect(poll, &QTimer::timeout, [=] {
        *waited += 20;
        if (tavrion_app::ScreenshotMessageBox::anyShown()) {   // the box has taken the screenshot
            poll->stop();
            return;
        }
        if (!w) return;
        QWindow* handle = w->windowHandle();
        const bool exposed = handle && handle->isExposed();
        if (!exposed && *waited < 5000) return;
        if (*waited < 300) return;   // let the first paints and any data loading settle
        poll->stop();
        // A modal dialog grabs itself; its own loop is then ended by closing it.
        const QPixmap shot = w->grab();
        QString why;
        if (shot.isNull() || !platform::writeWholeImage(png, shot.toImage(), &why)) {
            print(stderr, QCoreApplication::translate("tavrion", "tavrion: cannot write the screenshot %1\n").arg(png));
            if (!why.isEmpty()) print(stderr, QStringLiteral("tavrion: %1\n").arg(why));
            *exitCode = 1;
        } else {
            print(stdout, QCoreApplication::translate("tavrion", "screenshot: %1 (%2x%3)\n").arg(png).arg(shot.width()).arg(shot.height()));
        }
        w->close();
        QTimer::singleShot(0, qApp, [] { QApplication::exit(); });
    });
    poll->start();
}

// Qt's own remarks on what the platform lacks ("This plugin does not support
// propagateSizeHints()" on the offscreen platform) and on its runtime folder tell the user of a
// form nothing: they are dropped. Every other message goes on as Qt would print it.
QtMessageHandler qtHandler = nullptr;

void withoutQtNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const bool noise = type != QtCriticalMsg && type != QtFatalMsg &&
                       (text.startsWith(QLatin1String("This plugin does not support")) || text.startsWith(QLatin1String("QStandardPaths: ")));
    if (noise) return;
    if (qtHandler) qtHandler(type, context, text);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

// Qt paints the overlapping siblings that do not fill their rectangle by recursion, one frame
// each: a form of tens of thousands of controls on one spot overflows the usual 8 MB stack.
// The main thread's stack grows up to the soft limit as it is when it grows, so raising the
// limit here gives it room (64 MB, well inside the gap the kernel leaves below a stack).
static void deepenStack() {
    constexpr rlim_t kDepth = rlim_t(64) << 20;
    rlimit r{};
    if (getrlimit(RLIMIT_STACK, &r) != 0 || r.rlim_cur == RLIM_INFINITY || r.rlim_cur >= kDepth) return;
    r.rlim_cur = r.rlim_max == RLIM_INFINITY ? kDepth : std::min(kDepth, r.rlim_max);
    setrlimit(RLIMIT_STACK, &r);
}

int main(int argc, char** argv) {
    deepenStack();
    qtHandler = qInstallMessageHandler(withoutQtNoise);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            const platform::VersionInfo& v = platform::versionInfo();
            std::printf("tavrion %d.%d.%d\n", v.Major, v.Minor, v.Revision);
            return 0;
        }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            const QCoreApplication core(argc, argv);   // the usage in the user's language, with no display
            QStringList args = QCoreApplication::arguments();
            tavrion_app::takeLanguageOption(args);
            usage(stdout);
            return 0;
        }
    // A screenshot needs no display: use the offscreen platform when there is none.
    // Without a display a form can still be checked: it loads offscreen and is reported.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The designer's commands run without a person, whatever the display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--commands") == 0) qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt wants a private runtime folder; make the one it would fall back to, quietly.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QByteArray("/tmp/runtime-") + QByteArray::number(uint(getuid()));
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST) qputenv("XDG_RUNTIME_DIR", dir);
    }
    if (argc > 1 && std::strcmp(argv[1], "classes") == 0) return tavrion_app::runClasses(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrion"));
    QStringList args = app.arguments();
    args.removeFirst();
    if (!tavrion_app::takeLanguageOption(args)) {
        usage();
        return 2;
    }
    QString screenshot;
    const int s = int(args.indexOf(QStringLiteral("--screenshot")));
    if (s >= 0) {
        if (s + 1 >= args.size()) {
            usage();
            return 2;
        }
        screenshot = args[s + 1];
        args.remove(s, 2);
        platform::Services::setMessageBox(std::make_unique<tavrion_app::ScreenshotMessageBox>(screenshot));
    }
    const bool events = args.removeAll(QStringLiteral("--events")) > 0;
    const bool strict = args.removeAll(QStringLiteral("--strict")) > 0;
    QString commands, saveTo;
    for (const auto& [option, value] : {std::pair{QStringLiteral("--commands"), &commands}, std::pair{QStringLiteral("--save"), &saveTo}}) {
        const int at = int(args.indexOf(option));
        if (at < 0) continue;
        if (at + 1 >= args.size() || args.value(0) != QLatin1String("design")) {
            usage();
            return 2;
        }
        *value = args[at + 1];
        args.remove(at, 2);
    }
    if (!saveTo.isEmpty() && commands.isEmpty()) {
        usage();
        return 2;
    }
    const int pal = int(args.indexOf(QStringLiteral("--palette")));
    if (pal >= 0) {
        if (pal + 1 >= args.size() || !platform::applyPaletteByName(args[pal + 1])) {
            usage();
            return 2;
        }
        args.remove(pal, 2);
    }
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    tavrion_app::registerClasses();
    const QString command = args[0];
    if (strict && command != QLatin1String("run")) {
        usage();
        return 2;
    }
    int exitCode = 0;
    try {
        if (command == QLatin1String("about")) {
            if (args.size() != 1) {
                usage();
                return 2;
            }
            if (noDisplay && screenshot.isEmpty()) {
                print(stderr, QCoreApplication::translate(
                                  "tavrion", "tavrion: there is no display to show the about box on (set DISPLAY, or use --screenshot PNG)\n"));
                return 1;
            }
            return tavrion_app::showAbout(screenshot, &screenshotWhenShown);
        }
        if ((command != QLatin1String("run") && command != QLatin1String("design")) || args.size() != 2) {
            usage();
            return 2;
        }
        if (command == QLatin1String("design")) return tavrion_app::design(args[1], screenshot, noDisplay, &screenshotWhenShown, commands, saveTo);
        platform::FormLoadOptions options;
        options.userMode = command == QLatin1String("run");
        options.strict = strict;
        auto form = platform::loadForm(args[1], options);
        // Under --screenshot the form's message says them on standard error as it opens.
        if (screenshot.isEmpty())
            for (const QString& w : form->warnings()) print(stderr, QCoreApplication::translate("tavrion", "tavrion: warning: %1\n").arg(w));
        if (form->Caption().isEmpty()) form->setCaption(QFileInfo(args[1]).completeBaseName());
        if (!options.userMode) form->setCaption(QCoreApplication::translate("tavrion", "%1 [design]").arg(form->Caption()));
        if (noDisplay && screenshot.isEmpty()) {
            print(stderr, QCoreApplication::translate(
                              "tavrion", "tavrion: %1 loads, but there is no display to show it on (set DISPLAY, or use --screenshot PNG)\n")
                              .arg(args[1]));
            return 1;
        }
        if (events) {
            const auto line = [](const QString& text) {
                std::fputs(text.toUtf8().append('\n').constData(), stdout);
                std::fflush(stdout);
            };
            tavrion_app::logEvents(*form, line);
            tavrion_app::logMessageBoxes(line);
        }
        form->show();
        if (!screenshot.isEmpty()) screenshotWhenShown(form.get(), screenshot, &exitCode);
        QObject::connect(form.get(), &platform::Form::Unload, &app, [] { QApplication::quit(); });
        const int rc = app.exec();
        return exitCode ? exitCode : rc;
    } catch (const platform::Error& e) {
        print(stderr, QStringLiteral("tavrion: %1\n").arg(e.description()));
        return 1;
    }
}
