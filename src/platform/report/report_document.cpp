#include "platform/report/report_document.h"

#include "platform/data/query_dialect.h"
#include "platform/host/error.h"
#include "platform/host/whole_file.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

namespace {

constexpr double mm(double v) { return v * ReportDocument::UnitsPerInch / 25.4; }
constexpr int points(double pt) { return int(pt * ReportDocument::UnitsPerInch / 72.0 + 0.5); }

constexpr double kSideMargin = mm(15), kTopMargin = mm(12), kBottomMargin = mm(12);
constexpr double kTitleGap = mm(2.5), kFooterGap = mm(2);
// Texts longer than this are cut before they are measured: no column is that wide, and a
// 50,000-character memo must not cost its length on every page.
constexpr int kMaxCellChars = 300;
// Amounts are padded to the decimals of the most precise one up to this many; a column with
// more precise values (1/3, measurements) shows each value as it is.
constexpr int kMaxDecimals = 4;
// Rows measured for the column widths: the first ones, the last ones, and short runs spread
// through the set, so that a growing number or a late long name is seen without reading
// every row.
constexpr qint64 kSampleHead = 200, kSampleTail = 100, kProbes = 20, kProbeRows = 10;

const QColor kHeaderFill(0xe4, 0xe4, 0xe4), kBandFill(0xf3, 0xf3, 0xf3), kRule(0x40, 0x40, 0x40),
    kLightRule(0xb0, 0xb0, 0xb0), kFooterInk(0x40, 0x40, 0x40), kEmptyInk(0x70, 0x70, 0x70);

QFont reportFont(double pt, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(points(pt));
    f.setBold(bold);
    f.setItalic(italic);
    // Unhinted outlines scale alike on a screen and on paper, so the layout holds on both.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QLocale& italian() {
    static const QLocale l = [] {
        QLocale it(QLocale::Italian, QLocale::Italy);
        it.setNumberOptions(QLocale::OmitGroupSeparator);
        return it;
    }();
    return l;
}

QString pageNumber(qint64 n) { return QLocale(QLocale::Italian, QLocale::Italy).toString(n); }

bool digits(const QString& s, int from, int count) {
    for (int i = from; i < from + count; ++i)
        if (i >= s.size() || !s[i].isDigit() || s[i].unicode() > 127) return false;
    return true;
}

// A text holding an ISO date ("2009-01-31") or date and time ("2009-01-31 14:05:00"), as the
// engine's date functions write them, in the Italian form; a null string for any other text.
QString isoDateText(const QString& s) {
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-' || !digits(s, 0, 4) || !digits(s, 5, 2) || !digits(s, 8, 2))
        return {};
    const QDate d(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
    if (!d.isValid()) return {};
    const QString day = d.toString(QStringLiteral("dd/MM/yyyy"));
    if (s.size() == 10) return day;
    if ((s[10] != u' ' && s[10] != u'T') || s.size() < 16 || s[13] != u':' || !digits(s, 11, 2) || !digits(s, 14, 2))
        return {};
    int sec = 0;
    if (s.size() > 16) {
        if (s[16] != u':' || !digits(s, 17, 2)) return {};
        sec = s.mid(17, 2).toInt();
        int i = 19;
        if (i < s.size() && s[i] == u'.') {
            ++i;
            while (i < s.size() && s[i].isDigit()) ++i;
        }
        if (i != s.size()) return {};
    }
    const QTime t(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), sec);
    if (!t.isValid()) return {};
    if (t == QTime(0, 0)) return day;
    return day + u' ' + t.toString(sec ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Widths of texts in one font, remembered. Numbers and dates are measured once per pattern
// ("0000,00") when the font's digits all have one advance, as they have in the fonts reports
// use: a column of a million different amounts then costs a handful of measurements.
class TextWidths {
public:
    explicit TextWidths(const QFont& f) : fm_(f) {
        const double zero = fm_.horizontalAdvance(QChar(u'0'));
        for (char16_t d = u'1'; d <= u'9'; ++d)
            if (fm_.horizontalAdvance(QChar(d)) != zero) tabular_ = false;
    }
    const QFontMetricsF& metrics() const { return fm_; }
    double operator()(const QString& s) {
        QString key = s;
        if (tabular_ && numeric(s))
            for (QChar& c : key)
                if (c >= u'1' && c <= u'9') c = u'0';
        if (const auto it = cache_.constFind(key); it != cache_.constEnd()) return *it;
        const double w = fm_.horizontalAdvance(key);
        if (cache_.size() < 8192) cache_.insert(key, w);
        return w;
    }

private:
    static bool numeric(const QString& s) {
        if (s.isEmpty() || s.size() > 40) return false;
        for (QChar c : s)
            if (!(c >= u'0' && c <= u'9') && !QStringView(u",.-+/: ").contains(c)) return false;
        return true;
    }
    QFontMetricsF fm_;
    bool tabular_ = true;
    QHash<QString, double> cache_;
};

namespace {

// The rows measured for the widths, as ranges of positions that do not overlap.
std::vector<std::pair<qint64, qint64>> sampleRanges(qint64 n) {
    std::vector<std::pair<qint64, qint64>> r;
    if (n <= kSampleHead + kSampleTail + kProbes * kProbeRows) {
        if (n > 0) r.push_back({0, n});
        return r;
    }
    r.push_back({0, kSampleHead});
    for (qint64 i = 1; i <= kProbes; ++i) r.push_back({i * (n - kSampleTail) / (kProbes + 1), kProbeRows});
    r.push_back({n - kSampleTail, kSampleTail});
    return r;
}

// Shares `available` among columns that ask for `demand`: a column that asks for less than an
// equal share of what is left gets it all, the others an equal share of the rest.
QList<double> share(const QList<double>& demand, double available) {
    QList<double> out = demand;
    QList<int> order(demand.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return demand[a] < demand[b]; });
    double left = std::max(0.0, available);
    for (int k = 0; k < order.size(); ++k) {
        const double fair = left / double(order.size() - k);
        if (demand[order[k]] <= fair) {
            left -= demand[order[k]];
            continue;
        }
        for (int j = k; j < order.size(); ++j) out[order[j]] = fair;
        break;
    }
    return out;
}

// Widths for the page: every column gets what its widest content asks for when they all fit.
// Otherwise what most of each column's values need comes first, and the room left goes to the
// rarer long values, so that one long note does not squeeze a column of long names.
QList<double> fitWidths(const QList<double>& typical, const QList<double>& widest, double available) {
    if (std::accumulate(widest.begin(), widest.end(), 0.0) <= available) return widest;
    const double needed = std::accumulate(typical.begin(), typical.end(), 0.0);
    if (needed >= available) return share(typical, available);
    QList<double> more(widest.size());
    for (int c = 0; c < widest.size(); ++c) more[c] = widest[c] - typical[c];
    QList<double> out = share(more, available - needed);
    for (int c = 0; c < out.size(); ++c) out[c] += typical[c];
    return out;
}

}  // namespace

ReportDocument::ReportDocument(std::shared_ptr<const Recordset> rows, QString title)
    : rows_(std::move(rows)), title_(std::move(title)), date_(QDate::currentDate()) {
    if (!rows_) throw Error(ErrObjectNotSet);
    titleFont_ = reportFont(14, true);
    headerFont_ = reportFont(9, true);
    bodyFont_ = reportFont(9);
    footerFont_ = reportFont(8);
    headerWidths_ = std::make_unique<TextWidths>(headerFont_);
    bodyWidths_ = std::make_unique<TextWidths>(bodyFont_);
    const QFontMetricsF body(bodyFont_);
    rowHeight_ = std::ceil(body.height() * 1.3);
    padding_ = mm(1.5);
    measure();
    layout();
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::measure() {
    for (int i = 0; i < rows_->fieldCount(); ++i) columns_ << rows_->fieldName(i);
    rowCount_ = rows_->RecordCount();
    const int n = int(columns_.size());
    std::vector<QVariantList> sample;
    for (const auto& [first, count] : sampleRanges(rowCount_))
        for (QVariantList& row : rows_->readRows(first, count)) sample.push_back(std::move(row));
    // Amounts of a column show as many decimals as the sample's most precise one, so that
    // their commas line up; none is ever rounded.
    decimals_ = QList<int>(n, 0);
    QList<int> numbers(n, 0), others(n, 0);
    for (const QVariantList& row : sample)
        for (int c = 0; c < n && c < row.size(); ++c) {
            const QVariant& v = row[c];
            if (!v.isValid()) continue;
            ++(isNumber(v) ? numbers : others)[c];
            if (v.metaType().id() == QMetaType::Double) {
                const QString t = cellText(v);
                const qsizetype comma = t.indexOf(u',');
                if (comma >= 0) decimals_[c] = std::max(decimals_[c], int(t.size() - comma - 1));
            }
        }
    for (int& d : decimals_)
        if (d > kMaxDecimals) d = 0;
    std::vector<std::vector<double>> seen(static_cast<size_t>(n));
    for (const QVariantList& row : sample)
        for (int c = 0; c < n && c < row.size(); ++c)
            seen[size_t(c)].push_back(row[c].isValid() ? (*bodyWidths_)(shownText(row[c], c)) : 0.0);
    for (int c = 0; c < n; ++c) {
        // What nine values in ten of the sample need, and what the widest needs.
        std::vector<double>& w = seen[size_t(c)];
        std::sort(w.begin(), w.end());
        const double header = (*headerWidths_)(cellText(columns_[c]));
        const double most = w.empty() ? 0 : w[size_t(std::ceil(0.9 * double(w.size()))) - 1];
        typical_ << std::ceil(std::max(header, most) + 2 * padding_);
        natural_ << std::ceil(std::max(header, w.empty() ? 0 : w.back()) + 2 * padding_);
        rightAligned_ << (numbers[c] > 0 && others[c] == 0);
    }
}

QString ReportDocument::shownText(const QVariant& v, int column) const {
    QString t = cellText(v);
    const int want = decimals_.value(column);
    if (want > 0 && v.metaType().id() == QMetaType::Double && !t.isEmpty() && t.back().isDigit()) {
        const qsizetype comma = t.indexOf(u',');
        const int have = comma < 0 ? 0 : int(t.size() - comma - 1);
        if (have < want) {
            if (comma < 0) t += u',';
            t += QString(want - have, u'0');
        }
    }
    return t;
}

void ReportDocument::layout() {
    const QSizeF page = pageSize();
    widths_ = fitWidths(typical_, natural_, page.width() - 2 * kSideMargin);
    const double titleHeight = QFontMetricsF(titleFont_).height();
    bodyTop_ = kTopMargin + titleHeight + kTitleGap + rowHeight_;
    const double bodyBottom = page.height() - kBottomMargin - QFontMetricsF(footerFont_).height() - kFooterGap;
    rowsPerPage_ = std::max(1, int((bodyBottom - bodyTop_) / rowHeight_));
}

void ReportDocument::setOrientation(QPageLayout::Orientation o) {
    if (o == orientation_) return;
    orientation_ = o;
    layout();
}

QPageLayout ReportDocument::pageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), orientation_, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QSizeF ReportDocument::pageSize() const {
    const QSizeF a4(mm(210), mm(297));
    return orientation_ == QPageLayout::Portrait ? a4 : a4.transposed();
}

int ReportDocument::pageCount() const {
    if (rowCount_ == 0) return 1;
    return int((rowCount_ + rowsPerPage_ - 1) / rowsPerPage_);
}

qint64 ReportDocument::firstRowOf(int page) const { return qint64(page) * rowsPerPage_; }

int ReportDocument::rowCountOf(int page) const {
    if (page < 0) return 0;
    return int(std::clamp<qint64>(rowCount_ - firstRowOf(page), 0, rowsPerPage_));
}

QString ReportDocument::cellText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::Double: case QMetaType::Float:
        return italian().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    case QMetaType::QByteArray:
        return QStringLiteral("(dati binari)");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return isoDateText(v.toDateTime().toString(Qt::ISODate));
    default:
        break;
    }
    const QString s = v.toString();
    if (const QString d = isoDateText(s); !d.isNull()) return d;
    QString out = s.left(kMaxCellChars);
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    if (s.size() > kMaxCellChars) out += QChar(0x2026);
    return out;
}

QString ReportDocument::titleOf(const QString& recordSource) {
    const QString s = recordSource.trimmed();
    if (!sql::isSqlText(s)) return sql::stripBrackets(s);
    // The first FROM outside brackets, quotes and parentheses, then the name after it.
    const int n = int(s.size());
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'[' || c == u'\'' || c == u'"' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const int j = int(s.indexOf(close, i + 1));
            if (j < 0) break;
            i = j;
            continue;
        }
        if (c == u'(') { ++depth; continue; }
        if (c == u')') { --depth; continue; }
        const bool wordStart = i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == u'_');
        if (depth != 0 || !wordStart || s.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) != 0) continue;
        if (i + 4 < n && (s[i + 4].isLetterOrNumber() || s[i + 4] == u'_')) continue;
        int k = i + 4;
        while (k < n && s[k].isSpace()) ++k;
        // A name may be bracketed or quoted, and qualified by its schema: the last part counts.
        QString name;
        while (k < n) {
            const QChar q = s[k];
            if (q == u'[' || q == u'"' || q == u'`') {
                const int j = int(s.indexOf(q == u'[' ? QChar(u']') : q, k + 1));
                if (j < 0) break;
                name = s.mid(k + 1, j - k - 1);
                k = j + 1;
            } else {
                int j = k;
                while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
                if (j == k) break;
                name = s.mid(k, j - k);
                k = j;
            }
            if (k < n && s[k] == u'.') { ++k; continue; }
            break;
        }
        if (!name.trimmed().isEmpty()) return name;
        break;
    }
    return s;
}

QString ReportDocument::pageFooter(int page) const {
    return QStringLiteral("Pagina %1 di %2").arg(pageNumber(page + 1), pageNumber(pageCount()));
}

void ReportDocument::paintPage(QPainter& p, int page) const {
    ++pagesPainted_;
    // Read first: records that cannot be read leave the painter as it was.
    const qint64 first = firstRowOf(page);
    const std::vector<QVariantList> rows = rows_->readRows(first, rowCountOf(page));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF size = pageSize();
    const double left = kSideMargin, right = size.width() - kSideMargin, width = right - left;
    const double tableWidth = std::min(width, std::accumulate(widths_.begin(), widths_.end(), 0.0));

    // Title.
    p.setFont(titleFont_);
    p.setPen(Qt::black);
    const QFontMetricsF tm(titleFont_);
    p.drawText(QPointF(left, kTopMargin + tm.ascent()), tm.elidedText(title_, Qt::ElideRight, width));

    // Column headers.
    const double headerTop = bodyTop_ - rowHeight_;
    p.fillRect(QRectF(left, headerTop, tableWidth, rowHeight_), kHeaderFill);
    auto drawRow = [&](TextWidths& measure, double top, auto&& textOf) {
        const QFontMetricsF& fm = measure.metrics();
        const double baseline = top + (rowHeight_ - fm.height()) / 2 + fm.ascent();
        double x = left;
        for (int c = 0; c < columns_.size(); ++c) {
            const double room = std::max(0.0, widths_[c] - 2 * padding_);
            QString t = textOf(c);
            double w = measure(t);
            if (w > room) {
                t = fm.elidedText(t, Qt::ElideRight, room);
                w = fm.horizontalAdvance(t);
            }
            const double tx = rightAligned_[c] ? x + widths_[c] - padding_ - w : x + padding_;
            if (!t.isEmpty()) p.drawText(QPointF(tx, baseline), t);
            x += widths_[c];
        }
    };
    p.setFont(headerFont_);
    drawRow(*headerWidths_, headerTop, [&](int c) { return cellText(columns_[c]); });
    p.setPen(QPen(kRule, mm(0.25)));
    p.drawLine(QPointF(left, bodyTop_), QPointF(left + tableWidth, bodyTop_));

    // Rows.
    p.setFont(bodyFont_);
    for (size_t i = 0; i < rows.size(); ++i) {
        const double top = bodyTop_ + double(i) * rowHeight_;
        if ((first + qint64(i)) % 2 == 1) p.fillRect(QRectF(left, top, tableWidth, rowHeight_), kBandFill);
        p.setPen(Qt::black);
        const QVariantList& row = rows[i];
        drawRow(*bodyWidths_, top, [&](int c) { return c < row.size() ? shownText(row[c], c) : QString(); });
    }
    if (rowCount_ == 0) {
        const QFont f = reportFont(9, false, true);
        p.setFont(f);
        p.setPen(kEmptyInk);
        const QFontMetricsF em(f);
        p.drawText(QPointF(left + padding_, bodyTop_ + (rowHeight_ - em.height()) / 2 + em.ascent()), QStringLiteral("Archivio vuoto"));
    } else {
        const double bottom = bodyTop_ + double(rows.size()) * rowHeight_;
        p.setPen(QPen(kLightRule, mm(0.15)));
        p.drawLine(QPointF(left, bottom), QPointF(left + tableWidth, bottom));
    }

    // Footer: the date at the left, the page number at the right.
    const QFontMetricsF fm(footerFont_);
    const double footerTop = size.height() - kBottomMargin - fm.height();
    p.setPen(QPen(kLightRule, mm(0.15)));
    p.drawLine(QPointF(left, footerTop - kFooterGap / 2), QPointF(right, footerTop - kFooterGap / 2));
    p.setFont(footerFont_);
    p.setPen(kFooterInk);
    const double baseline = footerTop + fm.ascent();
    p.drawText(QPointF(left, baseline), date_.toString(QStringLiteral("dd/MM/yyyy")));
    const QString number = pageFooter(page);
    p.drawText(QPointF(right - fm.horizontalAdvance(number), baseline), number);
    p.restore();
}

bool ReportDocument::render(QPagedPaintDevice& device, int from, int to, const Progress& progress) const {
    from = std::max(from, 0);
    to = std::min(to, pageCount() - 1);
    if (from > to) return true;
    device.setPageLayout(pageLayout());
    QPainter p;
    if (!p.begin(&device)) throw Error(ErrPathFileAccess, QCoreApplication::translate("platform::ReportDocument", "Path/File access error: the report's pages cannot be written."));
    p.scale(device.logicalDpiX() / double(UnitsPerInch), device.logicalDpiY() / double(UnitsPerInch));
    for (int k = from; k <= to; ++k) {
        if (k > from) device.newPage();
        paintPage(p, k);
        if (progress && !progress(k - from + 1, to - from + 1)) {
            p.end();
            return false;
        }
    }
    p.end();
    return true;
}

bool ReportDocument::exportPdf(const QString& path, const Progress& progress) const {
    // The file is replaced only once the whole PDF is on the disk; a full disk leaves it as it was.
    bool stopped = false;
    QString why;
    const bool written = writeWholeFile(
        path,
        [&](QIODevice& file) {
            QPdfWriter pdf(&file);
            pdf.setResolution(UnitsPerInch);
            pdf.setTitle(title_);
            pdf.setCreator(QStringLiteral("Tavrion"));
            stopped = !render(pdf, 0, pageCount() - 1, progress);
            return !stopped;
        },
        &why);
    if (stopped) return false;
    if (!written)
        throw Error(ErrPathFileAccess, QCoreApplication::translate("platform::ReportDocument", "Path/File access error: cannot write '%1': %2").arg(path, why));
    return true;
}

}  // namespace platform
