/*
 * Seeds the database with an allowed date range, one client and one debtor that belongs to it,
 * then lets derived tests write and read rows through short SQL helpers. SetUp runs the base
 * set-up first and keeps the two new record numbers in fields the tests share.
 */
#pragma once

#include "data/Database.h"
#include "data/Money.h"
#include "tests/ui/UiFixture.h"

// A started session with one client and one debtor, the allowed dates set to
// 2024, and readers of the tables the ledger forms write.
class LedgerUiFixture : public UiFixture {
  protected:
    static inline const QDate kProgramDate{2024, 6, 30};

    void SetUp() override {
        UiFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seeding would go on regardless.
        if (HasFatalFailure())
            return;
        session().state().programDate = kProgramDate;
        db().execute("UPDATE prefer SET date1=:d1, date2=:d2",
                     {{":d1", QDate(2024, 1, 1)}, {":d2", QDate(2024, 12, 31)}});
        // The client goes in first because the debtor row stores its record number in clrecno.
        client = insert("INSERT INTO client (code, name) VALUES ('OWNER', 'Owner Estates')");
        debtor = insert(QStringLiteral("INSERT INTO ardata (clrecno, code, name) "
                                       "VALUES (:c, 'T1', 'Tenant One')"),
                        {{":c", client}});
    }

    qint64 insert(const QString& sql, const SqlParams& params = {}) {
        db().execute(sql, params);
        return db().lastInsertId();
    }
    qint64 integer(const QString& sql, const SqlParams& params = {}) {
        return db().scalar(sql, params).toLongLong();
    }
    qint64 count(const QString& from, const SqlParams& params = {}) {
        return integer("SELECT count(*) FROM " + from, params);
    }
    qint64 account(const QString& code) {
        return integer("SELECT record FROM account WHERE code=:c", {{":c", code}});
    }
    static Money cents(qint64 c) { return Money::fromCents(c); }

    qint64 client = 0;
    qint64 debtor = 0;
};
