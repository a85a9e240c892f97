#pragma once
// By-name access to a control's published members, as the container offers it: properties read
// and written by name, methods called by name. Names match regardless of letter case. Only the
// members a class publishes count — those of Qt's own base classes do not. A missing member
// fails with error 438; a null object with error 91.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform {

QVariant getProperty(const QObject* obj, const QString& name, const QVariantList& args = {});
void setProperty(QObject* obj, const QString& name, const QVariant& value, const QVariantList& args = {});
QVariant callMethod(QObject* obj, const QString& name, const QVariantList& args = {});

// Properties addressed by their dispatch identifier, as a caller that knows only the published
// member table does: the identifier is looked up in the class registry's table of the object's
// class (or of its nearest registered base) and the property is then used by name. 438 when
// the table has no property with that identifier.
QVariant getPropertyById(const QObject* obj, qint32 dispid);
void setPropertyById(QObject* obj, qint32 dispid, const QVariant& value);

bool hasProperty(const QObject* obj, const QString& name);
bool hasMethod(const QObject* obj, const QString& name);

// The published property names of a class, most basic first.
QStringList publishedProperties(const QMetaObject* meta);

}  // namespace platform
