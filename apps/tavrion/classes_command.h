#pragma once
// `tavrion classes`: the class reference (class_reference.h) as text, or with `--markdown` as
// the reference for form authors (docs/reference.md is this output).
#include "apps/tavrion/class_reference.h"

namespace tavrion_app {

// `tavrion classes [--markdown] [--output FILE]`, with the program's arguments; runs on the
// offscreen platform whatever the display, since nothing is shown.
int runClasses(int argc, char** argv);

}  // namespace tavrion_app
