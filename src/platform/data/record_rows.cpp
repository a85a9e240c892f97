#include "platform/data/record_rows.h"

#include "platform/data/recordset.h"

#include <algorithm>

namespace platform {

bool isNumericValue(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: return true;
        default: return false;
    }
}

void RecordRows::setRecordset(std::shared_ptr<Recordset> rs) {
    rs_ = std::move(rs);
    clear();
}

void RecordRows::clear() {
    rows_.clear();
    first_ = 0;
}

const QVariantList* RecordRows::held(qint64 record) const {
    if (record < first_ || record >= first_ + heldCount()) return nullptr;
    return &rows_[size_t(record - first_)];
}

const QVariantList* RecordRows::row(qint64 record, qint64 window, qint64 top) {
    if (!rs_ || record < 0 || (reach_ == ReadSoFar && record >= rs_->loadedCount())) return nullptr;
    if (const QVariantList* r = held(record)) return r;
    // A jump (or the first screen) reads just the screen; reading on from the rows held reads
    // a screen ahead in that direction as well, so that the next steps read nothing.
    const qint64 screen = std::max<qint64>(window, 1);
    const qint64 have = heldCount();
    const qint64 end = first_ + have;
    qint64 first = record, n = screen;
    if (have > 0 && record >= end && record < end + screen) {
        n = 2 * screen;
    } else if (have > 0 && record < first_ && record >= first_ - screen) {
        first = record - screen;
        n = 2 * screen;
    } else if (top >= 0 && record >= top && record < top + screen) {
        first = top;
    }
    first = std::max<qint64>(0, first);
    // Within the rows read so far: reading further would add rows under the model's feet.
    if (reach_ == ReadSoFar) n = std::min(n, rs_->loadedCount() - first);
    try {
        rows_ = rs_->readRows(first, n);
    } catch (const Error&) {
        clear();   // the engine refused the read (a locked file): shown empty for now
        return nullptr;
    }
    first_ = first;
    rowsRead_ += heldCount();
    return held(record);
}

QVariant RecordRows::value(qint64 record, int field, qint64 window, qint64 top) {
    // The current record shows its pending edit: what the user typed, not yet saved.
    if (rs_ && record == rs_->AbsolutePosition() && rs_->ownEditMode() == Recordset::EditInProgress) {
        try {
            return rs_->value(field);
        } catch (const Error&) {
            return {};
        }
    }
    const QVariantList* r = row(record, window, top);
    if (!r || field < 0 || field >= r->size()) return {};
    return (*r)[field];
}

void RecordRows::inserted(qint64 first, qint64 count) {
    if (count <= 0 || rows_.empty()) return;
    if (first <= first_) {
        first_ += count;
    } else if (first < first_ + heldCount()) {
        rows_.resize(size_t(first - first_));   // the rows held stay contiguous: those after it go
    }
}

void RecordRows::removed(qint64 first, qint64 count) {
    if (count <= 0 || rows_.empty()) return;
    const qint64 end = first + count;
    std::vector<QVariantList> kept;
    kept.reserve(rows_.size());
    for (qint64 p = first_; p < first_ + heldCount(); ++p)
        if (p < first || p >= end) kept.push_back(std::move(rows_[size_t(p - first_)]));
    first_ = first_ < first ? first_ : first_ >= end ? first_ - count : first;
    rows_ = std::move(kept);
}

void RecordRows::changed(qint64 record) {
    if (!held(record)) return;
    try {
        std::vector<QVariantList> one = rs_->readRows(record, 1);
        if (one.size() == 1) {
            rows_[size_t(record - first_)] = std::move(one.front());
            ++rowsRead_;
            return;
        }
    } catch (const Error&) {
    }
    clear();
}

}  // namespace platform
