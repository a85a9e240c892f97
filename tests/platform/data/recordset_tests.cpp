// Record sets over temporary files: navigation, changes and their refusals, filters and sorts,
// bookmarks, and the three kinds of record source.
#include "data_fixture.h"

#include "common/errors.h"

#include "platform/data/recordset.h"
#include "platform/host/dispatch.h"

using namespace platform;
using datatest::DataFixture;
using tavtest::errorOf;

namespace {

// Exercises a Recordset over the fixture's tables, a saved query and SQL text, comparing what the
// set reports with what the database file holds. The helpers share one connection per test, opened
// on first use, while execSql, queryText and fileHash work on the file by its path. Filters and
// sorts are set on one recordset and take effect in the new one that openRecordset returns.
// Changes follow a fixed sequence: Edit or AddNew, then setValue, then Update or CancelUpdate.
// After an addition or a deletion the caller has to move to reach the record it wants.
class RecordsetTest : public DataFixture {
protected:
    // The flag counts just for the call that opens the connection; later calls return the one
    // already held, until db_ is reset.
    std::shared_ptr<sql::Database> db(bool readOnly = false) {
        if (!db_) db_ = sql::Database::open(path, {readOnly, false});
        return db_;
    }
    // Here readOnly restricts the recordset alone, as db() is called without it and the connection
    // stays writable.
    std::shared_ptr<Recordset> open(const QString& source, bool readOnly = false) {
        return Recordset::open(db(), source, readOnly);
    }
    // The IDs of the set, in order, walked with MoveNext as a caller does.
    static std::vector<int> ids(Recordset& rs, const QString& field = QStringLiteral("ID")) {
        std::vector<int> out;
        // An empty set has no record to walk, so the result is an empty list, which the filter
        // cases without a match rely on.
        if (rs.RecordCount() == 0) return out;
        rs.MoveFirst();
        while (!rs.isEOF()) {
            out.push_back(rs.value(field).toInt());
            rs.MoveNext();
        }
        return out;
    }
    std::shared_ptr<sql::Database> db_;
};

TEST_F(RecordsetTest, NavigationAndItsEnds) {
    auto rs = open(QStringLiteral("Contatti"));
    EXPECT_EQ(rs->RecordCount(), 6);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_FALSE(rs->isBOF());
    // Stepping off an end is allowed once and gives position -1; a second step the same way fails
    // with ErrNoCurrentRecord. Going back from there lands on the nearest record, the first from
    // BOF and the last from EOF.
    rs->MovePrevious();   // off the start: no failure
    EXPECT_TRUE(rs->isBOF());
    EXPECT_FALSE(rs->isEOF());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), ErrNoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(rs->value("Cognome").toString(), QStringLiteral("Rossi"));
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    rs->MoveNext();   // off the end
    EXPECT_TRUE(rs->isEOF());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Bookmark(); }), ErrNoCurrentRecord);
    rs->MovePrevious();
    EXPECT_EQ(rs->value("ID").toInt(), 6);
    rs->setAbsolutePosition(2);
    EXPECT_EQ(rs->value("Cognome").toString(), QStringLiteral("D'Angelo"));
    // Positions start at 0, so with six records 5 is the last and 6 is already out of range. A
    // refused position leaves the current one, 2, as it was.
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(6); }), ErrInvalidArgument);
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(-1); }), ErrInvalidArgument);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
}

TEST_F(RecordsetTest, EmptySetIsAtBothEnds) {
    auto rs = open(QStringLiteral("Vuota"));
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_TRUE(rs->isBOF());
    EXPECT_TRUE(rs->isEOF());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    // Unlike MoveNext, moving to the first or last record of an empty set is no error, so callers
    // need not test for emptiness before it.
    rs->MoveFirst();
    rs->MoveLast();
    EXPECT_TRUE(rs->isBOF() && rs->isEOF());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), ErrNoCurrentRecord);
    // Adding to an empty set.
    rs->AddNew();
    rs->setValue("Testo", QStringLiteral("primo"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 1);
    // There was no earlier record to return to after the addition, so the test selects the new one
    // through its bookmark.
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->value("Testo").toString(), QStringLiteral("primo"));
}

TEST_F(RecordsetTest, EditAddDeleteCancel) {
    auto rs = open(QStringLiteral("Contatti"));
    // Position 1 holds the record with ID 2, which the queries on the file below look for.
    rs->setAbsolutePosition(1);
    rs->Edit();
    EXPECT_EQ(rs->EditMode(), Recordset::EditInProgress);
    rs->setValue("Nome", QStringLiteral("Annalisa"));
    // While an edit is pending, value returns the typed text; the file still holds the old one
    // until Update.
    EXPECT_EQ(rs->value("Nome").toString(), QStringLiteral("Annalisa"));
    rs->CancelUpdate(1);
    EXPECT_EQ(rs->EditMode(), Recordset::EditNone);
    EXPECT_EQ(rs->value("Nome").toString(), QStringLiteral("Anna"));
    EXPECT_EQ(datatest::queryText(path, "SELECT Nome FROM Contatti WHERE ID = 2"), QStringLiteral("Anna"));

    rs->Edit();
    rs->setValue("Nome", QStringLiteral("Annalisa"));
    rs->Update();
    EXPECT_EQ(rs->EditMode(), Recordset::EditNone);
    EXPECT_EQ(rs->AbsolutePosition(), 1);   // an edit does not move
    EXPECT_EQ(datatest::queryText(path, "SELECT Nome FROM Contatti WHERE ID = 2"), QStringLiteral("Annalisa"));
    // After an edit the changed record is the current one, so both bookmarks agree. After an
    // addition they differ, as the next steps show.
    EXPECT_EQ(rs->LastModified(), rs->Bookmark());

    // An addition joins the end; the record current before it is current again.
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), Recordset::EditAdd);
    EXPECT_EQ(rs->AbsolutePosition(), -1);   // the addition has no position yet
    // A field not yet set in an addition reads as an invalid QVariant, not as the value of the
    // record that was current.
    EXPECT_FALSE(rs->value("Cognome").isValid());
    rs->setValue("Cognome", QStringLiteral("Neri"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 7);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->AbsolutePosition(), 6);
    EXPECT_EQ(rs->value("Cognome").toString(), QStringLiteral("Neri"));
    EXPECT_EQ(datatest::queryText(path, "SELECT count(*) FROM Contatti WHERE Cognome = 'Neri'"), QStringLiteral("1"));

    // A cancelled addition leaves nothing behind.
    rs->MoveLast();
    // Puts the set at EOF, to show that an addition can start with no current record.
    rs->MoveNext();
    rs->AddNew();
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    rs->CancelUpdate(1);
    // The cancelled addition did not touch LastModified, which still marks the Neri record.
    rs->setBookmark(rs->LastModified());
    rs->AddNew();
    rs->setValue("Cognome", QStringLiteral("Fantasma"));
    rs->CancelUpdate(1);
    EXPECT_EQ(rs->RecordCount(), 7);
    EXPECT_EQ(rs->value("Cognome").toString(), QStringLiteral("Neri"));
    // Cancelling ended the edit mode, so both Update and setValue need a new Edit or AddNew first.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), ErrUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->setValue("Nome", 1); }), ErrUpdateWithoutEdit);

    // Delete: no current record until a move; the next move lands on the neighbour.
    rs->setAbsolutePosition(2);
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 6);
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), ErrNoCurrentRecord);
    // Position 2 held ID 3. With it gone the move lands on ID 4, not on ID 5, so a loop that
    // deletes and then moves on skips no record.
    rs->MoveNext();
    EXPECT_EQ(rs->value("ID").toInt(), 4);
    EXPECT_EQ(datatest::queryText(path, "SELECT count(*) FROM Contatti WHERE ID = 3"), QStringLiteral("0"));
    rs->MoveLast();
    rs->Delete();
    // The last record was the added Neri. From the gap it leaves, going back reaches ID 6, the new
    // last one.
    rs->MovePrevious();
    EXPECT_EQ(rs->value("ID").toInt(), 6);
}

TEST_F(RecordsetTest, RefusalsChangeNothingAndLeaveTheEditPending) {
    // The named text must appear in the error's description, so that the user learns which field
    // or table refused the change.
    struct Case { const char* what; int number; const char* named; std::function<void(Recordset&)> change; };
    // The edits start on the first record, ID 1. The duplicate email belongs to ID 2, and the
    // duplicate key case also fills in Cognome, so that the missing required field cannot be the
    // reason for its refusal.
    const Case cases[] = {
        {"required field", ErrRequiredField, "Cognome",
         [](Recordset& rs) { rs.AddNew(); rs.setValue("Nome", QStringLiteral("Senza")); }},
        {"required field emptied", ErrRequiredField, "Cognome",
         [](Recordset& rs) { rs.Edit(); rs.setValue("Cognome", QVariant()); }},
        {"duplicate", ErrDuplicateKey, "Email",
         [](Recordset& rs) { rs.Edit(); rs.setValue("Email", QStringLiteral("anna@ex.it")); }},
        {"duplicate key", ErrDuplicateKey, "ID",
         [](Recordset& rs) { rs.AddNew(); rs.setValue("ID", 2); rs.setValue("Cognome", QStringLiteral("X")); }},
        {"foreign key", ErrRelatedRecord, "Contatti",
         [](Recordset& rs) { rs.Edit(); rs.setValue("Citta", QStringLiteral("Atlantide")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = open(QStringLiteral("Contatti"));
        // Hashed before the change is begun, so the comparison after the refusal covers the
        // pending edit as well as the failed Update.
        const QByteArray before = datatest::fileHash(path);
        c.change(*rs);
        const int mode = rs->EditMode();
        try {
            rs->Update();
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.named))) << e.description().toStdString();
        }
        EXPECT_EQ(datatest::fileHash(path), before);
        // Still EditInProgress or EditAdd, as before the Update. If a refusal dropped the mode,
        // the correcting setValue below would fail with ErrUpdateWithoutEdit.
        EXPECT_EQ(rs->EditMode(), mode);
        EXPECT_EQ(rs->RecordCount(), 6);
        // The pending edit can be corrected and saved.
        if (c.number == ErrRequiredField) rs->setValue("Cognome", QStringLiteral("Corretto"));
        else if (c.number == ErrRelatedRecord) rs->setValue("Citta", QStringLiteral("Torino"));
        else if (mode == Recordset::EditAdd) rs->setValue("ID", 100);
        else rs->setValue("Email", QStringLiteral("nuova@ex.it"));
        // Saves the same pending edit with just one value corrected; the duplicate key case, for
        // instance, goes in as ID 100 with the surname X typed earlier.
        rs->Update();
        EXPECT_EQ(rs->EditMode(), Recordset::EditNone);
        EXPECT_NE(datatest::fileHash(path), before);
        // Lets go of the fixture's connection, so the next case opens a new one over the restored
        // rows.
        db_.reset();
        // Removes the additions, whose IDs are above 6, and restores the three fields that the
        // cases change in record 1. The next case again expects six records and a free choice of
        // the same values.
        datatest::execSql(path, "DELETE FROM Contatti WHERE ID > 6; UPDATE Contatti SET Cognome = 'Rossi', "
                                "Email = 'mario@ex.it', Citta = 'Roma' WHERE ID = 1;");
    }
}

TEST_F(RecordsetTest, DeletingAReferencedRecordIsRefused) {
    auto cities = open(QStringLiteral("Citta"));
    const QByteArray before = datatest::fileHash(path);
    cities->MoveFirst();   // Roma, which two contacts name
    try {
        cities->Delete();
        ADD_FAILURE() << "deleted";
    } catch (const Error& e) {
        // This is the code for the record that others refer to; a record that refers to a missing
        // one gives ErrRelatedRecord instead.
        EXPECT_EQ(e.number(), ErrReferencedRecord);
    }
    EXPECT_EQ(datatest::fileHash(path), before);
    EXPECT_EQ(cities->RecordCount(), 3);
    // A refused deletion keeps its record current, whereas a successful one leaves no current
    // record.
    EXPECT_EQ(cities->value(0).toString(), QStringLiteral("Roma"));
}

TEST_F(RecordsetTest, ReadOnlySources) {
    // A read-only data control, a saved query and SQL text over two tables all refuse changes
    // before any is made.
    struct Case { const char* source; bool readOnly; };
    // The join matches each contact to its city by equality, yet two tables in the FROM are enough
    // to make the set read-only.
    for (const Case& c : {Case{"Contatti", true}, Case{"Romani", false},
                          Case{"select * from [Contatti] join [Citta] on [Citta].[Nome] = [Contatti].[Citta]", false}}) {
        SCOPED_TRACE(c.source);
        auto rs = open(QString::fromUtf8(c.source), c.readOnly);
        EXPECT_FALSE(rs->Updatable());
        EXPECT_EQ(errorOf([&] { rs->Edit(); }), ErrReadOnly);
        EXPECT_EQ(errorOf([&] { rs->AddNew(); }), ErrReadOnly);
        EXPECT_EQ(errorOf([&] { rs->Delete(); }), ErrReadOnly);
        EXPECT_EQ(rs->EditMode(), Recordset::EditNone);
    }
    // A database opened read-only, where saved queries still open.
    auto roDb = sql::Database::open(path, {true, false});
    // The recordset itself is not asked to be read-only, so the refusal must come from the
    // connection.
    auto ro = Recordset::open(roDb, QStringLiteral("Contatti"));
    EXPECT_EQ(errorOf([&] { ro->Edit(); }), ErrReadOnly);
    // A saved query's set runs over a temporary copy. SQLite keeps temporary tables apart from the
    // main file, so a read-only main database does not prevent it.
    EXPECT_EQ(Recordset::open(roDb, QStringLiteral("Romani"))->RecordCount(), 2);
}

TEST_F(RecordsetTest, FiltersWithEveryWildcard) {
    struct Case { const char* filter; std::vector<int> ids; };
    // Matching ignores letter case, so ross? finds Rossi but not Rossini, which has two letters
    // more. A wildcard in brackets stands for itself: [*][?][#] finds the code made of those three
    // characters. A quote inside the text is written twice.
    const Case cases[] = {
        {"[Cognome] like '*ros*'", {1, 2}},
        {"[Cognome] like '*d''a*'", {3}},
        {"[Cognome] like 'ross?'", {1}},
        {"[Codice] like '[ab]#'", {1, 3}},
        {"[Codice] like '*#'", {1, 2, 3, 5}},
        {"[Cognome] like '[!BR]*'", {3, 5, 6}},
        {"[Cognome] like 'ñ*'", {5}},
        {"[Nome] like '*'", {1, 2, 3, 5, 6}},            // NULL never matches
        {"not [Nome] like '*a*'", {5}},                  // nor does its negation
        {"[Codice] like '[*][?][#]'", {6}},
        {"[Citta] = 'Roma' and [Nome] like 'L*'", {3}},
        {"[Attivo] = True", {1, 3, 5}},
        {"[Nome] is null or [ID] > 5", {4, 6}},
        {"[ID] in (2, 4)", {2, 4}},
        {"not ([Citta] = 'Roma' or [Citta] is null)", {2, 4, 5}},
        {"ucase([Codice]) like 'A*'", {1, 3}},
        {"[Cognome] like '*'' or ''1''=''1'", {}},       // an injection attempt is just a pattern
        {"[Cognome] like '*x*'", {}},
    };
    auto full = open(QStringLiteral("Contatti"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Each filter replaces the one before it. The count after the loop shows that the set
        // carrying the filter is never narrowed itself.
        full->setFilter(QString::fromUtf8(c.filter));
        auto rs = full->openRecordset();
        EXPECT_EQ(ids(*rs), c.ids);
        EXPECT_EQ(rs->RecordCount(), int(c.ids.size()));
    }
    EXPECT_EQ(full->RecordCount(), 6);
}

TEST_F(RecordsetTest, HostileFiltersAreRefusedAndHarmless) {
    auto full = open(QStringLiteral("Contatti"));
    // The second text would read as a valid condition if it were simply pasted between
    // parentheses, giving (1=1) OR (1=1), so the filter has to be parsed on its own.
    for (const char* f : {"[ID] = 1; DELETE FROM Contatti", "1=1) OR (1=1", "[Nessuno] = 1", "[ID] = 1 union select 1"}) {
        SCOPED_TRACE(f);
        full->setFilter(QString::fromUtf8(f));
        // setFilter takes the text as it is; the error appears when openRecordset applies it. An
        // unknown field gives the same ErrSyntax as broken syntax.
        EXPECT_EQ(errorOf([&] { full->openRecordset(); }), ErrSyntax);
    }
    EXPECT_EQ(datatest::queryText(path, "SELECT count(*) FROM Contatti"), QStringLiteral("6"));
}

TEST_F(RecordsetTest, SortsAndFilterThenSort) {
    struct Case { const char* sort; std::vector<int> ids; };
    // In the last case records 3, 5 and 1 are active and come first, by surname among themselves;
    // then 4, 2 and 6 follow in the same way.
    const Case cases[] = {
        {"[Cognome]", {4, 3, 5, 1, 2, 6}},       // Ñúñez among the N
        {"[Cognome] DESC", {6, 2, 1, 5, 3, 4}},
        {"[Nome]", {4, 2, 6, 5, 3, 1}},          // NULL sorts first, as the engine sorts it; Élise among the E
        {"[Nome] DESC", {1, 3, 5, 6, 2, 4}},
        {"[Attivo] DESC, [Cognome]", {3, 5, 1, 4, 2, 6}},
    };
    auto full = open(QStringLiteral("Contatti"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        full->setSort(QString::fromUtf8(c.sort));
        EXPECT_EQ(ids(*full->openRecordset()), c.ids);
    }
    // A sort set on a filtered set keeps its filter.
    full->setSort(QString());
    // Leaves records 1 and 2, Rossi and Rossini. The descending sort set on that result must
    // reverse them without bringing the other four back.
    full->setFilter(QStringLiteral("[Cognome] like 'R*'"));
    auto filtered = full->openRecordset();
    filtered->setSort(QStringLiteral("[Cognome] DESC"));
    auto both = filtered->openRecordset();
    EXPECT_EQ(both->AbsolutePosition(), 0);
    EXPECT_EQ(ids(*both), (std::vector<int>{2, 1}));
}

TEST_F(RecordsetTest, TextsSortRegardlessOfLetterCase) {
    // A comparison by character code would put both lower-case names after the capitals. Here
    // bassi comes before Bianchi, and zanetti ends the list.
    datatest::execSql(path, "INSERT INTO Contatti (ID, Nome, Cognome) VALUES (7, 'Gino', 'bassi'), (8, 'Ugo', 'zanetti')");
    auto full = open(QStringLiteral("Contatti"));
    full->setSort(QStringLiteral("[Cognome]"));
    EXPECT_EQ(ids(*full->openRecordset()), (std::vector<int>{7, 4, 3, 5, 1, 2, 6, 8}));
}

TEST_F(RecordsetTest, BookmarksWorkAcrossSetsOfOneTable) {
    auto full = open(QStringLiteral("Contatti"));
    full->setAbsolutePosition(4);
    // Position 4 of the table is ID 5. In surname order, 4, 3, 5, 1, 2, 6, the same record stands
    // at position 2, so the bookmark identifies a record and not a position.
    const QByteArray mark = full->Bookmark();
    full->setSort(QStringLiteral("[Cognome]"));
    auto sorted = full->openRecordset();
    sorted->setBookmark(mark);
    EXPECT_EQ(sorted->value("ID").toInt(), 5);
    EXPECT_EQ(sorted->AbsolutePosition(), 2);
    full->setSort(QString());
    full->setFilter(QStringLiteral("[ID] < 3"));
    auto few = full->openRecordset();
    // Record 5 still exists in the table, but the filter leaves it out of this set. A malformed
    // bookmark gives the same error.
    EXPECT_EQ(errorOf([&] { few->setBookmark(mark); }), ErrInvalidBookmark);
    EXPECT_EQ(errorOf([&] { few->setBookmark(QByteArray("x")); }), ErrInvalidBookmark);
    // Nothing has been changed through this set, so there is no last modified record to mark.
    EXPECT_EQ(errorOf([&] { few->LastModified(); }), ErrNoCurrentRecord);
}

TEST_F(RecordsetTest, SourcesTableViewAndSqlText) {
    auto view = open(QStringLiteral("[Romani]"));
    EXPECT_EQ(view->fieldCount(), 3);
    EXPECT_EQ(view->fieldName(0), QStringLiteral("Cognome"));
    // The saved query has its own order, which puts record 3 before record 1.
    EXPECT_EQ(ids(*view), (std::vector<int>{3, 1}));

    // SQL text is the engine's own: its LIKE takes % as the wildcard.
    auto text = open(QStringLiteral("select [Nome], [Cognome] from [Contatti] where [Cognome] like 'R%' order by [Cognome] desc"));
    EXPECT_EQ(text->fieldCount(), 2);
    EXPECT_EQ(text->fieldName(1), QStringLiteral("Cognome"));
    // The names turn into 0 in the list of numbers, so just its length means something here.
    EXPECT_EQ(ids(*text, QStringLiteral("Nome")).size(), 2u);
    text->MoveFirst();
    EXPECT_EQ(text->value("nome").toString(), QStringLiteral("Anna"));   // names regardless of case
    // The filter on a set made from SQL text uses * as the wildcard, although the text itself used
    // %.
    text->setFilter(QStringLiteral("[Nome] like 'M*'"));
    auto narrowed = text->openRecordset();
    EXPECT_EQ(narrowed->RecordCount(), 1);
    EXPECT_EQ(narrowed->value("Cognome").toString(), QStringLiteral("Rossi"));
    view->MoveLast();
    // A saved query's bookmarks work within its own set, even though that set is read-only.
    const QByteArray mark = view->Bookmark();
    view->MoveFirst();
    view->setBookmark(mark);
    EXPECT_EQ(view->value("ID").toInt(), 1);

    auto table = open(QStringLiteral("contatti"));   // table names regardless of case
    EXPECT_EQ(table->fieldCount(), 7);
    const QStringList expected = {"ID", "Nome", "Cognome", "Citta", "Email", "Codice", "Attivo"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(table->fieldName(i), expected[i]);

    // The copy a query's set runs over goes with the last set that uses it.
    auto tempTables = [&] {
        // Temporary tables are visible just to the connection that made them, so this has to run
        // on db() and not on a new connection to the file.
        sql::Statement st(*db(), QStringLiteral("SELECT count(*) FROM temp.sqlite_schema"));
        st.step();
        return st.columnInt64(0);
    };
    EXPECT_EQ(tempTables(), 1);   // SQL text over one table keeps that table's rows: no copy
    view->setFilter(QStringLiteral("[Nome] like 'M*'"));
    auto narrowedView = view->openRecordset();
    EXPECT_EQ(narrowedView->RecordCount(), 1);
    // The narrowed set must share ownership of the copy: if the copy went with the view's set, the
    // narrowed one would lose the rows it reads.
    view.reset();
    EXPECT_EQ(tempTables(), 1);   // the narrowed set keeps its source's copy
    narrowedView.reset();
    EXPECT_EQ(tempTables(), 0);

    // A bare name that matches nothing gives ErrNoSuchTable, while SQL text that names a missing
    // table gives ErrSyntax. Two statements in one text are refused too, and the count below shows
    // that the second did not run.
    EXPECT_EQ(errorOf([&] { open(QStringLiteral("Nessuna")); }), ErrNoSuchTable);
    EXPECT_EQ(errorOf([&] { open(QStringLiteral("select * from Contatti; delete from Contatti")); }), ErrSyntax);
    EXPECT_EQ(errorOf([&] { open(QStringLiteral("select * from [Manca]")); }), ErrSyntax);
    EXPECT_EQ(datatest::queryText(path, "SELECT count(*) FROM Contatti"), QStringLiteral("6"));
}

TEST_F(RecordsetTest, PublishedMembersByName) {
    auto rs = open(QStringLiteral("Contatti"));
    EXPECT_EQ(getProperty(rs.get(), "RecordCount").toInt(), 6);
    EXPECT_FALSE(getProperty(rs.get(), "EOF").toBool());
    callMethod(rs.get(), "MoveLast");
    EXPECT_EQ(getProperty(rs.get(), "AbsolutePosition").toInt(), 5);
    // Makes record 2 current, the one whose surname and email are read below through the field
    // objects.
    setProperty(rs.get(), "AbsolutePosition", 1);
    QObject* fields = getProperty(rs.get(), "Fields").value<QObject*>();
    EXPECT_EQ(getProperty(fields, "Count").toInt(), 7);
    QObject* f2 = callMethod(fields, "Item", {2}).value<QObject*>();
    EXPECT_EQ(getProperty(f2, "Name").toString(), QStringLiteral("Cognome"));
    EXPECT_EQ(getProperty(f2, "Value").toString(), QStringLiteral("Rossini"));
    // An argument on Fields picks the field directly, as Item does. Both count from 0, so 1 is
    // Nome and 2 is Cognome.
    EXPECT_EQ(getProperty(getProperty(rs.get(), "Fields", {1}).value<QObject*>(), "Name").toString(), QStringLiteral("Nome"));
    QObject* byName = callMethod(fields, "Item", {QStringLiteral("email")}).value<QObject*>();
    EXPECT_EQ(getProperty(byName, "Value").toString(), QStringLiteral("anna@ex.it"));
    EXPECT_EQ(errorOf([&] { callMethod(fields, "Item", {QStringLiteral("Nessuno")}); }), ErrNoSuchField);
    callMethod(rs.get(), "Edit");
    // The field object was obtained before Edit, yet writing to it changes the pending edit, so a
    // script may keep such an object across edits.
    setProperty(byName, "Value", QStringLiteral("anna@nuova.it"));
    callMethod(rs.get(), "Update");
    EXPECT_EQ(datatest::queryText(path, "SELECT Email FROM Contatti WHERE ID = 2"), QStringLiteral("anna@nuova.it"));
    setProperty(rs.get(), "Filter", QStringLiteral("[Cognome] like '*ros*'"));
    QObject* filtered = callMethod(rs.get(), "OpenRecordset").value<QObject*>();
    EXPECT_EQ(getProperty(filtered, "RecordCount").toInt(), 2);
    callMethod(rs.get(), "MoveFirst");
    // The first record of the table, ID 1, is also the first of the two the filter finds, hence
    // position 0.
    setProperty(filtered, "Bookmark", getProperty(rs.get(), "Bookmark"));
    EXPECT_EQ(getProperty(filtered, "AbsolutePosition").toInt(), 0);
    // With no edit pending, cancelling is no error.
    callMethod(rs.get(), "CancelUpdate", {1});
}

}  // namespace

namespace {

// A window of rows read for a grid or a report leaves the current record and its edit alone,
// follows a sort, and clamps to the set.
TEST_F(RecordsetTest, ReadRowsWithoutMoving) {
    auto all = open(QStringLiteral("Contatti"));
    all->setSort(QStringLiteral("[ID] DESC"));
    auto rs = all->openRecordset();
    // With the IDs running from 6 down to 1, position 2 is record 4, which lies outside the
    // windows read below.
    rs->setAbsolutePosition(2);
    rs->Edit();
    rs->setValue(QStringLiteral("Nome"), QStringLiteral("typed"));
    const int id = rs->fieldIndex(QStringLiteral("ID"));
    // Asks for ten rows from position 4 but gets two, positions 4 and 5, which hold IDs 2 and 1.
    // The size is asserted because the next lines index into the result.
    const auto rows = rs->readRows(4, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(id).toInt(), 2);
    EXPECT_EQ(rows[1].value(id).toInt(), 1);
    EXPECT_TRUE(rs->readRows(6, 1).empty());
    // A negative start is moved up to 0 and the count still applies from there, so one row comes
    // back, ID 6, rather than none.
    EXPECT_EQ(rs->readRows(-3, 1).at(0).value(id).toInt(), 6);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(rs->EditMode(), int(Recordset::EditInProgress));
    // The typed name is still pending after the reads, so a grid that repaints during an edit does
    // not lose it.
    EXPECT_EQ(rs->value(QStringLiteral("Nome")).toString(), QStringLiteral("typed"));
}

}  // namespace
