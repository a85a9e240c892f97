#pragma once
// The line: a straight line between two points of its container, in twips. The widget covers
// the line's bounding box and lets the mouse through to what lies under it.
#include "platform/host/control.h"

namespace platform {

class Line : public Control {
    Q_OBJECT
    Q_PROPERTY(int X1 READ X1 WRITE setX1 NOTIFY x1Changed)
    Q_PROPERTY(int Y1 READ Y1 WRITE setY1 NOTIFY y1Changed)
    Q_PROPERTY(int X2 READ X2 WRITE setX2 NOTIFY x2Changed)
    Q_PROPERTY(int Y2 READ Y2 WRITE setY2 NOTIFY y2Changed)
    Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)
    // Qt Designer's face of BorderColor, not published (see Control).
    Q_PROPERTY(QColor BorderColorRgb READ BorderColorRgb WRITE setBorderColorRgb SCRIPTABLE false)
    Q_PROPERTY(platform::SystemColors::Name BorderColorSystem READ BorderColorSystem WRITE setBorderColorSystem SCRIPTABLE false)

public:
    // Border styles: 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid.
    explicit Line(QWidget* parent = nullptr);

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void setX1(int v);
    void setY1(int v);
    void setX2(int v);
    void setY2(int v);
    quint32 BorderColor() const { return borderColor_; }
    void setBorderColor(quint32 c);
    QColor BorderColorRgb() const { return platform::toQColor(BorderColor()); }
    void setBorderColorRgb(const QColor& c) { setBorderColor(platform::withRgb(BorderColor(), c)); }
    platform::SystemColors::Name BorderColorSystem() const { return platform::systemColorName(BorderColor()); }
    void setBorderColorSystem(platform::SystemColors::Name n) { setBorderColor(platform::withSystemColorName(BorderColor(), n)); }
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);

signals:
    void x1Changed(int X1);
    void y1Changed(int Y1);
    void x2Changed(int X2);
    void y2Changed(int Y2);
    void borderColorChanged(quint32 BorderColor);
    void borderWidthChanged(int BorderWidth);
    void borderStyleChanged(int BorderStyle);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void place();
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    quint32 borderColor_ = SysColor::WindowText;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
};

}  // namespace platform
