#include "platform/data/recordset.h"
#include "platform/data/recordset_p.h"

#include "platform/data/decimal.h"
#include "platform/data/sqlite_engine.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QPointer>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

using sql::FieldType;

namespace {

// --- identities as bytes -----------------------------------------------------------------------
// A value is a tag and its payload; an identity is its values one after another. The same
// bytes are the set's bookmarks, so a bookmark finds its record in any set of the table.

enum : char { TagNull = 0, TagInt = 1, TagReal = 2, TagText = 3, TagBlob = 4 };

void appendInt64(QByteArray& out, qint64 v) {
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

void encodeValue(QByteArray& out, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        out.append(TagNull);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        out.append(TagInt);
        appendInt64(out, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        qint64 bits;
        std::memcpy(&bits, &d, 8);
        out.append(TagReal);
        appendInt64(out, bits);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        out.append(TagBlob);
        appendInt64(out, b.size());
        out.append(b);
        return;
    }
    default: {
        // Text as it is stored: its bytes, UTF-8 or not.
        const QByteArray t = v.userType() == qMetaTypeId<sql::StoredText>() ? v.value<sql::StoredText>().bytes : v.toString().toUtf8();
        out.append(TagText);
        appendInt64(out, t.size());
        out.append(t);
    }
    }
}

QByteArray encode(const QVariantList& values) {
    QByteArray out;
    for (const QVariant& v : values) encodeValue(out, v);
    return out;
}

bool decode(const char* p, qsizetype n, QVariantList& out) {
    out.clear();
    qsizetype i = 0;
    while (i < n) {
        const char tag = p[i++];
        if (tag == TagNull) {
            out << QVariant();
            continue;
        }
        if (n - i < 8) return false;
        const qint64 word = qFromLittleEndian<qint64>(p + i);
        i += 8;
        switch (tag) {
        case TagInt: out << QVariant(qlonglong(word)); break;
        case TagReal: {
            double d;
            std::memcpy(&d, &word, 8);
            out << QVariant(d);
            break;
        }
        case TagText:
        case TagBlob:
            if (word < 0 || word > n - i) return false;
            if (tag == TagText && !sql::isUtf8(p + i, word)) out << QVariant::fromValue(sql::StoredText{QByteArray(p + i, word)});
            else if (tag == TagText) out << QVariant(QString::fromUtf8(p + i, word));
            else out << QVariant(QByteArray(p + i, word));
            i += word;
            break;
        default: return false;
        }
    }
    return !out.isEmpty();
}

// Whether two values read are the same stored value: the same type and the same bytes.
bool sameValue(const QVariant& a, const QVariant& b) {
    QByteArray x, y;
    encodeValue(x, a);
    encodeValue(y, b);
    return x == y;
}

QLocale strict(QLocale l) {
    // Group separators are refused: on an Italian desktop "1.998" would otherwise be 1998.
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    return l;
}

// A number in the user's locale, or in the C locale in which the form shows stored numbers;
// grouped digits ("1.234,5") only where the locale's decimal separator makes them plain.
std::optional<double> parseReal(const QString& s) {
    const QLocale user;
    bool ok = false;
    double d = strict(user).toDouble(s, &ok);
    if (!ok) d = strict(QLocale::c()).toDouble(s, &ok);
    if (!ok && s.contains(user.decimalPoint())) d = user.toDouble(s, &ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// The same text as an exact decimal: its digits as typed, the locale's decimal separator made a
// point, its grouping dropped where the locale allows it.
std::optional<sql::Decimal> parseDecimal(const QString& s) {
    const QLocale user, c = QLocale::c();
    bool ok = false;
    auto digits = [&](const QLocale& l, bool grouped) {
        QString t = s;
        if (grouped) t.remove(l.groupSeparator());
        t.replace(l.decimalPoint(), QStringLiteral("."));
        if (l.negativeSign() != QStringLiteral("-")) t.replace(l.negativeSign(), QStringLiteral("-"));
        return sql::Decimal::fromString(t);
    };
    strict(user).toDouble(s, &ok);
    if (ok) return digits(user, false);
    strict(c).toDouble(s, &ok);
    if (ok) return digits(c, false);
    if (s.contains(user.decimalPoint())) {
        user.toDouble(s, &ok);
        if (ok) return digits(user, true);
    }
    return std::nullopt;
}

std::optional<qint64> parseInteger(const QString& s) {
    bool ok = false;
    const qlonglong v = strict(QLocale()).toLongLong(s, &ok);
    if (ok) return v;
    const qlonglong c = strict(QLocale::c()).toLongLong(s, &ok);
    if (ok) return c;
    // A whole number written with decimals ("5,0").
    const auto d = parseReal(s);
    if (d && *d == std::trunc(*d) && std::fabs(*d) < 9.2e18) return qint64(*d);
    return std::nullopt;
}

// Two-digit years name the century that puts them at most 20 years ahead of today.
QDate windowed(QDate d, const QString& format) {
    if (!d.isValid() || format.contains(QLatin1String("yyyy")) || !format.contains(QLatin1String("yy"))) return d;
    const int limit = QDate::currentDate().year() + 20;
    while (d.year() + 100 <= limit) d = d.addYears(100);
    return d;
}

QStringList dateFormats() {
    const QLocale l;
    const QString shortFormat = l.dateFormat(QLocale::ShortFormat);
    // One or two digits for the day and the month; the year in four digits or in two.
    QString loose = shortFormat;
    loose.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    loose.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    QString full = loose;
    full.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return {full, loose, shortFormat, l.dateFormat(QLocale::LongFormat)};
}

std::optional<QDate> parseDate(const QString& s) {
    if (const QDate d = QDate::fromString(s, Qt::ISODate); d.isValid()) return d;
    const QLocale l;
    for (const QString& f : dateFormats())
        if (const QDate d = windowed(l.toDate(s, f), f); d.isValid()) return d;
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& s) {
    for (const char* f : {"H:mm:ss", "H:mm", "H.mm.ss", "H.mm"})
        if (const QTime t = QTime::fromString(s, QLatin1String(f)); t.isValid()) return t;
    const QLocale l;
    if (const QTime t = l.toTime(s, QLocale::ShortFormat); t.isValid()) return t;
    return std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString& s) {
    if (const QDateTime dt = QDateTime::fromString(s, Qt::ISODate); dt.isValid()) return dt;
    if (const auto d = parseDate(s)) return QDateTime(*d, QTime(0, 0));
    // The date, then the time after the last blank.
    const int blank = int(s.lastIndexOf(u' '));
    if (blank > 0) {
        const auto d = parseDate(s.left(blank).trimmed());
        const auto t = parseTime(s.mid(blank + 1));
        if (d && t) return QDateTime(*d, *t);
    }
    return std::nullopt;
}

std::optional<bool> parseBoolean(const QString& s) {
    const QString w = s.toLower();
    for (const char* t : {"true", "vero", "yes", "sì", "si", "on"})
        if (w == QString::fromUtf8(t)) return true;
    for (const char* f : {"false", "falso", "no", "off"})
        if (w == QLatin1String(f)) return false;
    if (const auto d = parseReal(s)) return *d != 0;
    return std::nullopt;
}

bool isIntegerType(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

}  // namespace

// --- fields ------------------------------------------------------------------------------------

Field::Field(Recordset* rs, int index, QObject* parent) : QObject(parent), rs_(rs), index_(index) {}
QString Field::Name() const { return rs_->fieldName(index_); }
QVariant Field::Value() const { return rs_->value(index_); }
void Field::setValue(const QVariant& v) { rs_->setValue(index_, v); }

QVariant Field::shownValue() const {
    try {
        return rs_->hasCurrent() ? Value() : QVariant();
    } catch (const Error&) {
        return {};   // the record went meanwhile
    }
}

void Field::connectNotify(const QMetaMethod& signal) {
    if (watched_ || signal != QMetaMethod::fromSignal(&Field::valueChanged)) return;
    watched_ = true;
    told_ = shownValue();
    ++rs_->d->watchedFields_;
}

void Field::notify() {
    QVariant now = shownValue();
    // Told apart by type too: an integer 1 that becomes the text "1" has changed.
    if (now.metaType() == told_.metaType() && now == told_) return;
    told_ = now;
    emit valueChanged(told_);
}

Fields::Fields(Recordset* rs, const QStringList& names) : QObject(rs), rs_(rs) {
    for (int i = 0; i < names.size(); ++i) items_.push_back(new Field(rs, i, this));
}

Field* Fields::Item(const QVariant& key) const {
    if (key.metaType().id() == QMetaType::QString) {
        const int i = rs_->fieldIndex(key.toString());
        if (i < 0) throw Error(ErrNoSuchField, QCoreApplication::translate("platform::Recordset", "Item not found in this collection: no field '%1'.").arg(key.toString()));
        return items_[size_t(i)];
    }
    bool ok = false;
    const int i = key.toInt(&ok);
    if (!ok || i < 0 || i >= Count()) throw Error(ErrNoSuchField);
    return items_[size_t(i)];
}

// --- the keyset --------------------------------------------------------------------------------

template <class T>
void Recordset::Private::Blocks<T>::push_back(const T& v) {
    // A block is made as the last one fills; its pages are touched only as values arrive.
    if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::unique_ptr<T[]>(new T[kBlock]));
    (*this)[size_++] = v;
}

template <class T>
void Recordset::Private::Blocks<T>::erase(size_t i) {
    for (size_t b = i / kBlock; b < blocks_.size() && b * kBlock < size_; ++b) {
        T* block = blocks_[b].get();
        const size_t from = b == i / kBlock ? i % kBlock : 0;
        const size_t end = std::min(kBlock, size_ - b * kBlock);
        std::memmove(block + from, block + from + 1, (end - from - 1) * sizeof(T));
        if (end == kBlock && (b + 1) * kBlock < size_) block[kBlock - 1] = blocks_[b + 1][0];
    }
    --size_;
    if (blocks_.size() > (size_ + kBlock - 1) / kBlock) blocks_.pop_back();
}

Recordset::Private::Identity Recordset::Private::Keyset::at(size_t i) const {
    if (!general_) return {QVariant(qlonglong(ints_[i]))};
    Identity id;
    decode(bytesOf(entries_[i]), entries_[i].length, id);
    return id;
}

QByteArray Recordset::Private::Keyset::encodedAt(size_t i) const {
    if (!general_) return encode({QVariant(qlonglong(ints_[i]))});
    return QByteArray(bytesOf(entries_[i]), entries_[i].length);
}

void Recordset::Private::Keyset::appendEncoded(const QByteArray& e) {
    const size_t n = size_t(e.size());
    if (bytes_.empty() || bytesCapacity_ - bytesUsed_ < n) {
        constexpr size_t kBytes = size_t(1) << 20;
        bytesCapacity_ = std::max(kBytes, n);
        bytes_.push_back(std::unique_ptr<char[]>(new char[bytesCapacity_]));
        bytesUsed_ = 0;
    }
    std::memcpy(bytes_.back().get() + bytesUsed_, e.constData(), n);
    entries_.push_back({quint32(bytes_.size() - 1), quint32(bytesUsed_), quint32(n)});
    bytesUsed_ += n;
}

void Recordset::Private::Keyset::generalise() {
    if (general_) return;
    general_ = true;
    for (size_t i = 0; i < ints_.size(); ++i) appendEncoded(encode({QVariant(qlonglong(ints_[i]))}));
    ints_ = {};
}

void Recordset::Private::Keyset::append(const Identity& id) {
    if (id.size() == 1 && id[0].typeId() == QMetaType::LongLong && !general_) return appendInt(id[0].toLongLong());
    generalise();
    appendEncoded(encode(id));
}

void Recordset::Private::Keyset::replace(size_t i, const Identity& id) {
    if (!general_ && id.size() == 1 && id[0].typeId() == QMetaType::LongLong) {
        const qint64 k = id[0].toLongLong();
        ints_[i] = k;
        if ((i > 0 && ints_[i - 1] >= k) || (i + 1 < ints_.size() && ints_[i + 1] <= k)) ascending_ = false;
        return;
    }
    generalise();
    // The new bytes go at the end; the old ones stay unused.
    appendEncoded(encode(id));
    entries_[i] = entries_[entries_.size() - 1];
    entries_.erase(entries_.size() - 1);
}

void Recordset::Private::Keyset::erase(size_t i) {
    if (!general_) ints_.erase(i);
    else entries_.erase(i);
}

qint64 Recordset::Private::Keyset::find(const Identity& id, qint64 hint) const {
    const qint64 n = qint64(size());
    if (!general_) {
        if (id.size() != 1 || id[0].typeId() != QMetaType::LongLong) return -1;
        const qint64 k = id[0].toLongLong();
        if (hint >= 0 && hint < n && ints_[size_t(hint)] == k) return hint;
        if (ascending_) {
            size_t lo = 0, hi = size_t(n);
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (ints_[mid] < k) lo = mid + 1;
                else hi = mid;
            }
            return lo < size_t(n) && ints_[lo] == k ? qint64(lo) : -1;
        }
        for (qint64 i = 0; i < n; ++i)
            if (ints_[size_t(i)] == k) return i;
        return -1;
    }
    const QByteArray e = encode(id);
    auto matches = [&](qint64 i) {
        const Entry& x = entries_[size_t(i)];
        return x.length == quint32(e.size()) && std::memcmp(bytesOf(x), e.constData(), x.length) == 0;
    };
    if (hint >= 0 && hint < n && matches(hint)) return hint;
    for (qint64 i = 0; i < n; ++i)
        if (matches(i)) return i;
    return -1;
}

// --- opening -----------------------------------------------------------------------------------

std::shared_ptr<Recordset> Recordset::open(std::shared_ptr<sql::Engine> engine, const QString& recordSource, bool readOnly) {
    if (!engine) throw Error(ErrObjectNotSet);
    std::shared_ptr<Recordset> rs(new Recordset);
    Private& n = *rs->d;
    n.engine_ = std::move(engine);
    n.recordSource_ = recordSource;
    n.readOnly_ = readOnly;
    n.source_ = n.engine_->source(recordSource);
    n.load();
    return rs;
}

std::shared_ptr<Recordset> Recordset::open(std::shared_ptr<sql::Database> db, const QString& recordSource, bool readOnly) {
    if (!db) throw Error(ErrObjectNotSet);
    return open(std::make_shared<sql::SqliteEngine>(std::move(db)), recordSource, readOnly);
}

Recordset::Recordset() : d(std::make_unique<Private>(this)) {}

Recordset::~Recordset() { d->stopLoading(); }

int Recordset::Private::fieldCount() const { return int(source_->fields.size()); }

namespace {

Error interrupted(qint64 rows) {
    return Error(ErrDatabase, QCoreApplication::translate("platform::Recordset",
        "Reading the record source was stopped with Esc after %1 records: it was not opened.").arg(rows));
}

}  // namespace

// --- reading the keyset in steps -----------------------------------------------------------------

namespace {

// The first screen of a set: read as it opens, the same at every size.
constexpr qint64 kFirstScreen = 1000;
// A step from the event loop reads for about this long, then lets the loop go on.
constexpr auto kStepTime = std::chrono::milliseconds(8);
// A set that has been reading for this long may be stopped with Esc.
constexpr auto kLongRead = std::chrono::seconds(1);

// Esc stops the sets that have been reading long, while there are any: an application-wide
// filter, there only then.
class EscapeWatch : public QObject {
public:
    // None once the application is gone.
    static EscapeWatch* instance() {
        static QPointer<EscapeWatch> watch;
        if (!watch && QCoreApplication::instance() && !QCoreApplication::closingDown())
            watch = new EscapeWatch(QCoreApplication::instance());
        return watch;
    }
    void add(QObject* set, std::function<void()> stop) {
        if (sets_.empty()) QCoreApplication::instance()->installEventFilter(this);
        sets_.emplace_back(set, std::move(stop));
    }
    void remove(QObject* set) {
        std::erase_if(sets_, [set](const auto& s) { return s.first == set; });
        if (sets_.empty() && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || (k->modifiers() & ~Qt::KeypadModifier)) return false;
        // Taken before any shortcut or widget sees it: the Esc was meant for the reading.
        e->accept();
        if (e->type() == QEvent::KeyPress) {
            const auto sets = sets_;
            for (const auto& s : sets) s.second();
        }
        return true;
    }

private:
    using QObject::QObject;
    std::vector<std::pair<QObject*, std::function<void()>>> sets_;
};

// Whether the set can read in steps from an event loop: in the application's own thread.
bool canStep() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && !QCoreApplication::closingDown();
}

}  // namespace

// The rest of the keyset, read from the event loop, and since when it has been read.
struct Recordset::Private::Loader {
    std::unique_ptr<sql::KeyStream> stream;
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    bool watched = false;               // Esc may stop it
};

// The keyset as the engine's streams fill it.
class Recordset::Private::Sink final : public sql::KeySink {
public:
    explicit Sink(Keyset& keys) : keys_(keys) {}
    void appendInt(qint64 key) override { keys_.appendInt(key); }
    void append(const sql::Identity& id) override { keys_.append(id); }
    qint64 size() const override { return qint64(keys_.size()); }

private:
    Keyset& keys_;
};

void Recordset::Private::load() {
    stopLoading();
    const sql::EngineSource& s = *source_;
    keys_ = Keyset();
    total_.reset();
    readError_.reset();
    reader_ = source_->rows();
    if (!fields_) fields_ = new platform::Fields(q, s.fields);
    std::unique_ptr<sql::KeyStream> stream;
    {
        const auto limit = engine_->limitTime(sql::readWaitMs());
        try {
            stream = source_->keys(where_, whereParams_, order_);
        } catch (const Error&) {
            if (limit->timedOut()) throw sql::readTooLong(sql::readWaitMs());
            throw;
        }
    }
    if (std::unique_ptr<sql::RowReader> own = stream->ownRows()) reader_ = std::move(own);
    loader_ = std::make_unique<Loader>();
    loader_->stream = std::move(stream);
    // Writes on the connection come after the whole keyset; a failure then empties this set.
    engine_->addPendingRead(this, [this] { readMore(-1); });
    try {
        // Without an event loop to read the rest in steps, all of it now.
        readMoreOrThrow(canStep() ? kFirstScreen : -1);
    } catch (const Error&) {
        stopLoading();
        throw;
    }
    pos_ = count() ? 0 : -1;
    cache_ = Cache::None;
    if (pos_ == 0) cache_ = readRow(0, cacheRow_) ? Cache::Held : Cache::Gone;
    if (loader_) scheduleLoading();
}

void Recordset::Private::readMoreOrThrow(qint64 rows) {
    if (!loader_) return;
    const auto limit = engine_->limitTime(sql::readWaitMs());
    try {
        Sink sink(keys_);
        if (loader_->stream->read(rows, sink)) finishLoading();
    } catch (const Error&) {
        if (limit->timedOut()) throw sql::readTooLong(sql::readWaitMs());
        throw;
    }
}

void Recordset::Private::readMore(qint64 rows) {
    const qint64 before = qint64(count());
    try {
        readMoreOrThrow(rows);
    } catch (const Error& e) {
        if (qint64(count()) > before) emit q->rowsInserted(before, qint64(count()) - before);
        fail(e);
        return;
    }
    if (qint64(count()) > before) emit q->rowsInserted(before, qint64(count()) - before);
}

void Recordset::Private::readAhead(qint64 rows) {
    if (loader_ && rows > 0) readMore(rows);
}

void Recordset::Private::loadUntil(qint64 pos) const {
    auto& self = const_cast<Private&>(*this);   // reading further changes what the set knows, not what it is
    while (self.loader_ && (pos < -1 || qint64(count()) <= pos))
        self.readMore(pos < -1 ? -1 : std::max<qint64>(pos + 1 - qint64(count()), 4096));
}

void Recordset::Private::finishLoading() {
    stopLoading();
    total_.reset();
}

void Recordset::Private::stopLoading() {
    if (loadTimer_) loadTimer_->stop();
    if (loader_ && loader_->watched)
        if (EscapeWatch* watch = EscapeWatch::instance()) watch->remove(q);
    loader_.reset();
    if (engine_) engine_->removePendingRead(this);
}

void Recordset::Private::scheduleLoading() {
    if (!canStep()) return loadAll();
    if (!loadTimer_) {
        loadTimer_ = new QTimer(q);
        loadTimer_->setSingleShot(true);
        loadTimer_->setInterval(0);
        QObject::connect(loadTimer_, &QTimer::timeout, q, [this] { loadStep(); });
    }
    loadTimer_->start();
}

// A step from the event loop: reads for a few milliseconds, then lets the loop go on.
void Recordset::Private::loadStep() {
    if (!loader_) return;
    const auto until = std::chrono::steady_clock::now() + kStepTime;
    while (loader_ && std::chrono::steady_clock::now() < until) readMore(4096);
    if (!loader_) return;
    if (!loader_->watched && std::chrono::steady_clock::now() - loader_->began >= kLongRead) {
        if (EscapeWatch* watch = EscapeWatch::instance()) {
            loader_->watched = true;
            watch->add(q, [this] { fail(interrupted(qint64(count()))); });
        }
    }
    loadTimer_->start();
}

// The set could not be read to its end: it is empty from then on. Whoever shows it is told
// from the event loop, not under the call that was reading.
void Recordset::Private::fail(const Error& e) {
    stopLoading();
    readError_ = e;
    const qint64 had = qint64(count());
    keys_ = Keyset();
    total_.reset();
    pos_ = -1;
    currentDeleted_ = false;
    cache_ = Cache::None;
    if (had > 0) emit q->rowsRemoved(0, had);
    if (canStep()) QMetaObject::invokeMethod(q, [this] { reportFailure(); }, Qt::QueuedConnection);
}

void Recordset::Private::reportFailure() {
    const QPointer<Recordset> self(q);
    try {
        emit q->currentChanged();
        if (self && owner_ && readError_) owner_->recordsetFailed(*readError_);
    } catch (const Error&) {
        // Told as far as it could be: the set stays empty.
    }
}

void Recordset::Private::settleReads() {
    const bool wasReading = loader_ != nullptr;
    engine_->finishReads();
    // An added record joins the end of the set: the keyset is read to its end first. (An engine
    // whose reads hold its connection has finished them all already.)
    if (editMode_ == EditAdd) loadAll();
    if (wasReading && readError_ && editMode_ == EditInProgress)
        throw Error(ErrNoCurrentRecord, readError_->description());
}

// A record of the set gone from it while its keyset is still being read: the count taken of
// the whole set goes down with it.
void Recordset::Private::eraseKey(size_t i) {
    keys_.erase(i);
    if (loader_ && total_) --*total_;
}

int Recordset::Private::RecordCount() const {
    if (loader_ && !total_) {
        // The whole set as far as it is read, where the engine can count it without reading the
        // keyset.
        const auto limit = engine_->limitTime(sql::readWaitMs());
        total_ = loader_->stream->count();
    }
    if (loader_ && total_) return int(*total_);
    loadAll();
    return int(count());
}

bool Recordset::Private::isBOF() const {
    loadUntil(0);
    return count() == 0 || pos_ < 0;
}

bool Recordset::Private::isEOF() const {
    loadUntil(std::max<qint64>(pos_, 0));
    return count() == 0 || pos_ >= qint64(count());
}

std::shared_ptr<Recordset> Recordset::Private::openRecordset() const {
    std::shared_ptr<Recordset> rs(new Recordset);
    Private& n = *rs->d;
    n.engine_ = engine_;
    n.recordSource_ = recordSource_;
    n.source_ = source_;
    n.readOnly_ = readOnly_;
    n.where_ = where_;
    n.whereParams_ = whereParams_;
    n.order_ = order_;
    if (!filter_.trimmed().isEmpty()) {
        const sql::Fragment f = source_->filter(filter_, int(whereParams_.size()) + 1);
        n.where_ << f.sql;
        n.whereParams_ << f.params;
    }
    if (!sort_.trimmed().isEmpty()) n.order_ = source_->order(sort_);
    n.load();
    return rs;
}

std::shared_ptr<Recordset> Recordset::Private::openSource() const {
    std::shared_ptr<Recordset> rs(new Recordset);
    Private& n = *rs->d;
    n.engine_ = engine_;
    n.recordSource_ = recordSource_;
    n.source_ = source_;
    n.readOnly_ = readOnly_;
    n.load();
    return rs;
}

Recordset* Recordset::Private::OpenRecordset() {
    lastOpened_ = openRecordset();
    return lastOpened_.get();
}

// --- reading -----------------------------------------------------------------------------------

bool Recordset::Private::readRow(qint64 pos, QVariantList& row) const {
    if (keys_.integral()) return reader_->read(keys_.intAt(size_t(pos)), row);
    return reader_->read(identityAt(pos), row);
}

bool Recordset::Private::readRow(const Identity& id, QVariantList& row) const { return reader_->read(id, row); }

std::vector<QVariantList> Recordset::Private::readRows(qint64 first, qint64 count) const {
    std::vector<QVariantList> rows;
    first = std::max<qint64>(first, 0);
    if (count <= 0) return rows;
    loadUntil(count > std::numeric_limits<qint64>::max() - first ? -2 : first + count - 1);
    const qint64 n = qint64(keys_.size());
    if (first >= n) return rows;
    const qint64 end = count > n - first ? n : first + count;
    std::vector<Identity> ids;
    ids.reserve(size_t(end - first));
    for (qint64 p = first; p < end; ++p)
        ids.push_back(keys_.integral() ? Identity{QVariant(qlonglong(keys_.intAt(size_t(p))))} : identityAt(p));
    reader_->readMany(ids, rows);
    const int fields = fieldCount();
    for (QVariantList& row : rows) {
        if (row.isEmpty()) continue;
        row.resize(fields);
        for (QVariant& v : row) v = sql::shownValue(v);
    }
    return rows;
}

const QVariantList& Recordset::Private::currentRow() const {
    if (cache_ == Cache::None) cache_ = readRow(pos_, cacheRow_) ? Cache::Held : Cache::Gone;
    // Another program, or another set of the same table, may have deleted the row meanwhile.
    if (cache_ == Cache::Gone) throw Error(ErrNoCurrentRecord, QCoreApplication::translate("platform::Recordset", "No current record: the record was deleted."));
    return cacheRow_;
}

// --- position ----------------------------------------------------------------------------------

bool Recordset::Private::hasCurrent() const {
    return editMode_ == EditAdd || (!currentDeleted_ && pos_ >= 0 && pos_ < qint64(count()));
}

void Recordset::Private::moveTo(qint64 pos) {
    loadUntil(pos);
    pos = std::clamp<qint64>(pos, -1, qint64(count()));
    // The record is read before anything changes, so that a read the engine refuses leaves
    // the set where it was, with its pending edit and the record it shows.
    QVariantList row;
    const bool onRecord = pos >= 0 && pos < qint64(count());
    const bool found = onRecord && readRow(pos, row);
    // A move abandons a pending edit or addition, as it always has: callers save first.
    discardPending();
    pos_ = pos;
    currentDeleted_ = false;
    cacheRow_ = std::move(row);
    cache_ = !onRecord ? Cache::None : found ? Cache::Held : Cache::Gone;
    notifyState(true);
    emit q->currentChanged();
}

// The save may raise events and add a record; each move reads the set's state only after it.
void Recordset::Private::saveOwnersTyping() {
    if (owner_ && owner_->hasPendingTyping()) owner_->savePendingTyping();
}

void Recordset::Private::MoveFirst() {
    saveOwnersTyping();
    loadUntil(0);
    moveTo(count() ? 0 : -1);
}

void Recordset::Private::MoveLast() {
    saveOwnersTyping();
    loadAll();
    moveTo(count() ? qint64(count()) - 1 : -1);
}

void Recordset::Private::MoveNext() {
    saveOwnersTyping();
    // After a delete pos_ already names the record that followed the deleted one.
    if (currentDeleted_) return moveTo(pos_);
    if (isEOF()) throw Error(ErrNoCurrentRecord);
    moveTo(pos_ + 1);
}

void Recordset::Private::MovePrevious() {
    saveOwnersTyping();
    if (isBOF()) throw Error(ErrNoCurrentRecord);
    moveTo(pos_ - 1);
}

void Recordset::Private::setAbsolutePosition(int position) {
    saveOwnersTyping();
    loadUntil(position);
    if (position < 0 || position >= qint64(count()))
        throw Error(ErrInvalidArgument, QCoreApplication::translate("platform::Recordset", "Invalid argument: no record at position %1.").arg(position));
    moveTo(position);
}

QByteArray Recordset::Private::Bookmark() const {
    requireCurrent();
    if (editMode_ == EditAdd) throw Error(ErrNoCurrentRecord);
    return keys_.encodedAt(size_t(pos_));
}

void Recordset::Private::setBookmark(const QByteArray& b) {
    saveOwnersTyping();
    loadAll();
    Identity id;
    const qint64 pos = decode(b.constData(), b.size(), id) && id.size() == source_->identity.size() ? keys_.find(id, pos_) : -1;
    if (pos < 0) throw Error(ErrInvalidBookmark);
    moveTo(pos);
}

QByteArray Recordset::Private::LastModified() const {
    if (!lastModified_) throw Error(ErrNoCurrentRecord, QCoreApplication::translate("platform::Recordset", "No record has been added or changed yet."));
    return *lastModified_;
}

// --- fields ------------------------------------------------------------------------------------

// --- the NOTIFY signals ----------------------------------------------------------------------

void Recordset::Private::setFilter(const QString& f) {
    if (f == filter_) return;
    filter_ = f;
    emit q->filterChanged(f);
}

void Recordset::Private::setSort(const QString& s) {
    if (s == sort_) return;
    sort_ = s;
    emit q->sortChanged(s);
}

QVariant Recordset::Private::watchedValue(int w) const {
    switch (w) {
    case WatchCount: return RecordCount();
    case WatchEditMode: return EditMode();
    case WatchBOF: return isBOF();
    case WatchEOF: return isEOF();
    case WatchPosition: return AbsolutePosition();
    case WatchBookmark: return hasCurrent() && editMode_ != EditAdd ? keys_.encodedAt(size_t(pos_)) : QByteArray();
    case WatchLastModified: return lastModified_.value_or(QByteArray());
    default: return {};
    }
}

void Recordset::connectNotify(const QMetaMethod& signal) {
    static const QMetaMethod watched[Private::WatchedCount] = {
        QMetaMethod::fromSignal(&Recordset::recordCountChanged), QMetaMethod::fromSignal(&Recordset::editModeChanged),
        QMetaMethod::fromSignal(&Recordset::bofChanged),         QMetaMethod::fromSignal(&Recordset::eofChanged),
        QMetaMethod::fromSignal(&Recordset::absolutePositionChanged), QMetaMethod::fromSignal(&Recordset::bookmarkChanged),
        QMetaMethod::fromSignal(&Recordset::lastModifiedChanged)};
    for (int w = 0; w < Private::WatchedCount; ++w)
        if (signal == watched[w] && !d->told_[w].watched) d->told_[w] = {true, d->watchedValue(w)};
}

void Recordset::Private::notifyState(bool beforeShow) {
    const QPointer<Recordset> self(q);
    for (int w = 0; w < WatchedCount && self; ++w) {
        if (!told_[w].watched) continue;
        // The owner's typing is what its controls show until it shows the record, which it
        // does next and then tells EditMode.
        if (beforeShow && w == WatchEditMode && owner_) continue;
        QVariant now = watchedValue(w);
        if (now == told_[w].value) continue;
        told_[w].value = now;
        switch (w) {
        case WatchCount: emit q->recordCountChanged(now.toInt()); break;
        case WatchEditMode: emit q->editModeChanged(now.toInt()); break;
        case WatchBOF: emit q->bofChanged(now.toBool()); break;
        case WatchEOF: emit q->eofChanged(now.toBool()); break;
        case WatchPosition: emit q->absolutePositionChanged(now.toInt()); break;
        case WatchBookmark: emit q->bookmarkChanged(now.toByteArray()); break;
        case WatchLastModified: emit q->lastModifiedChanged(now.toByteArray()); break;
        default: break;
        }
    }
    if (!self || watchedFields_ == 0 || !fields_) return;
    for (int i = 0; i < fields_->Count() && self; ++i)
        if (Field* f = fields_->Item(i); f->watched_) f->notify();
}

QMetaType Recordset::Private::fieldMetaType(int i) const {
    switch (source_->types[size_t(checkIndex(i))]) {
    case FieldType::Text: return QMetaType::fromType<QString>();
    case FieldType::Integer: return QMetaType::fromType<qlonglong>();
    case FieldType::Real: return QMetaType::fromType<double>();
    case FieldType::Boolean: return QMetaType::fromType<bool>();
    case FieldType::Date: return QMetaType::fromType<QDate>();
    case FieldType::DateTime: return QMetaType::fromType<QDateTime>();
    case FieldType::Time: return QMetaType::fromType<QTime>();
    case FieldType::Numeric:
    case FieldType::Any: break;
    }
    return {};
}

QString Recordset::Private::fieldName(int i) const { return source_->fields[checkIndex(i)]; }

Recordset::FieldKind Recordset::Private::fieldKind(int i) const {
    switch (source_->types[size_t(checkIndex(i))]) {
    case FieldType::Boolean: return FieldKind::Boolean;
    case FieldType::Date: return FieldKind::Date;
    case FieldType::DateTime: return FieldKind::DateTime;
    case FieldType::Time: return FieldKind::Time;
    default: return FieldKind::Other;
    }
}

int Recordset::Private::fieldIndex(const QString& name) const {
    const QStringList& names = source_->fields;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::Private::checkIndex(int i) const {
    if (i < 0 || i >= fieldCount()) throw Error(ErrNoSuchField);
    return i;
}

void Recordset::Private::requireCurrent() const {
    if (!hasCurrent()) throw Error(ErrNoCurrentRecord);
}

QVariant Recordset::Private::value(int i) const {
    checkIndex(i);
    if (editMode_ != EditNone) return sql::shownValue(buffer_[i]);
    requireCurrent();
    return sql::shownValue(currentRow()[i]);
}

QVariant Recordset::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw Error(ErrNoSuchField, QCoreApplication::translate("platform::Recordset", "Item not found in this collection: no field '%1'.").arg(name));
    return value(i);
}

void Recordset::Private::setValue(int i, const QVariant& v) {
    checkIndex(i);
    if (editMode_ == EditNone) throw Error(ErrUpdateWithoutEdit);
    buffer_[i] = convert(i, v);
    dirty_[size_t(i)] = true;
    if (watchedFields_ > 0)
        if (Field* f = fields_->Item(i); f->watched_) f->notify();
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    const int i = fieldIndex(name);
    if (i < 0) throw Error(ErrNoSuchField, QCoreApplication::translate("platform::Recordset", "Item not found in this collection: no field '%1'.").arg(name));
    setValue(i, v);
}

QVariant Recordset::Private::convert(int field, const QVariant& v) const {
    const FieldType type = source_->types[size_t(field)];
    if (type == FieldType::Any || type == FieldType::Text || !v.isValid() || v.isNull()) return v;
    const int id = v.typeId();
    const bool text = id == QMetaType::QString || id == QMetaType::QChar;
    const QString s = text ? v.toString().trimmed() : QString();
    if (text && s.isEmpty()) return QVariant();   // nothing typed: no value
    auto refuse = [&](const char* what) {
        const QString shown = id == QMetaType::QByteArray ? QCoreApplication::translate("platform::Recordset", "(binary data)")
                                                          : QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
        const ErrorCause::ValueType expected = type == FieldType::Integer ? ErrorCause::WholeNumber
                                               : type == FieldType::Boolean ? ErrorCause::Boolean
                                               : type == FieldType::Time    ? ErrorCause::Time
                                               : type == FieldType::Date || type == FieldType::DateTime ? ErrorCause::Date
                                                                                                        : ErrorCause::Number;
        return Error(ErrTypeConversion, QCoreApplication::translate("platform::Recordset", "Data type conversion error: the field '%1' takes %2, and %3 is not one.")
                                            .arg(fieldName(field), QCoreApplication::translate("platform::Recordset", what), shown),
                     {ErrorCause::WrongType, source_->table, {fieldName(field)}, {}, {}, {}, expected});
    };
    const bool number = isIntegerType(id) || id == QMetaType::ULongLong || id == QMetaType::ULong || id == QMetaType::Double ||
                        id == QMetaType::Float || id == QMetaType::Bool;
    switch (type) {
    case FieldType::Integer: {
        if (id == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
        if (isIntegerType(id)) return v.toLongLong();
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a whole number"));
            return v.toLongLong();
        }
        if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = v.toDouble();
            if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18) throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a whole number"));
            return qlonglong(d);
        }
        if (text)
            if (const auto n = parseInteger(s)) return qlonglong(*n);
        throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a whole number"));
    }
    case FieldType::Real:
    case FieldType::Numeric: {
        if (type == FieldType::Numeric && source_->typedValues) {
            // A server's numeric keeps exactly the digits typed, never through a double.
            if (v.metaType() == QMetaType::fromType<sql::Decimal>()) return v;
            std::optional<sql::Decimal> d;
            if (id == QMetaType::Bool) d = sql::Decimal::fromString(v.toBool() ? u"1" : u"0");
            else if (isIntegerType(id) || id == QMetaType::ULongLong || id == QMetaType::ULong) d = sql::Decimal::fromString(v.toString());
            else if ((id == QMetaType::Double || id == QMetaType::Float) && std::isfinite(v.toDouble()))
                d = sql::Decimal::fromString(QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
            else if (text) d = parseDecimal(s);
            if (!d) throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a number"));
            return QVariant::fromValue(*d);
        }
        if (id == QMetaType::Bool) return type == FieldType::Real && source_->typedValues ? QVariant(v.toBool() ? 1.0 : 0.0)
                                                                                        : QVariant(qlonglong(v.toBool() ? 1 : 0));
        if (number) {
            if ((id == QMetaType::Double || id == QMetaType::Float) && !std::isfinite(v.toDouble())) throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a number"));
            return type == FieldType::Real ? QVariant(v.toDouble()) : v;
        }
        if (text) {
            // A numeric column keeps whole numbers as integers.
            if (type == FieldType::Numeric)
                for (const QLocale& l : {strict(QLocale()), strict(QLocale::c())}) {
                    bool ok = false;
                    const qlonglong i = l.toLongLong(s, &ok);
                    if (ok) return i;
                }
            if (const auto d = parseReal(s)) return *d;
        }
        throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a number"));
    }
    case FieldType::Boolean: {
        if (source_->typedValues) {
            // A server's Boolean is one.
            if (id == QMetaType::Bool) return v;
            if (number) return v.toDouble() != 0;
            if (text)
                if (const auto b = parseBoolean(s)) return *b;
            throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a Boolean (true or false)"));
        }
        if (id == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
        if (number) return qlonglong(v.toDouble() != 0 ? 1 : 0);
        if (text)
            if (const auto b = parseBoolean(s)) return qlonglong(*b ? 1 : 0);
        throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a Boolean (true or false)"));
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        // Numbers stay as they are: an application may keep dates in a file as day or second
        // counts. A server's date is a date.
        if (number && !source_->typedValues) return v;
        std::optional<QDateTime> dt;
        if (id == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (id == QMetaType::QDateTime) dt = v.toDateTime();
        else if (id == QMetaType::QTime) dt = QDateTime(QDate(2000, 1, 1), v.toTime());
        else if (text && type == FieldType::Time) {
            if (const auto t = parseTime(s)) dt = QDateTime(QDate(2000, 1, 1), *t);
        } else if (text) {
            dt = parseDateTime(s);
        }
        if (!dt || !dt->isValid()) throw refuse(type == FieldType::Time ? QT_TRANSLATE_NOOP("platform::Recordset", "a time") : QT_TRANSLATE_NOOP("platform::Recordset", "a date"));
        if (source_->typedValues) {
            if (type == FieldType::Date) return dt->date();
            if (type == FieldType::Time) return dt->time();
            return *dt;
        }
        // Kept as text in the form the engine's date functions read.
        if (type == FieldType::Date) return dt->date().toString(QStringLiteral("yyyy-MM-dd"));
        if (type == FieldType::Time) return dt->time().toString(QStringLiteral("HH:mm:ss"));
        return dt->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case FieldType::Any:
    case FieldType::Text: break;
    }
    return v;
}

// --- changes -----------------------------------------------------------------------------------

bool Recordset::Private::Updatable() const {
    return !source_->copy && source_->whyReadOnly.isEmpty() && !readOnly_ && !engine_->readOnly();
}

void Recordset::Private::requireUpdatable() const {
    if (Updatable()) return;
    QString why = source_->whyReadOnly;
    if (why.isEmpty() && readOnly_) why = QCoreApplication::translate("platform::Recordset", "the data control is read-only");
    if (why.isEmpty()) why = engine_->whyReadOnly();
    throw Error(ErrReadOnly, QCoreApplication::translate("platform::Recordset", "Cannot update: %1.").arg(why));
}

void Recordset::Private::discardPending() {
    editMode_ = EditNone;
    buffer_.clear();
    original_.clear();
    dirty_.clear();
}

void Recordset::Private::AddNew() {
    requireUpdatable();
    saveOwnersTyping();
    if (editMode_ != EditAdd) addReturnPos_ = pos_;
    discardPending();
    buffer_ = QVariantList(fieldCount());
    dirty_.assign(size_t(fieldCount()), false);
    editMode_ = EditAdd;
    notifyState(true);
    emit q->currentChanged();
}

void Recordset::Private::Edit() {
    requireUpdatable();
    if (editMode_ == EditAdd) {
        discardPending();
        notifyState(true);
        emit q->currentChanged();
    }
    requireCurrent();
    // The record as it was read, which is what the user saw: the save checks it is still so.
    const QVariantList row = currentRow();
    discardPending();
    original_ = row;
    buffer_ = row.mid(0, fieldCount());
    dirty_.assign(size_t(fieldCount()), false);
    editMode_ = EditInProgress;
    notifyState();
}

// What a save or a delete found in place of the record that was read.
struct Recordset::Private::Conflict {
    enum Kind { Gone, Replaced, Changed } kind = Gone;
    QVariantList now;            // the record as it is now, unless gone
    std::vector<int> changed;    // the columns that hold other bytes than were read
    bool overlaps = false;       // a field the user changed is among them
};

Recordset::Private::Conflict Recordset::Private::conflictOf(const Identity& id, const QVariantList& read) const {
    const sql::EngineSource& s = *source_;
    Conflict c;
    if (!readRow(id, c.now)) return c;
    c.kind = Conflict::Changed;
    const int n = int(std::min({qsizetype(s.columns.size()), c.now.size(), read.size()}));
    for (int col = 0; col < n; ++col)
        if (!sameValue(c.now[col], read[col])) c.changed.push_back(col);
    const auto changed = [&](int col) { return std::find(c.changed.begin(), c.changed.end(), col) != c.changed.end(); };
    // Another row number under the same key: the record was deleted and another added. Where
    // the key is the row number itself, or the engine gave the deleted number again, a record
    // of which every other column changed is taken for another record under that key.
    int others = 0, othersChanged = 0;
    for (int col = 0; col < n; ++col) {
        if (col == s.rowIdColumn || s.identity.contains(s.columns[col], Qt::CaseInsensitive)) continue;
        ++others;
        if (changed(col)) ++othersChanged;
    }
    if ((s.rowIdColumn >= 0 && changed(s.rowIdColumn)) || (others > 0 && othersChanged == others)) c.kind = Conflict::Replaced;
    for (int col : c.changed)
        if (col < fieldCount() && size_t(col) < dirty_.size() && dirty_[size_t(col)]) c.overlaps = true;
    return c;
}

namespace {

// A value as a message shows it, cut when long; a null string for Null.
QString shownText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::QByteArray) return QCoreApplication::translate("platform::Recordset", "(binary data)");
    QString t = sql::shownValue(v).toString();
    constexpr int kShown = 40;
    if (t.size() > kShown) {
        int cut = kShown;
        if (t[cut - 1].isHighSurrogate()) --cut;
        t = t.left(cut) + QChar(0x2026);
    }
    return t.isNull() ? QStringLiteral("") : t;
}

// The same, quoted.
QString quotedValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QCoreApplication::translate("platform::Recordset", "empty");
    return u'\'' + shownText(v) + u'\'';
}

}  // namespace

Error Recordset::Private::conflictError(const Conflict& c, bool deleting) const {
    const sql::EngineSource& s = *source_;
    if (c.kind != Conflict::Changed)
        return Error(ErrDataChanged, deleting
            ? QCoreApplication::translate("platform::Recordset",
                  "Data has changed: another user deleted this record after it was read, so it was not deleted.")
            : QCoreApplication::translate("platform::Recordset",
                  "Data has changed: another user deleted this record after it was read, so it was not saved. Your "
                  "change stays on screen until you move to another record."),
            {ErrorCause::DeletedByOther, s.table});
    QStringList named;
    ErrorCause cause{ErrorCause::ChangedByOther, s.table};
    for (int col : c.changed) {
        const QString name = col < s.fields.size() ? s.fields[col] : s.columns[col];
        named << QCoreApplication::translate("platform::Recordset", "'%1' (now %2)").arg(name, quotedValue(c.now[col]));
        cause.fields << name;
        cause.values << shownText(c.now[col]);
    }
    if (!deleting && !named.isEmpty()) cause.retry = c.overlaps ? ErrorCause::RetryReplaces : ErrorCause::RetryKeepsBoth;
    const QString what = named.isEmpty() ? QCoreApplication::translate("platform::Recordset", "this record")
                         : named.size() == 1 ? QCoreApplication::translate("platform::Recordset", "the field %1 of this record").arg(named[0])
                                             : QCoreApplication::translate("platform::Recordset", "the fields %1 of this record").arg(named.join(QStringLiteral(", ")));
    if (deleting)
        return Error(ErrDataChanged, QCoreApplication::translate("platform::Recordset",
            "Data has changed: another user changed %1 after it was read, so it was not deleted. Move to another record "
            "and back to see it as it is now.").arg(what), cause);
    if (c.overlaps || named.isEmpty())
        return Error(ErrDataChanged, QCoreApplication::translate("platform::Recordset",
            "Data has changed: another user changed %1 after it was read, so it was not saved. Save again to replace "
            "their change with yours, or cancel to see the record as it is now.").arg(what), cause);
    return Error(ErrDataChanged, QCoreApplication::translate("platform::Recordset",
        "Data has changed: another user changed %1 after it was read, so it was not saved. Save again to keep both "
        "their change and yours, or cancel to see the record as it is now.").arg(what), cause);
}

// After a save or delete refused because someone else changed the record, the user has been
// told. A record changed: what is there now becomes what the edit is checked against, and the
// fields the user did not change show it, so saving again writes the user's fields over the
// record as it is now, keeping the other change. A record deleted, or replaced by another under
// its key, is gone from the set; the typing stays on screen until the next move.
void Recordset::Private::settleConflict(const Conflict& c) {
    if (c.kind == Conflict::Changed) {
        emit q->rowChanged(pos_);   // as it is now
        if (editMode_ != EditInProgress) return;
        original_ = c.now;
        for (int i = 0; i < fieldCount() && i < c.now.size(); ++i)
            if (!dirty_[size_t(i)]) buffer_[i] = c.now[i];
        return;
    }
    discardPending();
    eraseKey(size_t(pos_));
    currentDeleted_ = true;
    cache_ = Cache::None;
    emit q->rowsRemoved(pos_, 1);
    notifyState();
}

void Recordset::Private::Update() {
    if (editMode_ == EditNone) throw Error(ErrUpdateWithoutEdit);
    requireUpdatable();
    settleReads();
    const sql::EngineSource& s = *source_;
    std::vector<int> written;
    for (int i = 0; i < fieldCount(); ++i)
        if (dirty_[size_t(i)]) written.push_back(i);
    auto tooMany = [&](qsizetype rows) {
        return Error(ErrReadOnly, QCoreApplication::translate("platform::Recordset",
            "Cannot update: %1 records of the table '%2' share this record's key, so the change could not be kept to "
            "one of them; nothing was written.").arg(QString::number(rows), s.table));
    };
    if (editMode_ == EditInProgress) {
        requireCurrent();
        const Identity id = identityAt(pos_);
        if (written.empty()) {
            lastModified_ = keys_.encodedAt(size_t(pos_));
            discardPending();
            notifyState(true);
        emit q->currentChanged();
            return;
        }
        // Written only where the record is still, column by column, what was read; only the
        // fields the user changed are written.
        Identity newId;
        QVariantList newRow;
        bool found = false;
        std::optional<Conflict> conflict;
        try {
            engine_->transaction([&] {
                const std::vector<Identity> touched = source_->update(id, written, buffer_, original_);
                if (touched.empty()) {
                    conflict = conflictOf(id, original_);
                    throw conflictError(*conflict, false);
                }
                if (touched.size() > 1) throw tooMany(qsizetype(touched.size()));
                newId = touched.front();
                // Read back inside the transaction: what triggers and the column types made of it.
                found = readRow(newId, newRow);
            });
        } catch (const Error&) {
            if (conflict) settleConflict(*conflict);
            throw;
        }
        // A changed primary key: the record is followed to its new key.
        if (encode(newId) != encode(id)) keys_.replace(size_t(pos_), newId);
        lastModified_ = encode(newId);
        discardPending();
        cacheRow_ = std::move(newRow);
        cache_ = found ? Cache::Held : Cache::Gone;
        emit q->rowChanged(pos_);
    } else {
        Identity newId;
        engine_->transaction([&] {
            const std::vector<Identity> added = source_->insert(written, buffer_);
            if (added.size() != 1) throw Error(ErrDatabase, QCoreApplication::translate("platform::Recordset", "The record was not added (%1).").arg(s.context));
            newId = added.front();
        });
        // Added records join the end of the set, whatever its order.
        const qint64 oldCount = qint64(count());
        keys_.append(newId);
        if (loader_ && total_) ++*total_;
        lastModified_ = encode(newId);
        discardPending();
        // The record that was current before AddNew is current again; its row is still the one read.
        pos_ = addReturnPos_ >= oldCount ? qint64(count()) : addReturnPos_;
        emit q->rowsInserted(oldCount, 1);
    }
    notifyState(true);
    emit q->currentChanged();
}

void Recordset::Private::CancelUpdate(int) {
    // Even with nothing pending, what the form shows goes back to the stored record, so that
    // text typed after a save is discarded too. It is read anew, showing another user's change;
    // a read that fails leaves everything as it was.
    QVariantList row;
    const bool onRecord = !currentDeleted_ && pos_ >= 0 && pos_ < qint64(count());
    const bool found = onRecord && readRow(pos_, row);
    discardPending();
    if (onRecord) {
        cacheRow_ = std::move(row);
        cache_ = found ? Cache::Held : Cache::Gone;
        emit q->rowChanged(pos_);   // read anew: another user's change shows
    }
    notifyState(true);
    emit q->currentChanged();
}

void Recordset::Private::Delete() {
    requireUpdatable();
    if (editMode_ == EditAdd) throw Error(ErrNoCurrentRecord);
    settleReads();
    requireCurrent();
    const sql::EngineSource& s = *source_;
    const QVariantList row = currentRow();
    const Identity id = identityAt(pos_);
    // Deleted only while the record is still, column by column, as it was read.
    std::optional<Conflict> conflict;
    try {
        engine_->transaction([&] {
            const std::optional<qint64> key = keys_.integral() ? std::optional<qint64>(keys_.intAt(size_t(pos_))) : std::nullopt;
            const qint64 changes = source_->remove(id, row, key);
            if (changes == 0) {
                conflict = conflictOf(id, row);
                throw conflictError(*conflict, true);
            }
            if (changes > 1)
                throw Error(ErrReadOnly, QCoreApplication::translate("platform::Recordset",
                    "Cannot delete: %1 records of the table '%2' share this record's key and values; nothing was deleted.").arg(QString::number(changes), s.table));
        });
    } catch (const Error&) {
        if (conflict) settleConflict(*conflict);
        throw;
    }
    discardPending();
    eraseKey(size_t(pos_));
    currentDeleted_ = true;
    cache_ = Cache::None;
    emit q->rowsRemoved(pos_, 1);
    notifyState(true);
    emit q->currentChanged();
}

// --- the published members, each done by the private part --------------------------------------

int Recordset::RecordCount() const { return d->RecordCount(); }
int Recordset::EditMode() const { return d->EditMode(); }
int Recordset::ownEditMode() const { return d->editMode_; }
RecordsetOwner* Recordset::owner() const { return d->owner_; }
void Recordset::setOwner(RecordsetOwner* o) { d->owner_ = o; }
bool Recordset::isBOF() const { return d->isBOF(); }
bool Recordset::isEOF() const { return d->isEOF(); }
int Recordset::AbsolutePosition() const { return d->AbsolutePosition(); }
void Recordset::setAbsolutePosition(int position) { d->setAbsolutePosition(position); }
QByteArray Recordset::Bookmark() const { return d->Bookmark(); }
void Recordset::setBookmark(const QByteArray& b) { d->setBookmark(b); }
QByteArray Recordset::LastModified() const { return d->LastModified(); }
QString Recordset::Filter() const { return d->filter_; }
void Recordset::setFilter(const QString& f) { d->setFilter(f); }
QString Recordset::Sort() const { return d->sort_; }
void Recordset::setSort(const QString& s) { d->setSort(s); }
platform::Fields* Recordset::fields() const { return d->fields_; }
bool Recordset::Updatable() const { return d->Updatable(); }
QString Recordset::RecordSource() const { return d->recordSource_; }

void Recordset::MoveFirst() { d->MoveFirst(); }
void Recordset::MoveLast() { d->MoveLast(); }
void Recordset::MoveNext() { d->MoveNext(); }
void Recordset::MovePrevious() { d->MovePrevious(); }
void Recordset::AddNew() { d->AddNew(); }
void Recordset::Edit() { d->Edit(); }
void Recordset::Update() { d->Update(); }
void Recordset::Delete() { d->Delete(); }
void Recordset::CancelUpdate(int updateType) { d->CancelUpdate(updateType); }
Recordset* Recordset::OpenRecordset() { return d->OpenRecordset(); }
Field* Recordset::Fields(const QVariant& key) const { return d->fields_->Item(key); }

std::shared_ptr<Recordset> Recordset::openRecordset() const { return d->openRecordset(); }
std::shared_ptr<Recordset> Recordset::openSource() const { return d->openSource(); }
bool Recordset::fullyRead() const { return !d->loader_; }
const std::optional<Error>& Recordset::readError() const { return d->readError_; }

int Recordset::fieldCount() const { return d->fieldCount(); }
QString Recordset::fieldName(int i) const { return d->fieldName(i); }
int Recordset::fieldIndex(const QString& name) const { return d->fieldIndex(name); }
Recordset::FieldKind Recordset::fieldKind(int i) const { return d->fieldKind(i); }
bool Recordset::hasCurrent() const { return d->hasCurrent(); }
bool Recordset::isCurrentDeleted() const { return d->currentDeleted_; }
QVariant Recordset::value(int i) const { return d->value(i); }
void Recordset::setValue(int i, const QVariant& v) { d->setValue(i, v); }
std::shared_ptr<sql::Engine> Recordset::engine() const { return d->engine_; }
std::shared_ptr<sql::Database> Recordset::database() const { return d->engine_->fileDatabase(); }

std::vector<QVariantList> Recordset::readRows(qint64 first, qint64 count) const { return d->readRows(first, count); }
qint64 Recordset::loadedCount() const { return qint64(d->count()); }
void Recordset::readAhead(qint64 rows) { d->readAhead(rows); }
QMetaType Recordset::fieldMetaType(int i) const { return d->fieldMetaType(i); }
QVariant Recordset::storedForm(int i, const QVariant& v) const { return d->convert(d->checkIndex(i), v); }
void Recordset::ownerTypingChanged() { d->notifyState(); }
bool Recordset::watchesEditMode() const { return d->told_[Private::WatchEditMode].watched; }

}  // namespace platform
