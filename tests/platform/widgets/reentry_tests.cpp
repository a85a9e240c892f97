// A handler may destroy the widget that raised its event, or the widget's form: the widget
// returns at once. Input goes through the window, as the window system delivers it, so that
// Qt's own handling after the event runs as well; the sanitizer build turns any use of the
// destroyed widget into a failure.
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/panel_3d.h"
#include "platform/widgets/text_box.h"

#include <QListView>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

// One widget under test on a form of its own, with input sent to the form's window. The handler
// may destroy either of them in the middle of a gesture, so `c` may dangle and `form` may be null
// once an event has been raised. The methods therefore work out what they need from `c` first and
// ask for the window again before each new event.
struct Scene {
    std::unique_ptr<Form> form = std::make_unique<Form>();
    Control* c = nullptr;
    std::unique_ptr<QWidget> elsewhere;

    // Null once the handler has reset the form, and also before the form is first shown, when it
    // has no native window yet.
    QWindow* window() const { return form ? form->windowHandle() : nullptr; }
    // Dereferences both `c` and `form`, so it must be called before the event that may destroy
    // them.
    QPoint at(QPoint p) const { return c->mapTo(form.get(), p); }
    void click(QPoint p) {
        // Taken before the press, because the press alone may raise the event and destroy `c`; the
        // release then reuses the same point without touching the widget.
        const QPoint w = at(p);
        if (QWindow* win = window()) QTest::mousePress(win, Qt::LeftButton, {}, w);
        // The window is looked up again: if the press destroyed only the widget, the form still
        // gets its release, and if it destroyed the form, the release goes to another window.
        if (QWindow* win = window()) QTest::mouseRelease(win, Qt::LeftButton, {}, w);
        else releaseElsewhere();
    }
    // A press whose form went away is released over another window, as the user's finger does.
    void releaseElsewhere() {
        // Qt tracks the held mouse button for the whole application, so a press left without its
        // release would carry over into the next test. The window is a member so that it lives
        // until the scene ends, past the events processed after the gesture.
        elsewhere = std::make_unique<QWidget>();
        elsewhere->resize(300, 200);
        elsewhere->show();
        if (QTest::qWaitForWindowExposed(elsewhere.get()))
            QTest::mouseRelease(elsewhere->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // The point is computed as an argument, before any event is sent, so `c` is still alive when
    // it is mapped.
    void doubleClick(QPoint p) {
        if (QWindow* win = window()) QTest::mouseDClick(win, Qt::LeftButton, {}, at(p));
    }
    // A key sent to a window goes to its focus widget, hence the focus first. This needs the form
    // to be the active window, which the tests wait for before they run a gesture.
    void type(QWidget* focus, Qt::Key k) {
        focus->setFocus();
        QTest::keyClick(window(), k);
    }
};

using Make = std::function<Control*(Form&)>;
using Connect = std::function<void(Control*, const std::function<void()>&)>;

// Makes a connector for one signal of T. The signal's type is deduced apart from T, so a signal of
// the base class fits too, as in `on<CheckBox>(&Control::boundValueEdited)`. The cast is
// unchecked: T must be the class that the row's `make` creates. With `c` as the context, the
// connection ends with the widget.
template <class T, class Signal>
Connect on(Signal signal) {
    return [signal](Control* c, const std::function<void()>& kill) { QObject::connect(static_cast<T*>(c), signal, c, kill); };
}

// Makes a factory for a T named "W", the name WidgetFailure expects as the title of the message
// box. `prepare` runs before the test connects its handler, so events raised while texts or
// entries are set up are not counted.
template <class T>
Make make(std::function<void(T*)> prepare = [](T*) {}) {
    return [prepare](Form& f) -> Control* {
        T* c = f.add<T>(QStringLiteral("W"));
        c->setGeometry(10, 10, 120, 60);
        prepare(c);
        return c;
    };
}

// Used as a `prepare` step, so the rows exist before the gesture; onFirstItem needs row 0 for its
// rectangle.
void threeItems(ListBox* l) {
    for (const char* s : {"uno", "due", "tre"}) l->AddItem(QString::fromLatin1(s));
}
template <class T>
void threeEntries(T* c) {
    for (const char* s : {"uno", "due", "tre"}) c->AddItem(QString::fromLatin1(s));
}
// The centre of row 0 in the coordinates of the ListBox: visualRect answers in those of the
// viewport, and Scene::at later maps from the control to the form. It is called from within the
// gesture, when the form is already shown and the list has its layout.
QPoint onFirstItem(Scene& s) {
    auto* list = static_cast<ListBox*>(s.c)->findChild<QListView*>();
    return list->viewport()->mapTo(s.c, list->visualRect(list->model()->index(0, 0)).center());
}

// A call by code; nothing of the widget is touched after it.
// What raises the event: the user, through the window, or a call by code.
struct Gesture {
    // Implicit, so that a plain lambda in the table becomes a gesture of the user. It is a
    // template because a lambda would otherwise need two user-defined conversions, first to
    // std::function and then to Gesture, and C++ applies only one implicitly.
    template <class F>
    Gesture(F f, bool code = false) : run(std::move(f)), byCode(code) {}
    std::function<void(Scene&)> run;
    // Chooses what WidgetFailure expects: true, the handler's exception reaches the caller; false,
    // it is told in a message box and nothing is thrown.
    bool byCode;
};

// Wraps a call on the widget as a gesture by code. The widget is read from the scene when the
// gesture runs, since none exists while the table is built.
template <class T>
Gesture by(std::function<void(T*)> call) {
    return {[call](Scene& s) { call(static_cast<T*>(s.c)); }, true};
}

// One source of an event: how to build the widget, which signal to listen to and what raises it.
// The gesture must raise that signal exactly once, as both suites check. `what` also gives the
// test its name, so it must stay unique after caseName has dropped its spaces and punctuation.
struct Case {
    const char* what;
    Make make;
    Connect connect;
    Gesture gesture;
};

// Built during static initialization, before a test runs, so the rows hold only recipes and no
// widget. Both suites take their range from the size of the array: a new row is run by each of
// them without further changes.
const Case cases[] = {
    {"CommandButton Click", make<CommandButton>(), on<CommandButton>(&CommandButton::Click),
     [](Scene& s) { s.click({20, 20}); }},
    {"Label Click", make<Label>(), on<Label>(&Label::Click), [](Scene& s) { s.click({5, 5}); }},
    {"Label DblClick", make<Label>(), on<Label>(&Label::DblClick), [](Scene& s) { s.doubleClick({5, 5}); }},
    {"Frame Click", make<Frame>(), on<Frame>(&Frame::Click), [](Scene& s) { s.click({30, 30}); }},
    {"Image Click", make<Image>([](Image* i) { i->setStretch(true); }), on<Image>(&Image::Click),
     [](Scene& s) { s.click({5, 5}); }},
    {"Panel3D Click", make<Panel3D>(), on<Panel3D>(&Panel3D::Click), [](Scene& s) { s.click({5, 5}); }},
    {"ClickLabel Click", make<ClickLabel>(), on<ClickLabel>(&ClickLabel::Click), [](Scene& s) { s.click({5, 5}); }},
    {"CheckBox Click", make<CheckBox>(), on<CheckBox>(&CheckBox::Click), [](Scene& s) { s.click({6, 30}); }},
    {"CheckBox edited", make<CheckBox>(), on<CheckBox>(&Control::boundValueEdited), [](Scene& s) { s.click({6, 30}); }},
    {"OptionButton Click", make<OptionButton>(), on<OptionButton>(&OptionButton::Click), [](Scene& s) { s.click({6, 30}); }},
    {"ListBox Click from the mouse", make<ListBox>(threeItems), on<ListBox>(&ListBox::Click),
     [](Scene& s) { s.click(onFirstItem(s)); }},
    {"ListBox Click from a key", make<ListBox>(threeItems), on<ListBox>(&ListBox::Click),
     [](Scene& s) { s.type(s.c, Qt::Key_Down); }},
    {"ListBox DblClick", make<ListBox>(threeItems), on<ListBox>(&ListBox::DblClick),
     [](Scene& s) { s.doubleClick(onFirstItem(s)); }},
    {"TextBox Change", make<TextBox>(), on<TextBox>(&TextBox::Change), [](Scene& s) { s.type(s.c, Qt::Key_A); }},
    {"TextBox edited", make<TextBox>(), on<TextBox>(&Control::boundValueEdited), [](Scene& s) { s.type(s.c, Qt::Key_A); }},
    {"multi-line TextBox Change", make<TextBox>([](TextBox* t) { t->setMultiLine(true); }), on<TextBox>(&TextBox::Change),
     [](Scene& s) { s.type(s.c, Qt::Key_A); }},
    {"ComboBox Change from typing", make<ComboBox>(threeEntries<ComboBox>), on<ComboBox>(&ComboBox::Change),
     [](Scene& s) { s.type(s.c, Qt::Key_A); }},
    {"ComboBox Change from a key", make<ComboBox>(threeEntries<ComboBox>), on<ComboBox>(&ComboBox::Change),
     [](Scene& s) { s.type(s.c, Qt::Key_Down); }},
    {"DropDownList Click from a key", make<DropDownList>(threeEntries<DropDownList>), on<DropDownList>(&DropDownList::Click),
     [](Scene& s) { s.type(s.c, Qt::Key_Down); }},
    // Setters that raise the event, called by code (a data control showing a record, a handler).
    {"TextBox Text by code", make<TextBox>(), on<TextBox>(&TextBox::Change), by<TextBox>([](TextBox* t) { t->setText("x"); })},
    {"multi-line TextBox Text by code", make<TextBox>([](TextBox* t) { t->setMultiLine(true); }), on<TextBox>(&TextBox::Change),
     by<TextBox>([](TextBox* t) { t->setText("x"); })},
    {"TextBox bound value", make<TextBox>(), on<TextBox>(&TextBox::Change), by<TextBox>([](TextBox* t) { t->setBoundValue("x"); })},
    {"TextBox SelText", make<TextBox>(), on<TextBox>(&TextBox::Change), by<TextBox>([](TextBox* t) { t->setSelText("x"); })},
    {"TextBox MaxLength cutting the text", make<TextBox>([](TextBox* t) { t->setText("abcdef"); }), on<TextBox>(&TextBox::Change),
     by<TextBox>([](TextBox* t) { t->setMaxLength(2); })},
    {"TextBox made multi-line over MaxLength", make<TextBox>([](TextBox* t) { t->setText("abcdef"); }),
     on<TextBox>(&TextBox::Change), by<TextBox>([](TextBox* t) {
         // Change has to come from the last call, when a box holding six characters goes back to a
         // single line with a limit of two. The first two calls must not raise it, because the
         // handler deletes `t` and the call after it would use a destroyed box.
         t->setMultiLine(true);
         t->setMaxLength(2);
         t->setMultiLine(false);
     })},
    {"MaskEdit Text by code", make<MaskEdit>(), on<MaskEdit>(&MaskEdit::Change), by<MaskEdit>([](MaskEdit* m) { m->setText("x"); })},
    {"MaskEdit bound value", make<MaskEdit>(), on<MaskEdit>(&MaskEdit::Change),
     by<MaskEdit>([](MaskEdit* m) { m->setBoundValue("x"); })},
    {"DateEdit Value by code", make<DateEdit>(), on<DateEdit>(&DateEdit::Change),
     by<DateEdit>([](DateEdit* d) { d->setValue(QDate(2024, 3, 1)); })},
    {"DateEdit bound value", make<DateEdit>(), on<DateEdit>(&DateEdit::Change),
     by<DateEdit>([](DateEdit* d) { d->setBoundValue("2024-03-01"); })},
    {"DateEdit bound value that is no date", make<DateEdit>(), on<DateEdit>(&DateEdit::Change),
     by<DateEdit>([](DateEdit* d) { d->setBoundValue("domani"); })},
    {"ComboBox Text of an entry by code", make<ComboBox>(threeEntries<ComboBox>), on<ComboBox>(&ComboBox::Change),
     by<ComboBox>([](ComboBox* c) { c->setText("due"); })},
    {"ComboBox Text of no entry by code", make<ComboBox>(threeEntries<ComboBox>), on<ComboBox>(&ComboBox::Change),
     by<ComboBox>([](ComboBox* c) { c->setText("quattro"); })},
    {"ComboBox Click from ListIndex", make<ComboBox>(threeEntries<ComboBox>), on<ComboBox>(&ComboBox::Click),
     by<ComboBox>([](ComboBox* c) { c->setListIndex(1); })},
    {"ComboBox List of the current entry", make<ComboBox>([](ComboBox* c) {
         // Done before the handler is connected, so selecting the entry is not counted. Entry 1
         // has to be the current one for setList(1, ...) to change the text the box shows.
         threeEntries(c);
         c->setListIndex(1);
     }),
     on<ComboBox>(&ComboBox::Change), by<ComboBox>([](ComboBox* c) { c->setList(1, "DUE"); })},
    {"ComboBox bound value", make<ComboBox>(threeEntries<ComboBox>), on<ComboBox>(&ComboBox::Change),
     by<ComboBox>([](ComboBox* c) { c->setBoundValue("tre"); })},
    {"DropDownList Click from Text by code", make<DropDownList>(threeEntries<DropDownList>), on<DropDownList>(&DropDownList::Click),
     by<DropDownList>([](DropDownList* d) { d->setText("due"); })},
    {"ListBox Click from ListIndex", make<ListBox>(threeItems), on<ListBox>(&ListBox::Click),
     by<ListBox>([](ListBox* l) { l->setListIndex(2); })},
    {"CheckBox Value by code", make<CheckBox>(), on<CheckBox>(&CheckBox::Click), by<CheckBox>([](CheckBox* c) { c->setValue(1); })},
    {"OptionButton Value by code", make<OptionButton>(), on<OptionButton>(&OptionButton::Click),
     by<OptionButton>([](OptionButton* o) { o->setValue(true); })},
    {"Check3D Value by code", make<Check3D>(), on<Check3D>(&Check3D::Click), by<Check3D>([](Check3D* c) { c->setValue(1); })},
    {"Option3D Value by code", make<Option3D>(), on<Option3D>(&Option3D::Click), by<Option3D>([](Option3D* o) { o->setValue(true); })},
    {"CommandButton click by code", make<CommandButton>(), on<CommandButton>(&CommandButton::Click),
     by<CommandButton>([](CommandButton* b) { b->click(); })},
};

// The parameters are the index of a row in `cases` and whether the handler destroys the whole form
// (true) or just the widget (false).
class WidgetReentry : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(WidgetReentry, AHandlerDestroysTheWidgetOrItsForm) {
    const Case& k = cases[std::get<0>(GetParam())];
    const bool wholeForm = std::get<1>(GetParam());
    Scene s;
    s.form->resize(300, 200);
    s.c = k.make(*s.form);
    s.form->show();
    s.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.form.get()));

    // QPointer clears itself when its object is destroyed, while `s.c` keeps the old address and
    // can't tell whether the widget is gone.
    const QPointer<Control> control(s.c);
    const QPointer<Form> form(s.form.get());
    int handled = 0;
    k.connect(s.c, [&] {
        ++handled;
        // Destroying the form destroys its child control as well. reset() empties the pointer, so
        // Scene::window() returns null from here on and a pending release goes elsewhere.
        if (wholeForm) s.form.reset();
        else delete s.c;
    });
    k.gesture.run(s);
    // Runs what Qt has posted for later while the scene still exists, so that a late use of the
    // destroyed widget shows up in this test.
    QApplication::processEvents();
    EXPECT_EQ(handled, 1) << k.what;
    EXPECT_TRUE(control.isNull()) << k.what;
    // Checks both directions: the form is gone when the handler destroyed it, and still alive when
    // only the widget was deleted.
    EXPECT_EQ(form.isNull(), wholeForm) << k.what;
}

// Keeps only letters and digits, since GoogleTest accepts no spaces or hyphens in a test name:
// "multi-line TextBox Change" becomes "multilineTextBoxChange". The cast is needed because isalnum
// is undefined for negative char values.
std::string caseName(int i) {
    std::string name;
    for (const char* p = cases[i].what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

// Range leaves out its end, so the indices run from 0 to the last row, and Bool doubles them. The
// first row gives "CommandButtonClick_Widget" and "CommandButtonClick_Form".
INSTANTIATE_TEST_SUITE_P(EverySource, WidgetReentry,
                         ::testing::Combine(::testing::Range(0, int(std::size(cases))), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<WidgetReentry::ParamType>& info) {
                             return caseName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Form" : "_Widget");
                         });

// A handler that fails: what the user did is told the failure in a box over the widget, and no
// exception goes back into Qt (the sanitizer build's leak check finds what Qt's frames would
// drop on the way); a call by code fails with the handler's failure, however deep in Qt the
// event was raised.
class WidgetFailure : public ::testing::TestWithParam<int> {};

// Unlike in WidgetReentry, the widget survives its handler and stays connected, so a second
// emission of the signal would be counted and fail the test.
TEST_P(WidgetFailure, AFailingHandlerIsToldOrFailsTheCall) {
    const Case& k = cases[GetParam()];
    // Declared before the scene and so destroyed after it: the guard is still in place while the
    // form is torn down.
    platform::testing::MessageBoxGuard box;
    Scene s;
    s.form->resize(300, 200);
    s.c = k.make(*s.form);
    s.form->show();
    s.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.form.get()));

    int handled = 0;
    k.connect(s.c, [&] {
        ++handled;
        throw Error(ErrInvalidCall, QStringLiteral("Il gestore non riesce"));
    });
    QString caught;
    // Wraps user gestures too: an Error that came back through Qt would be caught here and fail
    // the check that `caught` is empty.
    try {
        k.gesture.run(s);
    } catch (const Error& e) {
        caught = e.description();
    }
    // Comes before the checks, so that a box or a repeated event that arrives late is counted as
    // well.
    QApplication::processEvents();
    EXPECT_EQ(handled, 1);
    // The failure is reported one way only: a call by code throws and shows no box, a user's
    // gesture shows one box, titled with the control's name, and throws nothing.
    if (k.gesture.byCode) {
        EXPECT_EQ(caught, QStringLiteral("Il gestore non riesce"));
        EXPECT_TRUE(box->shown.isEmpty());
    } else {
        EXPECT_EQ(caught, QString());
        ASSERT_EQ(box->shown.size(), 1);
        EXPECT_EQ(box->shown[0].prompt, QStringLiteral("Il gestore non riesce"));
        EXPECT_EQ(box->shown[0].title, QStringLiteral("W"));
    }
}

INSTANTIATE_TEST_SUITE_P(EverySource, WidgetFailure, ::testing::Range(0, int(std::size(cases))),
                         [](const ::testing::TestParamInfo<int>& info) { return caseName(info.param); });

// The form's own boundaries: Load as it is shown, the default button's Enter, Unload as it is
// closed. Each failure is told; the form opens, goes on, and closes.
TEST(FormFailure, FailingHandlersOfTheFormAreToldAndTheFormGoesOn) {
    platform::testing::MessageBoxGuard box;
    Form f;
    f.setName(QStringLiteral("frmProva"));
    f.resize(300, 200);
    auto* ok = f.add<CommandButton>(QStringLiteral("cmdOk"));
    ok->setGeometry(10, 10, 80, 30);
    f.setDefaultControl(ok);
    // The inner lambda keeps only the pointer to the text, which is enough because the callers
    // pass string literals, and these live as long as the program.
    auto failing = [](const char* text) { return [text] { throw Error(ErrInvalidCall, QString::fromLatin1(text)); }; };
    QObject::connect(&f, &Form::Load, &f, failing("Load non riesce"));
    QObject::connect(ok, &CommandButton::Click, &f, failing("Click non riesce"));
    QObject::connect(&f, &Form::Unload, &f, failing("Unload non riesce"));

    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // `shown` is never emptied, so the counts add up through the test: Load is box 0, Click box 1
    // and Unload box 2.
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].prompt, QStringLiteral("Load non riesce"));
    EXPECT_EQ(box->shown[0].title, QStringLiteral("frmProva"));

    // No control is given the focus by the test: Enter goes to the form's window and has to reach
    // cmdOk as the default control.
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    ASSERT_EQ(box->shown.size(), 2);
    EXPECT_EQ(box->shown[1].prompt, QStringLiteral("Click non riesce"));
    // The title names the control that raised the event, not the form, although the form is the
    // context of the connection.
    EXPECT_EQ(box->shown[1].title, QStringLiteral("cmdOk"));

    // A failing Unload does not keep the form open: close() still returns true and the form is
    // hidden.
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(box->shown.size(), 3);
    EXPECT_EQ(box->shown[2].prompt, QStringLiteral("Unload non riesce"));
}

}  // namespace
