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
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace platform {

struct Form::Private {
    explicit Private(Form* owner) : q(owner), controls_(owner) {}

    Form* const q;

    void notifyAmbient(const QString& name);
    void notifySize();
    void notifyAfter(QEvent* e);
    void listChildControls(QWidget* parent);
    bool routeAccessKey(QChar c);
    Control* accessKeyOwner(QChar c) const;
    void reportBindingMistakes();
    void applyTabOrder();
    // Enter or Esc pressed in `focus`: presses the default or cancel control unless the focused
    // widget uses the key itself; true when pressed.
    bool routeDefaultKey(QWidget* focus, QKeyEvent* e);

    ControlCollection controls_;
    QString directory_;
    bool userMode_ = true;
    quint32 backColor_ = 0x8000000Fu;
    QPointer<Control> defaultControl_, cancelControl_;
    QEventLoop* modalLoop_ = nullptr;
    bool unloaded_ = false;
    bool filterInstalled_ = false;
    bool loadedOnce_ = false;
    int routedKey_ = 0;   // the Enter or Esc key whose release is the default's, not the focus's
    QStringList warnings_;
    int widthTold_ = 0, heightTold_ = 0;
    QFont fontTold_;
    QString captionTold_;
    std::pair<int, int> keptWidth_{0, -1}, keptHeight_{0, -1};   // twips as set, and their pixels
};

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window), d(std::make_unique<Private>(this)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    setBackColor(d->backColor_);
    d->directory_ = QDir::currentPath();
    d->widthTold_ = Width();
    d->heightTold_ = Height();
    d->fontTold_ = font();
}

Form::~Form() {
    if (d->filterInstalled_) qApp->removeEventFilter(this);
    if (d->modalLoop_) d->modalLoop_->quit();
}

ControlCollection& Form::controls() { return d->controls_; }
const ControlCollection& Form::controls() const { return d->controls_; }
quint32 Form::BackColor() const { return d->backColor_; }
QString Form::directory() const { return d->directory_; }
void Form::setDirectory(const QString& directory) { d->directory_ = directory; }
bool Form::userMode() const { return d->userMode_; }
Control* Form::defaultControl() const { return d->defaultControl_; }
Control* Form::cancelControl() const { return d->cancelControl_; }
bool Form::isLoaded() const { return !d->unloaded_; }
const QStringList& Form::warnings() const { return d->warnings_; }
void Form::addWarning(const QString& what) { d->warnings_ << what; }

// As a control's: the twips set read back as set while the window keeps the size they gave.
// A hidden window hears of its new size only when shown: the setters tell of it at once.
int Form::Width() const { return width() == d->keptWidth_.second ? d->keptWidth_.first : units::pixelsToTwips(width()); }
int Form::Height() const { return height() == d->keptHeight_.second ? d->keptHeight_.first : units::pixelsToTwips(height()); }
void Form::setWidth(int twips) {
    const int t = units::clampSize(twips);
    d->keptWidth_ = {t, units::twipsToPixels(t)};
    resize(d->keptWidth_.second, height());
    d->notifySize();
}
void Form::setHeight(int twips) {
    const int t = units::clampSize(twips);
    d->keptHeight_ = {t, units::twipsToPixels(t)};
    resize(width(), d->keptHeight_.second);
    d->notifySize();
}

void Form::Private::notifySize() {
    const int w = q->Width(), h = q->Height();
    const bool width = std::exchange(widthTold_, w) != w, height = std::exchange(heightTold_, h) != h;
    const QPointer<Form> self(q);
    if (width) emit q->widthChanged(w);
    if (height && self) emit q->heightChanged(h);
}

bool Form::event(QEvent* e) {
    const bool r = QWidget::event(e);
    switch (e->type()) {
        case QEvent::Resize:
        case QEvent::WindowTitleChange:
        case QEvent::FontChange:
            // Qt called for the event: a failing handler of a NOTIFY signal is told here.
            fromQt(this, [&] { d->notifyAfter(e); });
            break;
        default: break;
    }
    return r;
}

void Form::Private::notifyAfter(QEvent* e) {
    switch (e->type()) {
        case QEvent::Resize: notifySize(); break;
        case QEvent::WindowTitleChange:
            if (q->windowTitle() != captionTold_) {
                captionTold_ = q->windowTitle();
                emit q->captionChanged(captionTold_);
            }
            break;
        case QEvent::FontChange:
            if (q->font() != fontTold_) {
                fontTold_ = q->font();
                emit q->fontChanged(fontTold_);
            }
            break;
        default: break;
    }
}

void Form::setBackColor(quint32 c) {
    const bool changed = c != d->backColor_;
    d->backColor_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(c));
    setPalette(p);
    setAutoFillBackground(true);
    if (changed) emit backColorChanged(c);
}

void Form::setFont_(const QFont& f) {
    setFont(f);
    d->notifyAmbient(QStringLiteral("Font"));
}

void Form::place(Control* c, const QString& name, int index) {
    if (c->parentWidget() == nullptr) c->setParent(this);
    d->controls_.add(c, name, index);
}

QString Form::resolvePath(const QString& path) const {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    return QDir(d->directory_).filePath(path);
}

void Form::setUserMode(bool u) {
    if (u == d->userMode_) return;
    d->userMode_ = u;
    d->notifyAmbient(QStringLiteral("UserMode"));
}

void Form::setDefaultControl(Control* c) {
    Control* old = d->defaultControl_;
    if (old == c) return;
    d->defaultControl_ = c;
    for (Control* x : {old, c})
        if (auto* u = qobject_cast<UserControl*>(x)) u->AmbientChanged(QStringLiteral("DisplayAsDefault"));
    const QPointer<Control> was(old), now(c);
    if (was) was->formRolesChanged();
    if (now) now->formRolesChanged();
}

void Form::setCancelControl(Control* c) {
    Control* old = d->cancelControl_;
    if (old == c) return;
    d->cancelControl_ = c;
    const QPointer<Control> was(old), now(c);
    if (was) was->formRolesChanged();
    if (now) now->formRolesChanged();
}

void Form::Private::notifyAmbient(const QString& name) {
    for (Control* c : controls_.all())
        if (auto* u = qobject_cast<UserControl*>(c)) u->AmbientChanged(name);
}

void Form::showModal() {
    d->unloaded_ = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    d->modalLoop_ = &loop;
    if (!d->unloaded_) loop.exec();
    d->modalLoop_ = nullptr;
}

static QList<QPointer<Control>> guarded(const QList<Control*>& list) {
    QList<QPointer<Control>> out;
    out.reserve(list.size());
    for (Control* c : list) out.push_back(c);
    return out;
}

bool Form::unload() {
    if (d->unloaded_) return true;
    // A control's answer may raise events whose handlers delete controls, or the form.
    const QPointer<Form> self(this);
    for (const QPointer<Control>& c : guarded(d->controls_.all())) {
        const bool ok = !c || c->canClose();
        if (!self) return true;
        if (!ok) return false;
    }
    if (d->unloaded_) return true;   // a handler unloaded it meanwhile
    d->unloaded_ = true;
    // The form goes even when a handler of Unload fails; the failure follows.
    std::exception_ptr failed;
    try {
        emit Unload();
    } catch (...) {
        failed = std::current_exception();
    }
    if (self) {
        hide();
        if (d->modalLoop_) d->modalLoop_->quit();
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
    if (!d->filterInstalled_) {
        qApp->installEventFilter(this);
        d->filterInstalled_ = true;
    }
    d->unloaded_ = false;
}

void Form::setVisible(bool visible) {
    // Load runs before anything is shown, so that a control's first Show already finds the
    // data controls open.
    if (visible && !d->loadedOnce_) {
        d->loadedOnce_ = true;
        if (d->userMode_) d->listChildControls(this);
        const QPointer<Form> self(this);
        d->unloaded_ = false;
        // Shown from Qt's show(): a Load handler's failure is told here, and the form opens.
        fromQt(this, [this] { emit Load(); });
        if (!self || d->unloaded_) return;   // a Load handler deleted or unloaded the form
        for (const QPointer<Control>& c : guarded(d->controls_.all())) {
            if (c) c->formLoaded();
            if (!self) return;
        }
        d->applyTabOrder();
        d->reportBindingMistakes();
        if (!self) return;
    }
    QWidget::setVisible(visible);
}

// Tab follows TabIndex, once a form gives one (until then the order in which the controls were
// placed, which is the form's order): each control's widgets that take the focus by Tab, in
// the order they had among themselves, one control after the other.
void Form::Private::applyTabOrder() {
    const QList<Control*> order = controls_.inTabOrder();
    if (std::all_of(order.begin(), order.end(), [](const Control* c) { return c->TabIndex() == 0; })) return;
    QList<QWidget*> chain;
    for (QWidget* w = q->nextInFocusChain(); w && w != q; w = w->nextInFocusChain()) chain << w;
    QWidget* previous = nullptr;
    for (Control* c : order) {
        for (QWidget* w : std::as_const(chain)) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->isWindow() || w->focusProxy()) continue;
            // Its own widgets, not those of another control placed inside it (a frame's).
            Control* owner = nullptr;
            for (QWidget* x = w; x && x != q; x = x->parentWidget())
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
void Form::Private::listChildControls(QWidget* parent) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        auto* c = qobject_cast<Control*>(w);
        if (c && !c->collection() && !c->objectName().isEmpty()) {
            if (c->isHidden() && c->Visible()) c->setVisible_(false);   // hidden by QWidget::setVisible
            try {
                q->place(c, c->objectName());
            } catch (const Error& e) {
                // A name that another widget has already (two widgets of one name in a .ui
                // file): the form opens without listing this one, and says so.
                const ClassInfo* info = ClassRegistry::instance().findByMeta(c->metaObject());
                q->addWarning(QCoreApplication::translate("platform::Form", "%1 (a %2) is left out of the form's controls, and so bound to nothing: %3")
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
void Form::Private::reportBindingMistakes() {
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
    MsgBox(parts.join(QStringLiteral("\n\n")), vbExclamation, q->Name(), q);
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

bool Form::Private::routeDefaultKey(QWidget* focus, QKeyEvent* e) {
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
    if (!d->routeDefaultKey(this, e)) QWidget::keyPressEvent(e);
}

// Alt with a key reaches the first control of the form, in its order, that answers to it: a
// library control with the key among its access keys, or a label whose buddy takes the focus.
Control* Form::Private::accessKeyOwner(QChar ch) const {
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

bool Form::Private::routeAccessKey(QChar ch) {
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
        if (!d->routedKey_ || k->key() != d->routedKey_) return false;
        if (!k->isAutoRepeat()) d->routedKey_ = 0;
        return true;
    }
    // Enter and Esc reach the default and cancel controls whatever has the focus, before the
    // focused control takes them. A key the focused widget declined and Qt passes on to its
    // parents is theirs first (a list ends its editor's edit), then the form's (keyPressEvent).
    if (type == QEvent::KeyPress && w == QApplication::focusWidget() && d->routeDefaultKey(w, k)) return true;
    const bool alt = (k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier);
    QChar key;
    if (alt && !k->text().isEmpty()) key = k->text().at(0);
    else if ((k->modifiers() & Qt::AltModifier) && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z)
        key = QChar(char('a' + (k->key() - Qt::Key_A)));
    if (!key.isNull()) {
        // A key the form routes is claimed before Qt looks for a shortcut of its own (a label
        // draws its access key through one), so that the press comes here.
        if (type == QEvent::ShortcutOverride) {
            if (!d->accessKeyOwner(key)) return false;
            e->accept();
            return true;
        }
        if (d->routeAccessKey(key)) return true;
    }
    return QWidget::eventFilter(watched, e);
}

Form* formOf(const QWidget* w) {
    for (const QWidget* x = w; x; x = x->parentWidget())
        if (auto* f = qobject_cast<const Form*>(x)) return const_cast<Form*>(f);
    return nullptr;
}

}  // namespace platform
