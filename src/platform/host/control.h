#pragma once
// The base of everything a form places: widgets of the widget set, the data control and the
// library's own controls. It carries the container's side of a control (the "extender"): its
// name, its index in a control array, its position and size in twips, its visibility and
// tooltip, and the binding to a data control.
#include "platform/host/colors.h"
#include "platform/host/picture.h"

#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <climits>
#include <optional>

namespace platform {

class ControlCollection;
class Form;

class Control : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(int Left READ Left WRITE setLeft NOTIFY leftChanged)
    Q_PROPERTY(int Top READ Top WRITE setTop NOTIFY topChanged)
    Q_PROPERTY(int Width READ Width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int Height READ Height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible_ NOTIFY visibleChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled_ NOTIFY enabledChanged)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText NOTIFY toolTipTextChanged)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor NOTIFY foreColorChanged)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_ NOTIFY fontChanged)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer NOTIFY mousePointerChanged)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag NOTIFY tagChanged)
    Q_PROPERTY(int TabIndex READ TabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(bool TabStop READ TabStop WRITE setTabStop NOTIFY tabStopChanged)
    Q_PROPERTY(QString DataSource READ DataSource WRITE setDataSource NOTIFY dataSourceChanged)
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField NOTIFY dataFieldChanged)
    Q_PROPERTY(bool DataChanged READ DataChanged WRITE setDataChanged NOTIFY dataChangedChanged)
    // Qt Designer's faces of the colours: a QColor, and a system colour by name, each setting the
    // whole published colour beside it (pictures have a QPixmap, in the classes that have them).
    // Not scriptable, they are not published: by-name access and form files know only the
    // published properties, while .ui files hold the faces.
    Q_PROPERTY(QColor BackColorRgb READ BackColorRgb WRITE setBackColorRgb SCRIPTABLE false)
    Q_PROPERTY(platform::SystemColors::Name BackColorSystem READ BackColorSystem WRITE setBackColorSystem SCRIPTABLE false)
    Q_PROPERTY(QColor ForeColorRgb READ ForeColorRgb WRITE setForeColorRgb SCRIPTABLE false)
    Q_PROPERTY(platform::SystemColors::Name ForeColorSystem READ ForeColorSystem WRITE setForeColorSystem SCRIPTABLE false)

public:
    // Mouse pointers: 0 the default, 99 the custom pointer set by setCustomPointer().
    enum { PointerDefault = 0, PointerArrow = 1, PointerIBeam = 3, PointerHourglass = 11, PointerCustom = 99 };

    explicit Control(QWidget* parent = nullptr);
    ~Control() override;

    // The class name the container knows this control by ("TextBox", "Data", "Tavrion.axButton").
    QString className() const { return className_; }
    void setClassName(const QString& n) { className_ = n; }

    QString Name() const { return name_; }
    void setName(const QString& n);
    bool isArrayElement() const { return index_ >= 0; }
    // The element's index; throws Error 343 for a control outside a control array.
    int Index() const;
    int arrayIndex() const { return index_; }   // -1 outside an array
    void setArrayIndex(int i) { index_ = i; }

    // The collection that lists this control (its form's, or a user control's own).
    ControlCollection* collection() const { return collection_; }
    Form* form() const;
    // The container the control sits in (a frame, a panel, the form or a user control surface).
    QWidget* containerWidget() const { return parentWidget(); }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    virtual void setWidth(int twips);
    virtual void setHeight(int twips);
    void move(int leftTwips, int topTwips, int widthTwips, int heightTwips);

    bool Visible() const { return visible_; }
    virtual void setVisible_(bool v);
    // The control's own setting; a disabled container does not change it.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    virtual void setEnabled_(bool e);
    QString ToolTipText() const { return toolTip(); }
    virtual void setToolTipText(const QString& t) { setToolTip(t); }   // notified by the change event
    quint32 BackColor() const { return backColor_; }
    virtual void setBackColor(quint32 c);
    quint32 ForeColor() const { return foreColor_; }
    virtual void setForeColor(quint32 c);
    // Qt Designer's faces of BackColor and ForeColor.
    QColor BackColorRgb() const { return platform::toQColor(BackColor()); }
    void setBackColorRgb(const QColor& c) { setBackColor(platform::withRgb(BackColor(), c)); }
    platform::SystemColors::Name BackColorSystem() const { return platform::systemColorName(BackColor()); }
    void setBackColorSystem(platform::SystemColors::Name n) { setBackColor(platform::withSystemColorName(BackColor(), n)); }
    QColor ForeColorRgb() const { return platform::toQColor(ForeColor()); }
    void setForeColorRgb(const QColor& c) { setForeColor(platform::withRgb(ForeColor(), c)); }
    platform::SystemColors::Name ForeColorSystem() const { return platform::systemColorName(ForeColor()); }
    void setForeColorSystem(platform::SystemColors::Name n) { setForeColor(platform::withSystemColorName(ForeColor(), n)); }
    QFont Font() const { return font(); }
    virtual void setFont_(const QFont& f) { setFont(f); }
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int p);
    void setCustomPointer(const QCursor& c);
    QString Tag() const { return tag_; }
    void setTag(const QString& t);
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int i);
    // Whether Tab and Shift+Tab stop at the control; one that is no stop still takes the focus
    // from a click where it would. Until set, the control's own default (defaultTabStop).
    bool TabStop() const { return tabStop_ ? *tabStop_ : defaultTabStop(); }
    void setTabStop(bool t);
    virtual bool defaultTabStop() const { return true; }

    // A widget the user types into or picks a value from (a text box, a list, a masked edit):
    // the label just before it in the tab order names it and gives it its access key.
    virtual bool isDataEntry() const { return false; }
    // The control that Alt with `key` focuses on behalf of this one (a label's buddy); null
    // when the key is not this control's or nothing can take the focus now.
    virtual Control* accessKeyTarget(QChar key) const { Q_UNUSED(key); return nullptr; }

    // The system colours changed (the desktop's palette, or where they are taken from): what
    // the control made of them is made again. Controls that keep a drawing redraw it.
    virtual void systemColorsChanged();

    // Binding to a data control: a bindable control shows one field of the current record.
    QString DataSource() const { return dataSource_; }
    virtual void setDataSource(const QString& s);
    QString DataField() const { return dataField_; }
    void setDataField(const QString& f);
    bool DataChanged() const { return dataChanged_; }
    void setDataChanged(bool c);
    virtual bool isBindable() const { return false; }
    virtual QVariant boundValue() const { return {}; }
    // Shows a field's value (NULL as an invalid QVariant) and clears DataChanged.
    virtual void setBoundValue(const QVariant&) {}

    // A control others bind to by naming it in their DataSource (a data control).
    virtual bool isDataSource() const { return false; }
    // Asked of a data source when its form opens: what is wrong with `bound`'s binding to it,
    // as a phrase naming the control and the field; empty when nothing is.
    virtual QString bindingMistake(const Control* /*bound*/) const { return {}; }
    // Asked of every control when its form opens: what is wrong with a control of the form it
    // names (a name that is no data control), as a phrase naming both; empty when nothing is.
    virtual QString namingMistake() const { return {}; }

    // Where a form file placed the control, as "file:line"; empty for a control made in code.
    QString sourceLocation() const;
    int sourceLine() const { return sourceLine_; }
    void setSourceLocation(const QString& file, int line);

    // Asked before the form unloads, by code or by its close button; false keeps the form open.
    // A control that refuses has told the user why.
    virtual bool canClose() { return true; }

    // Called by the container once the control has its name and is listed.
    virtual void attached() {}
    // The form's default or cancel control became, or stopped being, this one.
    virtual void formRolesChanged() {}
    // Called once when the form is first shown, after its Load event (a data control opens
    // its record set here, so that Load may still set its database and record source).
    virtual void formLoaded() {}

signals:
    // A bindable control emits this when the user changes its value.
    void boundValueEdited();
    // The published properties' new values, once for each change, whoever made it (code, the
    // user, the form's layout); setting a property to the value it has emits nothing.
    void leftChanged(int Left);
    void topChanged(int Top);
    void widthChanged(int Width);
    void heightChanged(int Height);
    void visibleChanged(bool Visible);
    void enabledChanged(bool Enabled);
    void toolTipTextChanged(const QString& ToolTipText);
    void backColorChanged(quint32 BackColor);
    void foreColorChanged(quint32 ForeColor);
    void fontChanged(const QFont& Font);
    void mousePointerChanged(int MousePointer);
    void tagChanged(const QString& Tag);
    void tabIndexChanged(int TabIndex);
    void tabStopChanged(bool TabStop);
    void dataSourceChanged(const QString& DataSource);
    void dataFieldChanged(const QString& DataField);
    void dataChangedChanged(bool DataChanged);

protected:
    bool event(QEvent* e) override;
    // The NOTIFY signals of what Qt changed by itself (moved, resized, enabled, tooltip, font).
    void notifyAfter(QEvent* e);
    virtual void applyColors();
    void markEdited();
    // Emits enabledChanged when Enabled differs from what was last told (own setting changes that
    // leave the widget as enabled as it was send Qt no event).
    void notifyEnabled();
    // Emits leftChanged and the others for what moved since last told; a hidden widget that
    // resizes itself gets Qt's event only when it is shown.
    void notifyGeometry();
    // Applies TabStop to the control and the widgets that take the focus for it; called again
    // when they change (a rebuilt inner widget, a default that follows another property).
    void applyTabStop();

private:
    friend class ControlCollection;
    QString className_;
    QString name_;
    int index_ = -1;
    ControlCollection* collection_ = nullptr;
    bool visible_ = true;
    quint32 backColor_ = 0x8000000Fu;
    quint32 foreColor_ = 0x80000012u;
    int mousePointer_ = 0;
    QCursor customPointer_;
    QString tag_;
    int tabIndex_ = 0;
    std::optional<bool> tabStop_;
    QList<QPointer<QWidget>> untabbed_;   // widgets whose tab focus TabStop false took
    QString dataSource_, dataField_;
    bool dataChanged_ = false;
    // What the NOTIFY signals last told of the properties Qt changes by itself.
    int leftTold_ = 0, topTold_ = 0, widthTold_ = 0, heightTold_ = 0;
    bool enabledTold_ = true;
    QString toolTipTold_;
    QFont fontTold_;
    QString sourceFile_;
    int sourceLine_ = 0;
    // The twips last set for each of Left, Top, Width and Height, and the pixels they gave:
    // read back as set while the widget still stands there (5900 stays 5900, not the 5895 of
    // its whole pixels); once Qt moved or sized it otherwise, its pixels count.
    struct Kept {
        int twips = 0;
        int pixels = INT_MIN;
        int read(int px) const;
    };
    Kept left_, top_, width_, height_;
};

}  // namespace platform
