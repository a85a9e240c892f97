#include "support/registration.h"

#include "platform/host/class_registry.h"
#include "support/obj_timer.h"

namespace support {

void registerSupportClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::ClassInfo info;
    info.progId = QStringLiteral("Tavrion.objTimer");
    info.meta = &objTimer::staticMetaObject;
    info.creatable = false;   // only the library makes timers
    info.defaultInterface = QStringLiteral("_objTimer");
    info.eventInterface = QStringLiteral("__objTimer");
    info.members = {
        {QStringLiteral("Interval"), platform::MemberInfo::Property, 0x68030001, QString(), QStringLiteral("Long")},
        {QStringLiteral("Enabled"), platform::MemberInfo::Property, 0x68030000, QString(), QStringLiteral("Boolean")},
        {QStringLiteral("Timer"), platform::MemberInfo::Event, 1, QString(), QString()},
    };
    info.summary = QStringLiteral("The interval timer the library's controls use: Timer is raised every Interval "
                                  "milliseconds while Enabled.");
    platform::ClassRegistry::instance().add(std::move(info));
}

namespace {
// Loading the library publishes the class; every timer's constructor calls
// registerSupportClasses(), which keeps this file in any program that makes timers.
[[maybe_unused]] const bool registeredOnLoad = (registerSupportClasses(), true);
}  // namespace

}  // namespace support
