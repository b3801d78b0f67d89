#include "data/CodeRange.h"

QString rangeStart(const QString& code) {
    return code.trimmed().isEmpty() ? QStringLiteral("!!") : code;
}

QString rangeEnd(const QString& code) {
    return code.trimmed().isEmpty() ? QStringLiteral("zz") : code;
}
