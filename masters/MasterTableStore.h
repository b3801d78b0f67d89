/*
 * Builds the SELECT, INSERT, UPDATE and DELETE for one table from a list of field descriptions, so
 * the same column list drives both reading and writing. Values travel as bound parameters; only
 * the table and column names become part of the statement text. The writing methods each open a
 * transaction, and an exception before the commit leaves the change uncommitted.
 */
#pragma once

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "masters/CodeList.h"
#include "masters/RowFields.h"

#include <optional>
#include <vector>

// Reading and writing the rows of a code table whose form edits plain columns.
// `table` comes from the program, never from outside input.
template <typename Row>
class MasterTableStore {
  public:
    // The database and the field list are kept by reference and must outlive the store; a
    // temporary vector must not be passed.
    MasterTableStore(Database& db, QString table, const std::vector<RowField<Row>>& fields)
        : db_(db), table_(std::move(table)), fields_(fields) {}

    std::optional<Row> load(qint64 record) const {
        return loadWhere(QStringLiteral("record=:record"), {{QStringLiteral(":record"), record}});
    }
    std::optional<Row> findByCode(const QString& code) const {
        return loadWhere(QStringLiteral("code=:code"), {{QStringLiteral(":code"), code}});
    }
    std::vector<CodeListRow> list() const { return codeList(db_, table_); }

    // Returns the new row's record number; the one in `row` is neither used nor changed.
    qint64 insert(const Row& row) {
        SqlParams params;
        bindFields(row, fields_, params);
        Transaction tx(db_);
        // Inside the same transaction as the INSERT, so claiming the code and using it stand or
        // fall together. There is no record yet, hence 0.
        claimCode(db_, table_, row.code, EditMode::Add, 0);
        db_.execute(insertStatement(table_, columnsOf(fields_)), params);
        const qint64 record = db_.lastInsertId();
        tx.commit();
        return record;
    }
    // Writes the fields the form edits, nothing else.
    void update(const Row& row) {
        SqlParams params;
        bindFields(row, fields_, params);
        // The record number selects the row and is not among the edited fields, so it is bound
        // separately.
        params.emplace_back(QStringLiteral(":record"), row.record);
        Transaction tx(db_);
        claimCode(db_, table_, row.code, EditMode::Change, row.record);
        // Zero rows means the record was deleted since it was loaded. Throwing before the commit
        // tells the caller instead of letting the edit vanish silently.
        if (db_.execute(updateStatement(table_, columnsOf(fields_)), params) != 1)
            throw DbError(
                QStringLiteral("Row %1 of %2 no longer exists").arg(row.record).arg(table_));
        tx.commit();
    }
    qint64 save(EditMode mode, const Row& row) {
        if (mode == EditMode::Add)
            return insert(row);
        update(row);
        return row.record;
    }
    // Removing a record that does not exist is no error; the number of deleted rows is not looked
    // at.
    void remove(qint64 record) {
        Transaction tx(db_);
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE record=:record").arg(table_),
                    {{QStringLiteral(":record"), record}});
        tx.commit();
    }

  private:
    // `condition` goes into the statement as it is, so it must be fixed text with its values in
    // `params`. If several rows match, the one with the lowest record number is returned.
    std::optional<Row> loadWhere(const QString& condition, const SqlParams& params) const {
        Query q =
            db_.query(QStringLiteral("SELECT record, %1 FROM %2 WHERE %3 ORDER BY record LIMIT 1")
                          .arg(quotedColumns(columnsOf(fields_)), table_, condition),
                      params);
        if (!q.next())
            return std::nullopt;
        Row row;
        row.record = q.integer(QStringLiteral("record"));
        readFields(q, fields_, row);
        return row;
    }

    Database& db_;
    QString table_;
    const std::vector<RowField<Row>>& fields_;
};
