#pragma once

#include "data/Database.h"

#include <QCryptographicHash>
#include <vector>

// One hash of every row of the tables, in record order: equal digests are
// tables with the same contents.
inline QByteArray tablesDigest(Database& db, const std::vector<QString>& tables) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& table : tables) {
        Query q = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY record").arg(table));
        while (q.next()) {
            for (int c = 0; c < q.columnCount(); ++c)
                hash.addData(q.value(c).toString().toUtf8() + '\x1f');
            hash.addData("\n");
        }
    }
    return hash.result().toHex();
}
