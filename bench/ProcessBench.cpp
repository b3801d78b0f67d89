#include "data/Database.h"
#include "data/LedgerEntries.h"
#include "data/LedgerPosting.h"
#include "data/Session.h"
#include "data/Startup.h"
#include "data/Transaction.h"
#include "processes/BillingRun.h"
#include "processes/InterestRun.h"
#include "processes/LedgerCheck.h"
#include "processes/NumberAssignment.h"
#include "security/PasswordHash.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <chrono>
#include <functional>
#include <vector>

// The periodic runs against their floor: the same rows read and written by
// bare prepared statements in one transaction, on a copy of the same data.
namespace {

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A bare connection on a snapshot of the program's two files.
class Bare {
  public:
    Bare(Database& source, const QString& dir) {
        const QString main = dir + QStringLiteral("/floor.db"),
                      sys = dir + QStringLiteral("/floorsys.db");
        source.execute(QStringLiteral("VACUUM main INTO :f"), {{":f", main}});
        source.execute(QStringLiteral("VACUUM sys INTO :f"), {{":f", sys}});
        sqlite3_open(main.toUtf8().constData(), &db_);
        exec("ATTACH DATABASE '" + sys.toUtf8() + "' AS sys");
    }
    ~Bare() {
        for (auto& [sql, stmt] : cache_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    void exec(const QByteArray& sql) {
        sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
    }
    // A prepared statement, reset and ready to bind.
    sqlite3_stmt* st(const char* sql) {
        for (auto& [text, stmt] : cache_) {
            if (text == sql) {
                sqlite3_reset(stmt);
                return stmt;
            }
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        cache_.emplace_back(sql, stmt);
        return stmt;
    }
    void run(sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
    }
    void insertLedgers(qint64 ar, qint64 ac) {
        sqlite3_stmt* a =
            st("INSERT INTO arledger (arprecno, ref, ref2, date, amt, trantype, tranrecno) "
               "VALUES (?, 'BL00001', NULL, '2024-07-01', 100, 'BL', ?)");
        for (qint64 i = 0; i < ar; ++i) {
            sqlite3_reset(a);
            sqlite3_bind_int64(a, 1, i);
            sqlite3_bind_int64(a, 2, i);
            run(a);
        }
        sqlite3_stmt* c =
            st("INSERT INTO acledger (acrecno, clrecno, ref, date, ref2, chqno, \"desc\", debit, "
               "credit, trantype, tranrecno) VALUES (1, 1, 'BL00001', '2024-07-01', NULL, NULL, "
               "'Tenant', 100, 0, 'BL', ?)");
        for (qint64 i = 0; i < ac; ++i) {
            sqlite3_reset(c);
            sqlite3_bind_int64(c, 1, i);
            run(c);
        }
    }

  private:
    sqlite3* db_ = nullptr;
    std::vector<std::pair<const char*, sqlite3_stmt*>> cache_;
};

qint64 count(Database& db, const char* sql) {
    return db.scalar(QString::fromLatin1(sql)).toLongLong();
}

void generate(Database& db, int debtors) {
    Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO client (code, name) VALUES ('OWNER', 'Owner')"));
    const qint64 client = db.lastInsertId();
    for (int i = 0; i < debtors; ++i) {
        db.execute(
            QStringLiteral(
                "INSERT INTO ardata (clrecno, code, name, area) VALUES (:c, :code, :name, 12345)"),
            {{":c", client},
             {":code", QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0'))},
             {":name", QStringLiteral("Tenant %1").arg(i)}});
        const qint64 debtor = db.lastInsertId();
        int item = 0;
        for (const char* code : {"RENT", "SERV", "PARK", "ELEC", "WATE"}) {
            db.execute(QStringLiteral(
                           "INSERT INTO artobill (arprecno, bitemrecno, amt, xarea) VALUES (:d, "
                           "(SELECT record FROM billitem WHERE code=:code), :amt, :x)"),
                       {{":d", debtor},
                        {":code", QString::fromLatin1(code)},
                        {":amt", QVariant::fromValue(Money::fromCents(1000 + 250 * item))},
                        {":x", item == 1}});
            ++item;
        }
    }
    tx.commit();
    // Half a year of numbered bills, most of them paid.
    for (int month = 1; month <= 6; ++month) {
        BillingRun(db).run(QDate(2024, month, 1), true);
        NumberAssignment(db).run(DocumentKind::Bill);
        Transaction pay(db);
        Query bills =
            db.query(QStringLiteral("SELECT record, arprecno, ref, amt FROM bill WHERE date=:d AND "
                                    "arprecno % 3 <> 0"),
                     {{":d", QDate(2024, month, 1)}});
        while (bills.next()) {
            db.execute(
                QStringLiteral(
                    "INSERT INTO rct (arprecno, ref, date, amt) VALUES (:d, :ref, :date, :amt)"),
                {{":d", bills.integer(1)},
                 {":ref", QStringLiteral("R") + bills.text(2)},
                 {":date", QDate(2024, month, 20)},
                 {":amt", QVariant::fromValue(bills.money(3))}});
            const qint64 rct = db.lastInsertId();
            db.execute(
                QStringLiteral(
                    "INSERT INTO rctdet (tranrecno, ref, amt, acrecno) VALUES (:r, :ref, :amt, "
                    "(SELECT record FROM account WHERE code='BANK'))"),
                {{":r", rct},
                 {":ref", bills.text(2)},
                 {":amt", QVariant::fromValue(bills.money(3))}});
            postDocument(db, DocumentKind::Receipt, rct);
        }
        pay.commit();
    }
}

void report(QTextStream& out, const char* name, double program, double floor) {
    out << name << ": program " << QString::number(program, 'f', 3) << " s, bare SQLite "
        << QString::number(floor, 'f', 3) << " s, ratio "
        << QString::number(program / floor, 'f', 2) << ", peak memory " << peakKilobytes() / 1024
        << " MB" << Qt::endl;
}

void floorBilling(Bare& b) {
    b.exec("BEGIN");
    sqlite3_stmt* q = b.st(
        "SELECT a.record, b.bitemrecno, b.amt, b.xarea, a.area, c.acrecno FROM ardata a "
        "JOIN artobill b ON b.arprecno=a.record LEFT JOIN billitem c ON c.record=b.bitemrecno "
        "WHERE a.mon7<>0 AND a.stopbill=0 AND b.amt>0 ORDER BY a.record, b.record");
    sqlite3_stmt* bill = b.st(
        "INSERT INTO bill (arprecno, ref, ref2, date, amt) VALUES (?, '?', NULL, "
        "'2024-07-01', ?)");
    sqlite3_stmt* line = b.st(
        "INSERT INTO billdet (tranrecno, bitemrecno, \"desc\", amt, acrecno) VALUES "
        "(?, ?, '01/07/2024-31/07/2024', ?, ?)");
    struct Line {
        qint64 item, amt, account;
    };
    std::vector<Line> lines;
    qint64 debtor = 0;
    auto flush = [&] {
        if (lines.empty())
            return;
        qint64 total = 0;
        for (const Line& l : lines)
            total += l.amt;
        sqlite3_reset(bill);
        sqlite3_bind_int64(bill, 1, debtor);
        sqlite3_bind_int64(bill, 2, total);
        b.run(bill);
        const qint64 record = sqlite3_last_insert_rowid(sqlite3_db_handle(bill));
        for (const Line& l : lines) {
            sqlite3_reset(line);
            sqlite3_bind_int64(line, 1, record);
            sqlite3_bind_int64(line, 2, l.item);
            sqlite3_bind_int64(line, 3, l.amt);
            sqlite3_bind_int64(line, 4, l.account);
            b.run(line);
        }
        lines.clear();
    };
    while (sqlite3_step(q) == SQLITE_ROW) {
        if (sqlite3_column_int64(q, 0) != debtor) {
            flush();
            debtor = sqlite3_column_int64(q, 0);
        }
        const qint64 rate = sqlite3_column_int64(q, 2);
        const qint64 amt =
            sqlite3_column_int64(q, 3) ? (rate * sqlite3_column_int64(q, 4) + 50) / 100 : rate;
        lines.push_back({sqlite3_column_int64(q, 1), amt, sqlite3_column_int64(q, 5)});
    }
    flush();
    b.exec("COMMIT");
}

// Per document: the counter, the header with its debtor, the lines, one
// account entry per line, the number, the debtor entry and the control entry.
void floorAssignment(Bare& b) {
    b.exec("BEGIN");
    sqlite3_stmt* docs = b.st("SELECT record FROM bill WHERE ref='?' ORDER BY record");
    std::vector<qint64> records;
    while (sqlite3_step(docs) == SQLITE_ROW)
        records.push_back(sqlite3_column_int64(docs, 0));
    sqlite3_stmt* counter = b.st("UPDATE prefer SET billnextno=billnextno+1 RETURNING billnextno");
    sqlite3_stmt* header = b.st(
        "SELECT d.arprecno, d.ref2, d.chqno, d.date, d.amt, a.clrecno, a.name FROM bill d "
        "LEFT JOIN ardata a ON a.record=d.arprecno WHERE d.record=?");
    sqlite3_stmt* lines =
        b.st("SELECT amt, acrecno FROM billdet WHERE tranrecno=? ORDER BY record");
    sqlite3_stmt* number = b.st("UPDATE bill SET ref=? WHERE record=?");
    for (const qint64 r : records) {
        b.run(counter);
        sqlite3_reset(header);
        sqlite3_bind_int64(header, 1, r);
        b.run(header);
        sqlite3_reset(lines);
        sqlite3_bind_int64(lines, 1, r);
        qint64 n = 0;
        while (sqlite3_step(lines) == SQLITE_ROW)
            ++n;
        b.insertLedgers(0, n);
        sqlite3_reset(number);
        sqlite3_bind_text(number, 1, "BL00001", -1, SQLITE_STATIC);
        sqlite3_bind_int64(number, 2, r);
        b.run(number);
        b.insertLedgers(1, 1);
    }
    b.exec("COMMIT");
}

void floorInterest(Bare& b, qint64 notes, qint64 lines) {
    b.exec("BEGIN");
    b.exec(
        "DELETE FROM dndet WHERE tranrecno IN (SELECT record FROM dn WHERE \"int\"<>0 AND "
        "ref='?'); "
        "DELETE FROM dn WHERE \"int\"<>0 AND ref='?'");
    sqlite3_stmt* q = b.st(
        "SELECT a.arprecno, CASE WHEN a.trantype IN ('BL','DROB') THEN a.ref ELSE "
        "coalesce(nullif(a.ref2,''), a.ref) "
        "END AS procref, a.date, a.amt, a.trantype, CASE a.trantype WHEN 'BL' THEN 'A' WHEN 'CN' "
        "THEN 'B' ELSE 'C' END "
        "AS sortorder, b.usetnint, b.daysb4int, c.daysb4int FROM arledger a JOIN ardata b ON "
        "b.record=a.arprecno "
        "LEFT JOIN client c ON c.record=b.clrecno WHERE b.stopint=0 AND a.date<='2024-07-31' "
        "ORDER BY a.arprecno, procref, sortorder, a.record");
    b.run(q);
    sqlite3_stmt* dn = b.st(
        "INSERT INTO dn (arprecno, ref, date, amt, \"int\") VALUES (?, '?', '2024-07-31', 100, 1)");
    sqlite3_stmt* det = b.st(
        "INSERT INTO dndet (tranrecno, bitemrecno, \"desc\", amt, acrecno, osamt, intdyfrom, "
        "intdyto, terms, intrate) VALUES (?, 0, 'BL00001', 100, 1, 1000, '2024-07-01', "
        "'2024-07-31', 14, 1000)");
    for (qint64 i = 0; i < notes; ++i) {
        sqlite3_reset(dn);
        sqlite3_bind_int64(dn, 1, i);
        b.run(dn);
    }
    for (qint64 i = 0; i < lines; ++i) {
        sqlite3_reset(det);
        sqlite3_bind_int64(det, 1, i);
        b.run(det);
    }
    b.exec("COMMIT");
}

// The documents and lines read once, the same number of ledger rows written.
void floorRebuild(Bare& b, qint64 ar, qint64 ac) {
    b.exec("BEGIN");
    b.exec(
        "DELETE FROM cledger WHERE trantype<>'CLOB'; DELETE FROM arledger WHERE trantype<>'DROB'; "
        "DELETE FROM acledger WHERE trantype<>'CLOB' AND trantype<>'DROB'");
    for (const char* sql :
         {"SELECT d.record, d.date, d.ref, d.ref2, d.chqno, d.arprecno, a.clrecno, a.name FROM "
          "bill d LEFT JOIN ardata "
          "a ON a.record=d.arprecno WHERE coalesce(d.ref,'')<>'?' ORDER BY d.record",
          "SELECT l.tranrecno, l.\"desc\", l.amt, l.acrecno FROM billdet l JOIN bill d ON "
          "d.record=l.tranrecno WHERE "
          "coalesce(d.ref,'')<>'?' ORDER BY l.tranrecno, l.record",
          "SELECT d.record, d.date, d.ref, d.ref2, d.chqno, d.arprecno, a.clrecno, a.name FROM rct "
          "d LEFT JOIN ardata "
          "a ON a.record=d.arprecno ORDER BY d.record",
          "SELECT l.tranrecno, l.ref, l.amt, l.acrecno FROM rctdet l ORDER BY l.tranrecno, "
          "l.record"}) {
        b.run(b.st(sql));
    }
    b.insertLedgers(ar, ac);
    b.exec("COMMIT");
}

// The same reads as the verification: the sums, the reference checks, every
// document with its debtor, its duplicate count and its lines.
void floorVerify(Bare& b) {
    b.exec("BEGIN");
    b.run(b.st("SELECT sum(debit)-sum(credit) FROM acledger"));
    b.run(
        b.st("SELECT count(*) FROM arledger WHERE trantype='BL' AND tranrecno NOT IN (SELECT "
             "record FROM bill "
             "WHERE coalesce(ref,'')<>'?')"));
    b.run(
        b.st("SELECT count(*) FROM arledger WHERE trantype='RT' AND tranrecno NOT IN (SELECT "
             "record FROM rct)"));
    b.run(
        b.st("SELECT count(*) FROM bill WHERE record NOT IN (SELECT tranrecno FROM arledger WHERE "
             "trantype='BL')"));
    b.run(
        b.st("SELECT count(*) FROM bill WHERE record NOT IN (SELECT tranrecno FROM acledger WHERE "
             "trantype='BL')"));
    b.run(
        b.st("SELECT count(*) FROM rct WHERE record NOT IN (SELECT tranrecno FROM arledger WHERE "
             "trantype='RT')"));
    b.run(
        b.st("SELECT count(*) FROM rct WHERE record NOT IN (SELECT tranrecno FROM acledger WHERE "
             "trantype='RT')"));
    for (const auto& [docs, dup, lines] :
         {std::tuple{"SELECT d.record, d.error, a.record IS NULL, d.date, d.ref, d.amt FROM bill d "
                     "LEFT JOIN ardata a "
                     "ON a.record=d.arprecno ORDER BY d.record",
                     "SELECT count(record) FROM bill WHERE ref=?",
                     "SELECT l.amt, NOT EXISTS (SELECT 1 FROM billitem i WHERE "
                     "i.record=l.bitemrecno), c.record IS "
                     "NULL FROM billdet l LEFT JOIN account c ON c.record=l.acrecno WHERE "
                     "l.tranrecno=? ORDER BY "
                     "l.record"},
          std::tuple{"SELECT d.record, d.error, a.record IS NULL, d.date, d.ref, d.amt FROM rct d "
                     "LEFT JOIN ardata a "
                     "ON a.record=d.arprecno ORDER BY d.record",
                     "SELECT count(record) FROM rct WHERE ref=?",
                     "SELECT l.amt, 0, c.record IS NULL FROM rctdet l LEFT JOIN account c ON "
                     "c.record=l.acrecno WHERE "
                     "l.tranrecno=? ORDER BY l.record"}}) {
        sqlite3_stmt* d = b.st(docs);
        sqlite3_stmt* dq = b.st(dup);
        sqlite3_stmt* lq = b.st(lines);
        while (sqlite3_step(d) == SQLITE_ROW) {
            sqlite3_reset(dq);
            sqlite3_bind_text(dq, 1, reinterpret_cast<const char*>(sqlite3_column_text(d, 4)), -1,
                              SQLITE_TRANSIENT);
            b.run(dq);
            sqlite3_reset(lq);
            sqlite3_bind_int64(lq, 1, sqlite3_column_int64(d, 0));
            b.run(lq);
        }
    }
    b.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int debtors = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir dir;
    StartupOptions options;
    options.dataDirectory = dir.path();
    options.passwordHasher = hashPassword;
    StartupResult started = runStartup(options, StartupFeedback{});
    Database& db = started.session->db();
    const double made = seconds([&] { generate(db, debtors); });
    out << debtors << " debtors, 5 standing items each, 6 months of bills and receipts ("
        << QString::number(made, 'f', 1) << " s to make), peak memory " << peakKilobytes() / 1024
        << " MB" << Qt::endl;

    {
        QTemporaryDir fd;
        Bare bare(db, fd.path());
        const double program = seconds([&] { BillingRun(db).run(QDate(2024, 7, 1), true); });
        report(out, "billing run", program, seconds([&] { floorBilling(bare); }));
    }
    {
        QTemporaryDir fd;
        Bare bare(db, fd.path());
        const double program = seconds([&] { NumberAssignment(db).run(DocumentKind::Bill); });
        report(out, "bill number assignment", program, seconds([&] { floorAssignment(bare); }));
    }
    {
        QTemporaryDir fd;
        Bare bare(db, fd.path());
        InterestRunOptions o;
        o.windowStart = QDate(2024, 7, 1);
        o.windowEnd = QDate(2024, 7, 31);
        o.programDate = o.windowEnd;
        const double program = seconds([&] { InterestRun(db).run(o); });
        const qint64 notes = count(db, "SELECT count(*) FROM dn"),
                     lines = count(db, "SELECT count(*) FROM dndet");
        report(out, "interest run", program, seconds([&] { floorInterest(bare, notes, lines); }));
    }
    {
        QTemporaryDir fd;
        Bare bare(db, fd.path());
        const double program = seconds([&] { LedgerCheck(db).run({true, false}); });
        const qint64 ar = count(db, "SELECT count(*) FROM arledger"),
                     ac = count(db, "SELECT count(*) FROM acledger");
        report(out, "rebuild", program, seconds([&] { floorRebuild(bare, ar, ac); }));
    }
    {
        QTemporaryDir fd;
        Bare bare(db, fd.path());
        const double program = seconds([&] { LedgerCheck(db).run({false, true}); });
        report(out, "verify", program, seconds([&] { floorVerify(bare); }));
    }
    return 0;
}
