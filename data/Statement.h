#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// A prepared statement of one engine, lent to a Query while it runs. The
// engine keeps it prepared between uses; a query nested in a loop of the same
// text gets a statement of its own.
class Statement {
  public:
    virtual ~Statement() = default;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Steps to the next row; a failure throws DbError naming the statement.
    virtual bool next(const QString& sql) = 0;
    virtual int columnCount() const = 0;
    // The column's name as the engine keeps it (plain ASCII here).
    virtual const char* columnName(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QDate date(int column) const = 0;
    virtual QVariant value(int column) const = 0;
};
