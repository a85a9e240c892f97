#pragma once
// The data control: a bar with first, previous, next and last arrows around its caption. It
// opens a record source and shows the current record in the controls of its form bound to it
// (DataSource = its name, DataField = a field). The database is a SQLite file (DatabaseName)
// unless Connect names a server (postgresql://...; engine.h), whose engine then reads and
// writes it; DatabaseName is not used then, and an empty Connect keeps the file.
//
// What the user types into the bound controls is kept until it is saved: every move of the
// record set it shows (by its arrows or by code), Refresh, assigning another record set and
// closing the form save it first, and a refused save stops them with its error. Meanwhile the
// record set's EditMode reads EditInProgress.
#include "platform/data/recordset.h"
#include "platform/host/control.h"

#include <QHash>
#include <memory>

class QAbstractButton;
class QAbstractTableModel;
class QItemSelectionModel;
class QLabel;

namespace platform {

class RecordModel;
class RecordSelection;
class TextLanguage;

class Data : public Control, public RecordsetOwner {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(QString Connect READ Connect WRITE setConnect NOTIFY connectChanged)
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName NOTIFY databaseNameChanged)
    Q_PROPERTY(QString RecordSource READ RecordSource WRITE setRecordSource NOTIFY recordSourceChanged)
    Q_PROPERTY(bool Exclusive READ Exclusive WRITE setExclusive NOTIFY exclusiveChanged)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(platform::Recordset* Recordset READ recordsetObject WRITE setRecordsetObject NOTIFY recordsetChanged)

public:
    enum Arrow { First, Previous, Next, Last };
    // What a handler of Error answers in its Response.
    enum { ErrorContinue = 0, ErrorDisplay = 1 };

    explicit Data(QWidget* parent = nullptr);
    ~Data() override;

    QString Caption() const;
    void setCaption(const QString& c);
    QString Connect() const;
    void setConnect(const QString& c);
    // A path; a relative one is taken from the form file's directory.
    QString DatabaseName() const;
    void setDatabaseName(const QString& d);
    QString RecordSource() const;
    void setRecordSource(const QString& s);
    bool Exclusive() const;
    void setExclusive(bool e);
    bool ReadOnly() const;
    void setReadOnly(bool r);

    // The record set the bound controls show; null when none is open.
    std::shared_ptr<platform::Recordset> recordset() const;
    void setRecordset(std::shared_ptr<platform::Recordset> rs);
    platform::Recordset* recordsetObject() const;
    void setRecordsetObject(platform::Recordset* rs);

    // Opens the record source anew; its first record becomes current.
    Q_INVOKABLE void Refresh();
    // Writes the bound controls' values into the current record (or the pending addition)
    // and saves it. Without a change or a pending edit there is nothing to save.
    Q_INVOKABLE void SaveBoundRecord();
    // Shows the current record again, discarding what the user typed.
    Q_INVOKABLE void UpdateControls();

    // The form's controls bound to this data control, in the form's order.
    QList<Control*> boundControls() const;
    // The caption under which the form shows `field`: the name its label gives the first bound
    // control that shows it; empty when none has one.
    QString fieldCaption(const QString& field) const;
    // Why the data refused what `e` reports, in a sentence for the user, naming fields by their
    // captions on the form; empty for a failure that is no refusal of the data.
    QString causeLine(const platform::Error& e, const TextLanguage& language) const;
    QString causeLine(const platform::Error& e) const;   // in the language of this control's texts
    QAbstractButton* arrow(Arrow a) const;

    // The records of the current record set as an item model for Qt's views and mappers, and
    // the current record as its current row, both ways (see record_model.h). Made when first
    // asked for; owned by this control.
    QAbstractTableModel* itemModel();
    QItemSelectionModel* selectionModel();
    // Raises Error, then shows the failure unless its handler took it (the item model's and
    // its current row's refusals, which reach no caller, are told so too). A handler that fails
    // itself leaves the failure shown.
    void reportError(const platform::Error& e);
    // While Error is raised, the failure it tells of: its text and cause, for a handler that
    // tells the user itself; null at any other time.
    const platform::Error* reportedError() const;

    // Bound controls changed since they were given the current record (or the addition).
    // Typing with no record to store it in (before the first, after the last, on a deleted
    // record) is none: there is nowhere to save it.
    bool hasPendingTyping() const override;
    void savePendingTyping() override { SaveBoundRecord(); }
    // The set shown stopped while it was still being read (a bound, Esc): the user is told why.
    void recordsetFailed(const platform::Error& e) override;

    void attached() override;
    // Opens the record set at run time; a form being designed leaves it closed.
    void formLoaded() override;
    bool isDataSource() const override { return true; }
    // A bound control naming no field, or a field the open record source lacks.
    QString bindingMistake(const Control* bound) const override;
    // Saves what was typed; when that is refused the user is told and may close without it.
    bool canClose() override;

signals:
    // The current record changed.
    void Reposition();
    // A failure that no code of the host's called for and can be told of: the user's arrows
    // (a refused save before the move, a move the engine refused), a record source that does not
    // open as the form opens, a handler of Reposition or of a bound control that failed on the
    // way, a value set through the item model or a row chosen in its views that the data
    // refused. Response comes as ErrorDisplay, which shows the failure in a message box; a handler
    // that has told the user itself answers ErrorContinue.
    void Error(int DataErr, int& Response);
    // The published properties' new values (see Control).
    void captionChanged(const QString& Caption);
    void connectChanged(const QString& Connect);
    void databaseNameChanged(const QString& DatabaseName);
    void recordSourceChanged(const QString& RecordSource);
    void exclusiveChanged(bool Exclusive);
    void readOnlyChanged(bool ReadOnly);
    void recordsetChanged(platform::Recordset* Recordset);

private:
    // The data control's state and routines (data_control.cpp), out of the installed class so
    // that they can change without changing its layout.
    struct Private;
    std::unique_ptr<Private> d;
};

// Registers "Data" with the class registry.
void registerDataClasses();

}  // namespace platform
