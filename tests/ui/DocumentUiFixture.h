/*
 * Gives document tests a database with known contents, a way to store a bill, and readers that
 * return the resulting ledger lines as tuples. SetUp puts in the client first, because both
 * debtors refer to its record number, and keeps the number of T1 in debtor for saveBill and the
 * tests. A test then saves a document and compares acledger or arledger, asked by transaction type
 * and record, with the rows it expects.
 */
#pragma once

#include "data/Database.h"
#include "debtors/DocumentStore.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"

#include <QLabel>
#include <QPushButton>
#include <tuple>

// A started session dated 30/06/2024 with one client, a debtor "T1" (and a
// debtor "STOP" whose bills and interest are stopped), the allowed dates set
// to 2024, and readers of the ledgers.
class DocumentUiFixture : public UiFixture {
  protected:
    using AcRow =
        std::tuple<QString, qint64, qint64, QString>;    // account code, debit, credit, ref2
    using ArRow = std::tuple<QString, qint64, QString>;  // ref, amount, ref2

    static inline const QDate kProgramDate{2024, 6, 30};

    void SetUp() override {
        UiFixture::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // statements below would run on a session that did not start.
        if (HasFatalFailure())
            return;
        session().state().programDate = kProgramDate;
        db().execute("UPDATE prefer SET date1=:d1, date2=:d2",
                     {{":d1", QDate(2024, 1, 1)}, {":d2", QDate(2024, 12, 31)}});
        db().execute("INSERT INTO client (code, name) VALUES ('OWNER', 'Owner Estates')");
        // Read at once, since the next insert replaces the last id; the debtors need the client's
        // number.
        const qint64 client = db().lastInsertId();
        db().execute("INSERT INTO ardata (clrecno, code, name) VALUES (:c, 'T1', 'Tenant One')",
                     {{":c", client}});
        // Taken before STOP is inserted, so debtor stays the number of T1.
        debtor = db().lastInsertId();
        db().execute(
            "INSERT INTO ardata (clrecno, code, name, stopbill, stopint) "
            "VALUES (:c, 'STOP', 'Stopped Tenant', 1, 1)",
            {{":c", client}});
    }

    qint64 account(const QString& code) {
        return db().scalar("SELECT record FROM account WHERE code=:c", {{":c", code}}).toLongLong();
    }

    // A bill of one RENT line stored through the store, as the form would.
    SavedDocument saveBill(const QDate& date, qint64 cents, const QString& number = {}) {
        DebtorDocument d = newDocument(DocumentKind::Bill, kProgramDate);
        d.header.debtor = debtor;
        d.header.date = date;
        d.header.number = number;
        d.header.amount = Money::fromCents(cents);
        const qint64 item =
            db().scalar("SELECT record FROM billitem WHERE code='RENT'").toLongLong();
        // The single charge carries the same amount as the header, so the lines of the bill add up
        // to its total.
        d.charges.push_back(
            {item, "Rental Charge", "Rent", Money::fromCents(cents), account("RENT")});
        return saveDocument(db(), d, kProgramDate);
    }

    std::vector<AcRow> acledger(const QString& trantype, qint64 tranrecno) {
        // The left join keeps a ledger line whose account record does not exist and shows its code
        // as an empty string, where an inner join would hide it. Ordering by record makes the row
        // order fixed for comparisons.
        Query q = db().query(
            "SELECT coalesce(b.code, ''), a.debit, a.credit, coalesce(a.ref2, '') FROM acledger a "
            "LEFT JOIN account b ON a.acrecno=b.record "
            "WHERE a.trantype=:t AND a.tranrecno=:r ORDER BY a.record",
            {{":t", trantype}, {":r", tranrecno}});
        std::vector<AcRow> rows;
        while (q.next())
            rows.emplace_back(q.text(0), q.integer(1), q.integer(2), q.text(3));
        return rows;
    }

    std::vector<ArRow> arledger(const QString& trantype, qint64 tranrecno) {
        Query q = db().query(
            "SELECT ref, amt, coalesce(ref2, '') FROM arledger "
            "WHERE trantype=:t AND tranrecno=:r ORDER BY record",
            {{":t", trantype}, {":r", tranrecno}});
        std::vector<ArRow> rows;
        while (q.next())
            rows.emplace_back(q.text(0), q.integer(1), q.text(2));
        return rows;
    }

    qint64 rows(const QString& table) {
        // A table name cannot be bound as a parameter, so it is joined into the statement.
        return db().scalar("SELECT count(*) FROM " + table).toLongLong();
    }

    // Debits minus credits of the whole accounts ledger.
    qint64 accountsImbalance() {
        // The sum over an empty ledger is NULL, which becomes 0 here. A debit of 500 against
        // credits of 300 and 200 also gives 0.
        return db().scalar("SELECT coalesce(sum(debit - credit), 0) FROM acledger").toLongLong();
    }

    static void click(const QWidget* form, const char* name) {
        QTest::mouseClick(form_test::field<QPushButton>(form, name), Qt::LeftButton);
    }

    qint64 debtor = 0;
};
