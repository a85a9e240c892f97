#pragma once
// Property pages: a control class names the pages that edit it (ClassInfo::propertyPages); the
// container shows them in one dialog, a tab per page titled with the page's Caption, with OK,
// Cancel and Apply. A page is told when it opens or the selection changes (SelectionChange),
// reads the selected controls (SelectedControls().Item(0) is the first selected), sets
// PageChanged when it holds something to apply, and writes it on ApplyRequest (OK or Apply).
// A page's handler that fails is reported with the error's number and description and the
// dialog stays open.
#include "platform/host/control_collection.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;

namespace platform {

class Control;
class PropertyPage;

// How a class names one of its pages: its name (pages common to every selected control are
// told apart by it) and how to make one.
struct PropertyPageInfo {
    QString progId = {};
    std::function<PropertyPage*(QWidget* parent)> create = {};
};

// The controls a page works on, in the order they were selected.
class SelectedControlList {
public:
    SelectedControlList() = default;
    explicit SelectedControlList(const QList<Control*>& controls);
    // The controls still alive; a control destroyed meanwhile drops out.
    int Count() const;
    // From 0; throws Error 9 out of range.
    Control* Item(int i) const;
    QList<Control*> all() const;

private:
    QList<QPointer<Control>> items_;
};

class PropertyPage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(bool PageChanged READ PageChanged WRITE setPageChanged NOTIFY pageChangedChanged)
    Q_PROPERTY(int Width READ Width)
    Q_PROPERTY(int Height READ Height)

public:
    explicit PropertyPage(QWidget* parent = nullptr);
    ~PropertyPage() override;

    // The tab's title.
    QString Caption() const { return caption_; }
    void setCaption(const QString& c);

    // Whether the page holds a change to apply; setting it enables the dialog's Apply.
    bool PageChanged() const { return changed_; }
    void setPageChanged(bool c);

    // The page's surface, in twips; its widgets are placed in twips too (Control::move).
    void setSurfaceSize(int widthTwips, int heightTwips);
    int Width() const;
    int Height() const;

    const SelectedControlList& SelectedControls() const { return selected_; }

    // --- notifications from the container -------------------------------------------------
    // The page was opened, or the set of selected controls changed.
    virtual void SelectionChange() {}
    // The developer confirmed the page (OK or Apply).
    virtual void ApplyRequest() {}

    // Runs a handler of one of the page's own widgets (a list's Click, a box's Change) as the
    // container runs the notifications above: a failure ends it and is shown with its number
    // and description, and the page stays as the handler left it. False when it failed.
    bool runHandler(const std::function<void()>& handler);

    // The page's own widgets (Label1, Text1, ...), named as its layout names them.
    ControlCollection& ownControls() { return own_; }
    template <class T>
    T* addOwn(const QString& name, int index = -1, QWidget* container = nullptr) {
        auto* c = new T(container ? container : this);
        own_.add(c, name, index);
        return c;
    }

    // Used by the dialog: the selection it works on.
    void setSelectedControls(const QList<Control*>& controls) { selected_ = SelectedControlList(controls); }

signals:
    void pageChangedChanged(bool changed);
    void captionChanged(const QString& caption);

private:
    QString caption_;
    bool changed_ = false;
    SelectedControlList selected_;
    ControlCollection own_;
};

// The dialog that shows the pages of the selected controls.
class PropertyPageDialog : public QDialog {
    Q_OBJECT
public:
    // Makes one page of each kind, in the given order, tells it of the selection
    // (SelectionChange) and leaves the dialog unshown.
    PropertyPageDialog(const QList<Control*>& selection, const QList<PropertyPageInfo>& pages, QWidget* parent = nullptr);
    ~PropertyPageDialog() override;

    QList<PropertyPage*> pages() const;
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }
    const SelectedControlList& selection() const { return selection_; }

    // A new set of selected controls: every page hears SelectionChange.
    void setSelection(const QList<Control*>& selection);

    // Sends ApplyRequest to every page holding a change, or to every page when `all` (OK);
    // a page that applied without failing holds no change afterwards. False when a handler
    // failed: its message has been shown, and the pages after it were not asked.
    bool apply(bool all = false);

signals:
    // Around every apply, so that the container can see what the pages changed.
    void aboutToApply();
    void applied();

private:
    void onOk();
    void onApply();
    void updateApply();
    // Runs a page's handler; a failure is shown to the developer. False when it failed.
    bool run(PropertyPage* page, void (PropertyPage::*handler)());
    void notifySelection();

    SelectedControlList selection_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QList<QPointer<PropertyPage>> pages_;
};

// The pages that every selected control's class names, in the order the first one names them.
QList<PropertyPageInfo> commonPropertyPages(const QList<Control*>& selection);

// The dialog for the pages of the selection, unshown, its pages already told of the selection;
// null when the selection is empty or its classes name no page in common. The caller owns it.
std::unique_ptr<PropertyPageDialog> createPropertyPageDialog(const QList<Control*>& selection, QWidget* parent = nullptr);

}  // namespace platform
