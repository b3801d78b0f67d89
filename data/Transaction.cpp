/*
 * Counts nesting in the Database's shared transactionDepth_: the outermost guard runs the real
 * transaction and inner ones use savepoints named by level, so guards must end innermost first.
 */
#include "data/Transaction.h"

#include "data/Database.h"

Transaction::Transaction(Database& db) : db_(db), level_(++db.transactionDepth_) {
    try {
        if (level_ == 1) {
            db_.begin();
        } else {
            db_.execute(QStringLiteral("SAVEPOINT sp%1").arg(level_));
        }
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the count is taken back
        // here.
        --db_.transactionDepth_;
        throw;
    }
}

Transaction::~Transaction() {
    if (done_)
        return;
    try {
        if (level_ == 1) {
            db_.execute(QStringLiteral("ROLLBACK"));
        } else {
            db_.execute(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(level_));
        }
    } catch (...) {
        // The connection already rolled back on its own (a failed COMMIT, an
        // interrupted statement); nothing is left to undo.
    }
    --db_.transactionDepth_;
}

void Transaction::commit() {
    db_.execute(level_ == 1 ? QStringLiteral("COMMIT")
                            : QStringLiteral("RELEASE sp%1").arg(level_));
    // Set after the statement, so a COMMIT that throws leaves the rollback to the destructor.
    done_ = true;
    --db_.transactionDepth_;
}

ReadScope::ReadScope(Database& db) {
    if (db.engine() == Database::Engine::Server && !db.inTransaction())
        tx_.emplace(db);
}

void ReadScope::close() {
    if (tx_)
        tx_->commit();
    tx_.reset();
}
