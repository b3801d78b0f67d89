/*
 * Times one run of the program on a working copy of an office and prints it beside a floor for the
 * same work. main works out the month to bill and picks the operation by name; most operations go
 * through measure, which prepares the office, snapshots it into a bare connection, times the
 * program on the office and then the floor on the snapshot. The two sides therefore start from the
 * same rows and do not see each other's writes. Bills and debit notes carry the ref '?' until they
 * are numbered, so numbering needs the run that writes them done first. Posting from several
 * processes and the backup do not use measure and keep their own time.
 */
#include "bench/BenchSupport.h"
#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/Session.h"
#include "processes/BillingRun.h"
#include "processes/BringForward.h"
#include "processes/InterestRun.h"
#include "processes/LedgerCheck.h"
#include "processes/NumberAssignment.h"
#include "shell/Backup.h"

#include <sqlite3.h>
#include <zip.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

// The periodic runs and the backup on a copy of a demo office, each against
// its floor: the same rows read and written by bare prepared statements in
// one transaction, on a snapshot of the same data taken just before the run.
//
//   quill_process_bench OFFICE_DIR OPERATION
//
// Each operation runs in a process of its own, so its peak memory is its own.
namespace {

using bench::Bare;

// Gives dates as yyyy-MM-dd, whose text order is date order, so the floors can compare them with
// <= inside SQL.
QByteArray iso(QDate d) {
    return d.toString(Qt::ISODate).toUtf8();
}

void bindText(sqlite3_stmt* s, int at, const QByteArray& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporaries such as
    // iso(windowEnd), which are gone before the statement is stepped.
    sqlite3_bind_text(s, at, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The month after the last one billed: the next month's work.
QDate nextMonth(Database& db) {
    // Needs an office with at least one bill, as the month is counted from the latest one. A last
    // bill dated 2024-12-15 gives 2024-12-01 and then 2025-01-01.
    const QDate last = db.scalar(QStringLiteral("SELECT max(date) FROM bill")).toDate();
    return firstOfMonth(last).addMonths(1);
}

// The interest window is the whole month, and the run is dated on its last day: for 2025-01-01 the
// window is 1 to 31 January and the program date 31 January.
InterestRunOptions interestOptions(QDate month) {
    InterestRunOptions o;
    o.windowStart = month;
    o.windowEnd = endOfMonth(month);
    o.programDate = o.windowEnd;
    return o;
}

qint64 count(Database& db, const char* sql) {
    return db.scalar(QString::fromLatin1(sql)).toLongLong();
}

// Two set statements: the headers with their sums, then the lines.
void floorBilling(Bare& b, QDate month) {
    // The tables and the filter both inserts share, so headers and lines are chosen by the same
    // rule. The month number picks the debtor's column: January tests a.mon1, December a.mon12.
    const QByteArray due =
        " FROM ardata a JOIN artobill b ON b.arprecno=a.record LEFT JOIN billitem c ON "
        "c.record=b.bitemrecno WHERE a.mon" +
        QByteArray::number(month.month()) + "<>0 AND a.stopbill=0 AND b.amt>0";
    // An item with xarea set is charged by area, rounded half up in integers: amt 333 and area 150
    // give (49950 + 50) / 100 = 500. The filter b.amt>0 keeps negative amounts away from the
    // rounding.
    const QByteArray amount =
        "CASE WHEN coalesce(b.xarea,0)=0 THEN b.amt ELSE (b.amt*coalesce(a.area,0)+50)/100 END";
    b.exec("BEGIN");
    // Unnumbered bills left from an earlier run are replaced. The lines go first, because they are
    // found through the headers that the second statement removes.
    b.exec(
        "DELETE FROM billdet WHERE tranrecno IN (SELECT record FROM bill WHERE ref='?'); "
        "DELETE FROM bill WHERE ref='?'");
    // The highest record before the new headers go in. It must be read between the delete and the
    // insert, as it is the only thing that tells this run's bills from older ones of the same
    // debtors.
    const QByteArray last =
        QByteArray::number(b.integer("SELECT coalesce(max(record), 0) FROM bill"));
    // One header per debtor, its amount summed from the same expression the lines use, so a header
    // equals the total of its lines.
    b.exec("INSERT INTO bill (arprecno, ref, ref2, date, amt) SELECT a.record, '?', NULL, '" +
           iso(month) + "', sum(" + amount + ")" + due + " GROUP BY a.record ORDER BY a.record");
    // The lines join back to their headers by debtor, with n.record above the old maximum so that
    // earlier bills get none. The FROM part is written out again here for the extra join; due.mid
    // keeps just the filter from the shared text.
    b.exec(
        "INSERT INTO billdet (tranrecno, bitemrecno, \"desc\", amt, acrecno) SELECT n.record, "
        "b.bitemrecno, '" +
        billingPeriodText(month).toUtf8() + "', " + amount +
        ", c.acrecno FROM ardata a JOIN artobill b ON b.arprecno=a.record LEFT JOIN billitem c "
        "ON c.record=b.bitemrecno JOIN bill n ON n.arprecno=a.record AND n.record>" +
        last + due.mid(due.indexOf(" WHERE")) + " ORDER BY n.record, b.record");
    b.exec("COMMIT");
}

// The statements that differ between numbering bills and numbering debit notes. floorAssignment
// reads columns and binds parameters by position, so both sets must keep the same order.
struct Assigned {
    const char* select;
    const char* counter;
    // Takes the number of documents as its one parameter and moves the counter past all of them in
    // one update.
    const char* draw;
    // Column order is fixed: debtor, ref2, date, client, debtor's name. The entries copy these by
    // index.
    const char* header;
    const char* lines;
    // Binds the new reference first and the record second.
    const char* number;
    const char* prefix;
    const char* type;
};

// The '?' inside quotes is text, not a parameter: it is the ref of a bill that has no number yet.
const Assigned kAssignBills{"SELECT record FROM bill WHERE ref='?' ORDER BY record",
                            "SELECT billnextno FROM prefer",
                            "UPDATE prefer SET billnextno=billnextno+?",
                            "SELECT d.arprecno, d.ref2, d.date, a.clrecno, a.name FROM bill d "
                            "LEFT JOIN ardata a ON a.record=d.arprecno WHERE d.record=?",
                            "SELECT amt, acrecno FROM billdet WHERE tranrecno=? ORDER BY record",
                            "UPDATE bill SET ref=? WHERE record=?",
                            "BL",
                            "BL"};
// Debit notes draw on a counter of their own, so their numbers run apart from those of the bills.
const Assigned kAssignDebitNotes{"SELECT record FROM dn WHERE ref='?' ORDER BY record",
                                 "SELECT dnnextno FROM prefer",
                                 "UPDATE prefer SET dnnextno=dnnextno+?",
                                 "SELECT d.arprecno, d.ref2, d.date, a.clrecno, a.name FROM dn d "
                                 "LEFT JOIN ardata a ON a.record=d.arprecno WHERE d.record=?",
                                 "SELECT amt, acrecno FROM dndet WHERE tranrecno=? ORDER BY record",
                                 "UPDATE dn SET ref=? WHERE record=?",
                                 "DN",
                                 "DN"};

// The numbers drawn at once; per document its header with its debtor, its
// lines, the number, and the entries with the document's own values: one
// account entry per line, the control entry and the debtor entry. Entries
// with made-up keys would all land on one place of each index, cheaper than
// the real ones spread over the debtors and accounts.
void floorAssignment(Bare& b, const Assigned& a) {
    b.exec("BEGIN");
    sqlite3_stmt* docs = b.st(a.select);
    // The records are gathered before anything is written. The loop below changes ref, the very
    // column this query filters on, and a query still open over rows being changed may skip or
    // repeat some.
    std::vector<qint64> records;
    while (sqlite3_step(docs) == SQLITE_ROW)
        records.push_back(sqlite3_column_int64(docs, 0));
    // The first number is read before the draw moves the counter. With the counter at 120 and
    // three bills, they become BL00120 to BL00122 and the counter ends at 123.
    qint64 next = b.integer(a.counter);
    // The debtors' control account: the lowest record among the accounts of type DR.
    const qint64 control =
        b.integer("SELECT record FROM account WHERE actype='DR' ORDER BY record LIMIT 1");
    sqlite3_stmt* draw = b.st(a.draw);
    sqlite3_bind_int64(draw, 1, static_cast<qint64>(records.size()));
    b.run(draw);
    sqlite3_stmt* header = b.st(a.header);
    sqlite3_stmt* lines = b.st(a.lines);
    sqlite3_stmt* number = b.st(a.number);
    sqlite3_stmt* ac = b.st(
        "INSERT INTO acledger (acrecno, clrecno, ref, date, ref2, \"desc\", debit, credit, "
        "trantype, tranrecno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* ar = b.st(
        "INSERT INTO arledger (arprecno, ref, ref2, date, amt, trantype, tranrecno) VALUES (?, ?, "
        "?, ?, ?, ?, ?)");
    // One buffer serves all the statements below. It is bound as SQLITE_STATIC, without a copy,
    // which holds because each statement is run before the next number overwrites the buffer and
    // is bound again before its next run.
    char ref[16];
    // Writes one account entry for the current document. Client, date, ref2 and name come straight
    // from the header's current row, so header must stay on that row until the document's last
    // entry is written.
    auto entry = [&](qint64 account, qint64 debit, qint64 credit, qint64 r) {
        // Reset comes before the binds: SQLite refuses to bind to a statement that has been
        // stepped and not reset.
        sqlite3_reset(ac);
        sqlite3_bind_int64(ac, 1, account);
        // Copying the column's value keeps its type, so a NULL client stays NULL instead of
        // turning into 0.
        sqlite3_bind_value(ac, 2, sqlite3_column_value(header, 3));
        sqlite3_bind_text(ac, 3, ref, -1, SQLITE_STATIC);
        sqlite3_bind_value(ac, 4, sqlite3_column_value(header, 2));
        sqlite3_bind_value(ac, 5, sqlite3_column_value(header, 1));
        sqlite3_bind_value(ac, 6, sqlite3_column_value(header, 4));
        sqlite3_bind_int64(ac, 7, debit);
        sqlite3_bind_int64(ac, 8, credit);
        sqlite3_bind_text(ac, 9, a.type, -1, SQLITE_STATIC);
        sqlite3_bind_int64(ac, 10, r);
        b.run(ac);
    };
    for (const qint64 r : records) {
        // The number is padded to five digits and simply grows longer beyond 99999.
        std::snprintf(ref, sizeof ref, "%s%05lld", a.prefix, static_cast<long long>(next++));
        sqlite3_reset(header);
        sqlite3_bind_int64(header, 1, r);
        // The record came from the same table in the same transaction, and the left join keeps a
        // document whose debtor is not found, its client and name then NULL.
        if (sqlite3_step(header) != SQLITE_ROW)
            continue;
        sqlite3_reset(lines);
        sqlite3_bind_int64(lines, 1, r);
        // Summed from the lines, not taken from the header, so the control entry balances the
        // credits: lines of 300 and 200 are credited singly and the control account is debited
        // 500.
        qint64 total = 0;
        while (sqlite3_step(lines) == SQLITE_ROW) {
            const qint64 amount = sqlite3_column_int64(lines, 0);
            total += amount;
            entry(sqlite3_column_int64(lines, 1), 0, amount, r);
        }
        entry(control, total, 0, r);
        // The debtor's ledger holds one signed amount, so the document goes in as its positive
        // total.
        sqlite3_reset(ar);
        sqlite3_bind_value(ar, 1, sqlite3_column_value(header, 0));
        sqlite3_bind_text(ar, 2, ref, -1, SQLITE_STATIC);
        sqlite3_bind_value(ar, 3, sqlite3_column_value(header, 1));
        sqlite3_bind_value(ar, 4, sqlite3_column_value(header, 2));
        sqlite3_bind_int64(ar, 5, total);
        sqlite3_bind_text(ar, 6, a.type, -1, SQLITE_STATIC);
        sqlite3_bind_int64(ar, 7, r);
        b.run(ar);
        // Setting the ref takes the document out of the '?' set, so another numbering would pass
        // it by.
        sqlite3_reset(number);
        sqlite3_bind_text(number, 1, ref, -1, SQLITE_STATIC);
        sqlite3_bind_int64(number, 2, r);
        b.run(number);
    }
    b.exec("COMMIT");
}

// Each debtor's ledger read in group order with every column the computation
// needs, and the notes and lines the run wrote.
void floorInterest(Bare& b, QDate windowEnd, qint64 notes, qint64 lines) {
    b.exec("BEGIN");
    // Clears unnumbered interest notes from an earlier run, lines before headers since the headers
    // identify them. Debit notes with "int" of 0 are left alone.
    b.exec(
        "DELETE FROM dndet WHERE tranrecno IN (SELECT record FROM dn WHERE \"int\"<>0 AND "
        "ref='?'); DELETE FROM dn WHERE \"int\"<>0 AND ref='?'");
    sqlite3_stmt* debtors = b.st(
        "SELECT b.record, b.code, b.usetnint, b.daysb4int, b.intpyear, b.whenint, b.minint4dn, "
        "b.gracedays, c.daysb4int, c.intpyear, c.whenint, c.minint4dn, c.gracedays FROM ardata b "
        "LEFT JOIN client c ON c.record=b.clrecno WHERE b.stopint=0 AND c.code IS NOT NULL "
        "ORDER BY b.record");
    // procref groups a debtor's entries by the bill they belong to. A bill goes under its own ref;
    // a receipt or credit note whose ref2 matches no bill, debit note or DROB entry of the debtor
    // goes to the latest DROB entry dated no later than itself; the rest go under ref2 or, if that
    // is empty, their own ref. Within a group bills come first, then credit notes. Adding 0.5 to
    // the Julian day, which turns at noon, makes midnight a whole number: 2024-01-01 is 2460310.5
    // and becomes 2460311.
    sqlite3_stmt* q = b.st(
        "SELECT CASE WHEN a.trantype IN ('BL','DROB') THEN a.ref WHEN a.trantype IN ('RT','CN') "
        "AND NOT EXISTS (SELECT 1 FROM arledger x WHERE x.arprecno=a.arprecno AND x.ref=a.ref2 "
        "AND x.trantype IN ('BL','DN','DROB')) THEN coalesce((SELECT x.ref FROM arledger x WHERE "
        "x.arprecno=a.arprecno AND x.trantype || ''='DROB' AND x.date<=a.date ORDER BY x.date "
        "DESC, x.record DESC LIMIT 1), nullif(a.ref2,''), a.ref) ELSE "
        "coalesce(nullif(a.ref2,''), a.ref) END AS procref, CAST(julianday(a.date) + 0.5 AS "
        "INTEGER), a.amt, a.trantype, CASE a.trantype WHEN 'BL' THEN 'A' WHEN 'CN' THEN 'B' ELSE "
        "'C' END AS sortorder FROM arledger a WHERE a.arprecno=? AND a.date<=? ORDER BY procref, "
        "sortorder, a.record");
    const QByteArray end = iso(windowEnd);
    // Gathers something from each column read, and is used further down, so the reads are not work
    // without a result.
    qint64 sum = 0;
    while (sqlite3_step(debtors) == SQLITE_ROW) {
        sqlite3_reset(q);
        sqlite3_bind_int64(q, 1, sqlite3_column_int64(debtors, 0));
        bindText(q, 2, end);
        while (sqlite3_step(q) == SQLITE_ROW) {
            sum += sqlite3_column_bytes(q, 0) + sqlite3_column_int64(q, 1) +
                   sqlite3_column_int64(q, 2) + sqlite3_column_bytes(q, 3);
        }
    }
    sqlite3_stmt* dn =
        b.st("INSERT INTO dn (arprecno, ref, date, amt, \"int\") VALUES (?, '?', ?, 100, 1)");
    sqlite3_stmt* det = b.st(
        "INSERT INTO dndet (tranrecno, bitemrecno, \"desc\", amt, acrecno, osamt, intdyfrom, "
        "intdyto, terms, intrate) VALUES (?, 0, 'BL00001', 100, 1, 1000, '2024-07-01', ?, 14, "
        "1000)");
    for (qint64 i = 0; i < notes; ++i) {
        sqlite3_reset(dn);
        // The parity of sum shifts the key by 0 or 1, which ties the writes to the reads above.
        sqlite3_bind_int64(dn, 1, i + (sum & 1));
        bindText(dn, 2, iso(windowEnd));
        b.run(dn);
    }
    for (qint64 i = 0; i < lines; ++i) {
        sqlite3_reset(det);
        sqlite3_bind_int64(det, 1, i);
        bindText(det, 2, iso(windowEnd));
        b.run(det);
    }
    b.exec("COMMIT");
}

// Every table of documents with its lines, as the rebuild and verification read them.
struct DocumentReads {
    // Read in one pass per table, ordered by record, in step with the lines' order by tranrecno.
    const char* headers;
    // Null where the document has no table of lines, as with client transactions, which hold their
    // debit and credit themselves.
    const char* lines;
};

// Bills and debit notes still at '?' are left out, with their lines, because they have no ledger
// entries until they are numbered.
const DocumentReads kRebuildReads[] = {
    {"SELECT d.record, d.date, d.ref, d.ref2, d.chqno, d.arprecno, a.clrecno, a.name FROM bill d "
     "LEFT JOIN ardata a ON a.record=d.arprecno WHERE coalesce(d.ref,'')<>'?' ORDER BY d.record",
     "SELECT l.tranrecno, l.\"desc\", l.amt, l.acrecno FROM billdet l JOIN bill d ON "
     "d.record=l.tranrecno WHERE coalesce(d.ref,'')<>'?' ORDER BY l.tranrecno, l.record"},
    {"SELECT d.record, d.date, d.ref, d.ref2, d.chqno, d.arprecno, a.clrecno, a.name FROM rct d "
     "LEFT JOIN ardata a ON a.record=d.arprecno ORDER BY d.record",
     "SELECT l.tranrecno, l.ref, l.amt, l.acrecno FROM rctdet l ORDER BY l.tranrecno, l.record"},
    {"SELECT d.record, d.date, d.ref, d.ref2, d.chqno, d.arprecno, a.clrecno, a.name FROM cn d "
     "LEFT JOIN ardata a ON a.record=d.arprecno ORDER BY d.record",
     "SELECT l.tranrecno, l.ref, l.amt, l.acrecno FROM cndet l ORDER BY l.tranrecno, l.record"},
    {"SELECT d.record, d.date, d.ref, d.ref2, d.chqno, d.arprecno, a.clrecno, a.name FROM dn d "
     "LEFT JOIN ardata a ON a.record=d.arprecno WHERE coalesce(d.ref,'')<>'?' ORDER BY d.record",
     "SELECT l.tranrecno, l.\"desc\", l.amt, l.acrecno FROM dndet l JOIN dn d ON "
     "d.record=l.tranrecno WHERE coalesce(d.ref,'')<>'?' ORDER BY l.tranrecno, l.record"},
    {"SELECT t.record, t.date, t.ref, t.ref2, t.chqno, t.clrecno, t.\"desc\", t.acrecno, "
     "t.debit, t.credit, c.name FROM cltran t LEFT JOIN client c ON c.record=t.clrecno ORDER BY "
     "t.record",
     nullptr},
};

// Every column of every row read, as the work must.
void readAll(sqlite3_stmt* s) {
    // Adds up the integers and text lengths and tests the result, so the reads have a use. The
    // statement is left at its end; the caller must reset it, by hand or by asking st() for it
    // again, before a second pass.
    qint64 sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sum += bench::touchColumn(s, c);
    }
    if (sum < 0)
        std::abort();
}

// The documents and lines read once, the same number of ledger rows written.
// The entries a rebuild writes are the ones a consistent office holds: kept
// aside in memory off the clock, they are written back with their own keys.
void keepLedgers(Bare& b) {
    // The filters are the counterpart of the deletes in floorRebuild: a row kept here but not
    // deleted there would be doubled, and the reverse would be lost. The keep database lives in
    // memory on this connection alone, so the rebuild must run on the same Bare.
    b.exec(
        "ATTACH ':memory:' AS keep; CREATE TABLE keep.ar AS SELECT arprecno, ref, ref2, chqno, "
        "date, amt, trantype, tranrecno, isint FROM arledger WHERE trantype<>'DROB' ORDER BY "
        "record; CREATE TABLE keep.ac AS SELECT acrecno, clrecno, date, ref, ref2, chqno, "
        "\"desc\", debit, credit, trantype, tranrecno FROM acledger WHERE trantype NOT IN "
        "('CLOB','DROB') ORDER BY record; CREATE TABLE keep.cl AS SELECT clrecno, date, ref, ref2, "
        "chqno, \"desc\", debit, credit, trantype, tranrecno FROM cledger WHERE trantype<>'CLOB' "
        "ORDER BY record");
}

// The posted entries removed, every document and client transaction read, and
// their entries written.
void floorRebuild(Bare& b) {
    b.exec("BEGIN");
    // Entries of type CLOB and DROB stay, as no document read below could give them back.
    b.exec(
        "DELETE FROM cledger WHERE trantype<>'CLOB'; DELETE FROM arledger WHERE trantype<>'DROB'; "
        "DELETE FROM acledger WHERE trantype<>'CLOB' AND trantype<>'DROB'");
    for (const DocumentReads& r : kRebuildReads) {
        readAll(b.st(r.headers));
        if (r.lines)
            readAll(b.st(r.lines));
    }
    // SELECT * matches columns by position, so these lists must keep the order used when the keep
    // tables were created. Ordering by rowid writes the rows back in their old record order.
    b.exec(
        "INSERT INTO cledger (clrecno, date, ref, ref2, chqno, \"desc\", debit, credit, trantype, "
        "tranrecno) SELECT * FROM keep.cl ORDER BY rowid; INSERT INTO arledger (arprecno, ref, "
        "ref2, chqno, date, amt, trantype, tranrecno, isint) SELECT * FROM keep.ar ORDER BY rowid; "
        "INSERT INTO acledger (acrecno, clrecno, date, ref, ref2, chqno, \"desc\", debit, credit, "
        "trantype, tranrecno) SELECT * FROM keep.ac ORDER BY rowid");
    b.exec("COMMIT");
}

// docs is run once for its table; duplicates takes a ref and lines a document's record, both run
// again for each document.
struct VerifyReads {
    const char* docs;
    const char* duplicates;
    const char* lines;
};

// A macro, because adjacent literals join into one constant string. The statement cache goes by
// address, so the text must stay in one place for the whole run.
#define QUILL_VERIFY_READS(header, lines, items)                                                 \
    VerifyReads {                                                                                \
        "SELECT d.record, d.error, a.record IS NULL, d.date, d.ref, d.amt FROM " header          \
        " d LEFT JOIN ardata a ON a.record=d.arprecno ORDER BY d.record",                        \
            "SELECT count(record) FROM " header " WHERE ref=?",                                  \
            "SELECT l.amt, " items ", c.record IS NULL FROM " lines                              \
            " l LEFT JOIN account c ON c.record=l.acrecno WHERE l.tranrecno=? ORDER BY l.record" \
    }

// Bill and debit note lines are also checked for a billing item that exists. Receipt and credit
// note lines have no such check, and a constant 0 keeps the column count the same.
const VerifyReads kVerifyReads[] = {
    QUILL_VERIFY_READS("bill", "billdet",
                       "NOT EXISTS (SELECT 1 FROM billitem i WHERE i.record=l.bitemrecno)"),
    QUILL_VERIFY_READS("rct", "rctdet", "0"),
    QUILL_VERIFY_READS("cn", "cndet", "0"),
    QUILL_VERIFY_READS("dn", "dndet",
                       "NOT EXISTS (SELECT 1 FROM billitem i WHERE i.record=l.bitemrecno)"),
};
#undef QUILL_VERIFY_READS

// The same reads as the verification: the sums, the reference checks, every
// document with its debtor, its duplicate count and its lines, and the ledgers.
void floorVerify(Bare& b) {
    // One transaction around all the reads, so SQLite takes its read lock once and not for each of
    // the many small queries.
    b.exec("BEGIN");
    // The difference is 0 when the accounts balance.
    b.run(b.st("SELECT sum(debit)-sum(credit) FROM acledger"));
    b.run(
        b.st("SELECT count(*) FROM cledger l LEFT JOIN cltran t ON t.record=l.tranrecno WHERE "
             "l.trantype='CL' AND t.record IS NULL"));
    // The other direction from the query above: client transactions that have no entry in the
    // client ledger, then those with none in the account ledger.
    for (const char* sql :
         {"SELECT count(*) FROM cltran t LEFT JOIN (SELECT DISTINCT tranrecno FROM cledger WHERE "
          "trantype='CL') l ON l.tranrecno=t.record WHERE l.tranrecno IS NULL",
          "SELECT count(*) FROM cltran t LEFT JOIN (SELECT DISTINCT tranrecno FROM acledger WHERE "
          "trantype='CL') l ON l.tranrecno=t.record WHERE l.tranrecno IS NULL"})
        b.run(b.st(sql));
    // Three counts per kind of document: debtor entries whose document is gone, documents without
    // a debtor entry, and documents without an account entry.
    for (const auto& [header, type] : {std::pair{"bill", "BL"}, std::pair{"rct", "RT"},
                                       std::pair{"cn", "CN"}, std::pair{"dn", "DN"}}) {
        const QByteArray h(header), t(type);
        // These texts are built on the fly and go through exec, not st(). A later string could
        // land at an address already in the statement cache and be given the wrong statement.
        for (const QByteArray& sql :
             {"SELECT count(*) FROM arledger l LEFT JOIN " + h +
                  " d ON d.record=l.tranrecno WHERE l.trantype='" + t + "' AND d.record IS NULL",
              "SELECT count(*) FROM " + h +
                  " d LEFT JOIN (SELECT DISTINCT tranrecno FROM arledger WHERE trantype='" + t +
                  "') l ON l.tranrecno=d.record WHERE l.tranrecno IS NULL",
              "SELECT count(*) FROM " + h +
                  " d LEFT JOIN (SELECT DISTINCT tranrecno FROM acledger WHERE trantype='" + t +
                  "') l ON l.tranrecno=d.record WHERE l.tranrecno IS NULL"})
            b.exec(sql);
    }
    readAll(b.st(
        "SELECT t.record, t.error, c.record IS NULL, t.date, t.ref, a.record IS NULL, t.debit, "
        "t.credit FROM cltran t LEFT JOIN client c ON c.record=t.clrecno LEFT JOIN account a ON "
        "a.record=t.acrecno ORDER BY t.record"));
    for (const VerifyReads& r : kVerifyReads) {
        sqlite3_stmt* d = b.st(r.docs);
        sqlite3_stmt* dq = b.st(r.duplicates);
        sqlite3_stmt* lq = b.st(r.lines);
        while (sqlite3_step(d) == SQLITE_ROW) {
            sqlite3_reset(dq);
            // The count includes the document itself, so 1 means its ref is unique. A NULL ref is
            // bound as NULL and, as nothing equals NULL, counts 0.
            sqlite3_bind_text(dq, 1, reinterpret_cast<const char*>(sqlite3_column_text(d, 4)), -1,
                              SQLITE_TRANSIENT);
            b.run(dq);
            // The same statement serves all documents of the kind, so it is reset by hand before
            // the next record is bound.
            sqlite3_reset(lq);
            sqlite3_bind_int64(lq, 1, sqlite3_column_int64(d, 0));
            readAll(lq);
        }
    }
    // Every posted row, set against what posting writes for its document.
    for (const char* sql :
         {"SELECT tranrecno, arprecno, ref, ref2, chqno, date, amt FROM arledger",
          "SELECT tranrecno, acrecno, clrecno, ref, date, ref2, chqno, \"desc\", debit, credit "
          "FROM acledger",
          "SELECT tranrecno, clrecno, ref, ref2, date, chqno, \"desc\", debit, credit FROM "
          "cledger"})
        readAll(b.st(sql));
    b.exec("COMMIT");
}

// Settled bills at the cut-off with the receipts and credit notes that paid
// them in full, gone from the documents, their lines and both ledgers.
void floorBringForward(Bare& b, QDate cutOff) {
    const QByteArray date = iso(cutOff);
    b.exec("BEGIN");
    // Receipts and credit notes carry negative amounts, so a settled bill sums to 0: 5000 with
    // -3000 and -2000 goes, with -3000 alone it stays. A payer goes when its last entry is no
    // later than the cut-off and all its entries that name a bill name a settled one: with two of
    // three matching, count(s.ref) is 2, count(*) is 3, and it stays.
    b.exec(
        "CREATE TEMP TABLE fsettled AS SELECT b.arprecno, b.ref, b.tranrecno FROM arledger b "
        "WHERE b.trantype='BL' AND b.date<='" +
        date +
        "' AND b.amt + coalesce((SELECT sum(p.amt) FROM arledger p WHERE p.trantype IN "
        "('RT','CN') AND p.arprecno=b.arprecno AND p.ref2=b.ref AND p.date<='" +
        date +
        "'), 0) = 0; CREATE INDEX fsettled_bill ON fsettled (arprecno, ref); "
        "CREATE TEMP TABLE fpayers AS SELECT p.trantype, p.tranrecno FROM arledger p LEFT JOIN "
        "fsettled s ON s.arprecno=p.arprecno AND s.ref=p.ref2 WHERE p.trantype IN ('RT','CN') "
        "AND p.ref2 IS NOT NULL GROUP BY p.trantype, p.tranrecno HAVING max(p.date)<='" +
        date + "' AND count(s.ref)=count(*)");
    // Each set is chosen from the temporary tables, not from the ledgers, so it stays the same
    // while the four deletes take away the rows it was worked out from.
    for (const auto& [header, lines, type, from] :
         {std::tuple{"bill", "billdet", "BL", "SELECT tranrecno FROM fsettled"},
          std::tuple{"rct", "rctdet", "RT", "SELECT tranrecno FROM fpayers WHERE trantype='RT'"},
          std::tuple{"cn", "cndet", "CN", "SELECT tranrecno FROM fpayers WHERE trantype='CN'"}}) {
        const QByteArray h(header), l(lines), t(type), chosen = QByteArray("(") + from + ")";
        b.exec("DELETE FROM " + h + " WHERE record IN " + chosen + "; DELETE FROM " + l +
               " WHERE tranrecno IN " + chosen + "; DELETE FROM arledger WHERE trantype='" + t +
               "' AND tranrecno IN " + chosen + "; DELETE FROM acledger WHERE trantype='" + t +
               "' AND tranrecno IN " + chosen);
    }
    b.exec("COMMIT");
}

// The two database files copied and stored in a ZIP archive.
void floorBackup(const QString& officeDir, const QString& workDir) {
    int error = 0;
    const QByteArray archive = (workDir + QStringLiteral("/floor.zip")).toUtf8();
    // ZIP_TRUNCATE starts from an empty archive even if the file exists.
    zip_t* zip = zip_open(archive.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const char* name : {"quill.db", "quillsys.db"}) {
        const QString copy = workDir + QLatin1Char('/') + QLatin1String(name);
        QFile::copy(officeDir + QLatin1Char('/') + QLatin1String(name), copy);
        // Adding a file only notes where its data will come from. The copy is read when zip_close
        // writes the archive, so it has to stay in place until then.
        zip_file_add(zip, name, zip_source_file(zip, copy.toUtf8().constData(), 0, -1),
                     ZIP_FL_OVERWRITE);
    }
    zip_close(zip);
}

// Times in seconds and the peak in megabytes. floor stays 0 when no floor was run.
struct Timing {
    double ours = 0;
    double floor = 0;
    long peak = 0;
};

// `prepare` brings the office to where the operation starts; the snapshot of
// the floor is taken after it. `between` learns what the floor must write,
// off the clock.
Timing measure(Database& db, const std::function<void()>& prepare,
               const std::function<void()>& ours, const std::function<void(Bare&)>& floor,
               const std::function<void(Bare&)>& between = {}) {
    // Off the clock: the earlier runs an operation depends on are not part of its time.
    if (prepare)
        prepare();
    Timing t;
    // Against a server there is no snapshot to take, so neither between nor floor is called.
    if (bench::onServer()) {
        t.ours = bench::seconds(ours);
        t.peak = bench::peakMegabytes();
        return t;
    }
    // Declared before bare, and so destroyed after it: the connection is closed before its
    // directory is removed.
    QTemporaryDir work;
    // Must come before the timed run. Taken after it, the snapshot would already hold the results
    // and the floor would have other work to do.
    Bare bare(db, work.path());
    t.ours = bench::seconds(ours);
    // Read before the floor starts, so that the floor's memory is not counted as the program's.
    t.peak = bench::peakMegabytes();
    // The office now holds the run's results while bare still holds the state before it; between
    // may look at either.
    if (between)
        between(bare);
    t.floor = bench::seconds([&] { floor(bare); });
    return t;
}

// Receipts of one unit each for debtors who owe more than all of them, as
// quillctl post reads them, `count` to a file.
QStringList receiptFiles(Database& db, const QString& dir, int files, int count) {
    // At least one debtor must owe enough, since the receipts are dealt out by remainder over this
    // list.
    QStringList debtors;
    Query q = db.query(QStringLiteral(
        "SELECT d.code FROM ardata d JOIN arledger a ON a.arprecno=d.record GROUP BY d.code "
        "HAVING sum(a.amt) > 100000 ORDER BY d.code LIMIT 200"));
    while (q.next())
        debtors << q.text(0);
    QStringList paths;
    for (int f = 0; f < files; ++f) {
        QStringList entries;
        for (int i = 0; i < count; ++i) {
            // The index runs on from file to file, so four files of 200 name the same debtors in
            // the same order as one file of 800. With 150 debtors the second file starts at 200 %
            // 150, the debtor at index 50.
            entries << QStringLiteral(
                           "{\"kind\": \"receipt\", \"debtor\": \"%1\", \"date\": "
                           "\"31/12/2024\", \"amount\": \"1.00\", \"apply\": \"auto\"}")
                           .arg(debtors.at((f * count + i) % debtors.size()));
        }
        paths << QDir(dir).filePath(QStringLiteral("receipts%1.json").arg(f));
        QFile file(paths.back());
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the receipts");
        file.write(QStringLiteral("[%1]").arg(entries.join(QStringLiteral(",\n"))).toUtf8());
    }
    return paths;
}

// quillctl processes posting the files at once, on the office's directory;
// the time on the wall until the last ends.
double postAtOnce(const QString& office, const QStringList& files) {
    // quillctl is looked for in the directory this program runs from.
    const QString quillctl = QDir(QCoreApplication::applicationDirPath()).filePath("quillctl");
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> running;
    // All are started before the first is waited for; waiting inside this loop would post the
    // files one after another.
    for (const QString& file : files) {
        // QProcess can be neither copied nor moved, so the vector holds pointers.
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(quillctl,
                              {QStringLiteral("--data"), office, QStringLiteral("--program-date"),
                               QStringLiteral("31/12/2024"), QStringLiteral("post"), file});
    }
    for (auto& p : running) {
        // No time limit. The order of waiting does not matter: processes that take 2, 3 and 1
        // seconds give 3 either way.
        p->waitForFinished(-1);
        if (p->exitCode() != 0)
            throw std::runtime_error(
                "quillctl post failed: " + p->readAllStandardOutput().right(400).toStdString() +
                p->readAllStandardError().right(400).toStdString());
    }
    // Time on the wall, because the work is done in the child processes and not in this one.
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    std::optional<bench::Invocation> invocation = bench::officeAndOperation(app.arguments());
    if (!invocation)
        return 2;
    bench::Office& office = invocation->office;
    Database& db = office.session->db();
    // Fixed before anything runs. nextMonth looks at the latest bill, so asking again after
    // billing would give the month after.
    const QDate month = nextMonth(db);
    const QString op = invocation->operation;
    auto billing = [&] { BillingRun(db).run(month, true); };
    auto assignBills = [&] { NumberAssignment(db).run(DocumentKind::Bill); };
    auto interest = [&] { InterestRun(db).run(interestOptions(month)); };
    auto assignNotes = [&] { NumberAssignment(db).run(DocumentKind::DebitNote); };
    Timing t;
    if (op == QLatin1String("billing")) {
        t = measure(db, {}, billing, [&](Bare& b) { floorBilling(b, month); });
    } else if (op == QLatin1String("assign-bills")) {
        // Billing is the preparation here: it writes the '?' bills the numbering then finds.
        t = measure(db, billing, assignBills, [](Bare& b) { floorAssignment(b, kAssignBills); });
    } else if (op == QLatin1String("interest")) {
        // Both lambdas below hold these by reference. They are 0 until the run has finished and
        // are filled in before the floor reads them.
        qint64 notes = 0, lines = 0;
        t = measure(
            db,
            [&] {
                // Interest is worked out from the debtors' ledger, and the new bills reach it only
                // when they are numbered.
                billing();
                assignBills();
            },
            interest, [&](Bare& b) { floorInterest(b, endOfMonth(month), notes, lines); },
            [&](Bare&) {
                // Counted in the office, not the snapshot, since these are the notes the run has
                // just written there.
                notes = count(db, "SELECT count(*) FROM dn WHERE ref='?'");
                lines = count(db,
                              "SELECT count(*) FROM dndet l JOIN dn d ON "
                              "d.record=l.tranrecno WHERE d.ref='?'");
            });
    } else if (op == QLatin1String("assign-interest")) {
        t = measure(
            db,
            [&] {
                billing();
                assignBills();
                // Leaves the interest notes at '?', which is what the numbering being timed picks
                // up.
                interest();
            },
            assignNotes, [](Bare& b) { floorAssignment(b, kAssignDebitNotes); });
    } else if (op == QLatin1String("rebuild")) {
        t = measure(
            db, {},
            [&] {
                LedgerCheck(db).run({true, false});
            },
            floorRebuild, keepLedgers);
    } else if (op == QLatin1String("verify")) {
        t = measure(
            db, {},
            [&] {
                LedgerCheck(db).run({false, true});
            },
            floorVerify);
    } else if (op == QLatin1String("bring-forward")) {
        // Half of the office's history goes.
        const QDate first = db.scalar(QStringLiteral("SELECT min(date) FROM bill")).toDate();
        // Halfway by days, then on to the end of that month. From 2023-01-01 to 2025-01-01 is 731
        // days; half is 365, which lands on 2024-01-01 and gives a cut-off of 2024-01-31.
        const QDate cutOff = endOfMonth(first.addDays(first.daysTo(month) / 2));
        t = measure(
            db, {},
            [&] {
                BringForward(db).run({cutOff, false});
            },
            [&](Bare& b) { floorBringForward(b, cutOff); });
    } else if (op == QLatin1String("post-four-processes")) {
        // The same receipts from four workstations at once beside one: the
        // line's floor is one process, so a ratio below 1 is the gain. Each
        // is the mean of two posts, one before the other's and one after, so
        // that neither gains from caches the other warmed.
        constexpr int kReceipts = 800;
        // Separate directories, because both sets number their files from receipts0.json and one
        // would overwrite the other.
        QTemporaryDir alone, together;
        const QStringList one = receiptFiles(db, alone.path(), 1, kReceipts);
        const QStringList four = receiptFiles(db, together.path(), 4, kReceipts / 4);
        // The order one, four, four, one also evens out a steady slowdown as the ledgers grow: if
        // each post costs 0.1 s more than the last, both means rise by 0.15 s.
        const double oneFirst = postAtOnce(office.path(), one);
        const double fourFirst = postAtOnce(office.path(), four);
        const double fourAgain = postAtOnce(office.path(), four);
        const double oneAgain = postAtOnce(office.path(), one);
        t.floor = (oneFirst + oneAgain) / 2;
        t.ours = (fourFirst + fourAgain) / 2;
        t.peak = bench::peakMegabytes();
    } else if (op == QLatin1String("backup")) {
        QTemporaryDir work;
        // The program's archive and the floor's have different names in the same directory, and
        // both are made from the same office.
        t.ours = bench::seconds([&] {
            backup::writeBackup(db, office.path(), work.filePath(QStringLiteral("b.zip")));
        });
        t.peak = bench::peakMegabytes();
        t.floor = bench::seconds([&] { floorBackup(office.path(), work.path()); });
    } else {
        // Exit code 2, the same as for a wrong command line, and no result line is printed.
        QTextStream(stderr) << "unknown operation " << op << '\n';
        return 2;
    }
    bench::result(out, op, t.ours, t.floor, t.peak);
    return 0;
}
