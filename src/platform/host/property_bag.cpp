/*
 * Stores named values and hands them back in the type of the caller's default. A read notes the
 * key as asked for, finds the entry and passes it to convertValue, whose refusal becomes an error
 * worded with typeNameOf. write() drops values equal to their default, so a later read falls back
 * to the default it is given. setRaw() stores without that comparison and records the line the
 * value came from.
 */
#include "platform/host/property_bag.h"

#include "platform/host/error.h"

#include <QCoreApplication>

namespace platform {

// Each completes "KEY should be ..." of a property bag's or a form file's message.
QString typeNameOf(const QVariant& like) {
    // Color and PicturePtr get their type ids at run time, so they cannot be case labels in the
    // switch below.
    if (like.metaType() == QMetaType::fromType<Color>()) return QCoreApplication::translate("platform::PropertyBag", "a colour");
    if (like.metaType() == QMetaType::fromType<PicturePtr>()) return QCoreApplication::translate("platform::PropertyBag", "a picture");
    switch (like.metaType().id()) {
        case QMetaType::QString: return QCoreApplication::translate("platform::PropertyBag", "a text");
        case QMetaType::Bool: return QCoreApplication::translate("platform::PropertyBag", "a Boolean");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::LongLong: return QCoreApplication::translate("platform::PropertyBag", "an integer");
        case QMetaType::Double:
        case QMetaType::Float: return QCoreApplication::translate("platform::PropertyBag", "a number");
        case QMetaType::QFont: return QCoreApplication::translate("platform::PropertyBag", "a font");
        default: return QString::fromLatin1(like.typeName());
    }
}

static bool isIntegral(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong: return true;
        default: return false;
    }
}

// The type of like selects the rule; its value is not used. When the result is false, *out is left
// as it was, because conversions that can fail are tried on a copy.
bool convertValue(const QVariant& stored, const QVariant& like, QVariant* out) {
    const QMetaType target = like.metaType();
    // An invalid like names no type, so the stored value passes unchanged.
    if (!like.isValid()) { *out = stored; return true; }
    // This is where a stored font or picture is accepted; the branches for those two types further
    // down refuse whatever is left.
    if (stored.metaType() == target) { *out = stored; return true; }
    if (target == QMetaType::fromType<Color>()) {
        if (stored.metaType() == QMetaType::fromType<Color>()) { *out = stored; return true; }
        if (isIntegral(stored)) { *out = QVariant::fromValue(Color{OleColor(stored.toLongLong())}); return true; }
        OleColor c = 0;
        if (stored.metaType().id() == QMetaType::QString && colorFromText(stored.toString(), &c)) {
            *out = QVariant::fromValue(Color{c});
            return true;
        }
        return false;
    }
    if (target == QMetaType::fromType<PicturePtr>()) return false;
    switch (target.id()) {
        case QMetaType::QString:
            if (stored.metaType().id() == QMetaType::QString) { *out = stored; return true; }
            return false;
        case QMetaType::Bool:
            if (stored.metaType().id() == QMetaType::Bool) { *out = stored; return true; }
            if (isIntegral(stored)) { *out = stored.toLongLong() != 0; return true; }
            return false;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong:
        case QMetaType::UInt: {
            // The colour goes through a signed 32-bit number, so one with the top bit set turns
            // negative: 0x80000005 reads as -2147483643 for an Int.
            if (stored.metaType() == QMetaType::fromType<Color>()) {
                *out = QVariant(qint64(qint32(stored.value<Color>().value)));
                out->convert(target);
                return true;
            }
            // True becomes -1, not 1; the Boolean case above takes any nonzero integer as true, so
            // the value survives the way back.
            if (stored.metaType().id() == QMetaType::Bool) { *out = QVariant(stored.toBool() ? -1 : 0); out->convert(target); return true; }
            // Text is refused even when it holds digits: a stored "12" does not satisfy an integer
            // default.
            if (!isIntegral(stored) && stored.metaType().id() != QMetaType::Double) return false;
            QVariant v = stored;
            if (!v.convert(target)) return false;
            *out = v;
            return true;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            if (!isIntegral(stored) && stored.metaType().id() != QMetaType::Double) return false;
            QVariant v = stored;
            if (!v.convert(target)) return false;
            *out = v;
            return true;
        }
        case QMetaType::QFont:
            return false;
        default: {
            QVariant v = stored;
            if (!v.convert(target)) return false;
            *out = v;
            return true;
        }
    }
}

// A linear search that ignores letter case, giving the index or -1. write() and setRaw() add an
// entry only after it finds none, which keeps keys unique.
int PropertyBag::find(const QString& key) const {
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant PropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    // Noted before the lookup so that missing keys count too. "Caption" and "CAPTION" are one key,
    // kept in the spelling asked for first.
    if (!asked_.contains(key, Qt::CaseInsensitive)) asked_ << key;
    const int i = find(key);
    if (i < 0) return defaultValue;
    const Entry& e = entries_[i];
    // Set before the conversion, so an entry whose value is refused still counts as read.
    e.read = true;
    QVariant out;
    if (!convertValue(e.value, defaultValue, &out)) {
        QString where = source_;
        if (e.line > 0) where += QStringLiteral(":%1").arg(e.line);
        if (!where.isEmpty()) where += QStringLiteral(": ");
        throw Error(ErrTypeMismatch, QCoreApplication::translate("platform::PropertyBag", "%1%2 should be %3").arg(where, e.key, typeNameOf(defaultValue)));
    }
    return out;
}

OleColor PropertyBag::readColor(const QString& key, OleColor def) const {
    return read(key, QVariant::fromValue(Color{def})).value<Color>().value;
}

// A null def still makes a QVariant of type PicturePtr, so a stored value of another type raises
// the mismatch error instead of passing through.
PicturePtr PropertyBag::readPicture(const QString& key, const PicturePtr& def) const {
    return read(key, QVariant::fromValue(def)).value<PicturePtr>();
}

static bool sameValue(const QVariant& a, const QVariant& b) {
    // Pictures are compared by object, not by pixels: the same file loaded twice gives two
    // different values.
    if (a.metaType() == QMetaType::fromType<PicturePtr>() || b.metaType() == QMetaType::fromType<PicturePtr>()) {
        return a.value<PicturePtr>() == b.value<PicturePtr>();
    }
    if (a.metaType() == QMetaType::fromType<Color>() && b.metaType() == QMetaType::fromType<Color>())
        return a.value<Color>() == b.value<Color>();
    if (a.metaType().id() == QMetaType::QFont || b.metaType().id() == QMetaType::QFont) return false;  // fonts are always stored
    // The types must match first, because QVariant may compare numbers across types; an integer 1
    // and a double 1.0 count as different here.
    return a.metaType() == b.metaType() && a == b;
}

void PropertyBag::write(const QString& key, const QVariant& value, const QVariant& defaultValue) {
    const int i = find(key);
    // With an invalid defaultValue nothing is compared and the value is always stored.
    if (defaultValue.isValid() && sameValue(value, defaultValue)) {
        if (i >= 0) entries_.remove(i);
        return;
    }
    if (i >= 0) {
        // Updating in place keeps the entry's position, its first spelling and its read mark. The
        // line goes back to 0 because the value no longer comes from a file.
        entries_[i].value = value;
        entries_[i].line = 0;
    } else {
        entries_.push_back({key, value, 0});
    }
}

void PropertyBag::setRaw(const QString& key, const QVariant& value, int line) {
    const int i = find(key);
    // Replaces the whole entry except the key's spelling, so the read mark is cleared as well,
    // unlike in write().
    if (i >= 0) entries_[i] = {entries_[i].key, value, line};
    else entries_.push_back({key, value, line});
}

}  // namespace platform
