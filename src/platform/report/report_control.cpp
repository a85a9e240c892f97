/*
 * Turns a write of 1 to ShowPreview into a report window: run() finds the data control, wraps its
 * open record set in a new ReportDocument and hands that to a preview, which is created once and
 * reused while it exists. The preview's Show and Hide events come back through eventFilter(), so
 * showPreviewChanged follows what the window does, whether code or the user caused it. The rest
 * draws the control's design-time box, hides it in user mode and registers the class when the
 * library loads.
 */
#include "platform/report/report_control.h"

#include "platform/host/class_registry.h"
#include "platform/host/control_collection.h"
#include "platform/host/form.h"
#include "platform/host/qt_boundary.h"
#include "platform/report/report_document.h"
#include "platform/report/report_preview.h"

#include <QCoreApplication>
#include <QPainter>
#include <utility>

namespace platform {

Report::Report(QWidget* parent) : Control(parent) {
    setClassName(QString::fromLatin1(ProgId));
    resize(32, 32);
}

Report::~Report() = default;

void Report::setPreviewWindowState(int state) {
    if (state < StateNormal || state > StateMaximized)
        throw Error(ErrInvalidPropertyValue, QCoreApplication::translate("platform::Report", "Invalid property value: PreviewWindowState is 0, 1 or 2, not %1.").arg(state));
    // Only the signal depends on a change: writing the same value again still reapplies the state
    // to a visible preview, which restores one the user has minimized.
    const bool changed = state != windowState_;
    windowState_ = state;
    // A hidden preview is left alone, because every branch of applyWindowState() would show it.
    if (preview_ && preview_->isVisible()) applyWindowState();
    if (changed) emit previewWindowStateChanged(state);
}

// Compares with the value last announced, so a Show or Hide that leaves the state as it was emits
// nothing: going from 0 to 1 emits 1, and a second Show finds 1 and stays silent. The new value is
// stored before the emit, so a slot that causes another event compares against it.
void Report::notifyShowPreview() {
    const int now = ShowPreview();
    if (std::exchange(showPreviewTold_, now) != now) emit showPreviewChanged(now);
}

bool Report::eventFilter(QObject* watched, QEvent* e) {
    // Compared as an object: the preview may be half gone (its own parts first) as it hides.
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && watched == previewObject_.data())
        fromQt(this, [this] { notifyShowPreview(); });
    // The event is only observed here; the base class decides whether it goes on to the preview.
    return Control::eventFilter(watched, e);
}

// A minimized preview still counts as visible to Qt, so it reads 1.
int Report::ShowPreview() const { return preview_ && preview_->isVisible() ? 1 : 0; }

void Report::setShowPreview(int action) {
    switch (action) {
    case 0:
        if (preview_) preview_->close();
        return;
    case 1:
        run();
        return;
    default:
        throw Error(ErrInvalidPropertyValue, QCoreApplication::translate("platform::Report", "Invalid property value: ShowPreview is 0 or 1, not %1.").arg(action));
    }
}

Data* Report::dataSourceControl() const {
    // A QPointer, so once the direct data control is destroyed this is null and the lookup by name
    // takes over.
    if (direct_) return direct_;
    if (DataSource().isEmpty() || !collection()) return nullptr;
    Control* c = collection()->find(DataSource());
    // An unknown name is treated like no name, and run() then reports error 91; only a control of
    // the wrong type raises the mismatch.
    if (!c) return nullptr;
    auto* data = qobject_cast<Data*>(c);
    if (!data) throw Error(ErrTypeMismatch, QCoreApplication::translate("platform::Report", "Type mismatch: the report's data source '%1' is no data control.").arg(DataSource()));
    return data;
}

void Report::run() {
    Data* data = dataSourceControl();
    if (!data) throw Error(ErrObjectNotSet, QCoreApplication::translate("platform::Report", "The report has no data source."));
    const std::shared_ptr<Recordset> rs = data->recordset();
    if (!rs) throw Error(ErrObjectNotSet, QCoreApplication::translate("platform::Report", "The data control '%1' has no open record set.").arg(data->Name()));
    // The document shares ownership of the record set, since it reads rows again for each page it
    // paints. It is built before the preview is touched, so a failure up to here leaves an open
    // preview with its old report.
    auto doc = std::make_shared<ReportDocument>(rs, ReportDocument::titleOf(rs->RecordSource()));
    if (date_.isValid()) doc->setDate(date_);
    const bool reused = preview_;
    if (reused) preview_->setDocument(std::move(doc));
    else {
        preview_ = new ReportPreview(std::move(doc), this);
        previewObject_ = preview_.data();
        // Installed before the window is first shown, or that Show event would be missed and
        // ShowPreview's change to 1 not announced.
        preview_->installEventFilter(this);
    }
    applyWindowState();
    if (reused) {
        // A preview already open may lie under other windows; a new one opens on top.
        preview_->raise();
        preview_->activateWindow();
    }
}

// Needs a live preview_; callers check or create it first.
void Report::applyWindowState() {
    switch (windowState_) {
    case StateMinimized: preview_->showMinimized(); break;
    case StateMaximized: preview_->showMaximized(); break;
    default: preview_->showNormal(); break;
    }
}

void Report::hideAtRunTime() {
    // The control has no face at run time; the designer shows where it stands.
    if (const Form* f = form(); f && f->userMode()) QWidget::hide();
}

void Report::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // One pixel smaller each way, because drawRect() with a thin pen paints one pixel beyond the
    // rectangle's width and height; the right and bottom edges would otherwise be clipped.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(r);
    // A sheet with a few lines of text on it.
    const QRect sheet(r.center().x() - 7, r.center().y() - 9, 14, 18);
    p.drawRect(sheet);
    // At the initial 32 by 32 size the sheet's top is 6, so the lines fall at 10, 13, 16 and 19.
    for (int i = 0; i < 4; ++i) p.drawLine(sheet.left() + 3, sheet.top() + 4 + i * 3, sheet.right() - 3, sheet.top() + 4 + i * 3);
}

void registerReportClasses() {
    // The load-time initializer below makes the first call; later explicit calls return without
    // adding the class twice.
    static bool done = false;
    if (done) return;
    done = true;
    ClassInfo info;
    info.progId = QString::fromLatin1(Report::ProgId);
    info.meta = &Report::staticMetaObject;
    info.create = [](QWidget* parent) -> Control* { return new Report(parent); };
    info.defaultInterface = QStringLiteral("_Report");
    info.members = {
        {QStringLiteral("PreviewWindowState"), MemberInfo::Property, Report::DispidPreviewWindowState,
         QStringLiteral("Returns/sets how the print preview window is shown: 0 normal, 1 minimized, 2 maximized."),
         QStringLiteral("Integer")},
        {QStringLiteral("ShowPreview"), MemberInfo::Property, Report::DispidShowPreview,
         QStringLiteral("Writing 1 makes the report of the data source's current records and shows it in the print preview; "
                        "writing 0 closes the preview."),
         QStringLiteral("Integer"), false},
        {QStringLiteral("DataSource"), MemberInfo::Property, 0x68030001, QStringLiteral("Returns/sets the data control the report reads."),
         QStringLiteral("String")},
    };
    info.summary = QStringLiteral("A report of a data control's records, shown in a print preview (A4 pages, printing, PDF); "
                                  "not shown on the form at run time.");
    info.example = QStringLiteral(R"([[control]]
Class = "Tavrion.Report"
Name = "Report1"
Left = 120
Top = 120
Width = 480
Height = 480
DataSource = "Data1"   # the data control whose records it reports
)");
    ClassRegistry::instance().add(std::move(info));
}

namespace {
// Loading the library publishes the class, so that a form may name it before any exists.
[[maybe_unused]] const bool registeredOnLoad = (registerReportClasses(), true);
}  // namespace

}  // namespace platform
