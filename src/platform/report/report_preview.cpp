/*
 * Shows a ReportDocument in a window of its own, with a toolbar for paging, zoom, orientation,
 * printing and PDF export. PageView lays the pages out as one tall strip: scale() sets their pixel
 * size, the scroll bars span the strip, and paintEvent draws the visible pages from a small cache
 * of images. Toolbar commands go down to the view, and its signals come back to refresh the
 * controls, whose own signals are blocked meanwhile. Printing and export share writePages, which
 * lets events run between pages, so writing_ holds off document changes and QPointers tell whether
 * the window still exists.
 */
#include "platform/report/report_preview.h"

#include "platform/host/error.h"
#include "platform/host/services.h"
#include "platform/host/translations.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kDesk = 16;        // grey around the pages, in pixels
constexpr int kGap = 12;         // between two pages
constexpr int kCached = 12;      // pages kept drawn
// Must stay in ascending order: the wheel takes the first entry above the current zoom, or the
// last one below it.
const int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300};
QString previewTitle(const QWidget* w) { return TextLanguage::of(w).translate("platform::ReportPreview", "Print Preview"); }

// With Qt's offscreen platform nobody can answer a modal dialog, so QtDialogs answers as if it had
// been cancelled instead of waiting.
bool offscreen() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// The dialogs used unless PreviewDialogs::set installs others. An empty file name or false means
// that the user cancelled.
class QtDialogs final : public PreviewDialogs {
public:
    QString pdfFileName(QWidget* parent, const QString& suggested) override {
        if (offscreen()) return {};
        return QFileDialog::getSaveFileName(parent, TextLanguage::of(parent).translate("platform::ReportPreview", "Export to PDF"), suggested,
                                            TextLanguage::of(parent).translate("platform::ReportPreview", "PDF documents (*.pdf)"));
    }
    // The dialog stores the user's choices in `printer` itself; print(QPrinter&) reads the page
    // range back from there.
    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override {
        if (offscreen()) return false;
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(TextLanguage::of(parent).translate("platform::ReportPreview", "Print"));
        dialog.setMinMax(1, pageCount);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        return dialog.exec() == QDialog::Accepted;
    }
};

// Returns the owning pointer by reference so that set() can swap it. Being a local static, it is
// made at the first call, whatever the order in which other statics are initialised.
std::unique_ptr<PreviewDialogs>& dialogs() {
    static std::unique_ptr<PreviewDialogs> d = std::make_unique<QtDialogs>();
    return d;
}

// Italian grouping, whatever the system locale: 1234567 gives 1.234.567.
QString grouped(qint64 n) { return QLocale(QLocale::Italian, QLocale::Italy).toString(n); }

// Toolbar pictures drawn here, so that they look the same under every style.
enum class Glyph { First, Previous, Next, Last, Portrait, Landscape };

QIcon glyphIcon(Glyph g) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);
    // A triangle with its tip at mid height and a base 10 pixels tall; it points left when tipX is
    // less than baseX, right otherwise.
    auto triangle = [&](double tipX, double baseX) {
        QPainterPath t;
        t.moveTo(tipX, 8);
        t.lineTo(baseX, 3);
        t.lineTo(baseX, 13);
        t.closeSubpath();
        p.fillPath(t, ink);
    };
    switch (g) {
    case Glyph::First: p.fillRect(QRectF(3, 3, 2, 10), ink); triangle(5.5, 12.5); break;
    case Glyph::Previous: triangle(4.5, 11.5); break;
    case Glyph::Next: triangle(11.5, 4.5); break;
    case Glyph::Last: p.fillRect(QRectF(11, 3, 2, 10), ink); triangle(10.5, 3.5); break;
    case Glyph::Portrait:
    case Glyph::Landscape: {
        // Edges on half pixels let a pen one pixel wide cover whole pixels, which keeps the
        // outline sharp under antialiasing.
        const QRectF page = g == Glyph::Portrait ? QRectF(3.5, 1.5, 9, 13) : QRectF(1.5, 3.5, 13, 9);
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(page);
        for (int i = 0; i < 3; ++i) {
            const double y = page.top() + 3 + i * 2.5;
            p.drawLine(QPointF(page.left() + 2, y), QPointF(page.right() - 2, y));
        }
        break;
    }
    }
    return QIcon(pm);
}

}  // namespace

PreviewDialogs& PreviewDialogs::current() { return *dialogs(); }

// Takes ownership of `d` and hands the previous dialogs back to the caller, who can restore them
// later. Null puts the Qt dialogs back, so current() has an object to return. A reference taken
// from current() before the call is good only as long as the returned pointer lives.
std::unique_ptr<PreviewDialogs> PreviewDialogs::set(std::unique_ptr<PreviewDialogs> d) {
    std::swap(dialogs(), d);
    if (!dialogs()) dialogs() = std::make_unique<QtDialogs>();
    return d;
}

// --- the pages ---------------------------------------------------------------------------------

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("pages"));
    // A scroll bar that comes and goes would change the width that "fit width" fits.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before painting, so paintEvent has to fill the whole of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Starts the new document at its first page. No currentPageChanged comes when the page was 0
// already, so the window refreshes its controls itself afterwards.
void PageView::setDocument(std::shared_ptr<ReportDocument> doc) {
    doc_ = std::move(doc);
    current_ = 0;
    documentChanged();
    goToPage(0);
}

// To be called whenever the document's pages change in size or number, as after a change of
// orientation: the images drawn so far no longer match, and the current page may lie past the new
// end. It emits nothing, even if the clamp moves the current page.
void PageView::documentChanged() {
    cache_.clear();
    recent_.clear();
    current_ = doc_ ? std::clamp(current_, 0, doc_->pageCount() - 1) : 0;
    updateScrollBars();
    viewport()->update();
}

// Pixels per layout unit. With a viewport 1032 pixels wide and a page of 10000 units, fit width
// gives (1032 − 32) / 10000 = 0.1, while actual size at 96 dpi is 96 / 1200 = 0.08.
double PageView::scale() const {
    if (!doc_) return 1;
    const QSizeF page = doc_->pageSize();
    const double actual = logicalDpiX() / double(ReportDocument::UnitsPerInch);
    // The lower bound of 1 pixel keeps the scale above zero when the viewport is narrower than its
    // two margins.
    const double width = std::max(1, viewport()->width() - 2 * kDesk) / page.width();
    const double whole = std::min(width, std::max(1, viewport()->height() - 2 * kDesk) / page.height());
    switch (mode_) {
    case FitWidth: return width;
    case FitPage: return whole;
    case Percent: break;
    }
    return actual * percent_ / 100.0;
}

// The inverse of the Percent case of scale(), valid in the fit modes too: a scale of 0.1 at 96 dpi
// is 0.1 · 1200 / 96 = 125 %.
int PageView::zoomPercent() const {
    return int(std::lround(scale() * ReportDocument::UnitsPerInch / logicalDpiX() * 100));
}

void PageView::setZoom(ZoomMode mode, int percent) {
    // New scroll ranges can move the scroll bar, and trackCurrentPage would then pick another
    // page; the page being read is saved first and restored by goToPage.
    const int keep = current_;
    mode_ = mode;
    percent_ = std::clamp(percent, 10, 800);
    updateScrollBars();
    goToPage(keep);
    viewport()->update();
    emit zoomChanged();
}

// The rounded size is the one used for positions, scroll ranges and images alike, so that they
// agree to the pixel. Neither side falls below 1 at a tiny scale.
QSize PageView::pagePixels() const {
    if (!doc_) return {};
    const QSizeF page = doc_->pageSize() * scale();
    return {std::max(1, int(std::lround(page.width()))), std::max(1, int(std::lround(page.height())))};
}

// Position in the strip, not in the view. With pages 1000 pixels high, page 2 starts at 16 + 2 ·
// 1012 = 2040. The sum is 64 bits wide because many pages at a high zoom can exceed an int.
qint64 PageView::pageTop(int page) const { return kDesk + qint64(page) * (pagePixels().height() + kGap); }

// Centres a page that fits with its margins: 600 pixels in a view of 900 start at 150. A wider
// page follows the horizontal scroll bar instead.
int PageView::pageLeft() const {
    const int w = pagePixels().width();
    const int content = w + 2 * kDesk;
    if (content <= viewport()->width()) return (viewport()->width() - w) / 2;
    return kDesk - horizontalScrollBar()->value();
}

void PageView::updateScrollBars() {
    if (!doc_) return;
    const QSize ps = pagePixels();
    // The top of the page after the last, less the gap that follows no page, plus the bottom
    // margin. Three pages of 1000 pixels give 3052 − 12 + 16 = 3056.
    const qint64 height = pageTop(doc_->pageCount()) - kGap + kDesk;
    // Scroll bars hold an int, so the range is cut there; a strip shorter than the view gives 0
    // and no scrolling.
    const qint64 maxV = std::clamp<qint64>(height - viewport()->height(), 0, std::numeric_limits<int>::max());
    verticalScrollBar()->setRange(0, int(maxV));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(20, ps.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, ps.width() + 2 * kDesk - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

// Pages outside the document are clamped to its first or last, which lets callers pass current_ ±
// 1 without checks.
void PageView::goToPage(int page) {
    if (!doc_) return;
    page = std::clamp(page, 0, doc_->pageCount() - 1);
    // Setting the scroll bar calls scrollContentsBy and so trackCurrentPage. Near the end the bar
    // stops at its maximum, where tracking would name the last page even though an earlier one was
    // asked for; while jumping_ is set, the page asked for stands.
    jumping_ = true;
    // The page's top edge just below the view's, with no sliver of the page before it.
    const qint64 to = page == 0 ? 0 : pageTop(page) - kGap;
    verticalScrollBar()->setValue(int(std::min<qint64>(to, verticalScrollBar()->maximum())));
    jumping_ = false;
    viewport()->update();
    if (page != current_) {
        current_ = page;
        emit currentPageChanged(page);
    }
}

// Derives the current page from the scroll position after the user has scrolled.
void PageView::trackCurrentPage() {
    if (!doc_ || jumping_) return;
    // The page that holds the line a third of the way down the view is the one being read.
    const qint64 y = verticalScrollBar()->value() + viewport()->height() / 3;
    // The gap below a page counts as part of it. With pages of 1000 pixels and a view of 900,
    // scrolling to 800 puts the line at 1100, and (1100 − 16) / 1012 = 1 makes the second page
    // current; at 700 it is still the first.
    const int stride = pagePixels().height() + kGap;
    int page = int(std::clamp<qint64>((y - kDesk) / stride, 0, doc_->pageCount() - 1));
    // Scrolled to the end, the last page is the one being read, however short the view.
    if (verticalScrollBar()->value() == verticalScrollBar()->maximum() && verticalScrollBar()->maximum() > 0)
        page = doc_->pageCount() - 1;
    if (page != current_) {
        current_ = page;
        emit currentPageChanged(page);
    }
}

QList<int> PageView::visiblePages() const {
    QList<int> out;
    if (!doc_) return out;
    const qint64 top = verticalScrollBar()->value(), bottom = top + viewport()->height();
    const int stride = pagePixels().height() + kGap;
    // The division gives the first candidate directly, so the cost depends on the pages in view
    // and not on the length of the report.
    for (int k = int(std::max<qint64>(0, (top - kDesk) / stride)); k < doc_->pageCount(); ++k) {
        const qint64 y = pageTop(k);
        if (y >= bottom) break;
        // Leaves out a page of which just the gap below it is in view. With pages of 1000 pixels
        // and the view starting at 1020, the division gives page 0, which ends at 1016 and is
        // skipped; page 1 starts at 1028.
        if (y + pagePixels().height() > top) out << k;
    }
    return out;
}

// The page drawn at the current scale, from the cache if it is there. The reference holds until
// the next call, which may drop or move entries, so the caller has to use it at once.
const QImage& PageView::pageImage(int page) {
    const double s = scale();
    // All the cached images share one scale, so a zoom change, or a resize in a fit mode, discards
    // them together.
    if (s != cachedScale_) {
        cache_.clear();
        recent_.clear();
        cachedScale_ = s;
    }
    // recent_ runs from the longest unused page to the latest. A page is moved to the end on a hit
    // too, and since it is the last entry, the trimming below cannot take it.
    recent_.removeOne(page);
    recent_.append(page);
    if (!cache_.contains(page)) {
        // Room first: taking an entry out of the table may move the others.
        while (recent_.size() > kCached) cache_.remove(recent_.takeFirst());
        const qreal dpr = devicePixelRatioF();
        const QSize ps = pagePixels();
        // The image holds physical pixels: 500 × 700 at a ratio of 1.5 is 750 × 1050. The ratio
        // set on it lets the painter go on in logical pixels.
        QImage img(QSize(int(std::ceil(ps.width() * dpr)), int(std::ceil(ps.height() * dpr))), QImage::Format_RGB32);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::white);
        QPainter p(&img);
        try {
            // From here the painter's coordinates are layout units, as paintPage expects.
            p.scale(s, s);
            doc_->paintPage(p, page);
        } catch (const Error& e) {
            // The records could not be read (the file went, another user locks it): the page
            // says so and is read again when it is next shown.
            p.resetTransform();
            img.fill(Qt::white);
            p.drawText(QRectF(QPointF(), ps).adjusted(20, 20, -20, -20), Qt::AlignTop | Qt::TextWordWrap,
                       TextLanguage::of(this).translate("platform::ReportPreview", "The records of this page cannot be read.\n%1").arg(e.description()));
            p.end();
            // The failed page is kept out of both recent_ and the cache, so that the next paint
            // tries again. The image moves to failed_ because the returned reference needs an
            // object that outlives this call.
            recent_.removeOne(page);
            failed_ = std::move(img);
            return failed_;
        }
        // Painting must end before the image is moved into the cache, as the painter still refers
        // to the local one.
        p.end();
        return *cache_.insert(page, std::move(img));
    }
    return *cache_.find(page);
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
    if (!doc_) return;
    const int left = pageLeft();
    const QSize ps = pagePixels();
    const qint64 scrolled = verticalScrollBar()->value();
    for (int k : visiblePages()) {
        // Visible pages lie near the scroll position, so the difference fits an int even where
        // pageTop itself would not.
        const int top = int(pageTop(k) - scrolled);
        p.fillRect(QRect(left + 3, top + 3, ps.width(), ps.height()), QColor(0x50, 0x50, 0x50));
        p.drawImage(QPoint(left, top), pageImage(k));
    }
}

void PageView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Saved for the same reason as in setZoom. The page then returns to the top of the view, so a
    // resize loses the position within it.
    const int keep = current_;
    updateScrollBars();
    if (doc_) goToPage(keep);
    // In the fit modes the percentage follows the size of the viewport; a fixed percentage stays
    // as it was.
    if (mode_ != Percent) emit zoomChanged();
}

// Called when either scroll bar moves. Pages are placed from the bars' values in paintEvent, so a
// repaint is enough and no pixels are shifted here.
void PageView::scrollContentsBy(int, int) {
    trackCurrentPage();
    viewport()->update();
}

// The paging keys move by whole pages, not by the height of the view; other keys keep their usual
// scrolling.
void PageView::keyPressEvent(QKeyEvent* e) {
    if (!doc_) return QAbstractScrollArea::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_PageDown: goToPage(current_ + 1); return;
    case Qt::Key_PageUp: goToPage(current_ - 1); return;
    case Qt::Key_Home: goToPage(0); return;
    case Qt::Key_End: goToPage(doc_->pageCount() - 1); return;
    default: QAbstractScrollArea::keyPressEvent(e);
    }
}

void PageView::wheelEvent(QWheelEvent* e) {
    if (!(e->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(e);
    // Ctrl and the wheel step through the zoom list from the zoom shown now.
    const int now = zoomPercent();
    // From a fit width that comes to 113 %, one step up gives 125 and one down gives 100. Past
    // either end of the list `to` stays equal to `now` and nothing changes. A step leaves the fit
    // mode for a fixed percentage.
    int to = now;
    if (e->angleDelta().y() > 0) {
        for (int z : kZooms)
            if (z > now) { to = z; break; }
    } else if (e->angleDelta().y() < 0) {
        for (int z : kZooms)
            if (z < now) to = z;
    }
    if (to != now) setZoom(Percent, to);
    e->accept();
}

// --- the window --------------------------------------------------------------------------------

ReportPreview::ReportPreview(std::shared_ptr<ReportDocument> doc, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(std::move(doc)) {
    setObjectName(QStringLiteral("ReportPreview"));
    // Closing destroys the window, which is why the methods that run events hold a QPointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adds to the layout made above, so it comes after the layout and before the view, which puts
    // the bar on top.
    buildToolBar();
    view_ = new PageView(this);
    layout->addWidget(view_, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(status_);
    connect(view_, &PageView::currentPageChanged, this, &ReportPreview::pageShown);
    connect(view_, &PageView::zoomChanged, this, &ReportPreview::zoomShown);

    QSize size(900, 1000);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
    view_->setDocument(doc_);
    // Needed besides the connections above: showing page 0 of a new document emits no page change.
    documentShown();
    view_->setFocus();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setIconSize(QSize(16, 16));
    layout()->addWidget(bar);
    // Makes an action owned by the window and appends it to the bar, so the order of the calls is
    // the order of the buttons.
    auto action = [&](const char* name, const QString& text, const QString& tip) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(tip);
        bar->addAction(a);
        return a;
    };
    first_ = action("firstPage", TextLanguage::of(this).translate("platform::ReportPreview", "First"), TextLanguage::of(this).translate("platform::ReportPreview", "First page"));
    first_->setIcon(glyphIcon(Glyph::First));
    previous_ = action("previousPage", TextLanguage::of(this).translate("platform::ReportPreview", "Previous"), TextLanguage::of(this).translate("platform::ReportPreview", "Previous page"));
    previous_->setIcon(glyphIcon(Glyph::Previous));
    connect(first_, &QAction::triggered, this, [this] { goToPage(0); });
    connect(previous_, &QAction::triggered, this, [this] { goToPage(currentPage() - 1); });

    auto* label = new QLabel(TextLanguage::of(this).translate("platform::ReportPreview", " Page "), bar);
    bar->addWidget(label);
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("pageNumber"));
    pageBox_->setToolTip(TextLanguage::of(this).translate("platform::ReportPreview", "Go to page"));
    // A typed number counts once it is complete: without this, typing 12 would go to page 1 first.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setAlignment(Qt::AlignRight);
    bar->addWidget(pageBox_);
    pageTotal_ = new QLabel(bar);
    pageTotal_->setObjectName(QStringLiteral("pageTotal"));
    bar->addWidget(pageTotal_);
    // The box counts pages from 1, the view from 0.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v - 1); });

    next_ = action("nextPage", TextLanguage::of(this).translate("platform::ReportPreview", "Next"), TextLanguage::of(this).translate("platform::ReportPreview", "Next page"));
    next_->setIcon(glyphIcon(Glyph::Next));
    last_ = action("lastPage", TextLanguage::of(this).translate("platform::ReportPreview", "Last"), TextLanguage::of(this).translate("platform::ReportPreview", "Last page"));
    last_->setIcon(glyphIcon(Glyph::Last));
    connect(next_, &QAction::triggered, this, [this] { goToPage(currentPage() + 1); });
    connect(last_, &QAction::triggered, this, [this] { goToPage(pageCount() - 1); });
    bar->addSeparator();

    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    zoomBox_->setToolTip(TextLanguage::of(this).translate("platform::ReportPreview", "Zoom"));
    // The fit modes share the item data with the percentages, so they are stored as negative
    // numbers: a mode of value n becomes −n − 1, which keeps even 0 apart from a percentage. Mode
    // 1 is stored as −2, and −(−2) − 1 gives 1 back.
    zoomBox_->addItem(TextLanguage::of(this).translate("platform::ReportPreview", "Fit Width"), -int(PageView::FitWidth) - 1);
    zoomBox_->addItem(TextLanguage::of(this).translate("platform::ReportPreview", "Whole Page"), -int(PageView::FitPage) - 1);
    for (int z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    bar->addWidget(zoomBox_);
    // `activated` comes from the user's choice alone, not from setCurrentIndex in zoomShown.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        const int v = zoomBox_->itemData(i).toInt();
        if (v < 0) setZoom(PageView::ZoomMode(-v - 1));
        else setZoom(PageView::Percent, v);
    });
    bar->addSeparator();

    // An action group is exclusive by default: checking one orientation clears the other.
    auto* orientation = new QActionGroup(this);
    portrait_ = action("portrait", TextLanguage::of(this).translate("platform::ReportPreview", "Portrait"), TextLanguage::of(this).translate("platform::ReportPreview", "Portrait pages"));
    portrait_->setIcon(glyphIcon(Glyph::Portrait));
    landscape_ = action("landscape", TextLanguage::of(this).translate("platform::ReportPreview", "Landscape"), TextLanguage::of(this).translate("platform::ReportPreview", "Landscape pages"));
    landscape_->setIcon(glyphIcon(Glyph::Landscape));
    for (QAction* a : {portrait_, landscape_}) {
        a->setCheckable(true);
        orientation->addAction(a);
    }
    connect(portrait_, &QAction::triggered, this, [this] { setOrientation(QPageLayout::Portrait); });
    connect(landscape_, &QAction::triggered, this, [this] { setOrientation(QPageLayout::Landscape); });
    bar->addSeparator();

    QAction* print = action("print", TextLanguage::of(this).translate("platform::ReportPreview", "Print..."), TextLanguage::of(this).translate("platform::ReportPreview", "Print the report"));
    print->setShortcut(QKeySequence::Print);
    // `this->` is required, as the local action named print hides the method.
    connect(print, &QAction::triggered, this, [this] { this->print(); });
    QAction* pdf = action("exportPdf", TextLanguage::of(this).translate("platform::ReportPreview", "Export PDF..."),
                          TextLanguage::of(this).translate("platform::ReportPreview", "Export the report to a PDF file"));
    connect(pdf, &QAction::triggered, this, [this] { exportPdf(); });
    bar->addSeparator();
    QAction* close = action("close", TextLanguage::of(this).translate("platform::ReportPreview", "Close"), TextLanguage::of(this).translate("platform::ReportPreview", "Close the preview"));
    connect(close, &QAction::triggered, this, &QWidget::close);
}

// Ignored while pages are being written, and for null: the rest of the class uses doc_ without
// testing it.
void ReportPreview::setDocument(std::shared_ptr<ReportDocument> doc) {
    if (writing_ || !doc) return;
    doc_ = std::move(doc);
    view_->setDocument(doc_);
    documentShown();
}

void ReportPreview::documentShown() {
    setWindowTitle(doc_->title().isEmpty() ? previewTitle(this) : previewTitle(this) + QStringLiteral(" - ") + doc_->title());
    // A smaller range can change the box's value, which would otherwise send the view to another
    // page.
    const QSignalBlocker block(pageBox_);
    pageBox_->setRange(1, pageCount());
    pageTotal_->setText(TextLanguage::of(this).translate("platform::ReportPreview", " of %1 ").arg(grouped(pageCount())));
    // The toolbar keeps a widget's first size: a longer total must not be cut.
    pageTotal_->setMinimumWidth(pageTotal_->sizeHint().width());
    const qint64 n = doc_->rowCount();
    status_->setText(n == 0   ? TextLanguage::of(this).translate("platform::ReportPreview", "No records")
                     : n == 1 ? TextLanguage::of(this).translate("platform::ReportPreview", "1 record")
                              : TextLanguage::of(this).translate("platform::ReportPreview", "%1 records").arg(grouped(n)));
    (doc_->orientation() == QPageLayout::Portrait ? portrait_ : landscape_)->setChecked(true);
    pageShown(view_->currentPage());
    zoomShown();
}

// Runs on each page change, by scrolling as well as by command. On a report of one page all four
// buttons are disabled.
void ReportPreview::pageShown(int page) {
    {
        // Without the block, the new value would call goToPage and pull the view to the top of the
        // page while the user is still scrolling.
        const QSignalBlocker block(pageBox_);
        pageBox_->setValue(page + 1);
    }
    first_->setEnabled(page > 0);
    previous_->setEnabled(page > 0);
    next_->setEnabled(page < pageCount() - 1);
    last_->setEnabled(page < pageCount() - 1);
}

void ReportPreview::zoomShown() {
    const QSignalBlocker block(zoomBox_);
    int index = -1;
    if (view_->zoomMode() == PageView::Percent) index = zoomBox_->findData(view_->zoomPercent());
    else index = zoomBox_->findData(-int(view_->zoomMode()) - 1);
    if (index < 0) {
        // A zoom set from code between the listed ones gets an entry of its own.
        zoomBox_->addItem(QStringLiteral("%1%").arg(view_->zoomPercent()), view_->zoomPercent());
        index = zoomBox_->count() - 1;
    }
    zoomBox_->setCurrentIndex(index);
}

void ReportPreview::goToPage(int page) { view_->goToPage(page); }

void ReportPreview::setZoom(PageView::ZoomMode mode, int percent) { view_->setZoom(mode, percent); }

void ReportPreview::setOrientation(QPageLayout::Orientation o) {
    if (writing_ || o == doc_->orientation()) return;
    // The row read at the top stays in view: its page number changes with the page size.
    const qint64 row = doc_->firstRowOf(currentPage());
    // The order matters: the document lays itself out anew, the view takes over the new page count
    // and size, and then the jump can be clamped and scrolled correctly. documentShown comes last
    // because the page box may still have had its old range when the jump reported its page.
    doc_->setOrientation(o);
    view_->documentChanged();
    view_->goToPage(int(row / doc_->rowsPerPage()));
    documentShown();
}

// Runs `write` with a callback that updates a progress dialog and returns false to stop. Gives
// back what `write` returned; exceptions pass through after the clean-up. The window can be
// destroyed while events run, so members are touched only after `self` has been tested.
bool ReportPreview::writePages(const QString& caption, const std::function<bool(const ReportDocument::Progress&)>& write) {
    QPointer<ReportPreview> self(this);
    const std::shared_ptr<ReportDocument> doc = doc_;   // alive to the end, whatever happens meanwhile
    QPointer<QProgressDialog> progress = new QProgressDialog(caption, TextLanguage::of(this).translate("platform::ReportPreview", "Cancel"), 0, 1, this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setWindowTitle(previewTitle(this));
    progress->setWindowModality(Qt::ApplicationModal);
    // In milliseconds: a short job ends without a dialog appearing.
    progress->setMinimumDuration(300);
    // At its maximum the dialog would otherwise reset and hide itself; here it stays until it is
    // deleted below.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // Makes further exports, prints, document changes and orientation changes return at once while
    // events are processed, and makes closeEvent cancel instead of closing.
    writing_ = true;
    bool done = false;
    try {
        done = write([&](int page, int total) {
            if (!self || !progress) return false;
            // The dialog starts with a maximum of 1, as the total is known only from the first
            // call.
            if (progress->maximum() != total) progress->setMaximum(total);
            progress->setLabelText(TextLanguage::of(this).translate("platform::ReportPreview", "%1: page %2 of %3").arg(caption, grouped(page), grouped(total)));
            progress->setValue(page);
            QCoreApplication::processEvents();
            // Tested again because the events just processed may have destroyed the window, and
            // with it the dialog, or pressed Cancel.
            return self && progress && !progress->wasCanceled();
        });
    } catch (...) {
        // writing_ is a member, so it is reset only if the window survived. The dialog may have
        // gone with its parent; its QPointer is then null, and deleting null does nothing.
        if (self) writing_ = false;
        delete progress.data();
        throw;
    }
    if (self) writing_ = false;
    delete progress.data();
    return done;
}

bool ReportPreview::exportPdf() {
    QString name = doc_->title();
    // Characters that could be invalid in a file name or separate folders become underscores:
    // "Orders 1/2" gives "Orders 1_2". Accented letters count as letters and stay.
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')) c = u'_';
    if (name.trimmed().isEmpty()) name = TextLanguage::of(this).translate("platform::ReportPreview", "Report");
    QPointer<ReportPreview> self(this);
    const QString path = PreviewDialogs::current().pdfFileName(this, QDir::home().filePath(name + QStringLiteral(".pdf")));
    // The dialog runs events of its own: the window may have gone meanwhile.
    if (path.isEmpty() || !self) return false;
    return exportPdf(path);
}

// False covers a cancelled export, a failed one, whose message has been shown by then, and a call
// made while another job is running.
bool ReportPreview::exportPdf(const QString& path) {
    if (writing_) return false;
    QPointer<ReportPreview> self(this);
    // Read now: the window may be gone when the failure is told.
    const TextLanguage language = TextLanguage::of(this);
    const QString title = previewTitle(this);
    try {
        return writePages(language.translate("platform::ReportPreview", "Exporting to PDF"), [&](const ReportDocument::Progress& progress) {
            return doc_->exportPdf(path, progress);
        });
    } catch (const Error& e) {
        MsgBox(language.translate("platform::ReportPreview", "The report cannot be exported to \"%1\".\n%2").arg(QDir::toNativeSeparators(path), e.description()),
               vbCritical, title, self.data());
        return false;
    }
}

bool ReportPreview::print() {
    if (writing_) return false;
    QPrinter printer(QPrinter::HighResolution);
    // Pages are drawn from the corner of the paper and keep margins of their own, so the printer's
    // margins must not shift the origin.
    printer.setFullPage(true);
    printer.setPageLayout(doc_->pageLayout());
    printer.setDocName(doc_->title());
    // Presets the whole report in the dialog; printers count pages from 1.
    printer.setFromTo(1, pageCount());
    QPointer<ReportPreview> self(this);
    if (!PreviewDialogs::current().choosePrinter(printer, pageCount(), this) || !self) return false;
    return print(printer);
}

bool ReportPreview::print(QPrinter& printer) {
    if (writing_) return false;
    int from = 0, to = pageCount() - 1;
    // A first page of 0 means that no range was set, and the whole report is printed. Pages 3 to 5
    // become 2 to 4 here; an end before the start prints the start page alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::max(from, printer.toPage() - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage();
    }
    // Set again, whatever state the printer arrives in after the dialog.
    printer.setFullPage(true);
    QPointer<ReportPreview> self(this);
    // Read now: the window may be gone when the failure is told.
    const TextLanguage language = TextLanguage::of(this);
    const QString title = previewTitle(this);
    try {
        const bool done = writePages(language.translate("platform::ReportPreview", "Printing"), [&](const ReportDocument::Progress& progress) {
            return doc_->render(printer, from, to, progress);
        });
        // Asks the printer to drop the job, so that the pages already sent are not printed where
        // the system can still stop them.
        if (!done) printer.abort();
        return done;
    } catch (const Error& e) {
        MsgBox(language.translate("platform::ReportPreview", "The report cannot be printed.\n%1").arg(e.description()), vbCritical, title, self.data());
        return false;
    }
}

void ReportPreview::closeEvent(QCloseEvent* e) {
    // Pages being written belong to the window's document: the writing is stopped first.
    if (writing_) {
        // The cancel takes effect at the next progress call, which returns false. This close is
        // ignored, so the window stays open after the writing has stopped and has to be closed
        // again.
        if (auto* p = findChild<QProgressDialog*>(QStringLiteral("progress"))) p->cancel();
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void ReportPreview::keyPressEvent(QKeyEvent* e) {
    // Plain Escape closes the window, through closeEvent, so during writing it cancels instead.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace platform
