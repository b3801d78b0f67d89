/*
 * Turns typed text into numbers by trimming it and dropping commas before Qt converts it, with 0
 * for a blank, a lone dash or a failed conversion.
 */
#include "data/NumberText.h"

#include "data/Money.h"
#include "data/TextUtil.h"

#include <cmath>

namespace {

bool isBlankOrDash(const QString& text) {
    return text.isEmpty() || text == QLatin1String("-");
}

}  // namespace

double textToNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (isBlankOrDash(trimmed))
        return 0.0;
    bool ok = false;
    const double value = removeCommas(trimmed).toDouble(&ok);
    // toDouble also reads "inf" and "nan", which no operator means as an amount.
    return ok && std::isfinite(value) ? value : 0.0;
}

int textToInteger(const QString& text) {
    QString whole = text.trimmed();
    const qsizetype point = whole.indexOf(QLatin1Char('.'));
    if (point >= 0)
        whole.truncate(point);
    for (QChar c : whole) {
        if (isAsciiLetter(c))
            return 0;
    }
    if (isBlankOrDash(whole))
        return 0;
    bool ok = false;
    // A whole number beyond the range of int also fails to convert and gives 0.
    const int value = removeCommas(whole).toInt(&ok);
    return ok ? value : 0;
}

// The test uses the rounded a but the division the exact one: 0.004 gives 1, 0.005 divides.
double safeRatio(double a, double b) {
    return Dec2(a) != 0.0 ? b / a : 1.0;
}

QString removeCommas(QString text) {
    return text.remove(QLatin1Char(','));
}
