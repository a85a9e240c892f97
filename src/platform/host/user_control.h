#pragma once
// The base of the library's own controls (the navigator, the flat button). The container
// sends it the notifications below and offers it the services of a control site: property
// change notification, the extender, ambient properties, access keys and the host's controls.
#include "platform/host/control.h"
#include "platform/host/control_collection.h"
#include "platform/host/property_bag.h"

#include <QFont>
#include <QImage>

namespace platform {

struct AmbientProperties {
    bool UserMode = true;           // false at design time
    QFont Font;                     // the container's font
    bool DisplayAsDefault = false;  // the control shows as the form's default button
    quint32 BackColor = 0x8000000Fu;
    quint32 ForeColor = 0x80000012u;
    QString DisplayName;
};

// Mouse buttons and shift states as the notifications pass them.
enum MouseButtons { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftState { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a key event (letters upper case, digits, F1 = 112, arrows 37..40, the
// punctuation keys 186..192 and 219..222, the keypad 96..111, ...); 0 for a key without one.
int keyCodeOf(const QKeyEvent* e);
// The character a key press types for KeyPress (Ctrl+letter its control character 1..26,
// Enter 13, Backspace 8, Esc 27); 0 when it types none.
int keyAsciiOf(const QKeyEvent* e);
int shiftOf(Qt::KeyboardModifiers m);
int buttonOf(Qt::MouseButton b);   // 0 for the buttons a control does not hear (back, forward)
int buttonsOf(Qt::MouseButtons b);

class UserControl : public Control {
    Q_OBJECT
public:
    enum ScaleMode { Twips = 1, Pixels = 3 };

    explicit UserControl(QWidget* parent = nullptr);
    ~UserControl() override;

    // --- notifications from the container -------------------------------------------------
    virtual void Initialize() {}
    virtual void InitProperties() {}                         // a newly placed instance
    virtual void ReadProperties(const PropertyBag&) {}      // restore
    virtual void WriteProperties(PropertyBag&) {}           // save
    virtual void Show() {}                                   // each time it becomes visible
    virtual void Hide() {}
    virtual void Resize() {}
    virtual void Paint() {}
    virtual void Terminate() {}
    virtual void EnterFocus() {}   // focus entered the control or one of its widgets
    virtual void ExitFocus() {}    // focus left the control and all its widgets
    virtual void GotFocus() {}     // the control itself got the focus
    virtual void LostFocus() {}    // the control itself lost the focus
    virtual void AccessKeyPress(int KeyAscii) { Q_UNUSED(KeyAscii); }
    virtual void AmbientChanged(const QString& PropertyName) { Q_UNUSED(PropertyName); }
    virtual void KeyDown(int& KeyCode, int Shift) { Q_UNUSED(KeyCode); Q_UNUSED(Shift); }
    virtual void KeyUp(int& KeyCode, int Shift) { Q_UNUSED(KeyCode); Q_UNUSED(Shift); }
    virtual void KeyPress(int& KeyAscii) { Q_UNUSED(KeyAscii); }
    virtual void MouseDown(int Button, int Shift, double X, double Y) { Q_UNUSED(Button); Q_UNUSED(Shift); Q_UNUSED(X); Q_UNUSED(Y); }
    virtual void MouseMove(int Button, int Shift, double X, double Y) { Q_UNUSED(Button); Q_UNUSED(Shift); Q_UNUSED(X); Q_UNUSED(Y); }
    virtual void MouseUp(int Button, int Shift, double X, double Y) { Q_UNUSED(Button); Q_UNUSED(Shift); Q_UNUSED(X); Q_UNUSED(Y); }
    virtual void DblClick() {}

    // --- services of the site ---------------------------------------------------------------
    // NotifyPropertyChanged: the container saves the instance again.
    void PropertyChanged(const QString& key);
    // The entry by which HostControls lists this control.
    QObject* Extender() { return this; }
    AmbientProperties Ambient() const;
    QString AccessKeys() const { return accessKeys_; }
    void setAccessKeys(const QString& k) { accessKeys_ = k; }
    // Every control of the host form (this one included), or null when not placed on one.
    ControlCollection* hostControls() const { return collection(); }
    // The control's own widgets, which the host form never lists.
    ControlCollection& ownControls() { return own_; }
    template <class T>
    T* addOwn(const QString& name, int index = -1, QWidget* container = nullptr) {
        auto* c = new T(container ? container : this);
        own_.add(c, name, index);
        return c;
    }

    int scaleMode() const { return scaleMode_; }
    void setScaleMode(int m) { scaleMode_ = m; }
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Retained drawing: the image shown on every repaint (the drawing layer owns it).
    void setRetainedImage(const QImage* image);
    const QImage* retainedImage() const { return retained_; }

    void setWidth(int twips) override;
    void setHeight(int twips) override;

    // Restores from a bag (or initialises a new instance), as the form loader does.
    void restore(const PropertyBag* bag);
    void save(PropertyBag& bag);

signals:
    void propertyChanged(const QString& key);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    friend class Form;
    double toScale(double px) const;
    void onFocusChanged(QWidget* old, QWidget* now);
    ControlCollection own_;
    QString accessKeys_;
    int scaleMode_ = Twips;
    const QImage* retained_ = nullptr;
    bool inResize_ = false;
    bool focusInside_ = false;
    QMetaObject::Connection focusWatch_;
};

}  // namespace platform
