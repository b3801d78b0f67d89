#pragma once

#include "data/LedgerEntries.h"
#include "tests/core/DataDirFixture.h"

#include <tuple>

// A data directory with one client, one debtor, the allowed dates set to 2024
// and readers of the three ledgers.
class DocumentFixture : public DataDirFixture {
  public:
    // (account, debit cents, credit cents, ref2) and (amount cents, ref2), in entry order.
    using AcRow = std::tuple<qint64, qint64, qint64, std::string>;
    using ArRow = std::tuple<qint64, std::string>;

  protected:
    static inline const QDate kProgramDate{2024, 6, 30};

    void SetUp() override {
        DataDirFixture::SetUp();
        if (HasFatalFailure())
            return;
        client = addClient("OWNER");
        debtor = addDebtor(client, "T1", "Tenant One");
        db().execute("UPDATE prefer SET date1=:d1, date2=:d2",
                     {{":d1", QDate(2024, 1, 1)}, {":d2", QDate(2024, 12, 31)}});
    }

    std::vector<AcRow> acledger(const QString& trantype, qint64 tranrecno) {
        Query q = db().query(
            "SELECT acrecno, debit, credit, coalesce(ref2, '') FROM acledger "
            "WHERE trantype=:t AND tranrecno=:r ORDER BY record",
            {{":t", trantype}, {":r", tranrecno}});
        std::vector<AcRow> rows;
        while (q.next())
            rows.emplace_back(q.integer(0), q.integer(1), q.integer(2), q.text(3).toStdString());
        return rows;
    }

    std::vector<ArRow> arledger(const QString& trantype, qint64 tranrecno) {
        Query q = db().query(
            "SELECT amt, coalesce(ref2, '') FROM arledger "
            "WHERE trantype=:t AND tranrecno=:r ORDER BY record",
            {{":t", trantype}, {":r", tranrecno}});
        std::vector<ArRow> rows;
        while (q.next())
            rows.emplace_back(q.integer(0), q.text(1).toStdString());
        return rows;
    }

    qint64 count(const QString& sql, const SqlParams& params = {}) {
        return integer("SELECT count(*) FROM " + sql, params);
    }

    // Debits minus credits of the whole accounts ledger.
    qint64 accountsImbalance() {
        return integer("SELECT coalesce(sum(debit - credit), 0) FROM acledger");
    }

    static Money cents(qint64 c) { return Money::fromCents(c); }

    qint64 client = 0;
    qint64 debtor = 0;
};
