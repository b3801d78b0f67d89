/*
 * Exact money arithmetic on 64-bit cents, with parsing, formatting and rounding to two decimals. A
 * floating value is first brought to whole ten-thousandths and refused if these do not fit. An
 * integer step then rounds it to hundredths, the same step that finishes a rate times an area.
 * Sums and products that would overflow end in a Refusal, whereas parse answers unreadable text
 * with nullopt.
 */
#include "data/Money.h"

#include "data/Refusal.h"

#include <cmath>

namespace {

// The remainder takes the sign of v, so removing it moves v toward zero and the two tests push
// halves away from it: 12350 becomes 12400, -12350 becomes -12400, 12349 becomes 12300. The 64-bit
// extremes end in 07 and 08, so the step of 100 cannot overflow.
std::int64_t roundTenThousandthsToHundreds(std::int64_t v) {
    const std::int64_t r = v % 100;
    v -= r;
    if (r >= 50)
        v += 100;
    if (r <= -50)
        v -= 100;
    return v;
}

// Written digit by digit from the right: amounts are formatted for every row
// of every report and export.
QString formatCents(std::int64_t cents, bool grouped) {
    const bool negative = cents < 0;
    // Adding 1 before negating keeps the lowest 64-bit value, which has no positive counterpart,
    // from overflowing.
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
    char text[32];
    char* const end = text + sizeof text;
    char* p = end;
    *--p = static_cast<char>('0' + magnitude % 10);
    *--p = static_cast<char>('0' + magnitude / 10 % 10);
    *--p = '.';
    magnitude /= 100;
    int digits = 0;
    // Runs at least once, so 5 cents gives 0.05 and not .05.
    do {
        if (grouped && digits > 0 && digits % 3 == 0)
            *--p = ',';
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (negative)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

// The first step of Dec2, refusing what the integer steps after it cannot hold.
std::int64_t toTenThousandths(double value) {
    // 2^63 as a double; every double below it converts to a 64-bit integer.
    constexpr double kLimit = 9223372036854775808.0;
    const double scaled = std::nearbyint(value * 10000.0);
    // Must come before the cast, which is undefined for a double that does not fit. NaN needs
    // isfinite, as both comparisons are false for it.
    if (!std::isfinite(scaled) || scaled >= kLimit || scaled < -kLimit) {
        throw Refusal(QStringLiteral("The amount %1 is outside the range of money")
                          .arg(QString::number(value, 'g', 17)));
    }
    return static_cast<std::int64_t>(scaled);
}

[[noreturn]] void outOfRange(const char* operation, std::int64_t a, std::int64_t b) {
    throw Refusal(QStringLiteral("%1 %2 %3 is outside the range of money")
                      .arg(Money::fromCents(a).toEdit(), QLatin1String(operation),
                           Money::fromCents(b).toEdit()));
}

}  // namespace

double Dec2(double value) {
    const auto rounded = roundTenThousandthsToHundreds(toTenThousandths(value));
    return static_cast<double>(rounded) / 10000.0;
}

Money Money::fromDouble(double value) {
    return Money(roundTenThousandthsToHundreds(toTenThousandths(value)) / 100);
}

// Cents times hundredths are ten-thousandths: 12.50 times 10.25 is 1250 * 1025 = 1281250, rounded
// to 1281300, which is 128.13.
Money Money::timesHundredths(std::int64_t hundredths) const {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(cents_, hundredths, &product)) {
        throw Refusal(QStringLiteral("%1 times %2 is outside the range of money")
                          .arg(toEdit(), Money::fromCents(hundredths).toEdit()));
    }
    return fromTenThousandths(product);
}

Money Money::fromTenThousandths(std::int64_t value) {
    return Money(roundTenThousandthsToHundreds(value) / 100);
}

std::optional<Money> Money::parse(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    // Fifteen whole digits times 100 stay within 64 bits, so the arithmetic below cannot overflow.
    if (frac.size() > 2 || whole.size() > 15)
        return std::nullopt;
    // isDigit also accepts digits of other scripts, hence the ASCII test. A second sign, as in
    // "--5", is caught here too.
    for (QChar c : whole + frac) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    }
    while (frac.size() < 2)
        frac += QLatin1Char('0');
    const std::int64_t cents = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + frac.toLongLong();
    return Money(negative ? -cents : cents);
}

QString Money::toDisplay() const {
    return formatCents(cents_, true);
}

QString Money::toEdit() const {
    return formatCents(cents_, false);
}

// Subtracting from zero sends the lowest value, which cannot be negated, to the refusal.
Money Money::operator-() const {
    return Money() - *this;
}

Money Money::operator+(Money o) const {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(cents_, o.cents_, &sum))
        outOfRange("plus", cents_, o.cents_);
    return Money(sum);
}

Money Money::operator-(Money o) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(cents_, o.cents_, &difference))
        outOfRange("minus", cents_, o.cents_);
    return Money(difference);
}

Money& Money::operator+=(Money o) {
    return *this = *this + o;
}

Money& Money::operator-=(Money o) {
    return *this = *this - o;
}

QString amountLimitProblem(Money amount, Money limit) {
    if (amount <= limit && amount >= Money() - limit)
        return {};
    return QStringLiteral("Amount cannot be beyond %1").arg(limit.toDisplay());
}
