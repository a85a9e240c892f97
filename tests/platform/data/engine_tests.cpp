// The engine under our connections: SQL stored in the file keeps the engine's meaning, refusals
// say what happened, locks held by another program are waited for and then refused, and an
// empty or foreign file is never written.
#include "data_fixture.h"

#include "common/errors.h"

#include "platform/data/database.h"
#include "platform/data/recordset.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <thread>

using namespace platform;

namespace {

constexpr const char* kMusic = R"sql(
CREATE TABLE Generi (ID INTEGER PRIMARY KEY, Nome TEXT NOT NULL);
CREATE TABLE Brani (ID INTEGER PRIMARY KEY, Titolo TEXT NOT NULL, Genere INTEGER REFERENCES Generi(ID));
CREATE TABLE Classifiche (ID INTEGER PRIMARY KEY, Brano INTEGER REFERENCES Brani(ID), Posto INTEGER);
CREATE TABLE Scalette (ID INTEGER PRIMARY KEY, Brano INTEGER REFERENCES Brani(ID));
CREATE TABLE Clienti (ID INTEGER PRIMARY KEY, Nome TEXT NOT NULL, Email TEXT UNIQUE CHECK (Email LIKE '%@%'));
CREATE TABLE Registro (Voce TEXT);
CREATE TABLE Voci (ID INTEGER PRIMARY KEY, Chi TEXT, N INTEGER);
CREATE VIEW Amori AS SELECT ID, Titolo FROM Brani WHERE Titolo LIKE '%amor%';
CREATE VIEW Strana AS SELECT tavrion_like('a*', Titolo) AS X FROM Brani;
CREATE TRIGGER Segna AFTER INSERT ON Clienti WHEN NEW.Nome LIKE 'a%' BEGIN INSERT INTO Registro VALUES (NEW.Nome); END;
INSERT INTO Generi VALUES (1, 'Pop'), (2, 'Lirica'), (3, 'Jazz');
INSERT INTO Brani VALUES (1, 'Amore mio', 1), (2, 'L''amore è', 1), (3, 'AMORE', 2), (4, 'Clamoroso', 1),
  (5, 'Senza parole', 2), (6, 'Ámor', 1), (7, 'Èrcole', 2), (8, 'amor*', 1);
INSERT INTO Classifiche VALUES (1, 1, 3), (2, 3, 1);
INSERT INTO Scalette VALUES (1, 3);
INSERT INTO Clienti VALUES (1, 'Bruno', 'bruno@ex.it');
)sql";

class EngineTest : public tavtest::SqliteFileTest {
protected:
    EngineTest() : SqliteFileTest(QStringLiteral("musica.sqlite"), kMusic) {}
    std::shared_ptr<sql::Database> open(int lockWaitMs = sql::defaultLockWaitMs()) {
        return sql::Database::open(path, {false, false, lockWaitMs});
    }
    // The failure a call ends in; number 0 when it returns.
    template <class F>
    static Error errorOf(F&& f) {
        return tavtest::failureOf(std::forward<F>(f)).value_or(Error(0, QStringLiteral("no failure")));
    }
};

TEST_F(EngineTest, ViewsTriggersAndConstraintsMeanWhatTheyMeanToTheEngine) {
    auto db = open();
    // The view's LIKE is the engine's: % any run, ASCII letters regardless of case, and a *
    // that stands for itself.
    auto amori = Recordset::open(db, QStringLiteral("Amori"));
    EXPECT_EQ(amori->RecordCount(), 5);
    EXPECT_EQ(QString::number(amori->RecordCount()), datatest::queryText(path, "SELECT count(*) FROM Amori"));
    // SQL text is the engine's too.
    auto text = Recordset::open(db, QStringLiteral("select * from Brani where Titolo like 'amor_' or Titolo like 'amor*'"));
    EXPECT_EQ(text->RecordCount(), 2);   // AMORE and amor*
    // A filter on top speaks the dialect: * is the wildcard there.
    amori->setFilter(QStringLiteral("[Titolo] like 'amor*'"));
    EXPECT_EQ(amori->openRecordset()->RecordCount(), 3);   // Amore mio, AMORE, amor*

    // The CHECK constraint's LIKE accepts a valid address; the trigger's LIKE fires.
    auto clienti = Recordset::open(db, QStringLiteral("Clienti"));
    clienti->AddNew();
    clienti->setValue("Nome", QStringLiteral("anna"));
    clienti->setValue("Email", QStringLiteral("anna@ex.it"));
    clienti->Update();
    EXPECT_EQ(datatest::queryText(path, "SELECT count(*) FROM Clienti"), QStringLiteral("2"));
    EXPECT_EQ(datatest::queryText(path, "SELECT group_concat(Voce) FROM Registro"), QStringLiteral("anna"));

    // The dialect's own functions are not the file's to call.
    EXPECT_NE(errorOf([&] { Recordset::open(db, QStringLiteral("Strana")); }).number(), 0);
    sql::Statement st(*db, QStringLiteral("SELECT upper('è'), 'abc' LIKE 'A%', 'abc' LIKE 'a*'"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.column(0).toString(), QStringLiteral("è"));   // the engine's upper leaves non-ASCII alone
    EXPECT_EQ(st.column(1).toInt(), 1);
    EXPECT_EQ(st.column(2).toInt(), 0);
}

TEST_F(EngineTest, EachRefusalSaysWhatHappened) {
    struct Case {
        const char* what;
        const char* source;
        std::function<void(Recordset&)> change;
        int number;
        std::vector<const char*> says;
        std::vector<const char*> doesNotSay;
    };
    auto at = [](Recordset& rs, int id) {
        rs.setFilter(QStringLiteral("[ID] = %1").arg(id));
        return rs.openRecordset();
    };
    const Case cases[] = {
        {"a delete that one table refers to", "Brani", [&](Recordset& rs) { at(rs, 1)->Delete(); }, ErrReferencedRecord,
         {"cannot be deleted", "'Classifiche'"}, {"Scalette", "saved"}},
        {"a delete that two tables refer to", "Brani", [&](Recordset& rs) { at(rs, 3)->Delete(); }, ErrReferencedRecord,
         {"cannot be deleted", "'Classifiche'", "'Scalette'"}, {}},
        {"a delete of a genre", "Generi", [&](Recordset& rs) { at(rs, 2)->Delete(); }, ErrReferencedRecord,
         {"cannot be deleted", "'Brani'"}, {"Classifiche"}},
        {"a change of a referred key", "Generi",
         [&](Recordset& rs) { auto r = at(rs, 1); r->Edit(); r->setValue("ID", 9); r->Update(); }, ErrReferencedRecord,
         {"cannot be changed", "'Brani'"}, {}},
        {"a missing related record", "Classifiche",
         [&](Recordset& rs) { rs.Edit(); rs.setValue("Brano", 99); rs.Update(); }, ErrRelatedRecord,
         {"cannot be saved", "'Classifiche'", "related record in the table 'Brani'"}, {"refer to it"}},
        // A table that refers to others and is referred to: the engine does not say which link broke.
        {"a save into a table in the middle", "Brani",
         [&](Recordset& rs) { rs.Edit(); rs.setValue("Genere", 99); rs.Update(); }, ErrRelatedRecord,
         {"cannot be saved", "'Brani'", "'Generi'", "'Classifiche', 'Scalette' refer to it"}, {}},
        {"a CHECK constraint", "Clienti",
         [&](Recordset& rs) { rs.Edit(); rs.setValue("Email", QStringLiteral("bruno.ex.it")); rs.Update(); }, ErrValidationRule,
         {"cannot be saved", "Email LIKE '%@%'", "'Clienti'"}, {}},
        {"a required field", "Clienti",
         [&](Recordset& rs) { rs.AddNew(); rs.setValue("Email", QStringLiteral("x@ex.it")); rs.Update(); }, ErrRequiredField,
         {"cannot be saved", "'Nome'", "'Clienti'"}, {"Clienti.Nome"}},
        {"a duplicate", "Clienti",
         [&](Recordset& rs) { rs.AddNew(); rs.setValue("Nome", QStringLiteral("B")); rs.setValue("Email", QStringLiteral("bruno@ex.it")); rs.Update(); },
         ErrDuplicateKey, {"cannot be saved", "'Email'", "'Clienti'"}, {}},
    };
    auto db = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = datatest::fileHash(path);
        auto rs = Recordset::open(db, QString::fromUtf8(c.source));
        const Error e = errorOf([&] { c.change(*rs); });
        EXPECT_EQ(e.number(), c.number);
        for (const char* s : c.says) EXPECT_TRUE(e.description().contains(QString::fromUtf8(s))) << e.description().toStdString();
        for (const char* s : c.doesNotSay) EXPECT_FALSE(e.description().contains(QString::fromUtf8(s))) << e.description().toStdString();
        EXPECT_EQ(datatest::fileHash(path), before);
    }
}

TEST_F(EngineTest, LongLikePatternsFromTheDataAreRefused) {
    auto db = open();
    // A pattern assembled while the statement runs escapes the translator's check, not the engine's limit.
    const auto f = sql::translateFilter(QStringLiteral("[Titolo] like [Titolo] & '%1'").arg(QString(sql::kMaxLikePatternBytes, u'a')));
    sql::Statement st(*db, QStringLiteral("SELECT ID FROM Brani WHERE %1").arg(f.sql));
    st.bindAll(f.params);
    const Error e = errorOf([&] { st.step(); });
    EXPECT_EQ(e.number(), ErrSyntax);
    EXPECT_TRUE(e.description().contains(QStringLiteral("longer"))) << e.description().toStdString();
    st.reset();
    // The connection goes on as before.
    sql::Statement ok(*db, QStringLiteral("SELECT count(*) FROM Brani"));
    ASSERT_TRUE(ok.step());
    EXPECT_EQ(ok.columnInt64(0), 8);
}

// A second connection of its own that holds a lock until it is done.
struct OtherProgram {
    explicit OtherProgram(const QString& path, const char* take) {
        sqlite3_open(path.toUtf8().constData(), &db);
        EXPECT_EQ(sqlite3_exec(db, take, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void release() {
        if (db) sqlite3_close(db);   // an open transaction is rolled back
        db = nullptr;
    }
    ~OtherProgram() { release(); }
    sqlite3* db = nullptr;
};

TEST_F(EngineTest, ALockHeldElsewhereIsWaitedForAndThenRefused) {
    constexpr int wait = 400;
    auto db = open(wait);
    auto rs = Recordset::open(db, QStringLiteral("Brani"));
    {
        // Another program writes: reading goes on, saving waits and is refused.
        OtherProgram other(path, "BEGIN IMMEDIATE; INSERT INTO Registro VALUES ('altro');");
        EXPECT_EQ(rs->value("Titolo").toString(), QStringLiteral("Amore mio"));
        rs->Edit();
        rs->setValue("Titolo", QStringLiteral("Amore tuo"));
        QElapsedTimer clock;
        clock.start();
        const Error e = errorOf([&] { rs->Update(); });
        const qint64 waited = clock.elapsed();
        EXPECT_EQ(e.number(), ErrDatabaseLocked);
        EXPECT_TRUE(e.description().contains(QStringLiteral("locked by another program"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("after a wait of 0.4 s"))) << e.description().toStdString();
        EXPECT_GE(waited, wait - 50);
        EXPECT_LT(waited, wait + 3000);
        EXPECT_EQ(rs->EditMode(), Recordset::EditInProgress);   // nothing typed is lost
        // Once the other program is done, the same save goes through.
        other.release();
        rs->Update();
    }
    EXPECT_EQ(datatest::queryText(path, "SELECT Titolo FROM Brani WHERE ID = 1"), QStringLiteral("Amore tuo"));
    db.reset();
    rs.reset();
    {
        // Another program holds the file exclusively: opening waits and is refused.
        OtherProgram other(path, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(errorOf([&] { open(wait); }).number(), ErrDatabaseLocked);
        EXPECT_GE(clock.elapsed(), wait - 50);
        EXPECT_LT(clock.elapsed(), wait + 3000);
    }
    EXPECT_NO_THROW(open(wait));
}

TEST_F(EngineTest, TwoProgramsSavingAtFullSpeedLoseNothing) {
    // Each saves without pause for longer than its lock wait: a waiter must find the moments
    // between the other's transactions, or it is refused although the file was never stuck.
    constexpr int wait = 400, runMs = 1200;
    std::atomic<int> refused{0};
    int saved[2] = {0, 0};
    auto writer = [&](int who) {
        try {
            auto db = open(wait);
            auto rs = Recordset::open(db, QStringLiteral("Voci"));
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < runMs) {
                rs->AddNew();
                rs->setValue("Chi", who);
                rs->setValue("N", saved[who]);
                rs->Update();
                ++saved[who];
            }
        } catch (const Error& e) {
            ++refused;
            ADD_FAILURE() << who << " after " << saved[who] << " saves: " << e.what();
        }
    };
    std::thread a(writer, 0), b(writer, 1);
    a.join();
    b.join();
    EXPECT_EQ(refused, 0);
    for (int who : {0, 1}) {
        EXPECT_GT(saved[who], 0);
        EXPECT_EQ(datatest::queryText(path, QStringLiteral("SELECT count(DISTINCT N) FROM Voci WHERE Chi = %1").arg(who).toUtf8().constData()),
                  QString::number(saved[who]));
    }
}

TEST_F(EngineTest, EmptyAndForeignFilesAreLeftUntouched) {
    const QString empty = dir.filePath(QStringLiteral("vuoto.sqlite"));
    const QString text = dir.filePath(QStringLiteral("note.txt"));
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QFile t(text);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(QByteArray("Appunti: non e' un database.\n").repeated(200));
    }
    const QByteArray textHash = datatest::fileHash(text);
    for (bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        {
            auto db = sql::Database::open(empty, {false, exclusive, 100});
            EXPECT_EQ(errorOf([&] { Recordset::open(db, QStringLiteral("Contatti")); }).number(), ErrNoSuchTable);
        }
        EXPECT_EQ(QFileInfo(empty).size(), 0);
        const Error e = errorOf([&] { sql::Database::open(text, {false, exclusive, 100}); });
        EXPECT_EQ(e.number(), ErrDatabase);
        EXPECT_TRUE(e.description().contains(QStringLiteral("is not a database"))) << e.description().toStdString();
        EXPECT_EQ(datatest::fileHash(text), textHash);
    }
}

TEST_F(EngineTest, AHotJournalBesideADatabaseOpenedReadOnlyIsToldAsSuch) {
    // A program stops halfway through a change: its journal stays beside the file, which is as
    // it was halfway. Copying both while the change is open leaves such a pair.
    const QString copy = dir.filePath(QStringLiteral("interrotto.sqlite"));
    {
        sqlite3* w = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &w), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(w, "PRAGMA cache_size = 10; BEGIN; UPDATE Brani SET Titolo = 'cambiato';"
                                  "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                                  "INSERT INTO Registro SELECT hex(randomblob(300)) FROM c;", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_TRUE(QFile::copy(path, copy));
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
        sqlite3_close(w);
    }
    const QByteArray before = datatest::fileHash(copy);
    const Error e = errorOf([&] { sql::Database::open(copy, {true, false, 100}); });
    EXPECT_EQ(e.number(), ErrDatabase);
    EXPECT_TRUE(e.description().contains(QStringLiteral("left its journal 'interrotto.sqlite-journal'"))) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(QStringLiteral("with write access"))) << e.description().toStdString();
    EXPECT_FALSE(e.description().contains(QStringLiteral("Cannot update"))) << e.description().toStdString();
    EXPECT_EQ(datatest::fileHash(copy), before);
    // Opened once to write, the journal is rolled back: the file is as before the change, and
    // opens read-only again.
    EXPECT_NO_THROW(sql::Database::open(copy, {false, false, 100}));
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-journal")));
    auto db = sql::Database::open(copy, {true, false, 100});
    auto rs = Recordset::open(db, QStringLiteral("Brani"));
    EXPECT_EQ(rs->value("Titolo").toString(), QStringLiteral("Amore mio"));
}

// A disk of a few hundred kilobytes: the engine's files in one folder, which together may not
// grow past a budget, through a file system of the engine's (a VFS) put in front of its own.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 budget) {
        folder_ = folder;
        budget_ = budget;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tavrion_small_disk";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &SmallDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SmallDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    // Space given back, as when the user deletes another file.
    void grow(qint64 bytes) { budget_ += bytes; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static qint64 used() {
        qint64 sum = 0;
        for (const QFileInfo& f : QDir(folder_).entryInfoList(QDir::Files)) sum += f.size();
        return sum;
    }
    static sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = real_->xOpen(real_, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &methods_ : nullptr;
        return rc;
    }
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        sqlite3_int64 size = 0;
        realOf(f)->pMethods->xFileSize(realOf(f), &size);
        if (offset + amount > size && used() + (offset + amount - size) > budget_) return SQLITE_FULL;
        return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
    }
    static int close(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
    static inline QString folder_;
    static inline qint64 budget_ = 0;
    static inline sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    static const sqlite3_io_methods methods_;
};

const sqlite3_io_methods SmallDisk::methods_ = {
    3,
    &SmallDisk::close,
    [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), d, n, o); },
    &SmallDisk::write,
    [](sqlite3_file* f, sqlite3_int64 n) { return realOf(f)->pMethods->xTruncate(realOf(f), n); },
    [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* n) { return realOf(f)->pMethods->xFileSize(realOf(f), n); },
    [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); },
    [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); },
    [](sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); },
    [](sqlite3_file* f, int op, void* a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); },
    [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) { return realOf(f)->pMethods->xShmMap(realOf(f), pg, sz, ext, p); },
    [](sqlite3_file* f, int off, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), off, n, flags); },
    [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); },
    [](sqlite3_file* f, int del) { return realOf(f)->pMethods->xShmUnmap(realOf(f), del); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return realOf(f)->pMethods->xFetch(realOf(f), o, n, p); },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); },
};

TEST_F(EngineTest, AfterAFullDiskSavesGoOnOnceThereIsRoomAgain) {
    // The journal of WAL mode took every free byte of a small disk: once room is given back,
    // saves go on as they do with the rollback journal, until the records themselves fill it.
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        QTemporaryDir disk;
        const QString file = disk.filePath(QStringLiteral("piccolo.sqlite"));
        datatest::execSql(file, (QByteArray("PRAGMA journal_mode = ") + mode + "; CREATE TABLE Note (ID INTEGER PRIMARY KEY, Testo TEXT);").constData());
        SmallDisk small(disk.path(), 200 * 1024);
        auto db = sql::Database::open(file, {});
        auto rs = Recordset::open(db, QStringLiteral("Note"));
        const QString text(1000, u'x');
        auto save = [&] {
            return !tavtest::failureOf([&] {
                rs->AddNew();
                rs->setValue("Testo", text);
                rs->Update();
            });
        };
        int saved = 0;
        while (saved < 5000 && save()) ++saved;
        rs->CancelUpdate(1);
        EXPECT_GT(saved, 0);
        EXPECT_LT(saved, 5000);
        const int full = datatest::queryText(file, "SELECT count(*) FROM Note").toInt();
        // Room for about 150 such records, net: 100 are saved.
        small.grow(150 * 1024);
        int after = 0;
        while (after < 100 && save()) ++after;
        EXPECT_EQ(after, 100);
        rs.reset();
        db.reset();
        EXPECT_EQ(datatest::queryText(file, "SELECT count(*) FROM Note"), QString::number(full + after));
    }
}

}  // namespace
