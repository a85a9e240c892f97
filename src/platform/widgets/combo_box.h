/*
 * Declares the bindable combo box: its text is the bound value, and a style, a lock and the edited
 * mark are added to the shared list and text handling.
 */
#pragma once
// The combo box: an editable drop-down (Style 0) or a drop-down list (Style 2); bindable.
#include "platform/widgets/combo_control.h"

namespace platform {

class ComboBox : public ComboControl {
    Q_OBJECT
    Q_PROPERTY(int Style READ Style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked NOTIFY lockedChanged)

public:
    enum { DropDownCombo = 0, SimpleCombo = 1, DropDownList = 2 };
    explicit ComboBox(QWidget* parent = nullptr);

    int Style() const { return style_; }
    void setStyle(int s);
    bool Locked() const;
    void setLocked(bool l);

    bool isBindable() const override { return true; }
    QVariant boundValue() const override { return Text(); }
    void setBoundValue(const QVariant& v) override;

signals:
    void styleChanged(int Style);
    void lockedChanged(bool Locked);

protected:
    // The shared control skips this for changes made by code, so loading a field marks nothing.
    void userChanged() override { markEdited(); }

private:
    int style_ = DropDownCombo;
};

}  // namespace platform
