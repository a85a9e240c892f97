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
#include <QUndoStack>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/host/form.h"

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

    // --- property pages ------------------------------------------------------------------
    bool canOpenPropertyPages() const;
    // Opens the pages of the selection, window-modal and without waiting; what they apply is
    // one undo step. Null when the selection has no pages.
    platform::PropertyPageDialog* openPropertyPages(QWidget* parent);

    // --- files -----------------------------------------------------------------------------
    bool save();
    bool saveAs(const QString& path);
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

signals:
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

    friend class DesignSurface;
};

}  // namespace designer
