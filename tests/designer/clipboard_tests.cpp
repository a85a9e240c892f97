// Cut, copy, paste and duplicate through the keys, within a form and between two designers,
// and the control arrays a paste or the property grid makes.
#include "designer_fixture.h"

#include "platform/host/dispatch.h"
#include "platform/host/services.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QUndoStack>

using namespace designer_testing;
using platform::Control;

namespace {

struct Clipboard : DesignerFixture {
    void SetUp() override { open(QStringLiteral("rubrica"), QStringLiteral("rubrica.form")); }
    QString fileText() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList names() const {
        QStringList out;
        for (Control* c : d->controls()) out << designer::FormDesigner::nameOf(c);
        return out;
    }
};

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

TEST_F(Clipboard, CopyAndPasteWithinTheFormAskAboutAControlArrayAndBothAnswersHold) {
    const QString original = fileText();
    Control* nome = control("txtNome");
    click(on(nome));
    key(Qt::Key_C, Qt::ControlModifier);
    // The clipboard holds the control as a form file does, which loads as it is.
    const QString text = clipboardText();
    EXPECT_TRUE(text.contains(QStringLiteral("Name = \"txtNome\""))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("txtCognome")));
    EXPECT_EQ(platform::loadFormFromText(text, QStringLiteral("clip"), dir.path())->controls().Count(), 1);

    // No: the pasted box gets a name of its own, a grid step from the original, bound as it was.
    const int steps = d->undoStack()->count();
    boxes->answers = {platform::vbNo};
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_TRUE(boxes->shown[0].prompt.contains(QStringLiteral("'txtNome'"))) << qPrintable(boxes->shown[0].prompt);
    EXPECT_EQ(boxes->shown[0].flags & 0x0F, int(platform::vbYesNoCancel));
    Control* copy = control("TextBox1");
    ASSERT_TRUE(copy);
    EXPECT_EQ(d->selection(), QList<Control*>{copy});
    EXPECT_EQ(twips(copy), twips(nome).translated(d->grid(), d->grid()));
    EXPECT_EQ(copy->DataField(), QStringLiteral("Nome"));
    EXPECT_EQ(copy->DataSource(), QStringLiteral("Data1"));
    EXPECT_FALSE(nome->isArrayElement());
    EXPECT_EQ(d->undoStack()->count(), steps + 1);
    window->action(QStringLiteral("undo"))->trigger();
    EXPECT_FALSE(control("TextBox1"));
    window->action(QStringLiteral("redo"))->trigger();
    EXPECT_EQ(control("TextBox1"), copy);
    window->action(QStringLiteral("undo"))->trigger();

    // Yes, twice: an array of three, the original its element 0.
    click(on(nome));
    key(Qt::Key_C, Qt::ControlModifier);
    boxes->shown.clear();
    boxes->answers = {platform::vbYes, platform::vbYes};
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes->shown.size(), 2);
    EXPECT_EQ(nome->arrayIndex(), 0);
    Control* one = d->form()->controls().find(QStringLiteral("txtNome"), 1);
    Control* two = d->form()->controls().find(QStringLiteral("txtNome"), 2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(d->selection(), QList<Control*>{two});
    EXPECT_EQ(one->objectName(), QStringLiteral("txtNome(1)"));
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    const QString saved = fileText();
    EXPECT_TRUE(saved.contains(QStringLiteral("Name = \"txtNome\"\nIndex = 0\nLeft = 1500\n"))) << qPrintable(saved);
    EXPECT_EQ(saved.count(QStringLiteral("Name = \"txtNome\"\nIndex = ")), 3) << qPrintable(saved);
    auto run = platform::loadForm(path);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(run->controls().find(QStringLiteral("txtNome"), i)) << i;

    // Undone, the original is a control of its own again, and the file as it was.
    window->action(QStringLiteral("undo"))->trigger();
    window->action(QStringLiteral("undo"))->trigger();
    EXPECT_FALSE(nome->isArrayElement());
    EXPECT_FALSE(d->form()->controls().find(QStringLiteral("txtNome"), 1));
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fileText(), original);

    // Cancel pastes nothing and leaves nothing to undo.
    const QStringList before = names();
    const int now = d->undoStack()->count();
    boxes->answers = {platform::vbCancel};
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(d->undoStack()->count(), now);
}

TEST_F(Clipboard, CutTakesTheControlAwayAndPasteBringsItBackWhereItWas) {
    Control* title = control("lblTitolo");
    const QRect where = twips(title);
    click(on(title));
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(control("lblTitolo"));
    EXPECT_TRUE(d->selection().isEmpty());
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(boxes->shown.isEmpty());   // its name is free again
    Control* back = control("lblTitolo");
    ASSERT_TRUE(back);
    EXPECT_EQ(twips(back), where);
    EXPECT_EQ(platform::getProperty(back, QStringLiteral("Caption")).toString(), QStringLiteral("Rubrica"));
    EXPECT_TRUE(back->Font().bold());
}

TEST_F(Clipboard, AnotherDesignerOrATextEditorPastesTheSameText) {
    // The button gallery's "New" button, with its picture, into a form of another folder,
    // inside its frame.
    QTemporaryDir galleryDir;
    const QString folder = tavtest::copyExample(galleryDir, QStringLiteral("buttons"));
    designer::DesignerWindow gallery(QDir(folder).filePath(QStringLiteral("buttons.form")));
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    Control* cbNew = gallery.designer()->form()->controls().find(QStringLiteral("cbNew"));
    ASSERT_TRUE(cbNew);
    QTest::mouseClick(gallery.surface()->layer(), Qt::LeftButton, Qt::NoModifier, gallery.surface()->rectOf(cbNew).center());
    QTest::keyClick(gallery.surface()->layer(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboardText().contains(QStringLiteral("Name = \"cbNew\"")));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Control* frame = d->place(QStringLiteral("Frame"), QRect(7800, 600, 3000, 2000));
    ASSERT_TRUE(frame);
    click(on(frame));
    key(Qt::Key_V, Qt::ControlModifier);
    Control* pasted = control("cbNew");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->parentWidget(), frame);
    EXPECT_EQ(pasted->ToolTipText(), QStringLiteral("New"));
    const auto picture = platform::getProperty(pasted, QStringLiteral("Picture")).value<platform::PicturePtr>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(QFileInfo(picture->sourceFile()).canonicalFilePath(), QFileInfo(QDir(folder).filePath(QStringLiteral("new.bmp"))).canonicalFilePath());
    // Saved here, its picture is found from here, and it stays in its frame.
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    auto run = platform::loadForm(path);
    Control* saved = run->controls().find(QStringLiteral("cbNew"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->parentWidget()->objectName(), frame->objectName());
    EXPECT_TRUE(platform::getProperty(saved, QStringLiteral("Picture")).value<platform::PicturePtr>());

    // Text typed in an editor is a form file too.
    QGuiApplication::clipboard()->setText(QStringLiteral("[[control]]\nClass = \"Label\"\nName = \"lblNuova\"\nLeft = 240\nTop = 5400\nCaption = \"Nuova\"\n"));
    d->clearSelection();
    key(Qt::Key_V, Qt::ControlModifier);
    Control* typed = control("lblNuova");
    ASSERT_TRUE(typed);
    EXPECT_EQ(platform::getProperty(typed, QStringLiteral("Caption")).toString(), QStringLiteral("Nuova"));
    EXPECT_EQ(typed->parentWidget(), d->form());
    // Text that holds no controls is told, and nothing is pasted.
    const int count = d->form()->controls().Count();
    QGuiApplication::clipboard()->setText(QStringLiteral("dear diary"));
    boxes->shown.clear();
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(d->form()->controls().Count(), count);
}

TEST_F(Clipboard, DuplicateNamesAPlainControlAfreshAndAnElementByTheArraysNextIndex) {
    Control* nome = control("txtNome");
    click(on(nome));
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(boxes->shown.isEmpty());
    Control* copy = control("TextBox1");
    ASSERT_TRUE(copy);
    EXPECT_EQ(twips(copy), twips(nome).translated(d->grid(), d->grid()));
    EXPECT_EQ(QGuiApplication::clipboard()->text().contains(QStringLiteral("TextBox1")), false);

    // An element of an array: the next element.
    d->select({nome});
    ASSERT_TRUE(d->setProperty(QStringLiteral("Index"), QStringLiteral("0")));
    key(Qt::Key_D, Qt::ControlModifier);
    Control* next = d->form()->controls().find(QStringLiteral("txtNome"), 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(d->selection(), QList<Control*>{next});
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(d->form()->controls().find(QStringLiteral("txtNome"), 2));
}

// An Index typed into the grid makes a control an element of an array; a Name then joins
// another control to it.
TEST_F(Clipboard, AnIndexTypedIntoTheGridMakesAnArrayElement) {
    Control* nome = control("lblNome");
    Control* cognome = control("lblCognome");
    click(on(nome));
    EXPECT_EQ(window->grid()->valueText(QStringLiteral("Index")), QString());
    auto* edit = qobject_cast<QLineEdit*>(window->grid()->edit(QStringLiteral("Index")));
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, QStringLiteral("0"));
    enter(edit);
    EXPECT_EQ(nome->arrayIndex(), 0);
    EXPECT_EQ(window->grid()->valueText(QStringLiteral("Index")), QStringLiteral("0"));

    click(on(cognome));
    edit = qobject_cast<QLineEdit*>(window->grid()->edit(QStringLiteral("Index")));
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, QStringLiteral("1"));
    enter(edit);
    edit = qobject_cast<QLineEdit*>(window->grid()->edit(QStringLiteral("Name")));
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("lblNome"));
    enter(edit);
    EXPECT_TRUE(boxes->shown.isEmpty()) << qPrintable(boxes->shown.value(0).prompt);
    EXPECT_EQ(d->form()->controls().find(QStringLiteral("lblNome"), 1), cognome);
    // Its caption was its own, not its name: it stays.
    EXPECT_EQ(platform::getProperty(cognome, QStringLiteral("Caption")).toString(), QStringLiteral("Cognome"));

    // A number out of range, or a word, is refused with nothing changed.
    edit = qobject_cast<QLineEdit*>(window->grid()->edit(QStringLiteral("Index")));
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("primo"));
    enter(edit);
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(cognome->arrayIndex(), 1);

    for (int i = 0; i < 3; ++i) window->action(QStringLiteral("undo"))->trigger();
    EXPECT_FALSE(nome->isArrayElement());
    EXPECT_FALSE(cognome->isArrayElement());
    EXPECT_EQ(cognome->Name(), QStringLiteral("lblCognome"));
}

}  // namespace
