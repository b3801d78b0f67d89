#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// Rounding of money and rates to two decimals: to four decimals with ties to
// even, then to two decimals with halves away from zero. A value outside the
// range of cents, NaN or infinity is refused (Refusal).
double Dec2(double value);

// An exact amount in cents. Stored money is always integer cents.
class Money {
  public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
    // Rounds through Dec2, so a computed floating value lands on whole cents;
    // refused outside the range of cents.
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
    Money abs() const { return cents_ < 0 ? -*this : *this; }

    // "#,0.00;-#,0.00"
    QString toDisplay() const;
    // "#0.00;-#0.00"
    QString toEdit() const;

    // Sums and differences beyond the range of cents are refused instead of
    // wrapping: a wrapped total would poison every balance built on it.
    Money operator-() const;
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money& operator+=(Money o);
    Money& operator-=(Money o);
    constexpr auto operator<=>(const Money&) const = default;

  private:
    constexpr explicit Money(std::int64_t cents) : cents_(cents) {}
    std::int64_t cents_ = 0;
};

Q_DECLARE_METATYPE(Money)

// The largest amount an office enters: an amount anywhere, and an area or a
// rate, which a billing run multiplies together. Nothing honest comes near
// them, and every sum of such entries stays far inside the range of cents.
inline constexpr Money kAmountLimit = Money::fromCents(99'999'999'999);
inline constexpr Money kRateLimit = Money::fromCents(999'999'999);

// The refusal of an entered amount (either sign) beyond the limit, or empty.
QString amountLimitProblem(Money amount, Money limit = kAmountLimit);
