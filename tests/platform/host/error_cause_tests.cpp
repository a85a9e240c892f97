// The cause of a refusal in words, and the kinds a server engine's SQLSTATEs report.
#include "platform/host/error.h"
#include "platform/host/translations.h"

#include <QHash>
#include <gtest/gtest.h>

#include <ostream>

using namespace platform;

// Checks how a refused operation is explained to the user. A cause is a plain record of a kind and
// the names that go with it; causeText turns it into a sentence in a given language, asking a
// callback for field captions. Error supplies a kind from its number when it is given no cause,
// and causeKindOfSqlState finds one from a server's state. The larger tests walk tables of inputs
// and expected results, and no state is shared between tests. The QString printer stands in the
// global namespace, beside QString itself, so that GoogleTest finds it and a failed comparison
// shows readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each kind with the names it may carry, as the user reads it in English and in Italian. The
// form shows "Surname" as the caption of the field LastName, nothing for the others.
TEST(ErrorCause, TellsTheCauseInTheUsersWords) {
    // The colon that ends "Surname:" must be gone from the sentences, which say “Surname”. The
    // caption "email" differs from the field name Email in letter case alone, and that still
    // counts as repeating the name.
    const QHash<QString, QString> captions = {{QStringLiteral("LastName"), QStringLiteral("Surname:")},
                                              {QStringLiteral("Email"), QStringLiteral("email")}};
    // value() gives an empty string for a field the table lacks, such as FirstName or Nota, and
    // causeText then falls back on the field's own name. The capture is by reference, so captions
    // has to outlive the lambda.
    const auto labelOf = [&](const QString& field) { return captions.value(field); };
    // The cause is filled by position, so a row that needs a late member writes {} for those
    // before it. The two texts are UTF-8 bytes, decoded with fromUtf8 before the comparison, as
    // they hold curly quotes, guillemets and accents.
    struct Case {
        ErrorCause cause;
        const char* english;
        const char* italian;
    };
    const Case cases[] = {
        {{ErrorCause::None}, "", ""},
        {{ErrorCause::MissingValue, QStringLiteral("T"), {QStringLiteral("LastName")}},
         "The field “Surname” (field LastName) needs a value.", "Il campo «Surname» (campo LastName) deve avere un valore."},
        // A caption that only repeats the field's name is not said twice.
        {{ErrorCause::MissingValue, QStringLiteral("T"), {QStringLiteral("Email")}},
         "The field “email” needs a value.", "Il campo «email» deve avere un valore."},
        {{ErrorCause::MissingValue}, "A required field has no value.", "Un campo obbligatorio non ha un valore."},
        {{ErrorCause::DuplicateValue, QStringLiteral("T"), {QStringLiteral("FirstName"), QStringLiteral("LastName")}},
         "Another record already has the same values in the fields “FirstName”, “Surname” (field LastName).",
         "Un'altra voce ha già gli stessi valori nei campi «FirstName», «Surname» (campo LastName)."},
        {{ErrorCause::RuleRefused, QStringLiteral("T"), {}, {}, {}, QStringLiteral("eta_positiva")},
         "The rule “eta_positiva” of the table does not accept the value.", "La regola «eta_positiva» della tabella non accetta il valore."},
        {{ErrorCause::RuleRefused}, "A rule of the table does not accept the value.", "Una regola della tabella non accetta il valore."},
        {{ErrorCause::MissingRelated, QStringLiteral("Fatture"), {}, {QStringLiteral("Clienti"), QStringLiteral("Agenti")}},
         "The record needs a related record in one of the tables “Clienti”, “Agenti”.",
         "La voce richiede una voce collegata in una delle tabelle «Clienti», «Agenti»."},
        // The engine does not say which link was broken: both ways are told.
        {{ErrorCause::MissingRelated, QStringLiteral("Clienti"), {}, {QStringLiteral("Agenti")}, {QStringLiteral("Fatture")}},
         "The record needs a related record in another table (“Agenti”), or records of other tables (“Fatture”) refer to it.",
         "La voce richiede una voce collegata in un'altra tabella («Agenti»), oppure vi fanno riferimento voci di altre tabelle («Fatture»)."},
        {{ErrorCause::Referenced, QStringLiteral("Clienti"), {}, {QStringLiteral("Fatture"), QStringLiteral("Ordini")}},
         "Records of the tables “Fatture”, “Ordini” refer to this record.",
         "A questa voce fanno riferimento voci delle tabelle «Fatture», «Ordini»."},
        {{ErrorCause::ChangedByOther, QStringLiteral("T")},
         "Meanwhile another user changed this record.", "Nel frattempo un altro utente ha modificato questa voce."},
        // What the other user wrote, and what saving again does, without opening the detail.
        {{ErrorCause::ChangedByOther, QStringLiteral("T"), {QStringLiteral("LastName")}, {}, {}, {}, ErrorCause::AnyType,
          {QStringLiteral("Rossi")}, ErrorCause::RetryKeepsBoth},
         "Meanwhile another user changed this record: “Surname” (field LastName) is now “Rossi”. Save again to keep "
         "both changes, or cancel to see the record as it is now.",
         "Nel frattempo un altro utente ha modificato questa voce: «Surname» (campo LastName) ora è «Rossi». "
         "Salvare di nuovo per tenere entrambe le modifiche, o annullare per vedere la voce com'è ora."},
        {{ErrorCause::ChangedByOther, QStringLiteral("T"), {QStringLiteral("Nota"), QStringLiteral("Email")}, {}, {}, {},
          ErrorCause::AnyType, {QString(), QStringLiteral("a@b.it")}, ErrorCause::RetryReplaces},
         "Meanwhile another user changed this record: “Nota” is now empty, “email” is now “a@b.it”. Save again to "
         "replace their change with yours, or cancel to see the record as it is now.",
         "Nel frattempo un altro utente ha modificato questa voce: «Nota» ora è vuoto, «email» ora è «a@b.it». "
         "Salvare di nuovo per sostituire la sua modifica con la propria, o annullare per vedere la voce com'è ora."},
        {{ErrorCause::ChangedByOther, QStringLiteral("T"), {QStringLiteral("LastName")}},
         "Meanwhile another user changed the field “Surname” (field LastName) of this record.",
         "Nel frattempo un altro utente ha modificato il campo «Surname» (campo LastName) di questa voce."},
        // An unnamed rule, by the field its expression names.
        {{ErrorCause::RuleRefused, QStringLiteral("T"), {QStringLiteral("LastName")}},
         "A rule of the table does not accept the value of the field “Surname” (field LastName).",
         "Una regola della tabella non accetta il valore del campo «Surname» (campo LastName)."},
        {{ErrorCause::DeletedByOther}, "Meanwhile another user deleted this record.", "Nel frattempo un altro utente ha eliminato questa voce."},
        {{ErrorCause::Locked}, "The database is in use by another program: try again in a moment.",
         "Il database è in uso da parte di un altro programma: riprovare tra poco."},
        {{ErrorCause::ReadOnly}, "The data cannot be changed: the database or the record source is read-only.",
         "I dati non possono essere modificati: il database o la sorgente dati è di sola lettura."},
        {{ErrorCause::WrongType, QStringLiteral("T"), {QStringLiteral("Nato")}, {}, {}, {}, ErrorCause::Date},
         "The value of the field “Nato” is not a date.", "Il valore del campo «Nato» non è una data."},
        {{ErrorCause::WrongType, QStringLiteral("T"), {QStringLiteral("Nato")}}, "The value of the field “Nato” does not fit its type.",
         "Il valore del campo «Nato» non è del tipo del campo."},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows the wrong sentences of the
    // whole table.
    for (const Case& c : cases) {
        // The language is named outright, so these two checks do not depend on the application's
        // own. Captions come from the form and are not translated, which is why “Surname” stands
        // inside the Italian sentences too.
        EXPECT_EQ(causeText(c.cause, TextLanguage::named(QStringLiteral("en")), labelOf), QString::fromUtf8(c.english));
        EXPECT_EQ(causeText(c.cause, TextLanguage::named(QStringLiteral("it")), labelOf), QString::fromUtf8(c.italian));
    }
    // Without captions, the fields by their names; the application's language is English here.
    EXPECT_EQ(causeText({ErrorCause::MissingValue, QStringLiteral("T"), {QStringLiteral("LastName")}}, TextLanguage::application()),
              QStringLiteral("The field “LastName” needs a value."));
}

// An error without a cause of its own has the one its number says.
TEST(ErrorCause, TheNumberSaysTheKindWhenNoneIsGiven) {
    // The constructor was passed nothing but a number here, so cause() has to give a kind derived
    // from it.
    EXPECT_EQ(Error(ErrDataChanged).cause().kind, ErrorCause::ChangedByOther);
    EXPECT_EQ(Error(ErrDatabaseLocked).cause().kind, ErrorCause::Locked);
    EXPECT_EQ(Error(ErrReadOnly).cause().kind, ErrorCause::ReadOnly);
    EXPECT_EQ(Error(ErrReferencedRecord).cause().kind, ErrorCause::Referenced);
    // These two numbers match none of the kinds, so the kind stays None, for which causeText gives
    // an empty text, as in the first row of the table above.
    EXPECT_EQ(Error(ErrNoCurrentRecord).cause().kind, ErrorCause::None);
    EXPECT_EQ(Error(ErrObjectNotSet).cause().kind, ErrorCause::None);
    // A cause passed in wins over the number: ErrDataChanged alone gives ChangedByOther, yet here
    // the kind stays DeletedByOther and the table name is kept with it.
    const Error given(ErrDataChanged, QStringLiteral("gone"), {ErrorCause::DeletedByOther, QStringLiteral("T")});
    EXPECT_EQ(given.cause().kind, ErrorCause::DeletedByOther);
    EXPECT_EQ(given.cause().table, QStringLiteral("T"));
}

// A server reports a refusal as an SQLSTATE; mapping it onto a kind lets it end in the same
// sentences as the other errors.
TEST(ErrorCause, ServerStatesMapOntoTheSameKinds) {
    // The flag referringRow tells apart the two sides of a broken foreign key, which share the
    // state 23503: true means that the referring row lacks its related record (MissingRelated),
    // false that other rows still refer to this one (Referenced).
    struct Case { const char* state; bool referringRow; ErrorCause::Kind kind; };
    // Letter case does not matter, as 55P03 and 55p03 both give Locked, and two states may share a
    // kind, as 22P02 and 22007 do. A state outside these kinds, such as the syntax error 42601,
    // gives None, and so does an empty one.
    const Case cases[] = {
        {"23502", false, ErrorCause::MissingValue}, {"23505", false, ErrorCause::DuplicateValue},
        {"23514", false, ErrorCause::RuleRefused},  {"23503", true, ErrorCause::MissingRelated},
        {"23503", false, ErrorCause::Referenced},   {"40001", false, ErrorCause::ChangedByOther},
        {"55P03", false, ErrorCause::Locked},       {"55p03", false, ErrorCause::Locked},
        {"25006", false, ErrorCause::ReadOnly},     {"22P02", false, ErrorCause::WrongType},
        {"22007", false, ErrorCause::WrongType},    {"42601", false, ErrorCause::None},
        {"", false, ErrorCause::None},
    };
    // The state is printed on failure to tell which row went wrong; the two rows for 23503 are
    // told apart by the kind expected.
    for (const Case& c : cases) EXPECT_EQ(causeKindOfSqlState(QString::fromLatin1(c.state), c.referringRow), c.kind) << c.state;
}

}  // namespace
