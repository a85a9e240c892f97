#pragma once
// Failures as error objects: a number and a description, with one table of the standard texts.
#include <QString>
#include <exception>
#include <string>

namespace platform {

// The standard numbers every part of the system raises or tests for.
enum ErrorNumber : int {
    ErrInvalidCall = 5,            // "Invalid procedure call or argument"
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,              // "Subscript out of range"
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrObjectNotSet = 91,          // "Object variable or With block variable not set"
    ErrInvalidPicture = 481,
    ErrNotAnArray = 343,
    ErrInvalidArrayIndex = 381,    // "Invalid property array index"
    ErrNotSupported = 438,         // "Object doesn't support this property or method"
    ErrKeyInUse = 457,             // "This key is already associated with an element of this collection"
    ErrFormFile = 1000,            // a form file that cannot be loaded
    // The data engine's numbers.
    ErrInvalidArgument = 3001,
    ErrNoCurrentRecord = 3021,
    ErrUpdateWithoutEdit = 3020,
    ErrDuplicateKey = 3022,
    ErrFileNotFoundDb = 3024,
    ErrReadOnly = 3027,
    ErrNoSuchTable = 3078,
    ErrSyntax = 3075,
    ErrReferencedRecord = 3200,    // a delete or change refused: other records refer to the record
    ErrRelatedRecord = 3201,       // a save refused: the record needs a related record elsewhere
    ErrRequiredField = 3314,
    ErrValidationRule = 3317,      // a value breaks a validation rule (a CHECK constraint)
    ErrDatabase = 3000,
    ErrDatabaseLocked = 3260,
    ErrNoSuchField = 3265,
    ErrInvalidBookmark = 3159,
    ErrDataChanged = 3197,         // another user changed or deleted the record since it was read
    ErrTypeConversion = 3421,      // a value that its field's type cannot take
    ErrNoReadPermission = 3112,    // the server does not let this user read the records
    ErrServerUnreachable = 3151,   // the database server cannot be reached or refused the connection
};

// The standard description of a number; an empty string when the number has none.
QString standardDescription(int number);

class Error : public std::exception {
public:
    explicit Error(int number);                       // with the standard description
    Error(int number, QString description);
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString description_;
    std::string what_;
};

}  // namespace platform
