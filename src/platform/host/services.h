#pragma once
// The container's services that tests must control: message boxes, beeps, timers, the pointer
// query and the clock. Each has a real Qt implementation (the default) and can be replaced
// through the container by a test double (see test_services.h).
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// Message box flags and answers, as the classic values.
enum MsgBoxFlags {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// What a box says: its text, the cause of a refusal under it (read without a click), and what
// exactly failed, behind a button of its own.
struct BoxText {
    QString prompt;
    QString cause = {};
    QString detail = {};
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // The box with everything it says, its buttons named in `language` ("it"; empty for the
    // application's). A service that knows only the calls below shows the cause under the prompt.
    virtual int showBox(const BoxText& text, int flags, const QString& title, const QString& language, QWidget* parent) {
        Q_UNUSED(language);
        const QString prompt = text.cause.isEmpty() ? text.prompt : text.prompt + QStringLiteral("\n\n") + text.cause;
        if (text.detail.isEmpty()) return show(prompt, flags, title, parent);
        return showWithDetail(prompt, flags, title, text.detail, parent);
    }
    // Modal; returns one of MsgBoxResult.
    virtual int show(const QString& prompt, int flags, const QString& title, QWidget* parent) = 0;
    // The same box, offering `detail` (what exactly failed) behind a button of its own.
    // A service without such a button shows the box without the detail.
    virtual int showWithDetail(const QString& prompt, int flags, const QString& title, const QString& detail,
                               QWidget* parent) {
        Q_UNUSED(detail);
        return show(prompt, flags, title, parent);
    }
};

class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void beep() = 0;
};

// Periodic callbacks on the user-interface thread. Each timer has a nonzero identifier.
class TimerService {
public:
    using Callback = std::function<void(int id)>;
    virtual ~TimerService() = default;
    // Starts a timer, or re-arms timer `id` in place (keeping its identifier) when id is a live
    // timer; returns the identifier, 0 on failure.
    virtual int setTimer(int id, int intervalMs, Callback cb) = 0;
    // Stops a timer; false when id names no live timer.
    virtual bool killTimer(int id) = 0;
};

class PointerService {
public:
    virtual ~PointerService() = default;
    // Whether the mouse pointer is over this widget's own window, with no other window
    // covering that point.
    virtual bool isPointerOver(const QWidget* w) = 0;
};

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual qint64 nowMs() = 0;   // monotonic milliseconds
};

// The container's current services. Replacing one returns the previous so a test can restore it.
class Services {
public:
    static MessageBoxService& messageBox();
    static BeepService& beeper();
    static TimerService& timers();
    static PointerService& pointer();
    static ClockService& clock();
    static std::unique_ptr<MessageBoxService> setMessageBox(std::unique_ptr<MessageBoxService> s);
    static std::unique_ptr<BeepService> setBeeper(std::unique_ptr<BeepService> s);
    static std::unique_ptr<TimerService> setTimers(std::unique_ptr<TimerService> s);
    static std::unique_ptr<PointerService> setPointer(std::unique_ptr<PointerService> s);
    static std::unique_ptr<ClockService> setClock(std::unique_ptr<ClockService> s);
};

// Shorthands the controls use. The box's buttons are named in the language of `parent`'s texts
// (TextLanguage::of): the application's unless the parent keeps one of its own.
int MsgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = QString(), QWidget* parent = nullptr);
int MsgBox(const QString& prompt, int flags, const QString& title, const QString& detail, QWidget* parent);
int MsgBox(const BoxText& text, int flags, const QString& title, QWidget* parent);

// The name of a QMessageBox standard button in a box's own `language`; empty for the
// application's, where the box keeps Qt's names.
QString answerName(int standardButton, const QString& language);
void Beep();

}  // namespace platform
