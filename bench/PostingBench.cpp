/*
 * Times the saving of receipts in three passes, each on a newly created office in a temporary
 * directory of its own, so rows and counters left by one pass cannot affect another. The first
 * pass writes the rows with bare SQLite statements, the second calls saveDocument inside one
 * enclosing Transaction, and the third calls it with no transaction around it. The third also
 * counts commits through a SQLite hook, which shows how many transactions one save costs. main
 * prints the second pass against the first as a ratio and the third as a cost per receipt.
 */
#include "bench/BenchSupport.h"
#include "data/Database.h"
#include "data/Session.h"
#include "data/SqliteDatabase.h"
#include "data/Startup.h"
#include "data/Transaction.h"
#include "debtors/DocumentStore.h"
#include "security/PasswordHash.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

// Posting receipts through the document service against its floor: the same
// rows written by bare prepared statements in one transaction.
namespace {

constexpr int kReceipts = 10000;
// Each of these commits to disk on its own, so fewer of them tell the cost of one.
constexpr int kCommittedReceipts = 200;
// Both the date on the receipts and the date passed to saveDocument. It lies inside the 2024 range
// that openOffice writes to prefer, so the two belong together.
const QDate kDate(2024, 3, 15);

// Processor time in milliseconds since `t0` (bench::cpuSeconds()).
double ms(double t0) {
    return (bench::cpuSeconds() - t0) * 1000;
}

// Members are destroyed in reverse order, so the session goes before the temporary directory that
// holds its files. Keep dir declared first.
struct Office {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;
    qint64 debtor = 0;
    qint64 bank = 0;
};

// Creates the least a receipt needs: a client, a debtor belonging to it, a bank account and a date
// range around kDate. The records that receipt and floor refer to are kept in the returned Office.
std::unique_ptr<Office> openOffice() {
    auto office = std::make_unique<Office>();
    StartupOptions options;
    options.dataDirectory = office->dir.path();
    options.passwordHasher = hashPassword;
    office->session = std::move(runStartup(options, StartupFeedback{}).session);
    Database& db = office->session->db();
    db.execute(QStringLiteral("INSERT INTO client (code, name) VALUES ('OWNER', 'Owner')"));
    // The owner's record is read while the arguments are built, before this insert runs. Another
    // insert between the two statements would tie the debtor to the wrong client.
    db.execute(
        QStringLiteral("INSERT INTO ardata (clrecno, code, name) VALUES (:c, 'T1', 'Tenant')"),
        {{":c", db.lastInsertId()}});
    office->debtor = db.lastInsertId();
    // This account is not inserted here, so it has to come with the data that startup creates. If
    // it were absent, the conversion would give 0.
    office->bank =
        db.scalar(QStringLiteral("SELECT record FROM account WHERE code='BANK'")).toLongLong();
    db.execute(QStringLiteral("UPDATE prefer SET date1=:a, date2=:b"),
               {{":a", QDate(2024, 1, 1)}, {":b", QDate(2024, 12, 31)}});
    return office;
}

// Builds a receipt of 10.00 with one settlement line for the same amount, so header and lines
// agree. The line names a bill by number, for example BL7 for i = 7, and each receipt in a pass
// gets a different one.
DebtorDocument receipt(const Office& office, int i) {
    DebtorDocument d = newDocument(DocumentKind::Receipt, kDate);
    d.header.debtor = office.debtor;
    d.header.amount = Money::fromCents(1000);
    d.settlements = {{QStringLiteral("BL%1").arg(i), Money::fromCents(1000), office.bank}};
    return d;
}

// SQLite calls this just before a commit. A result other than zero would turn the commit into a
// rollback, so it has to return 0.
int countCommit(void* commits) {
    ++*static_cast<int*>(commits);
    return 0;
}

// Each save its own transaction, as the entry form saves; returns the commits.
double serviceEach(Office& office, int& commits) {
    Database& db = office.session->db();
    // The hook holds a pointer to the caller's counter while the connection lives on after this
    // function. It is therefore removed below, once the clock has been read.
    sqlite3_commit_hook(embeddedStore(db, "bench").handle(), countCommit, &commits);
    const double t0 = bench::cpuSeconds();
    for (int i = 0; i < kCommittedReceipts; ++i)
        saveDocument(db, receipt(office, i), kDate);
    const double elapsed = ms(t0);
    sqlite3_commit_hook(embeddedStore(db, "bench").handle(), nullptr, nullptr);
    return elapsed;
}

double serviceInOne(Office& office) {
    Database& db = office.session->db();
    const double t0 = bench::cpuSeconds();
    Transaction tx(db);
    for (int i = 0; i < kReceipts; ++i)
        saveDocument(db, receipt(office, i), kDate);
    // The clock is read after the commit, so the cost of writing the transaction out is part of
    // the result, as it is in floor.
    tx.commit();
    return ms(t0);
}

// Owns one prepared statement and finalizes it. The binding calls return the object so that a row
// can be bound and run in one chain; run rewinds the statement but leaves its bindings, so each
// round binds its parameters again.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement& text(int at, const QByteArray& value) {
        // SQLITE_TRANSIENT has SQLite copy the bytes, so the value may be gone before the
        // statement runs.
        sqlite3_bind_text(stmt, at, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int at, qint64 value) {
        sqlite3_bind_int64(stmt, at, value);
        return *this;
    }
    // One step completes an insert or update. A query stops at its first row, which is enough for
    // the single-row lookups in floor.
    void run() {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
};

// What the rules must read for one receipt (its debtor, the account of its
// line, what its line settles, whether its number is free) and the rows the
// service writes: the counter, the header, its line, two ledger rows of the
// accounts ledger and one of the debtors' ledger.
double floor(Office& office) {
    sqlite3* db = embeddedStore(office.session->db(), "bench").handle();
    const QByteArray date = kDate.toString(Qt::ISODate).toUtf8();
    const double t0 = bench::cpuSeconds();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    {
        // The inner block ends before COMMIT, so these statements are finalized first and their
        // cleanup falls within the measured time.
        Statement debtor(db, "SELECT record, name, stopbill, stopint FROM ardata WHERE record=?");
        Statement account(db, "SELECT actype FROM account WHERE record=?");
        // The numbered parameters let one bound bill number serve all six lookups and one debtor
        // serve two.
        Statement settles(
            db,
            "SELECT EXISTS (SELECT 1 FROM bill WHERE ref=?1 AND arprecno=?2) OR EXISTS (SELECT 1 "
            "FROM dn WHERE ref=?1 AND arprecno=?2), EXISTS (SELECT 1 FROM rct WHERE ref=?1) OR "
            "EXISTS (SELECT 1 FROM cn WHERE ref=?1), EXISTS (SELECT 1 FROM bill WHERE ref=?1) OR "
            "EXISTS (SELECT 1 FROM dn WHERE ref=?1)");
        Statement free(db, "SELECT 1 FROM rct WHERE ref=? LIMIT 1");
        Statement counter(db, "UPDATE prefer SET rctnextno=rctnextno+1");
        Statement header(db, "INSERT INTO rct (arprecno, ref, date, amt) VALUES (?, ?, ?, 1000)");
        Statement line(db,
                       "INSERT INTO rctdet (tranrecno, ref, amt, acrecno) VALUES (?, ?, 1000, ?)");
        Statement ar(db,
                     "INSERT INTO arledger (arprecno, ref, ref2, date, amt, trantype, tranrecno) "
                     "VALUES (?, ?, ?, ?, -1000, 'RT', ?)");
        Statement ac(
            db,
            "INSERT INTO acledger (acrecno, clrecno, ref, date, ref2, \"desc\", debit, credit, "
            "trantype, tranrecno) VALUES (?, 1, ?, ?, ?, 'Tenant', ?, ?, 'RT', ?)");
        for (int i = 0; i < kReceipts; ++i) {
            const QByteArray number = QByteArray("RT") + QByteArray::number(i);
            const QByteArray bill = QByteArray("BL") + QByteArray::number(i);
            debtor.integer(1, office.debtor).run();
            account.integer(1, office.bank).run();
            settles.text(1, bill).integer(2, office.debtor).run();
            free.text(1, number).run();
            counter.run();
            header.integer(1, office.debtor).text(2, number).text(3, date).run();
            // Read at once, because the insert of the line below replaces the last row id. The
            // line and the three ledger rows refer to the header by this value.
            const qint64 record = sqlite3_last_insert_rowid(db);
            line.integer(1, record).text(2, bill).integer(3, office.bank).run();
            ar.integer(1, office.debtor)
                .text(2, number)
                .text(3, bill)
                .text(4, date)
                .integer(5, record)
                .run();
            // The bank account is debited 1000 and account record 1 is credited 1000 below, so the
            // pair balances. The debtors' ledger row above carries -1000, as a receipt lowers what
            // the debtor owes.
            ac.integer(1, office.bank)
                .text(2, number)
                .text(3, date)
                .text(4, bill)
                .integer(5, 1000)
                .integer(6, 0)
                .integer(7, record)
                .run();
            ac.integer(1, 1)
                .text(2, number)
                .text(3, date)
                .text(4, bill)
                .integer(5, 0)
                .integer(6, 1000)
                .integer(7, record)
                .run();
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return ms(t0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    auto floorOffice = openOffice();
    const double bare = floor(*floorOffice);
    auto oneOffice = openOffice();
    const double inOne = serviceInOne(*oneOffice);
    auto eachOffice = openOffice();
    int commits = 0;
    const double each = serviceEach(*eachOffice, commits);
    out << kReceipts
        << " receipts, bare SQLite in one transaction: " << QString::number(bare, 'f', 1) << " ms"
        << Qt::endl;
    // bench::result is given seconds here, hence the division of both millisecond figures by 1000.
    bench::result(out, QStringLiteral("save %1 receipts").arg(kReceipts), inOne / 1000, bare / 1000,
                  bench::peakMegabytes());
    // Reported apart from the ratio because this pass saves only 200 receipts. With 200 commits
    // counted, the last figure reads 1.00; 400 would read 2.00.
    out << kCommittedReceipts
        << " receipts through the service, one transaction each: " << QString::number(each, 'f', 1)
        << " ms (" << QString::number(each / kCommittedReceipts, 'f', 3)
        << " ms a receipt), commits per receipt "
        << QString::number(static_cast<double>(commits) / kCommittedReceipts, 'f', 2) << Qt::endl;
    return 0;
}
