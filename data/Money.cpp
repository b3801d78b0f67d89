#include "data/Money.h"

#include <cmath>

namespace {

std::int64_t roundTenThousandthsToHundreds(std::int64_t v) {
    const std::int64_t r = v % 100;
    v -= r;
    if (r >= 50) v += 100;
    if (r <= -50) v -= 100;
    return v;
}

QString formatCents(std::int64_t cents, bool grouped) {
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
    QString whole = QString::number(magnitude / 100);
    if (grouped) {
        for (int pos = whole.size() - 3; pos > 0; pos -= 3) whole.insert(pos, QLatin1Char(','));
    }
    const QString frac = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + frac;
}

}  // namespace

double Dec2(double value) {
    const double scaled = std::nearbyint(value * 10000.0);
    const auto rounded = roundTenThousandthsToHundreds(static_cast<std::int64_t>(scaled));
    return static_cast<double>(rounded) / 10000.0;
}

Money Money::fromDouble(double value) {
    const double scaled = std::nearbyint(value * 10000.0);
    return Money(roundTenThousandthsToHundreds(static_cast<std::int64_t>(scaled)) / 100);
}

Money Money::fromTenThousandths(std::int64_t value) {
    return Money(roundTenThousandthsToHundreds(value) / 100);
}

std::optional<Money> Money::parse(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;
    if (frac.size() > 2 || whole.size() > 15) return std::nullopt;
    for (QChar c : whole + frac) {
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    }
    while (frac.size() < 2) frac += QLatin1Char('0');
    const std::int64_t cents = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + frac.toLongLong();
    return Money(negative ? -cents : cents);
}

QString Money::toDisplay() const { return formatCents(cents_, true); }

QString Money::toEdit() const { return formatCents(cents_, false); }
