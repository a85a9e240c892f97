#pragma once
// The tab order as a list: the controls that take the focus, in the order Tab reaches them,
// moved up and down; OK sets it as one undo step. Labels are left out: each keeps its place
// just before the control it captions.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace designer {

class FormDesigner;

class TabOrderDialog : public QDialog {
    Q_OBJECT
public:
    explicit TabOrderDialog(FormDesigner* designer, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    QPushButton* okButton() const { return ok_; }
    // The names in the order shown.
    QStringList names() const;

private:
    void move(int by);
    void updateButtons();
    void apply();

    FormDesigner* d_;
    QListWidget* list_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* ok_;
};

}  // namespace designer
