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

bool hasProperty(const QObject* obj, const QString& name);
bool hasMethod(const QObject* obj, const QString& name);

// The published property names of a class, most basic first.
QStringList publishedProperties(const QMetaObject* meta);

}  // namespace platform
