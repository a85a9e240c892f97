#pragma once
// A form: the top-level window that holds an ordered collection of controls. It is the
// container of the controls on it: it lists them (HostControls), routes access keys, gives
// ambient properties, knows design time from run time, and can be shown modally.
#include "platform/host/control.h"
#include "platform/host/control_collection.h"

#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace platform {

class Control;
class UserControl;

class Form : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int Width READ Width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int Height READ Height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_ NOTIFY fontChanged)
    // Qt Designer's faces of BackColor (a QColor, and a system colour by name), not published
    // (see Control).
    Q_PROPERTY(QColor BackColorRgb READ BackColorRgb WRITE setBackColorRgb SCRIPTABLE false)
    Q_PROPERTY(platform::SystemColors::Name BackColorSystem READ BackColorSystem WRITE setBackColorSystem SCRIPTABLE false)

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return objectName(); }
    void setName(const QString& n) { setObjectName(n); }
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }
    int Width() const;
    int Height() const;
    void setWidth(int twips);
    void setHeight(int twips);
    quint32 BackColor() const;
    void setBackColor(quint32 c);
    QColor BackColorRgb() const { return platform::toQColor(BackColor()); }
    void setBackColorRgb(const QColor& c) { setBackColor(platform::withRgb(BackColor(), c)); }
    platform::SystemColors::Name BackColorSystem() const { return platform::systemColorName(BackColor()); }
    void setBackColorSystem(platform::SystemColors::Name n) { setBackColor(platform::withSystemColorName(BackColor(), n)); }
    QFont Font() const { return font(); }
    void setFont_(const QFont& f);

    // The controls of the form in a stable order: what a control sees as HostControls.
    ControlCollection& controls();
    const ControlCollection& controls() const;

    // Places a control on the form (or inside `container`, a control or the form itself),
    // lists it under its name, and returns it. The form owns it through Qt parenthood.
    template <class T>
    T* add(const QString& name, int index = -1, QWidget* container = nullptr) {
        auto* c = new T(container ? container : this);
        place(c, name, index);
        return c;
    }
    void place(Control* c, const QString& name, int index = -1);

    // The directory that relative paths of this form (database names, pictures) resolve against.
    QString directory() const;
    void setDirectory(const QString& directory);
    QString resolvePath(const QString& path) const;

    // Design time (the designer) or run time (the finished application): the ambient UserMode.
    bool userMode() const;
    void setUserMode(bool u);

    // The control that shows as the form's default (Enter) button; ambient "DisplayAsDefault".
    Control* defaultControl() const;
    void setDefaultControl(Control* c);
    Control* cancelControl() const;
    void setCancelControl(Control* c);

    // Modal show: returns once the form is unloaded (closed or unload() called).
    void showModal();
    // Unloads the form unless one of its controls refuses (canClose); whether it unloaded.
    // Destroying a form does not ask.
    bool unload();
    bool isLoaded() const;
    void setVisible(bool visible) override;

    // What the form was made without, each a line "file:line: what" or "what": a key of its
    // form file that no control has, a widget whose name another one has. Told as the form
    // first opens at run time, with the binding mistakes; a designer shows them itself.
    const QStringList& warnings() const;
    void addWarning(const QString& what);

signals:
    void Load();
    void Unload();
    // The published properties' new values, once for each change (see Control).
    void captionChanged(const QString& Caption);
    void widthChanged(int Width);
    void heightChanged(int Height);
    void backColorChanged(quint32 BackColor);
    void fontChanged(const QFont& Font);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The form's state and routines (form.cpp), out of the installed class so that they can
    // change without changing its layout.
    struct Private;
    std::unique_ptr<Private> d;
};

// The form a widget sits on, if any.
Form* formOf(const QWidget* w);

}  // namespace platform
