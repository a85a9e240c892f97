#pragma once
// What the combo box and the drop-down list share: a Qt combo box holding the list, the list
// methods, the Text and ListIndex, and the Click and Change events. Click follows every entry
// that becomes the current one, whether the user picked it or code wrote Text or ListIndex;
// Change follows every change of Text.
#include "platform/widgets/inner_control.h"

#include <QComboBox>

namespace platform {

// A combo box that can be locked: it then refuses the drop-down, the keys that change it and
// the wheel, but keeps the focus.
class LockableComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    bool locked() const { return locked_; }
    void setLocked(bool l);
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool locked_ = false;
};

class ComboControl : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex STORED false NOTIFY listIndexChanged)
    Q_PROPERTY(int ListCount READ ListCount NOTIFY listCountChanged)

public:
    explicit ComboControl(QWidget* parent = nullptr);
    bool isDataEntry() const override { return true; }

    Q_INVOKABLE void AddItem(const QString& item);
    Q_INVOKABLE void AddItem(const QString& item, int index);   // error 5 outside 0..ListCount
    Q_INVOKABLE void RemoveItem(int index);                     // error 381 out of range
    // Empties the list and the text.
    Q_INVOKABLE void Clear();
    Q_INVOKABLE QString List(int index) const;                  // error 381 out of range
    Q_INVOKABLE void setList(int index, const QString& text);

    QString Text() const;
    // Writing a text that is an entry of the list makes that entry current.
    void setText(const QString& t);
    int ListIndex() const { return combo_->currentIndex(); }
    void setListIndex(int index);   // -1 none; error 380 outside -1..ListCount-1
    int ListCount() const { return combo_->count(); }

    LockableComboBox* combo() const { return combo_; }

signals:
    void Click();
    void Change();
    void textChanged(const QString& Text);
    void listIndexChanged(int ListIndex);
    void listCountChanged(int ListCount);

protected:
    void setEditable(bool e);
    void applyColors() override;
    bool editable() const { return combo_->isEditable(); }
    // Called after a user's change (an entry picked, a text typed); bindable kinds mark the edit.
    virtual void userChanged() {}

private:
    void check(int index) const;
    void select(int index);
    void textMaybeChanged();
    // Emits listIndexChanged and listCountChanged for what changed since told.
    void notifyList();
    void showText();
    LockableComboBox* combo_;
    QString text_;       // of a non-editable list: the current entry, or text written from code
    QString lastText_;
    int byCode_ = 0;     // nesting depth of code changes
    int listIndexTold_ = -1, listCountTold_ = 0;
};

}  // namespace platform
