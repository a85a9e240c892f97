#pragma once
// The drop-down list: a list whose text is one of its entries or a text written from code
// (Style 2, the default), or one the user may also type into (Style 0, a drop-down combo).
// Typed text is taken as it is: it is never completed from the entries, and a typed text equal
// to an entry, even with Enter, makes no entry current and raises no Click; only picking an
// entry, or code writing Text or ListIndex, does.
#include "platform/widgets/combo_control.h"

namespace platform {

class DropDownList : public ComboControl {
    Q_OBJECT
    Q_PROPERTY(int Style READ Style WRITE setStyle NOTIFY styleChanged)

public:
    enum { StyleDropDownCombo = 0, StyleDropDownList = 2 };
    explicit DropDownList(QWidget* parent = nullptr);

    int Style() const { return style_; }
    // Keeps the text; any value but 2 lets the user type.
    void setStyle(int s);

signals:
    void styleChanged(int Style);

private:
    int style_ = StyleDropDownList;
};

}  // namespace platform
