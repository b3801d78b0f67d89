#pragma once

#include "data/Database.h"
#include "data/DbError.h"
#include "data/EngineSql.h"
#include "data/Refusal.h"
#include "data/Transaction.h"

#include <QString>
#include <exception>
#include <utility>

// What a run is doing now, so that a failure can say where it stopped.
class RunStep {
  public:
    explicit RunStep(QString runName) : runName_(std::move(runName)) {}
    void enter(const QString& step) { step_ = step; }
    QString failure(const QString& reason) const {
        if (step_.isEmpty())
            return QStringLiteral("%1 failed: %2").arg(runName_, reason);
        return QStringLiteral("%1 failed at \"%2\": %3").arg(runName_, step_, reason);
    }

  private:
    QString runName_;
    QString step_;
};

// Runs a whole periodic run as one transaction: either everything it wrote
// stays or nothing does. A refusal or a failure of the store is raised again
// as the same kind of error, naming the run and the step it stopped at; any
// other error is a fault of the program and goes on untouched, with the stack
// where it was thrown.
template <typename Work>
auto runAsOneTransaction(Database& db, RunStep& step, Work&& work) {
    try {
        Transaction tx(db);
        engine_sql::lockRuns(db);
        auto result = work();
        step.enter(QStringLiteral("Saving the results"));
        tx.commit();
        return result;
    } catch (const Refusal& e) {
        throw Refusal(step.failure(e.message()), e.field(), e.reason());
    } catch (const DbError& e) {
        throw DbError(step.failure(e.message()), e.detail());
    }
}

// One insert or update that a run repeats for every row: it goes through the
// connection's statement cache, so it is prepared once per run, not per row.
inline void writeRow(Database& db, const QString& sql, const SqlParams& params) {
    Query q = db.query(sql, params);
    q.next();
}
