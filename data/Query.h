/*
 * Gives access to the current row of a statement borrowed from a Database. next() must return true
 * before a column is read, and the destructor releases the statement under its SQL text. Reads by
 * name go through columnIndex() and then the version that takes an index.
 */
#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Database;
class Statement;

// A running select: step with next(), read the current row by index or name.
// The statement goes back to the connection's cache when the query ends.
class Query {
  public:
    Query(Database& db, Statement* stmt, QString sql);
    // The source's stmt_ becomes null, so the statement is released only once; a moved-from query
    // must not be read again.
    Query(Query&& other) noexcept;
    Query& operator=(Query&&) = delete;
    Query(const Query&) = delete;
    ~Query();

    bool next();
    int columnCount() const;
    QString columnName(int column) const;
    // Searches the columns from the first on at each call, ignoring case, and throws DbError when
    // none matches.
    int columnIndex(const QString& name) const;

    QVariant value(int column) const;
    QVariant value(const QString& name) const { return value(columnIndex(name)); }
    bool isNull(int column) const;
    bool isNull(const QString& name) const { return isNull(columnIndex(name)); }
    QString text(int column) const;
    QString text(const QString& name) const { return text(columnIndex(name)); }
    qint64 integer(int column) const;
    qint64 integer(const QString& name) const { return integer(columnIndex(name)); }
    bool boolean(int column) const { return integer(column) != 0; }
    bool boolean(const QString& name) const { return integer(name) != 0; }
    double real(int column) const;
    double real(const QString& name) const { return real(columnIndex(name)); }
    Money money(int column) const { return Money::fromCents(integer(column)); }
    Money money(const QString& name) const { return Money::fromCents(integer(name)); }
    QDate date(int column) const;
    QDate date(const QString& name) const { return date(columnIndex(name)); }

  private:
    // Used in the destructor, so the Database must outlive the query.
    Database* db_;
    Statement* stmt_;
    QString sql_;
};
