/*
 * Steps a query once and keeps just its first value.
 */
#include "data/Database.h"

QVariant Database::scalar(const QString& sql, const SqlParams& params) {
    Query q = query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}
