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
    // Places a control on the shown form and shows it (Qt leaves children added later hidden).
    template <class T>
    T* place(const QString& name, QWidget* container = nullptr) {
        T* c = form->add<T>(name, -1, container);
        c->show();
        return c;
    }
    std::unique_ptr<platform::Form> form;
};
