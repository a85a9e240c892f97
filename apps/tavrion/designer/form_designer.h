#pragma once
// The form being designed: its selection, the snap grid, and every change a developer makes
// to it (place, move, resize, delete, edit a property, apply a property page), each one step
// of an undo stack that stores the old and the new values (geometry in twips). Saving writes
// the form file through the container's emitter.
#include "apps/tavrion/designer/property_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QUndoStack>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/host/form.h"
#include "platform/host/form_file.h"

namespace platform {
class Control;
class Form;
class FormFileOrigin;
class PropertyPageDialog;
}  // namespace platform

namespace designer {

using platform::Control;

// A control's place in its container before and after a change, in twips (x Left, y Top).
struct Geometry {
    QPointer<Control> control;
    QRect before;
    QRect after;
};

// One property of the form or of a control before and after a change.
struct Change {
    QPointer<QObject> target;
    QString name;
    QVariant before;
    QVariant after;
};

// The current values of every property the designer shows, for the form and each control.
struct Snapshot {
    struct Value {
        QPointer<QObject> target;
        QString name;
        QVariant value;
    };
    QList<Value> values;
};

class FormDesigner : public QObject {
    Q_OBJECT
public:
    // Takes the form, loaded at design time (UserMode false), the file it is saved to, and the
    // text it was loaded from (none for a form made otherwise), which saving keeps but for what
    // changed.
    FormDesigner(std::unique_ptr<platform::Form> form, const QString& path,
                 std::shared_ptr<const platform::FormFileOrigin> origin = nullptr, QObject* parent = nullptr);
    ~FormDesigner() override;
    // The text of the file a form was just loaded from, kept for saving it; none when the file
    // cannot be read again or reads otherwise.
    static std::shared_ptr<const platform::FormFileOrigin> originOf(platform::Form& form, const QString& path);

    platform::Form* form() const { return form_; }
    QString path() const { return path_; }
    QUndoStack* undoStack() { return &undo_; }
    // Changed since it was loaded or last saved.
    bool isModified() const { return !undo_.isClean() || changedOutside_; }

    // --- selection (Ctrl+click adds; the first selected comes first) ------------------------
    QList<Control*> selection() const;
    Control* primary() const;
    bool isSelected(const Control* c) const;
    void select(const QList<Control*>& controls);
    void toggle(Control* c);
    void clearSelection();
    // What the property grid edits: the selected controls, or the form when none is.
    QList<QObject*> targets() const;
    // The form's controls, in its order.
    QList<Control*> controls() const;
    // The control of the form that a widget belongs to (the widget itself, or the nearest
    // listed control around it); null for the form and for what is not on it.
    Control* controlOf(QWidget* w) const;
    // Whether a control holds others (a frame, a panel).
    static bool isContainer(const Control* c);

    // --- the snap grid, in twips -------------------------------------------------------------
    int grid() const { return grid_; }
    void setGrid(int twips);
    bool snaps() const { return snap_; }
    void setSnaps(bool s);
    bool showsGrid() const { return showGrid_; }
    void setShowsGrid(bool s);
    // A position or size rounded to the grid when snapping.
    int snap(int twips) const;

    // --- changes; each is one undo step ---------------------------------------------------
    // Records geometry the surface has already given the controls (a drag); nothing when
    // nothing moved.
    void recordGeometry(const QList<Geometry>& changes, const QString& text);
    // Records property values already written (the form resized by its handles).
    void recordChanges(const QList<Change>& changes, const QString& text);
    // Moves (or resizes) the selected controls by so many twips, as an arrow key does; a
    // key's repeat joins the step of its first press.
    void moveSelection(int dxTwips, int dyTwips, bool repeat = false);
    void resizeSelection(int dwTwips, int dhTwips, bool repeat = false);
    // Writes a property of the targets through their setters. A value a control refuses is
    // shown with its error's number and description, and nothing is changed; false then.
    bool setProperty(const QString& name, const QVariant& value);
    bool setProperty(const QList<QObject*>& targets, const QString& name, const QVariant& value);
    // Each target's own value (a font of which one part changes).
    bool setProperty(const QList<QObject*>& targets, const QString& name,
                     const std::function<QVariant(const QObject*)>& valueFor);
    // Removes the selected controls with the controls inside them.
    void deleteSelection();
    // Places a new control of a registered class in `container` (the form when null) at a
    // rectangle in twips; an empty size takes the class's usual size. Null when the class
    // cannot be placed (the reason has been shown).
    Control* place(const QString& progId, const QRect& twips, QWidget* container = nullptr);

    // --- the clipboard and control arrays ---------------------------------------------------
    // What to do with a pasted control whose name the form already uses: ask (a box: Yes makes
    // a control array of the two, No gives the pasted one a new name, Cancel pastes nothing),
    // or answer beforehand, as a script does.
    enum class NameTaken { Ask, Array, Rename };
    // The selected controls, with those inside them, as a form file's text: what copy puts on
    // the system clipboard, which another designer or a text editor takes as it is.
    QString copyText() const;
    void copy();
    void cut();
    // Pastes the controls of a form file's text (the clipboard's by default) into the selected
    // frame or panel, or the form; they become the selection, as one undo step. False when
    // nothing was pasted (Cancel); throws Error for a text that holds no controls.
    bool paste(NameTaken answer = NameTaken::Ask);
    bool pasteText(const QString& text, NameTaken answer, const QString& stepText = {});
    // A copy of the selection beside it, without the clipboard: an element of an array gets
    // the array's next index, another control a new name.
    void duplicate();

    // --- arrange (each throws Error when the selection does not allow it) -----------------
    enum class Align { Left, Right, Top, Bottom, Centre, Middle };
    enum class SameSize { Width, Height, Both };
    enum class Spacing { Across, Down };
    // Lines the selected controls up with the primary one (the first selected).
    void align(Align a);
    // Gives the selected controls the primary one's width, height or both.
    void makeSameSize(SameSize s);
    // Spaces the selected controls evenly between the outermost two, across or down.
    void spaceEvenly(Spacing s);
    // Centres the selection, as a group, in its container: across, down or both.
    void centreInContainer(Qt::Orientations o);
    // The order of the controls in the form file is their stacking order: front is last.
    void bringToFront();
    void sendToBack();
    // Whether an arrange command can run on the selection now.
    bool canArrange(int least) const;

    // --- the tab order ------------------------------------------------------------------------
    // Whether a control takes the focus (labels, lines, frames, images do not).
    static bool takesFocus(const Control* c);
    // The controls that take the focus, in tab order (TabIndex, then the form's order).
    QList<Control*> tabOrder() const;
    // Puts `first` at the head of the tab order, in that order, the others after them as they
    // were; every label stays just before the control it captions, so its access key keeps
    // reaching it. One undo step, or, with `merge`, part of the step before it (the clicks of
    // one session of the tab-order mode). Throws Error for a control that takes no focus.
    void setTabOrder(const QList<Control*>& first, bool merge = false);

    // --- locks ----------------------------------------------------------------------------------
    // A locked control is not moved or sized by the mouse, the keys or the arrange commands,
    // only through the property grid. Kept in the form file's [designer] table.
    bool isLocked(const Control* c) const;
    void setLocked(const QList<Control*>& controls, bool locked);
    QList<Control*> lockedControls() const;

    // --- property pages ------------------------------------------------------------------
    bool canOpenPropertyPages() const;
    // Opens the pages of the selection, window-modal and without waiting; what they apply is
    // one undo step. Null when the selection has no pages.
    platform::PropertyPageDialog* openPropertyPages(QWidget* parent);

    // --- files -----------------------------------------------------------------------------
    bool save();
    bool saveAs(const QString& path);
    // How a save writes the file: the text it came from, and the designer's own table.
    platform::FormSaveOptions saveOptions() const;
    // Asks whether to save a changed form; true when the designer may close. An answer other
    // than Yes or No keeps it open, so that no work is lost.
    bool maybeClose(QWidget* parent);

    // --- what the commands call ----------------------------------------------------------
    void applyChanges(const QList<Change>& changes, bool after);
    void applyGeometry(const QList<Geometry>& changes, bool after);
    void restoreSelection(const QList<QPointer<Control>>& selection);
    QList<QPointer<Control>> guardedSelection() const { return selection_; }
    Snapshot snapshot() const;
    static QList<Change> difference(const Snapshot& before, const Snapshot& after);
    // A control placed or brought back: listen to its notifications, show it even when its
    // Visible is false (the designer shows every control).
    void adopt(Control* c);
    // Geometry of a control in twips, as a form file holds it.
    static QRect twipsOf(const Control* c);

    // The control named "Name" or "Name(Index)", or null.
    Control* findControl(const QString& nameWithIndex) const;
    static QString nameOf(const Control* c);

    // Runs a step of the designer's own: a failure a control raises on the way (a handler of
    // its resize or show) is shown to the developer and goes no further, so that it never
    // unwinds through the event loop.
    void guarded(const std::function<void()>& step);

    // While the designer writes to the controls, their property notifications are its own.
    class Applying {
    public:
        explicit Applying(FormDesigner* d) : d_(d) { ++d_->applying_; }
        ~Applying() { --d_->applying_; }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;

    private:
        FormDesigner* d_;
    };

    // What to tell of the data controls whose Connect holds a password: one sentence for each.
    QStringList passwordWarnings() const;

signals:
    // Something the developer should know of what was just done (a password in a Connect).
    void warning(const QString& text);
    void selectionChanged();
    // Controls were added, removed or renamed.
    void controlsChanged();
    // A value the grid shows, or a geometry the surface shows, may have changed.
    void formChanged();
    void modifiedChanged(bool modified);
    void pathChanged(const QString& path);
    void gridChanged();

private:
    QString uniqueName(const QString& progId) const;
    QString uniqueName(const QString& base, const QSet<QString>& alsoTaken) const;
    bool pasteText(const QString& text, NameTaken answer, const QString& stepText, bool duplicating, QWidget* into);
    void deleteControls(const QList<Control*>& controls, const QString& text);
    void pushArranged(const QList<Geometry>& changes, const QString& text);
    void propagateFont(const QList<QPointer<Control>>& inheriting, const QFont& oldFont, const QFont& newFont);
    QList<Control*> movable(const QList<Control*>& controls) const;
    QStringList lockedNames() const;
    void pushGeometry(const QList<Geometry>& changes, const QString& text, bool nudge, bool repeat);
    void onControlNotified();
    void showFailure(const QString& title, int number, const QString& description);
    void setChangedOutside(bool c);

    // The form; the designer holds it until a surface shows it, which then owns it.
    QPointer<platform::Form> form_;
    std::unique_ptr<platform::Form> holder_;
    QString path_;
    std::shared_ptr<const platform::FormFileOrigin> origin_;
    QUndoStack undo_;
    QList<QPointer<Control>> selection_;
    int grid_ = 120;
    bool snap_ = true;
    bool showGrid_ = true;
    int applying_ = 0;
    bool changedOutside_ = false;
    bool lastModified_ = false;
    // What the form held when a property page began to apply.
    std::unique_ptr<Snapshot> pageSnapshot_;
    QList<QPointer<Control>> locked_;

    friend class LockCommand;
    friend class DesignSurface;
};

}  // namespace designer
