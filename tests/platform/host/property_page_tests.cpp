// Property pages in the container: the dialog, its buttons, the notifications a page hears and
// what happens when a page's handler fails.
#include "platform/host/class_registry.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/property_page.h"
#include "platform/host/test_services.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Drives the property page dialog from selection to closing and checks what a page hears on the
// way. Registered page factories tie small control classes to their pages, the fixture puts such
// controls on a form, and open() builds the dialog for a selection of them. The tests then click
// the real buttons and compare the page's log, the dialog's state and the captured message boxes.
// The factory hands the page over through a global, so that pointer is good only after open() and
// while the dialog lives.
class Paged : public Control {
    Q_OBJECT
public:
    using Control::Control;
};

// Shares just the second page with Paged, so a mixed selection has exactly one page in common.
class OtherPaged : public Control {
    Q_OBJECT
public:
    using Control::Control;
};

// Registered without pages: selecting it, alone or with others, must give no dialog at all.
class Unpaged : public Control {
    Q_OBJECT
public:
    using Control::Control;
};

// A page that records what it hears, marks itself changed when its button is clicked, and
// fails on request.
class RecordingPage : public PropertyPage {
    Q_OBJECT
public:
    explicit RecordingPage(QWidget* parent = nullptr) : PropertyPage(parent) {
        setCaption(QStringLiteral("Prova"));
        // In twips: at 15 to the pixel, 3000 by 1500 becomes the 200 by 100 pixels the first test
        // expects.
        setSurfaceSize(3000, 1500);
        button = new QPushButton(QStringLiteral("Scegli"), this);
        button->setGeometry(8, 8, 80, 24);
        connect(button, &QPushButton::clicked, this, [this] { setPageChanged(true); });
    }
    void SelectionChange() override {
        // Logged before the possible throw, so a failing call still leaves its entry. With Nav2
        // selected first and Nav1 second it reads "SelectionChange Nav2 of 2".
        log << QStringLiteral("SelectionChange %1 of %2").arg(SelectedControls().Item(0)->Name()).arg(SelectedControls().Count());
        if (failSelection) throw Error(ErrSubscript);
    }
    void ApplyRequest() override {
        log << QStringLiteral("ApplyRequest");
        // window() is the dialog that holds this page, so the delete destroys the page too. No
        // member may be touched afterwards, which is why failApply is read only in the other
        // branch.
        if (destroyDialog) delete window();
        else if (failApply) throw Error(ErrInvalidCall, QStringLiteral("Nessun controllo dati con questo nome"));
    }
    QStringList log;
    QPushButton* button;
    bool failApply = false;
    // Has to be set by the factory: the first SelectionChange comes before open() returns, too
    // early for a test to reach the page.
    bool failSelection = false;
    bool destroyDialog = false;
};

class SecondPage : public PropertyPage {
    Q_OBJECT
public:
    explicit SecondPage(QWidget* parent = nullptr) : PropertyPage(parent) { setCaption(QStringLiteral("Seconda")); }
};

// Not an owner. Each RecordingPage made replaces it, and it dangles once the dialog holding that
// page is gone.
RecordingPage* lastMade = nullptr;
// Copied into every RecordingPage made while it is set; it stays set until SetUp clears it.
bool failNextSelection = false;

// Runs before each test, so within one process the same progIds are added again from the second
// test on.
void registerPagedClasses() {
    PropertyPageInfo recording{QStringLiteral("Test.RecordingPage"), [](QWidget* p) -> PropertyPage* {
                                   auto* page = new RecordingPage(p);
                                   page->failSelection = failNextSelection;
                                   lastMade = page;
                                   return page;
                               }};
    PropertyPageInfo second{QStringLiteral("Test.SecondPage"), [](QWidget* p) -> PropertyPage* { return new SecondPage(p); }};
    ClassInfo a;
    a.progId = QStringLiteral("Test.Paged");
    a.meta = &Paged::staticMetaObject;
    a.create = [](QWidget* p) -> Control* { return new Paged(p); };
    // The order here is the order of the tabs: "Prova" at 0, "Seconda" at 1.
    a.propertyPages = {recording, second};
    ClassRegistry::instance().add(a);
    ClassInfo b;
    b.progId = QStringLiteral("Test.OtherPaged");
    b.meta = &OtherPaged::staticMetaObject;
    b.create = [](QWidget* p) -> Control* { return new OtherPaged(p); };
    b.propertyPages = {second};
    ClassRegistry::instance().add(b);
    ClassInfo c;
    c.progId = QStringLiteral("Test.Unpaged");
    c.meta = &Unpaged::staticMetaObject;
    c.create = [](QWidget* p) -> Control* { return new Unpaged(p); };
    ClassRegistry::instance().add(c);
}

// The dialog is a local of each test, so it is destroyed before the form and the controls it
// refers to.
struct PageFixture : ::testing::Test {
    void SetUp() override {
        registerPagedClasses();
        lastMade = nullptr;
        // Both globals outlive a test, so they are reset here to keep one test's settings out of
        // the next.
        failNextSelection = false;
        first = form.add<Paged>(QStringLiteral("Nav1"));
        second = form.add<Paged>(QStringLiteral("Nav2"));
        other = form.add<OtherPaged>(QStringLiteral("Other1"));
        plain = form.add<Unpaged>(QStringLiteral("Plain1"));
    }
    // The dialog for the selection, shown as the designer shows it.
    std::unique_ptr<PropertyPageDialog> open(const QList<Control*>& selection) {
        // Null when the selection has no page in common; it is passed on as it is, so callers
        // check before using it.
        auto d = createPropertyPageDialog(selection);
        if (d) d->show();
        return d;
    }
    platform::testing::MessageBoxGuard boxes;
    Form form;
    Control* first = nullptr;
    Control* second = nullptr;
    Control* other = nullptr;
    Control* plain = nullptr;
};

}  // namespace

TEST_F(PageFixture, TheDialogShowsTheClassesPagesAndTellsThemTheSelectionFirstSelectedFirst) {
    // The reverse of the order in which the controls were added, so that selection order and form
    // order can be told apart.
    auto d = open({second, first});
    ASSERT_TRUE(d);
    ASSERT_EQ(d->tabs()->count(), 2);
    EXPECT_EQ(d->tabs()->tabText(0), QStringLiteral("Prova"));
    EXPECT_EQ(d->tabs()->tabText(1), QStringLiteral("Seconda"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Property Pages - Nav2 and one other"));
    ASSERT_TRUE(lastMade);
    // SelectedControls(0) is the control selected first, not the first on the form.
    EXPECT_EQ(lastMade->log, QStringList{QStringLiteral("SelectionChange Nav2 of 2")});
    EXPECT_EQ(lastMade->SelectedControls().Item(0), second);
    EXPECT_EQ(lastMade->SelectedControls().Item(1), first);
    // Items count from 0, so with two controls selected index 2 is the first one out of range.
    EXPECT_THROW(lastMade->SelectedControls().Item(2), Error);
    // The page's surface is given in twips.
    EXPECT_EQ(lastMade->size(), QSize(200, 100));
    EXPECT_EQ(lastMade->Width(), 3000);

    // A new selection is told to every page; a control destroyed meanwhile drops out.
    d->setSelection({first, second});
    EXPECT_EQ(lastMade->log.last(), QStringLiteral("SelectionChange Nav1 of 2"));
    delete second;
    second = nullptr;
    EXPECT_EQ(lastMade->SelectedControls().Count(), 1);
    EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(PageFixture, ApplyIsEnabledOnlyOnceThePageHoldsAChangeAndSendsApplyRequest) {
    auto d = open({first});
    RecordingPage* page = lastMade;
    EXPECT_FALSE(d->applyButton()->isEnabled());
    QTest::mouseClick(d->applyButton(), Qt::LeftButton);   // disabled: nothing happens
    EXPECT_EQ(page->log.count(QStringLiteral("ApplyRequest")), 0);

    QTest::mouseClick(page->button, Qt::LeftButton);
    EXPECT_TRUE(page->PageChanged());
    EXPECT_TRUE(d->applyButton()->isEnabled());
    QTest::mouseClick(d->applyButton(), Qt::LeftButton);
    EXPECT_EQ(page->log.count(QStringLiteral("ApplyRequest")), 1);
    // Applied: nothing left to apply, and the dialog is still open.
    EXPECT_FALSE(page->PageChanged());
    EXPECT_FALSE(d->applyButton()->isEnabled());
    EXPECT_TRUE(d->isVisible());

    // OK confirms every page, changed or not, and closes.
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    // One request came from Apply and one from OK, although the page held no change by then.
    EXPECT_EQ(page->log.count(QStringLiteral("ApplyRequest")), 2);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(PageFixture, CancelSendsNothingWhateverThePageHolds) {
    auto d = open({first});
    RecordingPage* page = lastMade;
    QTest::mouseClick(page->button, Qt::LeftButton);
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    // The single entry dates from opening the dialog; neither the change nor Cancel added an
    // ApplyRequest.
    EXPECT_EQ(page->log, QStringList{QStringLiteral("SelectionChange Nav1 of 1")});
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(PageFixture, AFailingHandlerShowsNumberAndDescriptionAndTheDialogStaysOpen) {
    auto d = open({first});
    RecordingPage* page = lastMade;
    page->failApply = true;
    QTest::mouseClick(page->button, Qt::LeftButton);

    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    ASSERT_EQ(boxes->shown.size(), 1);
    // The prompt is the error's number, a colon and its description; the title is the caption of
    // the page that failed.
    EXPECT_EQ(boxes->shown[0].prompt, QStringLiteral("5: Nessun controllo dati con questo nome"));
    EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Prova"));
    EXPECT_TRUE(d->isVisible());
    // The change is still there to apply once the page can.
    EXPECT_TRUE(page->PageChanged());
    EXPECT_TRUE(d->applyButton()->isEnabled());

    // Apply fails the same way as OK did, adding a second box and leaving the dialog open.
    QTest::mouseClick(d->applyButton(), Qt::LeftButton);
    EXPECT_EQ(boxes->shown.size(), 2);
    EXPECT_TRUE(d->isVisible());

    page->failApply = false;
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    // Failed attempts count as well, since the page logs before it throws: OK, Apply, then the OK
    // that succeeds.
    EXPECT_EQ(page->log.count(QStringLiteral("ApplyRequest")), 3);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(PageFixture, AFailingSelectionChangeIsShownAndTheDialogStillOpens) {
    failNextSelection = true;
    auto d = open({first});
    ASSERT_TRUE(d);
    ASSERT_EQ(boxes->shown.size(), 1);
    // The page threw without a description, so the text shown is the standard one for the number.
    EXPECT_EQ(boxes->shown[0].prompt, QStringLiteral("9: Subscript out of range"));
    EXPECT_TRUE(d->isVisible());
}

TEST_F(PageFixture, AHandlerMayDestroyTheDialogItRunsIn) {
    auto d = open({first});
    // The page deletes the dialog itself, so the unique_ptr must give it up or it would be deleted
    // twice. The QPointer turns null when the dialog dies, which is how the test sees it happen.
    QPointer<PropertyPageDialog> dialog = d.release();
    QSignalSpy applied(dialog.data(), &PropertyPageDialog::applied);
    lastMade->destroyDialog = true;
    // The dialog is gone by the time the handler returns, so apply() has to report failure without
    // emitting applied or showing a box.
    EXPECT_FALSE(dialog->apply(true));
    EXPECT_FALSE(dialog);
    EXPECT_EQ(applied.count(), 0);
    EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(PageFixture, OnlyThePagesEverySelectedClassNamesAreShown) {
    // Paged names both pages and OtherPaged only the second, which leaves "Seconda" as the one
    // tab.
    auto mixed = open({first, other});
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->tabs()->count(), 1);
    EXPECT_EQ(mixed->tabs()->tabText(0), QStringLiteral("Seconda"));
    // No dialog comes back when no page is shared, when the only class has none, or when nothing
    // is selected.
    EXPECT_FALSE(createPropertyPageDialog({first, plain}));
    EXPECT_FALSE(createPropertyPageDialog({plain}));
    EXPECT_FALSE(createPropertyPageDialog({}));
}

#include "property_page_tests.moc"
