#include "masters/CodeList.h"

#include "data/Database.h"

std::vector<CodeListRow> codeList(Database& db, const QString& table) {
    std::vector<CodeListRow> rows;
    Query q = db.query(
        QStringLiteral("select record, code, name from %1 order by code, record").arg(table));
    while (q.next())
        rows.push_back({q.integer(0), q.text(1), q.text(2)});
    return rows;
}

bool tableIsEmpty(Database& db, const QString& table) {
    return !db.scalar(QStringLiteral("select record from %1 limit 1").arg(table)).isValid();
}
