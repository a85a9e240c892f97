#pragma once
// The record set's private part: its keyset, its position and pending edit, its reading in steps
// and every routine of its published members, which forward to it. Not installed: it changes
// without changing the installed class.
#include "platform/data/recordset.h"

namespace platform {

struct Recordset::Private {
    explicit Private(Recordset* owner) : q(owner) {}
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    Recordset* const q;

    // The published members' work (recordset.h tells what each does).
    int RecordCount() const;
    int EditMode() const {
        return editMode_ == EditNone && owner_ && owner_->hasPendingTyping() ? int(EditInProgress) : editMode_;
    }
    bool isBOF() const;
    bool isEOF() const;
    int AbsolutePosition() const { return hasCurrent() && editMode_ != EditAdd ? int(pos_) : -1; }
    void setAbsolutePosition(int position);
    QByteArray Bookmark() const;
    void setBookmark(const QByteArray& b);
    QByteArray LastModified() const;
    void setFilter(const QString& f);
    void setSort(const QString& s);
    bool Updatable() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void AddNew();
    void Edit();
    void Update();
    void Delete();
    void CancelUpdate(int updateType);
    Recordset* OpenRecordset();
    std::shared_ptr<Recordset> openRecordset() const;
    std::shared_ptr<Recordset> openSource() const;
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;
    FieldKind fieldKind(int i) const;
    bool hasCurrent() const;
    QVariant value(int i) const;
    void setValue(int i, const QVariant& v);
    std::vector<QVariantList> readRows(qint64 first, qint64 count) const;
    void readAhead(qint64 rows);
    QMetaType fieldMetaType(int i) const;

    // The properties that follow the current record, as last told, for those watched.
    enum Watched { WatchCount, WatchEditMode, WatchBOF, WatchEOF, WatchPosition, WatchBookmark, WatchLastModified, WatchedCount };
    QVariant watchedValue(int w) const;
    // Emits the NOTIFY signal of each watched property that changed since told; beforeShow:
    // currentChanged follows, and the owner shows the record.
    void notifyState(bool beforeShow = false);
    struct Told {
        bool watched = false;
        QVariant value;
    };
    Told told_[WatchedCount];
    int watchedFields_ = 0;

    struct Loader;
    class Sink;
    struct Conflict;
    using Identity = sql::Identity;   // the values of a row's identity columns

    // Values in blocks of a fixed size that never move once made: the keyset grows without
    // copying what it holds.
    template <class T>
    class Blocks {
    public:
        size_t size() const { return size_; }
        const T& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
        T& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
        void push_back(const T& v);
        void erase(size_t i);   // the values after it move down by one

    private:
        static constexpr size_t kBlock = 65536;
        std::vector<std::unique_ptr<T[]>> blocks_;
        size_t size_ = 0;
    };

    // Identities in the set's order, each found by its position in constant time.
    class Keyset {
    public:
        size_t size() const { return general_ ? entries_.size() : ints_.size(); }
        // One integer for each row (bindable as it is) rather than encoded values.
        bool integral() const { return !general_; }
        qint64 intAt(size_t i) const { return ints_[i]; }
        Identity at(size_t i) const;
        QByteArray encodedAt(size_t i) const;
        void append(const Identity& id);
        void appendInt(qint64 k) {
            if (general_) return append({QVariant(qlonglong(k))});
            if (ints_.size() && k <= ints_[ints_.size() - 1]) ascending_ = false;
            ints_.push_back(k);
        }
        void replace(size_t i, const Identity& id);
        void erase(size_t i);
        // The position of an identity, looked at first at `hint`; -1 when it is not in the set.
        qint64 find(const Identity& id, qint64 hint) const;

    private:
        // Where an encoded identity is: its block of bytes, its offset there and its length.
        struct Entry {
            quint32 block, offset, length;
        };
        void generalise();
        void appendEncoded(const QByteArray& e);
        const char* bytesOf(const Entry& e) const { return bytes_[e.block].get() + e.offset; }
        Blocks<qint64> ints_;
        bool ascending_ = true;          // ints_ strictly ascending, so lookups may bisect
        bool general_ = false;
        Blocks<Entry> entries_;
        std::vector<std::unique_ptr<char[]>> bytes_;   // encoded identities, one after another
        size_t bytesUsed_ = 0, bytesCapacity_ = 0;     // of the last block
    };

    size_t count() const { return keys_.size(); }   // the identities read so far
    // Opens the keyset's stream and reads the first screen and the first row; throws what
    // stopped it.
    void load();
    // Reading the rest of the keyset: up to `rows` more identities (all when rows < 0), throwing
    // what stops them; readMore() instead empties the set and tells its owner (fail()).
    void readMoreOrThrow(qint64 rows);
    void readMore(qint64 rows);
    // Reads until the position exists or the keyset ends; loadAll() to the end.
    void loadUntil(qint64 pos) const;
    void loadAll() const { loadUntil(-2); }
    void finishLoading();
    void stopLoading();
    void scheduleLoading();
    void loadStep();
    void fail(const Error& e);
    void reportFailure();
    // Writes need the whole keyset and the connection's reads finished.
    void settleReads();
    void eraseKey(size_t i);
    void moveTo(qint64 pos);
    void saveOwnersTyping();
    void settleConflict(const Conflict& c);
    void discardPending();
    void requireUpdatable() const;
    void requireCurrent() const;
    // The current record's stored values as last read: what the user saw.
    const QVariantList& currentRow() const;
    // Reads the stored values of the row at a position; false when no row has its identity.
    bool readRow(qint64 pos, QVariantList& row) const;
    bool readRow(const Identity& id, QVariantList& row) const;
    Identity identityAt(qint64 pos) const { return keys_.at(size_t(pos)); }
    QVariant convert(int field, const QVariant& v) const;
    // What became of a record that a save or a delete found no longer as `read`.
    Conflict conflictOf(const Identity& id, const QVariantList& read) const;
    Error conflictError(const Conflict& c, bool deleting) const;
    int checkIndex(int i) const;

    std::shared_ptr<sql::Engine> engine_;
    QString recordSource_;
    std::shared_ptr<sql::EngineSource> source_;
    bool readOnly_ = false;
    QStringList where_;          // conditions combined with AND, from this set and its sources
    QVariantList whereParams_;
    QString order_;
    QString filter_, sort_;      // what the next openRecordset() applies
    platform::Fields* fields_ = nullptr;

    Keyset keys_;
    qint64 pos_ = -1;                        // -1 before the first, count() after the last
    bool currentDeleted_ = false;            // the current record was deleted; pos_ is its successor
    int editMode_ = EditNone;
    QVariantList buffer_;                    // the pending values of the fields
    QVariantList original_;                  // the row as read when the edit began
    std::vector<bool> dirty_;
    qint64 addReturnPos_ = -1;
    std::optional<QByteArray> lastModified_;   // an encoded identity
    std::unique_ptr<sql::RowReader> reader_;
    // The row at pos_ as last read, or that it was gone; nothing before the first read.
    enum class Cache { None, Held, Gone };
    mutable Cache cache_ = Cache::None;
    mutable QVariantList cacheRow_;
    std::shared_ptr<Recordset> lastOpened_;
    RecordsetOwner* owner_ = nullptr;
    // While the keyset is still being read (declared last: it goes first).
    std::unique_ptr<Loader> loader_;
    QTimer* loadTimer_ = nullptr;
    mutable std::optional<qint64> total_;   // the whole table's count, taken while reading
    std::optional<Error> readError_;
};

}  // namespace platform
