/*
 * Declares a control that keeps its caption and border style in its own members and pushes them to
 * the inner group box, so the getters read nothing back from Qt.
 */
#pragma once
// The frame: a captioned group box that other controls are placed in.
#include "platform/widgets/inner_control.h"

class QGroupBox;

namespace platform {

class Frame : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)

public:
    explicit Frame(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    int BorderStyle() const { return borderStyle_; }   // 0 none, 1 fixed single
    void setBorderStyle(int b);

    QGroupBox* groupBox() const { return box_; }

signals:
    // A release after dragging outside the frame's rectangle raises nothing.
    void Click();
    void captionChanged(const QString& Caption);
    void borderStyleChanged(int BorderStyle);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QGroupBox* box_;
    QString caption_;
    // Agrees with a new QGroupBox, which is not flat, so the constructor need not call
    // setBorderStyle.
    int borderStyle_ = 1;
};

}  // namespace platform
