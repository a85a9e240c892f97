#pragma once
// The classes the container can place by name ("TextBox", "Data", "Tavrion.axButton"), with the
// member tables they publish: dispatch identifiers, help strings and enumerations.
#include "platform/host/property_page.h"

#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;
class QObject;

namespace platform {

class Control;

struct MemberInfo {
    enum Kind { Property, ReadOnlyProperty, Method, Event };
    QString name = {};
    Kind kind = Property;
    qint32 dispid = 0;
    QString help = {};
    QString type = {};       // the published type of a property or result, e.g. "Boolean", "vbuStyle"
    // For a property of a control restored through a property bag: whether it is saved, and
    // under which key when that is not its name.
    bool persisted = true;
    QString persistedKey = {};
    QString key() const { return persistedKey.isEmpty() ? name : persistedKey; }
};

struct EnumInfo {
    QString name;                              // e.g. "vbuStyle"
    QList<QPair<QString, int>> values;         // published enumerator names, spaces included
};

struct ClassInfo {
    QString progId = {};             // the name forms use
    const QMetaObject* meta = nullptr;
    // Creates a control on `parent`; null for classes clients cannot create.
    std::function<Control*(QWidget* parent)> create = {};
    bool userControl = false;        // restored and saved through a property bag
    bool creatable = true;
    QString defaultInterface = {};   // e.g. "_axButton"
    QString eventInterface = {};     // e.g. "__axButton"
    QList<MemberInfo> members = {};  // in interface order
    QList<EnumInfo> enums = {};
    // The property pages that edit the class, in the order the dialog shows them.
    QList<PropertyPageInfo> propertyPages = {};
    // For the reference of form authors: what the class is, in a line, and a [[control]]
    // block that places one.
    QString summary = {};
    QString example = {};
    // A class without a member table: what each of its own properties does, in English, each
    // text marked with QT_TRANSLATE_NOOP("platform::PropertyHelp", ...) so that the designer
    // shows it translated. What every control has is told once, by commonPropertyHelp.
    QList<QPair<QString, QString>> propertyHelp = {};
    // The size, in twips, of a new control whose form file gives none (and that a designer
    // places); empty for a class that sizes itself.
    QSize newSize = {};

    // What a property does, in English: the member table's help string, propertyHelp, or
    // commonPropertyHelp; empty when nothing says.
    QString helpOf(const QString& property) const;

    const MemberInfo* member(const QString& name) const;   // regardless of letter case
    const EnumInfo* enumeration(const QString& type) const;
};

class ClassRegistry {
public:
    static ClassRegistry& instance();
    void add(ClassInfo info);        // replaces a class of the same name
    const ClassInfo* find(const QString& progId) const;   // regardless of letter case
    const ClassInfo* findByMeta(const QMetaObject* meta) const;
    // Creates a control of a registered class; throws Error 429-like (ErrFormFile) when unknown
    // or not creatable.
    Control* create(const QString& progId, QWidget* parent) const;
    QStringList names() const;

private:
    QList<ClassInfo> classes_;
};

// What a property that every control has does (Left, Visible, DataSource, ...), in English.
QString commonPropertyHelp(const QString& property);

// The type test: whether obj is of the registered class (or derives from it).
bool typeIs(const QObject* obj, const QString& progId);

// Whether the signal at `methodIndex` of `meta` is a property's NOTIFY signal (captionChanged):
// Qt's machinery beside the published events, which no member table or event list shows.
bool isNotifySignal(const QMetaObject* meta, int methodIndex);

}  // namespace platform
