// A handler may destroy the button that raised its event, or the button's form: the button
// returns at once and touches nothing of itself. Every event source is driven the way the
// window system drives it (through the window, so Qt's own dispatch runs too); the sanitizer
// build turns any use of the destroyed button into a failure.
#include "button_fixture.h"

#include "platform/host/error.h"
#include "platform/host/test_services.h"

#include <QPointer>
#include <QWindow>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>

using namespace buttontest;

namespace {

struct Scene {
    platform::testing::TimerGuard timers;
    platform::testing::PointerGuard pointer;
    FormFixture f;
    axButton* b = nullptr;
    axButton* partner = nullptr;   // another toggle of b's group, down
    std::unique_ptr<QWidget> elsewhere;

    QWindow* window() const { return f.form ? f.form->windowHandle() : nullptr; }
    QPoint at(int x, int y) const { return b->mapTo(f.form.get(), QPoint(x, y)); }
    // Each step goes through the window only while the form still exists.
    void press(QPoint p) { if (QWindow* w = window()) QTest::mousePress(w, Qt::LeftButton, {}, p); }
    void release(QPoint p) {
        if (QWindow* w = window()) {
            QTest::mouseRelease(w, Qt::LeftButton, {}, p);
            return;
        }
        // The form went away during the press: the finger comes up over another window.
        elsewhere = std::make_unique<QWidget>();
        elsewhere->resize(300, 200);
        elsewhere->show();
        if (QTest::qWaitForWindowExposed(elsewhere.get()))
            QTest::mouseRelease(elsewhere->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    void click(int x, int y) {
        const QPoint p = at(x, y);
        press(p);
        release(p);
    }
    // Qt drops a move to where the pointer already is: each move comes from a point beside it.
    void move(int x, int y) {
        const QPoint p = at(x, y);
        for (QPoint step : {p + QPoint(0, 1), p})
            if (QWindow* w = window()) QTest::mouseMove(w, step);
    }
    void hover() {
        pointer->over.insert(b);
        move(5, 5);
    }
    void type(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        b->setFocus();
        QTest::keyClick(window(), k, m);
    }
};

using Connect = std::function<void(Scene&, const std::function<void()>&)>;

template <class Signal>
Connect on(Signal signal) {
    return [signal](Scene& s, const std::function<void()>& kill) { QObject::connect(s.b, signal, s.b, kill); };
}

// Who raised the event: the user through the window, code (a setter), or the test's own timers.
enum Raised { ByUser, ByCode, ByTestTimer };

struct Case {
    const char* what;
    Connect connect;
    std::function<void(Scene&)> gesture;
    std::function<void(Scene&)> setup = [](Scene&) {};
    Raised raised = ByUser;
};

const Case cases[] = {
    {"MouseDown", on(&axButton::MouseDown), [](Scene& s) { s.click(5, 5); }},
    {"MouseUp", on(&axButton::MouseUp), [](Scene& s) { s.click(5, 5); }},
    {"Click from the mouse", on(&axButton::Click), [](Scene& s) { s.click(5, 5); }},
    {"DropDownClick", on(&axButton::DropDownClick), [](Scene& s) { s.click(55, 5); },
     [](Scene& s) { s.b->setDropDown(true); }},
    {"Click of a toggle", on(&axButton::Click), [](Scene& s) { s.click(5, 5); }, [](Scene& s) { s.b->setStyle(7); }},
    {"DblClick", on(&axButton::DblClick),
     [](Scene& s) { if (QWindow* w = s.window()) QTest::mouseDClick(w, Qt::LeftButton, {}, s.at(5, 5)); }},
    {"MouseEnter", on(&axButton::MouseEnter), [](Scene& s) { s.hover(); }},
    {"MouseMove", on(&axButton::MouseMove), [](Scene& s) { s.hover(); }},
    {"MouseExit from a move", on(&axButton::MouseExit),
     [](Scene& s) {
         s.hover();
         s.pointer->over.clear();
         s.move(6, 6);
     }},
    {"MouseExit from the hover timer", on(&axButton::MouseExit),
     [](Scene& s) {
         s.hover();
         s.pointer->over.clear();
         s.timers->advance(50);
     },
     [](Scene&) {}, ByTestTimer},
    {"KeyDown", on(&axButton::KeyDown), [](Scene& s) { s.type(Qt::Key_Space); }},
    {"KeyPress", on(&axButton::KeyPress), [](Scene& s) { s.type(Qt::Key_Space); }},
    {"Click from the space bar", on(&axButton::Click), [](Scene& s) { s.type(Qt::Key_Space); }},
    {"KeyUp", on(&axButton::KeyUp), [](Scene& s) { s.type(Qt::Key_Space); }},
    {"Click from the access key", on(&axButton::Click), [](Scene& s) { s.type(Qt::Key_S, Qt::AltModifier); },
     [](Scene& s) { s.b->setCaption(QStringLiteral("&Save")); }},
    {"Click from Enter on the default", on(&axButton::Click), [](Scene& s) { s.type(Qt::Key_Return); },
     [](Scene& s) { s.f.form->setDefaultControl(s.b); }},
    {"a group partner's notification while a click releases it",
     [](Scene& s, const std::function<void()>& kill) { QObject::connect(s.partner, &axButton::propertyChanged, s.b, kill); },
     [](Scene& s) { s.click(5, 5); },
     [](Scene& s) {
         s.partner = s.f.add(QStringLiteral("partner"), 7, 100, 10);
         s.b->setStyle(7);
         for (axButton* x : {s.b, s.partner}) x->setButtonGroup(QStringLiteral("G"));
         s.partner->setValue(true);
     }},
    {"the container's notification of a setter", on(&axButton::propertyChanged),
     [](Scene& s) { s.b->setCaption(QStringLiteral("&Altro")); }, [](Scene&) {}, ByCode},
};

class ButtonReentry : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(ButtonReentry, AHandlerDestroysTheButtonOrItsForm) {
    const Case& c = cases[std::get<0>(GetParam())];
    const bool wholeForm = std::get<1>(GetParam());
    Scene s;
    s.b = s.f.add(QStringLiteral("b"), 0, 10, 10, 60, 30);
    c.setup(s);
    ASSERT_TRUE(s.f.show());
    s.f.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.f.form.get()));

    const QPointer<axButton> button(s.b);
    const QPointer<platform::Form> form(s.f.form.get());
    int handled = 0;
    c.connect(s, [&] {
        ++handled;
        if (wholeForm) s.f.form.reset();
        else delete s.b;
    });
    c.gesture(s);
    EXPECT_EQ(handled, 1) << c.what;
    EXPECT_TRUE(button.isNull()) << c.what;
    EXPECT_EQ(form.isNull(), wholeForm) << c.what;
    // The buttons' hover timers went with them, and nothing is left to tick into them.
    if (wholeForm) {
        EXPECT_TRUE(s.timers->live.isEmpty()) << c.what;
    }
    s.timers->advance(200);
    QApplication::processEvents();
}

std::string caseName(int i) {
    std::string name;
    for (const char* p = cases[i].what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EverySource, ButtonReentry,
                         ::testing::Combine(::testing::Range(0, int(std::size(cases))), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ButtonReentry::ParamType>& info) {
                             return caseName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Form" : "_Button");
                         });

// A handler that fails: what the user did is told in a box over the button, and nothing goes
// back into Qt; a setter called by code fails with the handler's failure. (The test's timers
// call the button from the test itself, with no Qt in between, so they are left out.)
class ButtonFailure : public ::testing::TestWithParam<int> {};

TEST_P(ButtonFailure, AFailingHandlerIsToldOrFailsTheCall) {
    const Case& c = cases[GetParam()];
    platform::testing::MessageBoxGuard box;
    Scene s;
    s.b = s.f.add(QStringLiteral("b"), 0, 10, 10, 60, 30);
    c.setup(s);
    ASSERT_TRUE(s.f.show());
    s.f.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.f.form.get()));
    int handled = 0;
    c.connect(s, [&] {
        if (handled++ == 0) throw platform::Error(platform::ErrInvalidCall, QStringLiteral("Il gestore non riesce"));
    });
    QString caught;
    try {
        c.gesture(s);
    } catch (const platform::Error& e) {
        caught = e.description();
    }
    EXPECT_GE(handled, 1);
    if (c.raised == ByCode) {
        EXPECT_EQ(caught, QStringLiteral("Il gestore non riesce"));
        EXPECT_TRUE(box->shown.isEmpty());
    } else {
        EXPECT_EQ(caught, QString());
        ASSERT_EQ(box->shown.size(), 1);
        EXPECT_EQ(box->shown[0].prompt, QStringLiteral("Il gestore non riesce"));
        EXPECT_EQ(box->shown[0].title, QStringLiteral("b"));
    }
}

std::vector<int> throughQt() {
    std::vector<int> out;
    for (int i = 0; i < int(std::size(cases)); ++i)
        if (cases[i].raised != ByTestTimer) out.push_back(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EverySource, ButtonFailure, ::testing::ValuesIn(throughQt()),
                         [](const ::testing::TestParamInfo<int>& info) { return caseName(info.param); });

}  // namespace
