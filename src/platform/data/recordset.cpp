#include "platform/data/recordset.h"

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
#include <sqlite3.h>

namespace platform {

using sql::Statement;

namespace {

// Names are quoted once, here, and joined by concatenation: a name can never change the
// meaning of a statement, whatever it holds (quotes, "%1", brackets).
QString q(const QString& name) { return sql::quoteIdentifier(name); }

QString quotedList(const QStringList& names) {
    QString out;
    for (const QString& n : names) {
        if (!out.isEmpty()) out += QStringLiteral(", ");
        out += q(n);
    }
    return out;
}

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

// --- SQL text over one table -------------------------------------------------------------------

struct SqlToken {
    enum Kind { Word, Name, Other } kind;
    QString text;    // a word as written, a name without its quotes, or the character
    int begin = 0;   // offset in the text
    int depth = 0;   // parentheses around it
};

// Enough of the engine's tokens to find a query's top-level clauses: comments, literals and
// quoted names are skipped whole, parentheses counted.
std::vector<SqlToken> scanSql(const QString& s) {
    std::vector<SqlToken> out;
    const int n = int(s.size());
    int depth = 0;
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int e = int(s.indexOf(QStringLiteral("*/"), i + 2));
            i = e < 0 ? n : e + 2;
            continue;
        }
        SqlToken t{SqlToken::Other, QString(c), i, depth};
        if (c == u'\'' || c == u'"' || c == u'`') {
            QString text;
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) { text += c; j += 2; continue; }
                    break;
                }
                text += s[j++];
            }
            if (c != u'\'') t = {SqlToken::Name, text, i, depth};
            i = j + 1;
        } else if (c == u'[') {
            const int e = int(s.indexOf(u']', i + 1));
            t = {SqlToken::Name, s.mid(i + 1, (e < 0 ? n : e) - i - 1), i, depth};
            i = e < 0 ? n : e + 1;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$')) ++j;
            t = {SqlToken::Word, s.mid(i, j - i), i, depth};
            i = j;
        } else if (c.isDigit()) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.')) ++i;
        } else {
            if (c == u'(') ++depth;
            if (c == u')') t.depth = --depth;
            ++i;
        }
        out.push_back(std::move(t));
    }
    return out;
}

bool isWord(const SqlToken& t, const char* w) {
    return t.kind == SqlToken::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isWordIn(const SqlToken& t, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return isWord(t, w); });
}

struct OneTable {
    QString table;    // as written, without quotes
    int fromAt = -1;  // offset of the top-level FROM
};

// A SELECT that shows rows of one table as they are (a WHERE, an ORDER BY, a LIMIT and chosen
// columns allowed); otherwise nothing, and `why` says what it does instead.
std::optional<OneTable> oneTable(const QString& sqlText, QString& why) {
    std::vector<SqlToken> top;
    for (SqlToken& t : scanSql(sqlText))
        if (t.depth == 0) top.push_back(std::move(t));
    auto fail = [&](const char* w) {
        why = QCoreApplication::translate("platform::Recordset", w);
        return std::nullopt;
    };
    if (top.empty() || !isWord(top[0], "select")) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "is not a plain SELECT"));
    if (top.size() > 1 && isWord(top[1], "distinct")) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "uses DISTINCT"));
    size_t k = 1;
    while (k < top.size() && !isWord(top[k], "from")) ++k;
    if (k == top.size()) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "reads no table"));
    OneTable out;
    out.fromAt = top[k].begin;
    ++k;
    auto isNameAt = [&](size_t i) {
        return i < top.size() && (top[i].kind == SqlToken::Name || (top[i].kind == SqlToken::Word && !isWord(top[i], "select")));
    };
    if (!isNameAt(k)) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "reads a subquery, not a table"));
    if (k + 1 < top.size() && top[k + 1].text == u'.' && top[k + 1].kind == SqlToken::Other) {
        if (top[k].text.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0 || !isNameAt(k + 2))
            return fail(QT_TRANSLATE_NOOP("platform::Recordset", "reads a table of another database"));
        k += 2;
    }
    out.table = top[k++].text;
    if (k < top.size() && top[k].text == u'(' && top[k].kind == SqlToken::Other) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "reads a function, not a table"));
    static const std::initializer_list<const char*> joins = {"join", "natural", "left", "right", "full", "inner", "cross", "outer"};
    static const std::initializer_list<const char*> clauses = {"where", "order", "limit", "group", "having", "window",
                                                               "union", "intersect", "except", "on", "using", "indexed", "not"};
    if (k < top.size() && isWord(top[k], "as")) {
        if (!isNameAt(k + 1)) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "has a form this record set cannot change"));
        k += 2;
    } else if (k < top.size() && (top[k].kind == SqlToken::Name ||
                                  (top[k].kind == SqlToken::Word && !isWordIn(top[k], joins) && !isWordIn(top[k], clauses)))) {
        ++k;   // an alias
    }
    if (k < top.size() && ((top[k].kind == SqlToken::Other && top[k].text == u',') || isWordIn(top[k], joins)))
        return fail(QT_TRANSLATE_NOOP("platform::Recordset", "joins tables"));
    if (k < top.size() && !isWordIn(top[k], {"where", "order", "limit", "group", "having", "window", "union", "intersect", "except"}))
        return fail(QT_TRANSLATE_NOOP("platform::Recordset", "has a form this record set cannot change"));
    for (; k < top.size(); ++k) {
        if (isWordIn(top[k], {"group", "having"})) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "groups its records"));
        if (isWord(top[k], "window")) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "computes its records"));
        if (isWordIn(top[k], {"union", "intersect", "except"})) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "combines queries"));
    }
    return out;
}

// --- what a table says of itself ---------------------------------------------------------------

int indexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

struct TableInfo {
    QStringList columns;    // in the table's order, as SELECT * shows them
    QStringList declared;   // their declared types
    QStringList key;        // the primary key's columns, in the key's order
    QString rowNumber;      // a name that reaches the engine's row number, if any does
    bool keyIsRowNumber = false;   // an INTEGER PRIMARY KEY, which is the row number itself
};

TableInfo describeTable(sql::Database& db, const QString& table) {
    TableInfo info;
    QStringList every;   // hidden columns too: they shadow the row number's names as well
    std::vector<std::pair<int, QString>> key;
    {
        Statement st(db, QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?1, 'main')"));
        st.bind(1, table);
        while (st.step()) {
            const QString name = st.column(0).toString();
            every << name;
            if (st.column(3).toInt() == 1) continue;   // a virtual table's hidden column
            info.columns << name;
            info.declared << st.column(1).toString();
            if (const int pk = st.column(2).toInt(); pk > 0) key.emplace_back(pk, name);
        }
        st.reset();
    }
    std::sort(key.begin(), key.end());
    for (const auto& k : key) info.key << k.second;
    for (const char* candidate : {"rowid", "_rowid_", "oid"}) {
        const QString name = QLatin1String(candidate);
        if (every.contains(name, Qt::CaseInsensitive)) continue;
        // Tables made WITHOUT ROWID have none.
        sqlite3_stmt* probe = nullptr;
        const QByteArray text = (QStringLiteral("SELECT ") + q(name) + QStringLiteral(" FROM ") + q(table)).toUtf8();
        const bool ok = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        if (ok) info.rowNumber = name;
        break;
    }
    // Only a one-column key declared exactly INTEGER is the row number, and then it has no index
    // of its own (a key declared INTEGER PRIMARY KEY DESC, say, gets one and is not).
    if (info.key.size() == 1 && !info.rowNumber.isEmpty() &&
        info.declared[indexOfName(info.columns, info.key[0])].trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
        Statement st(db, QStringLiteral("SELECT count(*) FROM pragma_index_list(?1, 'main') WHERE origin = 'pk'"));
        st.bind(1, table);
        info.keyIsRowNumber = st.step() && st.columnInt64(0) == 0;
        st.reset();
    }
    return info;
}

// --- values as their column's type -------------------------------------------------------------

// How a field's text is taken: by the declared type of its column.
enum class FieldType { Any, Text, Integer, Real, Numeric, Boolean, Date, DateTime, Time };

// The engine's affinity rules, in their order; of the numeric rest, Booleans and dates are
// kept as TRUE and the engine's date functions read them.
FieldType fieldType(const QString& declared) {
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT"))) return FieldType::Text;
    if (d.contains(QLatin1String("BLOB")) || d.trimmed().isEmpty()) return FieldType::Any;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB"))) return FieldType::Real;
    int end = 0;
    while (end < d.size() && d[end].isLetter()) ++end;
    const QString word = d.left(end);
    if (word == u"BOOLEAN" || word == u"BOOL" || word == u"BIT" || word == u"YESNO" || word == u"LOGICAL") return FieldType::Boolean;
    if (word == u"DATETIME" || word == u"TIMESTAMP") return FieldType::DateTime;
    if (word == u"DATE") return FieldType::Date;
    if (word == u"TIME") return FieldType::Time;
    return FieldType::Numeric;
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
    ++rs_->watchedFields_;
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
void Recordset::Blocks<T>::push_back(const T& v) {
    // A block is made as the last one fills; its pages are touched only as values arrive.
    if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::unique_ptr<T[]>(new T[kBlock]));
    (*this)[size_++] = v;
}

template <class T>
void Recordset::Blocks<T>::erase(size_t i) {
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

Recordset::Identity Recordset::Keyset::at(size_t i) const {
    if (!general_) return {QVariant(qlonglong(ints_[i]))};
    Identity id;
    decode(bytesOf(entries_[i]), entries_[i].length, id);
    return id;
}

QByteArray Recordset::Keyset::encodedAt(size_t i) const {
    if (!general_) return encode({QVariant(qlonglong(ints_[i]))});
    return QByteArray(bytesOf(entries_[i]), entries_[i].length);
}

void Recordset::Keyset::appendEncoded(const QByteArray& e) {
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

void Recordset::Keyset::generalise() {
    if (general_) return;
    general_ = true;
    for (size_t i = 0; i < ints_.size(); ++i) appendEncoded(encode({QVariant(qlonglong(ints_[i]))}));
    ints_ = {};
}

void Recordset::Keyset::append(const Identity& id) {
    if (id.size() == 1 && id[0].typeId() == QMetaType::LongLong && !general_) return appendInt(id[0].toLongLong());
    generalise();
    appendEncoded(encode(id));
}

void Recordset::Keyset::replace(size_t i, const Identity& id) {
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

void Recordset::Keyset::erase(size_t i) {
    if (!general_) ints_.erase(i);
    else entries_.erase(i);
}

qint64 Recordset::Keyset::find(const Identity& id, qint64 hint) const {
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

namespace {

// The bounds on reading a record source (see the header), read from the environment as a set
// opens so that a program, or a test, may change them.
qint64 maxRecords() {
    bool ok = false;
    const qint64 n = qEnvironmentVariable("TAVRION_MAX_RECORDS").toLongLong(&ok);
    return ok && n > 0 ? n : 10000000;
}

int readWaitMs() {
    bool ok = false;
    const double s = qEnvironmentVariable("TAVRION_READ_WAIT_S").toDouble(&ok);
    return ok && s > 0 ? int(std::min(s, 2e6) * 1000) : 60000;
}

Error tooManyRecords(qint64 limit) {
    return Error(ErrDatabase, QCoreApplication::translate("platform::Recordset",
        "The record source gives more than %1 records, the most that are kept of a query: it was not opened. Narrow the "
        "query (with a WHERE or a LIMIT), or raise the limit with the setting TAVRION_MAX_RECORDS.").arg(limit));
}

Error tooLong(int ms) {
    return Error(ErrDatabase, QCoreApplication::translate("platform::Recordset",
        "Reading the record source was stopped after %1 s without an end: it was not opened. Narrow the query or the "
        "filter, or raise the limit with the setting TAVRION_READ_WAIT_S.").arg(QString::number(ms / 1000.0, 'g', 4)));
}

Error interrupted(qint64 rows) {
    return Error(ErrDatabase, QCoreApplication::translate("platform::Recordset",
        "Reading the record source was stopped with Esc after %1 records: it was not opened.").arg(rows));
}

}  // namespace

// The copy of a query's result that snapshot sets run over, made row by row in the query's
// order and numbered from 1; dropped with the last of them.
struct Recordset::SnapshotTable {
    std::shared_ptr<sql::Database> db;
    QString name;
    // While the copy is being made: the query still being read, and the insert into the copy.
    std::unique_ptr<Statement> query, insert;
    qint64 rows = 0;
    qint64 limit = 0;
    std::optional<Error> failed;   // what stopped the copy; the sets over it are empty

    bool copying() const { return query != nullptr; }
    // Copies until `until` rows are there (all when < 0) or the query ends; throws what stops it.
    void copyUntil(qint64 until) {
        if (failed) throw *failed;
        if (!query) return;
        sqlite3_stmt* q = query->handle();
        sqlite3_stmt* ins = insert->handle();
        const int columns = query->columnCount();
        // In one transaction of the temporary storage for each part copied.
        const bool own = sqlite3_get_autocommit(db->handle());
        try {
            if (own) db->exec(QStringLiteral("BEGIN"));
            while (until < 0 || rows < until) {
                if (!query->step(QStringLiteral("copying the record source"))) {
                    query.reset();
                    insert.reset();
                    db->removePendingRead(this);
                    break;
                }
                if (rows == limit) throw tooManyRecords(limit);
                sqlite3_bind_int64(ins, 1, ++rows);
                for (int c = 0; c < columns; ++c) sqlite3_bind_value(ins, c + 2, sqlite3_column_value(q, c));
                const int rc = sqlite3_step(ins);
                sqlite3_reset(ins);
                if (rc != SQLITE_DONE) throw db->lastError(rc, QStringLiteral("copying the record source"));
            }
            if (own) db->exec(QStringLiteral("COMMIT"));
        } catch (const Error& e) {
            if (own && !sqlite3_get_autocommit(db->handle())) sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            failed = e;
            query.reset();
            insert.reset();
            db->removePendingRead(this);
            throw;
        }
    }
    ~SnapshotTable() {
        query.reset();
        insert.reset();
        db->removePendingRead(this);
        try {
            db->exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + q(name));
        } catch (const Error&) {
            // The connection closes soon after and takes its temporary tables with it.
        }
    }
};

// What the sets opened from one record source share: where their rows are, how a row is
// identified, and the text of the statements that read and identify it.
struct Recordset::Source {
    Kind kind = Kind::Table;
    QString table;                  // the table's name, or the copy's
    QString tableSql;               // the same, quoted (and qualified) for SQL
    QString context;                // the table as failures name it
    QStringList fields;             // the names the set shows
    // The columns a row is read as, all of its table's: the fields', then the others, then its
    // row number where that is not its key (rowIdColumn). Saves and deletes compare them all.
    QStringList columns;
    int rowIdColumn = -1;
    std::vector<FieldType> types;   // of each field
    TableInfo info;
    QStringList identity;           // the columns that identify a row
    bool rowNumber = false;         // the identity is the engine's row number
    bool integral = false;          // every identity is one integer: no need to look at its type
    QString whyReadOnly;            // why its records cannot be changed, whatever the connection
    std::shared_ptr<SnapshotTable> snapshot;
    // SQL text over one table: the user's text and where its columns end.
    QString userQuery;
    int fromAt = -1;
    // Made by finish().
    QString query;                  // the user's query with the identity after its columns
    QStringList identityAliases;    // their names in that query's result
    QString identityList;           // the identity columns, quoted
    QString identityMatch;          // the condition that picks one row by identity
    QString naturalOrder;           // the table's own order: its row number, else its key
    // The one integer column that order follows, where there is one (the row number, or the
    // copy's key): a set in that order is read in chunks, each after the last number read.
    QString orderNumber;
    QString rowSql;                 // a row's columns by identity

    // A table or saved query by name; false when the rows of `table` must be copied.
    bool fromName(sql::Database& d, const QString& name);
    // SQL text; false when the rows must be copied.
    bool fromQuery(sql::Database& d, const QString& query);
    // The rows of a query that cannot be kept by identity, to be copied in its order as the
    // first set over them reads them.
    void copyOf(const std::shared_ptr<sql::Database>& db, const QString& query);
    // Identifies rows by the primary key, or by the row number when asked or when there is no key.
    void finish(bool byRowNumber);
    // Whether the table holds rows whose key has an empty (NULL) part.
    bool hasEmptyKeys(sql::Database& d) const;
};

namespace {

// A table or saved query of the database by name regardless of case: its real name and type.
QString findTable(sql::Database& d, const QString& name, QString& type) {
    Statement find(d, QStringLiteral("SELECT type, name FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE "
                                     "AND type IN ('table', 'view')"));
    find.bind(1, name);
    QString real;
    if (find.step()) {
        type = find.column(0).toString();
        real = find.column(1).toString();
    }
    find.reset();
    return real;
}

QString noIdentity(const QString& table) {
    return QCoreApplication::translate("platform::Recordset",
        "the table '%1' has no primary key, and its own columns named rowid, _rowid_ and oid hide the engine's row "
        "number, so a record cannot be told apart from the others").arg(table);
}

}  // namespace

bool Recordset::Source::fromName(sql::Database& d, const QString& name) {
    QString type;
    const QString real = findTable(d, name, type);
    if (real.isEmpty()) throw Error(ErrNoSuchTable, QCoreApplication::translate("platform::Recordset", "The database has no table or query named '%1'.").arg(name));
    table = real;
    if (type != u"table") {
        whyReadOnly = QCoreApplication::translate("platform::Recordset", "the record source '%1' is a saved query, whose records cannot be changed").arg(real);
        return false;
    }
    info = describeTable(d, real);
    if (info.key.isEmpty() && info.rowNumber.isEmpty()) {
        whyReadOnly = noIdentity(real);
        return false;
    }
    tableSql = q(real);
    Statement cols(d, QStringLiteral("SELECT * FROM ") + tableSql + QStringLiteral(" LIMIT 0"));
    for (int i = 0; i < cols.columnCount(); ++i) fields << cols.columnName(i);
    columns = fields;
    return true;
}

bool Recordset::Source::fromQuery(sql::Database& d, const QString& text) {
    Statement probe(d, text);
    if (probe.hadTail()) throw Error(ErrSyntax, QCoreApplication::translate("platform::Recordset", "The record source must be a single query."));
    if (!probe.readOnly() || probe.columnCount() == 0)
        throw Error(ErrSyntax, QCoreApplication::translate("platform::Recordset", "The record source must be a query that returns records."));
    auto readOnly = [&](const QString& why) {
        whyReadOnly = QCoreApplication::translate("platform::Recordset", "the record source is a query whose records cannot be changed: it %1").arg(why);
        return false;
    };
    QString why;
    const auto one = oneTable(text, why);
    if (!one) return readOnly(why);
    QString type;
    const QString real = findTable(d, one->table, type);
    if (real.isEmpty()) return readOnly(QCoreApplication::translate("platform::Recordset", "reads no table of the database"));
    if (type != u"table") return readOnly(QCoreApplication::translate("platform::Recordset", "reads the saved query '%1'").arg(real));
    info = describeTable(d, real);
    // Every column must be a column of that table, shown as it is stored.
    QStringList origins;
    for (int i = 0; i < probe.columnCount(); ++i) {
        const char* base = sqlite3_column_database_name(probe.handle(), i);
        const char* from = sqlite3_column_table_name(probe.handle(), i);
        const char* origin = sqlite3_column_origin_name(probe.handle(), i);
        const int at = origin ? indexOfName(info.columns, QString::fromUtf8(origin)) : -1;
        if (!base || !from || qstrcmp(base, "main") != 0 || real.compare(QString::fromUtf8(from), Qt::CaseInsensitive) != 0 || at < 0)
            return readOnly(QCoreApplication::translate("platform::Recordset", "computes its field '%1' instead of showing a column of the table").arg(probe.columnName(i)));
        origins << info.columns[at];   // a column shown twice is written as the last one set
    }
    if (info.key.isEmpty() && info.rowNumber.isEmpty()) {
        whyReadOnly = noIdentity(real);
        return false;
    }
    table = real;
    tableSql = q(real);
    for (int i = 0; i < probe.columnCount(); ++i) fields << probe.columnName(i);
    columns = origins;
    userQuery = text;
    fromAt = one->fromAt;
    // The query with the identity after its columns must be one the engine takes as it took
    // the user's; any doubt leaves the set read-only rather than failing it.
    finish(false);
    try {
        Statement check(d, query);
        if (check.hadTail() || check.columnCount() != probe.columnCount() + identity.size()) throw Error(ErrSyntax);
    } catch (const Error&) {
        *this = Source();
        return readOnly(QCoreApplication::translate("platform::Recordset", "has a form this record set cannot change"));
    }
    return true;
}

void Recordset::Source::copyOf(const std::shared_ptr<sql::Database>& db, const QString& text) {
    // The copy gets a key of its own, named apart from the query's columns, in the query's order.
    static quint64 serial = 0;
    sql::Database& d = *db;
    auto snap = std::make_shared<SnapshotTable>();
    snap->db = db;
    snap->name = QStringLiteral("tavrion_snapshot_") + QString::number(++serial);
    const QString t = QStringLiteral("temp.") + q(snap->name);
    auto run = [&](const QString& sqlText) {
        Statement st(d, sqlText);
        if (st.hadTail()) throw Error(ErrSyntax, QCoreApplication::translate("platform::Recordset", "The record source must be a single query."));
        st.step();
        st.reset();
    };
    // The line breaks end a comment that the query may close with.
    run(QStringLiteral("CREATE TEMP TABLE ") + q(snap->name) + QStringLiteral(" AS SELECT * FROM (") + text + QStringLiteral("\n) LIMIT 0"));
    QStringList names;
    {
        Statement st(d, QStringLiteral("SELECT name FROM pragma_table_info(?1, 'temp')"));
        st.bind(1, snap->name);
        while (st.step()) names << st.column(0).toString();
        st.reset();
    }
    QString key = QStringLiteral("tavrion_row");
    while (names.contains(key, Qt::CaseInsensitive)) key += u'_';
    run(QStringLiteral("DROP TABLE ") + t);
    run(QStringLiteral("CREATE TEMP TABLE ") + q(snap->name) + QStringLiteral(" (") + q(key) + QStringLiteral(" INTEGER PRIMARY KEY") +
        (names.isEmpty() ? QString() : QStringLiteral(", ") + quotedList(names)) + u')');
    // Copied row by row as the sets over it read it, so that a query that never ends is stopped
    // at the bound, or by Esc, and a long one shows its first records at once.
    QString marks = QStringLiteral("?");
    for (qsizetype i = 0; i < names.size(); ++i) marks += QStringLiteral(", ?");
    snap->insert = std::make_unique<Statement>(d, QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (") + q(key) +
                                                      (names.isEmpty() ? QString() : QStringLiteral(", ") + quotedList(names)) +
                                                      QStringLiteral(") VALUES (") + marks + u')');
    snap->query = std::make_unique<Statement>(d, QStringLiteral("SELECT * FROM (") + text + QStringLiteral("\n)"));
    snap->limit = maxRecords();
    // A write on the connection first finishes the copy, as it finishes a set's keyset.
    SnapshotTable* raw = snap.get();
    d.addPendingRead(raw, [raw] {
        try {
            raw->copyUntil(-1);
        } catch (const Error&) {
            // Kept in `failed`: the sets over the copy tell it.
        }
    });
    kind = Kind::Snapshot;
    table = snap->name;
    tableSql = t;
    fields = names;
    columns = names;
    identity = {key};
    integral = true;
    snapshot = std::move(snap);
}

void Recordset::Source::finish(bool byRowNumber) {
    context = QCoreApplication::translate("platform::Recordset", "table '%1'").arg(table);
    if (kind == Kind::Table) {
        rowNumber = byRowNumber || info.key.isEmpty();
        identity = rowNumber ? QStringList{info.rowNumber} : info.key;
        integral = rowNumber || info.keyIsRowNumber;
        // The whole row is read even where the set shows only some fields, and a save compares
        // every column: a key (or a row number, which VACUUM renumbers) may now name another row.
        // Where the table numbers its rows apart from its key, that number tells a row deleted and
        // replaced under the same key from the one that was read.
        columns = columns.mid(0, fields.size());
        for (const QString& c : info.columns)
            if (!columns.contains(c, Qt::CaseInsensitive)) columns << c;
        rowIdColumn = -1;
        if (!rowNumber && !info.keyIsRowNumber && !info.rowNumber.isEmpty()) {
            rowIdColumn = int(columns.size());
            columns << info.rowNumber;
        }
        types.clear();
        for (int i = 0; i < fields.size(); ++i) {
            const int at = indexOfName(info.columns, columns[i]);
            types.push_back(at < 0 ? FieldType::Any : fieldType(info.declared[at]));
        }
    }
    types.resize(size_t(fields.size()), FieldType::Any);
    identityList = quotedList(identity);
    // Rows come in the order they were added, as they always have, where the table numbers them.
    orderNumber = kind == Kind::Table ? info.rowNumber : identity.value(0);
    naturalOrder = orderNumber.isEmpty() ? identityList : q(orderNumber);
    identityMatch.clear();
    for (const QString& c : identity) {
        if (!identityMatch.isEmpty()) identityMatch += QStringLiteral(" AND ");
        identityMatch += q(c) + QStringLiteral(" IS ?");
    }
    rowSql = QStringLiteral("SELECT ") + quotedList(columns) + QStringLiteral(" FROM ") + tableSql + QStringLiteral(" WHERE ") + identityMatch;
    query.clear();
    identityAliases.clear();
    if (!userQuery.isEmpty()) {
        QString extra;
        for (int i = 0; i < identity.size(); ++i) {
            QString alias = QStringLiteral("tavrion_identity_") + QString::number(i + 1);
            while (fields.contains(alias, Qt::CaseInsensitive)) alias += u'_';
            identityAliases << alias;
            extra += QStringLiteral(", ") + q(identity[i]) + QStringLiteral(" AS ") + q(alias);
        }
        query = userQuery.left(fromAt) + extra + u' ' + userQuery.mid(fromAt);
    }
}

std::shared_ptr<Recordset> Recordset::open(std::shared_ptr<sql::Database> db, const QString& recordSource,
                                           bool readOnly) {
    if (!db) throw Error(ErrObjectNotSet);
    std::shared_ptr<Recordset> rs(new Recordset);
    rs->db_ = std::move(db);
    rs->recordSource_ = recordSource;
    rs->readOnly_ = readOnly;
    auto src = std::make_shared<Source>();
    if (sql::isSqlText(recordSource)) {
        QString query = recordSource.trimmed();
        while (query.endsWith(u';')) query.chop(1);
        if (!src->fromQuery(*rs->db_, query)) src->copyOf(rs->db_, query);
    } else {
        const QString name = sql::stripBrackets(recordSource);
        if (!src->fromName(*rs->db_, name)) src->copyOf(rs->db_, QStringLiteral("SELECT * FROM ") + q(src->table));
    }
    src->finish(false);
    if (!src->rowNumber && !src->integral && !src->info.rowNumber.isEmpty() && src->hasEmptyKeys(*rs->db_)) {
        // A key with empty (NULL) values, which the engine allows in old tables, tells no record
        // apart from another with the same: the row number does.
        src->finish(true);
    }
    rs->source_ = src;
    rs->load();
    return rs;
}

bool Recordset::Source::hasEmptyKeys(sql::Database& d) const {
    QString any;
    for (const QString& k : info.key) any += (any.isEmpty() ? QString() : QStringLiteral(" OR ")) + q(k) + QStringLiteral(" IS NULL");
    Statement st(d, QStringLiteral("SELECT 1 FROM ") + tableSql + QStringLiteral(" WHERE ") + any + QStringLiteral(" LIMIT 1"));
    const bool found = st.step();
    st.reset();
    return found;
}

Recordset::~Recordset() { stopLoading(); }

int Recordset::fieldCount() const { return int(source_->fields.size()); }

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

// How the rest of the keyset is read, and since when it has been read. A set in its table's
// own order is read in chunks, each a short statement that starts after the last row number
// read, up to the last there was as the set opened, so that no read transaction stays open
// between them; a set over a copy takes its rows as the copy is made.
struct Recordset::Loader {
    enum Mode { Chunks, Copy } mode = Chunks;
    std::unique_ptr<Statement> chunk;   // the identities after `after`, reset after each chunk
    bool numberIsIdentity = false;      // else the number is the column after the identity's
    qint64 after = std::numeric_limits<qint64>::min();
    qint64 upTo = 0;
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    bool watched = false;               // Esc may stop it
};

QString Recordset::keysetSql() const {
    const Source& s = *source_;
    const QString where = where_.isEmpty() ? QString() : QStringLiteral(" WHERE (") + where_.join(QStringLiteral(") AND (")) + u')';
    if (s.userQuery.isEmpty())
        return QStringLiteral("SELECT ") + s.identityList + QStringLiteral(" FROM ") + s.tableSql + where + QStringLiteral(" ORDER BY ") +
               (order_.isEmpty() ? QString() : order_ + QStringLiteral(", ")) + s.naturalOrder;
    if (where_.isEmpty() && order_.isEmpty()) return s.query;   // the query's own order
    return QStringLiteral("SELECT ") + quotedList(s.identityAliases) + QStringLiteral(" FROM (") + s.query + QStringLiteral("\n)") + where +
           (order_.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order_);
}

void Recordset::load() {
    stopLoading();
    const Source& s = *source_;
    keys_ = Keyset();
    total_.reset();
    readError_.reset();
    rowStmt_ = std::make_unique<Statement>(*db_, s.rowSql);
    if (!fields_) fields_ = new platform::Fields(this, s.fields);
    const sql::Database::TimeLimit limit(*db_, readWaitMs());
    try {
        if (s.snapshot && where_.isEmpty() && order_.isEmpty()) {
            // The sets over a copy with no filter or order of their own take its rows as it is made.
            loader_ = std::make_unique<Loader>();
            loader_->mode = Loader::Copy;
        } else {
            if (s.snapshot) s.snapshot->copyUntil(-1);
            if (s.userQuery.isEmpty() && order_.isEmpty() && !s.orderNumber.isEmpty()) {
                auto loader = std::make_unique<Loader>();
                Statement last(*db_, QStringLiteral("SELECT max(") + q(s.orderNumber) + QStringLiteral(") FROM ") + s.tableSql);
                last.step(s.context);
                loader->upTo = last.columnInt64(0);
                const bool empty = last.column(0).isNull();
                last.reset();
                if (!empty) {
                    // The identity is the number itself, or the number comes after it. The last
                    // number is looked at here rather than in the statement, where it would cost
                    // the engine a comparison a row.
                    const QString where = where_.isEmpty() ? QString() : QStringLiteral("(") + where_.join(QStringLiteral(") AND (")) + QStringLiteral(") AND ");
                    const QString n = q(s.orderNumber);
                    loader->numberIsIdentity = s.identity.size() == 1 && (s.rowNumber || s.info.keyIsRowNumber || s.kind == Kind::Snapshot);
                    loader->chunk = std::make_unique<Statement>(*db_, QStringLiteral("SELECT ") + s.identityList +
                        (loader->numberIsIdentity ? QString() : QStringLiteral(", ") + n) + QStringLiteral(" FROM ") + s.tableSql +
                        QStringLiteral(" WHERE ") + where + n + QStringLiteral(" > ? ORDER BY ") + n + QStringLiteral(" LIMIT ?"));
                    loader_ = std::move(loader);
                }
            } else {
                // Any other order is the engine's to make whole: the keyset is read at once.
                Statement keys(*db_, keysetSql());
                keys.bindAll(whereParams_);
                const int first = keys.columnCount() - int(s.identity.size());
                while (keys.step(s.context)) appendIdentity(keys, first);
                keys.reset();
            }
        }
    } catch (const Error&) {
        loader_.reset();
        if (limit.timedOut()) throw tooLong(readWaitMs());
        throw;
    }
    if (loader_) {
        // Writes on the connection come after the whole keyset; a failure then empties this set.
        db_->addPendingRead(this, [this] { readMore(-1); });
        try {
            // Without an event loop to read the rest in steps, all of it now.
            readMoreOrThrow(canStep() ? kFirstScreen : -1);
        } catch (const Error&) {
            stopLoading();
            throw;
        }
    }
    pos_ = count() ? 0 : -1;
    cache_ = Cache::None;
    if (pos_ == 0) cache_ = readRow(0, cacheRow_) ? Cache::Held : Cache::Gone;
    if (loader_) scheduleLoading();
}

void Recordset::appendIdentity(const Statement& st, int first) {
    const Source& s = *source_;
    sqlite3_stmt* h = st.handle();
    const qsizetype n = s.identity.size();
    // Each call into the engine costs: a row number needs only one.
    if (s.integral || (n == 1 && sqlite3_column_type(h, first) == SQLITE_INTEGER)) {
        keys_.appendInt(sqlite3_column_int64(h, first));
        return;
    }
    Identity id;
    for (int c = 0; c < n; ++c) id << st.column(first + c);
    keys_.append(id);
}

void Recordset::readMoreOrThrow(qint64 rows) {
    if (!loader_) return;
    const Source& s = *source_;
    const qint64 target = rows < 0 ? -1 : qint64(count()) + rows;
    const sql::Database::TimeLimit limit(*db_, readWaitMs());
    try {
        if (loader_->mode == Loader::Copy) {
            SnapshotTable& snap = *s.snapshot;
            snap.copyUntil(target);
            while (qint64(count()) < snap.rows && (target < 0 || qint64(count()) < target)) keys_.appendInt(qint64(count()) + 1);
            if (!snap.copying() && qint64(count()) == snap.rows) finishLoading();
            return;
        }
        Statement& st = *loader_->chunk;
        const int n = int(s.identity.size());
        while (target < 0 || qint64(count()) < target) {
            constexpr qint64 kLargest = qint64(1) << 20;
            const qint64 want = target < 0 ? kLargest : std::min(target - qint64(count()), kLargest);
            st.bindAll(whereParams_);
            const int b = int(whereParams_.size()) + 1;
            st.bind(b, QVariant(qlonglong(loader_->after)));
            st.bind(b + 1, QVariant(qlonglong(want)));
            const int numberAt = loader_->numberIsIdentity ? 0 : n;
            qint64 got = 0;
            bool past = false;
            while (st.step(s.context)) {
                const qint64 number = st.columnInt64(numberAt);
                // Records added since the set opened are not among its records.
                if (number > loader_->upTo) {
                    past = true;
                    break;
                }
                appendIdentity(st, 0);
                loader_->after = number;
                ++got;
            }
            st.reset();
            if (past || got < want) {
                finishLoading();
                return;
            }
        }
    } catch (const Error&) {
        if (limit.timedOut()) throw tooLong(readWaitMs());
        throw;
    }
}

void Recordset::readMore(qint64 rows) {
    const qint64 before = qint64(count());
    try {
        readMoreOrThrow(rows);
    } catch (const Error& e) {
        if (qint64(count()) > before) emit rowsInserted(before, qint64(count()) - before);
        fail(e);
        return;
    }
    if (qint64(count()) > before) emit rowsInserted(before, qint64(count()) - before);
}

void Recordset::readAhead(qint64 rows) {
    if (loader_ && rows > 0) readMore(rows);
}

void Recordset::loadUntil(qint64 pos) const {
    auto& self = const_cast<Recordset&>(*this);   // reading further changes what the set knows, not what it is
    while (self.loader_ && (pos < -1 || qint64(count()) <= pos))
        self.readMore(pos < -1 ? -1 : std::max<qint64>(pos + 1 - qint64(count()), 4096));
}

void Recordset::finishLoading() {
    stopLoading();
    total_.reset();
}

void Recordset::stopLoading() {
    if (loadTimer_) loadTimer_->stop();
    if (loader_ && loader_->watched)
        if (EscapeWatch* watch = EscapeWatch::instance()) watch->remove(this);
    loader_.reset();
    if (db_) db_->removePendingRead(this);
}

void Recordset::scheduleLoading() {
    if (!canStep()) return loadAll();
    if (!loadTimer_) {
        loadTimer_ = new QTimer(this);
        loadTimer_->setSingleShot(true);
        loadTimer_->setInterval(0);
        connect(loadTimer_, &QTimer::timeout, this, &Recordset::loadStep);
    }
    loadTimer_->start();
}

// A step from the event loop: reads for a few milliseconds, then lets the loop go on.
void Recordset::loadStep() {
    if (!loader_) return;
    const auto until = std::chrono::steady_clock::now() + kStepTime;
    while (loader_ && std::chrono::steady_clock::now() < until) readMore(4096);
    if (!loader_) return;
    if (!loader_->watched && std::chrono::steady_clock::now() - loader_->began >= kLongRead) {
        if (EscapeWatch* watch = EscapeWatch::instance()) {
            loader_->watched = true;
            watch->add(this, [this] { fail(interrupted(qint64(count()))); });
        }
    }
    loadTimer_->start();
}

// The set could not be read to its end: it is empty from then on. Whoever shows it is told
// from the event loop, not under the call that was reading.
void Recordset::fail(const Error& e) {
    stopLoading();
    readError_ = e;
    const qint64 had = qint64(count());
    keys_ = Keyset();
    total_.reset();
    pos_ = -1;
    currentDeleted_ = false;
    cache_ = Cache::None;
    if (had > 0) emit rowsRemoved(0, had);
    if (canStep()) QMetaObject::invokeMethod(this, &Recordset::reportFailure, Qt::QueuedConnection);
}

void Recordset::reportFailure() {
    const QPointer<Recordset> self(this);
    try {
        emit currentChanged();
        if (self && owner_ && readError_) owner_->recordsetFailed(*readError_);
    } catch (const Error&) {
        // Told as far as it could be: the set stays empty.
    }
}

void Recordset::settleReads() {
    const bool wasReading = loader_ != nullptr;
    db_->finishReads();
    if (wasReading && readError_ && editMode_ == EditInProgress)
        throw Error(ErrNoCurrentRecord, readError_->description());
}

int Recordset::RecordCount() const {
    if (loader_ && loader_->mode == Loader::Chunks && !total_ && where_.isEmpty()) {
        // The whole table as far as the set reads it: counted in one statement, without reading
        // the keyset.
        try {
            const sql::Database::TimeLimit limit(*db_, readWaitMs());
            const QString n = q(source_->orderNumber);
            Statement st(*db_, QStringLiteral("SELECT (SELECT count(*) FROM ") + source_->tableSql + QStringLiteral(") - (SELECT count(*) FROM ") +
                                   source_->tableSql + QStringLiteral(" WHERE ") + n + QStringLiteral(" > ?)"));
            st.bind(1, QVariant(qlonglong(loader_->upTo)));
            if (st.step(source_->context)) total_ = st.columnInt64(0);
            st.reset();
        } catch (const Error&) {
            // Read to the end instead.
        }
    }
    if (loader_ && total_) return int(*total_);
    loadAll();
    return int(count());
}

bool Recordset::isBOF() const {
    loadUntil(0);
    return count() == 0 || pos_ < 0;
}

bool Recordset::isEOF() const {
    loadUntil(std::max<qint64>(pos_, 0));
    return count() == 0 || pos_ >= qint64(count());
}

std::shared_ptr<Recordset> Recordset::openRecordset() const {
    std::shared_ptr<Recordset> rs(new Recordset);
    rs->db_ = db_;
    rs->recordSource_ = recordSource_;
    rs->source_ = source_;
    rs->readOnly_ = readOnly_;
    rs->where_ = where_;
    rs->whereParams_ = whereParams_;
    rs->order_ = order_;
    if (!filter_.trimmed().isEmpty()) {
        const sql::Fragment f = sql::translateFilter(filter_);
        rs->where_ << f.sql;
        rs->whereParams_ << f.params;
    }
    if (!sort_.trimmed().isEmpty()) rs->order_ = sql::translateSort(sort_);
    rs->load();
    return rs;
}

std::shared_ptr<Recordset> Recordset::openSource() const {
    std::shared_ptr<Recordset> rs(new Recordset);
    rs->db_ = db_;
    rs->recordSource_ = recordSource_;
    rs->source_ = source_;
    rs->readOnly_ = readOnly_;
    rs->load();
    return rs;
}

Recordset* Recordset::OpenRecordset() {
    lastOpened_ = openRecordset();
    return lastOpened_.get();
}

// --- reading -----------------------------------------------------------------------------------

void Recordset::bindIdentity(Statement& st, int first, qint64 pos) const {
    if (keys_.integral()) {
        st.bind(first, QVariant(qlonglong(keys_.intAt(size_t(pos)))));
        return;
    }
    st.bindAll(identityAt(pos), first);
}

bool Recordset::readRow(qint64 pos, QVariantList& row) const {
    bindIdentity(*rowStmt_, 1, pos);
    return fetchRow(row);
}

bool Recordset::readRow(const Identity& id, QVariantList& row) const {
    rowStmt_->bindAll(id);
    return fetchRow(row);
}

bool Recordset::fetchRow(QVariantList& row) const {
    const bool found = rowStmt_->step(source_->context);
    row.clear();
    if (found) {
        const int n = rowStmt_->columnCount();
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << rowStmt_->column(i);
    }
    rowStmt_->reset();
    return found;
}

std::vector<QVariantList> Recordset::readRows(qint64 first, qint64 count) const {
    std::vector<QVariantList> rows;
    first = std::max<qint64>(first, 0);
    if (count <= 0) return rows;
    loadUntil(count > std::numeric_limits<qint64>::max() - first ? -2 : first + count - 1);
    const qint64 n = qint64(keys_.size());
    if (first >= n) return rows;
    const qint64 end = count > n - first ? n : first + count;
    rows.reserve(size_t(end - first));
    const int fields = fieldCount();
    // The rows are read inside one read transaction, so that the file's lock is taken once for
    // them all rather than once a row (unless a transaction is open already).
    sqlite3* h = db_->handle();
    const bool own = sqlite3_get_autocommit(h) && sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    struct End {
        sqlite3* h;
        bool own;
        ~End() {
            if (own) sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);   // nothing was written
        }
    } endRead{h, own};
    for (qint64 p = first; p < end; ++p) {
        QVariantList row;
        if (readRow(p, row)) {
            row.resize(fields);
            for (QVariant& v : row) v = sql::shownValue(v);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

const QVariantList& Recordset::currentRow() const {
    if (cache_ == Cache::None) cache_ = readRow(pos_, cacheRow_) ? Cache::Held : Cache::Gone;
    // Another program, or another set of the same table, may have deleted the row meanwhile.
    if (cache_ == Cache::Gone) throw Error(ErrNoCurrentRecord, QCoreApplication::translate("platform::Recordset", "No current record: the record was deleted."));
    return cacheRow_;
}

// --- position ----------------------------------------------------------------------------------

bool Recordset::hasCurrent() const {
    return editMode_ == EditAdd || (!currentDeleted_ && pos_ >= 0 && pos_ < qint64(count()));
}

void Recordset::moveTo(qint64 pos) {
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
    emit currentChanged();
}

// The save may raise events and add a record; each move reads the set's state only after it.
void Recordset::saveOwnersTyping() {
    if (owner_ && owner_->hasPendingTyping()) owner_->savePendingTyping();
}

void Recordset::MoveFirst() {
    saveOwnersTyping();
    loadUntil(0);
    moveTo(count() ? 0 : -1);
}

void Recordset::MoveLast() {
    saveOwnersTyping();
    loadAll();
    moveTo(count() ? qint64(count()) - 1 : -1);
}

void Recordset::MoveNext() {
    saveOwnersTyping();
    // After a delete pos_ already names the record that followed the deleted one.
    if (currentDeleted_) return moveTo(pos_);
    if (isEOF()) throw Error(ErrNoCurrentRecord);
    moveTo(pos_ + 1);
}

void Recordset::MovePrevious() {
    saveOwnersTyping();
    if (isBOF()) throw Error(ErrNoCurrentRecord);
    moveTo(pos_ - 1);
}

void Recordset::setAbsolutePosition(int position) {
    saveOwnersTyping();
    loadUntil(position);
    if (position < 0 || position >= qint64(count()))
        throw Error(ErrInvalidArgument, QCoreApplication::translate("platform::Recordset", "Invalid argument: no record at position %1.").arg(position));
    moveTo(position);
}

QByteArray Recordset::Bookmark() const {
    requireCurrent();
    if (editMode_ == EditAdd) throw Error(ErrNoCurrentRecord);
    return keys_.encodedAt(size_t(pos_));
}

void Recordset::setBookmark(const QByteArray& b) {
    saveOwnersTyping();
    loadAll();
    Identity id;
    const qint64 pos = decode(b.constData(), b.size(), id) && id.size() == source_->identity.size() ? keys_.find(id, pos_) : -1;
    if (pos < 0) throw Error(ErrInvalidBookmark);
    moveTo(pos);
}

QByteArray Recordset::LastModified() const {
    if (!lastModified_) throw Error(ErrNoCurrentRecord, QCoreApplication::translate("platform::Recordset", "No record has been added or changed yet."));
    return *lastModified_;
}

// --- fields ------------------------------------------------------------------------------------

// --- the NOTIFY signals ----------------------------------------------------------------------

void Recordset::setFilter(const QString& f) {
    if (f == filter_) return;
    filter_ = f;
    emit filterChanged(f);
}

void Recordset::setSort(const QString& s) {
    if (s == sort_) return;
    sort_ = s;
    emit sortChanged(s);
}

QVariant Recordset::watchedValue(int w) const {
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
    static const QMetaMethod watched[WatchedCount] = {
        QMetaMethod::fromSignal(&Recordset::recordCountChanged), QMetaMethod::fromSignal(&Recordset::editModeChanged),
        QMetaMethod::fromSignal(&Recordset::bofChanged),         QMetaMethod::fromSignal(&Recordset::eofChanged),
        QMetaMethod::fromSignal(&Recordset::absolutePositionChanged), QMetaMethod::fromSignal(&Recordset::bookmarkChanged),
        QMetaMethod::fromSignal(&Recordset::lastModifiedChanged)};
    for (int w = 0; w < WatchedCount; ++w)
        if (signal == watched[w] && !told_[w].watched) told_[w] = {true, watchedValue(w)};
}

void Recordset::notifyState(bool beforeShow) {
    const QPointer<Recordset> self(this);
    for (int w = 0; w < WatchedCount && self; ++w) {
        if (!told_[w].watched) continue;
        // The owner's typing is what its controls show until it shows the record, which it
        // does next and then tells EditMode.
        if (beforeShow && w == WatchEditMode && owner_) continue;
        QVariant now = watchedValue(w);
        if (now == told_[w].value) continue;
        told_[w].value = now;
        switch (w) {
        case WatchCount: emit recordCountChanged(now.toInt()); break;
        case WatchEditMode: emit editModeChanged(now.toInt()); break;
        case WatchBOF: emit bofChanged(now.toBool()); break;
        case WatchEOF: emit eofChanged(now.toBool()); break;
        case WatchPosition: emit absolutePositionChanged(now.toInt()); break;
        case WatchBookmark: emit bookmarkChanged(now.toByteArray()); break;
        case WatchLastModified: emit lastModifiedChanged(now.toByteArray()); break;
        default: break;
        }
    }
    if (!self || watchedFields_ == 0 || !fields_) return;
    for (int i = 0; i < fields_->Count() && self; ++i)
        if (Field* f = fields_->Item(i); f->watched_) f->notify();
}

QMetaType Recordset::fieldMetaType(int i) const {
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

QString Recordset::fieldName(int i) const { return source_->fields[checkIndex(i)]; }

Recordset::FieldKind Recordset::fieldKind(int i) const {
    switch (source_->types[size_t(checkIndex(i))]) {
    case FieldType::Boolean: return FieldKind::Boolean;
    case FieldType::Date: return FieldKind::Date;
    case FieldType::DateTime: return FieldKind::DateTime;
    case FieldType::Time: return FieldKind::Time;
    default: return FieldKind::Other;
    }
}

int Recordset::fieldIndex(const QString& name) const {
    const QStringList& names = source_->fields;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::checkIndex(int i) const {
    if (i < 0 || i >= fieldCount()) throw Error(ErrNoSuchField);
    return i;
}

void Recordset::requireCurrent() const {
    if (!hasCurrent()) throw Error(ErrNoCurrentRecord);
}

QVariant Recordset::value(int i) const {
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

void Recordset::setValue(int i, const QVariant& v) {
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

QVariant Recordset::convert(int field, const QVariant& v) const {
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
        if (id == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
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
        if (id == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
        if (number) return qlonglong(v.toDouble() != 0 ? 1 : 0);
        if (text)
            if (const auto b = parseBoolean(s)) return qlonglong(*b ? 1 : 0);
        throw refuse(QT_TRANSLATE_NOOP("platform::Recordset", "a Boolean (true or false)"));
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        // Numbers stay as they are: an application may keep dates as day or second counts.
        if (number) return v;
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

bool Recordset::Updatable() const {
    return source_->kind == Kind::Table && source_->whyReadOnly.isEmpty() && !readOnly_ && !db_->readOnly();
}

void Recordset::requireUpdatable() const {
    if (Updatable()) return;
    QString why = source_->whyReadOnly;
    if (why.isEmpty() && readOnly_) why = QCoreApplication::translate("platform::Recordset", "the data control is read-only");
    if (why.isEmpty()) why = QCoreApplication::translate("platform::Recordset", "the database file is read-only");
    throw Error(ErrReadOnly, QCoreApplication::translate("platform::Recordset", "Cannot update: %1.").arg(why));
}

void Recordset::discardPending() {
    editMode_ = EditNone;
    buffer_.clear();
    original_.clear();
    dirty_.clear();
}

void Recordset::AddNew() {
    requireUpdatable();
    saveOwnersTyping();
    if (editMode_ != EditAdd) addReturnPos_ = pos_;
    discardPending();
    buffer_ = QVariantList(fieldCount());
    dirty_.assign(size_t(fieldCount()), false);
    editMode_ = EditAdd;
    notifyState(true);
    emit currentChanged();
}

void Recordset::Edit() {
    requireUpdatable();
    if (editMode_ == EditAdd) {
        discardPending();
        notifyState(true);
        emit currentChanged();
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
struct Recordset::Conflict {
    enum Kind { Gone, Replaced, Changed } kind = Gone;
    QVariantList now;            // the record as it is now, unless gone
    std::vector<int> changed;    // the columns that hold other bytes than were read
    bool overlaps = false;       // a field the user changed is among them
};

Recordset::Conflict Recordset::conflictOf(const Identity& id, const QVariantList& read) const {
    const Source& s = *source_;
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

Error Recordset::conflictError(const Conflict& c, bool deleting) const {
    const Source& s = *source_;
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
void Recordset::settleConflict(const Conflict& c) {
    if (c.kind == Conflict::Changed) {
        emit rowChanged(pos_);   // as it is now
        if (editMode_ != EditInProgress) return;
        original_ = c.now;
        for (int i = 0; i < fieldCount() && i < c.now.size(); ++i)
            if (!dirty_[size_t(i)]) buffer_[i] = c.now[i];
        return;
    }
    discardPending();
    keys_.erase(size_t(pos_));
    currentDeleted_ = true;
    cache_ = Cache::None;
    emit rowsRemoved(pos_, 1);
    notifyState();
}

void Recordset::Update() {
    if (editMode_ == EditNone) throw Error(ErrUpdateWithoutEdit);
    requireUpdatable();
    settleReads();
    const Source& s = *source_;
    std::vector<int> written;
    for (int i = 0; i < fieldCount(); ++i)
        if (dirty_[size_t(i)]) written.push_back(i);
    const sql::WriteContext context{sql::WriteContext::Save, s.table};
    const qsizetype n = s.identity.size();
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
        emit currentChanged();
            return;
        }
        // Written only where the record is still, column by column and byte for byte, what was
        // read; only the fields the user changed are written.
        QString text = QStringLiteral("UPDATE ") + s.tableSql + QStringLiteral(" SET ");
        for (size_t k = 0; k < written.size(); ++k)
            text += (k ? QStringLiteral(", ") : QString()) + q(s.columns[written[k]]) + QStringLiteral(" = ?");
        text += QStringLiteral(" WHERE ") + s.identityMatch;
        for (const QString& c : s.columns) text += QStringLiteral(" AND ") + q(c) + QStringLiteral(" IS ? COLLATE BINARY");
        text += QStringLiteral(" RETURNING ") + s.identityList;
        Identity newId;
        QVariantList newRow;
        bool found = false;
        std::optional<Conflict> conflict;
        try {
            db_->transaction([&] {
                Statement st(*db_, text);
                int b = 1;
                for (int i : written) st.bind(b++, buffer_[i]);
                for (const QVariant& v : id) st.bind(b++, v);
                for (const QVariant& v : original_) st.bind(b++, v);
                qsizetype rows = 0;
                while (st.step(context))
                    if (rows++ == 0)
                        for (int c = 0; c < n; ++c) newId << st.column(c);
                st.reset();
                if (rows == 0) {
                    conflict = conflictOf(id, original_);
                    throw conflictError(*conflict, false);
                }
                if (rows > 1) throw tooMany(rows);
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
        emit rowChanged(pos_);
    } else {
        QString text = QStringLiteral("INSERT INTO ") + s.tableSql;
        if (written.empty()) {
            text += QStringLiteral(" DEFAULT VALUES");
        } else {
            QString cols, marks;
            for (size_t k = 0; k < written.size(); ++k) {
                cols += (k ? QStringLiteral(", ") : QString()) + q(s.columns[written[k]]);
                marks += k ? QStringLiteral(", ?") : QStringLiteral("?");
            }
            text += QStringLiteral(" (") + cols + QStringLiteral(") VALUES (") + marks + u')';
        }
        text += QStringLiteral(" RETURNING ") + s.identityList;
        Identity newId;
        db_->transaction([&] {
            Statement st(*db_, text);
            int b = 1;
            for (int i : written) st.bind(b++, buffer_[i]);
            qsizetype rows = 0;
            while (st.step(context))
                if (rows++ == 0)
                    for (int c = 0; c < n; ++c) newId << st.column(c);
            st.reset();
            if (rows != 1) throw Error(ErrDatabase, QCoreApplication::translate("platform::Recordset", "The record was not added (%1).").arg(s.context));
        });
        // Added records join the end of the set, whatever its order.
        const qint64 oldCount = qint64(count());
        keys_.append(newId);
        lastModified_ = encode(newId);
        discardPending();
        // The record that was current before AddNew is current again; its row is still the one read.
        pos_ = addReturnPos_ >= oldCount ? qint64(count()) : addReturnPos_;
        emit rowsInserted(oldCount, 1);
    }
    notifyState(true);
    emit currentChanged();
}

void Recordset::CancelUpdate(int) {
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
        emit rowChanged(pos_);   // read anew: another user's change shows
    }
    notifyState(true);
    emit currentChanged();
}

void Recordset::Delete() {
    requireUpdatable();
    if (editMode_ == EditAdd) throw Error(ErrNoCurrentRecord);
    settleReads();
    requireCurrent();
    const Source& s = *source_;
    const QVariantList row = currentRow();
    const Identity id = identityAt(pos_);
    // Deleted only while the record is still, byte for byte, as it was read.
    QString text = QStringLiteral("DELETE FROM ") + s.tableSql + QStringLiteral(" WHERE ") + s.identityMatch;
    for (const QString& c : s.columns) text += QStringLiteral(" AND ") + q(c) + QStringLiteral(" IS ? COLLATE BINARY");
    std::optional<Conflict> conflict;
    try {
        db_->transaction([&] {
            Statement st(*db_, text);
            st.bindAll(id);
            st.bindAll(row, int(id.size()) + 1);
            // The row number lets a refusal name only the tables whose records refer to this one.
            const bool byRowNumber = (s.rowNumber || s.info.keyIsRowNumber) && keys_.integral();
            st.step(sql::WriteContext{sql::WriteContext::Delete, s.table, byRowNumber ? keys_.intAt(size_t(pos_)) : 0});
            st.reset();
            const int changes = sqlite3_changes(db_->handle());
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
    keys_.erase(size_t(pos_));
    currentDeleted_ = true;
    cache_ = Cache::None;
    emit rowsRemoved(pos_, 1);
    notifyState(true);
    emit currentChanged();
}

}  // namespace platform
