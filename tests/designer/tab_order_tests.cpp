// The tab order: the mode that shows each TabIndex and takes them from clicks, the dialog with
// up and down, the labels that keep their access keys on the controls they caption, and Tab at
// run time following what was set.
#include "designer_fixture.h"

#include "apps/tavrion/designer/tab_order_dialog.h"

#include "platform/host/dispatch.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoStack>

using namespace designer_testing;
using platform::Control;

namespace {

struct TabOrder : DesignerFixture {
    void SetUp() override {
        open(QStringLiteral("rubrica"), QStringLiteral("rubrica.form"));
        // Access keys for three of the labels, so that they have something to keep.
        for (const auto& [label, caption] : {std::pair{"lblNome", "&Nome"}, std::pair{"lblCognome", "&Cognome"}, std::pair{"lblEmail", "&Email"}}) {
            d->select({control(label)});
            ASSERT_TRUE(d->setProperty(QStringLiteral("Caption"), QString::fromUtf8(caption)));
        }
        d->clearSelection();
        d->undoStack()->setClean();
    }
    QStringList order() const {
        QStringList out;
        for (Control* c : d->tabOrder()) out << c->Name();
        return out;
    }
    // The colour of the layer at a control's top left corner, where its TabIndex is shown.
    QColor badgeOf(const char* name) {
        layer->repaint();
        const QImage shot = layer->grab().toImage();
        return shot.pixelColor(surface->rectOf(control(name)).topLeft() + QPoint(2, 2));
    }
    QString status() const { return window->statusBar()->currentMessage(); }
};

TEST_F(TabOrder, TheModeShowsEachTabIndexAndClicksSetTheOrderKeepingTheLabelsBeforeTheirControls) {
    const QStringList before = order();
    ASSERT_EQ(before.mid(0, 3), (QStringList{QStringLiteral("txtNome"), QStringLiteral("txtCognome"), QStringLiteral("txtCitta")}));
    EXPECT_FALSE(before.contains(QStringLiteral("lblNome")));   // labels take no focus
    EXPECT_TRUE(before.contains(QStringLiteral("Navrel1")));    // its toolbar does

    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(surface->tabOrderMode());
    EXPECT_TRUE(window->action(QStringLiteral("tabOrderMode"))->isChecked());
    EXPECT_EQ(badgeOf("txtEmail"), QColor(96, 96, 96));     // not clicked yet
    EXPECT_NE(badgeOf("lblEmail"), QColor(96, 96, 96));     // no badge: no place in the order

    const int steps = d->undoStack()->index();
    click(on(control("txtEmail")));
    click(on(control("txtNome")));
    click(on(control("txtCognome")));
    EXPECT_EQ(order().mid(0, 4), (QStringList{QStringLiteral("txtEmail"), QStringLiteral("txtNome"), QStringLiteral("txtCognome"), QStringLiteral("txtCitta")}));
    EXPECT_EQ(badgeOf("txtEmail"), QColor(0, 0, 160));
    EXPECT_EQ(badgeOf("txtCitta"), QColor(96, 96, 96));
    // Each label takes the place just before the control it captions.
    for (const auto& [label, box] : {std::pair{"lblEmail", "txtEmail"}, std::pair{"lblNome", "txtNome"}, std::pair{"lblCognome", "txtCognome"}})
        EXPECT_EQ(control(label)->TabIndex() + 1, control(box)->TabIndex()) << label;
    // A label clicked is told it has no place; nothing changes.
    const QStringList set = order();
    click(on(control("lblCitta")));
    EXPECT_TRUE(status().contains(QStringLiteral("lblCitta"))) << qPrintable(status());
    EXPECT_EQ(order(), set);
    key(Qt::Key_Escape);
    EXPECT_FALSE(surface->tabOrderMode());
    EXPECT_FALSE(window->action(QStringLiteral("tabOrderMode"))->isChecked());

    // The clicks of one session are one step.
    EXPECT_EQ(d->undoStack()->index(), steps + 1);
    window->action(QStringLiteral("undo"))->trigger();
    EXPECT_EQ(order(), before);
    window->action(QStringLiteral("redo"))->trigger();
    EXPECT_EQ(order(), set);

    // At run time Tab follows it, and the labels' keys still reach their boxes.
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    auto run = platform::loadForm(path);
    run->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(run.get()));
    auto owner = [&run](QWidget* w) -> QString {
        for (; w && w != run.get(); w = w->parentWidget())
            if (auto* c = qobject_cast<Control*>(w); c && c->collection() == &run->controls()) return c->Name();
        return {};
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(owner(QApplication::focusWidget()), QStringLiteral("txtEmail"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(owner(QApplication::focusWidget()), QStringLiteral("txtNome"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(owner(QApplication::focusWidget()), QStringLiteral("txtCognome"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(owner(QApplication::focusWidget()), QStringLiteral("txtNome"));
}

TEST_F(TabOrder, TheDialogListsWhatTakesTheFocusAndMovesItUpAndDown) {
    window->action(QStringLiteral("tabOrderDialog"))->trigger();
    auto* dialog = window->findChild<designer::TabOrderDialog*>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    const QStringList listed = dialog->names();
    EXPECT_EQ(listed, order());
    for (const QString& n : listed) EXPECT_FALSE(n.startsWith(QLatin1String("lbl"))) << qPrintable(n);
    EXPECT_FALSE(dialog->upButton()->isEnabled());   // the first is selected
    // txtCognome down one, then txtEmail up to the top.
    dialog->list()->setCurrentRow(int(listed.indexOf(QStringLiteral("txtCognome"))));
    QTest::mouseClick(dialog->downButton(), Qt::LeftButton);
    dialog->list()->setCurrentRow(int(listed.indexOf(QStringLiteral("txtEmail"))));
    while (dialog->upButton()->isEnabled()) QTest::mouseClick(dialog->upButton(), Qt::LeftButton);
    const int steps = d->undoStack()->index();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(order().mid(0, 4), (QStringList{QStringLiteral("txtEmail"), QStringLiteral("txtNome"), QStringLiteral("txtCitta"), QStringLiteral("txtCognome")}));
    EXPECT_EQ(control("lblCognome")->TabIndex() + 1, control("txtCognome")->TabIndex());
    EXPECT_EQ(d->undoStack()->index(), steps + 1);
    window->action(QStringLiteral("undo"))->trigger();
    EXPECT_EQ(order(), listed);
}

}  // namespace
