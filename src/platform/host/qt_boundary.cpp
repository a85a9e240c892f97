/*
 * Brings an exception caught beneath Qt's frames back to the call of ours that led there, or shows
 * it in a message box. Carriers form a stack per thread, with innermost at its top: carry() stores
 * a failure there and rethrow() throws it once Qt has returned.
 */
#include "platform/host/qt_boundary.h"

#include "platform/host/control.h"
#include "platform/host/services.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

namespace {
thread_local detail::Carrier* innermost = nullptr;

int loopLevel() { return QThread::currentThread()->loopLevel(); }
}  // namespace

Error errorOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e;
    } catch (const std::exception& e) {
        return Error(0, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Error(0, QCoreApplication::translate("platform::Error", "An event handler failed."));
    }
}

void reportFailure(QWidget* where, const Error& e) {
    QString title;
    if (const auto* c = qobject_cast<const Control*>(where)) title = c->Name();
    if (title.isEmpty() && where) title = where->objectName();
    const QString text = e.description().isEmpty() ? standardDescription(e.number()) : e.description();
    // Number 0, which errorOf gives to exceptions other than Error, leaves the detail empty.
    const QString detail = e.number() ? QCoreApplication::translate("platform::Error", "Error %1: %2").arg(e.number()).arg(text) : QString();
    MsgBox(BoxText{text, QString(), detail}, vbCritical, title, where);
}

namespace detail {

Carrier::Carrier() : outer_(innermost), loopLevel_(loopLevel()) { innermost = this; }

Carrier::~Carrier() { innermost = outer_; }

void Carrier::rethrow() {
    // Unlinked before throwing, so this carrier can take no further failure; the destructor then
    // restores the same value again.
    innermost = outer_;
    if (std::exception_ptr f = std::exchange(failure_, nullptr)) std::rethrow_exception(f);
}

bool carry(const std::exception_ptr& failure) {
    Carrier* c = innermost;
    // A carrier made at loop level 1 does not take a failure at level 2: its call is still waiting
    // beneath the nested loop.
    if (!c || c->loopLevel_ != loopLevel()) return false;
    if (!c->failure_) c->failure_ = failure;   // the first failure is the one that ends the call
    return true;
}

}  // namespace detail

}  // namespace platform
