/*
 * Reads master tables whose names are put into the SQL text, since placeholders bind values and
 * cannot stand for a table.
 */
#include "masters/CodeList.h"

#include "data/Database.h"

std::vector<CodeListRow> codeList(Database& db, const QString& table) {
    std::vector<CodeListRow> rows;
    Query q = db.query(
        QStringLiteral("SELECT record, code, name FROM %1 ORDER BY code, record").arg(table));
    while (q.next())
        rows.push_back({q.integer(0), q.text(1), q.text(2)});
    return rows;
}

bool tableIsEmpty(Database& db, const QString& table) {
    // One fetched record settles it, without counting.
    return !db.scalar(QStringLiteral("SELECT record FROM %1 LIMIT 1").arg(table)).isValid();
}
