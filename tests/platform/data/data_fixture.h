#pragma once
// Temporary SQLite files for the data tests, a form over one, and a small bindable control; the
// same rows on either engine for the tests of the data control, the grid and the bound boxes.
#include "common/engine_store.h"
#include "common/sqlite_file.h"
#include "platform/data/data_control.h"
#include "platform/host/control.h"
#include "platform/host/form.h"
#include "platform/widgets/text_box.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace datatest {

using tavtest::execSql;
using tavtest::queryText;

inline QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Six contacts chosen for the filters: apostrophes, a NULL name, accented capitals, digits.
inline constexpr const char* kSchema = R"sql(
CREATE TABLE Citta (Nome TEXT PRIMARY KEY);
INSERT INTO Citta VALUES ('Roma'), ('Milano'), ('Torino');
CREATE TABLE Contatti (
  ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT NOT NULL,
  Citta TEXT REFERENCES Citta(Nome), Email TEXT UNIQUE, Codice TEXT, Attivo INTEGER);
INSERT INTO Contatti VALUES
  (1, 'Mario', 'Rossi', 'Roma', 'mario@ex.it', 'A1', 1),
  (2, 'Anna', 'Rossini', 'Milano', 'anna@ex.it', 'B22', 0),
  (3, 'Luca', 'D''Angelo', 'Roma', 'luca@ex.it', 'a9', 1),
  (4, NULL, 'Bianchi', 'Torino', NULL, 'C3x', 0),
  (5, 'Élise', 'Ñúñez', 'Milano', 'elise@ex.it', '7', 1),
  (6, 'Carla', 'Verdi', NULL, 'carla@ex.it', '*?#', 0);
CREATE TABLE Vuota (ID INTEGER PRIMARY KEY, Testo TEXT);
CREATE VIEW Romani AS SELECT Cognome, Nome, ID FROM Contatti WHERE Citta = 'Roma' ORDER BY Cognome;
)sql";

class DataFixture : public tavtest::SqliteFileTest {
protected:
    DataFixture() : SqliteFileTest(QStringLiteral("test.sqlite"), kSchema) {}
};

// The same contacts in the form both engines read.
inline constexpr const char* kEngineSchema = R"sql(
CREATE TABLE "Citta" ("Nome" TEXT PRIMARY KEY);
INSERT INTO "Citta" VALUES ('Roma'), ('Milano'), ('Torino');
CREATE TABLE "Contatti" (
  "ID" INTEGER PRIMARY KEY, "Nome" TEXT, "Cognome" TEXT NOT NULL,
  "Citta" TEXT REFERENCES "Citta"("Nome"), "Email" TEXT UNIQUE, "Codice" TEXT, "Attivo" BOOLEAN);
INSERT INTO "Contatti" VALUES
  (1, 'Mario', 'Rossi', 'Roma', 'mario@ex.it', 'A1', TRUE),
  (2, 'Anna', 'Rossini', 'Milano', 'anna@ex.it', 'B22', FALSE),
  (3, 'Luca', 'D''Angelo', 'Roma', 'luca@ex.it', 'a9', TRUE),
  (4, NULL, 'Bianchi', 'Torino', NULL, 'C3x', FALSE),
  (5, 'Élise', 'Ñúñez', 'Milano', 'elise@ex.it', '7', TRUE),
  (6, 'Carla', 'Verdi', NULL, 'carla@ex.it', '*?#', FALSE);
CREATE TABLE "Vuota" ("ID" INTEGER PRIMARY KEY, "Testo" TEXT);
CREATE VIEW "Romani" AS SELECT "Cognome", "Nome", "ID" FROM "Contatti" WHERE "Citta" = 'Roma' ORDER BY "Cognome";
)sql";

// A test over the contacts on the engine it is given (tavtest::OnEngines).
class EngineDataFixture : public tavtest::EngineFixture {
protected:
    EngineDataFixture() : EngineFixture(QStringLiteral("test.sqlite"), kEngineSchema) {}
};

// The same as FormFixture, over either engine.
class EngineFormFixture : public EngineDataFixture {
protected:
    void makeForm() {
        form = std::make_unique<platform::Form>();
        form->setDirectory(dir.path());
        form->resize(400, 300);
        data = form->add<platform::Data>(QStringLiteral("Data1"));
        store.point(data);
        data->setRecordSource(QStringLiteral("Contatti"));
    }
    platform::TextBox* bind(const QString& name, const QString& field) {
        auto* t = form->add<platform::TextBox>(name);
        t->setDataSource(QStringLiteral("Data1"));
        t->setDataField(field);
        return t;
    }
    static void type(platform::TextBox* t, const char* text) {
        t->lineEdit()->selectAll();
        QTest::keyClick(t->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(t->lineEdit(), QString::fromUtf8(text));
    }

    std::unique_ptr<platform::Form> form;
    platform::Data* data = nullptr;
};

// A form in the file's folder with Data1 over Contatti, and text boxes bound to it that the
// test types into.
class FormFixture : public DataFixture {
protected:
    void makeForm() {
        form = std::make_unique<platform::Form>();
        form->setDirectory(dir.path());
        form->resize(400, 300);
        data = form->add<platform::Data>(QStringLiteral("Data1"));
        data->setDatabaseName(QStringLiteral("test.sqlite"));
        data->setRecordSource(QStringLiteral("Contatti"));
    }
    platform::TextBox* bind(const QString& name, const QString& field) {
        auto* t = form->add<platform::TextBox>(name);
        t->setDataSource(QStringLiteral("Data1"));
        t->setDataField(field);
        return t;
    }
    // What the user does: replace a box's text by typing. The focus stays where it is, so that
    // no other box is left on the way (tavtest::typeOver gives the box the focus first).
    static void type(platform::TextBox* t, const char* text) {
        t->lineEdit()->selectAll();
        QTest::keyClick(t->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(t->lineEdit(), QString::fromUtf8(text));
    }

    std::unique_ptr<platform::Form> form;
    platform::Data* data = nullptr;
};

// A bindable control: shows what it is given, and "types" like a user.
class BoundBox : public platform::Control {
public:
    using Control::Control;
    bool isBindable() const override { return true; }
    QVariant boundValue() const override { return text; }
    void setBoundValue(const QVariant& v) override {
        text = v.isValid() ? v.toString() : QString();
        shownNull = !v.isValid();
        ++shows;
        setDataChanged(false);
    }
    void type(const QString& t) {
        text = t;
        markEdited();
    }
    QString text;
    bool shownNull = false;
    int shows = 0;
};

}  // namespace datatest
