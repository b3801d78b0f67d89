#include "data/Query.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Statement.h"

Query::Query(Database& db, Statement* stmt, QString sql)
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
    return stmt_->next(sql_);
}

int Query::columnCount() const {
    return stmt_->columnCount();
}

QString Query::columnName(int column) const {
    return QString::fromUtf8(stmt_->columnName(column));
}

// Reading a whole row by names (the preferences, drawn at every document
// number) asks this for every column, so the names are compared in place.
// Column names are plain ASCII.
int Query::columnIndex(const QString& name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* column = stmt_->columnName(i);
        if (column && name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DbError(QStringLiteral("No column %1").arg(name), sql_.simplified());
}

QVariant Query::value(int column) const {
    return stmt_->value(column);
}

bool Query::isNull(int column) const {
    return stmt_->isNull(column);
}

QString Query::text(int column) const {
    return stmt_->text(column);
}

qint64 Query::integer(int column) const {
    return stmt_->integer(column);
}

double Query::real(int column) const {
    return stmt_->real(column);
}

QDate Query::date(int column) const {
    return stmt_->date(column);
}
