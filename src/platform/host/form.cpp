#include "platform/host/form.h"

#include "platform/host/control.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>

namespace platform {

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window), controls_(this) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    setBackColor(backColor_);
    directory_ = QDir::currentPath();
}

Form::~Form() {
    if (filterInstalled_) qApp->removeEventFilter(this);
    if (modalLoop_) modalLoop_->quit();
}

int Form::Width() const { return units::pixelsToTwips(width()); }
int Form::Height() const { return units::pixelsToTwips(height()); }
void Form::setWidth(int twips) { resize(units::twipsToPixels(units::clampSize(twips)), height()); }
void Form::setHeight(int twips) { resize(width(), units::twipsToPixels(units::clampSize(twips))); }

void Form::setBackColor(quint32 c) {
    backColor_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(c));
    setPalette(p);
    setAutoFillBackground(true);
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

void Form::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    emit Unload();
    hide();
    if (modalLoop_) modalLoop_->quit();
}

void Form::closeEvent(QCloseEvent* e) {
    unload();
    e->accept();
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
        emit Load();
        for (Control* c : controls_.all()) c->formLoaded();
    }
    QWidget::setVisible(visible);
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

void Form::keyPressEvent(QKeyEvent* e) {
    // Enter and Esc reach the default and cancel buttons when nothing else took them.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && clickable(defaultControl_)) {
        press(defaultControl_, 13);
        return;
    }
    if (e->key() == Qt::Key_Escape && clickable(cancelControl_)) {
        press(cancelControl_, 27);
        return;
    }
    QWidget::keyPressEvent(e);
}

bool Form::routeAccessKey(QChar ch) {
    const QChar up = ch.toUpper();
    for (Control* c : controls_.all()) {
        auto* u = qobject_cast<UserControl*>(c);
        if (!u || !u->isVisible() || !u->isEnabled()) continue;
        const QString keys = u->AccessKeys();
        for (QChar k : keys) {
            if (k.toUpper() != up) continue;
            if (u->focusPolicy() != Qt::NoFocus) u->setFocus(Qt::ShortcutFocusReason);
            u->AccessKeyPress(ch.unicode());
            return true;
        }
    }
    return false;
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* k = static_cast<QKeyEvent*>(e);
        if (w && (w == this || isAncestorOf(w)) && (k->modifiers() & Qt::AltModifier) &&
            !(k->modifiers() & Qt::ControlModifier) && !k->text().isEmpty()) {
            if (e->type() == QEvent::ShortcutOverride) return false;
            if (routeAccessKey(k->text().at(0))) return true;
        } else if (w && (w == this || isAncestorOf(w)) && e->type() == QEvent::KeyPress &&
                   (k->modifiers() & Qt::AltModifier) && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) {
            if (routeAccessKey(QChar(char('a' + (k->key() - Qt::Key_A))))) return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

Form* formOf(const QWidget* w) {
    for (const QWidget* x = w; x; x = x->parentWidget())
        if (auto* f = qobject_cast<const Form*>(x)) return const_cast<Form*>(f);
    return nullptr;
}

}  // namespace platform
