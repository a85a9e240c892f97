#pragma once
// The command button: a push button whose Default and Cancel make the form's Enter and Esc press it.
#include "platform/widgets/inner_control.h"

class QPushButton;

namespace platform {

class CommandButton : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(bool Default READ Default WRITE setDefault NOTIFY defaultChanged)
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel NOTIFY cancelChanged)

public:
    explicit CommandButton(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool Default() const;
    void setDefault(bool d);
    bool Cancel() const;
    void setCancel(bool c);

    // Presses the button from code (the form does so for Enter and Esc).
    Q_INVOKABLE void click();

    QPushButton* button() const { return button_; }

signals:
    void Click();
    void captionChanged(const QString& Caption);
    void defaultChanged(bool Default);
    void cancelChanged(bool Cancel);

protected:
    void attached() override;
    void formRolesChanged() override;

private:
    QPushButton* button_;
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
    bool defaultTold_ = false, cancelTold_ = false;
};

}  // namespace platform
