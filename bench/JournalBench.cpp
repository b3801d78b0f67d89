#include "bench/BenchSupport.h"
#include "bench/ReportRequests.h"
#include "data/Database.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "debtors/LedgerBalances.h"
#include "reports/JournalExport.h"
#include "reports/ReportPreparation.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

extern char** environ;

// The books of a demo office as a journal, and a plain-text accounting program
// reading it beside our own answers:
//   quill_journal_bench OFFICE_DIR OPERATION
// export-journal writes the journal against one ordered pass over the three
// ledgers written as lines; peer-balances times the debtors' and clients'
// balances (what `quillctl balance` prints) against `hledger balance` on the
// exported journal, and peer-ageing the ageing analysis against `hledger
// balance debtors -M`, the nearest it has to an ageing (1.25 has no aging
// command). Peer lines read "peer" where the others read "floor": hledger
// does more than the same work (it parses the journal first) and less (no
// buckets by due date), so the ratio compares, it does not bound.
namespace {

using bench::Bare;

// One ordered pass over each ledger, every row written as a journal line.
size_t floorJournal(Bare& b, const QString& file) {
    FILE* out = std::fopen(file.toUtf8().constData(), "w");
    if (!out)
        return 0;
    const char* const passes[] = {
        "SELECT l.date, l.trantype, l.tranrecno, l.ref, m.code, l.amt FROM arledger l "
        "LEFT JOIN ardata m ON m.record=l.arprecno ORDER BY l.date, l.trantype, l.tranrecno, "
        "l.record",
        "SELECT l.date, l.trantype, l.tranrecno, l.ref, m.code, l.debit-l.credit FROM cledger l "
        "LEFT JOIN client m ON m.record=l.clrecno ORDER BY l.date, l.trantype, l.tranrecno, "
        "l.record",
        "SELECT l.date, l.trantype, l.tranrecno, l.ref, m.code, l.debit-l.credit FROM acledger l "
        "LEFT JOIN account m ON m.record=l.acrecno ORDER BY l.date, l.trantype, l.tranrecno, "
        "l.record",
    };
    size_t rows = 0;
    for (const char* sql : passes) {
        sqlite3_stmt* q = b.st(sql);
        while (sqlite3_step(q) == SQLITE_ROW) {
            const qint64 cents = sqlite3_column_int64(q, 5);
            const qint64 whole = cents / 100, part = cents < 0 ? -(cents % 100) : cents % 100;
            std::fprintf(out, "%s (%s) %s\n    x:%s  %s%lld.%02lld\n",
                         reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(q, 3)),
                         reinterpret_cast<const char*>(sqlite3_column_text(q, 1)),
                         reinterpret_cast<const char*>(sqlite3_column_text(q, 4)),
                         cents < 0 && whole == 0 ? "-" : "", static_cast<long long>(whole),
                         static_cast<long long>(part));
            ++rows;
        }
        sqlite3_reset(q);
    }
    std::fclose(out);
    return rows;
}

struct PeerRun {
    double seconds = 0;
    long peakMb = 0;
};

// hledger's own processor time and peak memory, its output thrown away.
PeerRun runHledger(const QStringList& arguments) {
    std::vector<QByteArray> words = {QByteArrayLiteral("hledger")};
    for (const QString& a : arguments)
        words.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "hledger", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("hledger cannot be run (scripts/setup.sh installs it)");
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("hledger failed on the exported journal");
    const auto cpu = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {cpu(usage.ru_utime) + cpu(usage.ru_stime), usage.ru_maxrss / 1024};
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
    const QString op = invocation->operation;
    QTemporaryDir work;
    const QString journal = work.filePath(QStringLiteral("books.journal"));
    try {
        if (op == QLatin1String("export-journal")) {
            Bare bare(db, work.path());
            const double ours = bench::seconds([&] { exportJournal(db, journal); });
            const long peak = bench::peakMegabytes();
            const double floor = bench::seconds(
                [&] { floorJournal(bare, work.filePath(QStringLiteral("floor.journal"))); });
            bench::result(out, op, ours, floor, peak);
            return 0;
        }
        exportJournal(db, journal);
        double ours = 0;
        PeerRun peer;
        if (op == QLatin1String("peer-balances")) {
            ours = bench::seconds([&] {
                debtorBalances(db);
                clientBalances(db);
            });
            peer = runHledger({QStringLiteral("-f"), journal, QStringLiteral("balance"),
                               QStringLiteral("-E"), QStringLiteral("-O"), QStringLiteral("csv")});
        } else if (op == QLatin1String("peer-ageing")) {
            const ReportRequest request =
                bench::tenantReport(*office.session, module::kPrintAgeingAnalysisReport);
            ours = bench::seconds([&] { prepareReport(db, request); });
            peer = runHledger({QStringLiteral("-f"), journal, QStringLiteral("balance"),
                               QStringLiteral("debtors"), QStringLiteral("-M")});
        } else {
            QTextStream(stderr) << "unknown operation " << op << '\n';
            return 2;
        }
        bench::peerResult(out, op, ours, peer.seconds, bench::peakMegabytes(), peer.peakMb);
    } catch (const std::exception& e) {
        QTextStream(stderr) << op << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
