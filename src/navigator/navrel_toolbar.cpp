// The toolbar: one handler for the Click of every sdButton1 element, the eleven commands, and
// the one failure path that ends a command the data control refused.
#include "navigator/navrel.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/error.h"
#include "platform/host/services.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/label.h"
#include "platform/widgets/panel_3d.h"

#include <QAccessible>

namespace navigator {

namespace {

const QString kNoSourceTitle = QStringLiteral("Fonte DB non connessa...");
const QString kNoSourceText = QStringLiteral(
    "Fonte dati DB non connessa o con errori.... Assicurarsi di avere caricato un controllo DataBase , "
    "di avere impostato il percorso quindi la sorgente dati. Alla fine assegnare alla proprietà NomeDB "
    "il controllo DataBase selezionandolo dalla lista generata in modo automatico!!");
const QString kRefusedTitle = QStringLiteral("Errore indici correlati");
const QString kRefusedText = QStringLiteral(
    "Il database utilizzato presenta indici o voci che non possono essere nulli.... "
    "Analizzare il database e i campi correlati!!");
const QString kDeleteTitle = QStringLiteral("Attenzione...!!");

}  // namespace

void Navrel::sdButton1_Click(qint16& Index) {
    const QPointer<Navrel> self(this);
    const Acting acting(this);
    int number = 0;
    QString description;
    try {
        runCommand(Index);
        return;
    } catch (const Gone&) {
        return;   // a handler destroyed the navigator: nothing of it may be touched
    } catch (const platform::Error& e) {
        number = e.number();
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    // A handler that destroyed the navigator and then failed leaves nobody to report to.
    if (self) fail(number, description);
}

// Classifies the failure and tells the user; nothing is undone and nothing more runs.
void Navrel::fail(int number, const QString& description) {
    const QString detail = number ? QStringLiteral("Errore %1: %2").arg(number).arg(description) : description;
    if (number == platform::ErrObjectNotSet) {
        updateCountTip();   // the data control, or its record set, may have gone since the last count
        platform::MsgBox(kNoSourceText, platform::vbCritical, kNoSourceTitle, detail, this);
    } else {
        platform::MsgBox(kRefusedText, platform::vbCritical, kRefusedTitle, detail, this);
    }
}

void Navrel::raise(void (Navrel::*event)()) {
    const QPointer<Navrel> self(this);
    (this->*event)();
    if (!self) throw Gone{};
}

void Navrel::runCommand(int index) {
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
        setStatus(QStringLiteral("Nessuna voce"));
        platform::Beep();
    }
    if (index == 6) addRecord();
    // The host may change its copy of the index; the navigator reads nothing back.
    qint16 i = qint16(index);
    emit AfterButton(i);
}

// --- shared steps -------------------------------------------------------------------------------

void Navrel::savePending() {
    if (rs()->EditMode() != platform::Recordset::EditNone) dati().SaveBoundRecord();
}

QString Navrel::positionText() const {
    return QStringLiteral(" %1").arg(rs()->AbsolutePosition() + 1);
}

void Navrel::setStatus(const QString& text) {
    if (label1_->Caption() == text) return;
    label1_->setCaption(text);
    // Announced to assistive technology as the status line's new name.
    QAccessibleEvent e(label1_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
    const QPointer<Navrel> self(this);
    emit statusChanged(text);
    if (!self) throw Gone{};
}

void Navrel::setEnabledRange(int from, int to, bool enabled) {
    for (int i = from; i <= to; ++i)
        // A button already in that state is not redrawn for nothing.
        if (buttons_[i]->Enabled() != enabled) buttons_[i]->setEnabled_(enabled);
}

// --- the commands --------------------------------------------------------------------------------

void Navrel::moveFirst() {
    savePending();
    raise(&Navrel::BeforeMoveFirst);
    rs()->MoveFirst();
    setStatus(QStringLiteral("Inizio archivio"));
    platform::Beep();
    raise(&Navrel::AfterMoveFirst);
    setEnabledRange(9, 10, false);
}

void Navrel::movePrevious() {
    savePending();
    raise(&Navrel::BeforeMovePrevious);
    rs()->MovePrevious();
    setStatus(QStringLiteral("Voce n°") + positionText());
    if (rs()->isBOF()) {
        setStatus(QStringLiteral("Inizio archivio"));
        rs()->MoveNext();
        platform::Beep();
    }
    raise(&Navrel::AfterMovePrevious);
    setEnabledRange(9, 10, false);
}

void Navrel::moveNext() {
    savePending();
    raise(&Navrel::BeforeMoveNext);
    rs()->MoveNext();
    setStatus(QStringLiteral("Voce n°") + positionText());
    if (rs()->isEOF()) {
        setStatus(QStringLiteral("Fine archivio"));
        rs()->MovePrevious();
        platform::Beep();
    }
    raise(&Navrel::AfterMoveNext);
    setEnabledRange(9, 10, false);
}

void Navrel::moveLast() {
    savePending();
    raise(&Navrel::BeforeMoveLast);
    rs()->MoveLast();
    setStatus(QStringLiteral("Fine archivio"));
    platform::Beep();
    raise(&Navrel::AfterMoveLast);
    setEnabledRange(9, 10, false);
}

void Navrel::openPanel() {
    savePending();
    panel2_->setVisible_(true);
    comboBox1_->Clear();
    comboBox1_->AddItem(QStringLiteral("Cerca"));
    comboBox1_->AddItem(QStringLiteral("Ordina"));
    comboBox1_->AddItem(QStringLiteral("Stampa"));
    setEnabledRange(0, 10, false);
}

void Navrel::addRecord() {
    dati().SaveBoundRecord();
    raise(&Navrel::BeforeAdd);
    rs()->AddNew();
    raise(&Navrel::BeforeUpdate);
    // The new record, with what the bound controls and the BeforeUpdate handler put in it, is
    // stored at once and becomes the current one.
    dati().SaveBoundRecord();
    {
        const std::shared_ptr<platform::Recordset> r = rs();
        r->setBookmark(r->LastModified());
    }
    setStatus(QStringLiteral("Nuova voce"));
    raise(&Navrel::AfterAdd);
    setEnabledRange(9, 10, true);
}

void Navrel::deleteRecord() {
    savePending();
    raise(&Navrel::BeforeDelete);
    setStatus(QStringLiteral("Eliminazione voce"));
    const QPointer<Navrel> self(this);
    // No is the default button: an Enter meant for the form never deletes a record.
    const int answer = platform::MsgBox(QStringLiteral("Sei sicuro di eliminare la voce n°") + positionText(),
                                        platform::vbYesNo | platform::vbDefaultButton2, kDeleteTitle, this);
    // The box is modal: anything may have happened meanwhile, the navigator's end included.
    if (!self) throw Gone{};
    if (answer == platform::vbYes) {
        rs()->Delete();
        dati().Refresh();
        setStatus(QStringLiteral("Voce eliminata"));
        raise(&Navrel::AfterDelete);
    } else {
        setStatus(QString());
    }
    setEnabledRange(9, 10, false);
}

void Navrel::editRecord() {
    savePending();
    raise(&Navrel::BeforeEdit);
    setStatus(QStringLiteral("Modifica voce"));
    setEnabledRange(0, 7, false);
    setEnabledRange(9, 10, true);
    rs()->Edit();
    raise(&Navrel::AfterEdit);
}

void Navrel::saveEdit() {
    raise(&Navrel::BeforeUpdate);
    setStatus(QStringLiteral("Modifica effettuata"));
    setEnabledRange(0, 7, true);
    setEnabledRange(9, 10, false);
    dati().SaveBoundRecord();
    raise(&Navrel::AfterUpdate);
}

void Navrel::cancelEdit() {
    setStatus(QStringLiteral("Modifica annullata"));
    setEnabledRange(0, 7, true);
    setEnabledRange(9, 10, false);
    rs()->CancelUpdate(1);
}

}  // namespace navigator
