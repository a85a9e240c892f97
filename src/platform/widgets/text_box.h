/*
 * Keeps the text and settings of a text box apart from the Qt editor that shows them, so build()
 * can replace the editor and applySettings() can set up the new one from the fields. Typed text
 * and text set by code both reach onTextChanged(), which stores it in last_ and then raises
 * textChanged, the selection signals and Change, in that order. A handler may destroy the box, so
 * the code tests that it still exists before going on.
 */
#pragma once
// The text box: one line (QLineEdit) or several (QPlainTextEdit), switchable at any time.
#include "platform/widgets/inner_control.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform {

class TextBox : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(bool MultiLine READ MultiLine WRITE setMultiLine NOTIFY multiLineChanged)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength NOTIFY maxLengthChanged)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart STORED false NOTIFY selStartChanged)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength STORED false NOTIFY selLengthChanged)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText STORED false NOTIFY selTextChanged)

public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& t);
    bool Locked() const { return locked_; }
    void setLocked(bool l);
    bool MultiLine() const { return multiLine_; }
    void setMultiLine(bool m);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    int MaxLength() const { return maxLength_; }   // 0: no limit
    void setMaxLength(int n);
    int BorderStyle() const { return borderStyle_; }   // 0 none, 1 fixed single
    void setBorderStyle(int b);
    int SelStart() const;
    // Collapses the selection to a caret, so set SelStart before SelLength.
    void setSelStart(int s);
    int SelLength() const;
    void setSelLength(int n);
    QString SelText() const;
    void setSelText(const QString& t);

    bool isBindable() const override { return true; }
    bool isDataEntry() const override { return true; }
    QVariant boundValue() const override { return Text(); }
    // NULL shows as an empty text. The edited mark is cleared last, so a loaded value does not
    // count as a user's change.
    void setBoundValue(const QVariant& v) override;

    // Null while the box is multi-line; do not keep it across setMultiLine(), which builds another
    // editor.
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* plainTextEdit() const { return plain_; }

signals:
    void Change();
    void textChanged(const QString& Text);
    void lockedChanged(bool Locked);
    void multiLineChanged(bool MultiLine);
    void alignmentChanged(int Alignment);
    void maxLengthChanged(int MaxLength);
    void borderStyleChanged(int BorderStyle);
    void selStartChanged(int SelStart);
    void selLengthChanged(int SelLength);
    void selTextChanged(const QString& SelText);

private:
    void build();
    void applySettings();
    void onTextChanged();
    // Emits selStartChanged, selLengthChanged and selTextChanged for what changed since told.
    void notifySelection();
    // Clamps both values to last_: in a text of 5 characters, select(3, 10) selects 2.
    void select(int start, int length);
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    QString last_;
    // True while code sets the text, which then is neither cut in a multi-line box nor marked as
    // edited.
    bool byCode_ = false;
    bool locked_ = false;
    bool multiLine_ = false;
    int alignment_ = 0;
    int maxLength_ = 0;
    int borderStyle_ = 1;
    int selStartTold_ = 0, selLengthTold_ = 0;
    QString selTextTold_;
};

}  // namespace platform
