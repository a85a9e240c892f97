// The report control driven as a navigator drives it, and its preview window: navigation,
// zoom, orientation, pages drawn only when looked at, PDF export with its progress and cancel,
// and printing through the dialogs' seam.
#include "common/file_size_limit.h"
#include "report_fixture.h"

#include "common/errors.h"
#include "platform/data/data_control.h"
#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/report/report_control.h"
#include "platform/report/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace platform;
using reporttest::execSql;
using tavtest::errorOf;

namespace {

// Answers the preview's questions as a test says.
class ScriptedDialogs final : public PreviewDialogs {
public:
    // The name handed back for an export. Left empty it stands for a question nobody answered, and
    // exportPdf() then returns false without writing.
    QString pdfFile;
    // Plays the print dialog: it may set up the QPrinter it is given, and its result says whether
    // to go on.
    std::function<bool(QPrinter&)> printer;
    // Counts both kinds of question together, so a test that mixes exporting and printing has to
    // add them up.
    int asked = 0;
    QString pdfFileName(QWidget*, const QString&) override {
        ++asked;
        return pdfFile;
    }
    bool choosePrinter(QPrinter& p, int, QWidget*) override {
        ++asked;
        // The function is tested before it is called because calling an empty std::function
        // throws; an unset one therefore reads as a dialog that was dismissed.
        return printer && printer(p);
    }
};

// Swaps a ScriptedDialogs in for the guard's lifetime and hands the previous dialogs back at the
// end. PreviewDialogs owns the scripted object; the guard keeps a plain pointer to it so that a
// test can change the answers between questions. Nothing else may call PreviewDialogs::set() while
// a guard lives, or that pointer would no longer match what is installed.
class DialogsGuard {
public:
    DialogsGuard() {
        auto d = std::make_unique<ScriptedDialogs>();
        // Taken before the move, which leaves d null.
        dialogs_ = d.get();
        previous_ = PreviewDialogs::set(std::move(d));
    }
    ~DialogsGuard() { PreviewDialogs::set(std::move(previous_)); }
    ScriptedDialogs* operator->() { return dialogs_; }

private:
    ScriptedDialogs* dialogs_;
    std::unique_ptr<PreviewDialogs> previous_;
};

// An object released with deleteLater() dies when its DeferredDelete event is delivered. The tests
// run without an event loop of their own, so this delivers those events, the null receiver meaning
// for all objects. Call it after closing a window and before expecting window() to be null.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A form holding a data control and a report control wired together by name, over the database the
// base fixture provides. Only the form is held by an owning pointer; data and cr are plain
// pointers into it and must not be used once the form is reset.
class ReportControlTest : public reporttest::ReportFixture {
protected:
    void SetUp() override {
        // Must come first: the directory and the database path used below belong to the base
        // fixture.
        ReportFixture::SetUp();
        registerDataClasses();
        registerReportClasses();
        form = std::make_unique<Form>();
        // The data control is given the bare file name of the database, so the form has to know
        // the folder.
        form->setDirectory(dir.path());
        data = form->add<Data>(QStringLiteral("DBCR"));
        data->setDatabaseName(QFileInfo(path).fileName());
        cr = form->add<Report>(QStringLiteral("CR"));
        cr->setDataSource(QStringLiteral("DBCR"));
        // A fixed date, so that the pages carry a known text: the export test looks for
        // 07/03/2024.
        cr->setReportDate(QDate(2024, 3, 7));
    }
    void TearDown() override {
        // The form goes first and the deferred deletes after it, so that objects released during
        // its destruction do not live on into the next test.
        form.reset();
        flushDeletes();
    }
    // What the navigator does for a preview: 67 := 2, point the data control, rebuild, 17 := 1.
    void preview(const QString& recordSource) {
        setPropertyById(cr, 67, 2);
        data->setRecordSource(recordSource);
        data->Refresh();
        // The value travels as a short here and as an int in other tests, so the property has to
        // accept both.
        setPropertyById(cr, 17, QVariant::fromValue<short>(1));
    }
    // Asked of the control each time rather than stored, because the window can be closed, and is
    // null then, or be replaced by a new one.
    ReportPreview* window() const { return cr->preview(); }
    template <class T = QAction>
    T* child(const char* name) const {
        // Looks the child up by object name, so these names are part of what the tests rely on.
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        T* c = window()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    std::unique_ptr<Form> form;
    Data* data = nullptr;
    Report* cr = nullptr;
};

TEST_F(ReportControlTest, PublishesItsTwoMembersAtTheirIdentifiers) {
    // The lookup is in lower case while the registered identifier is not: class names match
    // regardless of letter case.
    const ClassInfo* info = ClassRegistry::instance().find(QStringLiteral("tavrion.report"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->progId, QStringLiteral("Tavrion.Report"));
    // A map lookup that finds nothing gives an empty name, so a missing identifier fails the
    // comparison instead of crashing.
    QMap<qint32, QString> byId;
    for (const MemberInfo& m : info->members) byId[m.dispid] = m.name;
    EXPECT_EQ(byId.value(67), QStringLiteral("PreviewWindowState"));
    EXPECT_EQ(byId.value(17), QStringLiteral("ShowPreview"));
    std::unique_ptr<Control> made(ClassRegistry::instance().create(QStringLiteral("Tavrion.Report"), nullptr));
    EXPECT_TRUE(typeIs(made.get(), QStringLiteral("Tavrion.Report")));

    // By identifier and by name alike; an identifier the table lacks fails as a missing member.
    setPropertyById(cr, 67, 2);
    // Each value is written by one route and read by the other, with 2 first and 1 second, so the
    // second read cannot pass on what the first write left behind.
    EXPECT_EQ(getProperty(cr, QStringLiteral("previewwindowstate")).toInt(), 2);
    setProperty(cr, QStringLiteral("PreviewWindowState"), 1);
    EXPECT_EQ(getPropertyById(cr, 67).toInt(), 1);
    EXPECT_EQ(getPropertyById(cr, 17).toInt(), 0);
    EXPECT_EQ(errorOf([&] { setPropertyById(cr, 18, 1); }), ErrNotSupported);
    EXPECT_EQ(errorOf([&] { setPropertyById(nullptr, 17, 1); }), ErrObjectNotSet);
}

TEST_F(ReportControlTest, ShowsThePreviewOfTheDataSourcesRecordsAsTheNavigatorAsks) {
    execSql(path, reporttest::clientiSql(120));
    // State 2 set by preview() is what makes the window maximized below; the title takes the
    // table's name out of the select statement.
    preview(QStringLiteral("select [Nome],[ID] from [Clienti]"));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(window()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Print Preview - Clienti"));
    EXPECT_EQ(window()->document().columns(), (QStringList{"Nome", "ID"}));
    EXPECT_EQ(window()->document().rowCount(), 120);
    EXPECT_EQ(child<QLabel>("status")->text(), QStringLiteral("120 records"));
    EXPECT_EQ(getPropertyById(cr, 17).toInt(), 1);

    // Another preview reuses the window with the new records; the data control's current
    // record is the one it was.
    data->recordset()->setAbsolutePosition(7);
    ReportPreview* first = window();
    setPropertyById(cr, 67, 0);
    data->setRecordSource(QStringLiteral("select * from [Clienti] where ID <= 3"));
    data->Refresh();
    // Puts the data control on a known record before the preview reads the rows. Finding position
    // 2 again afterwards shows that the report read all 3 records without moving the control's
    // own.
    data->recordset()->setAbsolutePosition(2);
    setProperty(cr, QStringLiteral("ShowPreview"), 1);
    // The same pointer means the window was reused, while the state, the row count and the columns
    // (2 before, 4 with select *) have all been renewed.
    EXPECT_EQ(window(), first);
    EXPECT_FALSE(window()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window()->document().rowCount(), 3);
    EXPECT_EQ(window()->document().columns().size(), 4);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 2);

    // 0 closes it; the next preview opens a new window.
    setPropertyById(cr, 17, 0);
    flushDeletes();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(getPropertyById(cr, 17).toInt(), 0);
    setPropertyById(cr, 17, 1);
    ASSERT_NE(window(), nullptr);
    // Closing the window itself has to end as setting ShowPreview to 0 does: after the deferred
    // delete, the control no longer holds a window.
    window()->close();
    flushDeletes();
    EXPECT_EQ(window(), nullptr);
}

TEST_F(ReportControlTest, FindsItsDataSourceByNameOrHeldDirectly) {
    execSql(path, reporttest::clientiSql(4) + reporttest::clientiSql(2, QStringLiteral("Altri")));
    data->setRecordSource(QStringLiteral("Clienti"));
    data->Refresh();
    auto* other = form->add<Data>(QStringLiteral("Data2"));
    other->setDatabaseName(QFileInfo(path).fileName());
    other->setRecordSource(QStringLiteral("Altri"));
    other->Refresh();
    // This name stays set through the rest of the test, which is what lets it count again at the
    // end.
    cr->setDataSource(QStringLiteral("data2"));   // regardless of letter case
    EXPECT_EQ(cr->dataSourceControl(), other);
    setPropertyById(cr, 17, 1);
    EXPECT_EQ(window()->document().title(), QStringLiteral("Altri"));
    cr->setDataSource(data);                       // the one held directly wins
    EXPECT_EQ(cr->dataSourceControl(), data);
    setPropertyById(cr, 17, 1);
    EXPECT_EQ(window()->document().title(), QStringLiteral("Clienti"));
    // The report must notice that the control it held has been destroyed. With the direct
    // reference gone, the remembered name data2 leads to the other control.
    delete data;                                   // and when it goes, the name counts again
    data = nullptr;
    EXPECT_EQ(cr->dataSourceControl(), other);
}

TEST_F(ReportControlTest, RefusalsLeaveNoWindow) {
    execSql(path, reporttest::clientiSql(4));
    form->add<Report>(QStringLiteral("Testo1"));   // a control, but no data control
    // One refused assignment: setUp prepares the controls, then value is assigned to the property
    // dispid and must raise error.
    struct Case { const char* what; std::function<void()> setUp; qint32 dispid; QVariant value; int error; };
    // The order matters, since each setUp works on what the earlier ones left. The fourth case
    // names DBCR while its record set is still unopened; the fifth opens it, so that the refusal
    // there can come only from the value 2.
    const Case cases[] = {
        {"no data source", [&] { cr->setDataSource(QString()); }, 17, 1, ErrObjectNotSet},
        {"a name that matches nothing", [&] { cr->setDataSource(QStringLiteral("Data9")); }, 17, 1, ErrObjectNotSet},
        {"a data source that is no data control", [&] { cr->setDataSource(QStringLiteral("Testo1")); }, 17, 1, ErrTypeMismatch},
        {"a data control with no open record set", [&] { cr->setDataSource(QStringLiteral("DBCR")); }, 17, 1, ErrObjectNotSet},
        {"an action that is neither 0 nor 1", [&] { data->setRecordSource(QStringLiteral("Clienti")); data->Refresh(); }, 17, 2,
         ErrInvalidPropertyValue},
        {"a window state out of range", [] {}, 67, 3, ErrInvalidPropertyValue},
        {"a negative window state", [] {}, 67, -1, ErrInvalidPropertyValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        EXPECT_EQ(errorOf([&] { setPropertyById(cr, c.dispid, c.value); }), c.error);
        EXPECT_EQ(window(), nullptr);
    }
    // Still 0 after the refused 3 and -1: a rejected value must not be stored.
    EXPECT_EQ(cr->PreviewWindowState(), 0);
}

TEST_F(ReportControlTest, HasNoFaceAtRunTime) {
    form->show();
    EXPECT_FALSE(cr->isVisible());
    // The data control on the same form is visible, so the report's absence is its own doing and
    // not that of a form whose controls are not shown yet.
    EXPECT_TRUE(data->isVisible());
    Form designed;
    // Out of user mode the form is being designed, and there the report has to be visible to be
    // placed.
    designed.setUserMode(false);
    auto* placed = designed.add<Report>(QStringLiteral("CR"));
    designed.show();
    EXPECT_TRUE(placed->isVisible());
}

// --- the preview window ------------------------------------------------------------------------

class PreviewTest : public ReportControlTest {
protected:
    // Fills Clienti with the given number of rows and shows the preview at a fixed size, so that
    // what is in view does not depend on the screen. The window state is set to 0 first because
    // resizing is meant for a window that is not maximized.
    void open(int rows, const QString& source = QStringLiteral("Clienti")) {
        execSql(path, reporttest::clientiSql(rows));
        setPropertyById(cr, 67, 0);
        data->setRecordSource(source);
        data->Refresh();
        setPropertyById(cr, 17, 1);
        ASSERT_NE(window(), nullptr);
        window()->resize(900, 700);
        window()->grab();   // lays out and paints what is in view, as a screen would
    }
};

TEST_F(PreviewTest, DrawsOnlyThePagesInView) {
    open(20000);
    const int pages = window()->pageCount();
    // With this many pages, drawing them all could not stay within the small bounds below.
    ASSERT_GT(pages, 300);
    const int first = window()->document().pagesPainted();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 3);
    window()->goToPage(pages - 1);
    window()->grab();
    EXPECT_EQ(window()->currentPage(), pages - 1);
    EXPECT_EQ(window()->view()->visiblePages().last(), pages - 1);
    // Jumping to the end may draw the few pages around it but none of the hundreds skipped.
    EXPECT_LE(window()->document().pagesPainted(), first + 3);
    // A page seen again is not drawn again.
    const int seen = window()->document().pagesPainted();
    window()->goToPage(0);
    window()->grab();
    EXPECT_EQ(window()->document().pagesPainted(), seen);
    // Reading on through many pages keeps only the last few drawn.
    for (int k = 1; k <= 40; ++k) {
        window()->goToPage(k);
        window()->grab();
    }
    // The forty pages read, plus at most three that came into view beside them.
    EXPECT_LE(window()->document().pagesPainted(), seen + 40 + 3);
    window()->goToPage(0);
    window()->grab();
    // Page 0 was pushed out by the pages read since, so it has to be painted again and the count
    // passes seen + 40.
    EXPECT_GT(window()->document().pagesPainted(), seen + 40);
}

TEST_F(PreviewTest, NavigationMovesThroughThePages) {
    open(400);
    const int pages = window()->pageCount();
    ASSERT_GE(pages, 5);
    auto* box = child<QSpinBox>("pageNumber");
    EXPECT_EQ(child<QLabel>("pageTotal")->text().trimmed(), QStringLiteral("of %1").arg(pages));
    EXPECT_FALSE(child("firstPage")->isEnabled());
    EXPECT_FALSE(child("previousPage")->isEnabled());
    child("nextPage")->trigger();
    EXPECT_EQ(window()->currentPage(), 1);
    // currentPage() counts from 0 and the box from 1: the second page is 1 in the window and 2 in
    // the box. The same shift explains pages - 1 below, where the box shows the last page but one.
    EXPECT_EQ(box->value(), 2);
    EXPECT_TRUE(child("previousPage")->isEnabled());
    child("lastPage")->trigger();
    EXPECT_EQ(window()->currentPage(), pages - 1);
    EXPECT_FALSE(child("nextPage")->isEnabled());
    EXPECT_FALSE(child("lastPage")->isEnabled());
    child("previousPage")->trigger();
    EXPECT_EQ(box->value(), pages - 1);
    box->setValue(3);
    EXPECT_EQ(window()->currentPage(), 2);
    QTest::keyClick(window()->view(), Qt::Key_PageDown);
    EXPECT_EQ(window()->currentPage(), 3);
    QTest::keyClick(window()->view(), Qt::Key_Home);
    EXPECT_EQ(window()->currentPage(), 0);
    QTest::keyClick(window()->view(), Qt::Key_End);
    EXPECT_EQ(window()->currentPage(), pages - 1);
    child("firstPage")->trigger();
    EXPECT_EQ(window()->currentPage(), 0);
    // Scrolling by hand makes the page being read the current one.
    PageView* view = window()->view();
    // A page and the gap after it take the page height plus 12 pixels. With a height of 1000 the
    // scroll bar goes to 2530, which lies between 2024 and 3036: the middle of the third page,
    // index 2.
    view->verticalScrollBar()->setValue(int(2.5 * (view->pagePixels().height() + 12)));
    EXPECT_EQ(window()->currentPage(), 2);
    EXPECT_EQ(box->value(), 3);
    QTest::keyClick(window(), Qt::Key_Escape);
    flushDeletes();
    EXPECT_EQ(window(), nullptr);
}

TEST_F(PreviewTest, ZoomFitsTheWidthThePageOrAPercentage) {
    open(200);
    PageView* view = window()->view();
    auto* zoom = child<QComboBox>("zoom");
    EXPECT_EQ(view->zoomMode(), PageView::FitWidth);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Fit Width"));
    EXPECT_EQ(view->pagePixels().width(), view->viewport()->width() - 32);
    const auto choose = [&](const QString& text) {
        const int i = zoom->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        zoom->setCurrentIndex(i);
        // QComboBox emits activated only when a user picks an item, not on setCurrentIndex(), so
        // the signal is sent by hand.
        emit zoom->activated(i);
    };
    choose(QStringLiteral("100%"));
    // Turns pixels into millimetres at the view's resolution. At 96 dpi a width of 794 pixels
    // gives 794 * 25.4 / 96 = 210.1 mm, the width of A4; the half millimetre allows for rounding
    // to whole pixels.
    const double mmPerPixel = 25.4 / view->logicalDpiX();
    EXPECT_NEAR(view->pagePixels().width() * mmPerPixel, 210, 0.5);
    EXPECT_NEAR(view->pagePixels().height() * mmPerPixel, 297, 0.5);
    EXPECT_EQ(view->zoomPercent(), 100);
    choose(QStringLiteral("Whole Page"));
    EXPECT_LE(view->pagePixels().height(), view->viewport()->height() - 32);
    EXPECT_LE(view->pagePixels().width(), view->viewport()->width() - 32);
    // Together with the limit above, this leaves two pixels of rounding and shows that the height
    // is what decides the fit in this window.
    EXPECT_GE(view->pagePixels().height(), view->viewport()->height() - 34);
    // The page being read stays in view through a change of zoom.
    window()->goToPage(3);
    choose(QStringLiteral("200%"));
    EXPECT_EQ(window()->currentPage(), 3);
    EXPECT_EQ(view->visiblePages().first(), 3);
    window()->setZoom(PageView::Percent, 110);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("110%"));
    // Ctrl and the wheel step through the listed zooms.
    QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(view->zoomPercent(), 125);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("125%"));
}

TEST_F(PreviewTest, LandscapeRepaginatesAndKeepsTheRowInView) {
    open(1000);
    const int portraitPages = window()->pageCount();
    window()->goToPage(5);
    // Page numbers change meaning when the report is paginated again, so the place is remembered
    // as a row.
    const qint64 row = window()->document().firstRowOf(5);
    child("landscape")->trigger();
    EXPECT_EQ(window()->document().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(child("landscape")->isChecked());
    EXPECT_GT(window()->pageCount(), portraitPages);
    EXPECT_EQ(child<QLabel>("pageTotal")->text().trimmed(), QStringLiteral("of %1").arg(window()->pageCount()));
    const int page = window()->currentPage();
    // The current page must hold the remembered row: its first row is at or before it, and the
    // first row of the next page comes after it.
    EXPECT_LE(window()->document().firstRowOf(page), row);
    EXPECT_GT(window()->document().firstRowOf(page) + window()->document().rowCountOf(page), row);
    EXPECT_GT(window()->view()->pagePixels().width(), window()->view()->pagePixels().height());
    // The way back is judged by the first row of the landscape page, which may come before the row
    // remembered at first. If that page begins at row 110 and holds row 115, the portrait page
    // must contain 110.
    const qint64 landscapeRow = window()->document().firstRowOf(page);
    child("portrait")->trigger();
    EXPECT_EQ(window()->pageCount(), portraitPages);
    const int back = window()->currentPage();
    EXPECT_LE(window()->document().firstRowOf(back), landscapeRow);
    EXPECT_GT(window()->document().firstRowOf(back) + window()->document().rowCountOf(back), landscapeRow);
}

TEST_F(PreviewTest, ExportsThePdfItShows) {
    const int n = rowsPerPage();
    // Three full pages and five rows more, hence four pages whatever the fixture's page length is.
    open(3 * n + 5);
    DialogsGuard dialogs;
    const QString pdf = dir.filePath(QStringLiteral("clienti.pdf"));
    dialogs->pdfFile = pdf;
    child("exportPdf")->trigger();
    EXPECT_EQ(dialogs->asked, 1);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(reporttest::pdfPages(pdf), 4);
    const QString second = reporttest::pdfPageText(pdf, 2);
    EXPECT_TRUE(second.contains(QLatin1String("Clienti")));
    EXPECT_TRUE(second.contains(QLatin1String("Pagina 2 di 4")));
    EXPECT_TRUE(second.contains(QLatin1String("07/03/2024")));
    // Page 2 holds rows n + 1 to 2n; with n = 40 that is 41 to 80. Both ends must be there, and
    // the neighbours 81 and 40 must not. The space after those two numbers makes them match as
    // whole numbers.
    EXPECT_TRUE(second.contains(QStringLiteral("Nome %1").arg(n + 1)));
    EXPECT_TRUE(second.contains(QStringLiteral("Nome %1").arg(2 * n)));
    EXPECT_FALSE(second.contains(QStringLiteral("Nome %1 ").arg(2 * n + 1)));
    EXPECT_FALSE(second.contains(QStringLiteral("Nome %1 ").arg(n)));
    const QString last = reporttest::pdfPageText(pdf, 4);
    EXPECT_TRUE(last.contains(QStringLiteral("Nome %1").arg(3 * n + 5)));
    EXPECT_TRUE(last.contains(QLatin1String("Pagina 4 di 4")));
    // The header row is on every page, with the Italian decimal comma in the values.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("ID\\s+Nome\\s+Citta\\s+Saldo")).match(last).hasMatch());
    // Of four consecutive ids exactly one leaves 1 when divided by 4, so one value is checked. The
    // balance expected is id * 1.25: for 121 that is 151.25, where the whole division 605 / 4
    // gives 151 and the text adds the ",25".
    for (int id = 3 * n + 1; id <= 3 * n + 4; ++id)
        if (id % 4 == 1) {
            EXPECT_TRUE(last.contains(QStringLiteral("%1,25").arg(id * 5 / 4))) << id;
        }

    // Nobody to answer: nothing is written and nothing waits.
    dialogs->pdfFile.clear();
    EXPECT_FALSE(window()->exportPdf());
}

TEST_F(PreviewTest, ACancelledExportLeavesNoFile) {
    open(300);
    const QString pdf = dir.filePath(QStringLiteral("annullato.pdf"));
    std::vector<std::pair<int, int>> calls;
    // The callback gets the page, counted from 1, and the total; returning false stops the export.
    // Here the third call refuses, so there must be no fourth.
    const bool done = window()->document().exportPdf(pdf, [&](int page, int total) {
        calls.push_back({page, total});
        return page < 3;
    });
    EXPECT_FALSE(done);
    const int total = window()->pageCount();
    ASSERT_GT(total, 3);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, total}, {2, total}, {3, total}}));
    EXPECT_FALSE(QFile::exists(pdf));
    // The pattern ends in a star to catch a partly written file with something added after its
    // .pdf name too.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files).isEmpty());

    // A file already there stays as it was.
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vecchio");
    }
    EXPECT_FALSE(window()->document().exportPdf(pdf, [](int, int) { return false; }));
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("vecchio"));
}

// A disk with no room (a file-size limit here) refuses the export with the reason, and the PDF
// that was there stays byte for byte, whatever part of the new one was written.
TEST_F(PreviewTest, AnExportOnAFullDiskLeavesTheFileAsItWas) {
    open(2000);   // pages enough for a PDF of more than 4 KB
    const QString pdf = dir.filePath(QStringLiteral("pieno.pdf"));
    {
        // Written before any limit is in force, since this file has to exist in full.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vecchio");
    }
    // With 0 the very first byte is refused; with 4096 part of the PDF is written before the
    // failure. Both must leave the old file alone.
    for (const rlim_t room : {rlim_t(0), rlim_t(4096)}) {
        SCOPED_TRACE(room);
        const tavtest::FileSizeLimit full(room);
        try {
            window()->document().exportPdf(pdf, [](int, int) { return true; });
            // Reached only if exportPdf() returns instead of throwing.
            ADD_FAILURE() << "exported on a full disk";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::ErrPathFileAccess);
            EXPECT_TRUE(e.description().contains(pdf)) << qPrintable(e.description());
        }
    }
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("vecchio"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files), QStringList{QStringLiteral("pieno.pdf")});
}

TEST_F(PreviewTest, AnnullaInTheProgressDialogAndClosingStopTheExport) {
    open(2000);
    const QString pdf = dir.filePath(QStringLiteral("lungo.pdf"));
    // A QPointer becomes null by itself when the window is destroyed, which the last part of this
    // test depends on.
    QPointer<ReportPreview> w = window();
    int before = 0;
    // exportPdf() does not return until it is done, so the action is queued beforehand. It runs
    // when the export lets events through between pages, at which point the progress dialog
    // exists.
    QTimer::singleShot(0, [&] {
        auto* progress = w->findChild<QProgressDialog*>(QStringLiteral("progress"));
        ASSERT_NE(progress, nullptr);
        before = w->document().pagesPainted();
        progress->cancel();
    });
    EXPECT_FALSE(w->exportPdf(pdf));
    EXPECT_FALSE(QFile::exists(pdf));
    // Counted from the moment of cancelling: at most the page in hand may still be finished.
    EXPECT_LE(w->document().pagesPainted() - before, 1);
    EXPECT_FALSE(w->isWriting());

    // Closing the window while pages are written stops the writing; the window stays.
    bool closed = true;
    QTimer::singleShot(0, [&] { closed = w->close(); });
    EXPECT_FALSE(w->exportPdf(pdf));
    EXPECT_FALSE(closed);
    EXPECT_FALSE(QFile::exists(pdf));
    // Had the close released the window, this would destroy it and the check below would fail.
    flushDeletes();
    ASSERT_FALSE(w.isNull());

    // A host that destroys the form while pages are written: the export stops, nothing is left.
    QTimer::singleShot(0, [&] { form.reset(); });
    EXPECT_FALSE(w->exportPdf(pdf));
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PreviewTest, AFileThatCannotBeWrittenIsToldNotThrown) {
    open(10);
    platform::testing::MessageBoxGuard box;
    // The folder manca is not there, so the file cannot be created.
    const QString pdf = dir.filePath(QStringLiteral("manca/dentro.pdf"));
    // The two levels differ: the document throws the error, while the window catches it, shows one
    // message box and returns false.
    EXPECT_EQ(errorOf([&] { window()->document().exportPdf(pdf); }), ErrPathFileAccess);
    EXPECT_FALSE(window()->exportPdf(pdf));
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_TRUE(box->shown[0].prompt.startsWith(QLatin1String("The report cannot be exported")));
    EXPECT_EQ(box->shown[0].flags, vbCritical);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PreviewTest, RecordsThatCannotBeReadAnyMoreAreToldNotThrown) {
    open(500);
    execSql(path, QStringLiteral("DROP TABLE Clienti;"));   // by another connection, under the preview
    platform::testing::MessageBoxGuard box;
    const int before = window()->document().pagesPainted();
    // A page not drawn so far, whose rows must now be read from the dropped table.
    window()->goToPage(5);
    EXPECT_NO_THROW(window()->grab());
    // A page that fails counts as painted too, and because it is not kept, the next grab raises
    // the count again.
    EXPECT_EQ(window()->document().pagesPainted(), before + 1);
    EXPECT_NO_THROW(window()->view()->viewport()->grab());   // not kept: read again when shown
    EXPECT_EQ(window()->document().pagesPainted(), before + 2);
    const QString pdf = dir.filePath(QStringLiteral("sparito.pdf"));
    EXPECT_FALSE(window()->exportPdf(pdf));
    EXPECT_FALSE(QFile::exists(pdf));
    // The one box comes from the export. The failed drawing above showed none, as a box raised
    // while painting would interrupt the user at every repaint.
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_TRUE(box->shown[0].prompt.startsWith(QLatin1String("The report cannot be exported")));
}

TEST_F(PreviewTest, PrintsTheChosenPages) {
    const int n = rowsPerPage();
    open(4 * n);
    DialogsGuard dialogs;
    // Without an answer nothing is printed.
    EXPECT_FALSE(window()->print());
    const QString out = dir.filePath(QStringLiteral("stampa.pdf"));
    dialogs->printer = [&](QPrinter& p) {
        EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        p.setPrintRange(QPrinter::PageRange);
        // Printer pages count from 1, so this asks for the second and third. The output has two
        // pages and its first one still says 2 of 4, beginning with row n + 1.
        p.setFromTo(2, 3);
        return true;
    };
    child("print")->trigger();
    EXPECT_EQ(dialogs->asked, 2);
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_EQ(reporttest::pdfPages(out), 2);
    const QString first = reporttest::pdfPageText(out, 1);
    EXPECT_TRUE(first.contains(QLatin1String("Pagina 2 di 4")));
    EXPECT_TRUE(first.contains(QStringLiteral("Nome %1").arg(n + 1)));

    // Landscape prints landscape pages.
    child("landscape")->trigger();
    // Removed so that the page count below can come only from the new print.
    QFile::remove(out);
    dialogs->printer = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        p.setPrintRange(QPrinter::CurrentPage);
        return true;
    };
    // Index 1 is the page that CurrentPage refers to, hence "Pagina 2" in the output.
    window()->goToPage(1);
    EXPECT_TRUE(window()->print());
    EXPECT_EQ(reporttest::pdfPages(out), 1);
    // pdfinfo gives the size in points of 1/72 inch: 297 mm is 842 and 210 mm is 595, so this is
    // A4 on its side.
    EXPECT_TRUE(reporttest::poppler(QStringLiteral("pdfinfo"), {out}).contains(QLatin1String("842 x 595")));
    EXPECT_TRUE(reporttest::pdfPageText(out, 1).contains(QStringLiteral("Pagina 2 di %1").arg(window()->pageCount())));
}

TEST_F(PreviewTest, TheDefaultDialogsAskNobodyOffscreen) {
    open(10);
    // No DialogsGuard here: these are the default dialogs, which on this platform must answer no
    // at once, as a real one would wait for a user.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_FALSE(window()->print());
    EXPECT_FALSE(window()->exportPdf());
}

TEST_F(PreviewTest, AnEmptyTableIsOnePageThatSaysSo) {
    open(0);
    EXPECT_EQ(window()->pageCount(), 1);
    EXPECT_EQ(child<QLabel>("status")->text(), QStringLiteral("No records"));
    EXPECT_EQ(child<QLabel>("pageTotal")->text().trimmed(), QStringLiteral("of 1"));
    const QString pdf = dir.filePath(QStringLiteral("vuoto.pdf"));
    // Given a file name, the export asks no dialog.
    ASSERT_TRUE(window()->exportPdf(pdf));
    EXPECT_EQ(reporttest::pdfPages(pdf), 1);
    EXPECT_TRUE(reporttest::pdfPageText(pdf, 1).contains(QLatin1String("Archivio vuoto")));
}

}  // namespace
