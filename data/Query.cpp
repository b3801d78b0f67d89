#include "data/Query.h"

#include "data/Database.h"
#include "data/DbError.h"

#include <sqlite3.h>

Query::Query(Database& db, sqlite3_stmt* stmt, QString sql)
    : db_(&db), stmt_(stmt), sql_(std::move(sql)) {}

Query::Query(Query&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_)) {
    other.stmt_ = nullptr;
}

Query::~Query() {
    if (stmt_)
        db_->release(sql_, stmt_);
}

bool Query::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_->fail(QStringLiteral("Query failed"), sql_);
}

int Query::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Query::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

// Reading a whole row by names (the preferences, drawn at every document
// number) asks this for every column, so the names are compared in place.
// Column names are plain ASCII.
int Query::columnIndex(const QString& name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* column = sqlite3_column_name(stmt_, i);
        if (column && name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DbError(QStringLiteral("No column %1").arg(name), sql_.simplified());
}

QVariant Query::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt_, column);
        case SQLITE_TEXT:
            return text(column);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                              sqlite3_column_bytes(stmt_, column));
        default:
            return {};
    }
}

bool Query::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QString Query::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

qint64 Query::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Query::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

namespace {

// Dates are stored as YYYY-MM-DD; read straight from their bytes, as runs and
// reports read one per ledger row, without a string made and parsed for each.
bool digits(const char* p, int n, int& value) {
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}

}  // namespace

QDate Query::date(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    int y = 0, m = 0, d = 0;
    if (p && sqlite3_column_bytes(stmt_, column) == 10 && p[4] == '-' && p[7] == '-' &&
        digits(p, 4, y) && digits(p + 5, 2, m) && digits(p + 8, 2, d))
        return QDate(y, m, d);
    return QDate::fromString(text(column), Qt::ISODate);
}
