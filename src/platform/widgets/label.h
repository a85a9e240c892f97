#pragma once
// The label: a caption on the form, optionally sized to its text; bindable to show a field.
//
// A label names a control, its buddy: the control named by Buddy, or else the data-entry
// widget (text box, list, combo, masked or date edit) that follows the label in the tab order.
// Its caption is the buddy's accessible name, and Alt with the caption's access key (the
// character after "&"; "&&" shows one "&") focuses the buddy. A label bound to a field shows
// the field's text as it is and names nothing.
#include "platform/widgets/inner_control.h"

class QLabel;

namespace platform {

class Label : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged USER true)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize NOTIFY autoSizeChanged)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle NOTIFY backStyleChanged)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap NOTIFY wordWrapChanged)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)
    Q_PROPERTY(QString Buddy READ Buddy WRITE setBuddy NOTIFY buddyChanged)
    Q_PROPERTY(bool UseMnemonic READ UseMnemonic WRITE setUseMnemonic NOTIFY useMnemonicChanged)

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
    // The name of the control this label names ("txtNome", "txtNome(2)" for an element of a
    // control array); empty: the data-entry widget after the label in the tab order.
    QString Buddy() const { return buddy_; }
    void setBuddy(const QString& name);
    // Whether "&" marks the access key (true) or shows as it is.
    bool UseMnemonic() const { return useMnemonic_; }
    void setUseMnemonic(bool u);

    // A status line tells what happened and names no control: it has no buddy, and a new
    // caption looks none up (a status changes at every step of the user's).
    bool isStatusLine() const { return statusLine_; }
    void setStatusLine(bool s);

    // The control the label names now; null when there is none.
    Control* buddy() const;
    // The caption's access key, or a null character when it has none.
    QChar accessKey() const;
    Control* accessKeyTarget(QChar key) const override;

    bool isBindable() const override { return true; }
    QVariant boundValue() const override { return caption_; }
    void setBoundValue(const QVariant& v) override;

    void setWidth(int twips) override;
    void formLoaded() override { refreshBuddy(true); }
    QLabel* label() const { return label_; }

signals:
    void Click();
    void DblClick();
    void captionChanged(const QString& Caption);
    void autoSizeChanged(bool AutoSize);
    void alignmentChanged(int Alignment);
    void backStyleChanged(int BackStyle);
    void wordWrapChanged(bool WordWrap);
    void borderStyleChanged(int BorderStyle);
    void buddyChanged(const QString& Buddy);
    void useMnemonicChanged(bool UseMnemonic);

protected:
    void fontApplied() override { fit(); }
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void fit();
    bool showsMnemonic() const { return useMnemonic_ && DataField().isEmpty(); }
    // Names the buddy and shows the access key; called whenever either may have changed.
    void refreshBuddy(bool evenHidden = false);
    QLabel* label_;
    QString caption_;
    bool autoSize_ = false;
    int alignment_ = 0;
    int backStyle_ = 1;
    bool wordWrap_ = false;
    int borderStyle_ = 0;
    bool fitting_ = false;
    QString buddy_;
    bool useMnemonic_ = true;
    bool statusLine_ = false;
    QPointer<Control> named_;   // the control that has our caption as its accessible name
    QString givenName_;
    QMetaObject::Connection buddyGone_;
};

// Line ends as captions may carry them (CR, LF or CR LF), as the display wants them.
QString displayText(const QString& caption);

}  // namespace platform
