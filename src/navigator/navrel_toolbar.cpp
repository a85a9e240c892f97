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
    int number = 0;
    QString description;
    try {
        runCommand(Index);
        return;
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

bool Navrel::raise(void (Navrel::*event)()) {
    const QPointer<Navrel> self(this);
    (this->*event)();
    return !self.isNull();
}

bool Navrel::runCommand(int index) {
    setStatus(QString());
    if (rs()->RecordCount() != 0) {
        bool alive = true;
        switch (index) {
            case 0: alive = moveFirst(); break;
            case 1: alive = movePrevious(); break;
            case 2: alive = moveNext(); break;
            case 3: alive = moveLast(); break;
            case 4: alive = openPanel(); break;
            case 7: alive = deleteRecord(); break;
            case 8: alive = editRecord(); break;
            case 9: alive = saveEdit(); break;
            case 10: alive = cancelEdit(); break;
            default: break;   // 5 and 6 have no command here; 6 adds below
        }
        if (!alive) return false;
    } else {
        setStatus(QStringLiteral("Nessuna voce"));
        platform::Beep();
    }
    if (index == 6 && !addRecord()) return false;
    // The host may change its copy of the index; the navigator reads nothing back.
    qint16 i = qint16(index);
    const QPointer<Navrel> self(this);
    emit AfterButton(i);
    return !self.isNull();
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
    emit statusChanged(text);
}

void Navrel::setEnabledRange(int from, int to, bool enabled) {
    for (int i = from; i <= to; ++i)
        // A button already in that state is not redrawn for nothing.
        if (buttons_[i]->Enabled() != enabled) buttons_[i]->setEnabled_(enabled);
}

// --- the commands --------------------------------------------------------------------------------

bool Navrel::moveFirst() {
    savePending();
    if (!raise(&Navrel::BeforeMoveFirst)) return false;
    rs()->MoveFirst();
    setStatus(QStringLiteral("Inizio archivio"));
    platform::Beep();
    if (!raise(&Navrel::AfterMoveFirst)) return false;
    setEnabledRange(9, 10, false);
    return true;
}

bool Navrel::movePrevious() {
    savePending();
    if (!raise(&Navrel::BeforeMovePrevious)) return false;
    rs()->MovePrevious();
    setStatus(QStringLiteral("Voce n°") + positionText());
    if (rs()->isBOF()) {
        setStatus(QStringLiteral("Inizio archivio"));
        rs()->MoveNext();
        platform::Beep();
    }
    if (!raise(&Navrel::AfterMovePrevious)) return false;
    setEnabledRange(9, 10, false);
    return true;
}

bool Navrel::moveNext() {
    savePending();
    if (!raise(&Navrel::BeforeMoveNext)) return false;
    rs()->MoveNext();
    setStatus(QStringLiteral("Voce n°") + positionText());
    if (rs()->isEOF()) {
        setStatus(QStringLiteral("Fine archivio"));
        rs()->MovePrevious();
        platform::Beep();
    }
    if (!raise(&Navrel::AfterMoveNext)) return false;
    setEnabledRange(9, 10, false);
    return true;
}

bool Navrel::moveLast() {
    savePending();
    if (!raise(&Navrel::BeforeMoveLast)) return false;
    rs()->MoveLast();
    setStatus(QStringLiteral("Fine archivio"));
    platform::Beep();
    if (!raise(&Navrel::AfterMoveLast)) return false;
    setEnabledRange(9, 10, false);
    return true;
}

bool Navrel::openPanel() {
    savePending();
    panel2_->setVisible_(true);
    comboBox1_->Clear();
    comboBox1_->AddItem(QStringLiteral("Cerca"));
    comboBox1_->AddItem(QStringLiteral("Ordina"));
    comboBox1_->AddItem(QStringLiteral("Stampa"));
    setEnabledRange(0, 10, false);
    return true;
}

bool Navrel::addRecord() {
    dati().SaveBoundRecord();
    if (!raise(&Navrel::BeforeAdd)) return false;
    rs()->AddNew();
    if (!raise(&Navrel::BeforeUpdate)) return false;
    // The new record, with what the bound controls and the BeforeUpdate handler put in it, is
    // stored at once and becomes the current one.
    dati().SaveBoundRecord();
    {
        const std::shared_ptr<platform::Recordset> r = rs();
        r->setBookmark(r->LastModified());
    }
    setStatus(QStringLiteral("Nuova voce"));
    if (!raise(&Navrel::AfterAdd)) return false;
    setEnabledRange(9, 10, true);
    return true;
}

bool Navrel::deleteRecord() {
    savePending();
    if (!raise(&Navrel::BeforeDelete)) return false;
    setStatus(QStringLiteral("Eliminazione voce"));
    const QPointer<Navrel> self(this);
    const int answer = platform::MsgBox(QStringLiteral("Sei sicuro di eliminare la voce n°") + positionText(),
                                        platform::vbYesNo, kDeleteTitle, this);
    if (!self) return false;
    if (answer == platform::vbYes) {
        rs()->Delete();
        dati().Refresh();
        setStatus(QStringLiteral("Voce eliminata"));
        if (!raise(&Navrel::AfterDelete)) return false;
    } else {
        setStatus(QString());
    }
    setEnabledRange(9, 10, false);
    return true;
}

bool Navrel::editRecord() {
    savePending();
    if (!raise(&Navrel::BeforeEdit)) return false;
    setStatus(QStringLiteral("Modifica voce"));
    setEnabledRange(0, 7, false);
    setEnabledRange(9, 10, true);
    rs()->Edit();
    return raise(&Navrel::AfterEdit);
}

bool Navrel::saveEdit() {
    if (!raise(&Navrel::BeforeUpdate)) return false;
    setStatus(QStringLiteral("Modifica effettuata"));
    setEnabledRange(0, 7, true);
    setEnabledRange(9, 10, false);
    dati().SaveBoundRecord();
    return raise(&Navrel::AfterUpdate);
}

bool Navrel::cancelEdit() {
    setStatus(QStringLiteral("Modifica annullata"));
    setEnabledRange(0, 7, true);
    setEnabledRange(9, 10, false);
    rs()->CancelUpdate(1);
    return true;
}

}  // namespace navigator
