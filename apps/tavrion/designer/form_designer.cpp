/*
 * Holds a form at design time and turns edits to it into steps on a QUndoStack. Geometry and
 * property edits are written to the live controls first, then compared with the earlier state, and
 * only what really changed is pushed as a command; the commands come back through applyChanges and
 * applyGeometry. While the designer writes, applying_ is above zero, so that a control's
 * notification then does not count as a change from outside. The selection is kept in guarded
 * pointers and filtered when read, because undo steps take controls off the form and bring them
 * back.
 */
#include "apps/tavrion/designer/form_designer.h"

#include "apps/tavrion/designer/design_commands.h"

#include "platform/data/data_control.h"
#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/property_page.h"
#include "platform/host/services.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/panel_3d.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace designer {

using platform::Form;

// form_ is declared before holder_, so it takes the raw pointer before the unique_ptr is moved
// from. Swapping the two members would leave form_ null.
FormDesigner::FormDesigner(std::unique_ptr<Form> form, const QString& path, std::shared_ptr<const platform::FormFileOrigin> origin,
                           QObject* parent)
    : QObject(parent), form_(form.get()), holder_(std::move(form)), path_(path), origin_(std::move(origin)) {
    // The controls are adopted before the locks are read; a locked name that no longer matches a
    // control is passed over.
    for (Control* c : controls()) adopt(c);
    if (origin_)
        for (const QString& name : origin_->designerValue(QStringLiteral("Locked")).toStringList())
            if (Control* c = findControl(name)) locked_.push_back(c);
    // Passing changedOutside_ back unchanged only makes setChangedOutside work out isModified()
    // again, now that the stack's half of it has changed.
    connect(&undo_, &QUndoStack::cleanChanged, this, [this] { setChangedOutside(changedOutside_); });
    // A push, an undo and a redo all move the index, so code that pushes a step need not emit
    // formChanged itself.
    connect(&undo_, &QUndoStack::indexChanged, this, [this] { emit formChanged(); });
}

FormDesigner::~FormDesigner() {
    // Controls taken off the form belong to the undo steps; they go first.
    undo_.clear();
    holder_.reset();
}

std::shared_ptr<const platform::FormFileOrigin> FormDesigner::originOf(Form& form, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    try {
        return platform::FormFileOrigin::capture(form, QString::fromUtf8(f.readAll()), QFileInfo(path).absolutePath());
    } catch (const platform::Error&) {
        return nullptr;   // then every table is written afresh
    }
}

// --- selection -------------------------------------------------------------------------------

QList<Control*> FormDesigner::selection() const {
    // A control taken off the form by a delete still lives in its undo step, so a live pointer is
    // not enough: it must also be listed in this form's collection. It stays in selection_ and
    // counts again if it is brought back.
    QList<Control*> out;
    for (const auto& c : selection_)
        if (c && c->collection() && form_ && c->collection() == &form_->controls()) out.push_back(c.data());
    return out;
}

Control* FormDesigner::primary() const {
    const QList<Control*> s = selection();
    return s.isEmpty() ? nullptr : s.first();
}

bool FormDesigner::isSelected(const Control* c) const { return selection().contains(const_cast<Control*>(c)); }

void FormDesigner::select(const QList<Control*>& controls) {
    // Order is kept, since the first entry is the primary control; nulls and duplicates are
    // dropped. The same controls in another order are a new selection and emit the signal, while
    // an identical list emits nothing, which stops listeners that select in return from looping.
    QList<QPointer<Control>> next;
    for (Control* c : controls)
        if (c && !next.contains(c)) next.push_back(c);
    if (next == selection_) return;
    selection_ = next;
    emit selectionChanged();
}

void FormDesigner::toggle(Control* c) {
    if (!c) return;
    // Starts from the filtered selection, so controls that have left the form drop out here.
    // Taking out the primary control makes the next one primary; an added control goes last.
    QList<Control*> s = selection();
    if (s.contains(c)) s.removeAll(c);
    else s.push_back(c);
    select(s);
}

void FormDesigner::clearSelection() { select({}); }

void FormDesigner::restoreSelection(const QList<QPointer<Control>>& selection) {
    QList<Control*> s;
    for (const auto& c : selection)
        if (c) s.push_back(c.data());
    select(s);
}

QList<QObject*> FormDesigner::targets() const {
    QList<QObject*> out;
    for (Control* c : selection()) out.push_back(c);
    if (out.isEmpty() && form_) out.push_back(form_.data());
    return out;
}

QList<Control*> FormDesigner::controls() const { return form_ ? form_->controls().all() : QList<Control*>(); }

Control* FormDesigner::controlOf(QWidget* w) const {
    if (!form_) return nullptr;
    // Climbs from the widget towards the form, so a click on an inner part of a composite control
    // finds the control itself. A Control that is not in the form's collection is passed over and
    // the climb goes on.
    for (QWidget* x = w; x && x != form_; x = x->parentWidget())
        if (auto* c = qobject_cast<Control*>(x); c && c->collection() == &form_->controls()) return c;
    return nullptr;
}

bool FormDesigner::isContainer(const Control* c) {
    return qobject_cast<const platform::Frame*>(c) || qobject_cast<const platform::Panel3D*>(c);
}

// --- grid ------------------------------------------------------------------------------------

void FormDesigner::setGrid(int twips) {
    // Whole pixels, so that a snapped position reads back as it was set.
    twips = std::max(platform::units::TwipsPerPixel, twips / platform::units::TwipsPerPixel * platform::units::TwipsPerPixel);
    if (twips == grid_) return;
    grid_ = twips;
    emit gridChanged();
}

void FormDesigner::setSnaps(bool s) {
    if (s == snap_) return;
    snap_ = s;
    emit gridChanged();
}

void FormDesigner::setShowsGrid(bool s) {
    if (s == showGrid_) return;
    showGrid_ = s;
    emit gridChanged();
}

int FormDesigner::snap(int twips) const {
    // Rounds to the nearest step, halves away from zero. With a grid of 120, 170 gives 1.42 steps
    // and becomes 120, 180 gives 1.5 and becomes 240, and -180 becomes -240.
    if (!snap_ || grid_ <= 0) return twips;
    const double steps = std::round(double(twips) / grid_);
    return int(steps) * grid_;
}

// --- geometry ----------------------------------------------------------------------------------

QRect FormDesigner::twipsOf(const Control* c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); }

// Only puts controls in place and records nothing, so it serves both the first move and the
// commands' undo and redo. Controls destroyed since are skipped.
void FormDesigner::applyGeometry(const QList<Geometry>& changes, bool after) {
    Applying applying(this);
    for (const Geometry& g : changes) {
        if (!g.control) continue;
        const QRect r = after ? g.after : g.before;
        g.control->move(r.x(), r.y(), r.width(), r.height());
    }
    emit formChanged();
}

void FormDesigner::recordChanges(const QList<Change>& changes, const QString& text) {
    // Pairs whose value did not change are dropped, so that no empty step lands on the stack. If
    // none is left, formChanged is still emitted, because the grid may be showing a value that was
    // not taken.
    QList<Change> real;
    for (const Change& c : changes)
        if (c.target && !sameValue(c.before, c.after)) real.push_back(c);
    if (real.isEmpty()) {
        emit formChanged();
        return;
    }
    undo_.push(new PropertyCommand(this, real, text));
}

void FormDesigner::recordGeometry(const QList<Geometry>& changes, const QString& text) {
    pushGeometry(changes, text, false, false);
}

// The controls must already have their new geometry: the caller's `after` is overwritten with what
// is read back from them. A control that refused the change entirely compares equal to `before`
// and is left out of the step.
void FormDesigner::pushGeometry(const QList<Geometry>& changes, const QString& text, bool nudge, bool repeat) {
    QList<Geometry> real;
    for (Geometry g : changes) {
        if (!g.control) continue;
        g.after = twipsOf(g.control);   // what the control took (a fixed-size control keeps its size)
        if (g.after != g.before) real.push_back(g);
    }
    if (real.isEmpty()) {
        emit formChanged();
        return;
    }
    undo_.push(new GeometryCommand(this, real, text, nudge, repeat));
}

// The selected controls that move on their own: not those inside another selected one.
static QList<Control*> outermost(const QList<Control*>& s) {
    // A control inside a container moves along with it. If a frame and a button in it are both
    // selected and move by 120, moving both would shift the button by 240 on the form, so only the
    // frame is kept.
    QList<Control*> out;
    for (Control* c : s)
        if (std::none_of(s.begin(), s.end(), [c](Control* o) { return o != c && o->isAncestorOf(c); })) out.push_back(c);
    return out;
}

void FormDesigner::moveSelection(int dx, int dy, bool repeat) {
    QList<Geometry> changes;
    for (Control* c : movable(outermost(selection()))) {
        const QRect before = twipsOf(c);
        changes.push_back({c, before, before.translated(dx, dy)});
    }
    if (changes.isEmpty()) return;
    // Applied before it is pushed, because pushGeometry records what the controls hold at that
    // moment.
    applyGeometry(changes, true);
    pushGeometry(changes, QCoreApplication::translate("designer::FormDesigner", "Move"), true, repeat);
}

void FormDesigner::resizeSelection(int dw, int dh, bool repeat) {
    QList<Geometry> changes;
    // Nothing shrinks below one pixel, so repeated key presses cannot bring a size to zero or
    // below. Unlike moving, this takes nested controls too, since resizing a container does not in
    // itself add to the size of what it holds.
    const int least = platform::units::TwipsPerPixel;
    for (Control* c : movable(selection())) {
        const QRect before = twipsOf(c);
        QRect after = before;
        after.setWidth(std::max(least, before.width() + dw));
        after.setHeight(std::max(least, before.height() + dh));
        changes.push_back({c, before, after});
    }
    if (changes.isEmpty()) return;
    applyGeometry(changes, true);
    pushGeometry(changes, QCoreApplication::translate("designer::FormDesigner", "Resize"), true, repeat);
}

// --- properties ------------------------------------------------------------------------------

Snapshot FormDesigner::snapshot() const {
    // The form comes first, then the controls in its order; difference keeps that order. Read-only
    // properties are left out because a step could not write them back.
    Snapshot s;
    if (!form_) return s;
    QList<QObject*> all{form_.data()};
    for (Control* c : controls()) all.push_back(c);
    for (QObject* o : all) {
        for (const GridProperty& gp : propertiesOf(o)) {
            if (gp.readOnly) continue;
            try {
                s.values.push_back({o, gp.name, readProperty(o, gp.name)});
            } catch (const platform::Error&) {
                // A property that cannot be read now has nothing to restore.
            }
        }
    }
    return s;
}

QList<Change> FormDesigner::difference(const Snapshot& before, const Snapshot& after) {
    // Looks up each later value by object and property name. A property found in only one of the
    // snapshots gives no change, so controls added or removed in between do not appear; those
    // belong to PresenceCommand.
    QHash<QPair<QObject*, QString>, QVariant> old;
    for (const Snapshot::Value& v : before.values)
        if (v.target) old.insert({v.target.data(), v.name}, v.value);
    QList<Change> out;
    for (const Snapshot::Value& v : after.values) {
        if (!v.target) continue;
        const auto it = old.constFind({v.target.data(), v.name});
        if (it == old.constEnd() || sameValue(*it, v.value)) continue;
        out.push_back({v.target, v.name, *it, v.value});
    }
    return out;
}

void FormDesigner::applyChanges(const QList<Change>& changes, bool after) {
    bool renamed = false;
    int failedNumber = 0;
    QString failure, failedName;
    {
        Applying applying(this);
        QList<Change> order = changes;
        // Undo writes in the opposite order, so that where one setter affects another property,
        // the effects are unwound last to first.
        if (!after) std::reverse(order.begin(), order.end());
        for (const Change& ch : order) {
            if (!ch.target) continue;
            try {
                writeProperty(ch.target, ch.name, after ? ch.after : ch.before);
                if (ch.name == QLatin1String("Name")) renamed = true;
            } catch (const platform::Error& e) {
                // Only the first failure is kept for the message; the remaining changes are still
                // written, so one refused value does not stop the rest of the step.
                if (failure.isEmpty()) {
                    failedNumber = e.number();
                    failure = e.description();
                    failedName = ch.name;
                }
            }
        }
        // A written Visible may just have hidden a control; adopting them all again brings it back
        // into view.
        for (Control* c : controls()) adopt(c);
    }
    // The message waits until the Applying scope has closed, so applying_ is already back down
    // while the box is open.
    if (!failure.isEmpty()) showFailure(failedName, failedNumber, failure);
    if (renamed) emit controlsChanged();
    emit formChanged();
}

bool FormDesigner::setProperty(const QString& name, const QVariant& value) { return setProperty(targets(), name, value); }

bool FormDesigner::setProperty(const QList<QObject*>& targets, const QString& name, const QVariant& value) {
    return setProperty(targets, name, [&value](const QObject*) { return value; });
}

bool FormDesigner::setProperty(const QList<QObject*>& targets, const QString& name,
                               const std::function<QVariant(const QObject*)>& valueFor) {
    if (targets.isEmpty()) return false;
    // Every writable property is captured, not just the one being set, because a setter may change
    // others as well. Those side effects then join the same undo step, or are put back if a value
    // is refused.
    const Snapshot before = snapshot();
    int failedNumber = 0;
    QString failure;
    const bool renaming = name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0;
    const bool font = name.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0;
    {
        Applying applying(this);
        for (QObject* t : targets) {
            const QPointer<QObject> target(t);
            if (!target) continue;
            try {
                // A caption that is still the control's name follows it, as it does in a form
                // file that gives none; the controls that take their font from a container
                // (it is theirs unchanged) take its new one.
                const bool captionIsName = renaming && qobject_cast<Control*>(t) && platform::hasProperty(t, QStringLiteral("Caption")) &&
                                           platform::getProperty(t, QStringLiteral("Caption")).toString() == static_cast<Control*>(t)->Name();
                // Collected before the write, while the old font can still be compared. Only
                // direct children are listed; propagateFont goes deeper by itself.
                QList<QPointer<Control>> inheriting;
                const QFont oldFont = font ? readProperty(t, QStringLiteral("Font")).value<QFont>() : QFont();
                if (font)
                    for (Control* c : controls())
                        if (c->parentWidget() == t && c->Font() == oldFont) inheriting << c;
                writeProperty(target, name, valueFor(target));
                // The guard is tested again because the setter just called may run code that
                // destroys the target.
                if (captionIsName && target)
                    platform::setProperty(target, QStringLiteral("Caption"), static_cast<Control*>(target.data())->Name());
                if (font && target)
                    propagateFont(inheriting, oldFont, readProperty(target, QStringLiteral("Font")).value<QFont>());
            } catch (const platform::Error& e) {
                failedNumber = e.number();
                failure = e.description();
                // One refusal ends the whole edit. If the third of five targets refuses, the last
                // two are never written and the first two get their old values back below.
                break;
            }
        }
    }
    const QList<Change> changes = difference(before, snapshot());
    if (!failure.isEmpty()) {
        // Refused: whatever the setters did before they failed is put back.
        {
            Applying applying(this);
            QList<Change> back = changes;
            // Put back last to first, as an undo would do it. A value that cannot be restored is
            // skipped without a second message, since the user is told of the original error.
            std::reverse(back.begin(), back.end());
            for (const Change& ch : back) {
                try {
                    if (ch.target) writeProperty(ch.target, ch.name, ch.before);
                } catch (const platform::Error&) {
                }
            }
            for (Control* c : controls()) adopt(c);
        }
        showFailure(name, failedNumber, failure);
        emit formChanged();
        return false;
    }
    for (Control* c : controls()) adopt(c);
    // A value that was accepted but made no difference is a success without an undo step.
    if (changes.isEmpty()) {
        emit formChanged();
        return true;
    }
    undo_.push(new PropertyCommand(this, changes, QCoreApplication::translate("designer::FormDesigner", "Change %1").arg(name)));
    if (std::any_of(changes.begin(), changes.end(), [](const Change& c) { return c.name == QLatin1String("Name"); }))
        emit controlsChanged();
    if (name.compare(QLatin1String("Connect"), Qt::CaseInsensitive) == 0)
        for (const QString& w : passwordWarnings()) emit warning(w);
    return true;
}

QStringList FormDesigner::passwordWarnings() const {
    QStringList out;
    for (const Control* c : controls())
        if (const auto* data = qobject_cast<const platform::Data*>(c); data && platform::sql::connectHoldsPassword(data->Connect()))
            out << QCoreApplication::translate("designer::FormDesigner",
                       "The Connect of %1 holds a password, which the form file keeps for anyone who reads it: give the "
                       "password in the password file (~/.pgpass) and take it out of Connect").arg(data->objectName());
    return out;
}

// Each control that held its container's old font, and those inside it that held the same,
// take the new one.
void FormDesigner::propagateFont(const QList<QPointer<Control>>& inheriting, const QFont& oldFont, const QFont& newFont) {
    for (const QPointer<Control>& c : inheriting) {
        if (!c) continue;
        // The nested controls are gathered before this one is written, as its setter may change
        // their fonts. The recursion stops at a control with a different font: a panel with its
        // own font keeps it, and so does everything inside that panel.
        QList<QPointer<Control>> inner;
        for (Control* x : controls())
            if (x->parentWidget() == c && x->Font() == oldFont) inner << x;
        writeProperty(c, QStringLiteral("Font"), newFont);
        propagateFont(inner, oldFont, newFont);
    }
}

void FormDesigner::guarded(const std::function<void()>& step) {
    // A platform::Error is shown with its number, another std::exception with its text alone. Any
    // other type thrown still passes through.
    try {
        step();
    } catch (const platform::Error& e) {
        showFailure(QString(), e.number(), e.description());
    } catch (const std::exception& e) {
        platform::MsgBox(QString::fromLocal8Bit(e.what()), platform::vbExclamation, QStringLiteral("Tavrion"));
    }
}

void FormDesigner::showFailure(const QString& title, int number, const QString& description) {
    platform::MsgBox(QStringLiteral("%1: %2").arg(number).arg(description), platform::vbExclamation,
                     title.isEmpty() ? QStringLiteral("Tavrion") : QCoreApplication::translate("designer::FormDesigner", "Property %1").arg(title));
}

// --- placing and deleting ----------------------------------------------------------------------

void FormDesigner::deleteSelection() {
    const QList<Control*> s = selection();
    if (s.isEmpty()) return;
    deleteControls(s, s.size() == 1 ? QCoreApplication::translate("designer::FormDesigner", "Delete %1").arg(s.first()->Name())
                                    : QCoreApplication::translate("designer::FormDesigner", "Delete %1 controls").arg(s.size()));
}

void FormDesigner::deleteControls(const QList<Control*>& controls, const QString& text) {
    if (controls.isEmpty()) return;
    // No control is taken off here; that is the command's work, and push runs its redo() at once.
    // The selection is handed over as it was before the delete.
    undo_.push(new PresenceCommand(this, PresenceCommand::Delete, controls, guardedSelection(), text));
}

QString FormDesigner::uniqueName(const QString& progId) const {
    const QString base = className(progId);
    // Takes the lowest free number, ignoring case: with a base of Label, and Label1 and label3 on
    // the form, the result is Label2. Only controls now on the form count, so a deleted control's
    // name may be used again.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        const QList<Control*> all = controls();
        if (std::none_of(all.begin(), all.end(), [&](Control* c) { return c->Name().compare(name, Qt::CaseInsensitive) == 0; }))
            return name;
    }
}

Control* FormDesigner::place(const QString& progId, const QRect& twips, QWidget* container) {
    if (!form_) return nullptr;
    // Taken before anything is created, for the Add step to hold as the earlier selection.
    const QList<QPointer<Control>> before = guardedSelection();
    QWidget* into = container ? container : form_.data();
    Control* c = nullptr;
    try {
        Applying applying(this);
        c = platform::ClassRegistry::instance().create(progId, into);
        // Listed while hidden, so that it is first shown once it has its properties, as a
        // control restored from a file is.
        c->setVisible_(false);
        // The name is given first because the caption below is copied from it.
        form_->place(c, uniqueName(progId));
        if (auto* u = qobject_cast<platform::UserControl*>(c)) {
            u->Initialize();
            u->restore(nullptr);
        } else if (platform::hasProperty(c, QStringLiteral("Caption")) &&
                   platform::getProperty(c, QStringLiteral("Caption")).toString().isEmpty()) {
            // A new label, button or frame shows its name, so that it can be seen and found.
            platform::setProperty(c, QStringLiteral("Caption"), c->Name());
        }
        // Without a rectangle, the size the class reference gives it (or the one it takes).
        QSize size = twips.size();
        // One missing dimension replaces both: a rectangle 0 wide and 600 high takes the control's
        // own width and height.
        if (size.width() <= 0 || size.height() <= 0) size = QSize(c->Width(), c->Height());
        c->move(twips.x(), twips.y(), size.width(), size.height());
        c->raise();
        c->setVisible_(true);
        adopt(c);
    } catch (const platform::Error& e) {
        // If create() itself threw, c is still null and the delete does nothing. No step has been
        // pushed yet, so the undo stack is untouched.
        delete c;
        showFailure(QString(), e.number(), e.description());
        return nullptr;
    }
    // The control is already on the form when the Add command is pushed, and push calls the
    // command's redo() straight away, so that first redo has to cope with a control that is
    // present.
    undo_.push(new PresenceCommand(this, PresenceCommand::Add, {c}, before,
                                   QCoreApplication::translate("designer::FormDesigner", "Add %1").arg(c->Name())));
    emit controlsChanged();
    return c;
}

// May be called any number of times for the same control: UniqueConnection keeps a single
// connection. The window test matters because showing a control that has been taken out of the
// form would open it as a window of its own.
void FormDesigner::adopt(Control* c) {
    if (!c) return;
    if (auto* u = qobject_cast<platform::UserControl*>(c))
        connect(u, &platform::UserControl::propertyChanged, this, &FormDesigner::onControlNotified, Qt::UniqueConnection);
    // At design time every control shows, whatever its Visible says.
    if (c->isHidden() && form_ && c->window() == form_->window()) c->show();
}

void FormDesigner::onControlNotified() {
    // A control that changes its persisted state on its own (not through the designer).
    if (applying_ == 0) setChangedOutside(true);
}

void FormDesigner::setChangedOutside(bool c) {
    // The form counts as modified if either the undo stack is not clean or a control changed by
    // itself. So after a change from outside, undoing every step still leaves it modified until a
    // save. lastModified_ holds the last answer sent, so modifiedChanged is emitted only when it
    // flips.
    changedOutside_ = c;
    const bool now = isModified();
    if (now == lastModified_) return;
    lastModified_ = now;
    emit modifiedChanged(now);
}

// --- property pages ----------------------------------------------------------------------------

bool FormDesigner::canOpenPropertyPages() const {
    const QList<Control*> s = selection();
    return !s.isEmpty() && !platform::commonPropertyPages(s).isEmpty();
}

platform::PropertyPageDialog* FormDesigner::openPropertyPages(QWidget* parent) {
    auto made = platform::createPropertyPageDialog(selection());
    if (!made) return nullptr;
    platform::PropertyPageDialog* dialog = made.release();
    // The flags are passed along because setParent without them would clear the window flags and
    // embed the dialog as a child widget.
    dialog->setParent(parent, dialog->windowFlags() | Qt::Dialog);
    // release() gave up the unique_ptr's ownership, so from here the dialog deletes itself when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto finish = [this] {
        // Runs after `applied` and again when the dialog is destroyed. The snapshot marks an open
        // round, so only the first call after aboutToApply does the work and lowers applying_
        // exactly once.
        if (!pageSnapshot_) return;
        // Moved out before anything else, so that a nested call finds no snapshot and returns.
        const std::unique_ptr<Snapshot> before = std::move(pageSnapshot_);
        --applying_;
        for (Control* c : controls()) adopt(c);
        const QList<Change> changes = difference(*before, snapshot());
        if (!changes.isEmpty()) undo_.push(new PropertyCommand(this, changes, QCoreApplication::translate("designer::FormDesigner", "Property Pages")));
        emit controlsChanged();
        emit formChanged();
    };
    connect(dialog, &platform::PropertyPageDialog::aboutToApply, this, [this] {
        // A second aboutToApply within one round keeps the first snapshot; raising applying_ again
        // would leave it above zero for good, and later notifications would be ignored.
        if (pageSnapshot_) return;
        // The connection is direct so that this is taken before the pages write. The counter is
        // raised by hand because the round ends in another call, where an Applying scope could not
        // reach.
        pageSnapshot_ = std::make_unique<Snapshot>(snapshot());
        ++applying_;
    }, Qt::DirectConnection);
    connect(dialog, &platform::PropertyPageDialog::applied, this, finish, Qt::DirectConnection);
    // A page that destroys its dialog while applying still leaves one undo step.
    connect(dialog, &QObject::destroyed, this, finish, Qt::DirectConnection);
    dialog->open();
    return dialog;
}

// --- files -----------------------------------------------------------------------------------

platform::FormSaveOptions FormDesigner::saveOptions() const {
    platform::FormSaveOptions options;
    options.origin = origin_;
    // The constructor reads this list back under the same key. It is added only when something is
    // locked.
    if (const QStringList locked = lockedNames(); !locked.isEmpty())
        options.designerKeys = {{QStringLiteral("Locked"), platform::designerListText(locked)}};
    return options;
}

bool FormDesigner::save() { return saveAs(path_); }

bool FormDesigner::saveAs(const QString& path) {
    if (!form_ || path.isEmpty()) return false;
    try {
        platform::saveForm(*form_, path, saveOptions());
    } catch (const platform::Error& e) {
        platform::MsgBox(QStringLiteral("%1: %2").arg(e.number()).arg(e.description()), platform::vbCritical,
                         QCoreApplication::translate("designer::FormDesigner", "Save"));
        return false;
    }
    // The path changes only after the file has been written, so a failed save under a new name
    // leaves the form tied to its old file and still modified.
    if (path != path_) {
        path_ = path;
        emit pathChanged(path_);
    }
    undo_.setClean();
    // setClean covers only the undo stack, and emits nothing if it was clean already. This clears
    // the other half, changes made by the controls themselves.
    setChangedOutside(false);
    return true;
}

bool FormDesigner::maybeClose(QWidget* parent) {
    if (!isModified()) return true;
    const QString file = path_.isEmpty() ? form_->Name() : QFileInfo(path_).fileName();
    // Cancel is the default: a box answered by nobody (--screenshot) neither saves over the
    // file nor throws the changes away.
    const int answer = platform::MsgBox(
        QCoreApplication::translate("designer::FormDesigner", "The form %1 has been changed.\nSave the changes?").arg(file),
        platform::vbYesNoCancel | platform::vbExclamation | platform::vbDefaultButton3, QStringLiteral("Tavrion"), parent);
    // A save that fails returns false here, so the window stays open and the changes are kept.
    if (answer == platform::vbYes) return save();
    return answer == platform::vbNo;
}

}  // namespace designer
