/*
 * Fills the class registry one library group at a time, and runs the about box modally with an
 * exit code that a callback may set.
 */
#include "apps/tavrion/classes.h"

#include "button/ax_button.h"
#include "navigator/navrel.h"
#include "platform/data/data_control.h"
#include "platform/widgets/widgets.h"
#include "support/frm_about.h"
#include "support/registration.h"

namespace tavrion_app {

void registerClasses() {
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    support::registerSupportClasses();
    button::registerButtonClasses();
    navigator::registerNavigatorClasses();
}

int showAbout(const QString& screenshot, void (*whenShown)(QWidget*, const QString&, int*)) {
    int exitCode = 0;
    support::frmAbout box;
    // Called before showModal, which returns once the box is closed; exitCode outlives that wait
    // and stays 0 without a screenshot path.
    if (!screenshot.isEmpty()) whenShown(&box, screenshot, &exitCode);
    box.showModal();
    return exitCode;
}

}  // namespace tavrion_app
