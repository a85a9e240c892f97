/*
 * Shows the pages that a set of selected controls has in common in one tabbed dialog, tells them
 * of the selection and asks them to write their changes. commonPropertyPages narrows the choice,
 * createPropertyPageDialog hands the result to PropertyPageDialog, and its constructor makes the
 * pages and sends the first SelectionChange. Page handlers run through runReported, which turns an
 * Error or standard exception into a message box and a false result. A handler, or the event loop
 * of that box, may destroy controls, pages or the dialog, so these are held through QPointer and
 * tested again afterwards.
 */
#include "platform/host/property_page.h"

#include "platform/host/class_registry.h"
#include "platform/host/colors.h"
#include "platform/host/control.h"
#include "platform/host/error.h"
#include "platform/host/services.h"
#include "platform/host/units.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <algorithm>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

SelectedControlList::SelectedControlList(const QList<Control*>& controls) {
    // Null entries are dropped here; a control destroyed later turns its QPointer null and is
    // dropped by all().
    for (Control* c : controls)
        if (c) items_.push_back(c);
}

// Builds the list anew on each call, so positions can shift between calls: with A, B and C
// selected and B destroyed, Count() gives 2 and Item(1) gives C.
QList<Control*> SelectedControlList::all() const {
    QList<Control*> out;
    for (const auto& c : items_)
        if (c) out.push_back(c.data());
    return out;
}

int SelectedControlList::Count() const { return int(all().size()); }

Control* SelectedControlList::Item(int i) const {
    // One snapshot serves both the range check and the lookup, so the two agree.
    const QList<Control*> list = all();
    if (i < 0 || i >= list.size()) throw Error(ErrSubscript);
    return list[i];
}

// ---------------------------------------------------------------------------------------------

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent), own_(this) {
    // A page looks like a form: the button face behind the container's font.
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(SysColor::ButtonFace));
    setPalette(p);
    // A child widget leaves its background to its parent unless told to fill it, so without this
    // the colour set above would not show.
    setAutoFillBackground(true);
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::setCaption(const QString& c) {
    // An equal caption sends no signal, so a slot that sets the same caption again does not
    // recurse.
    if (c == caption_) return;
    caption_ = c;
    emit captionChanged(c);
}

void PropertyPage::setPageChanged(bool c) {
    if (c == changed_) return;
    // Stored before the signal goes out, because the dialog's updateApply reads the flag back
    // while the signal is being delivered.
    changed_ = c;
    emit pageChangedChanged(c);
}

void PropertyPage::setSurfaceSize(int widthTwips, int heightTwips) {
    // Negative sizes become 0. Width() and Height() convert back from whole pixels, so they can
    // differ slightly from the twips given here.
    setFixedSize(std::max(0, units::twipsToPixels(widthTwips)), std::max(0, units::twipsToPixels(heightTwips)));
}

int PropertyPage::Width() const { return units::pixelsToTwips(width()); }
int PropertyPage::Height() const { return units::pixelsToTwips(height()); }

// ---------------------------------------------------------------------------------------------

namespace {

// Runs one handler of a page; a failure is shown to the developer, titled with the page's
// caption. False when it failed.
bool runReported(PropertyPage* page, const std::function<void()>& handler) {
    // Window and caption are taken before the handler runs, since it may destroy the page. If the
    // window goes as well, the box is shown with a null parent.
    const QPointer<QWidget> window(page->window());
    const QString title = page->Caption();
    QString message;
    try {
        handler();
        return true;
    } catch (const Error& e) {
        // The number leads the text: a bad index passed to SelectedControls().Item() gives a
        // message starting with "9: ".
        message = QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    }
    // The dialog stays open with the page as it is; the developer may correct and try again.
    MsgBox(message, vbExclamation, title, window.data());
    return false;
}

}  // namespace

bool PropertyPage::runHandler(const std::function<void()>& handler) { return runReported(this, handler); }

// ---------------------------------------------------------------------------------------------

namespace {

// Counts living controls only. With Text1(0), Text2 and Text3 selected the untranslated title is
// "Property Pages - Text1(0) and 2 others"; an arrayIndex() below 0 leaves out the parentheses.
QString titleFor(const SelectedControlList& s) {
    const QList<Control*> all = s.all();
    if (all.isEmpty()) return QCoreApplication::translate("platform::PropertyPageDialog", "Property Pages");
    const Control* first = all.first();
    const QString name = first->arrayIndex() >= 0 ? QStringLiteral("%1(%2)").arg(first->Name()).arg(first->arrayIndex())
                                                  : first->Name();
    if (all.size() == 1) return QCoreApplication::translate("platform::PropertyPageDialog", "Property Pages - %1").arg(name);
    if (all.size() == 2) return QCoreApplication::translate("platform::PropertyPageDialog", "Property Pages - %1 and one other").arg(name);
    return QCoreApplication::translate("platform::PropertyPageDialog", "Property Pages - %1 and %2 others").arg(name).arg(all.size() - 1);
}

}  // namespace

PropertyPageDialog::PropertyPageDialog(const QList<Control*>& selection, const QList<PropertyPageInfo>& pages,
                                       QWidget* parent)
    : QDialog(parent), selection_(selection) {
    setObjectName(QStringLiteral("PropertyPageDialog"));
    tabs_ = new QTabWidget(this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QCoreApplication::translate("platform::PropertyPageDialog", "Cancel"), this);
    apply_ = new QPushButton(QCoreApplication::translate("platform::PropertyPageDialog", "&Apply"), this);
    // The object names do not go through translate(), so a lookup by name finds the same button
    // whatever language the captions are in.
    ok_->setObjectName(QStringLiteral("OK"));
    cancel_->setObjectName(QStringLiteral("Annulla"));
    apply_->setObjectName(QStringLiteral("Applica"));
    ok_->setDefault(true);
    apply_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    // Holds the dialog at the layout's size hint: it follows the size of its pages and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (const PropertyPageInfo& info : pages) {
        // An entry without a factory, or whose factory returns null, gets no tab, so pages_ can be
        // shorter than the list passed in.
        if (!info.create) continue;
        // Made without a parent; addTab() below passes ownership to the tab widget, and pages_
        // merely watches the page.
        PropertyPage* page = info.create(nullptr);
        if (!page) continue;
        if (page->objectName().isEmpty()) page->setObjectName(info.progId);
        pages_.push_back(page);
        tabs_->addTab(page, page->Caption());
        connect(page, &PropertyPage::captionChanged, this, [this, page](const QString& c) {
            const int i = tabs_->indexOf(page);
            if (i >= 0) tabs_->setTabText(i, c);
        }, Qt::DirectConnection);
        connect(page, &PropertyPage::pageChangedChanged, this, &PropertyPageDialog::updateApply, Qt::DirectConnection);
    }

    connect(ok_, &QPushButton::clicked, this, &PropertyPageDialog::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &PropertyPageDialog::onApply);
    setWindowTitle(titleFor(selection_));
    // Comes last, so that a Caption or PageChanged set inside SelectionChange already reaches the
    // tab and the Apply button through the connections above.
    notifySelection();
}

PropertyPageDialog::~PropertyPageDialog() = default;

QList<PropertyPage*> PropertyPageDialog::pages() const {
    QList<PropertyPage*> out;
    for (const auto& p : pages_)
        if (p) out.push_back(p.data());
    return out;
}

void PropertyPageDialog::setSelection(const QList<Control*>& selection) {
    // Replaced before the pages are told, so a handler that asks the dialog for selection() sees
    // the new one.
    selection_ = SelectedControlList(selection);
    setWindowTitle(titleFor(selection_));
    notifySelection();
}

void PropertyPageDialog::notifySelection() {
    const QPointer<PropertyPageDialog> self(this);
    for (PropertyPage* page : pages()) {
        const QPointer<PropertyPage> p(page);
        // Taken from selection_ afresh for each page, so a control destroyed by an earlier page's
        // handler is already left out.
        p->setSelectedControls(selection_.all());
        // The result is ignored: one page's failure does not keep the others from hearing of the
        // selection, whereas apply() stops at the first.
        run(p, &PropertyPage::SelectionChange);
        if (!self) return;
    }
}

bool PropertyPageDialog::run(PropertyPage* page, void (PropertyPage::*handler)()) {
    // A page that has gone counts as a success, so its absence does not hold up apply().
    if (!page) return true;
    return runReported(page, [page, handler] { (page->*handler)(); });
}

bool PropertyPageDialog::apply(bool all) {
    const QPointer<PropertyPageDialog> self(this);
    emit aboutToApply();
    if (!self) return false;
    bool ok = true;
    for (PropertyPage* page : pages()) {
        const QPointer<PropertyPage> p(page);
        // With three pages of which only the second changed, Apply sends one ApplyRequest and OK
        // sends three.
        if (!all && !p->PageChanged()) continue;
        if (!run(p, &PropertyPage::ApplyRequest)) {
            // Pages before this one have applied and cleared their flags; this one and those after
            // it keep theirs, so a later Apply takes up what is left.
            ok = false;
            break;
        }
        if (!self) return false;
        // Cleared after the handler, which may itself have set PageChanged while writing. The page
        // is tested because the handler may have destroyed it.
        if (p) p->setPageChanged(false);
    }
    // Also reached through the break, after a message box during which the dialog may have been
    // destroyed.
    if (!self) return false;
    // Sent after a failure too, since the pages before the failing one may already have written
    // their changes.
    emit applied();
    if (!self) return false;
    // A page destroyed on the way sends no pageChangedChanged, so the button is worked out again
    // from the pages that remain.
    updateApply();
    return ok;
}

void PropertyPageDialog::onOk() {
    const QPointer<PropertyPageDialog> self(this);
    if (apply(true) && self) accept();
}

void PropertyPageDialog::onApply() { apply(false); }

void PropertyPageDialog::updateApply() {
    bool any = false;
    for (PropertyPage* p : pages()) any = any || p->PageChanged();
    apply_->setEnabled(any);
}

// ---------------------------------------------------------------------------------------------

QList<PropertyPageInfo> commonPropertyPages(const QList<Control*>& selection) {
    QList<PropertyPageInfo> out;
    bool first = true;
    for (Control* c : selection) {
        if (!c) continue;
        const ClassInfo* info = ClassRegistry::instance().find(c->className());
        if (!info) info = ClassRegistry::instance().findByMeta(c->metaObject());
        // A class found neither by name nor by meta-object counts as naming no pages, which
        // empties the result for the whole selection.
        const QList<PropertyPageInfo> mine = info ? info->propertyPages : QList<PropertyPageInfo>();
        if (first) {
            // The first non-null control fixes the order and supplies the entries; later ones can
            // only remove. If it names A, B, C and the next names c, a, the result is A, C, as
            // names compare without regard to case.
            out = mine;
            first = false;
            continue;
        }
        QList<PropertyPageInfo> kept;
        for (const PropertyPageInfo& p : out) {
            const bool shared = std::any_of(mine.begin(), mine.end(), [&](const PropertyPageInfo& m) {
                return m.progId.compare(p.progId, Qt::CaseInsensitive) == 0;
            });
            if (shared) kept.push_back(p);
        }
        out = kept;
    }
    return out;
}

std::unique_ptr<PropertyPageDialog> createPropertyPageDialog(const QList<Control*>& selection, QWidget* parent) {
    const QList<PropertyPageInfo> pages = commonPropertyPages(selection);
    if (pages.isEmpty()) return nullptr;
    return std::make_unique<PropertyPageDialog>(selection, pages, parent);
}

}  // namespace platform
