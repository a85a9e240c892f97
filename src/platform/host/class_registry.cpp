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

const EnumInfo* ClassInfo::enumeration(const QString& type) const {
    for (const EnumInfo& e : enums)
        if (e.name == type) return &e;
    return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry r;
    return r;
}

void ClassRegistry::add(ClassInfo info) {
    for (auto& c : classes_)
        if (c.progId.compare(info.progId, Qt::CaseInsensitive) == 0) {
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

const ClassInfo* ClassRegistry::findByMeta(const QMetaObject* meta) const {
    for (const auto& c : classes_)
        if (c.meta == meta) return &c;
    return nullptr;
}

Control* ClassRegistry::create(const QString& progId, QWidget* parent) const {
    const ClassInfo* c = find(progId);
    if (!c) throw Error(ErrFormFile, QCoreApplication::translate("platform::ClassRegistry", "unknown control class \"%1\"").arg(progId));
    if (!c->creatable || !c->create)
        throw Error(ErrFormFile, QCoreApplication::translate("platform::ClassRegistry", "the class \"%1\" cannot be created").arg(progId));
    Control* ctl = c->create(parent);
    ctl->setClassName(c->progId);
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
    for (const QMetaObject* m = obj->metaObject(); m; m = m->superClass())
        if (m == c->meta) return true;
    return false;
}

bool isNotifySignal(const QMetaObject* meta, int methodIndex) {
    for (int i = 0; meta && i < meta->propertyCount(); ++i)
        if (meta->property(i).notifySignalIndex() == methodIndex) return true;
    return false;
}

}  // namespace platform
