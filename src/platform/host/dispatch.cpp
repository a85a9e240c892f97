/*
 * Reads, writes and calls members of a QObject by name, regardless of case, through Qt's
 * meta-object. A name is first resolved to a property or to methods with the right number of
 * arguments, then the values are coerced to the declared types, and the member is read, written or
 * invoked. Access by dispatch identifier only translates the number to a name through the class
 * registry and then takes the same path. Failures are thrown as Error, while the two has- queries
 * answer false.
 */
#include "platform/host/dispatch.h"

#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/error.h"
#include "platform/host/property_bag.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QWidget>

namespace platform {

namespace {

// Members below this index belong to Qt's own classes and are not published.
int firstPublishedProperty(const QMetaObject* m) {
    // propertyCount() includes inherited properties, so QWidget's count is the index of the first
    // one declared below it. An object that is no widget starts after QObject's instead.
    for (const QMetaObject* s = m; s; s = s->superClass())
        if (s == &QWidget::staticMetaObject) return QWidget::staticMetaObject.propertyCount();
    return QObject::staticMetaObject.propertyCount();
}

int firstPublishedMethod(const QMetaObject* m) {
    for (const QMetaObject* s = m; s; s = s->superClass())
        if (s == &QWidget::staticMetaObject) return QWidget::staticMetaObject.methodCount();
    return QObject::staticMetaObject.methodCount();
}

// A property a class declares for Qt's tools only (Qt Designer's QColor beside a published
// colour) is not scriptable, and is no published member.
bool isPublished(const QMetaProperty& p) { return p.isScriptable(); }

// The most derived declaration wins: a class may publish a member its base also has.
int findProperty(const QMetaObject* m, const QString& name) {
    const int first = firstPublishedProperty(m);
    // Derived classes have the higher indexes, hence the walk downwards. A match that is not
    // published does not end the search, so a published one in a base is still found.
    for (int i = m->propertyCount() - 1; i >= first; --i)
        if (QString::fromLatin1(m->property(i).name()).compare(name, Qt::CaseInsensitive) == 0 && isPublished(m->property(i))) return i;
    return -1;
}

QList<QMetaMethod> findMethods(const QMetaObject* m, const QString& name, int argc) {
    QList<QMetaMethod> out;
    const int first = firstPublishedMethod(m);
    for (int i = m->methodCount() - 1; i >= first; --i) {
        const QMetaMethod mm = m->method(i);
        // Qt counts signals as public methods, so they are ruled out separately.
        if (mm.access() != QMetaMethod::Public || mm.methodType() == QMetaMethod::Signal) continue;
        if (QString::fromLatin1(mm.name()).compare(name, Qt::CaseInsensitive) != 0) continue;
        // A negative argc accepts any count. Qt lists a method with default arguments once for
        // each shorter form too, so a call that leaves them out also matches.
        if (argc >= 0 && mm.parameterCount() != argc) continue;
        out.push_back(mm);
    }
    return out;
}

// Converts a value to a member's type as a by-name call would coerce it; throws 13.
QVariant coerce(const QVariant& v, QMetaType target, const QString& member) {
    if (target.id() == QMetaType::QVariant) return v;
    // A value already of the right type passes untouched, so the special cases below see only real
    // conversions.
    if (v.metaType() == target) return v;
    if (v.metaType() == QMetaType::fromType<Color>()) {
        // A Color is unwrapped to its number, so that a member declared as a plain number takes
        // it; if that fails, the general conversion below is tried.
        QVariant c(quint32(v.value<Color>().value));
        if (c.convert(target)) return c;
    }
    if (target == QMetaType::fromType<Color>()) {
        QVariant out;
        if (convertValue(v, QVariant::fromValue(Color{}), &out)) return out;
    }
    if (target.flags() & QMetaType::PointerToQObject) {
        // An empty value becomes a null pointer of the member's type, which is how an object
        // reference is cleared.
        if (!v.isValid() || v.isNull()) return QVariant(target, nullptr);
        QObject* o = v.value<QObject*>();
        QVariant r(target, &o);
        return r;
    }
    QVariant c = v;
    // For other types an empty value becomes the type's default, such as 0, false or an empty
    // string.
    if (!v.isValid()) return QVariant(target);
    // "12" converts to the int 12, while "abc" fails and ends in the error. convert alters c even
    // on failure, so the message is made from v.
    if (c.convert(target)) return c;
    throw Error(ErrTypeMismatch, QCoreApplication::translate("platform::Dispatch", "Type mismatch: %1 cannot take %2").arg(member, QString::fromLatin1(v.typeName())));
}

QVariant invoke(QObject* obj, const QMetaMethod& mm, const QVariantList& args) {
    // The converted values must live until the call returns, since the generic arguments only
    // point into them.
    QVariantList conv;
    conv.reserve(args.size());
    // Relies on the caller having chosen mm by this argument count; parameterMetaType(i) has to
    // exist for each value.
    for (int i = 0; i < args.size(); ++i)
        conv.push_back(coerce(args[i], mm.parameterMetaType(i), QString::fromLatin1(mm.name())));
    // QMetaMethod::invoke takes at most ten arguments; the slots not filled stay empty and are
    // ignored.
    QGenericArgument a[10];
    for (int i = 0; i < conv.size() && i < 10; ++i)
        a[i] = QGenericArgument(conv[i].typeName(), conv[i].constData());
    QVariant ret;
    QGenericReturnArgument r;
    if (mm.returnMetaType().isValid() && mm.returnMetaType().id() != QMetaType::Void) {
        // The result needs storage of the right type beforehand, as the call writes straight into
        // it. A void method leaves ret invalid.
        ret = QVariant(mm.returnMetaType());
        r = QGenericReturnArgument(mm.typeName(), ret.data());
    }
    // A direct connection runs the method at once in the calling thread, which the return value
    // requires.
    if (!mm.invoke(obj, Qt::DirectConnection, r, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]))
        throw Error(ErrNotSupported);
    return ret;
}

void requireObject(const QObject* obj) {
    if (!obj) throw Error(ErrObjectNotSet);
}

}  // namespace

QVariant getProperty(const QObject* obj, const QString& name, const QVariantList& args) {
    requireObject(obj);
    if (args.isEmpty()) {
        // Answered here ahead of the property lookup, so a control outside an array throws its own
        // error rather than "not supported".
        if (auto* c = qobject_cast<const Control*>(obj); c && name.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0)
            return c->Index();
        const int i = findProperty(obj->metaObject(), name);
        if (i >= 0) {
            const QMetaProperty p = obj->metaObject()->property(i);
            // A published enumeration is an Integer by name, whatever Qt's own type for it.
            if (p.isEnumType()) return p.read(obj).toInt();
            return p.read(obj);
        }
    }
    // Reached with arguments, or when no property has the name. Several overloads with the same
    // count are not told apart by type: the first found, from the most derived class, is used.
    const auto methods = findMethods(obj->metaObject(), name, int(args.size()));
    if (methods.isEmpty()) throw Error(ErrNotSupported);
    return invoke(const_cast<QObject*>(obj), methods.first(), args);
}

void setProperty(QObject* obj, const QString& name, const QVariant& value, const QVariantList& args) {
    requireObject(obj);
    if (args.isEmpty()) {
        const int i = findProperty(obj->metaObject(), name);
        if (i >= 0) {
            const QMetaProperty p = obj->metaObject()->property(i);
            // A read-only property ends the search here; no set method of that name is tried.
            if (!p.isWritable()) throw Error(ErrNotSupported, QCoreApplication::translate("platform::Dispatch", "Property %1 is read-only").arg(name));
            const QVariant v = coerce(value, p.metaType(), name);
            if (!p.write(obj, v)) throw Error(ErrTypeMismatch);
            return;
        }
    }
    QVariantList all = args;
    // The value goes last: writing "List" with the argument 3 calls setList(3, value). Without
    // arguments it is setList(value), tried when no such property exists.
    all.push_back(value);
    const auto methods = findMethods(obj->metaObject(), QStringLiteral("set") + name, int(all.size()));
    if (methods.isEmpty()) throw Error(ErrNotSupported);
    invoke(obj, methods.first(), all);
}

QVariant callMethod(QObject* obj, const QString& name, const QVariantList& args) {
    requireObject(obj);
    // Properties are not consulted, so a property's name works here only if a method shares it.
    const auto methods = findMethods(obj->metaObject(), name, int(args.size()));
    if (methods.isEmpty()) throw Error(ErrNotSupported);
    return invoke(obj, methods.first(), args);
}

namespace {

QString propertyNameById(const QObject* obj, qint32 dispid) {
    requireObject(obj);
    // Climbs from the object's own class, since a derived class need not be registered itself.
    for (const QMetaObject* m = obj->metaObject(); m; m = m->superClass()) {
        const ClassInfo* c = ClassRegistry::instance().findByMeta(m);
        if (!c) continue;
        // Only property entries count; an identifier that belongs to another kind of member is
        // passed over and ends in the error.
        for (const MemberInfo& mi : c->members)
            if (mi.dispid == dispid && (mi.kind == MemberInfo::Property || mi.kind == MemberInfo::ReadOnlyProperty))
                return mi.name;
        break;   // the nearest registered class publishes the object's table
    }
    throw Error(ErrNotSupported, QCoreApplication::translate("platform::Dispatch", "Object doesn't support a property with the dispatch identifier %1").arg(dispid));
}

}  // namespace

QVariant getPropertyById(const QObject* obj, qint32 dispid) {
    return getProperty(obj, propertyNameById(obj, dispid));
}

void setPropertyById(QObject* obj, qint32 dispid, const QVariant& value) {
    setProperty(obj, propertyNameById(obj, dispid), value);
}

bool hasProperty(const QObject* obj, const QString& name) {
    // A null object gives false instead of throwing, and getProperty's special answer for Index is
    // not considered.
    return obj && findProperty(obj->metaObject(), name) >= 0;
}

bool hasMethod(const QObject* obj, const QString& name) {
    return obj && !findMethods(obj->metaObject(), name, -1).isEmpty();
}

QStringList publishedProperties(const QMetaObject* meta) {
    QStringList out;
    // Goes upwards, so base class properties come first; one declared again in a derived class
    // appears once for each declaration.
    for (int i = firstPublishedProperty(meta); i < meta->propertyCount(); ++i)
        if (isPublished(meta->property(i))) out << QString::fromLatin1(meta->property(i).name());
    return out;
}

}  // namespace platform
