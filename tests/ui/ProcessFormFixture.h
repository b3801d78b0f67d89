/*
 * Gives form tests short helpers that run SQL directly on the fixture's database, so no form check
 * or store routine stands between a test and its data. A client comes first, its returned id goes
 * into addDebtor, and the debtor's id then goes into the standing items and ledger bills. Amounts
 * are passed in cents and bound as Money.
 */
#pragma once

#include "data/Money.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"

#include <QDate>

// Clients, debtors, standing items and ledger rows written straight into the
// store, for the forms of the periodic runs.
class ProcessFormFixture : public UiFixture {
  protected:
    // The id must be read straight after the insert, before another insert on this database
    // replaces it.
    qint64 insert(const QString& sql, const SqlParams& params) {
        db().execute(sql, params);
        return db().lastInsertId();
    }

    qint64 integer(const QString& sql, const SqlParams& params = {}) {
        return db().scalar(sql, params).toLongLong();
    }

    QString text(const QString& sql, const SqlParams& params = {}) {
        return db().scalar(sql, params).toString();
    }

    qint64 addClient(const QString& code) {
        return insert(QStringLiteral("INSERT INTO client (code, name) VALUES (:code, :name)"),
                      {{":code", code}, {":name", code + QStringLiteral(" Estates")}});
    }

    qint64 addDebtor(qint64 client, const QString& code) {
        return insert(
            QStringLiteral("INSERT INTO ardata (clrecno, code, name) "
                           "VALUES (:client, :code, :name)"),
            {{":client", client}, {":code", code}, {":name", code + QStringLiteral(" Tenant")}});
    }

    // The item's record number is looked up by code inside the insert, so a code that billitem
    // lacks adds no row and raises no error.
    void standingItem(qint64 debtor, const QString& itemCode, qint64 cents) {
        db().execute(
            QStringLiteral("INSERT INTO artobill (arprecno, bitemrecno, amt, xarea) "
                           "SELECT :debtor, record, :amt, 0 FROM billitem WHERE code=:code"),
            {{":debtor", debtor},
             {":code", itemCode},
             {":amt", QVariant::fromValue(Money::fromCents(cents))}});
    }

    // Writes the ledger row alone, with tranrecno 0 instead of a link to a transaction.
    void billInLedger(qint64 debtor, const QString& ref, QDate date, qint64 cents) {
        db().execute(
            QStringLiteral("INSERT INTO arledger (arprecno, ref, date, amt, trantype, tranrecno) "
                           "VALUES (:debtor, :ref, :date, :amt, 'BL', 0)"),
            {{":debtor", debtor},
             {":ref", ref},
             {":date", date},
             {":amt", QVariant::fromValue(Money::fromCents(cents))}});
    }

    void setProgramDate(QDate date) { session().state().programDate = date; }
};
