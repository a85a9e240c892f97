#include "platform/host/control.h"

#include "platform/host/class_registry.h"
#include "platform/host/control_collection.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/units.h"

#include <QCoreApplication>
#include <QPalette>
#include <algorithm>

namespace platform {

Control::Control(QWidget* parent) : QWidget(parent) {
    const QFont f = parent ? parent->font() : QFont();
    setFont(f);
}

Control::~Control() {
    if (collection_) collection_->remove(this);
}

void Control::setName(const QString& n) {
    name_ = n;
    setObjectName(index_ >= 0 ? QStringLiteral("%1(%2)").arg(n).arg(index_) : n);
}

int Control::Index() const {
    if (index_ < 0) throw Error(ErrNotAnArray);
    return index_;
}

Form* Control::form() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<Form*>(w)) return f;
    return nullptr;
}

int Control::Kept::read(int px) const { return px == pixels ? twips : units::pixelsToTwips(px); }

int Control::Left() const { return left_.read(x()); }
int Control::Top() const { return top_.read(y()); }
int Control::Width() const { return width_.read(width()); }
int Control::Height() const { return height_.read(height()); }

// Positions and sizes beyond what a screen shows are clamped (see units.h).
void Control::setLeft(int twips) {
    const int t = units::clampPosition(twips);
    left_ = {t, units::twipsToPixels(t)};
    QWidget::move(left_.pixels, y());
}
void Control::setTop(int twips) {
    const int t = units::clampPosition(twips);
    top_ = {t, units::twipsToPixels(t)};
    QWidget::move(x(), top_.pixels);
}
void Control::setWidth(int twips) {
    const int t = units::clampSize(twips);
    width_ = {t, units::twipsToPixels(t)};
    resize(width_.pixels, height());
}
void Control::setHeight(int twips) {
    const int t = units::clampSize(twips);
    height_ = {t, units::twipsToPixels(t)};
    resize(width(), height_.pixels);
}

void Control::move(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    setLeft(leftTwips);
    setTop(topTwips);
    setWidth(widthTwips);
    setHeight(heightTwips);
}

void Control::setVisible_(bool v) {
    visible_ = v;
    QWidget::setVisible(v);
}

void Control::setBackColor(quint32 c) {
    backColor_ = c;
    applyColors();
}

void Control::setForeColor(quint32 c) {
    foreColor_ = c;
    applyColors();
}

void Control::setTabStop(bool t) {
    tabStop_ = t;
    applyTabStop();
}

// Tab and Shift+Tab pass by the widgets that lost their tab focus here; a click still focuses
// those that take one. What was taken is given back when the control becomes a stop again.
void Control::applyTabStop() {
    if (TabStop()) {
        for (const QPointer<QWidget>& w : std::as_const(untabbed_))
            if (w) w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() | Qt::TabFocus));
        untabbed_.clear();
        return;
    }
    for (QWidget* w = this; w; w = w->focusProxy()) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
        untabbed_.push_back(w);
    }
}

void Control::systemColorsChanged() {
    applyColors();
    update();
}

void Control::applyColors() {
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(backColor_));
    p.setColor(QPalette::Base, toQColor(backColor_));
    p.setColor(QPalette::Button, toQColor(backColor_));
    p.setColor(QPalette::WindowText, toQColor(foreColor_));
    p.setColor(QPalette::Text, toQColor(foreColor_));
    p.setColor(QPalette::ButtonText, toQColor(foreColor_));
    setPalette(p);
}

void Control::setMousePointer(int p) {
    mousePointer_ = p;
    switch (p) {
        case PointerDefault: unsetCursor(); break;
        case PointerArrow: setCursor(Qt::ArrowCursor); break;
        case PointerIBeam: setCursor(Qt::IBeamCursor); break;
        case PointerHourglass: setCursor(Qt::WaitCursor); break;
        case PointerCustom: setCursor(customPointer_); break;
        default: unsetCursor(); break;
    }
}

void Control::setCustomPointer(const QCursor& c) {
    customPointer_ = c;
    if (mousePointer_ == PointerCustom) setCursor(c);
}

QString Control::sourceLocation() const {
    if (sourceFile_.isEmpty()) return {};
    return sourceLine_ > 0 ? QStringLiteral("%1:%2").arg(sourceFile_).arg(sourceLine_) : sourceFile_;
}

void Control::setSourceLocation(const QString& file, int line) {
    sourceFile_ = file;
    sourceLine_ = line;
}

void Control::markEdited() {
    dataChanged_ = true;
    emit boundValueEdited();
}

// ---------------------------------------------------------------------------------------------

ControlCollection::~ControlCollection() {
    for (const auto& c : items_)
        if (c) c->collection_ = nullptr;
}

void ControlCollection::checkName(const Control* c, const QString& name, int index) const {
    if (!c || name.isEmpty()) throw Error(ErrInvalidCall, QCoreApplication::translate("platform::Control", "A control needs a name"));
    for (const auto& other : items_) {
        if (!other || other == c) continue;
        if (other->Name().compare(name, Qt::CaseInsensitive) != 0) continue;
        if ((other->arrayIndex() < 0) != (index < 0) || other->arrayIndex() == index)
            throw Error(ErrInvalidCall, index < 0 ? QCoreApplication::translate("platform::Control", "The name %1 is already in use").arg(name)
                                                   : QCoreApplication::translate("platform::Control", "The element %1(%2) already exists").arg(name).arg(index));
    }
}

void ControlCollection::add(Control* c, const QString& name, int index) { insert(-1, c, name, index); }

void ControlCollection::insert(int position, Control* c, const QString& name, int index) {
    checkName(c, name, index);
    if (c->className_.isEmpty())
        if (const ClassInfo* info = ClassRegistry::instance().findByMeta(c->metaObject())) c->className_ = info->progId;
    if (c->collection_ && c->collection_ != this) c->collection_->remove(c);
    c->index_ = index;
    c->setName(name);
    if (!items_.contains(c)) {
        // The position counts the live controls, as Item does.
        qsizetype at = items_.size();
        for (qsizetype i = 0, live = 0; position >= 0 && i < items_.size(); ++i) {
            if (!items_[i]) continue;
            if (live++ == position) { at = i; break; }
        }
        items_.insert(at, c);
    }
    c->collection_ = this;
    // Qt leaves a child added to a shown window hidden; a control placed then shows at once.
    if (c->visible_ && c->parentWidget() && c->parentWidget()->isVisible()) c->QWidget::setVisible(true);
    c->attached();
}

void ControlCollection::rename(Control* c, const QString& name, int index) {
    if (!c || c->collection_ != this) throw Error(ErrInvalidCall, QCoreApplication::translate("platform::Control", "The control is not listed here"));
    checkName(c, name, index);
    c->index_ = index;
    c->setName(name);
}

int ControlCollection::indexOf(const Control* c) const {
    int i = 0;
    for (const auto& x : items_) {
        if (!x) continue;
        if (x == c) return i;
        ++i;
    }
    return -1;
}

void ControlCollection::remove(Control* c) {
    items_.removeAll(c);
    if (c && c->collection_ == this) c->collection_ = nullptr;
}

Control* ControlCollection::Item(int i) const {
    const QList<Control*> list = all();
    if (i < 0 || i >= list.size()) throw Error(ErrSubscript);
    return list[i];
}

QList<Control*> ControlCollection::all() const {
    QList<Control*> out;
    out.reserve(items_.size());
    for (const auto& c : items_)
        if (c) out.push_back(c.data());
    return out;
}

QList<Control*> ControlCollection::inTabOrder() const {
    QList<Control*> out = all();
    std::stable_sort(out.begin(), out.end(), [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    return out;
}

Control* ControlCollection::find(const QString& name, int index) const {
    for (const auto& c : items_)
        if (c && c->arrayIndex() == index && c->Name().compare(name, Qt::CaseInsensitive) == 0) return c.data();
    return nullptr;
}

}  // namespace platform
