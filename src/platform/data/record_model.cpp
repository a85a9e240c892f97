#include "platform/data/record_model.h"

#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/error.h"
#include "platform/host/qt_boundary.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <climits>
#include <optional>

namespace platform {

namespace {

// A screen of rows: what a view shows at once, read in one go.
constexpr qint64 kWindow = 64;
// The identities a view's fetchMore reads of a keyset still being read.
constexpr qint64 kFetch = 4096;

bool isEmptyText(const QVariant& v) {
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Dates are stored as ISO text, a time (if any) after the date.
std::optional<QTime> isoTime(const QString& s) {
    for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"})
        if (const QTime t = QTime::fromString(s, QLatin1String(f)); t.isValid()) return t;
    return std::nullopt;
}

// A stored value as its column's type says; one that is no such value (a text that is no
// date) comes as it is stored.
QVariant typed(const QVariant& v, const QMetaType& type) {
    if (!v.isValid() || v.isNull()) return {};
    if (!type.isValid()) return v;
    const bool text = v.typeId() == QMetaType::QString;
    switch (type.id()) {
        case QMetaType::Bool:
            if (isNumericValue(v)) return v.toDouble() != 0;
            if (text) {
                const QString s = v.toString().trimmed().toLower();
                if (s == u"true") return true;
                if (s == u"false") return false;
            }
            return v;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            if (!text) return v;
            static const QRegularExpression iso(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[ T](\\S+))?$"));
            const auto m = iso.match(v.toString().trimmed());
            if (!m.hasMatch()) return v;
            const QDate d = QDate::fromString(m.captured(1), Qt::ISODate);
            if (!d.isValid()) return v;
            if (type.id() == QMetaType::QDate || m.captured(2).isEmpty()) return d;
            if (const auto t = isoTime(m.captured(2))) return QDateTime(d, *t);
            return v;
        }
        case QMetaType::QTime:
            if (!text) return v;
            if (const auto t = isoTime(v.toString().trimmed())) return *t;
            return v;
        default: return v;
    }
}

// Two stored forms of a field's value that the user cannot tell apart: no value and an empty
// text are both an empty box.
bool sameStored(const QVariant& a, const QVariant& b) {
    if (isEmptyText(a) || isEmptyText(b)) return isEmptyText(a) && isEmptyText(b);
    return a == b;
}

int clampedRows(qint64 n) { return int(std::clamp<qint64>(n, 0, INT_MAX)); }

}  // namespace

RecordModel::RecordModel(Data* data) : QAbstractTableModel(data), data_(data) {}

RecordModel::~RecordModel() {
    for (const auto& c : connections_) disconnect(c);
}

int RecordModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }
int RecordModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fields_; }

qint64 RecordModel::positionOf(int row) const {
    if (shiftCount_ > 0 && row >= shiftFirst_) return row + shiftCount_;
    if (shiftCount_ < 0 && row >= shiftFirst_) return row < shiftFirst_ - shiftCount_ ? -1 : row + shiftCount_;
    return row;
}

QVariant RecordModel::storedAt(int row, int column) const {
    const qint64 p = positionOf(row);
    if (p < 0) return {};
    return rows_.value(p, column, kWindow);
}

QVariant RecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_ || index.column() >= fields_) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return typed(storedAt(index.row(), index.column()), types_[size_t(index.column())]);
        case Qt::TextAlignmentRole: {
            const bool right = isNumericValue(storedAt(index.row(), index.column()));
            return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default: return {};
    }
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return section >= 0 && section < names_.size() ? names_[section] : QVariant();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (rows_.recordset() && rows_.recordset()->Updatable()) f |= Qt::ItemIsEditable;
    return f;
}

bool RecordModel::canFetchMore(const QModelIndex& parent) const {
    const auto& rs = rows_.recordset();
    // Not while the model is telling its views of a change: that change comes first.
    return !parent.isValid() && rs && changing_ == 0 && count_ < INT_MAX && (rs->loadedCount() > count_ || !rs->fullyRead());
}

void RecordModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    const std::shared_ptr<Recordset> rs = rows_.recordset();
    if (rs->loadedCount() > count_) {
        const Changing changing(changing_);
        beginInsertRows({}, count_, clampedRows(rs->loadedCount()) - 1);
        count_ = clampedRows(rs->loadedCount());
        endInsertRows();
        return;
    }
    // The next rows of a keyset still being read: rowsInserted brings them in.
    try {
        rs->readAhead(kFetch);
    } catch (...) {
        // A set that fails to read on is emptied and its owner told; a handler of the rows that
        // came that failed goes no further than here.
    }
}

void RecordModel::follow(std::shared_ptr<Recordset> rs) {
    const Changing changing(changing_);
    beginResetModel();
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    rows_.setRecordset(rs);
    shiftCount_ = 0;
    names_.clear();
    types_.clear();
    fields_ = rs ? rs->fieldCount() : 0;
    for (int i = 0; i < fields_; ++i) {
        names_ << rs->fieldName(i);
        types_.push_back(rs->fieldMetaType(i));
    }
    count_ = rs ? clampedRows(rs->loadedCount()) : 0;
    if (rs) {
        Recordset* r = rs.get();
        connections_.push_back(connect(r, &Recordset::rowsInserted, this, &RecordModel::onInserted));
        connections_.push_back(connect(r, &Recordset::rowsRemoved, this, &RecordModel::onRemoved));
        connections_.push_back(connect(r, &Recordset::rowChanged, this, &RecordModel::onChanged));
    }
    endResetModel();
}

void RecordModel::onInserted(qint64 first, qint64 count) {
    // Rows past those the model shows yet come with fetchMore.
    if (count <= 0 || first > count_ || count_ >= INT_MAX) return;
    const Changing changing(changing_);
    rows_.inserted(first, count);
    const int n = int(std::min<qint64>(count, INT_MAX - count_));
    shiftFirst_ = first;
    shiftCount_ = count;
    beginInsertRows({}, int(first), int(first) + n - 1);
    count_ += n;
    shiftCount_ = 0;
    endInsertRows();
}

void RecordModel::onRemoved(qint64 first, qint64 count) {
    rows_.removed(first, count);
    if (count <= 0 || first >= count_) return;
    const Changing changing(changing_);
    const int n = int(std::min<qint64>(count, count_ - first));
    shiftFirst_ = first;
    shiftCount_ = -n;
    beginRemoveRows({}, int(first), int(first) + n - 1);
    count_ -= n;
    shiftCount_ = 0;
    endRemoveRows();
}

void RecordModel::onChanged(qint64 record) {
    if (record < 0 || record >= count_ || fields_ == 0) return;
    const QVariantList* was = rows_.held(record);
    const bool known = was != nullptr;
    const QVariantList before = known ? *was : QVariantList();
    rows_.changed(record);
    const QVariantList* now = rows_.held(record);
    const int row = int(record);
    if (!known || !now) {
        emit dataChanged(index(row, 0), index(row, fields_ - 1));
        return;
    }
    // Only the cells that changed: a mapper that shows the row keeps what is being typed into
    // the others.
    for (int c = 0; c < fields_;) {
        const auto differs = [&](int k) { return k >= before.size() || k >= now->size() || !(before[k] == (*now)[k]); };
        if (!differs(c)) {
            ++c;
            continue;
        }
        int last = c;
        while (last + 1 < fields_ && differs(last + 1)) ++last;
        emit dataChanged(index(row, c), index(row, last));
        c = last + 1;
    }
}

bool RecordModel::moveTo(int row) {
    const QPointer<RecordModel> self(this);
    const QPointer<Data> data = data_;
    const std::shared_ptr<Recordset> rs = rows_.recordset();
    if (!data || !rs || data->recordset() != rs) return false;
    const qint64 position = positionOf(row);
    if (position < 0 || position >= rs->loadedCount()) return false;
    if (position == rs->AbsolutePosition()) return true;
    try {
        // As the data control's arrows do: a pending edit or addition is saved even when
        // nothing was typed into it, and a refusal keeps the record.
        if (rs->EditMode() != Recordset::EditNone) {
            data->SaveBoundRecord();
            if (!self || !data) return false;
        }
        if (data->recordset() != rs) return false;
        rs->setAbsolutePosition(int(position));
    } catch (...) {
        // Qt called for it: no failure goes back into Qt; the user is told, once.
        if (data) data->reportError(platform::errorOf(std::current_exception()));
        return false;
    }
    return self && data && data->recordset() == rs && rs->AbsolutePosition() == position;
}

bool RecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.model() != this || index.row() >= count_ || index.column() >= fields_)
        return false;
    const QPointer<RecordModel> self(this);
    const QPointer<Data> data = data_;
    const std::shared_ptr<Recordset> rs = rows_.recordset();
    if (!data || !rs || data->recordset() != rs) return false;
    const int field = index.column();
    const qint64 record = positionOf(index.row());
    try {
        if (!rs->Updatable()) rs->Edit();   // says why the set cannot be changed
        // The record set edits its current record: the one edited becomes current first.
        if (record != rs->AbsolutePosition()) {
            if (!moveTo(index.row())) return false;
            if (!self || !data || rows_.recordset() != rs || rs->AbsolutePosition() != record) return false;
        }
        // An emptied box leaves its field empty (NULL), so that a required field is noticed.
        const QVariant v = isEmptyText(value) ? QVariant() : value;
        // Nothing changed, nothing saved: a mapper submits every field it shows.
        if (sameStored(rs->storedForm(field, v), rows_.value(record, field, kWindow))) return true;
        rows_.row(record, kWindow);   // held, so that the save tells which cells it changed
        if (rs->ownEditMode() == Recordset::EditNone) rs->Edit();
        rs->setValue(field, v);
        // Saved as the data control saves: with what was typed into the form's boxes.
        data->SaveBoundRecord();
    } catch (...) {
        // Qt called for it: no failure goes back into Qt; the user is told, once.
        if (data) data->reportError(platform::errorOf(std::current_exception()));
        return false;
    }
    return true;
}

bool RecordModel::submit() {
    const QPointer<Data> data = data_;
    const std::shared_ptr<Recordset> rs = rows_.recordset();
    if (!data || !rs || data->recordset() != rs || rs->EditMode() == Recordset::EditNone) return true;
    try {
        data->SaveBoundRecord();
    } catch (...) {
        // Qt called for it: no failure goes back into Qt; the user is told, once.
        if (data) data->reportError(platform::errorOf(std::current_exception()));
        return false;
    }
    return true;
}

// --- the current row ---

RecordSelection::RecordSelection(RecordModel* model, Data* data) : QItemSelectionModel(model, model), model_(model), data_(data) {}

void RecordSelection::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    const std::shared_ptr<Recordset> rs = data_ ? data_->recordset() : nullptr;
    if (following_ || !index.isValid() || index.model() != model_ || !rs || index.row() == rs->AbsolutePosition())
        return QItemSelectionModel::setCurrentIndex(index, command);
    const QPointer<RecordSelection> self(this);
    const QPersistentModelIndex target(index);
    if (!model_->moveTo(index.row()) || !self) return;
    // The move made its row current (follow); the view's column and selection are kept.
    if (target.isValid() && data_ && data_->recordset() == rs && target.row() == rs->AbsolutePosition())
        QItemSelectionModel::setCurrentIndex(target, command);
}

void RecordSelection::follow() {
    const std::shared_ptr<Recordset> rs = data_ ? data_->recordset() : nullptr;
    const int row = rs ? rs->AbsolutePosition() : -1;
    // The views' handlers of the current row run under it and may delete it.
    const QPointer<RecordSelection> self(this);
    following_ = true;
    if (row >= 0 && row < model_->rowCount() && model_->columnCount() > 0) {
        const QModelIndex c = currentIndex();
        const int column = c.isValid() ? std::min(c.column(), model_->columnCount() - 1) : 0;
        const QModelIndex target = model_->index(row, column);
        if (target != c) setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (currentIndex().isValid()) {
        // No record is current (an addition in progress, an empty set): no row is.
        clearCurrentIndex();
        if (self) clearSelection();
    }
    if (self) following_ = false;
}

}  // namespace platform
