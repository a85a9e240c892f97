#include "platform/data/decimal.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVariant>
#include <limits>

namespace platform::sql {

namespace {

// A number's parts: its sign, its integer digits without leading zeros and its fraction's
// digits without trailing zeros, as compared.
struct Parts {
    bool negative = false;
    QString integer, fraction;
};

Parts partsOf(const QString& t) {
    Parts p;
    QStringView s(t);
    if (s.startsWith(u'-')) p.negative = true, s = s.mid(1);
    const qsizetype dot = s.indexOf(u'.');
    QStringView i = dot < 0 ? s : s.left(dot), f = dot < 0 ? QStringView() : s.mid(dot + 1);
    while (i.size() > 0 && i.front() == u'0') i = i.mid(1);
    while (f.size() > 0 && f.back() == u'0') f.chop(1);
    p.integer = i.toString();
    p.fraction = f.toString();
    if (p.integer.isEmpty() && p.fraction.isEmpty()) p.negative = false;   // -0 is 0
    return p;
}

int compareMagnitude(const Parts& a, const Parts& b) {
    if (a.integer.size() != b.integer.size()) return a.integer.size() < b.integer.size() ? -1 : 1;
    if (const int c = a.integer.compare(b.integer)) return c < 0 ? -1 : 1;
    const int c = a.fraction.compare(b.fraction);   // digits compare as characters; a prefix is smaller
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

std::optional<Decimal> Decimal::fromString(QStringView text) {
    QStringView s = text.trimmed();
    if (s.compare(u"NaN", Qt::CaseInsensitive) == 0) return Decimal(QStringLiteral("NaN"));
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) negative = s.front() == u'-', s = s.mid(1);
    QString digits;
    qsizetype i = 0, point = -1;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') digits += c;
        else if (c == u'.' && point < 0) point = digits.size();
        else break;
    }
    if (digits.isEmpty()) return std::nullopt;
    if (point < 0) point = digits.size();
    if (i < s.size()) {
        if (s[i] != u'e' && s[i] != u'E') return std::nullopt;
        bool ok = false;
        const int exponent = s.mid(i + 1).toInt(&ok);
        if (!ok || exponent > 100000 || exponent < -100000) return std::nullopt;
        point += exponent;
    }
    // The digits with the point at `point` (which may lie outside them).
    if (point <= 0) digits = QString(-point + 1, u'0') + digits, point = 1;
    if (point > digits.size()) digits += QString(point - digits.size(), u'0');
    QString integer = digits.left(point), fraction = digits.mid(point);
    while (integer.size() > 1 && integer.front() == u'0') integer.remove(0, 1);
    QString out = integer;
    if (!fraction.isEmpty()) out += u'.' + fraction;
    if (negative && (integer != u"0" || fraction.contains(QRegularExpression(QStringLiteral("[1-9]"))))) out.prepend(u'-');
    return Decimal(out);
}

double Decimal::toDouble() const {
    if (isNaN()) return std::numeric_limits<double>::quiet_NaN();
    return text_.toDouble();
}

int compare(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN()) return a.isNaN() == b.isNaN() ? 0 : a.isNaN() ? 1 : -1;
    const Parts x = partsOf(a.text_), y = partsOf(b.text_);
    if (x.negative != y.negative) return x.negative ? -1 : 1;
    const int m = compareMagnitude(x, y);
    return x.negative ? -m : m;
}

namespace {
// A QVariant holding a decimal shows its digits and converts to a number, as a bound box and
// the record set's conversions read it.
void registerDecimal() {
    QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
}
}  // namespace
Q_CONSTRUCTOR_FUNCTION(registerDecimal)

}  // namespace platform::sql
