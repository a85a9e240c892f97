// The print panel SSPanel3: the fields of the host's record set to choose from, the preview of
// the table behind the record source through the report control CR and the navigator's own
// data control DBCR, and the way back to the search panel. The host's data control is only
// read here.
#include "navigator/navrel.h"

#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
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

// The table a record source names: of a SELECT the text between the first "[" after its first
// FROM and the first "]" after that, in the source's own letter case; anything else is the
// table's (or saved query's) name itself. None when a SELECT has no FROM, no "[" after it or no
// "]" after that. Each character is upper-cased on its own, so that the positions found in the
// upper-case text are those of the source (a "ß" would otherwise become two letters).
std::optional<QString> tableOf(const QString& source) {
    QString upper = source;
    for (QChar& c : upper) c = c.toUpper();
    if (!upper.startsWith(QLatin1String("SELECT"))) return source;
    const qsizetype p1 = upper.indexOf(QLatin1String("FROM"));
    if (p1 < 0) return std::nullopt;
    const qsizetype p2 = upper.indexOf(u'[', p1);
    if (p2 < 0) return std::nullopt;
    const qsizetype p3 = upper.indexOf(u']', p2);
    if (p3 < 0) return std::nullopt;
    return source.mid(p2 + 1, p3 - p2 - 1);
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
void Navrel::openPrintPanel() {
    buildPrintPanel();
    panel2_->setVisible_(false);
    panel3_->setVisible_(true);
    list2_->Clear();
    const std::shared_ptr<platform::Recordset> r = rs();
    for (int i = 0; i < r->fieldCount(); ++i) list2_->AddItem(r->fieldName(i));
    pointDBCRBack();
}

// DBCR back on the host's record source, rebuilt. Only the preview reads DBCR, and it points
// DBCR at a query of its own first and tells the user when that cannot be read: a failure here
// has nobody to concern.
void Navrel::pointDBCRBack() {
    try {
        dbcr_->setRecordSource(dati().RecordSource());
        dbcr_->Refresh();
    } catch (const Error&) {
    }
}

// The preview: the chosen columns (all of them when none is chosen), in the order of the list,
// of the table that the host's record source names, whatever search or sort is in force.
void Navrel::OACLabel1_Click() {
    const QPointer<Navrel> self(this);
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
                             platform::vbExclamation, tx("Anteprima di stampa"), this);
            return;
        }
        const QString query = QStringLiteral("select ") + fields + QStringLiteral(" from ") + bracketed(*table);
        // DBCR keeps its query and its records when the new query cannot be read.
        const QString before = dbcr_->RecordSource();
        dbcr_->setRecordSource(query);
        try {
            dbcr_->Refresh();
        } catch (const Error&) {
            dbcr_->setRecordSource(before);
            throw;
        }
        if (!self) return;
        platform::setPropertyById(cr_, platform::Report::DispidShowPreview, QVariant::fromValue<qint16>(1));
    } catch (const Error& e) {
        if (!self) return;
        platform::MsgBox(tx("Non è possibile preparare l'anteprima di stampa della sorgente dati %1.").arg(quoted(source)),
                         platform::vbExclamation, tx("Anteprima di stampa"), tx("Errore %1: %2").arg(e.number()).arg(e.description()),
                         this);
    }
}

// Closing: back to the search panel in its search layout, DBCR on the host's record source.
void Navrel::sdButton4_Click() {
    const QPointer<Navrel> self(this);
    // Its Click lays the search panel out for searching and fills the field list again.
    comboBox1_->setText(tx("Cerca"));
    if (!self) return;
    panel2_->setVisible_(true);
    panel3_->setVisible_(false);
    pointDBCRBack();
}

}  // namespace navigator
