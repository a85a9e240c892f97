#pragma once
// The image: shows a bitmap or an icon, at its own size or stretched to the control.
#include "platform/host/control.h"
#include "platform/host/picture.h"

namespace platform {

class Image : public Control {
    Q_OBJECT
    // Stretch and BorderStyle come first so that a form file sets them before the picture,
    // which sizes an image that does not stretch.
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch NOTIFY stretchChanged)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)
    Q_PROPERTY(platform::PicturePtr Picture READ Picture WRITE setPicture NOTIFY pictureChanged)
    // Qt Designer's face of Picture, not published (see Control).
    Q_PROPERTY(QPixmap PicturePixmap READ PicturePixmap WRITE setPicturePixmap SCRIPTABLE false)

public:
    explicit Image(QWidget* parent = nullptr);

    PicturePtr Picture() const { return picture_; }
    void setPicture(const PicturePtr& p);
    QPixmap PicturePixmap() const { return platform::toPixmap(Picture()); }
    void setPicturePixmap(const QPixmap& p) { setPicture(platform::fromPixmap(p)); }
    bool Stretch() const { return stretch_; }
    void setStretch(bool s);
    int BorderStyle() const { return borderStyle_; }   // 0 none, 1 fixed single
    void setBorderStyle(int b);

signals:
    void Click();
    void stretchChanged(bool Stretch);
    void borderStyleChanged(int BorderStyle);
    void pictureChanged(const platform::PicturePtr& Picture);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void fit();
    PicturePtr picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

}  // namespace platform
