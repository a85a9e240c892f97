// Arranging a selection made with the mouse: every align and size command against the primary
// control, even spacing, centring, the stacking order that is the file's order, and locked
// controls; each one undo step named in the Edit menu.
#include "designer_fixture.h"

#include "translation_scope.h"

#include "platform/host/dispatch.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/frame.h"

#include <QAction>
#include <QUndoStack>
#include <functional>

using namespace designer_testing;
using platform::Control;

namespace {

struct Arrange : DesignerFixture {
    // Three buttons; A is clicked first, so it is the primary one.
    void build(QRect a, QRect b, QRect c) {
        registerAll();
        auto form = std::make_unique<platform::Form>();
        form->setName(QStringLiteral("frmArrange"));
        form->setUserMode(false);
        form->setWidth(6000);
        form->setHeight(4500);
        for (const auto& [name, r] : {std::pair{"cmdA", a}, std::pair{"cmdB", b}, std::pair{"cmdC", c}}) {
            auto* button = form->add<platform::CommandButton>(QString::fromLatin1(name));
            button->setClassName(QStringLiteral("CommandButton"));
            button->move(r.x(), r.y(), r.width(), r.height());
        }
        open(std::move(form));
    }
    void selectAll3() {
        click(on(control("cmdA")));
        click(on(control("cmdB")), Qt::ControlModifier);
        click(on(control("cmdC")), Qt::ControlModifier);
        ASSERT_EQ(d->primary(), control("cmdA"));
    }
    QList<QRect> rects() { return {twips(control("cmdA")), twips(control("cmdB")), twips(control("cmdC"))}; }
    void trigger(const char* action) {
        QAction* a = window->action(QString::fromLatin1(action));
        ASSERT_TRUE(a) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    QString fileOrder() {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList names;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Name = \"cmd"))) names << line.mid(8, 4);
        return names.join(QLatin1Char(' '));
    }
};

const QRect A(1200, 600, 1500, 450), B(300, 1500, 900, 300), C(2400, 2400, 1200, 600);

TEST_F(Arrange, EveryAlignAndSizeCommandLinesTheSelectionUpWithThePrimaryOne) {
    struct Case {
        const char* action;
        QRect b, c;
    };
    const Case cases[] = {
        {"alignLeft", {1200, 1500, 900, 300}, {1200, 2400, 1200, 600}},
        {"alignRight", {1800, 1500, 900, 300}, {1500, 2400, 1200, 600}},
        {"alignTop", {300, 600, 900, 300}, {2400, 600, 1200, 600}},
        {"alignBottom", {300, 750, 900, 300}, {2400, 450, 1200, 600}},
        {"alignCentre", {1500, 1500, 900, 300}, {1350, 2400, 1200, 600}},
        {"alignMiddle", {300, 675, 900, 300}, {2400, 525, 1200, 600}},
        {"sameWidth", {300, 1500, 1500, 300}, {2400, 2400, 1500, 600}},
        {"sameHeight", {300, 1500, 900, 450}, {2400, 2400, 1200, 450}},
        {"sameSize", {300, 1500, 1500, 450}, {2400, 2400, 1500, 450}},
    };
    build(A, B, C);
    selectAll3();
    const QList<QRect> before = rects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const int steps = d->undoStack()->index();
        trigger(c.action);
        EXPECT_EQ(rects(), (QList<QRect>{A, c.b, c.c}));
        EXPECT_EQ(d->undoStack()->index(), steps + 1);
        EXPECT_EQ(d->selection(), (QList<Control*>{control("cmdA"), control("cmdB"), control("cmdC")}));
        window->action(QStringLiteral("undo"))->trigger();
        EXPECT_EQ(rects(), before);
        window->action(QStringLiteral("redo"))->trigger();
        EXPECT_EQ(rects(), (QList<QRect>{A, c.b, c.c}));
        window->action(QStringLiteral("undo"))->trigger();
    }
    // With one control selected there is nothing to line up with.
    d->clearSelection();
    click(on(control("cmdB")));
    EXPECT_FALSE(window->action(QStringLiteral("alignLeft"))->isEnabled());
}

TEST_F(Arrange, TheEditMenuNamesEachStepInTheUsersLanguage) {
    const TranslationScope italian(QLocale(QLocale::Italian));
    build(A, B, C);
    selectAll3();
    trigger("alignLeft");
    EXPECT_EQ(window->action(QStringLiteral("undo"))->text().remove(QLatin1Char('&')), QStringLiteral("Annulla Allinea a sinistra"));
    trigger("sameSize");
    EXPECT_EQ(window->action(QStringLiteral("undo"))->text().remove(QLatin1Char('&')), QStringLiteral("Annulla Stessa dimensione"));
    window->action(QStringLiteral("undo"))->trigger();
    EXPECT_EQ(window->action(QStringLiteral("redo"))->text().remove(QLatin1Char('&')), QStringLiteral("Ripeti Stessa dimensione"));
}

TEST_F(Arrange, SpacingEvenlyKeepsTheOutermostAndCentringTakesTheContainersMiddle) {
    build({600, 300, 600, 300}, {1500, 900, 900, 300}, {4500, 2700, 600, 300});
    selectAll3();
    trigger("spaceAcross");
    EXPECT_EQ(rects(), (QList<QRect>{{600, 300, 600, 300}, {2400, 900, 900, 300}, {4500, 2700, 600, 300}}));
    trigger("spaceDown");
    EXPECT_EQ(rects(), (QList<QRect>{{600, 300, 600, 300}, {2400, 1500, 900, 300}, {4500, 2700, 600, 300}}));
    d->clearSelection();
    click(on(control("cmdB")));
    EXPECT_FALSE(window->action(QStringLiteral("spaceAcross"))->isEnabled());
    trigger("centreHorizontally");
    EXPECT_EQ(twips(control("cmdB")), QRect(2550, 1500, 900, 300));   // (6000 - 900) / 2
    trigger("centreVertically");
    EXPECT_EQ(twips(control("cmdB")), QRect(2550, 2100, 900, 300));   // (4500 - 300) / 2
}

// The order of the form file is the stacking order: front is last, back first; a frame's
// children follow it wherever it goes, and keep their place inside it.
TEST_F(Arrange, FrontAndBackAreTheOrderOfTheSavedFile) {
    build(A, B, C);
    EXPECT_EQ(d->controls().first()->Name(), QStringLiteral("cmdA"));
    click(on(control("cmdA")));
    key(Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fileOrder(), QStringLiteral("cmdB cmdC cmdA"));
    // Stacked on top too: last among the form's children.
    const QObjectList& stack = d->form()->children();
    EXPECT_GT(stack.indexOf(control("cmdA")), stack.indexOf(control("cmdC")));
    click(on(control("cmdC")));
    key(Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fileOrder(), QStringLiteral("cmdC cmdB cmdA"));
    window->action(QStringLiteral("undo"))->trigger();
    window->action(QStringLiteral("undo"))->trigger();
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fileOrder(), QStringLiteral("cmdA cmdB cmdC"));

    // A frame brought to the front takes its children along, after it.
    Control* frame = d->place(QStringLiteral("Frame"), QRect(3000, 3000, 2400, 1200));
    ASSERT_TRUE(frame);
    d->select({frame});
    ASSERT_TRUE(d->pasteText(QStringLiteral("[[control]]\nClass = \"CommandButton\"\nName = \"cmdIn\"\nLeft = 120\nTop = 240\n"),
                             designer::FormDesigner::NameTaken::Ask));
    d->select({frame});
    window->action(QStringLiteral("sendToBack"))->trigger();
    QStringList order;
    for (Control* c : d->controls()) order << c->Name();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Frame1"), QStringLiteral("cmdIn"), QStringLiteral("cmdA"), QStringLiteral("cmdB"), QStringLiteral("cmdC")}));
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    auto run = platform::loadForm(path);   // the container is listed before what is in it
    ASSERT_TRUE(run->controls().find(QStringLiteral("cmdIn")));
    EXPECT_EQ(run->controls().find(QStringLiteral("cmdIn"))->parentWidget()->objectName(), QStringLiteral("Frame1"));
}

TEST_F(Arrange, ALockedControlStaysWhereItIsButForTheGridAndTheLockIsKeptInTheFile) {
    build(A, B, C);
    Control* a = control("cmdA");
    click(on(a));
    trigger("lock");
    EXPECT_TRUE(d->isLocked(a));
    EXPECT_TRUE(window->action(QStringLiteral("lock"))->isChecked());
    // Neither a drag, nor its handles, nor the arrow keys move it.
    drag(centre(a), centre(a) + QPoint(60, 45));
    EXPECT_EQ(twips(a), A);
    drag(surface->rectOf(a).bottomRight() + QPoint(1, 1), surface->rectOf(a).bottomRight() + QPoint(40, 40));
    EXPECT_EQ(twips(a), A);
    key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(twips(a), A);
    // Selected with another, the other moves alone; lined up, the locked one stays.
    click(on(control("cmdB")));
    click(on(a), Qt::ControlModifier);
    trigger("alignTop");
    EXPECT_EQ(twips(a), A);
    EXPECT_EQ(twips(control("cmdB")).y(), B.y());   // the first selected, B, is the reference
    // The grid still sets it.
    d->select({a});
    ASSERT_TRUE(d->setProperty(QStringLiteral("Left"), 1320));
    EXPECT_EQ(a->Left(), 1320);

    // Saved in the designer's own table, which the run time passes over; opened again, locked.
    QTest::keyClick(layer, Qt::Key_S, Qt::ControlModifier);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[designer]\nLocked = [\"cmdA\"]\n"));
    EXPECT_EQ(platform::loadForm(path)->controls().find(QStringLiteral("cmdA"))->Left(), 1320);
    window.reset();
    window = std::make_unique<designer::DesignerWindow>(path);
    show();
    EXPECT_TRUE(d->isLocked(control("cmdA")));
    EXPECT_FALSE(d->isLocked(control("cmdB")));
    // Unlocked again, one step to undo.
    click(on(control("cmdA")));
    trigger("lock");
    EXPECT_FALSE(d->isLocked(control("cmdA")));
    window->action(QStringLiteral("undo"))->trigger();
    EXPECT_TRUE(d->isLocked(control("cmdA")));
}

}  // namespace
