/*
 * Replaces blank range ends by fixed bounds, so typing "!!" and "zz" counts as the whole range
 * too.
 */
#include "data/CodeRange.h"

QString rangeStart(const QString& code) {
    return code.trimmed().isEmpty() ? QStringLiteral("!!") : code;
}

QString rangeEnd(const QString& code) {
    return code.trimmed().isEmpty() ? QStringLiteral("zz") : code;
}

bool isWholeRange(const QString& from, const QString& to) {
    return rangeStart(from) == rangeStart({}) && rangeEnd(to) == rangeEnd({});
}
