/*
 * Gives a widget geometry in twips, colours, tab stops, a pointer and data-binding state, with
 * change signals, and lists such widgets by name, array index and tab order. A change of geometry
 * or of the enabled setting can arrive twice, from the setter and from the Qt event it causes;
 * both paths compare with the values last told, so the first one emits and the other stays silent.
 * A control and its collection point at each other: insert makes the link, and remove or either
 * destructor breaks it. The collection's lookup is keyed by the control's name and index, so the
 * old key has to go before these change.
 */
#include "platform/host/control.h"

#include "platform/host/class_registry.h"
#include "platform/host/control_collection.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/qt_boundary.h"
#include "platform/host/units.h"

#include <QCoreApplication>
#include <QPalette>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace platform {

Control::Control(QWidget* parent) : QWidget(parent) {
    const QFont f = parent ? parent->font() : QFont();
    setFont(f);
    // The told values start as what the widget has now, so a first event that brings no real
    // change emits nothing.
    leftTold_ = Left();
    topTold_ = Top();
    widthTold_ = Width();
    heightTold_ = Height();
    enabledTold_ = Enabled();
    fontTold_ = font();
}

Control::~Control() {
    // Must happen in this body, while the name, the index and the list's QPointer to the control
    // are all still valid for remove to use.
    if (collection_) collection_->remove(this);
}

void Control::setName(const QString& n) {
    name_ = n;
    // Reads index_, so the index has to be set first: "Cmd" with index 2 gives the object name
    // "Cmd(2)", with -1 plain "Cmd". The collection's lookup is not touched here; a listed control
    // is renamed through ControlCollection::rename.
    setObjectName(index_ >= 0 ? QStringLiteral("%1(%2)").arg(n).arg(index_) : n);
}

int Control::Index() const {
    if (index_ < 0) throw Error(ErrNotAnArray);
    return index_;
}

Form* Control::form() const {
    // Starts at the parent and climbs, so a control inside nested frames still finds the nearest
    // form around it; null when there is none.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<Form*>(w)) return f;
    return nullptr;
}

// A fresh Kept holds INT_MIN pixels, which no real coordinate matches, so a control whose setter
// was not called yet converts its actual pixels.
int Control::Kept::read(int px) const { return px == pixels ? twips : units::pixelsToTwips(px); }

int Control::Left() const { return left_.read(x()); }
int Control::Top() const { return top_.read(y()); }
int Control::Width() const { return width_.read(width()); }
int Control::Height() const { return height_.read(height()); }

// Positions and sizes beyond what a screen shows are clamped (see units.h). A hidden widget
// gets its move and resize events only when shown: the setters tell of the change at once.
void Control::setLeft(int twips) {
    const int t = units::clampPosition(twips);
    // Stored before the move, because a visible widget gets its Move event during the call and
    // notifyGeometry then reads Left(). Stored afterwards, the rounded pixel value would be told
    // first and the set twips as a second change.
    left_ = {t, units::twipsToPixels(t)};
    // Qualified because Control::move, with its four twips arguments, hides Qt's own.
    QWidget::move(left_.pixels, y());
    notifyGeometry();
}
void Control::setTop(int twips) {
    const int t = units::clampPosition(twips);
    top_ = {t, units::twipsToPixels(t)};
    QWidget::move(x(), top_.pixels);
    notifyGeometry();
}
void Control::setWidth(int twips) {
    const int t = units::clampSize(twips);
    width_ = {t, units::twipsToPixels(t)};
    // Qt holds the size within the widget's minimum and maximum. If it settles on other pixels
    // than asked for, Width() no longer matches width_ and converts the real width instead.
    resize(width_.pixels, height());
    notifyGeometry();
}
void Control::setHeight(int twips) {
    const int t = units::clampSize(twips);
    height_ = {t, units::twipsToPixels(t)};
    resize(width(), height_.pixels);
    notifyGeometry();
}

void Control::notifyGeometry() {
    // Each value is stored before any signal goes, so that a handler that moves the control
    // again is told of its own change, once.
    const int l = Left(), t = Top(), w = Width(), h = Height();
    // exchange stores the new value and hands back the old one, so a second call for the same
    // change finds them equal.
    const bool left = std::exchange(leftTold_, l) != l, top = std::exchange(topTold_, t) != t;
    const bool width = std::exchange(widthTold_, w) != w, height = std::exchange(heightTold_, h) != h;
    // A handler may delete the control; the remaining signals are then dropped instead of being
    // emitted from a dead object.
    const QPointer<Control> self(this);
    if (left) emit leftChanged(l);
    if (top && self) emit topChanged(t);
    if (width && self) emit widthChanged(w);
    if (height && self) emit heightChanged(h);
}

void Control::notifyEnabled() {
    const bool e = Enabled();
    // Disabling a container also sends its children an EnabledChange, but Enabled() reads just the
    // control's own setting, so the values match and nothing is emitted.
    if (std::exchange(enabledTold_, e) != e) emit enabledChanged(e);
}

void Control::setEnabled_(bool e) {
    setEnabled(e);
    notifyEnabled();
}

bool Control::event(QEvent* e) {
    // Qt handles the event first, so that notifyAfter reads the new state. The result is kept in a
    // local because handlers run before the return.
    const bool r = QWidget::event(e);
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::EnabledChange:
        case QEvent::ToolTipChange:
        case QEvent::FontChange:
            // Qt called for the event: a failing handler of a NOTIFY signal is told here.
            fromQt(this, [&] { notifyAfter(e); });
            break;
        default: break;
    }
    return r;
}

void Control::notifyAfter(QEvent* e) {
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize: notifyGeometry(); break;
        case QEvent::EnabledChange: notifyEnabled(); break;
        case QEvent::ToolTipChange:
            // Qt sends this event even when the same text is set again, so the comparison decides
            // whether there is anything to tell.
            if (toolTip() != toolTipTold_) {
                toolTipTold_ = toolTip();
                emit toolTipTextChanged(toolTipTold_);
            }
            break;
        case QEvent::FontChange:
            // The event also comes when a font is inherited from the parent, which is how such a
            // change gets its signal.
            if (font() != fontTold_) {
                fontTold_ = font();
                emit fontChanged(fontTold_);
            }
            break;
        default: break;
    }
}

void Control::setTag(const QString& t) {
    // Returning early on an equal value also ends the loop when a handler writes the value
    // straight back; the three setters below work alike.
    if (t == tag_) return;
    tag_ = t;
    emit tagChanged(tag_);
}

void Control::setDataSource(const QString& s) {
    if (s == dataSource_) return;
    dataSource_ = s;
    emit dataSourceChanged(dataSource_);
}

void Control::setDataField(const QString& f) {
    if (f == dataField_) return;
    dataField_ = f;
    emit dataFieldChanged(dataField_);
}

void Control::setDataChanged(bool c) {
    if (c == dataChanged_) return;
    dataChanged_ = c;
    emit dataChangedChanged(c);
}

void Control::move(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    // Each setter tells its own change, so a leftChanged handler still sees the old top and size.
    // Width and height go through the virtual setters, so a derived class's limits apply here too.
    setLeft(leftTwips);
    setTop(topTwips);
    setWidth(widthTwips);
    setHeight(heightTwips);
}

void Control::setVisible_(bool v) {
    const bool changed = v != visible_;
    visible_ = v;
    // Called even when visible_ stays the same, since the widget itself may differ: visible_ is
    // the control's setting, while Qt may hold the widget hidden.
    QWidget::setVisible(v);
    if (changed) emit visibleChanged(v);
}

void Control::setBackColor(quint32 c) {
    const bool changed = c != backColor_;
    backColor_ = c;
    // The palette is made again even for an equal number; only the signal depends on a change.
    applyColors();
    if (changed) emit backColorChanged(c);
}

void Control::setForeColor(quint32 c) {
    const bool changed = c != foreColor_;
    foreColor_ = c;
    applyColors();
    if (changed) emit foreColorChanged(c);
}

void Control::setTabIndex(int i) {
    if (i == tabIndex_) return;
    tabIndex_ = i;
    // The cached order is dropped before the signal, so a handler that asks for the tab order gets
    // the new one.
    if (collection_) collection_->tabOrderChanged();
    emit tabIndexChanged(i);
}

void Control::setTabStop(bool t) {
    const bool was = TabStop();
    // Setting the value the default already gives emits nothing, but it fixes the choice: from
    // then on defaultTabStop() no longer counts.
    tabStop_ = t;
    applyTabStop();
    if (TabStop() != was) emit tabStopChanged(TabStop());
}

// Tab and Shift+Tab pass by the widgets that lost their tab focus here; a click still focuses
// those that take one. What was taken is given back when the control becomes a stop again.
void Control::applyTabStop() {
    if (TabStop()) {
        // Only the tab bit is put back: Qt::StrongFocus is 0xb, taking TabFocus (0x1) leaves 0xa,
        // and the OR restores 0xb. The pointers are guarded because an inner widget may have been
        // deleted meanwhile.
        for (const QPointer<QWidget>& w : std::as_const(untabbed_))
            if (w) w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() | Qt::TabFocus));
        untabbed_.clear();
        return;
    }
    for (QWidget* w = this; w; w = w->focusProxy()) {
        // A widget without tab focus is passed over and not recorded, so calling this again while
        // the control is no stop lists nothing twice.
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
        untabbed_.push_back(w);
    }
}

void Control::systemColorsChanged() {
    // The palette holds finished colours, not the system colour numbers, so it does not follow a
    // change by itself.
    applyColors();
    update();
}

void Control::applyColors() {
    // Starts from the current palette to keep the other roles. Window, Base and Button share one
    // colour because widgets differ in which role they paint their background from.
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
    const bool changed = p != mousePointer_;
    mousePointer_ = p;
    switch (p) {
        case PointerDefault: unsetCursor(); break;
        case PointerArrow: setCursor(Qt::ArrowCursor); break;
        case PointerIBeam: setCursor(Qt::IBeamCursor); break;
        case PointerHourglass: setCursor(Qt::WaitCursor); break;
        case PointerCustom: setCursor(customPointer_); break;
        // An unlisted number shows the default pointer, yet MousePointer() still returns it as
        // set.
        default: unsetCursor(); break;
    }
    if (changed) emit mousePointerChanged(p);
}

void Control::setCustomPointer(const QCursor& c) {
    customPointer_ = c;
    // Otherwise the cursor just waits in customPointer_ until PointerCustom is chosen, so the two
    // setters may be called in either order.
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
    const bool changed = !dataChanged_;
    // Set before any signal, so handlers find DataChanged true. The first edit tells
    // dataChangedChanged, further ones only boundValueEdited until the flag is cleared.
    dataChanged_ = true;
    const QPointer<Control> self(this);
    if (changed) emit dataChangedChanged(true);
    if (self) emit boundValueEdited();
}

// ---------------------------------------------------------------------------------------------

ControlCollection::~ControlCollection() {
    // The controls are not deleted here and may outlive the collection; without this their
    // destructor would call remove on a collection that is gone.
    for (const auto& c : items_)
        if (c) c->collection_ = nullptr;
}

void ControlCollection::checkName(const Control* c, const QString& name, int index) const {
    // Throws before anything is modified, so a refused name leaves the control and the collection
    // as they were.
    if (!c || name.isEmpty()) throw Error(ErrInvalidCall, QCoreApplication::translate("platform::Control", "A control needs a name"));
    const Key key = keyOf(name, index);
    // A plain name and an array cannot share a name: with a plain "Text1" listed, "TEXT1" and
    // Text1(0) are both refused, unless the control asking is that very one.
    const Control* plain = byKey_.value({key.name, -1});
    bool taken = plain && plain != c;
    if (index >= 0) {
        const Control* element = byKey_.value(key);
        taken = taken || (element && element != c);
    } else {
        // Elements of an array of that name, not counting the control itself.
        const bool self = c->collection_ == this && c->index_ >= 0 && c->name_.toCaseFolded() == key.name;
        // A lone element Text1(0) may become plain Text1, as 1 - 1 leaves 0; with Text1(1) also
        // listed, 2 - 1 leaves 1 and the name is taken.
        taken = taken || elements_.value(key.name) - (self ? 1 : 0) > 0;
    }
    if (taken)
        throw Error(ErrInvalidCall, index < 0 ? QCoreApplication::translate("platform::Control", "The name %1 is already in use").arg(name)
                                               : QCoreApplication::translate("platform::Control", "The element %1(%2) already exists").arg(name).arg(index));
}

void ControlCollection::unindex(Control* c) {
    // Works from the control's present name and index, so callers run it before changing either.
    const Key key = keyOf(c->name_, c->index_);
    auto it = byKey_.find(key);
    if (it != byKey_.end() && it.value() == c) {
        byKey_.erase(it);
    } else {
        // Listed under a name it no longer has: found the slow way, never left behind.
        it = std::find_if(byKey_.begin(), byKey_.end(), [c](Control* x) { return x == c; });
        if (it == byKey_.end()) return;
        // Copied out first, because erasing the entry invalidates the iterator.
        const int index = it.key().index;
        const QString name = it.key().name;
        byKey_.erase(it);
        if (index >= 0 && --elements_[name] <= 0) elements_.remove(name);
        return;
    }
    if (key.index >= 0 && --elements_[key.name] <= 0) elements_.remove(key.name);
}

void ControlCollection::add(Control* c, const QString& name, int index) { insert(-1, c, name, index); }

void ControlCollection::insert(int position, Control* c, const QString& name, int index) {
    checkName(c, name, index);
    // Filled in only when empty, so a name given by setClassName stays.
    if (c->className_.isEmpty())
        if (const ClassInfo* info = ClassRegistry::instance().findByMeta(c->metaObject())) c->className_ = info->progId;
    // Comes after the name check, so a control refused here remains listed in its former
    // collection.
    if (c->collection_ && c->collection_ != this) c->collection_->remove(c);
    // A control already in this collection only gets its new name: it keeps its place and
    // `position` is ignored.
    const bool listed = c->collection_ == this;
    if (listed) unindex(c);
    c->index_ = index;
    c->setName(name);
    const Key key = keyOf(name, index);
    byKey_.insert(key, c);
    if (index >= 0) ++elements_[key.name];
    if (!listed) {
        // The position counts the live controls, as Item does.
        qsizetype at = items_.size();
        // With items A, a null entry and B, position 1 passes A, skips the gap and stops at B's
        // slot, index 2. A negative position, or one past the live controls, leaves `at` at the
        // end.
        for (qsizetype i = 0, live = 0; position >= 0 && i < items_.size(); ++i) {
            if (!items_[i]) continue;
            if (live++ == position) { at = i; break; }
        }
        items_.insert(at, c);
        tabOrder_.reset();
    }
    c->collection_ = this;
    // Qt leaves a child added to a shown window hidden; a control placed then shows at once.
    if (c->visible_ && c->parentWidget() && c->parentWidget()->isVisible()) c->QWidget::setVisible(true);
    // Comes last, so an override finds the name, the index and the collection in place; it runs
    // again when a listed control is inserted anew.
    c->attached();
}

void ControlCollection::rename(Control* c, const QString& name, int index) {
    if (!c || c->collection_ != this) throw Error(ErrInvalidCall, QCoreApplication::translate("platform::Control", "The control is not listed here"));
    checkName(c, name, index);
    // Neither the list nor the tab order depends on the name, so only the lookup is redone.
    unindex(c);
    c->index_ = index;
    c->setName(name);
    const Key key = keyOf(name, index);
    byKey_.insert(key, c);
    if (index >= 0) ++elements_[key.name];
}

int ControlCollection::indexOf(const Control* c) const {
    int i = 0;
    for (const auto& x : items_) {
        // Counts live controls as insert does, so an index taken before remove puts the control
        // back in the same place.
        if (!x) continue;
        if (x == c) return i;
        ++i;
    }
    return -1;
}

void ControlCollection::remove(Control* c) {
    if (!c) return;
    if (c->collection_ == this) {
        unindex(c);
        // The most recently listed are the likeliest to go (a designer's undo): looked for from the end.
        for (qsizetype i = items_.size() - 1; i >= 0; --i)
            if (items_[i] == c) {
                items_.removeAt(i);
                break;
            }
        c->collection_ = nullptr;
        // The cached order holds raw pointers and must not outlast the control's listing.
        tabOrder_.reset();
    }
}

Control* ControlCollection::Item(int i) const {
    // Every control takes itself out as it goes, so the list holds no gaps.
    if (i >= 0 && i < items_.size())
        if (Control* c = items_[i]) return c;
    const QList<Control*> list = all();
    if (i < 0 || i >= list.size()) throw Error(ErrSubscript);
    return list[i];
}

QList<Control*> ControlCollection::all() const {
    // Returns a copy, so a caller can add or remove controls while going through it.
    QList<Control*> out;
    out.reserve(items_.size());
    for (const auto& c : items_)
        if (c) out.push_back(c.data());
    return out;
}

const QList<Control*>& ControlCollection::inTabOrder() const {
    // The returned reference points into the cache: listing, removing or reindexing a control
    // frees it, so a loop that may do so needs a copy.
    if (!tabOrder_) {
        auto t = std::make_unique<TabOrder>();
        t->order = all();
        // The stable sort keeps listing order among equals: A, B, C with TabIndex 2, 0, 2 come out
        // as B, A, C.
        std::stable_sort(t->order.begin(), t->order.end(), [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
        t->position.reserve(t->order.size());
        for (qsizetype i = 0; i < t->order.size(); ++i) t->position.insert(t->order[i], i);
        tabOrder_ = std::move(t);
    }
    return tabOrder_->order;
}

qsizetype ControlCollection::tabOrderPosition(const Control* c) const {
    // Called for its effect: it makes sure tabOrder_ exists before the next line uses it.
    inTabOrder();
    return tabOrder_->position.value(c, -1);
}

// With the default index -1 only a plain control is found; an array's elements need their index.
// Null when there is no match.
Control* ControlCollection::find(const QString& name, int index) const { return byKey_.value(keyOf(name, index)); }

}  // namespace platform
