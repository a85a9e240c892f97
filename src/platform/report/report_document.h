#pragma once
// A report of a record set: a title, a header of field names and one row per record, cut into
// A4 pages. Every row has the same height, so page k holds the rows k·n .. k·n+n−1 for a
// constant n, and a page is laid out and drawn from its own rows alone: a report of a million
// records costs no more to open than one of ten.
//
// Pages are drawn in layout units of 1/1200 inch, whatever the device; fonts are sized in
// those units too, so that what is measured for the layout is what every device draws.
#include "platform/data/recordset.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace platform {

class TextWidths;

// "Path/File access error": a PDF that cannot be written.
inline constexpr int ErrPathFileAccess = 75;

class ReportDocument {
public:
    static constexpr int UnitsPerInch = 1200;
    // Called after each page written: pages done and the total; false stops the writing.
    using Progress = std::function<bool(int done, int total)>;

    // A report of the set's records as they stand, in its order, with its fields as columns.
    // `title` heads every page.
    ReportDocument(std::shared_ptr<const Recordset> rows, QString title);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    QString title() const { return title_; }
    QStringList columns() const { return columns_; }
    qint64 rowCount() const { return rowCount_; }
    // The day printed in the footer; today when the report is made.
    QDate date() const { return date_; }
    void setDate(const QDate& d) { date_ = d; }

    QPageLayout::Orientation orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation o);
    // A4 in the current orientation, margins included (the drawing keeps its own margins).
    QPageLayout pageLayout() const;
    QSizeF pageSize() const;                  // in layout units

    int rowsPerPage() const { return rowsPerPage_; }
    int pageCount() const;                    // at least 1: an empty set prints one page
    qint64 firstRowOf(int page) const;        // position in the set of the page's first row
    int rowCountOf(int page) const;

    // Column widths in layout units for the current orientation, in column order.
    QList<double> columnWidths() const { return widths_; }
    bool isRightAligned(int column) const { return rightAligned_.value(column); }

    // Draws page `page` (from 0) with the painter's coordinates in layout units from the
    // paper's top left corner. Rows are read for this page only.
    void paintPage(QPainter& painter, int page) const;
    // How many pages have been drawn so far, by any device: what a viewer cost.
    int pagesPainted() const { return pagesPainted_; }

    // Writes pages from .. to (from 0, inclusive) to a paged device, one after another.
    // False when `progress` stopped it; throws Error 75 when the device cannot be painted.
    bool render(QPagedPaintDevice& device, int from, int to, const Progress& progress = {}) const;
    // Writes the whole report as a PDF file. A stopped or failed export leaves no file behind
    // (and an older file of that name as it was). False when stopped; throws Error 75.
    bool exportPdf(const QString& path, const Progress& progress = {}) const;

    // The text a value shows as in a cell: NULL empty, numbers with the decimal comma, dates
    // written as text in ISO form as dd/MM/yyyy, texts on one line; not yet elided.
    static QString cellText(const QVariant& value);
    // The title of a report of a record source: the table it names, or the first table of
    // its SELECT; the record source itself when it names none.
    static QString titleOf(const QString& recordSource);

private:
    void measure();
    void layout();
    QString pageFooter(int page) const;
    // A value as its column shows it: cellText, amounts padded to the column's decimals.
    QString shownText(const QVariant& value, int column) const;

    std::shared_ptr<const Recordset> rows_;
    QString title_;
    QStringList columns_;
    qint64 rowCount_ = 0;
    QDate date_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QFont titleFont_, headerFont_, bodyFont_, footerFont_;
    std::unique_ptr<TextWidths> headerWidths_, bodyWidths_;
    double rowHeight_ = 0, padding_ = 0;
    QList<double> natural_;          // widths the widest sampled values ask for
    QList<double> typical_;          // widths that nine sampled values in ten ask for
    QList<double> widths_;           // the same, fitted to the page
    QList<bool> rightAligned_;
    QList<int> decimals_;            // of the amounts in each column
    int rowsPerPage_ = 1;
    double bodyTop_ = 0;
    mutable int pagesPainted_ = 0;
};

}  // namespace platform
