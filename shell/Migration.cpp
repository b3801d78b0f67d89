/*
 * Copies an office table by table from one database to another and proves the copy by reading both
 * sides back. copyOffice drives it: it refuses an occupied target, creates the tables, copies the
 * rows and then calls differences before it commits. The comparison reduces each table to a row
 * count and a hash, and adds grouped ledger sums computed by each engine itself. Both the copy and
 * the comparison take tables and columns from allTables, so the two walk the same list in the same
 * order.
 */
#include "shell/Migration.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/EngineSql.h"
#include "data/Fnv1a.h"
#include "data/Refusal.h"
#include "data/Schema.h"
#include "data/SqlParams.h"
#include "data/TableMaintenance.h"
#include "data/Transaction.h"

namespace migration {

namespace {

// The column order here is the order of t.columns. copyTable and digestOf address results by that
// position, so the list must not be sorted or filtered on its own.
QString columnList(const TableDef& t) {
    QStringList names;
    for (const ColumnDef& c : t.columns)
        names << schema_sql::quoted(c.name);
    return names.join(QStringLiteral(", "));
}

// The order by record matters to digestOf, whose hash depends on the sequence of rows: the same
// rows read in another order would give another hash.
QString selectAll(const TableDef& t) {
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY record")
        .arg(columnList(t), schema_sql::quoted(t.name));
}

// A stored value as the target binds it: each column read as its declared
// type, so a date or a real keeps its kind whichever engine it came from.
QVariant valueOf(const Query& q, int column, const ColumnDef& c) {
    if (q.isNull(column))
        return {};
    switch (c.type) {
        case ColumnType::AutoInc:
        case ColumnType::Integer:
        case ColumnType::Boolean:
        case ColumnType::Decimal2:
            return QVariant::fromValue<qint64>(q.integer(column));
        case ColumnType::Float:
            return QVariant::fromValue(SqlReal{q.real(column)});
        case ColumnType::Date: {
            const QDate d = q.date(column);
            // A date column whose content does not read as a date is carried over as its text, so
            // the copy does not lose it.
            return d.isValid() ? QVariant(d) : QVariant(q.text(column));
        }
        case ColumnType::Text:
        case ColumnType::Memo:
            break;
    }
    return q.text(column);
}

// One text per value, the same on both engines.
QString canonical(const Query& q, int column, const ColumnDef& c) {
    // A null gets a mark of its own, so a null on one side and an empty text on the other do not
    // hash alike.
    if (q.isNull(column))
        return QStringLiteral("\\N");
    switch (c.type) {
        case ColumnType::Float:
            // Fifteen significant digits hide noise in the last bits of a double:
            // 0.30000000000000004 and 0.3 both become "0.3".
            return QString::number(q.real(column), 'g', 15);
        case ColumnType::Date: {
            const QDate d = q.date(column);
            return d.isValid() ? d.toString(Qt::ISODate) : q.text(column);
        }
        case ColumnType::Text:
        case ColumnType::Memo:
            return q.text(column);
        default:
            return QString::number(q.integer(column));
    }
}

// Builds one INSERT with parameters :c0, :c1 and so on, and reuses it for each row, changing only
// the values. The record column is copied like the others, so rows keep their numbers.
qint64 copyTable(Database& source, Database& target, const TableDef& t) {
    QStringList params;
    for (int i = 0; i < int(t.columns.size()); ++i)
        params << QStringLiteral(":c%1").arg(i);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(schema_sql::quoted(t.name), columnList(t), params.join(QStringLiteral(", ")));
    qint64 rows = 0;
    Query q = source.query(selectAll(t));
    SqlParams values(t.columns.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i].first = params.at(qsizetype(i));
    while (q.next()) {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i].second = valueOf(q, int(i), t.columns[i]);
        target.executeQueued(insert, values);
        ++rows;
    }
    // Rows inserted with explicit numbers need not move the target's counter, so it is raised to
    // the source's value; otherwise the next new row could get a number the source had already
    // used.
    table_maintenance::raiseSequence(target, t, table_maintenance::sequenceOf(source, t));
    return rows;
}

struct TableDigest {
    qint64 rows = 0;
    quint64 hash = 0;
};

TableDigest digestOf(Database& db, const TableDef& t) {
    TableDigest d;
    Fnv1a h;
    Query q = db.query(selectAll(t));
    while (q.next()) {
        ++d.rows;
        for (int i = 0; i < int(t.columns.size()); ++i) {
            for (const QChar c : canonical(q, i, t.columns[std::size_t(i)]))
                h.add(c.unicode());
            // A separator after each value keeps column borders in the hash: without it "ab"
            // followed by "c" would hash the same as "a" followed by "bc".
            h.add(quint64(0x1f));
        }
    }
    d.hash = h.value();
    return d;
}

struct LedgerCheck {
    const char* what;
    const char* sql;
};

// Each ledger's totals, and the balance of every debtor, client and account
// it holds, in one text per ledger.
const LedgerCheck kLedgerChecks[] = {
    {"debtors' ledger",
     "SELECT arprecno, count(*), sum(amt) FROM arledger GROUP BY arprecno ORDER BY arprecno"},
    {"clients' ledger",
     "SELECT clrecno, count(*), sum(debit), sum(credit) FROM cledger GROUP BY clrecno "
     "ORDER BY clrecno"},
    {"accounts' ledger",
     "SELECT acrecno, count(*), sum(debit), sum(credit) FROM acledger GROUP BY acrecno "
     "ORDER BY acrecno"},
};

// Puts one line per group, with a comma after each value and "-" for a null sum. A debtor 7 with
// two entries adding up to 1500 gives "7,2,1500,". The groups are ordered by their key, so the two
// texts can be compared as they are.
QString ledgerText(Database& db, const char* sql) {
    QString text;
    Query q = db.query(QString::fromLatin1(sql));
    while (q.next()) {
        for (int i = 0; i < q.columnCount(); ++i)
            text += (q.isNull(i) ? QStringLiteral("-") : QString::number(q.integer(i))) + u',';
        text += u'\n';
    }
    return text;
}

}  // namespace

QString targetProblem(Database& target) {
    // One office table is enough to refuse the target, even when it has no rows.
    for (const TableDef& t : allTables()) {
        if (target.tableExists(t.qname())) {
            return QStringLiteral(
                       "%1 holds an office already (its table %2); an office moves "
                       "only into an empty database")
                .arg(target.location(), t.qname());
        }
    }
    return {};
}

QStringList differences(Database& a, Database& b) {
    QStringList found;
    for (const TableDef& t : allTables()) {
        const TableDigest left = digestOf(a, t);
        const TableDigest right = digestOf(b, t);
        // Hashes are looked at only when the row counts agree, so a table is reported once, with
        // the more telling reason.
        if (left.rows != right.rows) {
            found << QStringLiteral("%1 has %2 rows in %3 and %4 in %5")
                         .arg(t.qname())
                         .arg(left.rows)
                         .arg(a.location())
                         .arg(right.rows)
                         .arg(b.location());
        } else if (left.hash != right.hash) {
            found << QStringLiteral("%1 differs in its rows").arg(t.qname());
        }
    }
    for (const LedgerCheck& check : kLedgerChecks) {
        if (ledgerText(a, check.sql) != ledgerText(b, check.sql))
            found << QStringLiteral("the %1 differs in its totals or balances")
                         .arg(QString::fromLatin1(check.what));
    }
    return found;
}

Outcome copyOffice(Database& source, Database& target, const Progress& progress) {
    // This runs before either transaction begins, so an occupied target is refused with nothing
    // created in it.
    if (const QString problem = targetProblem(target); !problem.isEmpty())
        throw Refusal(problem);
    Outcome outcome;
    // The source is read as of one moment: no workstation's save lands
    // between the copy of one table and the next.
    Transaction read(source);
    engine_sql::readAsOfOneMoment(source);
    Transaction tx(target);
    table_maintenance::createEmptyTables(target);
    for (const TableDef& t : allTables()) {
        // The exception leaves the target's transaction uncommitted, so the tables created and the
        // rows copied so far go with it.
        if (!source.tableExists(t.qname()))
            throw DbError(
                QStringLiteral("%1 lacks the table %2").arg(source.location(), t.qname()));
        if (progress)
            progress(t.qname());
        outcome.rows += copyTable(source, target, t);
        ++outcome.tables;
    }
    // The comparison sits inside both transactions: the source is still seen as of the same
    // moment, and the target's rows can still be undone.
    if (const QStringList found = differences(source, target); !found.isEmpty()) {
        throw DbError(QStringLiteral("The copy differs from the office: %1")
                          .arg(found.join(QStringLiteral("; "))));
    }
    tx.commit();
    return outcome;
}

}  // namespace migration
