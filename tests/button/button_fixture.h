/*
 * Puts buttons on a form, feeds them synthetic mouse and key events, and records the signals they
 * raise as text. A test adds buttons through the fixture, attaches a log, shows the form if it
 * needs a real window, sends input with the free functions and compares what the log hands over.
 * Input is delivered synchronously, so the log can be read as soon as a call returns.
 */
#pragma once
// Buttons on a real form, real input events, and a log of the events a button raises.
#include "button/ax_button.h"

#include "platform/host/form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <memory>
#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Found by the test library through its overload lookup; a list prints as {"a, b"} would without
// the quotes, that is {a, b}.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}'; }

namespace buttontest {

using button::axButton;

// Records every event of a button as "Name" or "Name(args)".
struct EventLog {
    QStringList events;
    // The handlers keep a pointer to this log, so it must stay in place for as long as the button
    // can raise events. A prefix tells several buttons in one log apart. Arguments that come by
    // reference are only read, so logging does not change what the button gets back.
    void attach(axButton* b, const QString& prefix = QString()) {
        auto add = [this, prefix](const QString& s) { events << prefix + s; };
        QObject::connect(b, &axButton::MouseEnter, b, [add] { add(QStringLiteral("MouseEnter")); });
        QObject::connect(b, &axButton::MouseExit, b, [add] { add(QStringLiteral("MouseExit")); });
        QObject::connect(b, &axButton::DropDownClick, b, [add] { add(QStringLiteral("DropDownClick")); });
        QObject::connect(b, &axButton::Click, b, [add] { add(QStringLiteral("Click")); });
        QObject::connect(b, &axButton::DblClick, b, [add] { add(QStringLiteral("DblClick")); });
        QObject::connect(b, &axButton::KeyDown, b, [add](qint16& k, qint16&) { add(QStringLiteral("KeyDown(%1)").arg(k)); });
        QObject::connect(b, &axButton::KeyPress, b, [add](qint16& k) { add(QStringLiteral("KeyPress(%1)").arg(k)); });
        QObject::connect(b, &axButton::KeyUp, b, [add](qint16& k, qint16&) { add(QStringLiteral("KeyUp(%1)").arg(k)); });
        QObject::connect(b, &axButton::MouseDown, b, [add](qint16& bt, qint16&, float&, float&) { add(QStringLiteral("MouseDown(%1)").arg(bt)); });
        QObject::connect(b, &axButton::MouseMove, b, [add](qint16&, qint16&, float&, float&) { add(QStringLiteral("MouseMove")); });
        QObject::connect(b, &axButton::MouseUp, b, [add](qint16& bt, qint16&, float&, float&) { add(QStringLiteral("MouseUp(%1)").arg(bt)); });
    }
    // Hands over the events and empties the log, so each comparison covers only what happened
    // since the last one.
    QStringList take() {
        QStringList out = events;
        events.clear();
        return out;
    }
};

// A shown form; buttons are placed as a designer places them (a new instance).
class FormFixture {
public:
    FormFixture() : form(std::make_unique<platform::Form>()) {
        button::registerButtonClasses();   // group members find each other by class, whatever ran first
        form->resize(400, 300);
    }
    axButton* add(const QString& name, int style = 0, int xPx = 0, int yPx = 0, int wPx = 60, int hPx = 30) {
        auto* b = form->add<axButton>(name);
        // Set up as a new instance first, so that the style given here is applied on top of the
        // initial values and not replaced by them.
        b->restore(nullptr);
        b->setStyle(style);
        b->setGeometry(xPx, yPx, wPx, hPx);
        return b;
    }
    // False when the window is not exposed within Qt's waiting time; callers should assert on it.
    bool show() {
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }
    std::unique_ptr<platform::Form> form;
};

// Mouse input exactly as the window system delivers it to the button.
inline void mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
    // The global position is worked out from the widget, so the two agree wherever the form stands
    // on the screen.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// Qt counts the pressed button among those held during a press, but no longer during its release;
// a move has no button of its own, only held ones.
inline void press(QWidget* w, QPointF p, Qt::MouseButton b = Qt::LeftButton) { mouse(w, QEvent::MouseButtonPress, p, b, b); }
inline void release(QWidget* w, QPointF p, Qt::MouseButton b = Qt::LeftButton) { mouse(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton); }
inline void moveHeld(QWidget* w, QPointF p, Qt::MouseButtons held = Qt::LeftButton) { mouse(w, QEvent::MouseMove, p, Qt::NoButton, held); }
inline void click(QWidget* w, QPointF p, Qt::MouseButton b = Qt::LeftButton) {
    press(w, p, b);
    release(w, p, b);
}
// A key that should produce a character needs its text passed in, since none is derived from the
// key code.
inline void key(QWidget* w, QEvent::Type type, int qtKey, const QString& text = QString()) {
    QKeyEvent e(type, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

}  // namespace buttontest
