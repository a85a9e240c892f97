#pragma once
// Report tests: temporary SQLite files, a paint device that records the texts drawn on it, and
// the PDF readers of poppler-utils.
#include "common/sqlite_file.h"
#include "platform/data/recordset.h"
#include "platform/report/report_document.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace reporttest {

using tavtest::execSql;

// A table "Clienti" of `rows` records: ID 1.., Nome "Nome <ID>", Citta, Saldo with cents.
inline QString clientiSql(int rows, const QString& table = QStringLiteral("Clienti")) {
    return QStringLiteral(
               "CREATE TABLE [%1] (ID INTEGER PRIMARY KEY, Nome TEXT, Citta TEXT, Saldo REAL);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
               "INSERT INTO [%1] SELECT i, 'Nome ' || i, CASE i % 3 WHEN 0 THEN 'Roma' WHEN 1 THEN 'Milano' ELSE 'Torino' END, "
               "i * 1.25 FROM n WHERE %2 > 0;")
        .arg(table)
        .arg(rows);
}

// What a page drew: each text with the point of its baseline, in layout units.
struct DrawnText {
    QPointF at;
    QString text;
};

class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSizeF size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnText>& texts() const { return engine_.texts; }
    QStringList strings() const {
        QStringList out;
        for (const auto& t : engine_.texts) out << t.text;
        return out;
    }
    // The texts drawn on the line whose baseline is nearest to the one of `text`, left to right.
    QStringList lineOf(const QString& text) const {
        const DrawnText* anchor = nullptr;
        for (const auto& t : engine_.texts)
            if (t.text == text) anchor = &t;
        QStringList out;
        if (!anchor) return out;
        std::vector<DrawnText> line;
        for (const auto& t : engine_.texts)
            if (std::abs(t.at.y() - anchor->at.y()) < 1) line.push_back(t);
        std::sort(line.begin(), line.end(), [](const DrawnText& a, const DrawnText& b) { return a.at.x() < b.at.x(); });
        for (const auto& t : line) out << t.text;
        return out;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return int(size_.width());
        case PdmHeight: return int(size_.height());
        case PdmWidthMM: return int(size_.width() * 25.4 / platform::ReportDocument::UnitsPerInch);
        case PdmHeightMM: return int(size_.height() * 25.4 / platform::ReportDocument::UnitsPerInch);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return platform::ReportDocument::UnitsPerInch;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            texts.push_back({painter()->transform().map(p), item.text()});
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<DrawnText> texts;
    };
    QSizeF size_;
    mutable Engine engine_;
};

// The texts of one page of a document.
inline std::unique_ptr<TextRecorder> recordPage(const platform::ReportDocument& doc, int page) {
    auto rec = std::make_unique<TextRecorder>(doc.pageSize());
    QPainter p(rec.get());
    doc.paintPage(p, page);
    return rec;
}

// A poppler-utils program's output ("pdfinfo", "pdftotext"); the test fails when it is missing.
inline QString poppler(const QString& program, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is missing: scripts/setup installs poppler-utils";
        return {};
    }
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString& pdf) {
    for (const QString& line : poppler(QStringLiteral("pdfinfo"), {pdf}).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// The text of page `page` (from 1) of a PDF, its lines as read.
inline QString pdfPageText(const QString& pdf, int page) {
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                    QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

class ReportFixture : public tavtest::SqliteFileTest {
protected:
    ReportFixture() : SqliteFileTest(QStringLiteral("report.sqlite")) {}
    std::shared_ptr<platform::sql::Database> db() {
        if (!db_) db_ = platform::sql::Database::open(path, {});
        return db_;
    }
    std::shared_ptr<platform::Recordset> open(const QString& source) { return platform::Recordset::open(db(), source); }
    std::unique_ptr<platform::ReportDocument> report(const QString& source) {
        auto doc = std::make_unique<platform::ReportDocument>(open(source), platform::ReportDocument::titleOf(source));
        doc->setDate(QDate(2024, 3, 7));
        return doc;
    }
    // Rows a portrait page holds: the same for every table, fixed by the fonts and the paper.
    int rowsPerPage() {
        execSql(path, QStringLiteral("CREATE TABLE IF NOT EXISTS Uno (X);"));
        return report(QStringLiteral("Uno"))->rowsPerPage();
    }

    std::shared_ptr<platform::sql::Database> db_;
};

}  // namespace reporttest
