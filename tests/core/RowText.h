#pragma once

#include "data/Database.h"

#include <QString>

// The first column of every row a select gives, in its order, joined by
// `separator`, null values left out. Both engines read it the same way, where
// an aggregate that joins texts is spelt differently on each.
inline QString joined(Database& db, const QString& sql, const SqlParams& params = {},
                      const QString& separator = QStringLiteral(",")) {
    QString out;
    bool first = true;
    Query rows = db.query(sql, params);
    while (rows.next()) {
        if (rows.isNull(0))
            continue;
        if (!first)
            out += separator;
        out += rows.value(0).toString();
        first = false;
    }
    return out;
}
