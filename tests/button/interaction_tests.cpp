// Input: mouse gestures and their event orders, the drop-down thresholds, the space bar,
// access keys, focus, ambient changes and hover tracking.
#include "button_fixture.h"

#include "platform/host/test_services.h"

#include <gtest/gtest.h>
#include <type_traits>

using namespace buttontest;

namespace {

class ButtonInput : public ::testing::Test {
protected:
    void SetUp() override {
        b = f.add(QStringLiteral("b"), 0, 10, 10, 60, 30);
        ASSERT_TRUE(f.show());
        log.attach(b);
    }
    FormFixture f;
    axButton* b = nullptr;
    EventLog log;
};

TEST_F(ButtonInput, ClicksOnTheMainPart) {
    click(b, {5, 5});
    EXPECT_EQ(log.take(), (QStringList{"MouseDown(1)", "MouseUp(1)", "Click"}));
    // Any mouse button clicks.
    click(b, {5, 5}, Qt::RightButton);
    EXPECT_EQ(log.take(), (QStringList{"MouseDown(2)", "MouseUp(2)", "Click"}));
    EXPECT_EQ(b->state().PressedPart, -1);
    EXPECT_FALSE(b->state().MouseIsDown);
}

TEST_F(ButtonInput, PushedFlagFollowsTheHeldPointer) {
    press(b, {5, 5});
    EXPECT_TRUE(b->state().ButtonPushed);
    EXPECT_TRUE(b->state().MouseIsDown);
    moveHeld(b, {70, 5});
    EXPECT_FALSE(b->state().ButtonPushed);
    moveHeld(b, {59, 29});
    EXPECT_TRUE(b->state().ButtonPushed);
    // A move with another button held as well leaves the flag alone.
    moveHeld(b, {-1, 5}, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(b->state().ButtonPushed);
    release(b, {59, 29});
    EXPECT_TRUE(log.take().endsWith(QStringLiteral("Click")));

    press(b, {5, 5});
    moveHeld(b, {60, 5});   // x = width is outside
    release(b, {60, 5});
    EXPECT_EQ(log.take(), (QStringList{"MouseDown(1)", "MouseMove", "MouseUp(1)"}));

    // No press began here (the second press of a double click): a held move sets the
    // drop-down part's flag, never the main part's.
    mouse(b, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(b->state().PressedPart, -1);
    moveHeld(b, {6, 5});
    EXPECT_TRUE(b->state().DropDownPushed);
    EXPECT_FALSE(b->state().ButtonPushed);
    release(b, {6, 5});
    EXPECT_FALSE(b->state().DropDownPushed);
    EXPECT_EQ(log.take(), (QStringList{"DblClick", "MouseMove", "MouseUp(1)"}));
}

TEST_F(ButtonInput, DropDownThresholds) {
    b->setDropDown(true);
    // press x, release x -> events after MouseDown, MouseUp
    struct Case { double pressX, releaseX; QStringList tail; };
    const Case cases[] = {
        {55, 55, {"DropDownClick"}},   // width - 5 on both
        {49, 49, {"Click"}},           // width - 11 is still the main part
        {50, 50, {}},                  // width - 10 presses the drop-down part, releases count for neither
        {51, 51, {"DropDownClick"}},
        {5, 55, {}},                   // main part pressed, released on the drop-down part
        {55, 5, {}},                   // drop-down pressed, released on the main part
        {55, 70, {}},                  // released outside
    };
    for (const Case& c : cases) {
        press(b, {c.pressX, 5});
        release(b, {c.releaseX, 5});
        QStringList expected{"MouseDown(1)", "MouseUp(1)"};
        expected += c.tail;
        EXPECT_EQ(log.take(), expected) << c.pressX << " -> " << c.releaseX;
    }
    // Which part a press pushes.
    press(b, {50, 5});
    EXPECT_TRUE(b->state().DropDownPushed);
    EXPECT_FALSE(b->state().ButtonPushed);
    EXPECT_EQ(b->state().PressedPart, 1);
    moveHeld(b, {50, 40});
    EXPECT_FALSE(b->state().DropDownPushed);
    release(b, {50, 40});
    EXPECT_EQ(b->state().PressedPart, -1);
}

TEST_F(ButtonInput, HandlersGetTheArgumentsByReference) {
    static_assert(std::is_same_v<decltype(&axButton::MouseUp), void (axButton::*)(qint16&, qint16&, float&, float&)>);
    static_assert(std::is_same_v<decltype(&axButton::KeyDown), void (axButton::*)(qint16&, qint16&)>);
    static_assert(std::is_same_v<decltype(&axButton::KeyPress), void (axButton::*)(qint16&)>);
    // The release is judged at the point the MouseUp handler leaves in x.
    float moveTo = 0;
    QObject::connect(b, &axButton::MouseUp, b, [&](qint16&, qint16&, float& x, float&) { x = moveTo; });
    b->setDropDown(true);
    struct Case { double pressX, releaseX; float handlerX; QStringList tail; };
    const Case cases[] = {
        {5, 5, 70, {}},                     // moved outside: no Click
        {5, 5, 50, {}},                     // moved onto the drop-down strip: no Click
        {55, 5, 55, {"DropDownClick"}},     // released on the main part, moved back onto the strip
        {5, 70, 5, {"Click"}},              // released outside, moved back inside
    };
    for (const Case& c : cases) {
        moveTo = c.handlerX;
        press(b, {c.pressX, 5});
        release(b, {c.releaseX, 5});
        QStringList expected{"MouseDown(1)", "MouseUp(1)"};
        expected += c.tail;
        EXPECT_EQ(log.take(), expected) << c.pressX << " -> " << c.releaseX << " moved to " << c.handlerX;
    }
}

TEST_F(ButtonInput, NonClickingStylesAndToggles) {
    for (int style : {2, 3, 4, 5}) {
        b->setStyle(style);
        click(b, {5, 5});
        EXPECT_EQ(log.take(), (QStringList{"MouseDown(1)", "MouseUp(1)"})) << style;
        key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
        key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_EQ(log.take(), (QStringList{"KeyDown(32)", "KeyPress(32)", "KeyUp(32)"})) << style;
    }
    b->setStyle(7);
    bool valueSeenByClick = false;
    QObject::connect(b, &axButton::Click, b, [&] { valueSeenByClick = b->Value(); });
    click(b, {5, 5});
    EXPECT_TRUE(b->Value());
    EXPECT_TRUE(valueSeenByClick);
    EXPECT_EQ(log.take(), (QStringList{"MouseDown(1)", "MouseUp(1)", "Click"}));
    // Released outside: flips without a click.
    press(b, {5, 5});
    release(b, {5, 50});
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(log.take(), (QStringList{"MouseDown(1)", "MouseUp(1)"}));
    // The space bar clicks a toggle without flipping it.
    key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(log.take(), (QStringList{"KeyDown(32)", "KeyPress(32)", "Click", "KeyUp(32)"}));
    // A release without a press (the second half of a double click) flips again, no click.
    mouse(b, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    release(b, {5, 5});
    EXPECT_TRUE(b->Value());
    EXPECT_EQ(log.take(), (QStringList{"DblClick", "MouseUp(1)"}));
}

TEST_F(ButtonInput, SpaceBarOnAPushButton) {
    key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(b->state().ButtonPushed);
    EXPECT_EQ(b->state().PressedPart, 0);
    key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(b->state().ButtonPushed);
    EXPECT_EQ(b->state().PressedPart, -1);
    EXPECT_EQ(log.take(), (QStringList{"KeyDown(32)", "KeyPress(32)", "Click", "KeyUp(32)"}));
    key(b, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
    key(b, QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(log.take(), (QStringList{"KeyDown(65)", "KeyPress(97)", "KeyUp(65)"}));
}

TEST_F(ButtonInput, KeysCarryTheirOwnCodes) {
    auto send = [&](QEvent::Type type, int qtKey, Qt::KeyboardModifiers m, const QString& text) {
        QKeyEvent e(type, qtKey, m, text);
        QApplication::sendEvent(b, &e);
    };
    // Punctuation has codes of its own, not those of the navigation keys its characters equal.
    struct Case { int key; Qt::KeyboardModifiers mods; const char* text; QStringList events; };
    const Case cases[] = {
        {Qt::Key_Apostrophe, Qt::NoModifier, "'", {"KeyDown(222)", "KeyPress(39)", "KeyUp(222)"}},
        {Qt::Key_Period, Qt::NoModifier, ".", {"KeyDown(190)", "KeyPress(46)", "KeyUp(190)"}},
        {Qt::Key_ParenLeft, Qt::ShiftModifier, "(", {"KeyDown(57)", "KeyPress(40)", "KeyUp(57)"}},
        {Qt::Key_Delete, Qt::NoModifier, "", {"KeyDown(46)", "KeyUp(46)"}},
        // Ctrl+letter types its control character.
        {Qt::Key_C, Qt::ControlModifier, "\x03", {"KeyDown(67)", "KeyPress(3)", "KeyUp(67)"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        send(QEvent::KeyPress, c.key, c.mods, text);
        send(QEvent::KeyRelease, c.key, c.mods, text);
        EXPECT_EQ(log.take(), c.events) << "key 0x" << std::hex << c.key;
    }
}

TEST_F(ButtonInput, BackAndForwardButtonsPressNothing) {
    for (Qt::MouseButton other : {Qt::BackButton, Qt::ForwardButton}) {
        click(b, {5, 5}, other);
        mouse(b, QEvent::MouseButtonDblClick, {5, 5}, other, other);
        release(b, {5, 5}, other);
    }
    EXPECT_EQ(log.take(), QStringList{});
    EXPECT_EQ(b->state().PressedPart, -1);
    EXPECT_FALSE(b->state().ButtonPushed);
    click(b, {5, 5}, Qt::MiddleButton);
    EXPECT_EQ(log.take(), (QStringList{"MouseDown(4)", "MouseUp(4)", "Click"}));
}

TEST_F(ButtonInput, EnterAndEscReachTheDefaultAndCancelButtonsWhateverHasTheFocus) {
    auto* ok = f.add(QStringLiteral("ok"), 6, 100, 10);
    auto* cancel = f.add(QStringLiteral("cancel"), 6, 170, 10);
    ok->show();
    cancel->show();
    EventLog others;
    others.attach(ok, QStringLiteral("ok."));
    others.attach(cancel, QStringLiteral("cancel."));
    f.form->setDefaultControl(ok);
    f.form->setCancelControl(cancel);
    f.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
    auto type = [&](Qt::Key k) { QTest::keyClick(f.form->windowHandle(), k); };

    // The focused button hears neither the press nor the release.
    b->setFocus();
    type(Qt::Key_Return);
    type(Qt::Key_Escape);
    EXPECT_EQ(log.take(), QStringList{});
    EXPECT_EQ(others.take(), (QStringList{"ok.Click", "cancel.Click"}));
    // The default button with the focus presses once.
    ok->setFocus();
    type(Qt::Key_Enter);
    EXPECT_EQ(others.take(), (QStringList{"ok.Click"}));

    // Without a default, Enter is the focused button's own key.
    f.form->setDefaultControl(nullptr);
    b->setFocus();
    type(Qt::Key_Return);
    EXPECT_EQ(log.take(), (QStringList{"KeyDown(13)", "KeyPress(13)", "KeyUp(13)"}));
    EXPECT_EQ(others.take(), QStringList{});
}

TEST_F(ButtonInput, AccessKeyThroughTheForm) {
    b->setCaption(QStringLiteral("&Save"));
    b->setStyle(7);
    f.form->activateWindow();
    QTest::keyClick(f.form.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(log.take(), (QStringList{"Click"}));
    EXPECT_FALSE(b->Value());
    b->setStyle(3);
    QTest::keyClick(f.form.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(log.take(), QStringList{});
}

TEST_F(ButtonInput, FocusAndAmbientChangesRedraw) {
    b->setStyle(6);
    int draws = b->drawCount();
    b->AmbientChanged(QStringLiteral("Font"));
    b->AmbientChanged(QStringLiteral("displayasdefault"));
    EXPECT_EQ(b->drawCount(), draws);
    f.form->setDefaultControl(b);
    EXPECT_EQ(b->drawCount(), draws + 1);

    f.form->activateWindow();
    b->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(b->state().HasFocus);
    b->clearFocus();
    EXPECT_FALSE(b->state().HasFocus);
}

TEST(ButtonHover, EnterAndLeaveWithAPolledPointer) {
    platform::testing::TimerGuard timers;
    platform::testing::PointerGuard pointer;
    FormFixture f;
    auto* b = f.add(QStringLiteral("b"), 0, 10, 10, 60, 30);
    auto* other = f.add(QStringLiteral("other"), 0, 100, 10, 60, 30);
    ASSERT_TRUE(f.show());
    EventLog log;
    log.attach(b);

    pointer->over.insert(b);
    moveHeld(b, {5, 5}, Qt::NoButton);
    EXPECT_EQ(log.take(), (QStringList{"MouseEnter", "MouseMove"}));
    EXPECT_TRUE(b->state().MouseOver);
    EXPECT_TRUE(b->hoverTimerRunning());
    EXPECT_EQ(timers->live.size(), 1);
    EXPECT_EQ(timers->live.first().interval, 50);

    timers->advance(200);   // still over: nothing happens
    EXPECT_EQ(log.take(), QStringList{});

    // The pointer leaves for another window without the button seeing a move.
    pointer->over = {other};
    timers->advance(50);
    EXPECT_EQ(log.take(), (QStringList{"MouseExit"}));
    EXPECT_FALSE(b->state().MouseOver);
    EXPECT_FALSE(b->hoverTimerRunning());
    EXPECT_TRUE(timers->live.isEmpty());

    // Leaving during a held press: the move finds the pointer gone.
    pointer->over = {b};
    moveHeld(b, {5, 5}, Qt::NoButton);
    press(b, {5, 5});
    log.take();
    pointer->over.clear();
    moveHeld(b, {80, 5});
    release(b, {80, 5});
    EXPECT_EQ(log.take(), (QStringList{"MouseExit", "MouseMove", "MouseUp(1)"}));
    EXPECT_TRUE(timers->live.isEmpty());
}

TEST(ButtonHover, DestroyedWhileHoveredStopsItsTimer) {
    platform::testing::TimerGuard timers;
    platform::testing::PointerGuard pointer;
    FormFixture f;
    auto* b = f.add(QStringLiteral("b"));
    ASSERT_TRUE(f.show());
    pointer->over.insert(b);
    moveHeld(b, {5, 5}, Qt::NoButton);
    ASSERT_EQ(timers->live.size(), 1);
    delete b;
    EXPECT_TRUE(timers->live.isEmpty());
}

}  // namespace
