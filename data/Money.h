#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// Rounding of money and rates to two decimals: to four decimals with ties to
// even, then to two decimals with halves away from zero. A value outside the
// range of cents, NaN or infinity throws DbError.
double Dec2(double value);

// An exact amount in cents. Stored money is always integer cents.
class Money {
  public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
    // Rounds through Dec2, so a computed floating value lands on whole cents;
    // throws DbError outside the range of cents.
    static Money fromDouble(double value);
    // Applies the second step of Dec2 to an exact value in 1/10000 units.
    static Money fromTenThousandths(std::int64_t value);
    // Exact parse of "1,234.50", "-12", ".5"; nullopt when the text is no number
    // or has more than two decimals.
    static std::optional<Money> parse(const QString& text);

    // This amount (a rate) times a quantity in hundredths (an area), brought
    // to cents as Dec2 would round it, exactly. The one way an amount computed
    // from a rate and an area becomes money.
    Money timesHundredths(std::int64_t hundredths) const;

    constexpr std::int64_t cents() const { return cents_; }
    double toDouble() const { return static_cast<double>(cents_) / 100.0; }
    constexpr bool isZero() const { return cents_ == 0; }
    constexpr Money abs() const { return Money(cents_ < 0 ? -cents_ : cents_); }

    // "#,0.00;-#,0.00"
    QString toDisplay() const;
    // "#0.00;-#0.00"
    QString toEdit() const;

    constexpr Money operator-() const { return Money(-cents_); }
    constexpr Money operator+(Money o) const { return Money(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return Money(cents_ - o.cents_); }
    constexpr Money& operator+=(Money o) {
        cents_ += o.cents_;
        return *this;
    }
    constexpr Money& operator-=(Money o) {
        cents_ -= o.cents_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

  private:
    constexpr explicit Money(std::int64_t cents) : cents_(cents) {}
    std::int64_t cents_ = 0;
};

Q_DECLARE_METATYPE(Money)
