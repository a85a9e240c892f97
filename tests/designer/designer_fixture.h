#pragma once
// A designer window over a copy of an example form, shown offscreen, with the message box
// service scripted; and the mouse and keyboard as a developer uses them on it.
#include "apps/tavrion/designer/design_surface.h"
#include "apps/tavrion/designer/designer_window.h"
#include "apps/tavrion/designer/form_designer.h"
#include "apps/tavrion/designer/property_grid.h"
#include "button/ax_button.h"
#include "common/examples.h"
#include "navigator/navrel.h"
#include "platform/data/data_control.h"
#include "platform/host/control.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace designer_testing {

inline void registerAll() {
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    support::registerSupportClasses();
    button::registerButtonClasses();
    navigator::registerNavigatorClasses();
}

struct DesignerFixture : ::testing::Test {
    // Opens a copy of an example form in the designer.
    void open(const QString& example, const QString& file) {
        registerAll();
        const QString folder = tavtest::copyExample(dir, example);
        ASSERT_FALSE(folder.isEmpty());
        path = QDir(folder).filePath(file);
        window = std::make_unique<designer::DesignerWindow>(path);
        show();
    }
    // Opens a form made in code (saved next to the copies when asked).
    void open(std::unique_ptr<platform::Form> form) {
        registerAll();
        path = dir.filePath(QStringLiteral("code.form"));
        window = std::make_unique<designer::DesignerWindow>(std::move(form), path);
        show();
    }
    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        d = window->designer();
        surface = window->surface();
        layer = surface->layer();
    }
    void TearDown() override {
        // Closing asks nothing of a test: the designer is destroyed, changed or not.
        window.reset();
    }

    platform::Control* control(const char* name) const {
        return d->form()->controls().find(QString::fromLatin1(name));
    }
    // A point of a control, on the layer that takes the mouse, `at` from its top left corner.
    QPoint on(const platform::Control* c, QPoint at = QPoint(4, 4)) const { return surface->rectOf(c).topLeft() + at; }
    QPoint centre(const platform::Control* c) const { return surface->rectOf(c).center(); }

    void click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::mouseClick(layer, Qt::LeftButton, m, p); }
    // Press, move in steps, release: a drag as the mouse makes it.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mousePress(layer, Qt::LeftButton, m, from);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i) QTest::mouseMove(layer, from + step * i);
        QTest::mouseMove(layer, to);
        QTest::mouseRelease(layer, Qt::LeftButton, m, to);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(layer, k, m); }
    // Ends an editor of the grid with Enter, as the developer does; the grid commits when the
    // event loop next runs.
    static void enter(QWidget* editor) {
        QTest::keyClick(editor->focusProxy() ? editor->focusProxy() : editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static QRect twips(const platform::Control* c) { return designer::FormDesigner::twipsOf(c); }

    platform::testing::MessageBoxGuard boxes;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<designer::DesignerWindow> window;
    designer::FormDesigner* d = nullptr;
    designer::DesignSurface* surface = nullptr;
    QWidget* layer = nullptr;
};

}  // namespace designer_testing
