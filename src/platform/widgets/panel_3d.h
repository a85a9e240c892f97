#pragma once
// The 3D panel: a container with raised or inset bevels and a centred caption. An aligned panel
// spans the full width of its container: top-aligned panels stack from the top in their order
// of creation, bottom-aligned ones from the bottom; a hidden panel takes no room.
#include "platform/host/control.h"

#include <QPointer>

namespace platform {

class Panel3D : public Control {
    Q_OBJECT
    Q_PROPERTY(int Align READ Align WRITE setAlign NOTIFY alignChanged)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE setBevelOuter NOTIFY bevelOuterChanged)
    Q_PROPERTY(int BevelInner READ BevelInner WRITE setBevelInner NOTIFY bevelInnerChanged)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth NOTIFY bevelWidthChanged)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    enum { AlignNone = 0, AlignTop = 1, AlignBottom = 2 };
    enum { BevelNone = 0, BevelInset = 1, BevelRaised = 2 };
    explicit Panel3D(QWidget* parent = nullptr);

    int Align() const { return align_; }
    void setAlign(int a);
    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    int BevelOuter() const { return bevelOuter_; }
    void setBevelOuter(int b);
    int BevelInner() const { return bevelInner_; }
    void setBevelInner(int b);
    int BevelWidth() const { return bevelWidth_; }   // pixels
    void setBevelWidth(int w);
    int BorderWidth() const { return borderWidth_; }   // pixels between the two bevels
    void setBorderWidth(int w);


    // Lays out the aligned panels of a container.
    static void layoutAligned(QWidget* container);

signals:
    void Click();
    void alignChanged(int Align);
    void captionChanged(const QString& Caption);
    void bevelOuterChanged(int BevelOuter);
    void bevelInnerChanged(int BevelInner);
    void bevelWidthChanged(int BevelWidth);
    void borderWidthChanged(int BorderWidth);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void watchContainer();
    void relayout();
    int align_ = AlignNone;
    QString caption_;
    int bevelOuter_ = BevelRaised;
    int bevelInner_ = BevelNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 3;
    QPointer<QWidget> watched_;
};

}  // namespace platform
