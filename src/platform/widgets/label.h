#pragma once
// The label: a caption on the form, optionally sized to its text; bindable to show a field.
#include "platform/widgets/inner_control.h"

class QLabel;

namespace platform {

class Label : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)

public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    int Alignment() const { return alignment_; }   // 0 left, 1 right, 2 centre
    void setAlignment(int a);
    int BackStyle() const { return backStyle_; }   // 0 transparent, 1 opaque
    void setBackStyle(int b);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    int BorderStyle() const { return borderStyle_; }   // 0 none, 1 fixed single
    void setBorderStyle(int b);

    bool isBindable() const override { return true; }
    QVariant boundValue() const override { return caption_; }
    void setBoundValue(const QVariant& v) override;

    void setWidth(int twips) override;
    QLabel* label() const { return label_; }

signals:
    void Click();
    void DblClick();

protected:
    void fontChanged() override { fit(); }
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void fit();
    QLabel* label_;
    QString caption_;
    bool autoSize_ = false;
    int alignment_ = 0;
    int backStyle_ = 1;
    bool wordWrap_ = false;
    int borderStyle_ = 0;
    bool fitting_ = false;
};

// Line ends as captions may carry them (CR, LF or CR LF), as the display wants them.
QString displayText(const QString& caption);

}  // namespace platform
