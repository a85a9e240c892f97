// DrawButton and its routines: the whole button is drawn anew into the retained image and
// shown once at the end.
#include "button/ax_button.h"
#include "button/ax_button_p.h"

#include "effects/paint_effects.h"
#include "platform/gdi/surface.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>
#include <optional>

namespace button {

namespace gdi = platform::gdi;

namespace {

constexpr quint32 kDarkShadow = 0x80000015u;
constexpr quint32 kButtonFace = 0x8000000Fu;
constexpr quint32 kHighlight = 0x80000014u;
constexpr quint32 kShadow = 0x80000010u;
constexpr quint32 kGreyText = 0x80000011u;
constexpr quint32 kButtonText = 0x80000012u;

// Rounding to the nearest integer, exact halves to the even neighbour.
double roundEven(double v) { return std::nearbyint(v); }

// Layout values are 16-bit. A value outside that range (a button or picture many thousands of
// pixels in size) is clamped to it instead of failing the draw; the raster layer clips what
// lies outside the image anyway.
int i16(double v) {
    if (!(v >= -32768.0)) return -32768;   // also NaN
    if (v > 32767.0) return 32767;
    return int(v);
}
int r16(double v) { return i16(roundEven(v)); }

// Pictures were painted for the classic scheme: a system colour as mask colour (a new button's
// button face) names the colour their transparent pixels have there, whatever the palette.
quint32 pictureMask(quint32 maskColor) { return platform::classicColor(maskColor); }

}  // namespace

void axButton::Private::initSurface() {
    surface_ = std::make_unique<gdi::Surface>(q);
    syncSurface();
}

void axButton::Private::syncSurface() {
    surface_->setBackColor(q->platform::UserControl::BackColor());
    surface_->setForeColor(q->platform::UserControl::ForeColor());
    surface_->setFont(q->font());
}

void axButton::Private::clearSurface() { surface_->Cls(); }
void axButton::Private::showRetained() { surface_->Refresh(); }
const QImage& axButton::image() const { return d->surface_->image(); }

void axButton::DrawButton() { d->DrawButton(); }

void axButton::Private::DrawButton() {
    ++drawCount_;
    drawnOnce_ = true;
    // A hidden widget gets its resize notifications late; the image always matches the widget.
    if (surface_->image().width() != q->width() || surface_->image().height() != q->height())
        surface_->resize(q->width(), q->height());

    gdi::Surface& s = *surface_;
    if (style_ == UpDownButton && !DitherBrush) MakeDitherBrush();
    s.Cls();
    const double SW = s.ScaleWidth();
    const double SH = s.ScaleHeight();
    const int W = r16(dropDown_ ? SW - 10 : SW);
    const int H = r16(SH);
    st_.ContentWidth = qint16(i16(W - 6.0));
    st_.ContentHeight = qint16(i16(H - 8.0));
    st_.ContentTop = 3;
    st_.ContentLeft = 3;
    const int L = st_.ContentLeft, T = st_.ContentTop, CW = st_.ContentWidth, CH = st_.ContentHeight;
    const int sw = i16(SW), sh = i16(SH);

    // Focus frame of a standard button, around the whole surface.
    int F = 0;
    if (style_ == StandardButton && st_.HasFocus) {
        F = 1;
        s.Box(0, 0, sw - 1, sh - 1, kDarkShadow);
    }

    // Main part.
    int P = 0;
    const bool lit = st_.MouseOver || st_.PressedPart >= 0;
    const int mx = F, my = F, mw = i16(W - 2.0 * F), mh = i16(H - 2.0 * F);
    switch (style_) {
        case CoolButton:
            if (lit) {
                DrawBorder(mx, my, mw, mh, st_.ButtonPushed, false);
                if (st_.ButtonPushed) P = 1;
            }
            break;
        case ToolbarButton:
            DrawBorder(mx, my, mw, mh, st_.ButtonPushed, false);
            if (st_.ButtonPushed) P = 1;
            break;
        case StandardButton:
            DrawBorder(mx, my, mw, mh, st_.ButtonPushed, true);
            if (st_.ButtonPushed) P = 1;
            break;
        case UpDownButton:
            if (value_) {
                if (st_.MouseOver) FillDither(1, 1, sw - 2, sh - 2);
                DrawBorder(mx, my, mw, mh, true, false);
            } else if (lit) {
                DrawBorder(mx, my, mw, mh, st_.ButtonPushed, false);
                if (st_.ButtonPushed) P = 1;
            }
            break;
        case Seperator:
            s.FilledBox(0, 0, sw, sh, q->platform::UserControl::BackColor());
            DrawVSeparator(sw / 2 - 1, 0, sh);
            break;
        case SeperatorH:
            s.FilledBox(0, 0, sw, sh, q->platform::UserControl::BackColor());
            DrawHSeparator(0, sh / 2 - 1, sw);
            break;
        case ToolbarHandle:
            s.FilledBox(0, 0, sw, sh, q->platform::UserControl::BackColor());
            DrawVHandle(sw / 2 - 4, 0, sh);
            DrawVHandle(sw / 2, 0, sh);
            break;
        case ToolbarHandleH:
            s.FilledBox(0, 0, sw, sh, q->platform::UserControl::BackColor());
            DrawHHandle(0, sh / 2 - 4, sw);
            DrawHHandle(0, sh / 2, sw);
            break;
        default:
            break;
    }

    // Drop-down part and its arrow.
    if (dropDown_ && (style_ == CoolButton || style_ == ToolbarButton || style_ == StandardButton)) {
        const int dx = W, dy = F, dw = 10 - F, dh = i16(H - 2.0 * F);
        if (style_ != CoolButton || lit) {
            DrawBorder(dx, dy, dw, dh, st_.DropDownPushed, style_ != CoolButton);
            if (st_.DropDownPushed) P = 0;
        }
        const int y0 = r16(SH / 2);
        const int x0 = i16(W + 1.0 - F);
        // Black on the classic scheme; in button text so that a dark face does not hide it.
        s.Line(x0 + 1, y0, x0 + 6, y0, kButtonText);
        s.Line(x0 + 2, y0 + 1, x0 + 5, y0 + 1, kButtonText);
        s.Line(x0 + 3, y0 + 2, x0 + 4, y0 + 2, kButtonText);
    }

    // The picture for this state.
    platform::PicturePtr pic;
    if (downPicture_ && st_.MouseOver && st_.MouseIsDown && style_ == CoolButton) pic = downPicture_;
    else if (flatPicture_ && !st_.MouseOver && style_ == CoolButton) pic = flatPicture_;
    else pic = picture_;

    // Layout of picture and caption.
    int pw = 0, ph = 0, PX = 0, PY = 0;
    int CL = 0, CT = 0, CR = 0, CB = 0;
    if (pic) {
        pw = r16(s.ScaleX(pic->Width()));
        ph = r16(s.ScaleY(pic->Height()));
    }
    if (!caption_.isEmpty() && pic) {
        switch (pictureAlign_) {
            case vbPicLeft:
                PX = L;
                PY = r16(CH / 2.0 + T - ph / 2.0 + 1);
                CL = i16(L + double(pw)); CT = T; CR = i16(double(L) + CW); CB = i16(double(T) + CH);
                break;
            case vbPicRight:
                PX = i16(double(L) + CW - pw);
                PY = r16(CH / 2.0 + T - ph / 2.0 + 1);
                CL = L; CT = T; CR = i16(double(L) + CW - pw); CB = i16(double(T) + CH);
                break;
            case vbPicTop:
                PX = r16(CW / 2.0 + L - pw / 2.0 + 1);
                PY = T;
                CL = L; CT = i16(2.0 * T + ph); CR = i16(double(L) + CW); CB = i16(double(T) + CH);
                break;
            case vbPicBottom:
                PX = r16(CW / 2.0 + L - pw / 2.0 + 1);
                PY = i16(double(T) + CH - ph);
                CL = L; CT = T; CR = i16(double(L) + CW); CB = i16(double(T) + CH - ph);
                break;
            default:
                break;   // an alignment outside the enumeration: picture at the corner, no caption room
        }
    } else if (pic) {
        PX = r16(CW / 2.0 + L - pw / 2.0);
        PY = r16(CH / 2.0 + T - ph / 2.0 + 1);
        CL = L; CT = T; CR = i16(double(L) + CW); CB = i16(double(T) + CH);
    } else if (!caption_.isEmpty()) {
        CL = L; CT = T; CR = i16(double(L) + CW); CB = i16(double(T) + CH);
    }

    // Focus indication of a standard button.
    if (style_ == StandardButton) {
        if (st_.HasFocus) {
            gdi::drawFocusRect(s.hDC(), gdi::Rect{CL + 1, CT, CR - 1, CB + 1});
        } else {
            s.setDrawWidth(2);
            s.Box(L - 1, T - 1, L + CW, T + CH, kButtonFace);
            s.setDrawWidth(1);
        }
    }

    // The picture, through the picture effects (one instance per draw).
    const bool pictureStyle = style_ == CoolButton || style_ == ToolbarButton || style_ == StandardButton || style_ == UpDownButton;
    if (pic && pictureStyle) {
        effects::PaintEffects fx;
        const quint32 mask = pictureMask(maskColor_);
        if (!s.Enabled())
            fx.PaintDisabledStdPic(s.hDC(), PX + P, PY + P, pw, ph, pic, 0, 0, mask, onFace(kHighlight), onFace(kShadow), nullptr);
        else if (style_ == CoolButton && !st_.MouseOver && showFlatGrey_)
            paintGrey(fx, PX + P, PY + P, pw, ph, pic);
        else
            fx.PaintTransparentStdPic(s.hDC(), PX + P, PY + P, pw, ph, pic, 0, 0, mask, nullptr);
    }

    // The caption (Unicode throughout: no code page stands between the caption and its glyphs).
    if (style_ == CoolButton || style_ == ToolbarButton || style_ == StandardButton) {
        const gdi::Rect r{CL + P, CT + P, CR + P, CB + P};
        const bool disabled = !s.Enabled();
        if (disabled) s.setForeColor(onFace(kGreyText));
        gdi::drawText(s.hDC(), caption_, r, gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_CENTER);
        if (disabled) setSurfaceForeColor(kButtonText);
    }

    // A standard button marks its focus itself; every other style shows it as the platform's
    // style shows a focused tool button, over everything drawn so far.
    if (st_.HasFocus && style_ != StandardButton) drawFocusFrame(W, H);

    s.Refresh();
}

// The frame lies three pixels inside the main part, where a tool button's focus frame lies,
// clear of the border; a button too small for that gets it one pixel inside.
void axButton::Private::drawFocusFrame(int w, int h) {
    QRect r = QRect(0, 0, w, h).adjusted(3, 3, -3, -3);
    if (r.width() < 4 || r.height() < 4) r = QRect(0, 0, w, h).adjusted(1, 1, -1, -1);
    if (r.width() < 2 || r.height() < 2) return;
    QStyleOptionFocusRect o;
    o.initFrom(q);
    o.rect = r;
    // Shown however the focus came, from the keyboard or from a click, as a standard button's.
    o.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    o.backgroundColor = QColor(gdi::toQRgb(platform::translateColor(q->platform::UserControl::BackColor())));
    QPainter p(&surface_->Image()->image());
    q->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, q);
}

// The greyed picture is the picture ANDed with the face it is drawn on, which dims it on the
// classic light grey face that its own grey background matches. A face that is a system colour
// the palette has made something else (a dark face) would show that background as a dark
// square: the picture is then ANDed with the classic face, and what comes out as that face is
// left transparent.
void axButton::Private::paintGrey(effects::PaintEffects& fx, int x, int y, int w, int h, const platform::PicturePtr& pic) {
    gdi::Surface& s = *surface_;
    const quint32 face = q->platform::UserControl::BackColor();
    const quint32 classic = platform::classicColor(face);
    if (!platform::isSystemColor(face) || platform::translateColor(face) == classic || pic->Type() != platform::Picture::Bitmap) {
        fx.PaintGreyScaleStdPic(s.hDC(), x, y, w, h, pic, 0, 0, nullptr);
        return;
    }
    const QImage& src = pic->image();
    QImage& dst = s.Image()->image();
    // Beyond the surface nothing is drawn, beyond the picture's edge the face stays.
    const QRect shown = QRect(x, y, w, h) & dst.rect() & QRect(x, y, src.width(), src.height());
    const QRgb ground = gdi::toQRgb(classic);
    for (int row = shown.top(); row <= shown.bottom(); ++row) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(row - y)) + (shown.left() - x);
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(row)) + shown.left();
        for (int i = 0; i < shown.width(); ++i) {
            const QRgb v = in[i] & ground;
            if (v != ground) out[i] = v;
        }
    }
}

// A dark palette's highlight and shadow embossed on a fixed light face (a toolbar's grey) would
// make a disabled picture look enabled.
quint32 axButton::Private::onFace(quint32 systemColor) const {
    return platform::isSystemColor(q->platform::UserControl::BackColor()) ? systemColor : platform::classicColor(systemColor);
}

void axButton::Private::setSurfaceForeColor(quint32 c) {
    // The surface holds ForeColor: a disabled draw leaves the property at button text. The
    // control's copy changes only when it differs (a palette change is not free).
    surface_->setForeColor(c);
    if (q->platform::UserControl::ForeColor() != c) q->platform::UserControl::setForeColor(c);
}

void axButton::Private::DrawBorder(int x, int y, int w, int h, bool sunken, bool thick) {
    gdi::Surface& s = *surface_;
    const int r = x + w - 1, b = y + h - 1;
    const quint32 topLeft = !thick ? (sunken ? colorLightShadow_ : colorHighlight_) : (sunken ? colorDarkShadow_ : colorHighlight_);
    const quint32 bottomRight = !thick ? (sunken ? colorHighlight_ : colorLightShadow_) : (sunken ? colorHighlight_ : colorDarkShadow_);
    s.Line(x, y, r, y, topLeft);
    s.Line(x, y, x, b, topLeft);
    if (thick && !sunken) {
        s.Line(x + w - 2, y + 1, x + w - 2, b, colorLightShadow_);
        s.Line(x + 1, y + h - 2, r, y + h - 2, colorLightShadow_);
    } else if (thick) {
        s.Line(x + 1, y + 1, x + w - 2, y + 1, colorLightShadow_);
        s.Line(x + 1, y + 1, x + 1, y + h - 2, colorLightShadow_);
    }
    s.Line(r, y, r, y + h, bottomRight);
    s.Line(x, b, x + w, b, bottomRight);
}

void axButton::Private::DrawVSeparator(int x, int y, int length) {
    surface_->Line(x + 1, y, x + 1, y + length, colorHighlight_);
    surface_->Line(x, y, x, y + length, colorLightShadow_);
}

void axButton::Private::DrawHSeparator(int x, int y, int length) {
    surface_->Line(x, y + 1, x + length, y + 1, colorHighlight_);
    surface_->Line(x, y, x + length, y, colorLightShadow_);
}

void axButton::Private::DrawVHandle(int x, int y, int length) {
    gdi::Surface& s = *surface_;
    s.Line(x, y, x, y + length, colorHighlight_);
    s.Line(x + 1, y, x + 1, y + length, colorHighlight_);
    s.Line(x + 2, y, x + 2, y + length, colorHighlight_);
    s.Line(x, y + 1, x, y + length, colorLightShadow_);
    s.Line(x + 1, y + 1, x + 1, y + length, colorLightShadow_);
    s.Line(x + 2, y + 1, x + 2, y + length, colorLightShadow_);
    s.Line(x, y, x, y + length - 1, colorHighlight_);
    s.Line(x + 1, y + 1, x + 1, y + length - 1, st_.HandleFaceColor);
}

void axButton::Private::DrawHHandle(int x, int y, int length) {
    gdi::Surface& s = *surface_;
    s.Line(x, y, x + length, y, colorHighlight_);
    s.Line(x, y + 1, x + length, y + 1, colorHighlight_);
    s.Line(x, y + 2, x + length, y + 2, colorHighlight_);
    s.Line(x + 1, y, x + length, y, colorLightShadow_);
    s.Line(x + 1, y + 1, x + length, y + 1, colorLightShadow_);
    s.Line(x + 1, y + 2, x + length, y + 2, colorLightShadow_);
    s.Line(x, y, x + length - 1, y, colorHighlight_);
    s.Line(x + 1, y + 1, x + length - 1, y + 1, st_.HandleFaceColor);
}

void axButton::Private::FillDither(int left, int top, int width, int height) {
    gdi::fillRect(surface_->hDC(), gdi::Rect{left, top, left + width, top + height}, DitherBrush.get());
}

void axButton::Private::MakeDitherBrush() {
    gdi::Surface& s = *surface_;
    // A pattern brush takes the top-left 8 x 8 pixels only; painting more (and a wide button
    // has millions) would change nothing but the time it takes.
    const int w = std::min(8, i16(s.ScaleWidth())), h = std::min(8, i16(s.ScaleHeight()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.PSet(x, y, ((x + y) & 1) ? kHighlight : kButtonFace);
    DitherBrush = gdi::createPatternBrush(s.Image());
}

}  // namespace button
