#pragma once
// The check box (Value 0 unchecked, 1 checked, 2 grayed) and the option button (Value true or
// false; the option buttons of one container exclude each other).
#include "platform/widgets/inner_control.h"

class QCheckBox;
class QRadioButton;

namespace platform {

class CheckBox : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY alignmentChanged)

public:
    enum { Unchecked = 0, Checked = 1, Grayed = 2 };
    explicit CheckBox(QWidget* parent = nullptr);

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

    QCheckBox* checkBox() const { return box_; }

signals:
    void Click();
    void captionChanged(const QString& Caption);
    void valueChanged(int Value);
    void alignmentChanged(int Alignment);

protected:
    void applyColors() override;

private:
    void showValue(int v);
    QCheckBox* box_;
    QString caption_;
    int value_ = Unchecked;
    int alignment_ = 0;
};

class OptionButton : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(bool Value READ Value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY alignmentChanged)

public:
    explicit OptionButton(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool Value() const { return value_; }
    // Selecting clears the other option buttons of the same container and raises Click.
    void setValue(bool v);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);

    QRadioButton* radioButton() const { return radio_; }

signals:
    void Click();
    void captionChanged(const QString& Caption);
    void valueChanged(bool Value);
    void alignmentChanged(int Alignment);

protected:
    void applyColors() override;

private:
    void take(bool v);
    QRadioButton* radio_;
    QString caption_;
    bool value_ = false;
    int alignment_ = 0;
};

}  // namespace platform
