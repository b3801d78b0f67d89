#include "processes/BillingRun.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/Refusal.h"
#include "debtors/DocumentStore.h"
#include "processes/RunTransaction.h"

namespace {

const QString kDueItems = QStringLiteral(
    " FROM ardata a JOIN artobill b ON b.arprecno=a.record "
    "LEFT JOIN billitem c ON c.record=b.bitemrecno");

// The month flag is chosen from the month number, never from typed text.
QString dueWhere(int month) {
    return QStringLiteral(" WHERE a.mon%1<>0 AND a.stopbill=0 AND b.amt>0").arg(month);
}

// An item multiplied by the area is the rate times the area in ten-thousandths,
// brought to cents with halves away from zero, as Money::timesHundredths does.
const QString kLineAmount = QStringLiteral(
    "CASE WHEN coalesce(b.xarea,0)=0 THEN b.amt "
    "WHEN b.amt*coalesce(a.area,0)>=0 THEN (b.amt*coalesce(a.area,0)+50)/100 "
    "ELSE -((-b.amt*coalesce(a.area,0)+50)/100) END");

// A line the run cannot represent as an amount (a rate times an area beyond
// the range of money or the amount limit) stops the run before anything is
// written, naming the debtor and the item to mend. Only rows near the limit
// are looked at; their amounts are worked out exactly here.
void refuseUnrepresentable(Database& db, const QString& where) {
    Query q = db.query(
        QStringLiteral("SELECT a.code, c.code, b.amt, coalesce(a.area,0), coalesce(b.xarea,0)") +
            kDueItems + where +
            QStringLiteral(" AND CASE WHEN coalesce(b.xarea,0)=0 THEN abs(b.amt) "
                           "ELSE abs(b.amt)*1.0*abs(coalesce(a.area,0))/100 END > :near "
                           "ORDER BY a.code, b.record"),
        {{":near", qint64(kAmountLimit.cents() - 100)}});
    while (q.next()) {
        const auto refuse = [&](const QString& why) {
            throw Refusal(
                QStringLiteral("Debtor %1, bill item %2: %3").arg(q.text(0), q.text(1), why));
        };
        Money line = q.money(2);
        if (q.boolean(4)) {
            try {
                line = line.timesHundredths(q.integer(3));
            } catch (const Refusal& e) {
                refuse(e.message());
            }
        }
        if (const QString problem = amountLimitProblem(line); !problem.isEmpty())
            refuse(problem);
    }
}

}  // namespace

QString billingPeriodText(QDate billDate) {
    return displayDate(firstOfMonth(billDate)) + QLatin1Char('-') +
           displayDate(endOfMonth(billDate));
}

BillingRun::BillingRun(Database& db, RunFeedback feedback)
    : db_(db), feedback_(std::move(feedback)) {}

BillingRunResult BillingRun::run(QDate billDate, bool clearUnassignedFirst) {
    if (!billDate.isValid())
        throw Refusal(QStringLiteral("The bill date is not a valid date"));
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
    deleteUnassignedDocuments(db_, DocumentKind::Bill);
}

// Two statements: one bill per due debtor in debtor order, then their lines in
// the order of the standing items. A bill's amount is the sum of its lines,
// so the header always agrees with its details.
int BillingRun::writeBills(QDate billDate) {
    const QString where = dueWhere(billDate.month());
    refuseUnrepresentable(db_, where);
    feedback_.setStatus(QStringLiteral("Processing bills..."));
    const qint64 last =
        db_.scalar(QStringLiteral("SELECT coalesce(max(record), 0) FROM bill")).toLongLong();
    const int added = db_.execute(
        QStringLiteral("INSERT INTO bill (arprecno, ref, ref2, date, amt) SELECT a.record, '?', "
                       "NULL, :date, sum(") +
            kLineAmount + QLatin1Char(')') + kDueItems + where +
            QStringLiteral(" GROUP BY a.record ORDER BY a.record"),
        {{":date", billDate}});
    feedback_.setPercent(50);
    db_.execute(QStringLiteral("INSERT INTO billdet (tranrecno, bitemrecno, \"desc\", amt, "
                               "acrecno) SELECT n.record, b.bitemrecno, :desc, ") +
                    kLineAmount + QStringLiteral(", c.acrecno") + kDueItems +
                    QStringLiteral(" JOIN bill n ON n.arprecno=a.record AND n.record>:last") +
                    where + QStringLiteral(" ORDER BY n.record, b.record"),
                {{":desc", billingPeriodText(billDate)}, {":last", last}});
    feedback_.setPercent(100);
    return added;
}
