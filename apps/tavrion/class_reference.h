#pragma once
// The reference for form authors: every class a form can name, with its published properties
// (type, default, key in a form file, what each does), methods, events and enumerations, read
// from the class registry and from instances made through it. `tavrion classes` prints it,
// docs/reference.md is its Markdown, and the designer's property grid shows each property's
// entry.
#include "platform/host/class_registry.h"

#include <QList>
#include <QString>
#include <optional>

namespace tavrion_app {

struct PropertyEntry {
    QString name;
    QString type;               // published type: "Boolean", "Color", "vbuStyle", ...
    QString defaultValue;       // as a form file writes it, or in words ("the form's font")
    QString newValue = {};      // a newly placed library control's value, where it differs
    QString key = {};           // the form-file key; empty when the property is not persisted
    bool readOnly = false;
    std::optional<qint32> dispid = {};
    QString help = {};
};

struct MemberEntry {
    QString name;
    QString signature;          // C++: "void Refresh()", "KeyDown(qint16& KeyCode, qint16& Shift)"
    std::optional<qint32> dispid = {};
    QString help = {};
};

struct ClassEntry {
    QString progId;
    QString summary;
    bool library = false;       // restored from a property bag
    bool creatable = true;
    int newWidth = 0, newHeight = 0;   // twips, as a form file that gives no size places it
    QString defaultInterface, eventInterface;
    QList<PropertyEntry> properties;
    QList<MemberEntry> methods, events;
    QList<platform::EnumInfo> enums;
    QString example;            // a [[control]] block
};

// Every registered class, library controls first, then by name regardless of letter case.
QList<ClassEntry> describeClasses();
ClassEntry describeClass(const platform::ClassInfo& info);
QString classesText(const QList<ClassEntry>& classes);
QString classesMarkdown(const QList<ClassEntry>& classes);

}  // namespace tavrion_app
