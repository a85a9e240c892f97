#pragma once
// The clickable label: a caption that raises Click and shows, while hovered or focused, that it
// can be clicked. Tab reaches it; Space or Enter then clicks it.
#include "platform/widgets/inner_control.h"

class QLabel;

namespace platform {

class ClickLabel : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY alignmentChanged)

public:
    explicit ClickLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    int Alignment() const { return alignment_; }   // 0 left, 1 right, 2 centre
    void setAlignment(int a);
    bool hovered() const { return hovered_; }

    QLabel* label() const { return label_; }

signals:
    void Click();
    void captionChanged(const QString& Caption);
    void alignmentChanged(int Alignment);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void fontApplied() override { setHovered(hovered_); }
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void setHovered(bool h);
    void showUnderline();
    QLabel* label_;
    QString caption_;
    int alignment_ = 0;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace platform
