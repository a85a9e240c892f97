// The print panel SSPanel3: the fields of the host's record set to choose from, the preview of
// the table behind the record source through the report control CR and the navigator's own
// data control DBCR, and the way back to the search panel. The host's data control is only
// read here.
#include "navigator/navrel.h"
#include "navigator/navrel_p.h"

#include "platform/data/data_control.h"
#include "platform/data/query_dialect.h"
#include "platform/data/recordset.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/qt_boundary.h"
#include "platform/host/services.h"
#include "platform/report/report_control.h"
#include "platform/report/report_preview.h"   // completes the control's QPointer to its window
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/panel_3d.h"

#include <QCoreApplication>

#include <optional>

namespace navigator {

using platform::Error;

namespace {

// The table a record source names: a table's or saved query's name itself, brackets taken
// off; of SQL text the first table after its FROM (outside brackets, quotes and parentheses),
// bracketed, quoted or bare, in the source's own letter case. None when the SQL names no table
// there: no FROM (SELECT 42 AS Answer), or a subquery after it.
std::optional<QString> tableOf(const QString& source) {
    if (!platform::sql::isSqlText(source)) return platform::sql::stripBrackets(source);
    const qsizetype n = source.size();
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // The end of a bracketed name or quoted text that opens at `i`, past its closing character;
    // -1 when it is not closed.
    const auto closing = [&](qsizetype i) -> qsizetype {
        const QChar open = source[i];
        const QChar close = open == u'[' ? QChar(u']') : open;
        for (qsizetype j = i + 1; j < n; ++j) {
            if (source[j] != close) continue;
            if (close != u']' && j + 1 < n && source[j + 1] == close) {
                ++j;   // a doubled quote stands for itself
                continue;
            }
            return j + 1;
        }
        return -1;
    };
    // The name that begins at `i`, bracketed, quoted or bare; `end` past it.
    const auto nameAt = [&](qsizetype i, qsizetype* end) -> std::optional<QString> {
        if (i >= n) return std::nullopt;
        const QChar first = source[i];
        if (first == u'[' || first == u'"' || first == u'`') {
            *end = closing(i);
            if (*end < 0) return std::nullopt;
            QString name = source.mid(i + 1, *end - i - 2);
            if (first != u'[') name.replace(QString(2, first), QString(first));
            if (name.trimmed().isEmpty()) return std::nullopt;
            return name;
        }
        qsizetype j = i;
        while (j < n && isWordChar(source[j])) ++j;
        if (j == i) return std::nullopt;   // a subquery, or nothing that names a table
        *end = j;
        return source.mid(i, j - i);
    };
    int depth = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar c = source[i];
        if (c == u'[' || c == u'\'' || c == u'"' || c == u'`') {
            i = closing(i);
            if (i < 0) return std::nullopt;
        } else if (c == u'(' || c == u')') {
            depth += c == u'(' ? 1 : -1;
            ++i;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(source[j])) ++j;
            const bool from = depth == 0 && QStringView(source).mid(i, j - i).compare(u"FROM", Qt::CaseInsensitive) == 0;
            i = j;
            if (!from) continue;
            while (i < n && source[i].isSpace()) ++i;
            // The table's own name, after its schema's (main.Contatti, [main].[Contatti]).
            std::optional<QString> name = nameAt(i, &i);
            while (name && i < n && source[i] == u'.') name = nameAt(i + 1, &i);
            return name;
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

// The record source as the messages quote it.
QString quoted(const QString& source) { return u'"' + source + u'"'; }

// A name of the report's query, between brackets. The engine ends a bracketed name at its
// first "]", so the rest of such a name would be read as SQL: it is refused instead.
QString bracketed(const QString& name) {
    if (name.contains(u']'))
        throw Error(platform::ErrSyntax, QCoreApplication::translate("navigator::Navrel", "The name '%1' cannot be written between brackets.").arg(name));
    return u'[' + name + u']';
}

}  // namespace

// Opening, when "Stampa" is chosen: the host's fields to choose from, none chosen, and DBCR on
// the host's record source.
void Navrel::Private::openPrintPanel() {
    buildPrintPanel();
    panel2_->setVisible_(false);
    panel3_->setVisible_(true);
    list2_->Clear();
    const std::shared_ptr<platform::Recordset> r = rs();
    for (int i = 0; i < r->fieldCount(); ++i) list2_->AddItem(r->fieldName(i));
    pointDBCRBack();
}

// DBCR reads the database the host's data control reads now, which the host may have changed
// or opened since the navigator was shown.
void Navrel::Private::followHostDatabase() {
    const platform::Data& data = dati();
    dbcr_->setDatabaseName(data.DatabaseName());
    dbcr_->setConnect(data.Connect());
}

// DBCR back on the host's record source, rebuilt. Only the preview reads DBCR, and it points
// DBCR at a query of its own first and tells the user when that cannot be read: a failure here
// has nobody to concern.
void Navrel::Private::pointDBCRBack() {
    try {
        followHostDatabase();
        dbcr_->setRecordSource(dati().RecordSource());
        dbcr_->Refresh();
    } catch (const Error&) {
    }
}

// The preview: the chosen columns (all of them when none is chosen), in the order of the list,
// of the table that the host's record source names, whatever search or sort is in force.
void Navrel::Private::OACLabel1_Click() {
    const Acting acting(this);
    const QPointer<Navrel> self(q);
    QString source;
    try {
        platform::setPropertyById(cr_, platform::Report::DispidPreviewWindowState, QVariant::fromValue<qint32>(2));
        source = dati().RecordSource();
        QString fields;
        if (list2_->SelCount() > 0) {
            for (int i = 0; i < list2_->ListCount(); ++i)
                if (list2_->Selected(i)) fields += bracketed(list2_->List(i)) + u',';
            fields.chop(1);
        } else {
            fields = QStringLiteral("*");
        }
        const std::optional<QString> table = tableOf(source);
        if (!table) {
            platform::MsgBox(tx("La sorgente dati %1 non indica quale tabella stampare: dopo SELECT occorrono FROM e il "
                                "nome della tabella tra parentesi quadre, come in SELECT * FROM [Clienti].").arg(quoted(source)),
                             platform::vbExclamation, tx("Anteprima di stampa"), q);
            return;
        }
        const QString query = QStringLiteral("select ") + fields + QStringLiteral(" from ") + bracketed(*table);
        // DBCR keeps its query and its records when the new query cannot be read.
        const QString before = dbcr_->RecordSource();
        const QString databaseBefore = dbcr_->DatabaseName(), connectBefore = dbcr_->Connect();
        followHostDatabase();
        dbcr_->setRecordSource(query);
        try {
            dbcr_->Refresh();
        } catch (...) {
            dbcr_->setRecordSource(before);
            dbcr_->setDatabaseName(databaseBefore);
            dbcr_->setConnect(connectBefore);
            throw;
        }
        if (!self) return;
        platform::setPropertyById(cr_, platform::Report::DispidShowPreview, QVariant::fromValue<qint16>(1));
    } catch (...) {
        const Error e = platform::errorOf(std::current_exception());
        if (!self) return;
        platform::MsgBox(tx("Non è possibile preparare l'anteprima di stampa della sorgente dati %1.").arg(quoted(source)),
                         platform::vbExclamation, tx("Anteprima di stampa"), tx("Errore %1: %2").arg(e.number()).arg(e.description()),
                         q);
    }
}

// Closing: back to the search panel in its search layout, DBCR on the host's record source.
void Navrel::Private::sdButton4_Click() {
    const Acting acting(this);
    const QPointer<Navrel> self(q);
    // Its Click lays the search panel out for searching and fills the field list again.
    comboBox1_->setText(tx("Cerca"));
    if (!self) return;
    panel2_->setVisible_(true);
    panel3_->setVisible_(false);
    pointDBCRBack();
}

}  // namespace navigator
