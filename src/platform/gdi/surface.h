#pragma once
// The retained drawing surface of a control: an image the control draws into with simple
// primitives (or through hDC with the raster layer) and shows on Refresh. It follows the
// control's size: on a resize the image grows or shrinks keeping the pixels that still fit,
// new pixels take BackColor.
//
// Coordinates and sizes are pixels. Colours are platform::OleColor values; system colours are
// translated when drawn, so ForeColor and BackColor keep the value that was set.
#include "platform/gdi/gdi.h"

#include <QFont>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {
class UserControl;
}

namespace platform::gdi {

class Surface : public QObject {
    Q_OBJECT
public:
    // A surface that shows itself in `owner` (through setRetainedImage) and follows its size.
    // ForeColor, BackColor and Font start as the owner's; Enabled is always the owner's.
    explicit Surface(UserControl* owner);
    // A free-standing surface of the given size (drawing off screen); Enabled starts true.
    Surface(int width, int height);
    ~Surface() override;

    // Every pixel becomes BackColor.
    void Cls();
    // A line from (x1, y1) up to, not including, (x2, y2), in ForeColor or `colour`.
    void Line(int x1, int y1, int x2, int y2);
    void Line(int x1, int y1, int x2, int y2, OleColor colour);
    // The outline of the rectangle with corners (x1, y1) and (x2, y2), both corners included.
    void Box(int x1, int y1, int x2, int y2);
    void Box(int x1, int y1, int x2, int y2, OleColor colour);
    // The rectangle filled, both corners included.
    void FilledBox(int x1, int y1, int x2, int y2);
    void FilledBox(int x1, int y1, int x2, int y2, OleColor colour);
    // One point (a DrawWidth x DrawWidth square from (x, y) right and down).
    void PSet(int x, int y);
    void PSet(int x, int y, OleColor colour);

    // The pen width of Line, Box and PSet. A wider pen grows right of a vertical line and below
    // a horizontal one (the extra pixels follow the direction of larger coordinates), and grows
    // inward for a box, so that a box never reaches outside its two corners.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int w);   // values below 1 count as 1

    OleColor ForeColor() const { return foreColor_; }
    void setForeColor(OleColor c);   // also the text colour of hDC
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor c);   // also the background colour of hDC; draws nothing
    QFont Font() const { return font_; }
    void setFont(const QFont& f);    // also the font of hDC
    bool Enabled() const;
    void setEnabled(bool e);         // free-standing surfaces only; an owner's state rules otherwise

    // The image's size in pixels.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // HIMETRIC to pixels, unrounded (callers round as their layout needs).
    double ScaleX(double himetric) const;
    double ScaleY(double himetric) const;

    // A context on the retained image: text colour ForeColor, background colour BackColor,
    // transparent background mode, the surface's font. Valid for the surface's life.
    HDC hDC() const;
    // The retained image as a bitmap (selected into hDC); valid for the surface's life.
    HBITMAP Image() const;
    // The window the surface shows in (null for a free-standing surface).
    QWidget* hWnd() const;

    // Shows the retained image in the owner (schedules a repaint).
    void Refresh();

    // Resizes the image, keeping what fits; new pixels take BackColor.
    void resize(int width, int height);
    const QImage& image() const;
    OleColor pixel(int x, int y) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init(int width, int height);
    // Brings the image to the owner's size. A hidden widget gets no resize event until it is
    // shown, so every entry point checks the size rather than relying on the event alone.
    void syncSize() const;
    void resizeImage(int width, int height) const;
    void fill(int left, int top, int right, int bottom, OleColor colour);   // right, bottom exclusive

    QPointer<UserControl> owner_;
    BitmapPtr bitmap_;
    DcPtr dc_;
    OleColor foreColor_ = 0x80000012u;
    OleColor backColor_ = 0x8000000Fu;
    QFont font_;
    int drawWidth_ = 1;
    bool enabled_ = true;
};

}  // namespace platform::gdi
