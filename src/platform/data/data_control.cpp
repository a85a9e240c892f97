#include "platform/data/data_control.h"

#include "platform/data/data_grid.h"
#include "platform/data/record_model.h"

#include "platform/host/class_registry.h"
#include "platform/host/control_collection.h"
#include "platform/host/form.h"
#include "platform/host/nearest_name.h"
#include "platform/host/qt_boundary.h"
#include "platform/host/services.h"
#include "platform/host/translations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <utility>

namespace platform {

namespace {

// An arrow of the bar: a triangle pointing left or right, with a stop bar for first and last.
class ArrowButton : public QAbstractButton {
public:
    ArrowButton(Data::Arrow a, QWidget* parent) : QAbstractButton(parent), arrow_(a) {
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, palette().button());
        p.setPen(isDown() ? palette().dark().color() : palette().light().color());
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(isDown() ? palette().light().color() : palette().dark().color());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QColor ink = isEnabled() ? palette().buttonText().color() : palette().mid().color();
        const int h = std::max(4, std::min(r.width(), r.height()) / 2);
        const QPointF c = QRectF(r).center() + (isDown() ? QPointF(1, 1) : QPointF());
        const bool left = arrow_ == Data::First || arrow_ == Data::Previous;
        const double dx = left ? -h / 2.0 : h / 2.0;
        QPainterPath tri;
        tri.moveTo(c.x() + dx, c.y());
        tri.lineTo(c.x() - dx, c.y() - h / 2.0);
        tri.lineTo(c.x() - dx, c.y() + h / 2.0);
        tri.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tri, ink);
        if (arrow_ == Data::First || arrow_ == Data::Last) {
            const double x = c.x() + dx + (left ? -2 : 1);
            p.fillRect(QRectF(x, c.y() - h / 2.0, 1.5, h), ink);
        }
    }

private:
    Data::Arrow arrow_;
};

// The caption between the arrows; it shows the focus of the whole bar.
class CaptionPanel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override {
        QLabel::paintEvent(e);
        if (!parentWidget() || !parentWidget()->hasFocus()) return;
        QPainter p(this);
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = contentsRect().adjusted(1, 1, -1, -1);
        o.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
};

// The bar is one tab stop; its keys do what its arrows do, as in a list: Left and Right (and
// Page Up and Page Down) the previous and next record, Home and End the first and the last.
class ArrowKeys : public QObject {
public:
    explicit ArrowKeys(Data* bar, QWidget* caption) : QObject(bar), bar_(bar), caption_(caption) {
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != bar_) return false;
        switch (e->type()) {
            case QEvent::FocusIn:
                bar_->setAccessibleName(bar_->Caption());
                caption_->update();
                return false;
            case QEvent::FocusOut:
                caption_->update();
                return false;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(e);
                const int a = arrowOf(k);
                if (a < 0) return false;
                e->accept();
                // The arrow's click may destroy the bar, and this filter with it.
                if (e->type() == QEvent::KeyPress) bar_->arrow(Data::Arrow(a))->click();
                return true;
            }
            default:
                return false;
        }
    }

private:
    static int arrowOf(const QKeyEvent* k) {
        if (k->modifiers() & ~Qt::KeypadModifier) return -1;
        switch (k->key()) {
            case Qt::Key_Home: return Data::First;
            case Qt::Key_Left: case Qt::Key_PageUp: return Data::Previous;
            case Qt::Key_Right: case Qt::Key_PageDown: return Data::Next;
            case Qt::Key_End: return Data::Last;
            default: return -1;
        }
    }
    Data* bar_;
    QWidget* caption_;
};

// Runs at the end of a scope, also when a handler's failure passes through it.
template <class F>
struct AtExit {
    F f;
    ~AtExit() { f(); }
};
template <class F>
AtExit(F) -> AtExit<F>;

bool isEmptyValue(const QVariant& v) {
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

}  // namespace

// The data control's state and routines, out of the installed class so that they can change
// without changing its layout.
struct Data::Private {
    explicit Private(Data* owner) : q(owner) {}
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    Data* const q;

    void onArrow(Arrow a);
    // Shows the current record and raises Reposition.
    void onCurrentChanged();
    void showCurrent();
    void watchTyping(const QList<QPointer<Control>>& bound);
    void onBoundValueEdited();
    void release(std::shared_ptr<platform::Recordset> rs) const;
    // Changed by the user or by code since the control last showed the record.
    bool changedSinceShown(const Control* c) const;
    bool anyChanged(const QList<Control*>& bound) const;
    QString resolvedDatabasePath() const;

    QString connect_, databaseName_, recordSource_;
    bool exclusive_ = false;
    bool readOnly_ = false;
    QLabel* caption_ = nullptr;
    QAbstractButton* arrows_[4] = {};
    std::shared_ptr<sql::Database> db_;
    // The server's engine, and what it was opened for.
    std::shared_ptr<sql::Engine> server_;
    QString serverConnect_;
    bool serverReadOnly_ = false;
    // The set opened from RecordSource stays alive while another one is assigned, so that a
    // caller that set a filtered set can put this one back.
    std::shared_ptr<platform::Recordset> opened_;
    std::shared_ptr<platform::Recordset> current_;
    QMetaObject::Connection currentConnection_;
    RecordModel* model_ = nullptr;
    RecordSelection* selection_ = nullptr;
    const platform::Error* reported_ = nullptr;   // while Error is raised
    // What each bound control reported right after it was given the current record.
    QHash<const Control*, QVariant> shown_;
    bool showing_ = false;     // the bound controls are being given a record
    quint64 showSerial_ = 0;   // tells a show that a handler began another one under it
    int raising_ = 0;          // events raised and not yet returned
    // Hears typing begin in the bound controls: an object of its own, so that each control is
    // connected to it once however often it is shown, and no longer once this part goes.
    class TypingWatch : public QObject {
    public:
        explicit TypingWatch(Private* d) : d_(d) {}
        void edited() { d_->onBoundValueEdited(); }

    private:
        Private* d_;
    };
    TypingWatch typing_{this};
};

Data::Data(QWidget* parent) : Control(parent), d(std::make_unique<Private>(this)) {
    setClassName(QStringLiteral("Data"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->caption_ = new CaptionPanel(this);
    d->caption_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    d->caption_->setIndent(3);
    static const char* const names[] = {"MoveFirst", "MovePrevious", "MoveNext", "MoveLast"};
    const QString texts[] = {tr("First record"), tr("Previous record"), tr("Next record"), tr("Last record")};
    const QString tips[] = {tr("First record (Home)"), tr("Previous record (Left)"), tr("Next record (Right)"),
                            tr("Last record (End)")};
    for (int a = First; a <= Last; ++a) {
        d->arrows_[a] = new ArrowButton(Arrow(a), this);
        d->arrows_[a]->setObjectName(QLatin1String(names[a]));
        d->arrows_[a]->setAccessibleName(texts[a]);
        d->arrows_[a]->setToolTip(tips[a]);
        connect(d->arrows_[a], &QAbstractButton::clicked, this, [this, a] { d->onArrow(Arrow(a)); });
    }
    // Tab reaches the bar; a click on an arrow leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(tr("Left and Right move to the previous and the next record, Home and End to the first and "
                                "the last"));
    new ArrowKeys(this, d->caption_);
    layout->addWidget(d->arrows_[First]);
    layout->addWidget(d->arrows_[Previous]);
    layout->addWidget(d->caption_, 1);
    layout->addWidget(d->arrows_[Next]);
    layout->addWidget(d->arrows_[Last]);
}

Data::~Data() {
    // The model and its views go while this control is still whole.
    delete std::exchange(d->model_, nullptr);
    d->selection_ = nullptr;   // the model's
    disconnect(d->currentConnection_);
    if (d->current_ && d->current_->owner() == this) d->current_->setOwner(nullptr);
    d->release(std::move(d->current_));
    d->release(std::move(d->opened_));
}

// A handler that lets go of a record set (deleting this control or its form, assigning another
// set) may run under a call of that set's own, a move or a save by code: the set then goes once
// control is back in the event loop, not under its own feet.
void Data::Private::release(std::shared_ptr<platform::Recordset> rs) const {
    if (rs && raising_ > 0 && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [rs] {});
}

QString Data::Caption() const { return d->caption_->text(); }
QString Data::Connect() const { return d->connect_; }
QString Data::DatabaseName() const { return d->databaseName_; }
QString Data::RecordSource() const { return d->recordSource_; }
bool Data::Exclusive() const { return d->exclusive_; }
bool Data::ReadOnly() const { return d->readOnly_; }
std::shared_ptr<platform::Recordset> Data::recordset() const { return d->current_; }
platform::Recordset* Data::recordsetObject() const { return d->current_.get(); }
QAbstractButton* Data::arrow(Arrow a) const { return d->arrows_[a]; }
const platform::Error* Data::reportedError() const { return d->reported_; }

void Data::setCaption(const QString& c) {
    if (c == d->caption_->text()) return;
    d->caption_->setText(c);
    emit captionChanged(c);
}

void Data::setConnect(const QString& c) {
    if (c == d->connect_) return;
    d->connect_ = c;
    emit connectChanged(c);
}

void Data::setDatabaseName(const QString& name) {
    if (name == d->databaseName_) return;
    d->databaseName_ = name;
    emit databaseNameChanged(name);
}

void Data::setRecordSource(const QString& s) {
    if (s == d->recordSource_) return;
    d->recordSource_ = s;
    emit recordSourceChanged(s);
}

void Data::setExclusive(bool e) {
    if (e == d->exclusive_) return;
    d->exclusive_ = e;
    emit exclusiveChanged(e);
}

void Data::setReadOnly(bool r) {
    if (r == d->readOnly_) return;
    d->readOnly_ = r;
    emit readOnlyChanged(r);
}

QString Data::Private::resolvedDatabasePath() const {
    if (const Form* f = q->form()) return f->resolvePath(databaseName_);
    return databaseName_;
}

void Data::attached() {
    if (d->caption_->text().isEmpty()) setCaption(Name());
}

void Data::formLoaded() {
    if ((d->databaseName_.isEmpty() && !sql::namesServer(d->connect_)) || d->recordSource_.isEmpty()) return;
    if (const Form* f = form(); f && !f->userMode()) return;
    const QPointer<Data> self(this);
    try {
        Refresh();
    } catch (...) {
        // Opening on show has no caller to fail to: the user is told, the set stays none.
        if (self) reportError(errorOf(std::current_exception()));
    }
}

void Data::reportError(const platform::Error& e) {
    const QPointer<Data> self(this);
    int response = ErrorDisplay;
    const platform::Error* outer = std::exchange(d->reported_, &e);
    try {
        emit Error(e.number(), response);
    } catch (...) {
        response = ErrorDisplay;
    }
    if (self) d->reported_ = outer;
    if (!self || response == ErrorContinue) return;
    MsgBox(BoxText{e.description(), causeLine(e)}, vbCritical, Name(), this);
}

QString Data::bindingMistake(const Control* bound) const {
    if (!d->current_) return {};   // not open: the user has been told why
    if (qobject_cast<const DataGrid*>(bound)) return {};   // shows the whole set, no one field
    if (bound->DataField().isEmpty())
        return tr("%1 is bound to %2 but names no field (DataField)").arg(bound->objectName(), Name());
    if (d->current_->fieldIndex(bound->DataField()) >= 0) return {};
    QStringList fields;
    for (int i = 0; i < d->current_->fieldCount(); ++i) fields << d->current_->fieldName(i);
    if (const QString near = platform::nearestName(bound->DataField(), fields); !near.isEmpty())
        return tr("%1 is bound to the field '%2', which the record source '%3' of %4 lacks (did you mean '%5'?)")
            .arg(bound->objectName(), bound->DataField(), d->current_->RecordSource(), Name(), near);
    return tr("%1 is bound to the field '%2', which the record source '%3' of %4 lacks")
        .arg(bound->objectName(), bound->DataField(), d->current_->RecordSource(), Name());
}

void Data::Refresh() {
    const QPointer<Data> self(this);
    // What was typed belongs to the record set being replaced.
    if (hasPendingTyping()) {
        SaveBoundRecord();
        if (!self) return;
    }
    if (d->recordSource_.trimmed().isEmpty())
        throw platform::Error(ErrNoSuchTable, tr("The data control '%1' has no record source.").arg(Name()));
    std::shared_ptr<sql::Engine> engine;
    if (sql::namesServer(d->connect_)) {
        // A server: the Connect names it and the database; DatabaseName is not used. Data
        // controls with the same Connect share the engine's session.
        sql::EngineOptions opts;
        opts.readOnly = d->readOnly_;
        engine = d->server_ && d->serverConnect_ == d->connect_ && d->serverReadOnly_ == d->readOnly_ ? d->server_ : sql::openServer(d->connect_, opts);
        if (!self) return;
    } else {
        const QString path = d->resolvedDatabasePath();
        const sql::Database::Options opts{d->readOnly_, d->exclusive_};
        std::shared_ptr<sql::Database> db = d->db_;
        if (!db || db->path() != path || db->options().readOnly != opts.readOnly || db->options().exclusive != opts.exclusive) {
            // An exclusive connection must go before the file can be opened again.
            if (d->db_ && d->db_->options().exclusive) {
                setRecordset(nullptr);
                if (!self) return;
                d->release(std::exchange(d->opened_, nullptr));
                d->db_.reset();
                db.reset();
            }
            db = sql::Database::open(path, opts);
        }
        auto rs = platform::Recordset::open(db, d->recordSource_, d->readOnly_);
        d->db_ = db;
        d->server_.reset();
        d->release(std::exchange(d->opened_, rs));
        setRecordset(rs);
        return;
    }
    auto rs = platform::Recordset::open(engine, d->recordSource_, d->readOnly_);
    d->server_ = engine;
    d->serverConnect_ = d->connect_;
    d->serverReadOnly_ = d->readOnly_;
    d->db_.reset();
    d->release(std::exchange(d->opened_, rs));
    setRecordset(rs);
}

void Data::setRecordset(std::shared_ptr<platform::Recordset> rs) {
    const QPointer<Data> self(this);
    if (hasPendingTyping()) {
        SaveBoundRecord();
        if (!self) return;
    }
    disconnect(d->currentConnection_);
    std::shared_ptr<platform::Recordset> old = std::exchange(d->current_, std::move(rs));
    if (old && old->owner() == this) old->setOwner(nullptr);
    if (d->current_) {
        d->current_->setOwner(this);
        d->currentConnection_ = connect(d->current_.get(), &platform::Recordset::currentChanged, this, [this] { d->onCurrentChanged(); });
    }
    const bool replaced = old != d->current_;
    d->release(std::move(old));
    if (d->model_) d->model_->follow(d->current_);
    if (replaced) {
        emit recordsetChanged(d->current_.get());
        if (!self) return;
    }
    d->onCurrentChanged();
}

void Data::Private::onCurrentChanged() {
    const QPointer<Data> self(q);
    ++raising_;   // showing raises the bound controls' Change events
    const AtExit done{[&] {
        if (self) --raising_;
    }};
    showCurrent();
    if (!self) return;
    if (selection_) {
        selection_->follow();
        if (!self) return;
    }
    emit q->Reposition();
}

QAbstractTableModel* Data::itemModel() {
    if (!d->model_) {
        d->model_ = new RecordModel(this);
        d->model_->follow(d->current_);
    }
    return d->model_;
}

QItemSelectionModel* Data::selectionModel() {
    if (!d->selection_) {
        d->selection_ = new RecordSelection(static_cast<RecordModel*>(itemModel()), this);
        d->selection_->follow();
    }
    return d->selection_;
}

void Data::setRecordsetObject(platform::Recordset* rs) {
    if (!rs) return setRecordset(nullptr);
    auto shared = rs->weak_from_this().lock();
    if (!shared) throw platform::Error(ErrInvalidCall, tr("The record set is not open."));
    setRecordset(std::move(shared));
}

QList<Control*> Data::boundControls() const {
    QList<Control*> out;
    if (!collection()) return out;
    for (Control* c : collection()->all())
        if (c && c != this && c->isBindable() && !Name().isEmpty() &&
            c->DataSource().compare(Name(), Qt::CaseInsensitive) == 0)
            out << c;
    return out;
}

void Data::Private::showCurrent() {
    const QPointer<Data> self(q);
    const quint64 serial = ++showSerial_;
    shown_.clear();
    QList<QPointer<Control>> bound;
    for (Control* c : q->boundControls()) bound << c;
    showing_ = true;
    const AtExit done{[&] {
        if (self && showSerial_ == serial) showing_ = false;
    }};
    for (const QPointer<Control>& c : bound) {
        if (!c) continue;
        QVariant v;
        if (current_ && current_->hasCurrent()) {
            const int i = current_->fieldIndex(c->DataField());
            if (i >= 0) {
                try {
                    v = current_->value(i);
                } catch (const platform::Error&) {
                    v = QVariant();   // a row deleted through another set shows as empty
                }
            }
        }
        // A Change handler may delete controls or this one, or move the set (a show of its own).
        c->setBoundValue(v);
        if (!self || showSerial_ != serial) return;
        if (c) shown_.insert(c, c->boundValue());
    }
    showing_ = false;
    if (current_) watchTyping(bound);
}

// EditMode counts what was typed into the bound controls: the set hears when typing begins,
// and when a show ends it, for those who watch EditMode.
void Data::Private::watchTyping(const QList<QPointer<Control>>& bound) {
    if (!current_->watchesEditMode()) return;
    for (const QPointer<Control>& c : bound)
        if (c) QObject::connect(c, &Control::boundValueEdited, &typing_, &TypingWatch::edited, Qt::UniqueConnection);
    current_->ownerTypingChanged();
}

void Data::Private::onBoundValueEdited() {
    if (current_) current_->ownerTypingChanged();
}

bool Data::hasPendingTyping() const {
    if (d->showing_ || !d->current_ || !d->current_->hasCurrent()) return false;
    return d->anyChanged(boundControls());
}

// A handler that writes a bound control from code (a BeforeUpdate stamping a field) changes
// what is saved just as typing does, though the control does not count it as an edit.
bool Data::Private::changedSinceShown(const Control* c) const {
    if (c->DataChanged()) return true;
    const auto it = shown_.constFind(c);
    return it != shown_.constEnd() && c->boundValue() != *it;
}

bool Data::Private::anyChanged(const QList<Control*>& bound) const {
    return std::any_of(bound.begin(), bound.end(), [this](Control* c) { return changedSinceShown(c); });
}

void Data::UpdateControls() {
    if (!d->current_) throw platform::Error(ErrObjectNotSet);
    d->showCurrent();
}

void Data::SaveBoundRecord() {
    if (!d->current_) throw platform::Error(ErrObjectNotSet);
    platform::Recordset& rs = *d->current_;
    const QList<Control*> bound = boundControls();
    if (rs.ownEditMode() == platform::Recordset::EditNone) {
        // Typing with no record to hold it (an empty set, before the first or after the last
        // record) has nowhere to go: there is nothing to save. Typing over a record deleted
        // meanwhile cannot be saved either, and the user is told so.
        if (!d->anyChanged(bound)) return;
        if (!rs.hasCurrent() && !rs.isCurrentDeleted()) return;
        if (rs.isCurrentDeleted())
            throw platform::Error(ErrNoCurrentRecord, tr("No current record: the record was deleted, so what was typed into it cannot be saved."),
                                  {ErrorCause::DeletedByOther, rs.RecordSource()});
        rs.Edit();
    }
    const bool adding = rs.ownEditMode() == platform::Recordset::EditAdd;
    for (Control* c : bound) {
        // A grid writes its cells into the record itself; what is typed into an open cell now.
        if (auto* grid = qobject_cast<DataGrid*>(c)) {
            grid->saveTyping();
            continue;
        }
        const QVariant v = c->boundValue();
        // A control the user changed is written; in an addition so is any value set by code.
        if (!d->changedSinceShown(c) && !(adding && !isEmptyValue(v))) continue;
        const int i = rs.fieldIndex(c->DataField());
        if (i < 0)
            throw platform::Error(ErrNoSuchField, tr("The control '%1' is bound to the field '%2', which the record source lacks.")
                                                      .arg(c->Name(), c->DataField()));
        // An emptied control leaves its field empty (NULL), so that a required field is noticed.
        rs.setValue(i, isEmptyValue(v) ? QVariant() : v);
    }
    rs.Update();
}

void Data::Private::onArrow(Arrow a) {
    // Reposition handlers may delete this control or its form, or assign another set.
    const QPointer<Data> self(q);
    const std::shared_ptr<platform::Recordset> held = current_;
    if (!held) return;
    platform::Recordset& rs = *held;
    fromQtReporting([&] {
        // A pending edit or addition is saved even when nothing was typed into it.
        if (rs.EditMode() != platform::Recordset::EditNone) {
            q->SaveBoundRecord();
            if (!self) return;
        }
        if (current_ != held || rs.RecordCount() == 0) return;
        // The arrows stop at the first and the last record rather than running off the ends.
        // Stepping from where the set stands keeps a deleted record's neighbours next to it.
        switch (a) {
        case First: rs.MoveFirst(); break;
        case Last: rs.MoveLast(); break;
        case Previous:
            if (!rs.isBOF()) rs.MovePrevious();
            if (self && current_ == held && rs.isBOF()) rs.MoveFirst();
            break;
        case Next:
            if (!rs.isEOF()) rs.MoveNext();
            if (self && current_ == held && rs.isEOF()) rs.MoveLast();
            break;
        }
    }, [&](const platform::Error& e) {
        if (self) q->reportError(e);
    });
}

void Data::recordsetFailed(const platform::Error& e) { MsgBox(BoxText{e.description(), causeLine(e)}, vbCritical, Name(), this); }

QString Data::fieldCaption(const QString& field) const {
    for (const Control* c : boundControls())
        if (c->DataField().compare(field, Qt::CaseInsensitive) == 0 && !c->accessibleName().trimmed().isEmpty())
            return c->accessibleName().trimmed();
    return {};
}

QString Data::causeLine(const platform::Error& e, const TextLanguage& language) const {
    const QPointer<const Data> self(this);
    return causeText(e.cause(), language, [self](const QString& field) { return self ? self->fieldCaption(field) : QString(); });
}

QString Data::causeLine(const platform::Error& e) const { return causeLine(e, TextLanguage::of(this)); }

bool Data::canClose() {
    if (!hasPendingTyping()) return true;
    const QPointer<Data> self(this);
    const std::shared_ptr<platform::Recordset> held = d->current_;
    try {
        SaveBoundRecord();
        return true;
    } catch (...) {
        const platform::Error e = errorOf(std::current_exception());
        if (!self) return true;
        // The form stays open for the user to correct the record, unless they choose to lose it.
        const int answer = MsgBox(BoxText{tr("%1\n\nClose without saving the changes?").arg(e.description()), causeLine(e)},
                                  vbYesNo | vbExclamation | vbDefaultButton2, Name(), this);
        if (!self) return true;
        if (answer != vbYes) return false;
        held->CancelUpdate(1);   // the stored record is shown again
        return true;
    }
}

void registerDataClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    ClassInfo info;
    info.progId = QStringLiteral("Data");
    info.meta = &Data::staticMetaObject;
    info.create = [](QWidget* parent) -> Control* { return new Data(parent); };
    info.summary = QStringLiteral("The data control: a record set over a SQLite database file, or over a database on a "
                                  "PostgreSQL server named by its Connect, with arrows to move through it; other controls "
                                  "bind to it by naming it in their DataSource.");
    info.example = QStringLiteral(R"([[control]]
Class = "Data"
Name = "Data1"
Left = 1500
Top = 900
Width = 4000
Height = 345
DatabaseName = "rubrica.sqlite"   # relative to the form file
RecordSource = "Contatti"         # a table, a view, or SQL text
)");
    info.newSize = QSize(2895, 375);
    info.propertyHelp = {
        {QStringLiteral("Caption"), QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text between its arrows; a data control given none shows its name."))},
        {QStringLiteral("Connect"), QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "Empty for a database file (DatabaseName); for a database on a server, its address: postgresql://user@host/database?sslmode=require. The password belongs in ~/.pgpass, not here."))},
        {QStringLiteral("DatabaseName"), QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "The database file, relative to the form file's folder; not used when Connect names a server."))},
        {QStringLiteral("RecordSource"), QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "The records it shows: a table, a view, or the text of a query."))},
        {QStringLiteral("Exclusive"), QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "Opens the database for this form alone."))},
        {QStringLiteral("ReadOnly"), QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "Opens the records for reading only."))},
        {QStringLiteral("Recordset"), QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "The open record set, for code; none until the form runs."))},
    };
    ClassRegistry::instance().add(std::move(info));
    registerDataGridClass();
}

namespace {
// Loading the library publishes the classes, so that a form may name them before any exists.
[[maybe_unused]] const bool registeredOnLoad = (registerDataClasses(), true);
}  // namespace

}  // namespace platform
