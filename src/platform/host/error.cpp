#include "platform/host/error.h"

#include "platform/host/translations.h"

#include <QCoreApplication>
#include <QHash>

// The standard texts and every description below them are translated: whatever program raises
// them gets the translation for its user's language as its QCoreApplication is made.
static void installUserTranslations() { platform::installTranslations(); }
Q_COREAPP_STARTUP_FUNCTION(installUserTranslations)

namespace platform {

QString standardDescription(int number) {
    // Translated as they are read, so that a change of language reaches them.
    static const QHash<int, const char*> table = {
        {ErrInvalidCall, QT_TRANSLATE_NOOP("platform::Error", "Invalid procedure call or argument")},
        {ErrOverflow, QT_TRANSLATE_NOOP("platform::Error", "Overflow")},
        {ErrOutOfMemory, QT_TRANSLATE_NOOP("platform::Error", "Out of memory")},
        {ErrSubscript, QT_TRANSLATE_NOOP("platform::Error", "Subscript out of range")},
        {ErrTypeMismatch, QT_TRANSLATE_NOOP("platform::Error", "Type mismatch")},
        {ErrFileNotFound, QT_TRANSLATE_NOOP("platform::Error", "File not found")},
        {ErrObjectNotSet, QT_TRANSLATE_NOOP("platform::Error", "Object variable or With block variable not set")},
        {ErrNotAnArray, QT_TRANSLATE_NOOP("platform::Error", "Object not an array")},
        {ErrInvalidArrayIndex, QT_TRANSLATE_NOOP("platform::Error", "Invalid property array index")},
        {ErrNotSupported, QT_TRANSLATE_NOOP("platform::Error", "Object doesn't support this property or method")},
        {ErrKeyInUse, QT_TRANSLATE_NOOP("platform::Error", "This key is already associated with an element of this collection")},
        {ErrInvalidPicture, QT_TRANSLATE_NOOP("platform::Error", "Invalid picture")},
        {ErrFormFile, QT_TRANSLATE_NOOP("platform::Error", "The form file cannot be loaded")},
        {ErrInvalidArgument, QT_TRANSLATE_NOOP("platform::Error", "Invalid argument.")},
        {ErrNoCurrentRecord, QT_TRANSLATE_NOOP("platform::Error", "No current record.")},
        {ErrInvalidBookmark, QT_TRANSLATE_NOOP("platform::Error", "Not a valid bookmark.")},
        {ErrUpdateWithoutEdit, QT_TRANSLATE_NOOP("platform::Error", "Update or CancelUpdate without AddNew or Edit.")},
        {ErrDuplicateKey, QT_TRANSLATE_NOOP("platform::Error", "The record was not saved: it would duplicate a value in a unique index or primary key.")},
        {ErrFileNotFoundDb, QT_TRANSLATE_NOOP("platform::Error", "The database file cannot be found.")},
        {ErrReadOnly, QT_TRANSLATE_NOOP("platform::Error", "Cannot update. Database or object is read-only.")},
        {ErrNoSuchTable, QT_TRANSLATE_NOOP("platform::Error", "The record source names no table or query of the database.")},
        {ErrSyntax, QT_TRANSLATE_NOOP("platform::Error", "Syntax error in query expression.")},
        {ErrReferencedRecord, QT_TRANSLATE_NOOP("platform::Error", "The record cannot be deleted or changed: records of another table refer to it.")},
        {ErrRelatedRecord, QT_TRANSLATE_NOOP("platform::Error", "The record was not saved: a related record is required in another table.")},
        {ErrRequiredField, QT_TRANSLATE_NOOP("platform::Error", "The record was not saved: a required field is empty.")},
        {ErrValidationRule, QT_TRANSLATE_NOOP("platform::Error", "The record was not saved: a value breaks a validation rule.")},
        {ErrDatabase, QT_TRANSLATE_NOOP("platform::Error", "The database reported an error.")},
        {ErrDatabaseLocked, QT_TRANSLATE_NOOP("platform::Error", "The database is locked by another program.")},
        {ErrNoSuchField, QT_TRANSLATE_NOOP("platform::Error", "Item not found in this collection.")},
        {ErrDataChanged, QT_TRANSLATE_NOOP("platform::Error", "Data has changed; operation stopped.")},
        {ErrTypeConversion, QT_TRANSLATE_NOOP("platform::Error", "Data type conversion error.")},
        {ErrNoReadPermission, QT_TRANSLATE_NOOP("platform::Error", "The records cannot be read: no permission to read them.")},
        {ErrServerUnreachable, QT_TRANSLATE_NOOP("platform::Error", "The database server cannot be reached.")},
    };
    const char* text = table.value(number);
    return text ? QCoreApplication::translate("platform::Error", text) : QString();
}

static QString orGeneric(int number, QString description) {
    if (!description.isEmpty()) return description;
    QString s = standardDescription(number);
    return s.isEmpty() ? QCoreApplication::translate("platform::Error", "Application-defined or object-defined error") : s;
}

Error::Error(int number) : Error(number, QString()) {}

Error::Error(int number, QString description)
    : number_(number), description_(orGeneric(number, std::move(description))),
      what_(QStringLiteral("%1: %2").arg(number).arg(description_).toStdString()) {}

}  // namespace platform
