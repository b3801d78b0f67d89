/*
 * Reads, checks and stores the reminder settings kept on each debtor: letter type, circular flag
 * and first-sent date. The two check functions touch no data; they return the value a cell should
 * keep, with a message and flags for the caller to act on. Saving writes one debtor's row, while
 * the resets change many debtors in one statement.
 */
#include "processes/ReminderControl.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/Transaction.h"

std::vector<ReminderRow> reminderRows(Database& db) {
    // The left join keeps debtors whose client record is not found; their client code comes back
    // as null.
    Query q = db.query(QStringLiteral(
        "SELECT b.code, a.code, a.name, a.lttrtype, a.circular, a.record, a.softdate "
        "FROM ardata a LEFT JOIN client b ON a.clrecno=b.record ORDER BY b.code, a.code"));
    std::vector<ReminderRow> rows;
    while (q.next()) {
        rows.push_back(
            {q.text(0), q.text(1), q.text(2), q.text(3), q.boolean(4), q.integer(5), q.date(6)});
    }
    return rows;
}

CellCheck checkLetterType(const QString& typed) {
    const QString value = typed.trimmed();
    if (value.isEmpty())
        return {QString(), {}, false, false};
    if (value == QLatin1String("1"))
        return {value, {}, false, true};
    if (value == QLatin1String("2"))
        return {value, {}, false, false};
    // Typing "3" gives back "1" with an error message, so the cell ends up with a usable type.
    return {QStringLiteral("1"), QStringLiteral("Letter type can be 1, 2 or blank"), true, false};
}

CellCheck checkFirstSent(const QString& typed, const QString& letterType) {
    if (typed.trimmed().isEmpty())
        return {QString(), {}, false, false};
    const QString type = letterType.trimmed();
    // The type is tested before the date, so on a blank or type 1 row even a well-formed date is
    // dropped, with a warning and not an error.
    if (type.isEmpty() || type == QLatin1String("1")) {
        return {QString(), QStringLiteral("Date can only be specified for type 2 reminder letters"),
                false, false};
    }
    if (!isDateText(typed) || !parseDisplayDate(typed).isValid())
        return {QString(), QStringLiteral("Date is not valid"), true, false};
    return {typed, {}, false, false};
}

void saveReminderRow(Database& db, const ReminderRow& row) {
    const QString type = row.letterType.trimmed();
    // A blank type is stored as NULL, not as an empty string.
    db.execute(
        QStringLiteral("UPDATE ardata SET lttrtype=:type, circular=:circular, softdate=:sent "
                       "WHERE record=:record"),
        {{":type", type.isEmpty() ? QVariant() : QVariant(type)},
         {":circular", row.circular},
         {":sent", row.firstSent},
         {":record", row.record}});
}

// With all set, debtors with a blank type become type 1 as well; without it they stay blank.
void resetLetterTypes(Database& db, bool all) {
    Transaction tx(db);
    db.execute(
        all ? QStringLiteral("UPDATE ardata SET lttrtype='1', softdate=NULL")
            : QStringLiteral("UPDATE ardata SET lttrtype='1', softdate=NULL WHERE lttrtype='2'"));
    tx.commit();
}

void resetCirculars(Database& db, bool enable) {
    Transaction tx(db);
    db.execute(QStringLiteral("UPDATE ardata SET circular=:on"), {{":on", enable}});
    tx.commit();
}
