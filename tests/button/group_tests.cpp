// Toggle groups: radio behaviour, the default and second default, exclusivity of the default
// flags, names compared exactly, and restored forms with doubled defaults.
#include "button_fixture.h"

#include "platform/host/form_file.h"
#include "platform/widgets/widgets.h"
#include "platform/host/property_bag.h"

#include <gtest/gtest.h>

using namespace buttontest;

namespace {

class ButtonGroup : public ::testing::Test {
protected:
    void SetUp() override {
        a = f.add(QStringLiteral("A"), 7, 0, 0);
        bb = f.add(QStringLiteral("B"), 7, 70, 0);
        c = f.add(QStringLiteral("C"), 7, 140, 0);
        for (axButton* x : {a, bb, c}) x->setButtonGroup(QStringLiteral("G"));
        ASSERT_TRUE(f.show());
    }
    QString values() const {
        QString s;
        for (axButton* x : {a, bb, c}) s += x->Value() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    FormFixture f;
    axButton *a = nullptr, *bb = nullptr, *c = nullptr;
};

TEST_F(ButtonGroup, DefaultComesDownWhenTheGroupEmpties) {
    bb->setButtonGroupDefault(true);   // no member down: the new default goes down at once
    EXPECT_EQ(values(), QStringLiteral("010"));
    click(a, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("100"));
    click(a, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("010"));

    // The default alone cannot be released by a click; its Click sees it down.
    bool seen = false;
    QObject::connect(bb, &axButton::Click, bb, [&] { seen = bb->Value(); });
    click(bb, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("010"));
    EXPECT_TRUE(seen);
}

TEST_F(ButtonGroup, SecondDefaultTakesOverFromTheDefault) {
    bb->setButtonGroupDefault(true);
    c->setButtonGroupDefault2(true);
    EXPECT_EQ(values(), QStringLiteral("010"));
    click(bb, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("001"));
    // The second default released: the default comes back.
    click(c, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("010"));
}

TEST_F(ButtonGroup, DefaultFlagsAreExclusiveOnToggles) {
    a->setButtonGroupDefault(true);
    bb->setButtonGroupDefault(true);
    EXPECT_FALSE(a->ButtonGroupDefault());
    EXPECT_TRUE(bb->ButtonGroupDefault());
    a->setButtonGroupDefault2(true);
    c->setButtonGroupDefault2(true);
    EXPECT_FALSE(a->ButtonGroupDefault2());
    EXPECT_TRUE(c->ButtonGroupDefault2());
}

TEST_F(ButtonGroup, NamesCompareExactly) {
    c->setButtonGroup(QStringLiteral("g"));
    click(a, {5, 5});
    click(c, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("101"));
    click(bb, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("011"));
}

TEST_F(ButtonGroup, WithoutGroupOrDefault) {
    // No default: every member may be up.
    click(a, {5, 5});
    click(a, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("000"));
    // An ungrouped toggle flips freely and touches nobody.
    click(bb, {5, 5});
    auto* lone = f.add(QStringLiteral("lone"), 7, 0, 50);
    lone->show();
    click(lone, {5, 5});
    EXPECT_TRUE(lone->Value());
    EXPECT_EQ(values(), QStringLiteral("010"));
}

TEST_F(ButtonGroup, SettersOnPushButtonsOnlyStore) {
    a->setButtonGroupDefault(true);   // A down
    auto* push = f.add(QStringLiteral("push"), 0, 0, 50);
    push->setButtonGroup(QStringLiteral("G"));
    const int draws = push->drawCount();
    int notified = 0;
    QObject::connect(push, &axButton::propertyChanged, push, [&] { ++notified; });
    push->setValue(true);
    push->setButtonGroupDefault(true);
    EXPECT_TRUE(push->Value());
    EXPECT_EQ(values(), QStringLiteral("100"));
    EXPECT_TRUE(a->ButtonGroupDefault());
    EXPECT_EQ(push->drawCount(), draws);
    EXPECT_EQ(notified, 2);

    // Setting a value to what it is notifies and does nothing else.
    const int aDraws = a->drawCount();
    notified = 0;
    QObject::connect(a, &axButton::propertyChanged, a, [&] { ++notified; });
    a->setValue(true);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(a->drawCount(), aDraws);
}

TEST_F(ButtonGroup, ChangingGroupName) {
    c->setButtonGroup(QStringLiteral("H"));
    auto* d = f.add(QStringLiteral("D"), 7, 0, 50);
    d->setButtonGroup(QStringLiteral("H"));
    d->setButtonGroupDefault(true);
    EXPECT_TRUE(d->Value());
    click(a, {5, 5});
    EXPECT_EQ(values(), QStringLiteral("100"));
    // A down toggle joining H releases D.
    a->setButtonGroup(QStringLiteral("H"));
    EXPECT_FALSE(d->Value());
    EXPECT_TRUE(a->Value());

    // An up toggle joining a group with a default and nobody down brings the default down.
    platform::PropertyBag bag;
    bag.setRaw(QStringLiteral("Style"), 7);
    bag.setRaw(QStringLiteral("ButtonGroup"), QStringLiteral("K"));
    bag.setRaw(QStringLiteral("ButtonGroupDefault"), true);
    auto* e = f.form->add<axButton>(QStringLiteral("E"));
    e->restore(&bag);
    EXPECT_FALSE(e->Value());   // restoring enforces nothing
    bb->setButtonGroup(QStringLiteral("K"));
    EXPECT_FALSE(bb->Value());
    EXPECT_TRUE(e->Value());
}

TEST(ButtonGroupRestore, LaterOfTwoRestoredDefaultsWins) {
    FormFixture f;
    platform::PropertyBag bag;
    bag.setRaw(QStringLiteral("Style"), 7);
    bag.setRaw(QStringLiteral("ButtonGroup"), QStringLiteral("G"));
    bag.setRaw(QStringLiteral("ButtonGroupDefault"), true);
    axButton* x[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = f.form->add<axButton>(QStringLiteral("x%1").arg(i));
        x[i]->setGeometry(70 * i, 0, 60, 30);
    }
    x[0]->restore(&bag);
    x[1]->restore(&bag);
    platform::PropertyBag plain;
    plain.setRaw(QStringLiteral("Style"), 7);
    plain.setRaw(QStringLiteral("ButtonGroup"), QStringLiteral("G"));
    x[2]->restore(&plain);
    ASSERT_TRUE(f.show());
    EXPECT_TRUE(x[0]->ButtonGroupDefault());   // restoring enforces nothing
    EXPECT_TRUE(x[1]->ButtonGroupDefault());
    click(x[2], {5, 5});
    click(x[2], {5, 5});
    EXPECT_FALSE(x[0]->Value());
    EXPECT_TRUE(x[1]->Value());
    EXPECT_FALSE(x[2]->Value());
}

}  // namespace

namespace {

TEST(ButtonGallery, LoadsAndItsGroupWorks) {
    button::registerButtonClasses();
    platform::registerWidgetClasses();   // the gallery's labels
    const QString dir = qEnvironmentVariable("TAVRION_SOURCE_DIR");
    ASSERT_FALSE(dir.isEmpty());
    std::unique_ptr<platform::Form> form = platform::loadForm(dir + QStringLiteral("/examples/buttons/buttons.form"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* left = qobject_cast<axButton*>(form->controls().find(QStringLiteral("udLeft")));
    auto* center = qobject_cast<axButton*>(form->controls().find(QStringLiteral("udCenter")));
    ASSERT_TRUE(left && center);
    ASSERT_TRUE(left->Picture() && left->Picture()->Type() == 1);
    click(left, {5, 5});
    EXPECT_TRUE(left->Value());
    click(left, {5, 5});
    EXPECT_FALSE(left->Value());
    EXPECT_TRUE(center->Value());   // the default comes down
    click(center, {5, 5});
    EXPECT_TRUE(left->Value());     // the second default takes over from the default
}

}  // namespace
