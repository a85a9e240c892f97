#pragma once
// The flat, owner-drawn push button. It draws itself completely (DrawButton) into a retained
// image after every change of a property or of its interaction state; it has eight styles,
// an optional drop-down strip at its right edge, hover tracking, and toggle groups whose
// members find each other through the host form's controls.
#include "platform/host/picture.h"
#include "platform/host/user_control.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <memory>

namespace platform::gdi { class Surface; class Brush; }
namespace support { class objTimer; }
namespace effects { class PaintEffects; }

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
    platform::PicturePtr Picture() const { return picture_; }
    void setPicture(const platform::PicturePtr& p);
    envbuPictureAlign PictureAlign() const { return envbuPictureAlign(pictureAlign_); }
    void setPictureAlign(int a);
    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    quint32 MaskColor() const { return maskColor_; }
    void setMaskColor(quint32 c);
    vbuStyle Style() const { return vbuStyle(style_); }
    void setStyle(int s);
    bool DropDown() const { return dropDown_; }
    void setDropDown(bool d);
    quint32 ColorLightShadow() const { return colorLightShadow_; }
    void setColorLightShadow(quint32 c);
    quint32 ColorDarkShadow() const { return colorDarkShadow_; }
    void setColorDarkShadow(quint32 c);
    quint32 ColorHighlight() const { return colorHighlight_; }
    void setColorHighlight(quint32 c);
    Q_INVOKABLE void ShowAbout();
    platform::PicturePtr DownPicture() const { return downPicture_; }
    void setDownPicture(const platform::PicturePtr& p);
    platform::PicturePtr FlatPicture() const { return flatPicture_; }
    void setFlatPicture(const platform::PicturePtr& p);
    bool ShowFlatGrey() const { return showFlatGrey_; }
    void setShowFlatGrey(bool g);
    QString ButtonGroup() const { return buttonGroup_; }
    void setButtonGroup(const QString& g);
    bool ButtonGroupDefault() const { return buttonGroupDefault_; }
    void setButtonGroupDefault(bool d);
    bool ButtonGroupDefault2() const { return buttonGroupDefault2_; }
    void setButtonGroupDefault2(bool d);
    bool Value() const { return value_; }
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
    const State& state() const { return st_; }
    // Drawing tests put the button into a state directly, then call DrawButton.
    State& stateForTest() { return st_; }
    bool hoverTimerRunning() const { return ExitTimer != nullptr; }
    const platform::gdi::Brush* ditherBrush() const { return DitherBrush.get(); }
    int drawCount() const { return drawCount_; }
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
    bool defaultTabStop() const override { return isPushStyle(); }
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

    void SetAccessKey();
    bool IsMouseOver() const;
    void EndHover();
    void ExitTimer_Timer();
    bool isPushStyle() const { return style_ < 2 || style_ > 5; }   // styles that raise Click

    // Groups: members are found afresh on every walk. The routines return false when the
    // setters they ran destroyed this button.
    QList<QPointer<QObject>> otherMembers() const;
    QList<QPointer<QObject>> members() const;
    bool setOnOthers(const QString& property, bool v);
    bool ReleaseGroupDefault();
    bool ReleaseGroupDefault2();
    bool UpdateGroup();
    // Notifies the container of a changed property; false when that destroyed this button.
    bool notify(const QString& key);

    // Drawing routines.
    void DrawBorder(int x, int y, int w, int h, bool sunken, bool thick);
    void DrawVSeparator(int x, int y, int length);
    void DrawHSeparator(int x, int y, int length);
    void DrawVHandle(int x, int y, int length);
    void DrawHHandle(int x, int y, int length);
    void FillDither(int left, int top, int width, int height);
    void MakeDitherBrush();
    void paintGrey(effects::PaintEffects& fx, int x, int y, int w, int h, const platform::PicturePtr& pic);

    // The retained drawing surface.
    void initSurface();
    void syncSurface();   // BackColor, ForeColor and Font onto the surface
    void setSurfaceForeColor(quint32 c);
    // A system colour drawn on the face: on a face of a fixed colour, the colour it has in the
    // classic scheme that such faces were chosen for, whatever the palette.
    quint32 onFace(quint32 systemColor) const;
    // The platform style's focus frame inside the face of the main part (w x h pixels).
    void drawFocusFrame(int w, int h);
    void clearSurface();
    void showRetained();

    void updateAccessibleName();
    void updateAccessibleState();

    platform::PicturePtr picture_, downPicture_, flatPicture_;
    int pictureAlign_ = vbPicTop;
    QString caption_;
    quint32 maskColor_ = 0x8000000Fu;
    int style_ = CoolButton;
    bool dropDown_ = false;
    quint32 colorLightShadow_ = 0x80000010u;
    quint32 colorDarkShadow_ = 0x80000015u;
    quint32 colorHighlight_ = 0x80000014u;
    bool showFlatGrey_ = false;
    QString buttonGroup_;
    bool buttonGroupDefault_ = false;
    bool buttonGroupDefault2_ = false;
    bool value_ = false;

    State st_;
    std::shared_ptr<support::objTimer> ExitTimer;
    std::unique_ptr<platform::gdi::Brush> DitherBrush;
    std::unique_ptr<platform::gdi::Surface> surface_;
    int drawCount_ = 0;
    bool drawnOnce_ = false;
};

// Registers "Tavrion.axButton" with the container's class registry. Every button does so when
// it is made, and so does loading the library; calling it again does nothing.
void registerButtonClasses();

}  // namespace button
