// One file, built with the flags pkg-config gives and nothing else:
//   c++ -std=c++20 pc_check.cpp $(pkg-config --cflags --libs tavrion)
// Runs a form file offscreen and prints its navigator's status line: pc_check FORM
#include <tavrion/navigator/navrel.h>
#include <tavrion/platform/host/error.h>
#include <tavrion/platform/host/form.h>
#include <tavrion/platform/host/form_file.h>
#include <tavrion/platform/widgets/label.h>

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    try {
        auto form = platform::loadForm(QString::fromLocal8Bit(argv[1]));
        form->show();
        for (platform::Control* c : form->controls().all())
            if (auto* nav = qobject_cast<navigator::Navrel*>(c)) std::printf("%s\n", qPrintable(nav->Label1()->Caption()));
        return 0;
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
