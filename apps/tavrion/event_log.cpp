/*
 * Turns the events of a form's controls, and its message boxes, into lines of text passed to a
 * callback. logEvents() picks the signals of each control that count as events and connects them
 * to one Tap, which formats the sender, the signal and its arguments whenever one is raised.
 * logMessageBoxes() works separately: it wraps the installed message box service in one that
 * writes the prompt, delegates, and writes the answer.
 */
#include "apps/tavrion/event_log.h"

#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/form.h"
#include "platform/host/services.h"

#include <QMetaMethod>
#include <QVariant>
#include <vector>

namespace tavrion_app {

namespace {

// Strings are quoted, so an empty one shows as "". Floating-point numbers get QString's default
// six significant digits: 1234567.0 prints as 1.23457e+06. A type with no text form shows its type
// name in angle brackets.
QString valueText(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::QString: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Float:
        case QMetaType::Double: return QString::number(v.toDouble());
        default: break;
    }
    if (v.metaType().flags() & QMetaType::PointerToQObject) {
        const QObject* o = v.value<QObject*>();
        return o ? o->objectName() : QStringLiteral("Nothing");
    }
    return v.canConvert<QString>() ? v.toString() : QStringLiteral("<%1>").arg(QString::fromLatin1(v.typeName()));
}

// One parameter's type: by-reference parameters carry the type they refer to.
QMetaType parameterType(const QMetaMethod& m, int i) {
    // A parameter declared as int& may give no valid type here; its name without the & is then
    // looked up as int. A name the type system does not know stays invalid, and its value is
    // logged as a question mark.
    QMetaType t = m.parameterMetaType(i);
    if (t.isValid()) return t;
    QByteArray name = m.parameterTypeName(i);
    if (name.endsWith('&')) name.chop(1);
    return QMetaType::fromName(name);
}

// Receives every connected signal through a slot index of its own, as QSignalSpy does.
class Tap : public QObject {
public:
    explicit Tap(std::function<void(const QString&)> line, QObject* parent) : QObject(parent), line_(std::move(line)) {}

    void follow(QObject* sender, const QString& who, const QMetaMethod& signal) {
        // The class has no Q_OBJECT, so slot numbers just past QObject's own methods are free. The
        // index must equal the position the entry takes in taps_, which is why an entry is added
        // only when the connection succeeds.
        const int slot = QObject::staticMetaObject.methodCount() + int(taps_.size());
        // The connection is direct because the argument pointers are good only while the signal is
        // being emitted.
        if (QMetaObject::connect(sender, signal.methodIndex(), this, slot, Qt::DirectConnection))
            taps_.push_back({who + QLatin1Char('.') + QString::fromLatin1(signal.name()), signal});
    }

    int qt_metacall(QMetaObject::Call call, int id, void** args) override {
        // QObject's version subtracts its own method count, so the third followed signal,
        // connected at methodCount() + 2, arrives here as 2 and picks taps_[2].
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod) return id;
        if (id < int(taps_.size())) raised(taps_[size_t(id)], args);
        return -1;
    }

private:
    struct Event {
        QString prefix;
        QMetaMethod signal;
    };
    void raised(const Event& e, void** args) {
        QString text = e.prefix;
        const QList<QByteArray> names = e.signal.parameterNames();
        for (int i = 0; i < e.signal.parameterCount(); ++i) {
            const QMetaType t = parameterType(e.signal, i);
            // args[0] is reserved for a return value, so parameter i is found at i + 1.
            const QString value = t.isValid() ? valueText(QVariant(t, args[i + 1])) : QStringLiteral("?");
            text += QStringLiteral(" %1=%2").arg(QString::fromLatin1(names.value(i)), value);
        }
        line_(text);
    }
    std::function<void(const QString&)> line_;
    std::vector<Event> taps_;
};

// The events the class registry lists for the class decide what is logged. When it lists none, the
// signals declared below platform::Control are taken instead, so those of the base classes stay
// out.
QList<QMetaMethod> eventsOf(const platform::Control* c) {
    const QMetaObject* meta = c->metaObject();
    QList<QMetaMethod> out;
    const platform::ClassInfo* info = platform::ClassRegistry::instance().findByMeta(meta);
    if (!info) info = platform::ClassRegistry::instance().find(c->className());
    QStringList published;
    if (info)
        for (const platform::MemberInfo& m : info->members)
            if (m.kind == platform::MemberInfo::Event) published << m.name;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() != QMetaMethod::Signal) continue;
        if (platform::isNotifySignal(meta, i)) continue;   // a property's, no event
        const bool own = i >= platform::Control::staticMetaObject.methodCount();
        if (published.isEmpty() ? own : published.contains(QString::fromLatin1(m.name()))) out << m;
    }
    return out;
}

}  // namespace

namespace {

// setInner() must be called before a box is shown, since both show methods delegate to inner_
// unconditionally.
class LoggedBoxes : public platform::MessageBoxService {
public:
    explicit LoggedBoxes(std::function<void(const QString&)> line) : line_(std::move(line)) {}
    void setInner(std::unique_ptr<platform::MessageBoxService> inner) { inner_ = std::move(inner); }
    int show(const QString& prompt, int flags, const QString& title, QWidget* parent) override {
        // The prompt is written before delegating, because the inner call may wait for the user;
        // the answer gets a line of its own afterwards.
        tell(prompt, title);
        return told(inner_->show(prompt, flags, title, parent));
    }
    int showWithDetail(const QString& prompt, int flags, const QString& title, const QString& detail, QWidget* parent) override {
        tell(prompt, title);
        return told(inner_->showWithDetail(prompt, flags, title, detail, parent));
    }

private:
    void tell(const QString& prompt, const QString& title) {
        QString text = prompt;
        // Keeps a box on one line: "A\nB" under the title T gives "MsgBox T: A / B".
        // TestRun::readOutput() looks for this prefix and separator, so they must change together.
        text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
        line_(QStringLiteral("MsgBox %1: %2").arg(title, text));
    }
    int told(int answer) {
        line_(QStringLiteral("MsgBox answer=%1").arg(answer));
        return answer;
    }
    std::unique_ptr<platform::MessageBoxService> inner_;
    std::function<void(const QString&)> line_;
};

}  // namespace

void logMessageBoxes(std::function<void(const QString& line)> line) {
    // The raw pointer is kept because ownership passes to Services in the next statement, which
    // also returns the service to wrap.
    auto* boxes = new LoggedBoxes(std::move(line));
    boxes->setInner(platform::Services::setMessageBox(std::unique_ptr<platform::MessageBoxService>(boxes)));
}

void logEvents(platform::Form& form, std::function<void(const QString& line)> line) {
    // The tap is a child of the form and is deleted with it. Only controls present at this call
    // are followed.
    auto* tap = new Tap(std::move(line), &form);
    for (platform::Control* c : form.controls().all()) {
        // An element of a control array is named with its index, as in Name(2), to tell it from
        // its siblings.
        const QString who = c->isArrayElement() ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->arrayIndex()) : c->Name();
        for (const QMetaMethod& m : eventsOf(c)) tap->follow(c, who, m);
    }
}

}  // namespace tavrion_app
