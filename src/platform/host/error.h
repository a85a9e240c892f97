#pragma once
// Failures as error objects: a number and a description, with one table of the standard texts,
// and for a refusal of the data its cause as data, which a message box tells the user in words.
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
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

// Why the data refused a save or a delete, as the user is told it: what kind of refusal, and the
// names it concerns. An engine fills it where it translates its refusals (the SQLite engine from
// its extended result codes); a server engine maps its SQLSTATEs onto the same kinds with
// causeKindOfSqlState() and fills in the names its error fields give (column_name,
// constraint_name, table_name).
struct ErrorCause {
    enum Kind {
        None,             // nothing more to tell than the description
        MissingValue,     // `fields` need a value
        DuplicateValue,   // another record of `table` has the same value in `fields`
        RuleRefused,      // a rule of `table` refused a value; `rule` is its name, when it has one
        MissingRelated,   // the record needs a related record in `tables`; `referring` may refer to it
        Referenced,       // records of `tables` refer to the record (a delete, or a change of its key)
        ChangedByOther,   // another user changed the record since it was read (`fields`, when known)
        DeletedByOther,   // another user deleted the record since it was read
        Locked,           // another program holds the database
        ReadOnly,         // the database, or the record source, cannot be written
        WrongType,        // the value of `fields` is not of the field's type, `expected`
    };
    enum ValueType { AnyType, WholeNumber, Number, Boolean, Date, Time };
    Kind kind = None;
    QString table = {};
    QStringList fields = {};
    QStringList tables = {};
    QStringList referring = {};
    QString rule = {};
    ValueType expected = AnyType;
    // ChangedByOther: what each of `fields` holds now, as shown (a null string for Null), and
    // what saving again does.
    QStringList values = {};
    enum Retry { RetryUnknown, RetryKeepsBoth, RetryReplaces } retry = RetryUnknown;
};

class Error : public std::exception {
public:
    explicit Error(int number);                       // with the standard description
    Error(int number, QString description);
    Error(int number, QString description, ErrorCause cause);
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }
    // The cause as it was given, or the one the number says by itself (3197 another user's
    // change, 3260 a lock, ...); None for failures that are no refusal of the data.
    ErrorCause cause() const;

private:
    int number_;
    QString description_;
    std::string what_;
    ErrorCause cause_;
};

// The kind of refusal a SQLSTATE reports: 23502 a missing value, 23505 a duplicate, 23514 a
// rule, 23503 a related record missing (when the refused statement wrote the referring row) or
// records referring to the one deleted or changed, 40001 another user's change, 55P03 and 40P01
// a lock, 25006 and 42501 a database that cannot be written, 22P02, 22007, 22008 and 22003 a
// value its field cannot take; None for any other.
ErrorCause::Kind causeKindOfSqlState(const QString& sqlState, bool wroteReferringRow);

class TextLanguage;

// The cause in a sentence for the user, in `language`; `labelOf` gives the caption under which
// the form shows a field (empty when it shows none), so that the user finds the box to correct.
// Empty for a cause of kind None.
QString causeText(const ErrorCause& cause, const TextLanguage& language,
                  const std::function<QString(const QString& field)>& labelOf = {});

}  // namespace platform
