#include "masters/PropertySearch.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <sqlite3.h>
#include <QSet>

namespace property_search {

namespace {

const QString kView = QStringLiteral("propsearch");

// Amounts are kept in cents; the operator writes them as decimals.
void createView(Database& db) {
    if (db.scalar(QStringLiteral("SELECT 1 FROM temp.sqlite_schema WHERE name=:name"),
                  {{":name", kView}})
            .isValid()) {
        return;
    }
    QStringList columns;
    for (const ColumnDef& c : findTable(QStringLiteral("property"))->columns) {
        const QString name = schema_sql::quoted(c.name);
        columns << (c.type == ColumnType::Decimal2 ? name + QStringLiteral("/100.0 AS ") + name
                                                   : name);
    }
    db.execute(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT %2 FROM main.property")
                   .arg(kView, columns.join(", ")));
}

bool readable(const char* table) {
    return table && (qstrcmp(table, "property") == 0 || kView == QLatin1String(table));
}

// Side effects through functions: loading code, file access, tokenizer pointers.
bool allowedFunction(const char* name) {
    static const QSet<QString> refused = {
        QStringLiteral("load_extension"), QStringLiteral("fts3_tokenizer"),
        QStringLiteral("readfile"), QStringLiteral("writefile"), QStringLiteral("edit")};
    return name && !refused.contains(QString::fromLatin1(name).toLower());
}

// `inner` names the trigger or view an access comes from: only the schema's
// own, since the condition can create neither.
int authorize(void*, int action, const char* a, const char* b, const char*, const char* inner) {
    if (inner)
        return SQLITE_OK;
    switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ:
            return readable(a) ? SQLITE_OK : SQLITE_DENY;
        case SQLITE_UPDATE:
            return qstrcmp(a, "property") == 0 && qstrcmp(b, "found") == 0 ? SQLITE_OK
                                                                           : SQLITE_DENY;
        case SQLITE_FUNCTION:
            return allowedFunction(b) ? SQLITE_OK : SQLITE_DENY;
        default:
            return SQLITE_DENY;
    }
}

class Guard {
  public:
    explicit Guard(sqlite3* db) : db_(db) { sqlite3_set_authorizer(db_, authorize, nullptr); }
    ~Guard() {
        sqlite3_finalize(stmt);
        sqlite3_set_authorizer(db_, nullptr, nullptr);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    sqlite3_stmt* stmt = nullptr;

  private:
    sqlite3* db_;
};

void clearMarks(Database& db) {
    db.execute(QStringLiteral("UPDATE property SET found=0 WHERE found"));
}

// The condition goes on lines of its own, so a trailing "--" comment cannot
// swallow the closing parenthesis.
QByteArray searchStatement(const QString& condition) {
    return QStringLiteral(
               "UPDATE main.property SET found=1 WHERE record IN (SELECT record FROM temp.%1 WHERE "
               "(\n%2\n))")
        .arg(kView, condition)
        .toUtf8();
}

Outcome mark(Database& db, const QString& condition) {
    Outcome outcome;
    sqlite3* handle = db.handle();
    Guard guard(handle);
    const QByteArray sql = searchStatement(condition);
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &guard.stmt,
                           &tail) != SQLITE_OK) {
        outcome.reason = QString::fromUtf8(sqlite3_errmsg(handle));
        return outcome;
    }
    if (!guard.stmt || !QByteArray(tail).trimmed().isEmpty()) {
        outcome.reason = QStringLiteral("the condition must be one expression");
        return outcome;
    }
    if (sqlite3_step(guard.stmt) != SQLITE_DONE) {
        outcome.reason = QString::fromUtf8(sqlite3_errmsg(handle));
        return outcome;
    }
    outcome.ok = true;
    outcome.found = sqlite3_changes(handle);
    return outcome;
}

}  // namespace

QString foundMessage(int found) {
    return QString::number(found) + QStringLiteral(" propert") +
           (found == 1 ? QStringLiteral("y") : QStringLiteral("ies")) +
           QStringLiteral(" found that match") + (found == 1 ? QStringLiteral("es") : QString()) +
           QStringLiteral(" your criteria");
}

QString Outcome::message() const {
    return ok ? foundMessage(found) : kSearchFailed;
}

Outcome run(Database& db, const QString& condition) {
    createView(db);
    Outcome outcome;
    {
        Transaction tx(db);
        clearMarks(db);
        outcome = mark(db, condition);
        if (outcome.ok)
            tx.commit();
    }
    // A refused condition still leaves nothing marked.
    if (!outcome.ok)
        clearMarks(db);
    return outcome;
}

}  // namespace property_search
