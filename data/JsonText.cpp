#include "data/JsonText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// A double keeps every decimal of up to 15 significant digits: its shortest
// round-trip text is then exactly what was written. With more digits the
// written number may have been changed on reading, so it is not guessed at.
constexpr int kExactDigits = 15;
// From here on no field reads a number, so the shortest text is passed on for
// the field's own check to refuse.
constexpr double kLargest = 1e15;

int significantDigits(const QString& text) {
    QString digits;
    for (QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return static_cast<int>(digits.size());
}

JsonText numberText(double value) {
    if (!std::isfinite(value))
        return {.problem = QStringLiteral("Field does not contain a valid number")};
    std::array<char, 400> buffer{};
    const auto format =
        std::abs(value) < kLargest ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    if (result.ec != std::errc())
        return {.problem = QStringLiteral("Field does not contain a valid number")};
    const QString text =
        QString::fromLatin1(buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data()));
    if (format == std::chars_format::fixed && significantDigits(text) > kExactDigits)
        return {.problem = QStringLiteral("The number %1 cannot be read exactly; give it as text")
                               .arg(QString::number(value, 'g', 17))};
    return {.text = text};
}

}  // namespace

JsonText jsonFieldText(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
            return {.text = value.toString()};
        case QJsonValue::Double:
            return numberText(value.toDouble());
        case QJsonValue::Bool:
            return {.text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false")};
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            return {};
        case QJsonValue::Array:
        case QJsonValue::Object:
            break;
    }
    return {.problem = QStringLiteral("Field must hold a single value")};
}
