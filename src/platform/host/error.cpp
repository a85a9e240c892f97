#include "platform/host/error.h"

#include <QHash>

namespace platform {

QString standardDescription(int number) {
    static const QHash<int, QString> table = {
        {ErrInvalidCall, QStringLiteral("Invalid procedure call or argument")},
        {ErrOverflow, QStringLiteral("Overflow")},
        {ErrOutOfMemory, QStringLiteral("Out of memory")},
        {ErrSubscript, QStringLiteral("Subscript out of range")},
        {ErrTypeMismatch, QStringLiteral("Type mismatch")},
        {ErrFileNotFound, QStringLiteral("File not found")},
        {ErrObjectNotSet, QStringLiteral("Object variable or With block variable not set")},
        {ErrNotAnArray, QStringLiteral("Object not an array")},
        {ErrInvalidArrayIndex, QStringLiteral("Invalid property array index")},
        {ErrNotSupported, QStringLiteral("Object doesn't support this property or method")},
        {ErrKeyInUse, QStringLiteral("This key is already associated with an element of this collection")},
        {ErrInvalidPicture, QStringLiteral("Invalid picture")},
        {ErrFormFile, QStringLiteral("The form file cannot be loaded")},
        {ErrInvalidArgument, QStringLiteral("Invalid argument.")},
        {ErrNoCurrentRecord, QStringLiteral("No current record.")},
        {ErrInvalidBookmark, QStringLiteral("Not a valid bookmark.")},
        {ErrUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {ErrDuplicateKey, QStringLiteral("The record was not saved: it would duplicate a value in a unique index or primary key.")},
        {ErrFileNotFoundDb, QStringLiteral("The database file cannot be found.")},
        {ErrReadOnly, QStringLiteral("Cannot update. Database or object is read-only.")},
        {ErrNoSuchTable, QStringLiteral("The record source names no table or query of the database.")},
        {ErrSyntax, QStringLiteral("Syntax error in query expression.")},
        {ErrReferencedRecord, QStringLiteral("The record cannot be deleted or changed: records of another table refer to it.")},
        {ErrRelatedRecord, QStringLiteral("The record was not saved: a related record is required in another table.")},
        {ErrRequiredField, QStringLiteral("The record was not saved: a required field is empty.")},
        {ErrValidationRule, QStringLiteral("The record was not saved: a value breaks a validation rule.")},
        {ErrDatabase, QStringLiteral("The database reported an error.")},
        {ErrDatabaseLocked, QStringLiteral("The database is locked by another program.")},
        {ErrNoSuchField, QStringLiteral("Item not found in this collection.")},
        {ErrDataChanged, QStringLiteral("Data has changed; operation stopped.")},
        {ErrTypeConversion, QStringLiteral("Data type conversion error.")},
    };
    return table.value(number);
}

static QString orGeneric(int number, QString description) {
    if (!description.isEmpty()) return description;
    QString s = standardDescription(number);
    return s.isEmpty() ? QStringLiteral("Application-defined or object-defined error") : s;
}

Error::Error(int number) : Error(number, QString()) {}

Error::Error(int number, QString description)
    : number_(number), description_(orGeneric(number, std::move(description))),
      what_(QStringLiteral("%1: %2").arg(number).arg(description_).toStdString()) {}

}  // namespace platform
