#pragma once
// The report control: placed on a form (or owned by a control) beside a data control, its data
// source, it makes a report of that data control's current records, with the columns of its
// record set and the title of its record source, and shows it in a print preview window. It
// has no face at run time; at design time it shows as a small labelled box.
//
// Published members (class "Tavrion.Report"):
//   PreviewWindowState (dispatch identifier 67, Integer): how the preview window is shown:
//     0 normal, 1 minimised, 2 maximised. Applies to an open preview at once and to the next
//     one. Any other value fails with error 380.
//   ShowPreview (dispatch identifier 17, Integer): writing 1 makes the report of the data
//     source's records as they stand now and shows it in the preview (the open preview shows
//     the new report); writing 0 closes the preview. Reads 1 while a preview is open. Any other
//     value fails with error 380; a missing data source, or one without an open record set,
//     with error 91.
//   DataSource (String): the name of the form's data control to report on, matched
//     regardless of letter case; a data control set with setDataSource(Data*) takes its place.
#include "platform/data/data_control.h"
#include "platform/host/control.h"
#include "platform/report/report_preview.h"

#include <QDate>
#include <QPointer>
#include <memory>

namespace platform {


// "Invalid property value".
inline constexpr int ErrInvalidPropertyValue = 380;

class Report : public Control {
    Q_OBJECT
    Q_PROPERTY(int PreviewWindowState READ PreviewWindowState WRITE setPreviewWindowState NOTIFY previewWindowStateChanged)
    Q_PROPERTY(int ShowPreview READ ShowPreview WRITE setShowPreview NOTIFY showPreviewChanged)

public:
    static constexpr const char* ProgId = "Tavrion.Report";
    enum : qint32 { DispidPreviewWindowState = 67, DispidShowPreview = 17 };
    enum WindowStateValue { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };

    explicit Report(QWidget* parent = nullptr);
    ~Report() override;

    int PreviewWindowState() const { return windowState_; }
    void setPreviewWindowState(int state);
    int ShowPreview() const;
    void setShowPreview(int action);

    // The data source by name (the container's DataSource) or as a data control held directly
    // by a control that owns both; the direct one wins while it lives.
    using Control::setDataSource;
    void setDataSource(Data* data) { direct_ = data; }
    // The data control the next report reads; null when there is none. Fails with error 13
    // when DataSource names a control that is no data control.
    Data* dataSourceControl() const;

    // The open preview window, or null.
    ReportPreview* preview() const { return preview_; }
    // The day the reports made from now on print in their footer; today when not set.
    void setReportDate(const QDate& d) { date_ = d; }

    void attached() override { hideAtRunTime(); }
    void formLoaded() override { hideAtRunTime(); }

signals:
    // The properties' new values, once for each change: ShowPreview also when the user closes
    // the preview window.
    void previewWindowStateChanged(int PreviewWindowState);
    void showPreviewChanged(int ShowPreview);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void run();
    void notifyShowPreview();
    void hideAtRunTime();
    void applyWindowState();

    int windowState_ = StateNormal;
    QPointer<Data> direct_;
    QPointer<ReportPreview> preview_;
    QDate date_;
    QPointer<QObject> previewObject_;   // the same, as the events' filter sees it
    int showPreviewTold_ = 0;
};

// Registers "Tavrion.Report" with the class registry, with its member table.
void registerReportClasses();

}  // namespace platform
