#pragma once
// A shown form with the widget classes registered, for tests that type and click.
#include "platform/host/form.h"
#include "platform/widgets/widgets.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::registerWidgetClasses();
        form = std::make_unique<platform::Form>();
        form->resize(600, 400);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    std::unique_ptr<platform::Form> form;
};
