/*
 * Shows the designer's tab order as a list and gives it back in the order the user left it. The
 * constructor fills the list from the designer's tabOrder(), and each row carries its control, so
 * the rows themselves are the only record of the new order. Moving a row changes nothing in the
 * form; only OK reads the rows back and hands them to the designer, and Cancel drops them.
 */
#include "apps/tavrion/designer/tab_order_dialog.h"

#include "apps/tavrion/designer/form_designer.h"

#include "platform/host/control.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace designer {

namespace {
// The row's control is kept under this role, so reading the order back never depends on the
// displayed text.
constexpr int ControlRole = Qt::UserRole + 1;
}  // namespace

TabOrderDialog::TabOrderDialog(FormDesigner* designer, QWidget* parent) : QDialog(parent), d_(designer) {
    setObjectName(QStringLiteral("TabOrderDialog"));
    setWindowTitle(QCoreApplication::translate("designer::TabOrderDialog", "Tab Order"));
    auto* caption = new QLabel(QCoreApplication::translate("designer::TabOrderDialog", "The controls in the order Tab reaches them:"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("TabOrderList"));
    for (Control* c : d_->tabOrder()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(FormDesigner::nameOf(c), c->className()), list_);
        item->setData(ControlRole, QVariant::fromValue<QObject*>(c));
    }
    caption->setBuddy(list_);
    up_ = new QPushButton(QCoreApplication::translate("designer::TabOrderDialog", "Move &Up"), this);
    down_ = new QPushButton(QCoreApplication::translate("designer::TabOrderDialog", "Move &Down"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { move(1); });
    // The order is applied before the dialog closes with Accepted, so a caller that sees that
    // result finds the form already changed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, &TabOrderDialog::updateButtons);
    auto* side = new QVBoxLayout;
    side->addWidget(up_);
    side->addWidget(down_);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);
    if (list_->count() > 0) list_->setCurrentRow(0);
    // With no rows setCurrentRow is not called and no signal comes, so this call is what disables
    // both buttons.
    updateButtons();
    resize(360, 320);
}

QStringList TabOrderDialog::names() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        if (auto* c = qobject_cast<Control*>(list_->item(i)->data(ControlRole).value<QObject*>())) out << FormDesigner::nameOf(c);
    return out;
}

// Out-of-range moves are ignored: in a list of three, row 2 moved by 1 gives 3 and returns.
void TabOrderDialog::move(int by) {
    const int row = list_->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= list_->count()) return;
    // takeItem closes the gap first, so `to` is the final row: A, B, C with row 0 moved by 1
    // becomes B, C and then B, A, C. The list no longer owns the item until insertItem takes it
    // back.
    QListWidgetItem* item = list_->takeItem(row);
    list_->insertItem(to, item);
    // Keeps the moved row current, so repeated clicks carry the same control along; the row change
    // also refreshes the buttons.
    list_->setCurrentRow(to);
}

void TabOrderDialog::updateButtons() {
    const int row = list_->currentRow();
    up_->setEnabled(row > 0);
    down_->setEnabled(row >= 0 && row + 1 < list_->count());
}

void TabOrderDialog::apply() {
    QList<Control*> order;
    for (int i = 0; i < list_->count(); ++i)
        if (auto* c = qobject_cast<Control*>(list_->item(i)->data(ControlRole).value<QObject*>())) order << c;
    d_->guarded([&] { d_->setTabOrder(order); });
}

}  // namespace designer
