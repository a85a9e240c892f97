#include "navigator/navrel.h"

#include "button/ax_button.h"
#include "platform/host/class_registry.h"

namespace navigator {

namespace {
using platform::MemberInfo;

MemberInfo prop(const char* name, qint32 dispid, const char* type) {
    return {QString::fromLatin1(name), MemberInfo::Property, dispid, QString(), QString::fromLatin1(type)};
}
MemberInfo method(const char* name, qint32 dispid) {
    return {QString::fromLatin1(name), MemberInfo::Method, dispid, QString(), QString()};
}
MemberInfo event(const char* name, qint32 number) {
    return {QString::fromLatin1(name), MemberInfo::Event, number, QString(), QString()};
}
}  // namespace

void registerNavigatorClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    // The toolbar is made of flat buttons, whatever else the host registers.
    button::registerButtonClasses();
    platform::ClassInfo info;
    info.progId = QString::fromLatin1(Navrel::ProgId);
    info.meta = &Navrel::staticMetaObject;
    info.create = [](QWidget* parent) -> platform::Control* { return new Navrel(parent); };
    info.userControl = true;
    info.defaultInterface = QStringLiteral("_Navrel");
    info.eventInterface = QStringLiteral("__Navrel");
    info.members = {
        prop("ControlliDisattivati", 0x40030002, "Boolean"),
        method("TrovaDBControlli", 0x60030001),
        prop("NomeDB", 0x68030000, "String"),
        method("LeggiDB", 0x60030012),
        method("DisattivaDBControlli", 0x60030013),
        method("AttivaDBControlli", 0x60030014),
        event("BeforeMoveNext", 1),
        event("AfterMoveNext", 2),
        event("BeforeMovePrevious", 3),
        event("AfterMovePrevious", 4),
        event("BeforeMoveLast", 5),
        event("AfterMoveLast", 6),
        event("BeforeMoveFirst", 7),
        event("AfterMoveFirst", 8),
        event("AfterDelete", 9),
        event("BeforeDelete", 10),
        event("AfterButton", 11),
        event("BeforeUpdate", 12),
        event("AfterUpdate", 13),
        event("BeforeAdd", 14),
        event("AfterAdd", 15),
        event("BeforeEdit", 16),
        event("AfterEdit", 17),
    };
    platform::ClassRegistry::instance().add(std::move(info));
}

namespace {
// Loading the library publishes the class, so that a form may name it before any exists.
[[maybe_unused]] const bool registeredOnLoad = (registerNavigatorClasses(), true);
}  // namespace

}  // namespace navigator
