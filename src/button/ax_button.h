#pragma once
// The flat, owner-drawn push button. It draws itself completely (DrawButton) into a retained
// image after every change of a property or of its interaction state; it has eight styles,
// an optional drop-down strip at its right edge, hover tracking, and toggle groups whose
// members find each other through the host form's controls.
#include "platform/host/picture.h"
#include "platform/host/user_control.h"

#include <QFont>
#include <QString>
#include <memory>

namespace platform::gdi { class Brush; }

namespace button {
Q_NAMESPACE

// Published enumerations. The registry carries their published names ("Cool Button"); Qt's
// meta-object system knows them too, so Qt Designer's property editor shows them as lists.
// Any int is stored.
enum vbuStyle : int {
    CoolButton = 0, ToolbarButton = 1, Seperator = 2, SeperatorH = 3,
    ToolbarHandle = 4, ToolbarHandleH = 5, StandardButton = 6, UpDownButton = 7,
};
Q_ENUM_NS(vbuStyle)
enum envbuPictureAlign : int { vbPicLeft = 0, vbPicRight = 1, vbPicTop = 2, vbPicBottom = 3 };
Q_ENUM_NS(envbuPictureAlign)

class axButton : public platform::UserControl {
    Q_OBJECT
    // Interface order; the registry's member table repeats it with DISPIDs and help strings.
    // BackColor, ForeColor, Enabled and Font come first: they are platform::Control's, whose
    // setters this class overrides, and notify through its signals.
    Q_PROPERTY(platform::PicturePtr Picture READ Picture WRITE setPicture NOTIFY pictureChanged)
    Q_PROPERTY(button::envbuPictureAlign PictureAlign READ PictureAlign WRITE setPictureAlign NOTIFY pictureAlignChanged)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(quint32 MaskColor READ MaskColor WRITE setMaskColor NOTIFY maskColorChanged)
    Q_PROPERTY(button::vbuStyle Style READ Style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(bool DropDown READ DropDown WRITE setDropDown NOTIFY dropDownChanged)
    Q_PROPERTY(quint32 ColorLightShadow READ ColorLightShadow WRITE setColorLightShadow NOTIFY colorLightShadowChanged)
    Q_PROPERTY(quint32 ColorDarkShadow READ ColorDarkShadow WRITE setColorDarkShadow NOTIFY colorDarkShadowChanged)
    Q_PROPERTY(quint32 ColorHighlight READ ColorHighlight WRITE setColorHighlight NOTIFY colorHighlightChanged)
    Q_PROPERTY(platform::PicturePtr DownPicture READ DownPicture WRITE setDownPicture NOTIFY downPictureChanged)
    Q_PROPERTY(platform::PicturePtr FlatPicture READ FlatPicture WRITE setFlatPicture NOTIFY flatPictureChanged)
    Q_PROPERTY(bool ShowFlatGrey READ ShowFlatGrey WRITE setShowFlatGrey NOTIFY showFlatGreyChanged)
    Q_PROPERTY(QString ButtonGroup READ ButtonGroup WRITE setButtonGroup NOTIFY buttonGroupChanged)
    Q_PROPERTY(bool ButtonGroupDefault READ ButtonGroupDefault WRITE setButtonGroupDefault NOTIFY buttonGroupDefaultChanged)
    Q_PROPERTY(bool ButtonGroupDefault2 READ ButtonGroupDefault2 WRITE setButtonGroupDefault2 NOTIFY buttonGroupDefault2Changed)
    Q_PROPERTY(bool Value READ Value WRITE setValue NOTIFY valueChanged)
    // Qt Designer's faces of the button's own colours and pictures, not published (see
    // platform::Control, which has those of BackColor and ForeColor).
    Q_PROPERTY(QColor MaskColorRgb READ MaskColorRgb WRITE setMaskColorRgb SCRIPTABLE false)
    Q_PROPERTY(platform::SystemColors::Name MaskColorSystem READ MaskColorSystem WRITE setMaskColorSystem SCRIPTABLE false)
    Q_PROPERTY(QColor ColorLightShadowRgb READ ColorLightShadowRgb WRITE setColorLightShadowRgb SCRIPTABLE false)
    Q_PROPERTY(platform::SystemColors::Name ColorLightShadowSystem READ ColorLightShadowSystem WRITE setColorLightShadowSystem SCRIPTABLE false)
    Q_PROPERTY(QColor ColorDarkShadowRgb READ ColorDarkShadowRgb WRITE setColorDarkShadowRgb SCRIPTABLE false)
    Q_PROPERTY(platform::SystemColors::Name ColorDarkShadowSystem READ ColorDarkShadowSystem WRITE setColorDarkShadowSystem SCRIPTABLE false)
    Q_PROPERTY(QColor ColorHighlightRgb READ ColorHighlightRgb WRITE setColorHighlightRgb SCRIPTABLE false)
    Q_PROPERTY(platform::SystemColors::Name ColorHighlightSystem READ ColorHighlightSystem WRITE setColorHighlightSystem SCRIPTABLE false)
    Q_PROPERTY(QPixmap PicturePixmap READ PicturePixmap WRITE setPicturePixmap SCRIPTABLE false)
    Q_PROPERTY(QPixmap DownPicturePixmap READ DownPicturePixmap WRITE setDownPicturePixmap SCRIPTABLE false)
    Q_PROPERTY(QPixmap FlatPicturePixmap READ FlatPicturePixmap WRITE setFlatPicturePixmap SCRIPTABLE false)

public:
    static constexpr const char* ProgId = "Tavrion.axButton";
    // A newly placed button: 2115 x 615 twips.
    static constexpr int NewWidthTwips = 2115;
    static constexpr int NewHeightTwips = 615;

    explicit axButton(QWidget* parent = nullptr);
    ~axButton() override;

    // --- published properties -----------------------------------------------------------------
    void setBackColor(quint32 c) override;
    void setForeColor(quint32 c) override;
    void setEnabled_(bool e) override;
    void setFont_(const QFont& f) override;
    Q_INVOKABLE void Refresh();
    platform::PicturePtr Picture() const;
    void setPicture(const platform::PicturePtr& p);
    envbuPictureAlign PictureAlign() const;
    void setPictureAlign(int a);
    QString Caption() const;
    void setCaption(const QString& c);
    quint32 MaskColor() const;
    void setMaskColor(quint32 c);
    vbuStyle Style() const;
    void setStyle(int s);
    bool DropDown() const;
    void setDropDown(bool dropDown);
    quint32 ColorLightShadow() const;
    void setColorLightShadow(quint32 c);
    quint32 ColorDarkShadow() const;
    void setColorDarkShadow(quint32 c);
    quint32 ColorHighlight() const;
    void setColorHighlight(quint32 c);
    Q_INVOKABLE void ShowAbout();
    platform::PicturePtr DownPicture() const;
    void setDownPicture(const platform::PicturePtr& p);
    platform::PicturePtr FlatPicture() const;
    void setFlatPicture(const platform::PicturePtr& p);
    bool ShowFlatGrey() const;
    void setShowFlatGrey(bool g);
    QString ButtonGroup() const;
    void setButtonGroup(const QString& g);
    bool ButtonGroupDefault() const;
    void setButtonGroupDefault(bool isDefault);
    bool ButtonGroupDefault2() const;
    void setButtonGroupDefault2(bool isDefault);
    bool Value() const;
    void setValue(bool v);

    // --- Qt Designer's faces of the colours and pictures ----------------------------------------
    QColor MaskColorRgb() const { return platform::toQColor(MaskColor()); }
    void setMaskColorRgb(const QColor& c) { setMaskColor(platform::withRgb(MaskColor(), c)); }
    platform::SystemColors::Name MaskColorSystem() const { return platform::systemColorName(MaskColor()); }
    void setMaskColorSystem(platform::SystemColors::Name n) { setMaskColor(platform::withSystemColorName(MaskColor(), n)); }
    QColor ColorLightShadowRgb() const { return platform::toQColor(ColorLightShadow()); }
    void setColorLightShadowRgb(const QColor& c) { setColorLightShadow(platform::withRgb(ColorLightShadow(), c)); }
    platform::SystemColors::Name ColorLightShadowSystem() const { return platform::systemColorName(ColorLightShadow()); }
    void setColorLightShadowSystem(platform::SystemColors::Name n) { setColorLightShadow(platform::withSystemColorName(ColorLightShadow(), n)); }
    QColor ColorDarkShadowRgb() const { return platform::toQColor(ColorDarkShadow()); }
    void setColorDarkShadowRgb(const QColor& c) { setColorDarkShadow(platform::withRgb(ColorDarkShadow(), c)); }
    platform::SystemColors::Name ColorDarkShadowSystem() const { return platform::systemColorName(ColorDarkShadow()); }
    void setColorDarkShadowSystem(platform::SystemColors::Name n) { setColorDarkShadow(platform::withSystemColorName(ColorDarkShadow(), n)); }
    QColor ColorHighlightRgb() const { return platform::toQColor(ColorHighlight()); }
    void setColorHighlightRgb(const QColor& c) { setColorHighlight(platform::withRgb(ColorHighlight(), c)); }
    platform::SystemColors::Name ColorHighlightSystem() const { return platform::systemColorName(ColorHighlight()); }
    void setColorHighlightSystem(platform::SystemColors::Name n) { setColorHighlight(platform::withSystemColorName(ColorHighlight(), n)); }
    QPixmap PicturePixmap() const { return platform::toPixmap(Picture()); }
    void setPicturePixmap(const QPixmap& p) { setPicture(platform::fromPixmap(p)); }
    QPixmap DownPicturePixmap() const { return platform::toPixmap(DownPicture()); }
    void setDownPicturePixmap(const QPixmap& p) { setDownPicture(platform::fromPixmap(p)); }
    QPixmap FlatPicturePixmap() const { return platform::toPixmap(FlatPicture()); }
    void setFlatPicturePixmap(const QPixmap& p) { setFlatPicture(platform::fromPixmap(p)); }

    // --- the paint routine -----------------------------------------------------------------------
    void DrawButton();

    // The interaction state that drawing and input share (not published, not persisted).
    struct State {
        bool MouseOver = false;
        bool HasFocus = false;
        bool MouseIsDown = false;
        bool ButtonPushed = false;
        bool DropDownPushed = false;
        qint16 PressedPart = -1;   // -1 none, 0 main part, 1 drop-down part
        quint32 HandleFaceColor = 0x8000000Fu;
        qint16 ContentLeft = 0, ContentTop = 0, ContentWidth = 0, ContentHeight = 0;
    };
    const State& state() const;
    // Drawing tests put the button into a state directly, then call DrawButton.
    State& stateForTest();
    bool hoverTimerRunning() const;
    const platform::gdi::Brush* ditherBrush() const;
    int drawCount() const;
    // The retained image the button draws into (what the window shows).
    const QImage& image() const;

    // --- notifications from the container ---------------------------------------------------
    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag& bag) override;
    void WriteProperties(platform::PropertyBag& bag) override;
    void Resize() override;
    void Paint() override;
    void EnterFocus() override;
    void ExitFocus() override;
    void LostFocus() override;
    void AccessKeyPress(int KeyAscii) override;
    void AmbientChanged(const QString& PropertyName) override;

    // Separators and toolbar handles are no tab stops unless TabStop says otherwise.
    bool defaultTabStop() const override;
    // The surface's colours, the dither brush and the drawing are made again.
    void systemColorsChanged() override;

    // The input notifications (the events of the same names are the signals below).
    void onKeyDown(int KeyCode, int Shift);
    void onKeyUp(int KeyCode, int Shift);
    void onMouseDown(int Button, int Shift, double X, double Y);
    void onMouseMove(int Button, int Shift, double X, double Y);
    void onMouseUp(int Button, int Shift, double X, double Y);

signals:
    void MouseEnter();
    void MouseExit();
    void DropDownClick();
    void Click();
    void DblClick();
    // Every parameter is passed by reference (a handler may change it): codes, shift states and
    // mouse buttons are 16-bit, coordinates single-precision.
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    void MouseDown(qint16& Button, qint16& Shift, float& x, float& y);
    void MouseMove(qint16& Button, qint16& Shift, float& x, float& y);
    void MouseUp(qint16& Button, qint16& Shift, float& x, float& y);

    // Not published events: the properties' new values, once for each change, whoever made it
    // (code, a click on a toggle, a member of its group); BackColor, ForeColor, Enabled and
    // Font notify through platform::Control's signals.
    void pictureChanged(const platform::PicturePtr& Picture);
    void pictureAlignChanged(button::envbuPictureAlign PictureAlign);
    void captionChanged(const QString& Caption);
    void maskColorChanged(quint32 MaskColor);
    void styleChanged(button::vbuStyle Style);
    void dropDownChanged(bool DropDown);
    void colorLightShadowChanged(quint32 ColorLightShadow);
    void colorDarkShadowChanged(quint32 ColorDarkShadow);
    void colorHighlightChanged(quint32 ColorHighlight);
    void downPictureChanged(const platform::PicturePtr& DownPicture);
    void flatPictureChanged(const platform::PicturePtr& FlatPicture);
    void showFlatGreyChanged(bool ShowFlatGrey);
    void buttonGroupChanged(const QString& ButtonGroup);
    void buttonGroupDefaultChanged(bool ButtonGroupDefault);
    void buttonGroupDefault2Changed(bool ButtonGroupDefault2);
    void valueChanged(bool Value);

protected:
    // The container's input reaches the button here, in pixels.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Everything else of the button (ax_button_p.h): its property values, its state, its
    // surface and its routines, out of the installed class so that they can change without
    // changing its layout.
    struct Private;
    std::unique_ptr<Private> d;
};

// Registers "Tavrion.axButton" with the container's class registry. Every button does so when
// it is made, and so does loading the library; calling it again does nothing.
void registerButtonClasses();

}  // namespace button
