#pragma once

#include "data/Statement.h"

struct pg_result;

// The rows of one answer of the server, read as a Statement reads them: the
// current row by column, in the text form the server sends.
class PgRows : public Statement {
  public:
    ~PgRows() override;

    int columnCount() const override;
    const char* columnName(int column) const override;
    bool isNull(int column) const override;
    QString text(int column) const override;
    qint64 integer(int column) const override;
    double real(int column) const override;
    QDate date(int column) const override;
    QVariant value(int column) const override;

  protected:
    // Takes the answer over and stands before its first row.
    void hold(pg_result* result);
    void clear();
    bool step() { return ++row_ < rows_; }
    int rowCount() const { return rows_; }

  private:
    pg_result* result_ = nullptr;
    int rows_ = 0;
    int row_ = -1;
};
