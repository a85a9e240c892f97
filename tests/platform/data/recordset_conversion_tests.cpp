// A value is stored as its column's declared type, read in the user's locale or in the C one,
// or refused with 3421 naming the field, and then nothing of it is written.
#include "data_fixture.h"

#include "platform/data/recordset.h"

#include <QDate>
#include <QLocale>

using namespace platform;

namespace {

// Each test sends values through Recordset::setValue into a table with a column per declared type,
// then reads the file back by path with SQL, so the check doesn't rest on the recordset's own
// view. The first test runs a table of cases through additions, the second goes through an edit of
// an existing row. Both change the default QLocale, which setValue is not given as an argument,
// and the fixture puts it back afterwards.
class ConversionTest : public datatest::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        datatest::execSql(path, "CREATE TABLE Tipi (ID INTEGER PRIMARY KEY, I INTEGER, R REAL, N NUMERIC, D DECIMAL(10,2), "
                                "B BOOLEAN, DT DATE, TS DATETIME, H TIME, T TEXT, X)");
        // QLocale() copies the current default, so it has to be taken before a test calls
        // setDefault.
        saved = QLocale();
    }
    // The default locale is process-wide; left Italian, it would change how later tests read
    // numbers and dates.
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

TEST_F(ConversionTest, TextsAreStoredAsTheirColumnsTypeOrRefused) {
    const QLocale it(QLocale::Italian, QLocale::Italy), c = QLocale::c();
    struct Case {
        const char* field;
        QLocale locale;
        // A QVariant, so that numbers, booleans and dates can be given as well as typed text.
        QVariant typed;
        const char* stored;   // typeof and quote() of what is stored; nullptr: refused with 3421
    };
    // The same text can differ by locale: "1,99" is 1.99 in Italian but refused in C. Whole values
    // fit an integer column, so "5,0" gives 5 while "3,5" is refused rather than rounded. Italian
    // dates are day first: "1/2/24" is 1 February 2024, and 31 February is refused.
    const Case cases[] = {
        {"I", c, QStringLiteral("42"), "integer 42"},
        {"I", it, QStringLiteral(" 7 "), "integer 7"},
        {"I", it, QStringLiteral("5,0"), "integer 5"},
        {"I", c, 3.0, "integer 3"},
        {"I", c, true, "integer 1"},
        {"I", c, QString(), "null NULL"},
        {"I", c, QStringLiteral("abc"), nullptr},
        {"I", it, QStringLiteral("3,5"), nullptr},
        {"I", c, 2.5, nullptr},
        {"R", it, QStringLiteral("1,99"), "real 1.99"},
        {"R", c, QStringLiteral("1.99"), "real 1.99"},
        {"R", it, QStringLiteral("1.99"), "real 1.99"},   // as the form shows stored numbers
        {"R", it, QStringLiteral("-1.234,5"), "real -1234.5"},
        {"R", it, QStringLiteral("1.998"), "real 1.998"},   // never grouped digits without a decimal comma
        {"R", c, QStringLiteral("1,99"), nullptr},
        {"R", c, QStringLiteral("inf"), nullptr},
        {"N", it, QStringLiteral("12"), "integer 12"},
        {"N", it, QStringLiteral("0,5"), "real 0.5"},
        {"N", it, QStringLiteral("1,99 €"), nullptr},
        {"D", it, QStringLiteral("12,30"), "real 12.3"},
        {"B", c, QStringLiteral("Vero"), "integer 1"},
        {"B", it, QStringLiteral("sì"), "integer 1"},
        {"B", c, QStringLiteral("no"), "integer 0"},
        {"B", c, false, "integer 0"},
        {"B", c, QStringLiteral("-1"), "integer 1"},
        {"B", c, QStringLiteral("forse"), nullptr},
        {"DT", it, QStringLiteral("31/12/2024"), "text '2024-12-31'"},
        {"DT", it, QStringLiteral("1/2/24"), "text '2024-02-01'"},
        {"DT", c, QStringLiteral("2024-02-29"), "text '2024-02-29'"},
        {"DT", c, QDate(2024, 5, 1), "text '2024-05-01'"},
        {"DT", it, QStringLiteral("31/02/2024"), nullptr},
        {"DT", it, QStringLiteral("domani"), nullptr},
        {"TS", it, QStringLiteral("31/12/2024 13:45"), "text '2024-12-31 13:45:00'"},
        {"TS", c, QStringLiteral("2024-12-31T08:05:09"), "text '2024-12-31 08:05:09'"},
        {"TS", it, QStringLiteral("31/12/2024"), "text '2024-12-31 00:00:00'"},
        {"H", it, QStringLiteral("8:30"), "text '08:30:00'"},
        {"H", it, QStringLiteral("25:00"), nullptr},
        {"T", it, QStringLiteral("1,99"), "text '1,99'"},
        {"X", it, QStringLiteral("abc"), "text 'abc'"},   // no declared type: kept as typed
    };
    auto db = sql::Database::open(path, {false, false});
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.locale.name().toStdString() + " " + k.typed.toString().toStdString());
        // Must come before setValue, which is where the text is converted.
        QLocale::setDefault(k.locale);
        auto rs = Recordset::open(db, QStringLiteral("Tipi"));
        rs->AddNew();
        // Taken once the addition is pending, so a later difference can only come from the refused
        // setValue.
        const QByteArray before = datatest::fileHash(path);
        try {
            rs->setValue(k.field, k.typed);
            if (!k.stored) ADD_FAILURE() << "taken";
        } catch (const Error& e) {
            if (k.stored) ADD_FAILURE() << e.description().toStdString();
            EXPECT_EQ(e.number(), ErrTypeConversion);
            EXPECT_TRUE(e.description().contains(QLatin1Char('\'') + QLatin1String(k.field) + QLatin1Char('\''))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(k.typed.toString())) << e.description().toStdString();
            // The refused value is not taken: the addition saves without it.
            EXPECT_FALSE(rs->value(k.field).isValid());
            EXPECT_EQ(datatest::fileHash(path), before);
            EXPECT_EQ(rs->EditMode(), Recordset::EditAdd);
            // Drops the pending addition, so a refused case leaves no row behind.
            rs->CancelUpdate(1);
            continue;
        }
        rs->Update();
        // typeof separates integer 5 from real 5.0, and quote shows NULL as text. Rows of earlier
        // cases stay in the table; SQLite gives a new row the highest ID plus one, so descending
        // order finds this one.
        const QByteArray sql = QByteArray("SELECT typeof(") + k.field + ") || ' ' || quote(" + k.field + ") FROM Tipi ORDER BY ID DESC LIMIT 1";
        EXPECT_EQ(datatest::queryText(path, sql.constData()), QString::fromUtf8(k.stored));
    }
}

TEST_F(ConversionTest, EditsConvertTooAndTheRecordReadsAsStored) {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    datatest::execSql(path, "INSERT INTO Tipi (ID, R, T) VALUES (1, 2.5, 'testo')");
    auto rs = Recordset::open(sql::Database::open(path, {false, false}), QStringLiteral("Tipi"));
    rs->Edit();
    rs->setValue("R", QStringLiteral("3,75"));
    EXPECT_EQ(rs->value("R"), QVariant(3.75));   // the pending value is already the number
    try {
        // The refusal must leave the edit pending with R still in it, since Update below has to
        // write 3.75.
        rs->setValue("I", QStringLiteral("molti"));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrTypeConversion);
    }
    rs->Update();
    EXPECT_EQ(datatest::queryText(path, "SELECT quote(I) || ' ' || quote(R) FROM Tipi"), QStringLiteral("NULL 3.75"));
    EXPECT_EQ(rs->value("R"), QVariant(3.75));
}

}  // namespace
