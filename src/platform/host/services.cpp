/*
 * Supplies Qt implementations of message boxes, beeps, timers, pointer tests and a clock behind
 * replaceable interfaces, with free functions that call whichever is in use. A single Current,
 * built on first use, owns one service of each kind; a setter swaps another in and hands the
 * former one back to the caller. The MsgBox overloads end in showBox of the current message box
 * service, with the language taken from the parent widget. Timer ticks pass through fromQt, so a
 * failing callback does not throw into Qt.
 */
#include "platform/host/services.h"

#include "platform/host/qt_boundary.h"

#include "platform/host/translations.h"
#include "platform/host/version_info.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// The detail stays folded behind a button named in our own words ("Dettagli..." in Italian).
// The box names that button anew on each toggle, before it shows or hides the detail; the
// button is named again as the detail shows or hides.
class DetailButtonNamer final : public QObject {
public:
    DetailButtonNamer(QAbstractButton* button, TextLanguage language, QObject* parent)
        : QObject(parent), button_(button), language_(std::move(language)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) button_->setText(language_.translate("platform::MessageBox", "Hide Details"));
        else if (e->type() == QEvent::Hide) button_->setText(language_.translate("platform::MessageBox", "Details..."));
        // The event is only observed; returning false lets the watched widget handle it as usual.
        return false;
    }

private:
    QAbstractButton* button_;
    TextLanguage language_;
};

void showDetailBehindButton(QMessageBox& box, const QString& detail, const TextLanguage& language) {
    // Has to come first: this call creates both the text field and the button looked for below.
    box.setDetailedText(detail);
    QTextEdit* text = box.findChild<QTextEdit*>();
    // The box's own button for the detail is none of its answers.
    for (QAbstractButton* b : box.buttons()) {
        // Passes over the answers, which have a standard value, and leaves the button that has
        // none and carries the action role.
        if (box.standardButton(b) != QMessageBox::NoButton || box.buttonRole(b) != QMessageBox::ActionRole) continue;
        b->setText(language.translate("platform::MessageBox", "Details..."));
        // The text field's parent is what the box shows and hides as a whole, so its events tell
        // the state. The namer belongs to the box and goes with it.
        if (text && text->parentWidget()) text->parentWidget()->installEventFilter(new DetailButtonNamer(b, language, &box));
    }
}

// The answers' names in a box's own language; a box in the application's keeps Qt's.
const char* answerText(QMessageBox::StandardButton b) {
    // The words are only marked for translation here and looked up later by answerName(), which
    // turns the null of an unlisted button into an empty string.
    switch (b) {
        case QMessageBox::Ok: return QT_TRANSLATE_NOOP("platform::MessageBox", "OK");
        case QMessageBox::Cancel: return QT_TRANSLATE_NOOP("platform::MessageBox", "Cancel");
        case QMessageBox::Abort: return QT_TRANSLATE_NOOP("platform::MessageBox", "Abort");
        case QMessageBox::Retry: return QT_TRANSLATE_NOOP("platform::MessageBox", "Retry");
        case QMessageBox::Ignore: return QT_TRANSLATE_NOOP("platform::MessageBox", "Ignore");
        case QMessageBox::Yes: return QT_TRANSLATE_NOOP("platform::MessageBox", "&Yes");
        case QMessageBox::No: return QT_TRANSLATE_NOOP("platform::MessageBox", "&No");
        default: return nullptr;
    }
}

class QtMessageBox final : public MessageBoxService {
public:
    int show(const QString& prompt, int flags, const QString& title, QWidget* parent) override {
        return showBox({prompt}, flags, title, QString(), parent);
    }

    int showWithDetail(const QString& prompt, int flags, const QString& title, const QString& detail,
                       QWidget* parent) override {
        return showBox({prompt, QString(), detail}, flags, title, QString(), parent);
    }

    int showBox(const BoxText& text, int flags, const QString& title, const QString& languageCode, QWidget* parent) override {
        const TextLanguage language = languageCode.isEmpty() ? TextLanguage::application() : TextLanguage::named(languageCode);
        // The box belongs to the top-level window even when the caller passes a widget nested
        // inside it.
        QMessageBox box(parent ? parent->window() : nullptr);
        box.setWindowTitle(title.isEmpty() ? versionInfo().Title : title);
        box.setText(text.prompt);
        // Under the prompt, read at once: why it happened.
        if (!text.cause.isEmpty()) box.setInformativeText(text.cause);
        // The flags hold three separate choices: icon in 0xF0, buttons in 0x0F, default button in
        // 0xF00. So vbYesNo, vbQuestion and vbDefaultButton2 together give a question icon, Yes
        // and No, with No as the default.
        switch (flags & 0xF0) {
            case vbCritical: box.setIcon(QMessageBox::Critical); break;
            case vbQuestion: box.setIcon(QMessageBox::Question); break;
            case vbExclamation: box.setIcon(QMessageBox::Warning); break;
            case vbInformation: box.setIcon(QMessageBox::Information); break;
            default: break;
        }
        struct B { QMessageBox::StandardButton b; int answer; };
        QList<B> buttons;
        switch (flags & 0x0F) {
            case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
            case vbAbortRetryIgnore: buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}}; break;
            case vbYesNoCancel: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
            case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
            case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
            // An unlisted button set becomes a single OK, so the list is never empty and first()
            // at the end has an element to return.
            default: buttons = {{QMessageBox::Ok, vbOK}}; break;
        }
        for (const B& b : buttons) {
            QPushButton* button = box.addButton(b.b);
            if (!language.isApplication()) button->setText(answerName(b.b, languageCode));
        }
        // An index from 0. A default beyond the last button, such as vbDefaultButton3 (2) with two
        // buttons, is ignored and the choice is left to Qt.
        const int def = (flags & 0xF00) == vbDefaultButton2 ? 1 : (flags & 0xF00) == vbDefaultButton3 ? 2 : 0;
        if (def < buttons.size()) box.setDefaultButton(buttons[def].b);
        if (!text.detail.isEmpty()) showDetailBehindButton(box, text.detail, language);
        // Runs an event loop of its own, so timers and other handlers go on working while the box
        // is open.
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        for (const B& b : buttons)
            if (b.b == clicked) return b.answer;
        // Closed without a button: the cancel answer where there is one, else the only one.
        for (const B& b : buttons)
            if (b.answer == vbCancel || b.answer == vbNo) return b.answer;
        // Neither a lone OK nor vbAbortRetryIgnore has a cancel or no answer, so these return
        // their first: vbOK and vbAbort.
        return buttons.first().answer;
    }
};

class QtBeep final : public BeepService {
public:
    void beep() override { QApplication::beep(); }
};

class QtTimers final : public TimerService {
public:
    // The timers have no parent, so those still listed are deleted here; killed ones have already
    // left the table.
    ~QtTimers() override { qDeleteAll(timers_); }
    int setTimer(int id, int intervalMs, Callback cb) override {
        // A Qt timer with interval 0 would fire on every pass of the event loop.
        if (intervalMs < 1) intervalMs = 1;
        // A live id is restarted in place with the new callback and interval. Id 0 or an unknown
        // id gets the next number: on a new service setTimer(0, ...) returns 1, setTimer(1, ...)
        // returns 1 again, and setTimer(7, ...) returns 2.
        if (id != 0) {
            if (auto* t = timers_.value(id)) {
                callbacks_[id] = std::move(cb);
                t->start(intervalMs);
                return id;
            }
        }
        const int nid = next_++;
        auto* t = new QTimer;
        t->setTimerType(Qt::PreciseTimer);
        callbacks_[nid] = std::move(cb);
        QObject::connect(t, &QTimer::timeout, [this, nid] {
            // Looked up by id at each tick instead of being captured, so a callback replaced by
            // setTimer takes effect without connecting again.
            auto it = callbacks_.find(nid);
            if (it == callbacks_.end()) return;
            Callback copy = it.value();   // the callback may kill its own timer
            // A tick comes from Qt: a handler's failure is told here, with no window to own it.
            fromQt(nullptr, [&] { copy(nid); });
        });
        timers_.insert(nid, t);
        t->start(intervalMs);
        return nid;
    }
    bool killTimer(int id) override {
        QTimer* t = timers_.take(id);
        if (!t) return false;
        callbacks_.remove(id);
        t->stop();
        // Deletion waits for the event loop, because a callback may kill its own timer while that
        // timer is still emitting timeout.
        t->deleteLater();
        return true;
    }

private:
    int next_ = 1;
    QHash<int, QTimer*> timers_;
    QHash<int, Callback> callbacks_;
};

class QtPointer final : public PointerService {
public:
    bool isPointerOver(const QWidget* w) override {
        if (!w || !w->isVisible()) return false;
        const QPoint pos = QCursor::pos();
        QWidget* at = QApplication::widgetAt(pos);
        // Only the exact widget counts: with the pointer over a child of w, or over something
        // covering it, the result is false.
        return at == w;
    }
};

class QtClock final : public ClockService {
public:
    // Times count from the creation of this object, so only differences between readings of the
    // same clock mean anything.
    QtClock() { t_.start(); }
    qint64 nowMs() override { return t_.elapsed(); }

private:
    QElapsedTimer t_;
};

struct Current {
    std::unique_ptr<MessageBoxService> messageBox = std::make_unique<QtMessageBox>();
    std::unique_ptr<BeepService> beeper = std::make_unique<QtBeep>();
    std::unique_ptr<TimerService> timers = std::make_unique<QtTimers>();
    std::unique_ptr<PointerService> pointer = std::make_unique<QtPointer>();
    std::unique_ptr<ClockService> clock = std::make_unique<QtClock>();
};

Current& current() {
    static Current c;
    return c;
}

template <class T>
std::unique_ptr<T> swapIn(std::unique_ptr<T>& slot, std::unique_ptr<T> s) {
    // After the swap s holds the former service. The caller can keep it to put back later;
    // ignoring the result destroys it.
    std::swap(slot, s);
    return s;
}

}  // namespace

// The getters dereference their slot, so the setters must be given a non-null service. A reference
// obtained here lasts only as long as the service it refers to.
MessageBoxService& Services::messageBox() { return *current().messageBox; }
BeepService& Services::beeper() { return *current().beeper; }
TimerService& Services::timers() { return *current().timers; }
PointerService& Services::pointer() { return *current().pointer; }
ClockService& Services::clock() { return *current().clock; }
std::unique_ptr<MessageBoxService> Services::setMessageBox(std::unique_ptr<MessageBoxService> s) { return swapIn(current().messageBox, std::move(s)); }
std::unique_ptr<BeepService> Services::setBeeper(std::unique_ptr<BeepService> s) { return swapIn(current().beeper, std::move(s)); }
std::unique_ptr<TimerService> Services::setTimers(std::unique_ptr<TimerService> s) { return swapIn(current().timers, std::move(s)); }
std::unique_ptr<PointerService> Services::setPointer(std::unique_ptr<PointerService> s) { return swapIn(current().pointer, std::move(s)); }
std::unique_ptr<ClockService> Services::setClock(std::unique_ptr<ClockService> s) { return swapIn(current().clock, std::move(s)); }

int MsgBox(const QString& prompt, int flags, const QString& title, QWidget* parent) {
    return MsgBox(BoxText{prompt}, flags, title, parent);
}

int MsgBox(const QString& prompt, int flags, const QString& title, const QString& detail, QWidget* parent) {
    return MsgBox(BoxText{prompt, QString(), detail}, flags, title, parent);
}

int MsgBox(const BoxText& text, int flags, const QString& title, QWidget* parent) {
    const TextLanguage language = TextLanguage::of(parent);
    // The language is settled here and passed as a code, empty for the application's own, so a
    // replacement service receives it as well.
    return Services::messageBox().showBox(text, flags, title, language.isApplication() ? QString() : language.code(), parent);
}

QString answerName(int standardButton, const QString& language) {
    // No language means the application's, for which there is no name of our own to give.
    if (language.isEmpty()) return {};
    const char* text = answerText(QMessageBox::StandardButton(standardButton));
    return text ? TextLanguage::named(language).translate("platform::MessageBox", text) : QString();
}

void Beep() { Services::beeper().beep(); }

}  // namespace platform
