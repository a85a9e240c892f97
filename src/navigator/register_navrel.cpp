/*
 * Publishes the navigator control and its property page to the host's class registry, at most once
 * per process. An initializer at the end runs the registration while the library loads, and later
 * calls return at once. The registration has the button and report classes registered first, then
 * fills one ClassInfo with factory, member table and page, and hands it over.
 */
#include "navigator/navrel.h"
#include "navigator/pp_navrel.h"

#include "button/ax_button.h"
#include "platform/host/class_registry.h"
#include "platform/report/report_control.h"
#include "platform/report/report_preview.h"   // completes the control's QPointer to its window

namespace navigator {

namespace {
using platform::MemberInfo;

// Persisted unless the caller says otherwise: NomeDB takes the default true, ControlliDisattivati
// passes false.
MemberInfo prop(const char* name, qint32 dispid, const char* type, bool persisted = true) {
    return {QString::fromLatin1(name), MemberInfo::Property, dispid, QString(), QString::fromLatin1(type), persisted};
}
MemberInfo method(const char* name, qint32 dispid) {
    return {QString::fromLatin1(name), MemberInfo::Method, dispid, QString(), QString()};
}
// The event's number goes where the other two helpers put a dispid. AfterDelete is 9 and
// BeforeDelete 10, the reverse of the other Before/After pairs.
MemberInfo event(const char* name, qint32 number) {
    return {QString::fromLatin1(name), MemberInfo::Event, number, QString(), QString()};
}
}  // namespace

void registerNavigatorClasses() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a call arriving during registration returns too; after an exception
    // nothing is retried.
    done = true;
    // The toolbar is made of flat buttons, whatever else the host registers.
    button::registerButtonClasses();
    // The print panel's report control is driven by its dispatch identifiers.
    platform::registerReportClasses();
    platform::ClassInfo info;
    info.progId = QString::fromLatin1(Navrel::ProgId);
    info.meta = &Navrel::staticMetaObject;
    // Captures nothing, so it stays valid after this function returns. A non-null parent owns the
    // new control.
    info.create = [](QWidget* parent) -> platform::Control* { return new Navrel(parent); };
    info.userControl = true;
    info.defaultInterface = QStringLiteral("_Navrel");
    info.eventInterface = QStringLiteral("__Navrel");
    info.members = {
        prop("ControlliDisattivati", 0x40030002, "Boolean", false),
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
    info.summary = QStringLiteral("The record navigator: a toolbar over the data control named by NomeDB, with a status "
                                  "line, search, sort and print. Its size is fixed, 7620 × 1605 twips.");
    // A raw string: its line breaks and the # remark are part of the text.
    info.example = QStringLiteral(R"([[control]]
Class = "Tavrion.Navrel"
Name = "Navrel1"
Left = 120
Top = 1740
NomeDB = "Data1"     # the data control it drives; Data1(2) for an element of an array
)");
    info.propertyPages = {{QString::fromLatin1(ppNavrel::ProgId),
                           [](QWidget* parent) -> platform::PropertyPage* { return new ppNavrel(parent); }}};
    // Comes last, because info is moved from here.
    platform::ClassRegistry::instance().add(std::move(info));
}

namespace {
// Loading the library publishes the class, so that a form may name it before any exists.
[[maybe_unused]] const bool registeredOnLoad = (registerNavigatorClasses(), true);
}  // namespace

}  // namespace navigator
