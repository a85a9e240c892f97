/*
 * Holds the known control classes in one list and answers from it by linear search. Classes enter
 * through add on the shared instance; create then looks a class up by name, runs its factory and
 * finishes the new control with its class name and starting size. typeIs links the names to Qt's
 * meta-objects, and the help lookup falls back from a class's own texts to a table shared by the
 * controls. The lookups return pointers into the registry's own storage, so a later add can change
 * or invalidate them.
 */
#include "platform/host/class_registry.h"

#include "platform/host/control.h"
#include "platform/host/error.h"

#include <QCoreApplication>
#include <QMetaProperty>

namespace platform {

const MemberInfo* ClassInfo::member(const QString& name) const {
    for (const MemberInfo& m : members)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

// The match is exact in letter case, unlike member's, so the type must be spelled as published.
const EnumInfo* ClassInfo::enumeration(const QString& type) const {
    for (const EnumInfo& e : enums)
        if (e.name == type) return &e;
    return nullptr;
}

QString ClassInfo::helpOf(const QString& property) const {
    // A member listed without help text doesn't end the search: its empty string falls through to
    // propertyHelp, then to the common table.
    if (const MemberInfo* m = member(property); m && !m->help.isEmpty()) return m->help;
    for (const auto& [name, help] : propertyHelp)
        if (name.compare(property, Qt::CaseInsensitive) == 0) return help;
    return commonPropertyHelp(property);
}

QString commonPropertyHelp(const QString& property) {
    // QT_TRANSLATE_NOOP only marks the texts for extraction. What is returned stays English, and a
    // caller translates it with the same context, platform::PropertyHelp.
    static const struct {
        const char* name;
        const char* help;
    } common[] = {
        {"Name", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The name by which code and other controls (a DataSource, a navigator's NomeDB) know the control; unique on the form, but for the elements of a control array.")},
        {"Index", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The element's index in a control array, from 0; blank for a control of its own. Elements share their name and tell their index to the events they raise.")},
        {"Left", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The distance of its left edge from its container's, in twips (15 a pixel).")},
        {"Top", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The distance of its top edge from its container's, in twips (15 a pixel).")},
        {"Width", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Its width, in twips (15 a pixel).")},
        {"Height", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Its height, in twips (15 a pixel).")},
        {"Visible", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Whether it shows at run time; the designer shows it either way.")},
        {"Enabled", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Whether it answers the mouse and the keyboard; a control that does not is drawn greyed.")},
        {"ToolTipText", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text shown while the pointer rests on it.")},
        {"BackColor", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The colour of its background.")},
        {"ForeColor", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The colour of its text.")},
        {"Font", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The font of its text; a control given none takes its container's, and follows it when that changes.")},
        {"MousePointer", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The mouse pointer over it: 0 the default, 1 an arrow, 3 an I-beam, 11 an hourglass.")},
        {"Tag", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Any text, for the program's own use.")},
        {"TabIndex", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Its place in the tab order, from 0; a label's access key reaches the control that follows it there.")},
        {"TabStop", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Whether Tab stops at it; a click still gives it the focus.")},
        {"DataSource", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The data control it is bound to, by name.")},
        {"DataField", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The field of the data control's records that it shows, and where what is typed into it is saved.")},
        {"DataChanged", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Whether its value changed since the current record was shown.")},
    };
    for (const auto& c : common)
        if (property.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return QString::fromUtf8(c.help);
    return {};
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry r;
    return r;
}

void ClassRegistry::add(ClassInfo info) {
    for (auto& c : classes_)
        if (c.progId.compare(info.progId, Qt::CaseInsensitive) == 0) {
            // The whole record is replaced in its old position, with nothing merged, so the order
            // given by names stays the same.
            c = std::move(info);
            return;
        }
    classes_.push_back(std::move(info));
}

const ClassInfo* ClassRegistry::find(const QString& progId) const {
    for (const auto& c : classes_)
        if (c.progId.compare(progId, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Compares the meta-object itself, not its bases: an object of an unregistered subclass gives null
// here, though typeIs would accept it.
const ClassInfo* ClassRegistry::findByMeta(const QMetaObject* meta) const {
    for (const auto& c : classes_)
        if (c.meta == meta) return &c;
    return nullptr;
}

Control* ClassRegistry::create(const QString& progId, QWidget* parent) const {
    const ClassInfo* c = find(progId);
    if (!c) throw Error(ErrFormFile, QCoreApplication::translate("platform::ClassRegistry", "unknown control class \"%1\"").arg(progId));
    // Both are tested because calling an empty std::function would throw std::bad_function_call
    // instead of this Error.
    if (!c->creatable || !c->create)
        throw Error(ErrFormFile, QCoreApplication::translate("platform::ClassRegistry", "the class \"%1\" cannot be created").arg(progId));
    Control* ctl = c->create(parent);
    // Stores the registered spelling, not the caller's: create("textbox") for a class added as
    // "TextBox" gives "TextBox". The factory must return a control, since its result is used
    // unchecked.
    ctl->setClassName(c->progId);
    // A default QSize is -1 by -1 and so not valid, which leaves the factory's size alone; 0 by 0
    // counts as valid and would be applied.
    if (c->newSize.isValid()) {
        ctl->setWidth(c->newSize.width());
        ctl->setHeight(c->newSize.height());
    }
    return ctl;
}

QStringList ClassRegistry::names() const {
    QStringList out;
    for (const auto& c : classes_) out << c.progId;
    return out;
}

bool typeIs(const QObject* obj, const QString& progId) {
    if (!obj) return false;
    const ClassInfo* c = ClassRegistry::instance().find(progId);
    if (!c || !c->meta) return false;
    // Climbs from the object's own class to its bases. With QWidget's meta-object registered, a
    // QLabel matches at the third step: QLabel, QFrame, QWidget.
    for (const QMetaObject* m = obj->metaObject(); m; m = m->superClass())
        if (m == c->meta) return true;
    return false;
}

// Both indexes count inherited members, so methodIndex must be the absolute index in meta. It must
// also be a real one: a property without a NOTIFY signal reports -1, which would match -1. A null
// meta gives false.
bool isNotifySignal(const QMetaObject* meta, int methodIndex) {
    for (int i = 0; meta && i < meta->propertyCount(); ++i)
        if (meta->property(i).notifySignalIndex() == methodIndex) return true;
    return false;
}

}  // namespace platform
