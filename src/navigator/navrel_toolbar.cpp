// The toolbar: one handler for the Click of every sdButton1 element, the eleven commands, and
// the one failure path that ends a command the data control refused.
#include "navigator/navrel.h"
#include "navigator/navrel_p.h"
#include "navigator/navrel_texts.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/error.h"
#include "platform/host/qt_boundary.h"
#include "platform/host/services.h"
#include "platform/host/translations.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/label.h"
#include "platform/widgets/panel_3d.h"

#include <QAccessible>

#include <optional>

namespace navigator {

void Navrel::sdButton1_Click(qint16& Index) {
    const QPointer<Navrel> self(this);
    const Private::Acting acting(d.get());
    std::optional<platform::Error> failure;
    try {
        d->runCommand(Index);
        return;
    } catch (const Private::Gone&) {
        return;   // a handler destroyed the navigator: nothing of it may be touched
    } catch (...) {
        // A refusal of the data, or a handler of the host that failed on the way.
        failure = platform::errorOf(std::current_exception());
    }
    // A handler that destroyed the navigator and then failed leaves nobody to report to.
    if (self) d->fail(*failure);
}

// Classifies the failure and tells the user; nothing is undone and nothing more runs. Under the
// box's fixed text, the cause of a refusal of the data in the user's words, naming the field by
// the caption the form shows it under; the engine's own words stay behind Dettagli.
void Navrel::Private::fail(const platform::Error& e) {
    const QString detail = e.number() ? tx("Errore %1: %2").arg(e.number()).arg(e.description()) : e.description();
    if (e.number() == platform::ErrObjectNotSet) {
        updateCountTip();   // the data control, or its record set, may have gone since the last count
        platform::MsgBox(
            platform::BoxText{tx("Fonte dati DB non connessa o con errori.... Assicurarsi di avere caricato un controllo "
                                 "DataBase , di avere impostato il percorso quindi la sorgente dati. Alla fine assegnare "
                                 "alla proprietà NomeDB il controllo DataBase selezionandolo dalla lista generata in modo "
                                 "automatico!!"),
                              QString(), detail},
            platform::vbCritical, tx("Fonte DB non connessa..."), q);
        return;
    }
    const platform::TextLanguage language = platform::TextLanguage::of(q);
    const QString cause = datiDB_ ? datiDB_->causeLine(e, language) : platform::causeText(e.cause(), language);
    platform::MsgBox(platform::BoxText{tx("Il database utilizzato presenta indici o voci che non possono essere nulli.... "
                                          "Analizzare il database e i campi correlati!!"),
                                       cause, detail},
                     platform::vbCritical, tx("Errore indici correlati"), q);
}

void Navrel::Private::raise(void (Navrel::*event)()) {
    const QPointer<Navrel> self(q);
    (q->*event)();
    if (!self) throw Gone{};
}

void Navrel::Private::runCommand(int index) {
    setStatus(QString());
    if (rs()->RecordCount() != 0) {
        switch (index) {
            case 0: moveFirst(); break;
            case 1: movePrevious(); break;
            case 2: moveNext(); break;
            case 3: moveLast(); break;
            case 4: openPanel(); break;
            case 7: deleteRecord(); break;
            case 8: editRecord(); break;
            case 9: saveEdit(); break;
            case 10: cancelEdit(); break;
            default: break;   // 5 and 6 have no command here; 6 adds below
        }
    } else if (index == 4 && rs() == panelSet_.lock()) {
        // A search that found nothing is no dead end: the panel opens on its empty set.
        openPanel();
    } else {
        setStatus(tx("Nessuna voce"));
        platform::Beep();
    }
    if (index == 6) addRecord();
    // The host may change its copy of the index; the navigator reads nothing back.
    qint16 i = qint16(index);
    emit q->AfterButton(i);
}

// --- shared steps -------------------------------------------------------------------------------

void Navrel::Private::savePending() {
    if (rs()->EditMode() != platform::Recordset::EditNone) saveBound(tx("Modifica non salvata"));
}

// A refused save leaves the edit or the addition pending with what the user typed: the status
// line says it was not saved, and Salva (to try again) and Annulla (to go back to the stored
// record) are offered, as are the moves, which try the save again.
void Navrel::Private::saveBound(const QString& refusedStatus) {
    platform::Data& data = dati();
    const QPointer<Navrel> self(q);
    try {
        data.SaveBoundRecord();
    } catch (const platform::Error&) {
        if (!self) throw Gone{};
        setStatus(refusedStatus);
        setEnabledRange(9, 10, true);
        throw;
    } catch (...) {
        if (!self) throw Gone{};   // a handler failed, and destroyed the navigator first
        throw;
    }
    if (!self) throw Gone{};
}

QString Navrel::Private::positionText() const {
    return QStringLiteral(" %1").arg(rs()->AbsolutePosition() + 1);
}

void Navrel::Private::setStatus(const QString& text) {
    if (label1_->Caption() == text) return;
    label1_->setCaption(text);
    // Announced to assistive technology as the status line's new name.
    QAccessibleEvent e(label1_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
    const QPointer<Navrel> self(q);
    emit q->statusChanged(text);
    if (!self) throw Gone{};
}

void Navrel::Private::setEnabledRange(int from, int to, bool enabled) {
    for (int i = from; i <= to; ++i)
        // A button already in that state is not redrawn for nothing.
        if (buttons_[i]->Enabled() != enabled) buttons_[i]->setEnabled_(enabled);
}

// --- the commands --------------------------------------------------------------------------------

void Navrel::Private::moveFirst() {
    savePending();
    raise(&Navrel::BeforeMoveFirst);
    act([&] { rs()->MoveFirst(); });
    setStatus(tx("Inizio archivio"));
    platform::Beep();
    raise(&Navrel::AfterMoveFirst);
    setEnabledRange(9, 10, false);
}

void Navrel::Private::movePrevious() {
    savePending();
    raise(&Navrel::BeforeMovePrevious);
    act([&] { rs()->MovePrevious(); });
    setStatus(tx("Voce n°") + positionText());
    if (rs()->isBOF()) {
        setStatus(tx("Inizio archivio"));
        act([&] { rs()->MoveNext(); });
        platform::Beep();
    }
    raise(&Navrel::AfterMovePrevious);
    setEnabledRange(9, 10, false);
}

void Navrel::Private::moveNext() {
    savePending();
    raise(&Navrel::BeforeMoveNext);
    act([&] { rs()->MoveNext(); });
    setStatus(tx("Voce n°") + positionText());
    if (rs()->isEOF()) {
        setStatus(tx("Fine archivio"));
        act([&] { rs()->MovePrevious(); });
        platform::Beep();
    }
    raise(&Navrel::AfterMoveNext);
    setEnabledRange(9, 10, false);
}

void Navrel::Private::moveLast() {
    savePending();
    raise(&Navrel::BeforeMoveLast);
    act([&] { rs()->MoveLast(); });
    setStatus(tx("Fine archivio"));
    platform::Beep();
    raise(&Navrel::AfterMoveLast);
    setEnabledRange(9, 10, false);
}

void Navrel::Private::openPanel() {
    savePending();
    buildSearchPanel();
    panel2_->setVisible_(true);
    comboBox1_->Clear();
    comboBox1_->AddItem(tx("Cerca"));
    comboBox1_->AddItem(tx("Ordina"));
    comboBox1_->AddItem(tx("Stampa"));
    setEnabledRange(0, 10, false);
}

void Navrel::Private::addRecord() {
    saveBound(tx("Modifica non salvata"));
    raise(&Navrel::BeforeAdd);
    act([&] { rs()->AddNew(); });
    raise(&Navrel::BeforeUpdate);
    // The new record, with what the bound controls and the BeforeUpdate handler put in it, is
    // stored at once and becomes the current one. When the data refuse it (a required field
    // without a default), it stays pending, cleared for typing, for Salva to store or Annulla
    // to discard.
    saveBound(tx("Nuova voce"));
    act([&] {
        const std::shared_ptr<platform::Recordset> r = rs();
        r->setBookmark(r->LastModified());
    });
    setStatus(tx("Nuova voce"));
    raise(&Navrel::AfterAdd);
    setEnabledRange(9, 10, true);
}

void Navrel::Private::deleteRecord() {
    savePending();
    raise(&Navrel::BeforeDelete);
    setStatus(tx("Eliminazione voce"));
    const QPointer<Navrel> self(q);
    // No is the default button: an Enter meant for the form never deletes a record.
    const int answer = platform::MsgBox(tx("Sei sicuro di eliminare la voce n°") + positionText(),
                                        platform::vbYesNo | platform::vbDefaultButton2, tx("Attenzione...!!"), q);
    // The box is modal: anything may have happened meanwhile, the navigator's end included.
    if (!self) throw Gone{};
    if (answer == platform::vbYes) {
        act([&] { rs()->Delete(); });
        act([&] { dati().Refresh(); });
        setStatus(tx("Voce eliminata"));
        raise(&Navrel::AfterDelete);
    } else {
        setStatus(QString());
    }
    setEnabledRange(9, 10, false);
}

void Navrel::Private::editRecord() {
    savePending();
    raise(&Navrel::BeforeEdit);
    setStatus(tx("Modifica voce"));
    setEnabledRange(0, 7, false);
    setEnabledRange(9, 10, true);
    act([&] { rs()->Edit(); });
    raise(&Navrel::AfterEdit);
}

void Navrel::Private::saveEdit() {
    raise(&Navrel::BeforeUpdate);
    setStatus(tx("Modifica effettuata"));
    setEnabledRange(0, 7, true);
    setEnabledRange(9, 10, false);
    // An addition left pending by a refusal is stored here; like the add command, Salva then
    // shows the record it stored.
    const bool adding = rs()->ownEditMode() == platform::Recordset::EditAdd;
    saveBound(tx("Modifica non salvata"));
    if (adding) {
        act([&] {
            const std::shared_ptr<platform::Recordset> r = rs();
            r->setBookmark(r->LastModified());
        });
    }
    raise(&Navrel::AfterUpdate);
}

void Navrel::Private::cancelEdit() {
    setStatus(tx("Modifica annullata"));
    setEnabledRange(0, 7, true);
    setEnabledRange(9, 10, false);
    act([&] { rs()->CancelUpdate(1); });
}

}  // namespace navigator
