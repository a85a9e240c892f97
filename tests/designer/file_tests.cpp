// What the designer saves, and what closing it asks: a saved form loads and runs with the
// same controls and bags, nothing is lost on closing, and `tavrion design` on the command line.
#include "designer_fixture.h"

#include "common/file_size_limit.h"

#include "apps/tavrion/designer/toolbox.h"

#include "navigator/pp_navrel.h"
#include "platform/host/dispatch.h"
#include "platform/host/property_page.h"
#include "platform/host/services.h"
#include "platform/host/user_control.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/text_box.h"

#include <QComboBox>
#include <QDirIterator>
#include <QRegularExpression>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QProcess>
#include <QStatusBar>
#include <QUndoStack>

using namespace designer_testing;
using platform::Control;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file that cannot be opened gives a null string, which compares equal to empty text, so a
// caller sees a missing file as one with nothing in it.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Turns a bag value into comparable text. Colours, pictures and fonts go through the designer's
// and platform's own converters; the rest fall to toString, which yields an empty string for a
// type with no text conversion, and two different values would then look the same.
QString valueOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<platform::Color>()) return platform::colorToText(v.value<platform::Color>().value);
    if (v.metaType() == QMetaType::fromType<platform::PicturePtr>()) return designer::pictureText(v);
    if (v.metaType().id() == QMetaType::QFont) return designer::fontText(v);
    return v.toString();
}

// Every control's class, name, container and place, and a library control's bag.
QStringList described(platform::Form& form) {
    // One line for each control, in the order of the form's collection, so comparing two lists
    // also compares the order. The button cbNew of the buttons example would end in "at 300,420
    // 375x375", in twips.
    QStringList out;
    for (Control* c : form.controls().all()) {
        QString line = QStringLiteral("%1 %2 in %3 at %4,%5 %6x%7")
                           .arg(c->className(), c->objectName(), c->parentWidget()->objectName())
                           .arg(c->Left()).arg(c->Top()).arg(c->Width()).arg(c->Height());
        if (auto* u = qobject_cast<platform::UserControl*>(c)) {
            // The bag is filled by the control's own save, the values it would write out. Controls
            // that are not a UserControl add nothing here, so their other properties need checks
            // of their own.
            platform::PropertyBag bag;
            u->save(bag);
            // The two-argument arg fills both places in one pass, so a percent sign inside a key
            // is not taken for a place marker.
            for (const auto& e : bag.entries()) line += QStringLiteral(" %1=%2").arg(e.key, valueOf(e.value));
        }
        out << line;
    }
    return out;
}

struct Outcome {
    // Stays -1 when the program could not be started or did not finish in time, so a check for 0
    // or 1 fails in both cases.
    int exitCode = -1;
    QString err;
};

// Runs the built program as a separate process and waits for its end. It hands back the exit code
// and what was written to standard error; standard output is not returned.
Outcome tavrion(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child must find no display and no platform plugin chosen for it, whatever the tests
    // themselves run under: the command has to manage from its arguments alone.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Its messages as written, whatever the language of the desktop running the tests.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(v));
    // LANG has the lowest precedence of the locale variables, so it takes effect for messages
    // because the stronger ones were removed first.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVRION_EXE), args);
    // This is also false when the process never started; the kill then has nothing to do and the
    // default Outcome is returned.
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {};
    }
    // A crash is reported as -2, since exitCode means nothing after one; it stays distinct from
    // the -1 of a timeout.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardError())};
}

// There is no SetUp here: each test calls open itself, as the examples differ and one test opens
// the form several times.
struct Files : DesignerFixture {};

}  // namespace

// Every example form, opened and saved with Ctrl+S, is the same file byte for byte: its
// comments, the order and spelling of its keys, the twips it gives (Width = 5900, not the
// 5895 of whole pixels), and no key it left out (the form's font in every control, the data
// control's caption, the navigator's size).
TEST_F(Files, EveryExampleFormSavedUnchangedIsTheSameFileByteForByte) {
    QStringList forms;
    for (QDirIterator it(QStringLiteral(TAVRION_EXAMPLES_DIR), {QStringLiteral("*.form")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        forms << it.next();
    forms.sort();
    ASSERT_GE(forms.size(), 2);
    for (const QString& original : forms) {
        SCOPED_TRACE(original.toStdString());
        const QFileInfo info(original);
        open(info.dir().dirName(), info.fileName());
        const QByteArray before = readBytes(path);
        ASSERT_EQ(before, readBytes(original));
        EXPECT_EQ(d->form()->Caption(), platform::loadForm(original)->Caption());   // design time changes nothing saved
        d->select({d->controls().first()});
        d->moveSelection(120, 0);
        d->moveSelection(-120, 0);
        ASSERT_TRUE(d->isModified());
        QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d->isModified());
        EXPECT_TRUE(boxes->shown.isEmpty()) << qPrintable(boxes->shown.value(0).prompt);
        const QByteArray after = readBytes(path);
        EXPECT_EQ(after, before) << qPrintable(QString::fromUtf8(after));
        window.reset();
    }
}

TEST_F(Files, AFormSavedByTheDesignerLoadsAndRunsWithTheSameControlsAndBags) {
    open(QStringLiteral("rubrica"), QStringLiteral("rubrica.form"));
    // At design time the data control stays closed; the navigator attaches to it all the same
    // (it was shown), and finds no records to count.
    auto* data = qobject_cast<platform::Data*>(control("Data1"));
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->recordset());
    auto* nav = qobject_cast<navigator::Navrel*>(control("Navrel1"));
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->DatiDB(), data);
    EXPECT_EQ(nav->Label1()->Caption(), QString());
    d->select({nav});
    EXPECT_EQ(window->grid()->valueText(QStringLiteral("NomeDB")), QStringLiteral("Data1"));

    // Changes of every kind: a move, a property of the form, a library control placed and
    // edited, a hidden control, a control deleted.
    d->select({control("txtNote")});
    d->moveSelection(0, 120);
    // With nothing selected the form itself is the target, so the next setProperty changes the
    // form's caption and not that of txtNote.
    d->clearSelection();
    ASSERT_TRUE(d->setProperty(QStringLiteral("Caption"), QStringLiteral("Rubrica dei contatti")));
    Control* b = d->place(QStringLiteral("Tavrion.axButton"), QRect(240, 4320, 1095, 375));
    ASSERT_TRUE(b);
    d->select({b});
    ASSERT_TRUE(d->setProperty(QStringLiteral("Caption"), QStringLiteral("&Stampa")));
    ASSERT_TRUE(d->setProperty(QStringLiteral("Style"), 6));
    ASSERT_TRUE(d->setProperty(QStringLiteral("Visible"), false));
    EXPECT_TRUE(b->isVisible());   // shown at design time all the same
    d->select({control("lblTitolo")});
    d->deleteSelection();
    EXPECT_TRUE(d->isModified());
    ASSERT_TRUE(d->save());
    EXPECT_FALSE(d->isModified());
    // The snapshot that ties the two halves of the test together: the form loaded from the saved
    // file must give the same lines in the same order.
    const QStringList designed = described(*d->form());

    // Loaded at run time: the same controls, places and bags.
    auto run = platform::loadForm(path);
    EXPECT_EQ(described(*run), designed);
    // The form's caption and a control's absence or visibility are checked one by one, because
    // described writes no field for them.
    EXPECT_EQ(run->Caption(), QStringLiteral("Rubrica dei contatti"));
    EXPECT_FALSE(run->controls().find(QStringLiteral("lblTitolo")));
    Control* stampa = run->controls().find(QStringLiteral("axButton1"));
    ASSERT_TRUE(stampa);
    EXPECT_FALSE(stampa->Visible());
    EXPECT_EQ(platform::getProperty(stampa, QStringLiteral("Caption")).toString(), QStringLiteral("&Stampa"));
    // And it runs: the data control opens and the text boxes show the first record.
    run->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.get()));
    auto* runData = qobject_cast<platform::Data*>(run->controls().find(QStringLiteral("Data1")));
    ASSERT_TRUE(runData && runData->recordset());
    EXPECT_FALSE(qobject_cast<platform::TextBox*>(run->controls().find(QStringLiteral("txtNome")))->Text().isEmpty());
    auto* runNav = qobject_cast<navigator::Navrel*>(run->controls().find(QStringLiteral("Navrel1")));
    ASSERT_TRUE(runNav);
    EXPECT_EQ(runNav->DatiDB(), runData);
    // The same label was empty at design time; text in it now shows that the navigator found an
    // open recordset.
    EXPECT_EQ(runNav->Label1()->Caption(), QStringLiteral("Voce n° 1"));
    EXPECT_TRUE(boxes->shown.isEmpty()) << qPrintable(boxes->shown.value(0).prompt);
    run.reset();

    // The command line runs it unchanged.
    const QString png = dir.filePath(QStringLiteral("run.png"));
    const Outcome r = tavrion({QStringLiteral("run"), path, QStringLiteral("--screenshot"), png});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // An image is null when the file is missing or cannot be decoded, so this proves that a real
    // picture was written.
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(Files, ClosingWithUnsavedChangesAsksAndOnlyYesOrNoClose) {
    struct Case {
        int answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {platform::vbCancel, false, false},
        {platform::vbOK, false, false},   // no answer a person gave: keep the work
        {platform::vbNo, true, false},
        {platform::vbYes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        open(QStringLiteral("buttons"), QStringLiteral("buttons.form"));
        const QString before = readFile(path);
        // Unchanged: closes without asking.
        boxes->shown.clear();
        d->select({control("cbNew")});
        d->moveSelection(120, 0);
        // One answer is scripted for the one question expected; the size check below fails if the
        // designer asks twice or not at all.
        boxes->answers = {c.answer};
        // close returns false when the window refuses to close, which is how a cancelled question
        // shows here.
        EXPECT_EQ(window->close(), c.closes);
        ASSERT_EQ(boxes->shown.size(), 1);
        EXPECT_TRUE(boxes->shown[0].prompt.contains(QStringLiteral("buttons.form")));
        // The low four bits of the flags hold the set of buttons, and bits 8 to 11 the default
        // one. Masking leaves out the rest, such as the icon. The third button of Yes, No, Cancel
        // is Cancel.
        EXPECT_EQ(boxes->shown[0].flags & 0x0F, int(platform::vbYesNoCancel));
        EXPECT_EQ(boxes->shown[0].flags & 0xF00, int(platform::vbDefaultButton3));   // Cancel
        EXPECT_EQ(readFile(path) != before, c.saved);
        EXPECT_EQ(window->isVisible(), !c.closes);
        window.reset();
        QFile::remove(path);
        // QFile::copy does not overwrite, so a file left from this pass would make copyExample
        // return nothing and the next open fail.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
    }
    open(QStringLiteral("buttons"), QStringLiteral("buttons.form"));
    boxes->shown.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(Files, ASaveThatFailsSaysWhyAndKeepsTheChanges) {
    open(QStringLiteral("buttons"), QStringLiteral("buttons.form"));
    d->select({control("cbNew")});
    d->moveSelection(120, 0);
    // The parent folder does not exist, so the file cannot be created. Both the path and the
    // modified state must come through the failure unchanged.
    ASSERT_FALSE(d->saveAs(dir.filePath(QStringLiteral("no/such/folder/x.form"))));
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_TRUE(boxes->shown[0].prompt.startsWith(QStringLiteral("1000: "))) << qPrintable(boxes->shown[0].prompt);
    EXPECT_TRUE(d->isModified());
    EXPECT_EQ(d->path(), path);
    // Save as elsewhere: the designer goes on with the new file.
    const QString other = dir.filePath(QStringLiteral("copia.form"));
    // Stands in for the file dialog, which would otherwise wait for a person. The name is captured
    // by value, so the function does not depend on the local variable.
    window->chooseSaveFile = [other](QWidget*, const QString&) { return other; };
    window->action(QStringLiteral("saveAs"))->trigger();
    EXPECT_EQ(d->path(), other);
    EXPECT_FALSE(d->isModified());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("copia.form")));
    // 300 as loaded plus the move of 120 gives 420: the change made before the failed save reached
    // the new file.
    EXPECT_EQ(platform::loadForm(other)->controls().find(QStringLiteral("cbNew"))->Left(), 420);
}

TEST_F(Files, TheNavigatorsPageChoosesItsDataControlAndASaveWritesTheName) {
    open(QStringLiteral("rubrica"), QStringLiteral("rubrica.form"));
    Control* archivio = d->place(QStringLiteral("Data"), QRect(240, 5400, 2400, 345));
    ASSERT_TRUE(archivio);
    d->select({archivio});
    ASSERT_TRUE(d->setProperty(QStringLiteral("Name"), QStringLiteral("datArchivio")));
    ASSERT_TRUE(d->setProperty(QStringLiteral("DatabaseName"), QStringLiteral("archivio.sqlite")));
    ASSERT_TRUE(d->setProperty(QStringLiteral("RecordSource"), QStringLiteral("Storico")));
    Control* nav = control("Navrel1");
    ASSERT_TRUE(nav);
    click(centre(nav));
    ASSERT_EQ(d->selection(), QList<Control*>{nav});

    window->action(QStringLiteral("propertyPages"))->trigger();
    auto* dialog = window->findChild<platform::PropertyPageDialog*>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    // value(0) gives null when there are no pages, so the assertion fails instead of an index
    // running out of range.
    auto* page = qobject_cast<navigator::ppNavrel*>(dialog->pages().value(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Text1()->Text(), QStringLiteral("Data1"));
    ASSERT_EQ(page->List1()->ListCount(), 2);
    EXPECT_EQ(page->List1()->List(0), QStringLiteral("Data1"));
    EXPECT_EQ(page->List1()->List(1), QStringLiteral("datArchivio"));
    QListView* list = page->List1()->list();
    // An item view takes mouse events on its viewport, and visualRect is in the viewport's
    // coordinates. Row 1 is datArchivio, whose database and source the two text boxes must then
    // show.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(page->Text2()->Text(), QStringLiteral("archivio.sqlite"));
    EXPECT_EQ(page->Text3()->Text(), QStringLiteral("Storico"));
    // Counted after the page has been used and before OK, so that the later check sees what OK
    // alone adds: one step.
    const int steps = d->undoStack()->count();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes->shown.isEmpty()) << qPrintable(boxes->shown.value(0).prompt);

    // One step to undo, the grid shows it, and the form is to be saved.
    EXPECT_EQ(platform::getProperty(nav, QStringLiteral("NomeDB")).toString(), QStringLiteral("datArchivio"));
    EXPECT_EQ(d->undoStack()->count(), steps + 1);
    EXPECT_EQ(window->grid()->valueText(QStringLiteral("NomeDB")), QStringLiteral("datArchivio"));
    EXPECT_TRUE(d->isModified());
    const QString copy = dir.filePath(QStringLiteral("copia.form"));
    ASSERT_TRUE(d->saveAs(copy));
    const auto reloaded = platform::loadForm(copy);
    Control* saved = reloaded->controls().find(QStringLiteral("Navrel1"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(platform::getProperty(saved, QStringLiteral("NomeDB")).toString(), QStringLiteral("datArchivio"));

    // Saving does not empty the undo stack, so the choice can still be taken back after saveAs.
    d->undoStack()->undo();
    EXPECT_EQ(platform::getProperty(nav, QStringLiteral("NomeDB")).toString(), QStringLiteral("Data1"));
}

TEST(DesignCommand, ShowsTheDesignerWithItsToolboxAndGridAndRefusesABadFile) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("design.png"));
    const Outcome r = tavrion({QStringLiteral("design"), QStringLiteral(TAVRION_EXAMPLES_DIR "/buttons/buttons.form"),
                               QStringLiteral("--screenshot"), png});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    // Wider than the form alone: the toolbox and the property grid are in it too.
    EXPECT_GT(img.width(), 640 + 300);
    EXPECT_GE(img.height(), 420);

    // Without a display and nothing to grab there is nothing to show it on: it says so.
    const Outcome none = tavrion({QStringLiteral("design"), QStringLiteral(TAVRION_EXAMPLES_DIR "/buttons/buttons.form")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no display"))) << qPrintable(none.err);

    const QString bad = dir.filePath(QStringLiteral("bad.form"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The faulty value stands on the seventh line, counting the blank one, where a number is
    // expected. The message must name the file and that line, as in "bad.form:7:".
    f.write("[form]\nName = \"x\"\n\n[[control]]\nClass = \"TextBox\"\nName = \"t\"\nLeft = \"sinistra\"\n");
    // Closing flushes the buffered text to disk before the other process reads it.
    f.close();
    // The picture from the first run is still at this path, so the exit code and the message are
    // what tell of the refusal.
    const Outcome b = tavrion({QStringLiteral("design"), bad, QStringLiteral("--screenshot"), png});
    EXPECT_EQ(b.exitCode, 1);
    EXPECT_TRUE(b.err.contains(bad + QStringLiteral(":7:"))) << qPrintable(b.err);
}


// The forms the README shows, read and written again, are the same text.
TEST(FormText, TheReadmesFormsAreWrittenBackAsTheyStand) {
    registerAll();
    QFile f(QStringLiteral(TAVRION_README));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(f.readAll());
    const QRegularExpression block(QStringLiteral("```toml\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption);
    int forms = 0;
    for (auto it = block.globalMatch(readme); it.hasNext();) {
        const QString text = it.next().captured(1);
        if (!text.contains(QStringLiteral("[form]"))) continue;
        ++forms;
        QTemporaryDir dir;
        platform::FormLoadOptions design;
        design.userMode = false;
        auto form = platform::loadFormFromText(text, QStringLiteral("readme.form"), dir.path(), design);
        platform::FormSaveOptions options;
        options.origin = platform::FormFileOrigin::capture(*form, text, dir.path());
        EXPECT_EQ(platform::saveFormToText(*form, dir.path(), options), text);
    }
    EXPECT_GE(forms, 1);
}

// The address book's data control lies under the navigator: the grid's list of the form's
// controls and Tab reach it all the same.
TEST_F(Files, AControlHiddenUnderAnotherIsReachedFromTheGridsListAndWithTab) {
    open(QStringLiteral("rubrica"), QStringLiteral("rubrica.form"));
    Control* data = control("Data1");
    Control* nav = control("Navrel1");
    ASSERT_TRUE(surface->rectOf(nav).contains(surface->rectOf(data).center()));
    click(surface->rectOf(data).center());
    EXPECT_EQ(d->selection(), QList<Control*>{nav});   // the mouse finds what is on top
    QComboBox* list = window->grid()->objects();
    const int at = list->findText(QStringLiteral("Data1"), Qt::MatchStartsWith);
    ASSERT_GT(at, 0);
    list->setFocus();
    list->setCurrentIndex(at - 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(d->selection(), QList<Control*>{data});
    EXPECT_EQ(window->grid()->valueText(QStringLiteral("Name")), QStringLiteral("Data1"));
    // Tab walks on to the navigator, Shift+Tab back to the data control.
    layer->setFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(d->selection(), QList<Control*>{nav});
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(d->selection(), QList<Control*>{data});
    // Selected, it is edited like any other; its handles are drawn over the navigator.
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(data->Top(), 4755);
}

// A control placed from the toolbox takes the size the class reference gives for its class.
TEST_F(Files, APlacedControlTakesTheSizeTheReferenceGives) {
    open(QStringLiteral("buttons"), QStringLiteral("buttons.form"));
    QFile f(QStringLiteral(TAVRION_REFERENCE));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString reference = QString::fromUtf8(f.readAll());
    for (const char* cls : {"TextBox", "CommandButton", "Frame", "Data", "Tavrion.axButton", "Tavrion.Navrel"}) {
        SCOPED_TRACE(cls);
        const QRegularExpression said(QStringLiteral("`Class = \"%1\"`; a new one is (\\d+) × (\\d+) twips").arg(QRegularExpression::escape(QString::fromLatin1(cls))));
        const QRegularExpressionMatch m = said.match(reference);
        ASSERT_TRUE(m.hasMatch());
        window->placeNow(QString::fromLatin1(cls));
        ASSERT_EQ(d->selection().size(), 1);
        EXPECT_EQ(twips(d->primary()).size(), QSize(m.captured(1).toInt(), m.captured(2).toInt()));
    }
}

// A save refused for want of room (a full disk) leaves the file byte for byte, says why, and
// keeps the changes to save again.
TEST_F(Files, ASaveOnAFullDiskKeepsTheFileAndTheChanges) {
    open(QStringLiteral("buttons"), QStringLiteral("buttons.form"));
    const QByteArray before = readBytes(path);
    d->select({control("cbNew")});
    d->moveSelection(120, 0);
    for (const rlim_t room : {rlim_t(0), rlim_t(4096)}) {
        SCOPED_TRACE(room);
        boxes->shown.clear();
        {
            const tavtest::FileSizeLimit full(room);
            QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
        }
        ASSERT_EQ(boxes->shown.size(), 1);
        EXPECT_TRUE(boxes->shown[0].prompt.contains(path)) << qPrintable(boxes->shown[0].prompt);
        EXPECT_TRUE(boxes->shown[0].prompt.contains(QStringLiteral("cannot write"))) << qPrintable(boxes->shown[0].prompt);
        EXPECT_EQ(readBytes(path), before);
        EXPECT_TRUE(d->isModified());
        EXPECT_TRUE(window->isWindowModified());
    }
    boxes->shown.clear();
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(boxes->shown.isEmpty());
    EXPECT_FALSE(d->isModified());
    EXPECT_EQ(platform::loadForm(path)->controls().find(QStringLiteral("cbNew"))->Left(), 420);
}

// A key no control has is told where the designer shows what it is doing, with its line.
TEST_F(Files, AMisspeltKeyIsToldOnTheStatusLineWithItsLine) {
    registerAll();
    path = dir.filePath(QStringLiteral("misspelt.form"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[form]\nName = \"f\"\nWidth = 3000\nHeight = 2000\n\n[[control]]\nClass = \"Tavrion.axButton\"\nName = \"b\"\nCaptoin = \"OK\"\n");
    f.close();
    window = std::make_unique<designer::DesignerWindow>(path);
    show();
    auto* told = window->findChild<QLabel*>(QStringLiteral("FileWarnings"));
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->toolTip().contains(path + QStringLiteral(":9:"))) << qPrintable(told->toolTip());
    EXPECT_TRUE(told->toolTip().contains(QStringLiteral("Captoin"))) << qPrintable(told->toolTip());
    // Saved, the key stays as it was written: the designer does not drop what it does not know.
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(readFile(path).contains(QStringLiteral("Captoin = \"OK\"")));
}

// A data control over a server, set in the grid: a Connect holding a password is kept (a form
// may need it) but told at the status line, when set and whenever the form opens again; the
// navigator's page shows the server's Connect, never its password.
TEST_F(Files, AConnectWithAPasswordIsToldAndThePageNeverShowsIt) {
    open(QStringLiteral("rubrica"), QStringLiteral("rubrica.form"));
    Control* data = control("Data1");
    ASSERT_TRUE(data);
    d->select({data});
    QStringList told;
    QObject::connect(d, &designer::FormDesigner::warning, d, [&told](const QString& w) { told << w; });
    ASSERT_TRUE(d->setProperty(QStringLiteral("Connect"), QStringLiteral("postgresql://clerk@db.example/rubrica?sslmode=require")));
    EXPECT_TRUE(told.isEmpty());
    ASSERT_TRUE(d->setProperty(QStringLiteral("Connect"), QStringLiteral("postgresql://clerk:s3greta@db.example/rubrica?sslmode=require")));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The Connect of Data1 holds a password"))) << qPrintable(told[0]);
    EXPECT_EQ(window->statusBar()->currentMessage(), told[0]);

    click(centre(control("Navrel1")));
    window->action(QStringLiteral("propertyPages"))->trigger();
    auto* dialog = window->findChild<platform::PropertyPageDialog*>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    auto* page = qobject_cast<navigator::ppNavrel*>(dialog->pages().value(0));
    ASSERT_TRUE(page);
    QListView* list = page->List1()->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(page->Text2()->Text(), QStringLiteral("postgresql://clerk:***@db.example/rubrica?sslmode=require"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);

    const QString copy = dir.filePath(QStringLiteral("server.form"));
    ASSERT_TRUE(d->saveAs(copy));
    window.reset();
    window = std::make_unique<designer::DesignerWindow>(copy);
    show();
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QStringLiteral("The Connect of Data1 holds a password")))
        << qPrintable(window->statusBar()->currentMessage());
}
