#pragma once
// A decimal number kept exactly as its digits, as a server's numeric column holds it: read as
// text and never through a double, so 0.1 + 0.2 stays 0.3 and a sum of money keeps its cents.
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform::sql {

class Decimal {
public:
    Decimal() = default;
    // "-12.50", "+3", ".5", "1e3", "NaN"; nothing for any other text. The scale written is kept
    // ("12.50" stays "12.50"); an exponent is worked into the digits.
    static std::optional<Decimal> fromString(QStringView text);
    // Plain digits, no exponent: "-12.50", "0.5", "1000", "NaN".
    QString toString() const { return text_; }
    double toDouble() const;
    bool isNaN() const { return text_ == u"NaN"; }
    bool isValid() const { return !text_.isEmpty(); }
    // By value: 1.50 and 1.5 are equal; NaN equals NaN and is above every number, as the
    // server orders it.
    friend int compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }

private:
    explicit Decimal(QString text) : text_(std::move(text)) {}
    QString text_;
};

}  // namespace platform::sql

Q_DECLARE_METATYPE(platform::sql::Decimal)
