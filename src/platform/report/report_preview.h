#pragma once
// The print preview of a report: a window with the pages one under the other, page navigation,
// zoom, portrait or landscape, printing and PDF export. Only the pages in view are drawn, and
// the few drawn last are kept, so a report of any length opens at once and scrolls evenly.
// Its texts are in the language of the control that opens it (TextLanguage::of): a control that
// keeps a language of its own has its preview in that language, whatever the desktop's.
#include "platform/report/report_document.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QSpinBox;

namespace platform {

// The questions the preview asks a person: where to export, which printer. Runs without a
// person (tests, the offscreen platform) get answers at once: the default answers "cancel"
// on the offscreen platform instead of showing a dialog nobody can close.
class PreviewDialogs {
public:
    virtual ~PreviewDialogs() = default;
    // The PDF file to write; empty when the person gives none.
    virtual QString pdfFileName(QWidget* parent, const QString& suggested) = 0;
    // Sets up `printer` (device, pages); false when the person does not print.
    virtual bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) = 0;

    static PreviewDialogs& current();
    // Replaces the dialogs; returns the previous ones so that a test can put them back.
    static std::unique_ptr<PreviewDialogs> set(std::unique_ptr<PreviewDialogs> d);
};

// The pages of a report, one under the other, on a grey desk.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { FitWidth, FitPage, Percent };

    explicit PageView(QWidget* parent = nullptr);
    void setDocument(std::shared_ptr<ReportDocument> doc);
    // The document's pages changed (orientation): drop what was drawn and lay out anew.
    void documentChanged();

    ZoomMode zoomMode() const { return mode_; }
    // The zoom in percent of the paper's real size on this screen, whatever the mode.
    int zoomPercent() const;
    void setZoom(ZoomMode mode, int percent = 100);

    int currentPage() const { return current_; }
    void goToPage(int page);
    // The pages that the view shows now, from the top.
    QList<int> visiblePages() const;
    // The size of a page on screen, in pixels.
    QSize pagePixels() const;

signals:
    void currentPageChanged(int page);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    double scale() const;               // screen pixels per layout unit
    qint64 pageTop(int page) const;     // in content pixels
    int pageLeft() const;               // in viewport pixels
    void updateScrollBars();
    void trackCurrentPage();
    const QImage& pageImage(int page);

    std::shared_ptr<ReportDocument> doc_;
    ZoomMode mode_ = FitWidth;
    int percent_ = 100;
    int current_ = 0;
    bool jumping_ = false;
    // Pages drawn at the current scale, the most recently shown last.
    QHash<int, QImage> cache_;
    QList<int> recent_;
    double cachedScale_ = 0;
    QImage failed_;
};

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(std::shared_ptr<ReportDocument> doc, QWidget* parent = nullptr);
    ~ReportPreview() override;

    ReportDocument& document() const { return *doc_; }
    // Shows another report in the same window, from its first page.
    void setDocument(std::shared_ptr<ReportDocument> doc);
    PageView* view() const { return view_; }

    int currentPage() const { return view_->currentPage(); }
    int pageCount() const { return doc_->pageCount(); }
    void goToPage(int page);
    void setOrientation(QPageLayout::Orientation o);
    void setZoom(PageView::ZoomMode mode, int percent = 100);

    // Asks for a file name and exports the report to it, with a progress dialog whose
    // "Annulla" stops it. True when the file was written; failures are told to the user.
    bool exportPdf();
    bool exportPdf(const QString& path);
    // Asks for a printer and prints the chosen pages, with a progress dialog.
    bool print();
    bool print(QPrinter& printer);
    // Pages are being written: the window stays open until the writing ends or is stopped.
    bool isWriting() const { return writing_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildToolBar();
    void documentShown();
    void pageShown(int page);
    void zoomShown();
    // Writes pages with a progress dialog; false when stopped.
    bool writePages(const QString& caption, const std::function<bool(const ReportDocument::Progress&)>& write);

    std::shared_ptr<ReportDocument> doc_;
    PageView* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageTotal_ = nullptr;
    QLabel* status_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QAction *first_ = nullptr, *previous_ = nullptr, *next_ = nullptr, *last_ = nullptr;
    QAction *portrait_ = nullptr, *landscape_ = nullptr;
    bool writing_ = false;
};

}  // namespace platform
