#include "platform/data/data_control.h"

#include "platform/host/class_registry.h"
#include "platform/host/control_collection.h"
#include "platform/host/form.h"
#include "platform/host/services.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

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

bool isEmptyValue(const QVariant& v) {
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

}  // namespace

Data::Data(QWidget* parent) : Control(parent) {
    setClassName(QStringLiteral("Data"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_ = new QLabel(this);
    caption_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    caption_->setIndent(3);
    static const char* const names[] = {"MoveFirst", "MovePrevious", "MoveNext", "MoveLast"};
    for (int a = First; a <= Last; ++a) {
        arrows_[a] = new ArrowButton(Arrow(a), this);
        arrows_[a]->setObjectName(QLatin1String(names[a]));
        connect(arrows_[a], &QAbstractButton::clicked, this, [this, a] { onArrow(Arrow(a)); });
    }
    layout->addWidget(arrows_[First]);
    layout->addWidget(arrows_[Previous]);
    layout->addWidget(caption_, 1);
    layout->addWidget(arrows_[Next]);
    layout->addWidget(arrows_[Last]);
}

Data::~Data() {
    disconnect(currentConnection_);
}

QString Data::Caption() const { return caption_->text(); }
void Data::setCaption(const QString& c) { caption_->setText(c); }

QString Data::resolvedDatabasePath() const {
    if (const Form* f = form()) return f->resolvePath(databaseName_);
    return databaseName_;
}

void Data::attached() {
    if (caption_->text().isEmpty()) caption_->setText(Name());
}

void Data::formLoaded() {
    if (databaseName_.isEmpty() || recordSource_.isEmpty()) return;
    if (const Form* f = form(); f && !f->userMode()) return;
    try {
        Refresh();
    } catch (const platform::Error& e) {
        // Opening on show has no caller to fail to: the user is told, the set stays none.
        MsgBox(e.description(), vbCritical, Name(), this);
    }
}

void Data::Refresh() {
    const QString path = resolvedDatabasePath();
    if (recordSource_.trimmed().isEmpty())
        throw platform::Error(ErrNoSuchTable, QStringLiteral("The data control '%1' has no record source.").arg(Name()));
    const sql::Database::Options opts{readOnly_, exclusive_};
    std::shared_ptr<sql::Database> db = db_;
    if (!db || db->path() != path || db->options().readOnly != opts.readOnly || db->options().exclusive != opts.exclusive) {
        // An exclusive connection must go before the file can be opened again.
        if (db_ && db_->options().exclusive) {
            setRecordset(nullptr);
            opened_.reset();
            db_.reset();
            db.reset();
        }
        db = sql::Database::open(path, opts);
    }
    auto rs = platform::Recordset::open(db, recordSource_, readOnly_);
    db_ = db;
    opened_ = rs;
    setRecordset(rs);
}

void Data::setRecordset(std::shared_ptr<platform::Recordset> rs) {
    disconnect(currentConnection_);
    current_ = std::move(rs);
    if (current_)
        currentConnection_ = connect(current_.get(), &platform::Recordset::currentChanged, this, [this] {
            showCurrent();
            emit Reposition();
        });
    showCurrent();
    emit Reposition();
}

void Data::setRecordsetObject(platform::Recordset* rs) {
    if (!rs) return setRecordset(nullptr);
    auto shared = rs->weak_from_this().lock();
    if (!shared) throw platform::Error(ErrInvalidCall, QStringLiteral("The record set is not open."));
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

void Data::showCurrent() {
    shown_.clear();
    for (Control* c : boundControls()) {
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
        c->setBoundValue(v);
        shown_.insert(c, c->boundValue());
    }
}

// A handler that writes a bound control from code (a BeforeUpdate stamping a field) changes
// what is saved just as typing does, though the control does not count it as an edit.
bool Data::changedSinceShown(const Control* c) const {
    if (c->DataChanged()) return true;
    const auto it = shown_.constFind(c);
    return it != shown_.constEnd() && c->boundValue() != *it;
}

bool Data::anyChanged(const QList<Control*>& bound) const {
    return std::any_of(bound.begin(), bound.end(), [this](Control* c) { return changedSinceShown(c); });
}

void Data::UpdateControls() {
    if (!current_) throw platform::Error(ErrObjectNotSet);
    showCurrent();
}

void Data::SaveBoundRecord() {
    if (!current_) throw platform::Error(ErrObjectNotSet);
    platform::Recordset& rs = *current_;
    const QList<Control*> bound = boundControls();
    if (rs.EditMode() == platform::Recordset::EditNone) {
        if (!anyChanged(bound)) return;
        rs.Edit();
    }
    const bool adding = rs.EditMode() == platform::Recordset::EditAdd;
    for (Control* c : bound) {
        const QVariant v = c->boundValue();
        // A control the user changed is written; in an addition so is any value set by code.
        if (!changedSinceShown(c) && !(adding && !isEmptyValue(v))) continue;
        const int i = rs.fieldIndex(c->DataField());
        if (i < 0)
            throw platform::Error(ErrNoSuchField, QStringLiteral("The control '%1' is bound to the field '%2', which the record source lacks.")
                                                      .arg(c->Name(), c->DataField()));
        // An emptied control leaves its field empty (NULL), so that a required field is noticed.
        rs.setValue(i, isEmptyValue(v) ? QVariant() : v);
    }
    rs.Update();
}

void Data::onArrow(Arrow a) {
    if (!current_) return;
    try {
        const QList<Control*> bound = boundControls();
        if (current_->EditMode() != platform::Recordset::EditNone || anyChanged(bound)) SaveBoundRecord();
        platform::Recordset& rs = *current_;
        if (rs.RecordCount() == 0) return;
        // The arrows stop at the first and the last record rather than running off the ends.
        // Stepping from where the set stands keeps a deleted record's neighbours next to it.
        switch (a) {
        case First: rs.MoveFirst(); break;
        case Last: rs.MoveLast(); break;
        case Previous:
            if (!rs.isBOF()) rs.MovePrevious();
            if (rs.isBOF()) rs.MoveFirst();
            break;
        case Next:
            if (!rs.isEOF()) rs.MoveNext();
            if (rs.isEOF()) rs.MoveLast();
            break;
        }
    } catch (const platform::Error& e) {
        MsgBox(e.description(), vbCritical, Name(), this);
    }
}

void registerDataClasses() {
    ClassInfo info;
    info.progId = QStringLiteral("Data");
    info.meta = &Data::staticMetaObject;
    info.create = [](QWidget* parent) -> Control* { return new Data(parent); };
    ClassRegistry::instance().add(std::move(info));
}

}  // namespace platform
