#pragma once
// The flat button's private part: its property values, its interaction state, its drawing
// surface and the routines of drawing, hovering and groups. Not installed: it changes without
// changing the installed class.
#include "button/ax_button.h"

#include "platform/gdi/surface.h"
#include "support/obj_timer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

namespace effects { class PaintEffects; }

namespace button {

struct axButton::Private {
    explicit Private(axButton* owner) : q(owner) {}
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    axButton* const q;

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

    // Drawing routines (button_draw.cpp); DrawButton is the button's paint routine.
    void DrawButton();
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

}  // namespace button
