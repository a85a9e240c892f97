#pragma once
// The 3D check box (Value 0 unchecked, 1 checked, 2 grayed) and the 3D option button (Value true
// or false; the 3D option buttons of one container exclude each other): the family of Panel3D,
// with a sunken, bevelled box or circle drawn in the 3D colours and a caption whose '&' marks
// the access key. Both bind to a field like the text box.
#include "platform/widgets/inner_control.h"

#include <QAbstractButton>

namespace platform {

// The drawn part of both controls. Its access key clicks at once (Qt's own button waits for
// an animation), and a click anywhere on it counts, as on the caption of a check box.
class Button3D : public QAbstractButton {
    Q_OBJECT
public:
    enum Kind { CheckKind, OptionKind };
    Button3D(Kind kind, QWidget* parent);

    int state() const { return state_; }   // 0 off, 1 on, 2 grayed
    void setState(int s);
    bool boxOnRight() const { return boxRight_; }
    void setBoxOnRight(bool r);
    // Where the box or circle is drawn.
    QRect indicatorRect() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void paintCheck(QPainter& p, const QRect& r);
    void paintOption(QPainter& p, const QRect& r);
    Kind kind_;
    int state_ = 0;
    bool boxRight_ = false;
};

class Check3D : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY alignmentChanged)

public:
    enum { Unchecked = 0, Checked = 1, Grayed = 2 };
    explicit Check3D(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    int Value() const { return value_; }
    // A change of Value from code raises Click, as a user's click does.
    void setValue(int v);
    int Alignment() const { return alignment_; }   // 0 box on the left, 1 box on the right
    void setAlignment(int a);

    bool isBindable() const override { return true; }
    QVariant boundValue() const override { return value_; }
    void setBoundValue(const QVariant& v) override;

    Button3D* button() const { return button_; }

signals:
    void Click();
    void captionChanged(const QString& Caption);
    void valueChanged(int Value);
    void alignmentChanged(int Alignment);

private:
    Button3D* button_;
    QString caption_;
    int value_ = Unchecked;
    int alignment_ = 0;
};

class Option3D : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(bool Value READ Value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY alignmentChanged)

public:
    explicit Option3D(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool Value() const { return value_; }
    // Selecting clears the other 3D option buttons of the same container and raises Click.
    void setValue(bool v);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);

    bool isBindable() const override { return true; }
    QVariant boundValue() const override { return value_; }
    // Showing a record selects or clears this button alone and raises no Click: clearing the
    // others would change fields the user never touched.
    void setBoundValue(const QVariant& v) override;

    Button3D* button() const { return button_; }

signals:
    void Click();
    void captionChanged(const QString& Caption);
    void valueChanged(bool Value);
    void alignmentChanged(int Alignment);

private:
    // Sets the value and clears the others of the group when selected; byUser marks every
    // bound button whose value changed as edited.
    void take(bool v, bool byUser);
    Button3D* button_;
    QString caption_;
    bool value_ = false;
    int alignment_ = 0;
};

}  // namespace platform
