#include "processes/BillingRun.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "processes/RunTransaction.h"

#include <vector>

namespace {

// The month flag is chosen from the month number, never from typed text.
QString dueItemsFrom(int month) {
    return QStringLiteral(
               " FROM ardata a JOIN artobill b ON b.arprecno=a.record "
               "LEFT JOIN billitem c ON c.record=b.bitemrecno "
               "WHERE a.mon%1<>0 AND a.stopbill=0 AND b.amt>0")
        .arg(month);
}

}  // namespace

QString billingPeriodText(QDate billDate) {
    return displayDate(firstOfMonth(billDate)) + QLatin1Char('-') +
           displayDate(endOfMonth(billDate));
}

struct BillingRun::DebtorBill {
    struct Line {
        QVariant bitemrecno;
        Money amt;
        QVariant acrecno;
    };
    qint64 debtor = 0;
    std::vector<Line> lines;
    Money total() const {
        Money sum;
        for (const Line& line : lines)
            sum += line.amt;
        return sum;
    }
};

BillingRun::BillingRun(Database& db, RunFeedback feedback)
    : db_(db), feedback_(std::move(feedback)) {}

BillingRunResult BillingRun::run(QDate billDate, bool clearUnassignedFirst) {
    if (!billDate.isValid())
        throw DbError(QStringLiteral("The bill date is not a valid date"));
    RunStep step(QStringLiteral("Process Bills"));
    feedback_.setStatus(QStringLiteral("Preparing..."));
    const int added = runAsOneTransaction(db_, step, [&] {
        if (clearUnassignedFirst) {
            step.enter(QStringLiteral("Clearing unassigned bills"));
            clearUnassigned();
        }
        step.enter(QStringLiteral("Processing bills"));
        return writeBills(billDate);
    });
    feedback_.setPercent(100);
    feedback_.setStatus(QStringLiteral("Completed"));
    return {added, QStringLiteral("Processing completed. %1 added.")
                       .arg(countedNoun(added, QStringLiteral("bill")))};
}

void BillingRun::clearUnassigned() {
    db_.execute(QStringLiteral(
        "DELETE FROM billdet WHERE tranrecno IN (SELECT record FROM bill WHERE ref='?'); "
        "DELETE FROM bill WHERE ref='?';"));
}

// One pass over the due items in debtor order; only one debtor's lines are
// held at a time.
int BillingRun::writeBills(QDate billDate) {
    const QString from = dueItemsFrom(billDate.month());
    // Progress counts debtors, which are known without a pass over the items.
    ProgressCounter progress(
        feedback_, db_.scalar(QStringLiteral("SELECT count(*) FROM ardata")).toLongLong());
    const QString period = billingPeriodText(billDate);
    Query q = db_.query(
        QStringLiteral("SELECT a.record, a.name, b.bitemrecno, b.amt, b.xarea, a.area, c.acrecno") +
        from + QStringLiteral(" ORDER BY a.record, b.record"));
    DebtorBill bill;
    int added = 0;
    while (q.next()) {
        const qint64 debtor = q.integer(0);
        if (debtor != bill.debtor) {
            if (!bill.lines.empty()) {
                writeBill(bill, billDate, period);
                ++added;
            }
            bill = DebtorBill{debtor, {}};
            progress.step();
            feedback_.setStatus(QStringLiteral("Processing Debtor %1...").arg(q.text(1)));
        }
        const Money rate = q.money(3);
        const Money amt = q.boolean(4) ? rate.timesHundredths(q.integer(5)) : rate;
        bill.lines.push_back({q.value(2), amt, q.value(6)});
    }
    if (!bill.lines.empty()) {
        writeBill(bill, billDate, period);
        ++added;
    }
    return added;
}

// The bill's amount is the sum of its stored (already rounded) lines, so the
// header always agrees with its details.
void BillingRun::writeBill(const DebtorBill& bill, QDate billDate, const QString& period) {
    writeRow(db_,
             QStringLiteral("INSERT INTO bill (arprecno, ref, ref2, date, amt) "
                            "VALUES (:debtor, '?', NULL, :date, :amt)"),
             {{":debtor", bill.debtor},
              {":date", billDate},
              {":amt", QVariant::fromValue(bill.total())}});
    const qint64 record = db_.lastInsertId();
    for (const DebtorBill::Line& line : bill.lines) {
        writeRow(
            db_,
            QStringLiteral("INSERT INTO billdet (tranrecno, bitemrecno, \"desc\", amt, acrecno) "
                           "VALUES (:bill, :bitem, :desc, :amt, :acrecno)"),
            {{":bill", record},
             {":bitem", line.bitemrecno},
             {":desc", period},
             {":amt", QVariant::fromValue(line.amt)},
             {":acrecno", line.acrecno}});
    }
}
