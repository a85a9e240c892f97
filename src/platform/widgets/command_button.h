#pragma once
// The command button: a push button whose Default and Cancel make the form's Enter and Esc press it.
#include "platform/widgets/inner_control.h"

class QPushButton;

namespace platform {

class CommandButton : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Default READ Default WRITE setDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel)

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

protected:
    void attached() override;

private:
    QPushButton* button_;
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
};

}  // namespace platform
