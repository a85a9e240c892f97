#pragma once
// tavrion design FORM [--screenshot PNG]: the form designer.
#include <QString>
class QWidget;

namespace tavrion_app {

// Opens the form file in the designer and runs until its window closes; the exit code.
// Without a display and a screenshot to take there is nothing to show: exit code 1. With a
// command file, runs its commands without a person instead (see script.h), saving to `saveTo`
// when given. A form that cannot be loaded throws platform::Error.
int design(const QString& path, const QString& screenshot, bool noDisplay,
           void (*whenShown)(QWidget* window, const QString& png, int* exitCode), const QString& commands = QString(),
           const QString& saveTo = QString());

}  // namespace tavrion_app
