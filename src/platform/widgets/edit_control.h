#pragma once
// What the masked edit and the date edit share: a one-line editor that can be locked (its text
// can still be selected and copied, but neither typing, pasting, cutting nor dropping changes
// it), greys when disabled like the text box, raises Change on every change of its text, and hears when the user
// is done with the text (Enter, or the focus moving on within the window).
#include "platform/widgets/inner_control.h"

#include <QLineEdit>

namespace platform {

class EditControl;

// The editor of an edit control: hands Enter, leaving and keys to its control first.
class EditLine : public QLineEdit {
    Q_OBJECT
public:
    explicit EditLine(EditControl* owner);
    // The control is going away: the focus leaving it on the way commits nothing.
    void detach() { owner_ = nullptr; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    EditControl* owner_;
    bool swallowEnter_ = false;   // the text was refused on this Enter: it goes no further
};

class EditControl : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY alignmentChanged)

public:
    ~EditControl() override;
    bool isDataEntry() const override { return true; }
    bool Locked() const { return locked_; }
    void setLocked(bool l);
    int Alignment() const { return alignment_; }   // 0 left, 1 right, 2 centre
    void setAlignment(int a);

    QLineEdit* lineEdit() const { return line_; }

signals:
    void Change();
    void lockedChanged(bool Locked);
    void alignmentChanged(int Alignment);

protected:
    explicit EditControl(QWidget* parent);
    // Puts a text into the editor; a user's text marks the edit, code's does not. Change
    // follows either when the text differs.
    void setEditorText(const QString& t, bool byUser);
    // The user is done with the text. False refuses it; an Enter then goes no further.
    virtual bool commitText() { return true; }
    // A key typed into the editor, before the editor handles it; true when taken.
    virtual bool editorKey(QKeyEvent*) { return false; }
    // The editor took the focus or a click has placed its caret.
    virtual void editorEntered() {}
    // The editor's text changed (by the user or by code), before Change: the NOTIFY signals
    // of what the text stands for go here.
    virtual void editorTextChanged() {}

private:
    friend class EditLine;
    void onTextChanged();
    EditLine* line_;
    QString last_;
    int byCode_ = 0;
    bool locked_ = false;
    int alignment_ = 0;
};

}  // namespace platform
