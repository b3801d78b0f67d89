/*
 * Seeds and reads tables with plain SQL, so a test can set the exact state a periodic run starts
 * from. Helpers that write amounts take whole cents and bind them as Money. The snapshot turns
 * tables into lines of text, so that one taken before a run and one taken after it can be compared
 * directly.
 */
#pragma once

#include "tests/core/DataDirFixture.h"

#include <QStringList>

// Master rows, standing items and ledger rows for the periodic runs, written
// straight into the store.
class ProcessFixture : public DataDirFixture {
  protected:
    qint64 billItem(const QString& code) {
        return integer(QStringLiteral("SELECT record FROM billitem WHERE code=:code"),
                       {{":code", code}});
    }

    // The item is named by its code and looked up through billItem, so that code has to be in
    // billitem first.
    void standingItem(qint64 debtor, const QString& itemCode, qint64 cents, bool xarea = false) {
        db().execute(QStringLiteral("INSERT INTO artobill (arprecno, bitemrecno, amt, xarea) "
                                    "VALUES (:debtor, :item, :amt, :xarea)"),
                     {{":debtor", debtor},
                      {":item", billItem(itemCode)},
                      {":amt", QVariant::fromValue(Money::fromCents(cents))},
                      {":xarea", xarea}});
    }

    // `assignments` is a fixed text of the test, such as "stopbill=1, area=15000".
    void setDebtor(qint64 debtor, const QString& assignments) {
        // SQL cannot bind column names as parameters, so the assignments become part of the
        // statement text; the record is still bound.
        db().execute(QStringLiteral("UPDATE ardata SET %1 WHERE record=:record").arg(assignments),
                     {{":record", debtor}});
    }

    // Writes to arledger alone, with tranrecno fixed at 0; no row in bill, rct or acledger goes
    // with it. ref2 is a QVariant so that a test can also pass a null.
    void ledgerRow(qint64 debtor, const QString& trantype, const QString& ref, const QVariant& ref2,
                   QDate date, qint64 cents) {
        db().execute(
            QStringLiteral(
                "INSERT INTO arledger (arprecno, ref, ref2, date, amt, trantype, tranrecno) "
                "VALUES (:debtor, :ref, :ref2, :date, :amt, :type, 0)"),
            {{":debtor", debtor},
             {":ref", ref},
             {":ref2", ref2},
             {":date", date},
             {":amt", QVariant::fromValue(Money::fromCents(cents))},
             {":type", trantype}});
    }

    void setAccountingPeriod(QDate first, QDate last) {
        db().execute(QStringLiteral("UPDATE prefer SET date1=:d1, date2=:d2"),
                     {{":d1", first}, {":d2", last}});
    }

    // Every row of the tables a run may write, as text, to compare before and after.
    QStringList snapshot() {
        QStringList rows;
        for (const char* table :
             {"bill", "billdet", "rct", "rctdet", "cn", "cndet", "dn", "dndet", "arledger",
              "acledger", "cledger", "cltran", "prefer", "ardata"}) {
            // Without the ordering SQL promises no row order, and two snapshots of unchanged
            // tables could differ.
            Query q = db().query(
                QStringLiteral("SELECT * FROM %1 ORDER BY record").arg(QLatin1String(table)));
            while (q.next()) {
                // The table name leads each line, so equal rows of two tables stay
                // distinguishable.
                QStringList cells{QLatin1String(table)};
                for (int c = 0; c < q.columnCount(); ++c)
                    cells << q.value(c).toString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
};
