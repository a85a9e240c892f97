/*
 * Gives error numbers their texts, builds Error objects from them, and turns the cause of a data
 * refusal into a sentence for the user. An Error settles its description and its what() text once,
 * when constructed, whereas cause() works out a missing cause from the number at each call. Texts
 * are marked with QT_TRANSLATE_NOOP and translated only when read, in two separate contexts:
 * number descriptions go through the application's translators, cause sentences through the
 * TextLanguage that the caller passes. The context given at the mark and the one used at the
 * lookup must stay the same, or the translation is not found.
 */
#include "platform/host/error.h"

#include "platform/host/translations.h"

#include <QCoreApplication>
#include <QHash>

// The standard texts and every description below them are translated: whatever program raises
// them gets the translation for its user's language as its QCoreApplication is made.
static void installUserTranslations() { platform::installTranslations(); }
// The macro pastes the function's name into the names it declares, so it needs a plain,
// unqualified name; the wrapper above supplies one for a function that lives in a namespace.
Q_COREAPP_STARTUP_FUNCTION(installUserTranslations)

namespace platform {

// The static table is built at the first call and holds source texts, not translations. A
// translated QString stored here would freeze the language of that first call.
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
    // A number outside the table gives a null pointer, which becomes the empty string that
    // orGeneric() tests for.
    const char* text = table.value(number);
    // Without a QCoreApplication, translate() returns the source text, so errors raised before it
    // exists still have a description.
    return text ? QCoreApplication::translate("platform::Error", text) : QString();
}

// Picks the caller's description first, then the standard one, then the generic text. With the
// source texts, number 9 and no description gives "Subscript out of range", while 999, which is
// not in the table, gives the generic sentence. The generic text is kept out of
// standardDescription() so that its callers can still tell a number without a text.
static QString orGeneric(int number, QString description) {
    if (!description.isEmpty()) return description;
    QString s = standardDescription(number);
    return s.isEmpty() ? QCoreApplication::translate("platform::Error", "Application-defined or object-defined error") : s;
}

// An empty description asks orGeneric() for the standard text.
Error::Error(int number) : Error(number, QString()) {}

Error::Error(int number, QString description) : Error(number, std::move(description), ErrorCause{}) {}

// Members are initialised in the order the class declares them, and what_ reads description_, so
// description_ must stay declared before what_. The number is filled in before the description, so
// a "%1" inside the description is not mistaken for a place to fill. Error(9) gives "9: Subscript
// out of range" untranslated; a later change of language does not alter an Error already made.
Error::Error(int number, QString description, ErrorCause cause)
    : number_(number), description_(orGeneric(number, std::move(description))),
      what_(QStringLiteral("%1: %2").arg(number).arg(description_).toStdString()), cause_(std::move(cause)) {}

// A cause given to the constructor wins over the number. One derived from the number carries a
// kind but no field, table or rule names, so causeText() then uses its sentences without names.
ErrorCause Error::cause() const {
    if (cause_.kind != ErrorCause::None) return cause_;
    ErrorCause c;
    switch (number_) {
    case ErrRequiredField: c.kind = ErrorCause::MissingValue; break;
    case ErrDuplicateKey: c.kind = ErrorCause::DuplicateValue; break;
    case ErrValidationRule: c.kind = ErrorCause::RuleRefused; break;
    case ErrRelatedRecord: c.kind = ErrorCause::MissingRelated; break;
    case ErrReferencedRecord: c.kind = ErrorCause::Referenced; break;
    // The number alone does not tell a change from a deletion: DeletedByOther comes out only when
    // the cause was given explicitly.
    case ErrDataChanged: c.kind = ErrorCause::ChangedByOther; break;
    case ErrDatabaseLocked: c.kind = ErrorCause::Locked; break;
    case ErrReadOnly: c.kind = ErrorCause::ReadOnly; break;
    case ErrTypeConversion: c.kind = ErrorCause::WrongType; break;
    // Other numbers leave the kind at None, for which causeText() returns an empty string.
    default: break;
    }
    return c;
}

ErrorCause::Kind causeKindOfSqlState(const QString& sqlState, bool wroteReferringRow) {
    static const QHash<QString, ErrorCause::Kind> kinds = {
        {QStringLiteral("23502"), ErrorCause::MissingValue},   {QStringLiteral("23505"), ErrorCause::DuplicateValue},
        {QStringLiteral("23514"), ErrorCause::RuleRefused},    {QStringLiteral("40001"), ErrorCause::ChangedByOther},
        {QStringLiteral("55P03"), ErrorCause::Locked},         {QStringLiteral("40P01"), ErrorCause::Locked},
        {QStringLiteral("25006"), ErrorCause::ReadOnly},       {QStringLiteral("42501"), ErrorCause::ReadOnly},
        {QStringLiteral("22P02"), ErrorCause::WrongType},      {QStringLiteral("22007"), ErrorCause::WrongType},
        {QStringLiteral("22008"), ErrorCause::WrongType},      {QStringLiteral("22003"), ErrorCause::WrongType},
    };
    // A foreign key violation has this one state for both directions, so only the caller's
    // knowledge of the refused statement can separate them.
    if (sqlState == u"23503") return wroteReferringRow ? ErrorCause::MissingRelated : ErrorCause::Referenced;
    // Some states contain a letter, so "55p03" is raised to "55P03" before the lookup. An unknown
    // or empty state gives None.
    return kinds.value(sqlState.toUpper(), ErrorCause::None);
}

// --- the cause in words --------------------------------------------------------------------------

namespace {

// Holds the language by reference, so an object of this type must not outlive the language passed
// to causeText().
struct Words {
    const TextLanguage& language;
    QString operator()(const char* source) const { return language.translate("platform::ErrorCause", source); }

    // The quotation marks are part of the translatable text, so each language can bring its own.
    QString quoted(const QString& name) const { return (*this)(QT_TRANSLATE_NOOP("platform::ErrorCause", "“%1”")).arg(name); }
    QString list(const QStringList& names) const {
        QStringList out;
        for (const QString& n : names) out << quoted(n);
        return out.join(QStringLiteral(", "));
    }
};

// A form's caption as the name of its field: without the colon that ends a caption.
QString asLabel(QString caption) {
    // Line breaks and runs of spaces in a caption become single spaces first, so that a colon
    // followed by blanks is still found at the end.
    caption = caption.simplified();
    while (caption.endsWith(u':') || caption.endsWith(u'.')) caption.chop(1);
    // Removes the blank that stood before the colon: "Name :" becomes "Name " in the loop and
    // "Name" here.
    return caption.trimmed();
}

}  // namespace

QString causeText(const ErrorCause& cause, const TextLanguage& language,
                  const std::function<QString(const QString& field)>& labelOf) {
    const Words w{language};
    // A field under its caption on the form, with its own name beside it where that differs.
    auto field = [&](const QString& name) {
        // labelOf is empty by default, and calling an empty std::function throws, hence the test.
        // A caption made only of dots or colons is reduced to nothing and counts as no caption.
        const QString label = labelOf ? asLabel(labelOf(name)) : QString();
        if (label.isEmpty()) return w.quoted(name);
        // A caption that differs from the name only in letter case is shown alone, in the
        // caption's spelling.
        if (label.compare(name, Qt::CaseInsensitive) == 0) return w.quoted(label);
        // Field LastName under the caption "Last name:" reads “Last name” (field LastName). Both
        // values go into one arg() call, so a "%2" inside a caption is left as it is.
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "%1 (field %2)")).arg(w.quoted(label), name);
    };
    auto fields = [&] {
        QStringList out;
        for (const QString& f : cause.fields) out << field(f);
        return out.join(QStringLiteral(", "));
    };
    // The number of fields chooses between the sentences for none, one and several.
    const qsizetype n = cause.fields.size();
    switch (cause.kind) {
    case ErrorCause::None: return {};
    case ErrorCause::MissingValue:
        if (n == 0) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "A required field has no value."));
        if (n == 1) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The field %1 needs a value.")).arg(fields());
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The fields %1 need a value.")).arg(fields());
    case ErrorCause::DuplicateValue:
        if (n == 0) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Another record already has the same value."));
        if (n == 1) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Another record already has the same value in the field %1.")).arg(fields());
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Another record already has the same values in the fields %1.")).arg(fields());
    case ErrorCause::RuleRefused:
        // A named rule is told in preference to the fields, even when both are given.
        if (!cause.rule.isEmpty())
            return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The rule %1 of the table does not accept the value.")).arg(w.quoted(cause.rule));
        if (n == 1) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "A rule of the table does not accept the value of the field %1.")).arg(fields());
        if (n > 1) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "A rule of the table does not accept the values of the fields %1.")).arg(fields());
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "A rule of the table does not accept the value."));
    case ErrorCause::MissingRelated:
        // With `referring` filled, the cause leaves open which side of the relation failed, so the
        // sentence names both possibilities.
        if (!cause.referring.isEmpty())
            return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The record needs a related record in another table (%1), or records of other tables (%2) refer to it."))
                .arg(w.list(cause.tables), w.list(cause.referring));
        if (cause.tables.isEmpty()) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The record needs a related record in another table."));
        if (cause.tables.size() == 1) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The record needs a related record in the table %1.")).arg(w.list(cause.tables));
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The record needs a related record in one of the tables %1.")).arg(w.list(cause.tables));
    case ErrorCause::Referenced:
        if (cause.tables.isEmpty()) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Records of another table refer to this record."));
        if (cause.tables.size() == 1) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Records of the table %1 refer to this record.")).arg(w.list(cause.tables));
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Records of the tables %1 refer to this record.")).arg(w.list(cause.tables));
    case ErrorCause::ChangedByOther: {
        // Returns before the advice on saving again, so `retry` has no effect when the fields are
        // unknown.
        if (n == 0) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Meanwhile another user changed this record."));
        // Each field with what it holds now, so the user sees the other change without the detail.
        QString text;
        // `values` runs parallel to `fields`. With fewer values than fields the loop below would
        // read past the end, so the fields are then only named.
        if (cause.values.size() < n) {
            text = n == 1 ? w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Meanwhile another user changed the field %1 of this record.")).arg(fields())
                          : w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Meanwhile another user changed the fields %1 of this record.")).arg(fields());
        } else {
            QStringList now;
            // A null string stands for Null; an empty string that is not null is shown as a quoted
            // empty value. Fields City and Zip with the values "Oslo" and null give: “City” is now
            // “Oslo”, “Zip” is now empty.
            for (qsizetype i = 0; i < n; ++i)
                now << (cause.values[i].isNull() ? w(QT_TRANSLATE_NOOP("platform::ErrorCause", "%1 is now empty")).arg(field(cause.fields[i]))
                                                 : w(QT_TRANSLATE_NOOP("platform::ErrorCause", "%1 is now %2")).arg(field(cause.fields[i]), w.quoted(cause.values[i])));
            text = w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Meanwhile another user changed this record: %1.")).arg(now.join(QStringLiteral(", ")));
        }
        // RetryUnknown adds nothing, so the sentence makes no promise about what saving again
        // does.
        if (cause.retry == ErrorCause::RetryKeepsBoth)
            text += u' ' + w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Save again to keep both changes, or cancel to see the record as it is now."));
        else if (cause.retry == ErrorCause::RetryReplaces)
            text += u' ' + w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Save again to replace their change with yours, or cancel to see the record as it is now."));
        return text;
    }
    case ErrorCause::DeletedByOther:
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "Meanwhile another user deleted this record."));
    case ErrorCause::Locked:
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The database is in use by another program: try again in a moment."));
    case ErrorCause::ReadOnly:
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The data cannot be changed: the database or the record source is read-only."));
    case ErrorCause::WrongType: {
        // Also guards the reads of fields[0] below. Only the first field is named, since
        // `expected` describes a single type.
        if (n == 0) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "A value does not fit the type of its field."));
        const char* expected = nullptr;
        switch (cause.expected) {
        case ErrorCause::WholeNumber: expected = QT_TRANSLATE_NOOP("platform::ErrorCause", "a whole number"); break;
        case ErrorCause::Number: expected = QT_TRANSLATE_NOOP("platform::ErrorCause", "a number"); break;
        case ErrorCause::Boolean: expected = QT_TRANSLATE_NOOP("platform::ErrorCause", "Yes or No"); break;
        case ErrorCause::Date: expected = QT_TRANSLATE_NOOP("platform::ErrorCause", "a date"); break;
        case ErrorCause::Time: expected = QT_TRANSLATE_NOOP("platform::ErrorCause", "a time"); break;
        case ErrorCause::AnyType: break;
        }
        // AnyType leaves `expected` null, and the sentence then does without naming a type.
        if (!expected) return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The value of the field %1 does not fit its type.")).arg(field(cause.fields[0]));
        // The type's words are translated on their own and then inserted: a WholeNumber expected
        // in Age reads: The value of the field “Age” is not a whole number.
        return w(QT_TRANSLATE_NOOP("platform::ErrorCause", "The value of the field %1 is not %2.")).arg(field(cause.fields[0]), w(expected));
    }
    }
    // Each enumerator returns above, so only a value outside the enumeration arrives here.
    return {};
}

}  // namespace platform
