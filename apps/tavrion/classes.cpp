#include "apps/tavrion/classes.h"

#include "support/registration.h"

#include <cstdio>

namespace tavrion_app {

void registerClasses() {
    support::registerSupportClasses();
}

int showAbout(const QString&, void (*)(QWidget*, const QString&, int*)) {
    std::fprintf(stderr, "tavrion: the about box is not built yet\n");
    return 1;
}

}  // namespace tavrion_app
