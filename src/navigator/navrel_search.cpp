// The search and sort panel SSPanel2: the function list, the search and sort layouts, the
// field list, the search on every change of the search text, going to a result, sorting, and
// the two close buttons. The search absorbs the failure of each of its steps and goes on; the
// other reactions stop at a failure and tell the user with the toolbar's two messages, the
// record set staying as it was before the failing step.
#include "navigator/navrel.h"
#include "navigator/navrel_p.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/data/query_dialect.h"
#include "platform/data/recordset.h"
#include "platform/host/error.h"
#include "platform/host/qt_boundary.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/panel_3d.h"
#include "platform/widgets/text_box.h"

#include <QCoreApplication>
#include <QLocale>

#include <optional>

namespace navigator {

using platform::Error;

namespace {

// The widgets that only one of the two layouts shows.
constexpr const char* kSearchOnly[] = {"Label3", "Label4", "Text1", "Label5", "List1"};
constexpr const char* kSortOnly[] = {"Label6", "Label7", "Option1", "Option2"};

// A field's name as filters and sorts write it: between brackets, a "]" of it doubled.
QString bracketed(const QString& field) { return platform::sql::bracketName(field); }

// A text literal of the dialect, which binds it: every apostrophe doubled.
QString literal(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

// The user's short date format in the dialect's Format codes (dd/mm/yy); empty when it holds
// anything but days, months, two- or four-digit years and separators.
QString shortDateFormat() {
    const QString qt = QLocale().dateFormat(QLocale::ShortFormat);
    QString out;
    for (qsizetype i = 0; i < qt.size();) {
        const QChar c = qt[i];
        qsizetype j = i;
        while (j < qt.size() && qt[j] == c) ++j;
        const qsizetype run = j - i;
        if ((c == u'd' || c == u'M') && run <= 2) out += QString(run, c.toLower());
        else if (c == u'y' && (run == 2 || run == 4)) out += QString(run, c);
        else if (c.isLetter() || c == u'\'') return {};
        else out += QString(run, c);
        i = j;
    }
    return out;
}

// How the form shows a field: as its column is declared, or as a control bound to it shows it
// (a date box shows a date kept as text, a check box a Yes/No field kept as a number).
platform::Recordset::FieldKind shownKind(platform::Recordset::FieldKind declared, const platform::Data& data, const QString& field) {
    using Kind = platform::Recordset::FieldKind;
    if (declared != Kind::Other) return declared;
    for (const platform::Control* c : data.boundControls()) {
        if (c->DataField().compare(field, Qt::CaseInsensitive) != 0) continue;
        if (qobject_cast<const platform::DateEdit*>(c)) return Kind::Date;
        if (qobject_cast<const platform::CheckBox*>(c) || qobject_cast<const platform::Check3D*>(c)) return Kind::Boolean;
    }
    return declared;
}

// The condition that the field contains the text, as the form shows the field or as it is
// stored. Dates are shown day/month/year by the date boxes and the report and in the user's
// short format by others, Booleans as Sì and No, or True and False. The text's wildcards keep
// their meaning; the text and every pattern are literals, which the dialect binds.
QString containsFilter(const QString& field, platform::Recordset::FieldKind kind, const QString& text) {
    using Kind = platform::Recordset::FieldKind;
    const QString name = bracketed(field);
    const QString pattern = u'*' + text + u'*';
    QStringList any{name + QStringLiteral(" like ") + literal(pattern)};
    if (kind == Kind::Date || kind == Kind::DateTime) {
        const QString time = kind == Kind::DateTime ? QStringLiteral(" hh:nn:ss") : QString();
        QStringList formats{QStringLiteral("dd/mm/yyyy") + time};
        if (const QString user = shortDateFormat(); !user.isEmpty() && !formats.contains(user + time)) formats << user + time;
        for (const QString& f : formats)
            any << QStringLiteral("Format(%1, %2) like %3").arg(name, literal(f), literal(pattern));
    } else if (kind == Kind::Boolean) {
        const platform::sql::LikePattern shown(pattern);
        if (shown.matches(QStringLiteral("Sì")) || shown.matches(QStringLiteral("True"))) any << name + QStringLiteral(" <> 0");
        if (shown.matches(QStringLiteral("No")) || shown.matches(QStringLiteral("False"))) any << name + QStringLiteral(" = 0");
    }
    return any.join(QStringLiteral(" or "));
}


}  // namespace

// --- the function list and the layouts ----------------------------------------------------------

void Navrel::Private::ComboBox1_Click() {
    const Acting acting(this);
    const QString function = comboBox1_->Text();
    const QPointer<Navrel> self(q);
    try {
        // Exactly as listed, letter case included.
        if (function == tx("Cerca") || function == tx("Ordina")) {
            applyLayout(function == tx("Cerca"));
            fillFieldList();
        } else if (function == tx("Stampa")) {
            openPrintPanel();
        }
    } catch (...) {
        // A refusal, or a handler of the host that failed on the way.
        if (self) fail(platform::errorOf(std::current_exception()));
    }
}

// Visibility only: the search text, the results and the options keep what they hold.
void Navrel::Private::applyLayout(bool search) {
    for (const char* name : kSearchOnly) q->ownControls().find(QLatin1String(name))->setVisible_(search);
    for (const char* name : kSortOnly) q->ownControls().find(QLatin1String(name))->setVisible_(!search);
}

void Navrel::Private::fillFieldList() {
    comboBox2_->Clear();
    const std::shared_ptr<platform::Recordset> r = rs();
    for (int i = 0; i < r->fieldCount(); ++i) comboBox2_->AddItem(r->fieldName(i));
}

// The entry of the field list equal to its text regardless of case; empty for none.
QString Navrel::Private::chosenField() const {
    const QString text = comboBox2_->Text();
    if (text.isEmpty()) return {};
    for (int i = 0; i < comboBox2_->ListCount(); ++i)
        if (const QString entry = comboBox2_->List(i); entry.compare(text, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

// --- the search ---------------------------------------------------------------------------------

// Every change of the search text searches afresh from the full record set.
void Navrel::Private::Text1_Change() {
    const Acting acting(this);
    const QString field = chosenField();
    if (field.isEmpty()) return;
    // Bound controls' and the data control's handlers run inside these steps and may end the
    // navigator; a step that fails is skipped and the next one runs. A handler of the host that
    // fails on the way is told once the search is done.
    const QPointer<Navrel> self(q);
    std::exception_ptr handlerFailed;
    const auto step = [&self, &handlerFailed](auto&& action) {
        if (!self) return;
        try {
            action();
        } catch (const Error&) {
        } catch (...) {
            if (!handlerFailed) handlerFailed = std::current_exception();
        }
    };
    const auto tell = [&] {
        if (self && handlerFailed) fail(platform::errorOf(handlerFailed));
    };
    // Why no filtered set could be made (a text the engine cannot take, a locked file, no data
    // control): the search lists nothing, rather than the records of a set it did not filter.
    std::optional<Error> refused;
    // The full record set is not rebuilt and shown first: the filter goes straight onto the
    // record source as the current set was opened from it, which gives the same records.
    std::shared_ptr<platform::Recordset> full;
    step([&] {
        try {
            full = rs()->openSource();
        } catch (const Error& e) {
            refused = e;
            throw;
        }
    });
    step([&] {
        if (!full) return;
        try {
            full->setFilter(containsFilter(field, shownKind(full->fieldKind(full->fieldIndex(field)), dati(), field), text1_->Text()));
            dati().setRecordset(full->openRecordset());
            if (self) panelSet_ = dati().recordset();   // a handler may have ended the navigator
        } catch (const Error& e) {
            // As after a rebuild: the full set stays, without the filter it could not use,
            // which would make the next sort of that set fail too.
            refused = e;
            full->setFilter(QString());
            if (self) dati().setRecordset(full);
            throw;
        }
    });
    if (!self) return;
    list1_->Clear();
    showSearchRefusal(refused ? refused->description() : QString());
    if (!refused) {
        step([&] { listMatches(); });
        step([&] { rs()->setAbsolutePosition(0); });
    }
    tell();
}

// The title of the results says when the search could not be made, its tooltip why; the panel
// shows no box of its own.
void Navrel::Private::showSearchRefusal(const QString& why) {
    auto* title = qobject_cast<platform::Label*>(q->ownControls().find(QStringLiteral("Label5")));
    if (!title) return;
    title->setCaption(why.isEmpty() ? tx("Risultati ricerca...") : tx("Ricerca non possibile"));
    title->setToolTipText(why);
}

// The result list as walking the set from its current record with EOF and MoveNext lists it:
// "n°" and the position of each record passed, up to the end. A walk would show every match in
// the form's bound controls on its way; the entries are counted from the set instead and made
// only when drawn. A move is made for real only where it does more than step on: while typing
// or an edit is pending (the move saves it first, or is refused and ends the listing) and on a
// record deleted meanwhile.
void Navrel::Private::listMatches() {
    // A result: "n°" and the position text.
    const QString number = tx("n°") + u' ';
    auto resultEntry = [number](qint64 position) { return number + QString::number(position); };
    QStringList walked;   // the entries of the moves made for real
    qint64 first = 0, counted = 0, widest = 0;
    const QPointer<Navrel> self(q);
    try {
        for (;;) {
            const std::shared_ptr<platform::Recordset> r = rs();
            if (r->isEOF()) break;
            const int position = r->AbsolutePosition();
            if (r->EditMode() == platform::Recordset::EditNone && (position >= 0 || r->isBOF())) {
                first = position + 1;
                counted = r->RecordCount() - position;
                break;
            }
            walked << resultEntry(position + 1);
            widest = std::max<qint64>(widest, position + 1);
            r->MoveNext();
            if (!self) return;
        }
    } catch (const Error&) {
        // A failing end-of-set test or move ends the listing where it stands.
    }
    const qsizetype real = walked.size();
    // The columns are as wide as the entry of the highest position, which has the most digits.
    const qint64 highest = std::max(widest, counted > 0 ? first + counted - 1 : 0);
    list1_->setWidestEntry(highest > 0 ? resultEntry(highest) : QString());
    list1_->setVirtualEntries(int(real + counted), [walked = std::move(walked), first, real, resultEntry](int i) {
        return i < real ? walked[i] : resultEntry(first + (i - real));
    });
}

// Go to a result: entry k stands for the record at position k of the current set.
void Navrel::Private::List1_Click() {
    const Acting acting(this);
    const QPointer<Navrel> self(q);
    try {
        const int k = list1_->ListIndex();
        const std::shared_ptr<platform::Recordset> r = rs();
        // An entry that no record of the set stands for (the set was rebuilt since) goes nowhere.
        if (k < 0 || k >= r->RecordCount()) return;
        r->setAbsolutePosition(k);
    } catch (...) {
        // A refusal, or a handler of the host that failed on the way.
        if (self) fail(platform::errorOf(std::current_exception()));
    }
}

// --- the sort -----------------------------------------------------------------------------------

// A sorted copy of the current record set, whatever it is: a search filter stays in force.
void Navrel::Private::sort(bool descending) {
    const Acting acting(this);
    const QString field = chosenField();
    if (field.isEmpty()) return;
    const QPointer<Navrel> self(q);
    try {
        const std::shared_ptr<platform::Recordset> r = rs();
        const QString order = bracketed(field) + (descending ? QStringLiteral(" DESC") : QString());
        const QString before = r->Sort();
        r->setSort(order);
        try {
            dati().setRecordset(r->openRecordset());
            if (!self) return;   // a handler ended the navigator
            panelSet_ = dati().recordset();
        } catch (...) {
            r->setSort(before);
            throw;
        }
    } catch (...) {
        // A refusal, or a handler of the host that failed on the way.
        if (self) fail(platform::errorOf(std::current_exception()));
    }
}

// --- the close buttons --------------------------------------------------------------------------

// Close and restore: the toolbar back, the panel hidden, the full record set rebuilt, and the
// field list, search text and results emptied.
void Navrel::Private::sdButton2_Click() {
    const Acting acting(this);
    const QPointer<Navrel> self(q);
    setEnabledRange(0, 8, true);
    panel2_->setVisible_(false);
    try {
        dati().Refresh();
    } catch (...) {
        // A refusal, or a handler of the host that failed on the way.
        if (self) fail(platform::errorOf(std::current_exception()));
    }
    if (!self) return;
    list1_->Clear();
    comboBox2_->Clear();
    // Its Change searches no more: no field is chosen.
    text1_->setText(QString());
}

// Close and accept: the record set the panel left stays the data control's.
void Navrel::Private::sdButton3_Click() {
    const Acting acting(this);
    setEnabledRange(0, 8, true);
    panel2_->setVisible_(false);
}

}  // namespace navigator
