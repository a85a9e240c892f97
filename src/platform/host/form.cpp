#include "platform/host/form.h"

#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/error.h"
#include "platform/host/qt_boundary.h"
#include "platform/host/services.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <utility>
#include <QDir>
#include <QHash>
#include <QKeyEvent>
#include <algorithm>

namespace platform {

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window), controls_(this) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    setBackColor(backColor_);
    directory_ = QDir::currentPath();
    widthTold_ = Width();
    heightTold_ = Height();
    fontTold_ = font();
}

Form::~Form() {
    if (filterInstalled_) qApp->removeEventFilter(this);
    if (modalLoop_) modalLoop_->quit();
}

// As a control's: the twips set read back as set while the window keeps the size they gave.
// A hidden window hears of its new size only when shown: the setters tell of it at once.
int Form::Width() const { return width() == keptWidth_.second ? keptWidth_.first : units::pixelsToTwips(width()); }
int Form::Height() const { return height() == keptHeight_.second ? keptHeight_.first : units::pixelsToTwips(height()); }
void Form::setWidth(int twips) {
    const int t = units::clampSize(twips);
    keptWidth_ = {t, units::twipsToPixels(t)};
    resize(keptWidth_.second, height());
    notifySize();
}
void Form::setHeight(int twips) {
    const int t = units::clampSize(twips);
    keptHeight_ = {t, units::twipsToPixels(t)};
    resize(width(), keptHeight_.second);
    notifySize();
}

void Form::notifySize() {
    const int w = Width(), h = Height();
    const bool width = std::exchange(widthTold_, w) != w, height = std::exchange(heightTold_, h) != h;
    const QPointer<Form> self(this);
    if (width) emit widthChanged(w);
    if (height && self) emit heightChanged(h);
}

bool Form::event(QEvent* e) {
    const bool r = QWidget::event(e);
    switch (e->type()) {
        case QEvent::Resize:
        case QEvent::WindowTitleChange:
        case QEvent::FontChange:
            // Qt called for the event: a failing handler of a NOTIFY signal is told here.
            fromQt(this, [&] { notifyAfter(e); });
            break;
        default: break;
    }
    return r;
}

void Form::notifyAfter(QEvent* e) {
    switch (e->type()) {
        case QEvent::Resize: notifySize(); break;
        case QEvent::WindowTitleChange:
            if (windowTitle() != captionTold_) {
                captionTold_ = windowTitle();
                emit captionChanged(captionTold_);
            }
            break;
        case QEvent::FontChange:
            if (font() != fontTold_) {
                fontTold_ = font();
                emit fontChanged(fontTold_);
            }
            break;
        default: break;
    }
}

void Form::setBackColor(quint32 c) {
    const bool changed = c != backColor_;
    backColor_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(c));
    setPalette(p);
    setAutoFillBackground(true);
    if (changed) emit backColorChanged(c);
}

void Form::setFont_(const QFont& f) {
    setFont(f);
    notifyAmbient(QStringLiteral("Font"));
}

void Form::place(Control* c, const QString& name, int index) {
    if (c->parentWidget() == nullptr) c->setParent(this);
    controls_.add(c, name, index);
}

QString Form::resolvePath(const QString& path) const {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    return QDir(directory_).filePath(path);
}

void Form::setUserMode(bool u) {
    if (u == userMode_) return;
    userMode_ = u;
    notifyAmbient(QStringLiteral("UserMode"));
}

void Form::setDefaultControl(Control* c) {
    Control* old = defaultControl_;
    if (old == c) return;
    defaultControl_ = c;
    for (Control* x : {old, c})
        if (auto* u = qobject_cast<UserControl*>(x)) u->AmbientChanged(QStringLiteral("DisplayAsDefault"));
    const QPointer<Control> was(old), now(c);
    if (was) was->formRolesChanged();
    if (now) now->formRolesChanged();
}

void Form::setCancelControl(Control* c) {
    Control* old = cancelControl_;
    if (old == c) return;
    cancelControl_ = c;
    const QPointer<Control> was(old), now(c);
    if (was) was->formRolesChanged();
    if (now) now->formRolesChanged();
}

void Form::notifyAmbient(const QString& name) {
    for (Control* c : controls_.all())
        if (auto* u = qobject_cast<UserControl*>(c)) u->AmbientChanged(name);
}

void Form::showModal() {
    unloaded_ = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (!unloaded_) loop.exec();
    modalLoop_ = nullptr;
}

static QList<QPointer<Control>> guarded(const QList<Control*>& list) {
    QList<QPointer<Control>> out;
    out.reserve(list.size());
    for (Control* c : list) out.push_back(c);
    return out;
}

bool Form::unload() {
    if (unloaded_) return true;
    // A control's answer may raise events whose handlers delete controls, or the form.
    const QPointer<Form> self(this);
    for (const QPointer<Control>& c : guarded(controls_.all())) {
        const bool ok = !c || c->canClose();
        if (!self) return true;
        if (!ok) return false;
    }
    if (unloaded_) return true;   // a handler unloaded it meanwhile
    unloaded_ = true;
    // The form goes even when a handler of Unload fails; the failure follows.
    std::exception_ptr failed;
    try {
        emit Unload();
    } catch (...) {
        failed = std::current_exception();
    }
    if (self) {
        hide();
        if (modalLoop_) modalLoop_->quit();
    }
    if (failed) std::rethrow_exception(failed);
    return true;
}

void Form::closeEvent(QCloseEvent* e) {
    bool closes = true;
    fromQt(this, [&] { closes = unload(); });
    e->setAccepted(closes);
}

void Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!filterInstalled_) {
        qApp->installEventFilter(this);
        filterInstalled_ = true;
    }
    unloaded_ = false;
}

void Form::setVisible(bool visible) {
    // Load runs before anything is shown, so that a control's first Show already finds the
    // data controls open.
    if (visible && !loadedOnce_) {
        loadedOnce_ = true;
        if (userMode_) listChildControls(this);
        const QPointer<Form> self(this);
        unloaded_ = false;
        // Shown from Qt's show(): a Load handler's failure is told here, and the form opens.
        fromQt(this, [this] { emit Load(); });
        if (!self || unloaded_) return;   // a Load handler deleted or unloaded the form
        for (const QPointer<Control>& c : guarded(controls_.all())) {
            if (c) c->formLoaded();
            if (!self) return;
        }
        applyTabOrder();
        reportBindingMistakes();
        if (!self) return;
    }
    QWidget::setVisible(visible);
}

// Tab follows TabIndex, once a form gives one (until then the order in which the controls were
// placed, which is the form's order): each control's widgets that take the focus by Tab, in
// the order they had among themselves, one control after the other.
void Form::applyTabOrder() {
    const QList<Control*> order = controls_.inTabOrder();
    if (std::all_of(order.begin(), order.end(), [](const Control* c) { return c->TabIndex() == 0; })) return;
    QList<QWidget*> chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) chain << w;
    QWidget* previous = nullptr;
    for (Control* c : order) {
        for (QWidget* w : std::as_const(chain)) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->isWindow() || w->focusProxy()) continue;
            // Its own widgets, not those of another control placed inside it (a frame's).
            Control* owner = nullptr;
            for (QWidget* x = w; x && x != this; x = x->parentWidget())
                if (auto* xc = qobject_cast<Control*>(x); xc && xc->collection() == &controls_) {
                    owner = xc;
                    break;
                }
            if (owner != c) continue;
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

// Controls made on the form as plain child widgets (by code that uic generated from a .ui
// file, or by QUiLoader) are listed under their object names, in the order they were made, as
// if a form file had placed them. A user control's widgets are its own.
void Form::listChildControls(QWidget* parent) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        auto* c = qobject_cast<Control*>(w);
        if (c && !c->collection() && !c->objectName().isEmpty()) {
            if (c->isHidden() && c->Visible()) c->setVisible_(false);   // hidden by QWidget::setVisible
            try {
                place(c, c->objectName());
            } catch (const Error& e) {
                // A name that another widget has already (two widgets of one name in a .ui
                // file): the form opens without listing this one, and says so.
                const ClassInfo* info = ClassRegistry::instance().findByMeta(c->metaObject());
                addWarning(QCoreApplication::translate("platform::Form", "%1 (a %2) is left out of the form's controls, and so bound to nothing: %3")
                               .arg(c->objectName(), info ? info->progId : QString::fromLatin1(c->metaObject()->className()), e.description()));
            }
        }
        if (!qobject_cast<UserControl*>(w)) listChildControls(w);
    }
}

// Told once, when the form first opens, so that a misspelt name shows before anyone types: a
// DataSource naming no data control of the form, what each data source finds wrong with the
// controls bound to it, and what a control finds wrong with the controls it names (a
// navigator's data control). The form still runs.
void Form::reportBindingMistakes() {
    if (!userMode_) return;
    const QList<Control*> all = controls_.all();
    QHash<QString, Control*> sources;   // the first data control of each name
    for (Control* d : all)
        if (d->isDataSource() && !sources.contains(d->Name().toCaseFolded())) sources.insert(d->Name().toCaseFolded(), d);
    // A control naming another that does not exist says in its own words what that means; the
    // lead-in of the bindings is not about it.
    QStringList named, lines;
    for (Control* c : all) {
        if (const QString what = c->namingMistake(); !what.isEmpty()) {
            const QString where = c->sourceLocation();
            named << (where.isEmpty() ? what : where + QStringLiteral(": ") + what);
        }
        if (!c->isBindable() || c->DataSource().isEmpty()) continue;
        const Control* source = sources.value(c->DataSource().toCaseFolded());
        QString what = !source ? QCoreApplication::translate("platform::Form", "%1 names the data source '%2', which is no data control of this form")
                                     .arg(c->objectName(), c->DataSource())
                               : source->bindingMistake(c);
        if (what.isEmpty()) continue;
        const QString where = c->sourceLocation();
        lines << (where.isEmpty() ? what : where + QStringLiteral(": ") + what);
    }
    // The naming mistakes in their own words, then the bindings under their lead-in, then what
    // the file or the widgets gave that the form was made without.
    QStringList parts;
    if (!named.isEmpty()) parts << named.join(QLatin1Char('\n'));
    if (!lines.isEmpty())
        parts << QCoreApplication::translate("platform::Form", "Some controls of this form are bound to what does not exist; "
                                             "they show nothing and what is typed into them cannot be saved:\n") +
                     lines.join(QLatin1Char('\n'));
    if (!warnings_.isEmpty())
        parts << QCoreApplication::translate("platform::Form", "Some of this form's settings were left out:\n") + warnings_.join(QLatin1Char('\n'));
    if (parts.isEmpty()) return;
    MsgBox(parts.join(QStringLiteral("\n\n")), vbExclamation, Name(), this);
}

static bool clickable(Control* c) {
    return c && c->isVisible() && c->isEnabled();
}

// Presses a default or cancel control: a widget through its click method, a library control
// through its access-key notification with the key's character.
static void press(Control* c, int keyAscii) {
    if (c->metaObject()->indexOfMethod("click()") >= 0) QMetaObject::invokeMethod(c, "click");
    else if (auto* u = qobject_cast<UserControl*>(c)) u->AccessKeyPress(keyAscii);
}

// Whether the widget with the focus uses the key itself (a multi-line text box uses Enter),
// asked as Qt asks before it treats a key as a shortcut. An editor open in a list or grid
// takes both, to end or cancel the edit.
static bool usesKey(QWidget* w, const QKeyEvent* k) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) return true;
    QKeyEvent ask(QEvent::ShortcutOverride, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
    ask.ignore();
    QApplication::sendEvent(w, &ask);
    return ask.isAccepted();
}

bool Form::routeDefaultKey(QWidget* focus, QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter && e->key() != Qt::Key_Escape) return false;
    routedKey_ = 0;   // a release that went to another window leaves nothing behind
    Control* target = enter ? defaultControl_ : cancelControl_;
    if (!clickable(target) || usesKey(focus, e)) return false;
    // The control with the focus hears neither the press nor its release.
    routedKey_ = e->key();
    e->accept();
    // From a key Qt delivered: a failure of the control's handler is told at the control. Its
    // handler may destroy this form.
    fromQt(target, [&] { press(target, enter ? 13 : 27); });
    return true;
}

void Form::keyPressEvent(QKeyEvent* e) {
    if (!routeDefaultKey(this, e)) QWidget::keyPressEvent(e);
}

// Alt with a key reaches the first control of the form, in its order, that answers to it: a
// library control with the key among its access keys, or a label whose buddy takes the focus.
Control* Form::accessKeyOwner(QChar ch) const {
    const QChar up = ch.toUpper();
    for (Control* c : controls_.all()) {
        if (!c->isVisible() || !c->isEnabled()) continue;
        if (auto* u = qobject_cast<UserControl*>(c)) {
            for (QChar k : u->AccessKeys())
                if (k.toUpper() == up) return u;
        } else if (c->accessKeyTarget(ch)) {
            return c;
        }
    }
    return nullptr;
}

bool Form::routeAccessKey(QChar ch) {
    Control* c = accessKeyOwner(ch);
    if (!c) return false;
    if (auto* u = qobject_cast<UserControl*>(c)) {
        if (u->focusPolicy() != Qt::NoFocus) u->setFocus(Qt::ShortcutFocusReason);
        fromQt(u, [&] { u->AccessKeyPress(ch.unicode()); });
    } else if (Control* target = c->accessKeyTarget(ch)) {
        target->setFocus(Qt::ShortcutFocusReason);
    }
    return true;
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w))) return QWidget::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (type == QEvent::KeyRelease) {
        if (!routedKey_ || k->key() != routedKey_) return false;
        if (!k->isAutoRepeat()) routedKey_ = 0;
        return true;
    }
    // Enter and Esc reach the default and cancel controls whatever has the focus, before the
    // focused control takes them. A key the focused widget declined and Qt passes on to its
    // parents is theirs first (a list ends its editor's edit), then the form's (keyPressEvent).
    if (type == QEvent::KeyPress && w == QApplication::focusWidget() && routeDefaultKey(w, k)) return true;
    const bool alt = (k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier);
    QChar key;
    if (alt && !k->text().isEmpty()) key = k->text().at(0);
    else if ((k->modifiers() & Qt::AltModifier) && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z)
        key = QChar(char('a' + (k->key() - Qt::Key_A)));
    if (!key.isNull()) {
        // A key the form routes is claimed before Qt looks for a shortcut of its own (a label
        // draws its access key through one), so that the press comes here.
        if (type == QEvent::ShortcutOverride) {
            if (!accessKeyOwner(key)) return false;
            e->accept();
            return true;
        }
        if (routeAccessKey(key)) return true;
    }
    return QWidget::eventFilter(watched, e);
}

Form* formOf(const QWidget* w) {
    for (const QWidget* x = w; x; x = x->parentWidget())
        if (auto* f = qobject_cast<const Form*>(x)) return const_cast<Form*>(f);
    return nullptr;
}

}  // namespace platform
