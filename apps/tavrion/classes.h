#pragma once
// What the command line links in: every control class of the library, and the about box.
#include <QString>

class QWidget;

namespace tavrion_app {

void registerClasses();
// Shows the about box modally; with a screenshot path, grabs it and closes it.
int showAbout(const QString& screenshot, void (*whenShown)(QWidget*, const QString&, int*));

}  // namespace tavrion_app
