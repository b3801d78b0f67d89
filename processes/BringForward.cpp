/*
 * Shortens the ledgers up to a cut-off date, with all changes made in one transaction. Control
 * enters through run(), which checks the date and picks one of two paths. The single-total path
 * sums each debtor's rows into a scratch table, deletes the rows and their documents, then posts
 * the sums back as opening balances. The settled-items path works out which bills and paying
 * documents can leave together and deletes just those. Both fill their scratch tables before the
 * first ledger delete, because the deletes destroy the rows they are drawn from.
 */
#include "processes/BringForward.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/EngineSql.h"
#include "data/LedgerEntries.h"
#include "data/OpeningBalancePosting.h"
#include "data/Refusal.h"
#include "data/ScratchTable.h"
#include "processes/RunTransaction.h"

namespace {

struct DocumentWords {
    DocumentKind kind;
    const char* plural;
    const char* single;
};

// The kinds cleared by the single-total path; the settled-items path has its own shorter list,
// without debit notes.
constexpr DocumentWords kDocuments[] = {
    {DocumentKind::Bill, "bills", "billing"},
    {DocumentKind::Receipt, "receipts", "receipt"},
    {DocumentKind::CreditNote, "credit notes", "credit note"},
    {DocumentKind::DebitNote, "debit notes", "debit note"},
};

// The scratch tables are joined to each other on these columns again and
// again until the sets agree; without an index each pass compares every row
// of one with every row of the other.
void indexScratch(Database& db, const ScratchTable& table, const char* suffix,
                  const char* columns) {
    db.execute(
        QStringLiteral("CREATE INDEX \"%1_%2\" ON %3 (%4)")
            .arg(table.name(), QLatin1String(suffix), table.quotedName(), QLatin1String(columns)));
}

}  // namespace

QString defaultBroughtForwardReference() {
    return QStringLiteral("*B/FORWARD*");
}

QDate defaultCutOff(QDate programDate) {
    return endOfMonth(programDate);
}

BringForward::BringForward(Database& db, RunFeedback feedback)
    : db_(db), feedback_(std::move(feedback)) {}

BringForwardResult BringForward::run(const BringForwardOptions& options) {
    if (!options.cutOff.isValid())
        throw Refusal(QStringLiteral("The cut-off date is not a valid date"));
    RunStep step(QStringLiteral("Bring Forward Balances"));
    feedback_.setStatus(QStringLiteral("Preparing..."));
    feedback_.setPercent(0);
    // Completion is reported only after the transaction has returned, so a run that throws does
    // not announce success. Each path leaves the other's counts at zero.
    BringForwardResult result = runAsOneTransaction(db_, step, [&] {
        BringForwardResult r;
        step.enter(options.singleTotal ? QStringLiteral("Bringing forward single totals")
                                       : QStringLiteral("Bringing forward settled items"));
        if (options.singleTotal) {
            singleTotal(options, r);
        } else {
            settledItems(options.cutOff, r);
        }
        return r;
    });
    result.message = QStringLiteral("Process completed successfully");
    feedback_.setPercent(100);
    feedback_.setStatus(QStringLiteral("Completed"));
    return result;
}

void BringForward::singleTotal(const BringForwardOptions& options, BringForwardResult& result) {
    const SqlParams cutOff{{":cutoff", options.cutOff}};
    feedback_.setStatus(QStringLiteral("Computing totals..."));
    // Holds one net balance per debtor: 500.00 billed and a receipt stored as -300.00 give 200.00.
    ScratchTable balances(
        db_,
        QStringLiteral("SELECT arprecno, sum(amt) AS nBal FROM arledger WHERE date<=:cutoff "
                       "GROUP BY arprecno"),
        cutOff);
    feedback_.setStatus(QStringLiteral("Removing posted transactions from debtors' ledger..."));
    db_.execute(QStringLiteral("DELETE FROM arledger WHERE date<=:cutoff"), cutOff);
    for (const DocumentWords& d : kDocuments) {
        const DocumentTables& t = documentTables(d.kind);
        feedback_.setStatus(
            QStringLiteral("Removing posted %1 transactions from accounts ledger...")
                .arg(QLatin1String(d.single)));
        // Rows are found through the date on the document header, not the date on the ledger row,
        // so this must run before the headers are deleted below.
        db_.execute(QStringLiteral("DELETE FROM acledger WHERE trantype=:type AND tranrecno IN "
                                   "(SELECT record FROM %1 WHERE date<=:cutoff)")
                        .arg(QLatin1String(t.header)),
                    {{":type", tranTypeCode(d.kind)}, {":cutoff", options.cutOff}});
    }
    // Only the opening balances folded into the new totals go; later ones
    // still match their rows in the debtors' ledger. The contra is matched to
    // what remains afterwards, whatever its own date.
    feedback_.setStatus(QStringLiteral("Removing opening balances from accounts ledger..."));
    // The coalesce calls matter: with a null ref or clrecno the bare condition could be null, NOT
    // of null is null, and the row would stay. Here a null in either column means the row is not
    // the contra and goes.
    db_.execute(QStringLiteral("DELETE FROM acledger WHERE trantype='DROB' AND date<=:cutoff AND "
                               "NOT (coalesce(ref,'')='OBCONTRA' AND coalesce(clrecno,-1)=0)"),
                cutOff);
    for (const DocumentWords& d : kDocuments) {
        const DocumentTables& t = documentTables(d.kind);
        feedback_.setStatus(QStringLiteral("Removing %1 transactions on and before cut-off date...")
                                .arg(QLatin1String(d.single)));
        // Lines go first because they are found through the header's date; with the header gone
        // they would be left behind.
        db_.execute(
            QStringLiteral(
                "DELETE FROM %2 WHERE tranrecno IN (SELECT record FROM %1 WHERE date<=:cutoff); "
                "DELETE FROM %1 WHERE date<=:cutoff;")
                .arg(QLatin1String(t.header), QLatin1String(t.lines)),
            cutOff);
    }
    feedback_.setStatus(QStringLiteral("Creating opening balance transactions..."));
    // The count and the query share this text, so the progress total equals the rows to post. A
    // debtor whose rows cancel out, such as 100.00 and -100.00, gets no opening balance.
    const QString nonZero = QStringLiteral(" FROM %1 WHERE nBal<>0").arg(balances.quotedName());
    ProgressCounter progress(feedback_,
                             db_.scalar(QStringLiteral("SELECT count(*)") + nonZero).toLongLong());
    feedback_.setStatus(QStringLiteral("Posting opening balances to accounts ledger..."));
    Query q = db_.query(QStringLiteral("SELECT arprecno, nBal") + nonZero +
                        QStringLiteral(" ORDER BY arprecno"));
    // One day past the cut-off puts the new balance outside the range just cleared: a cut-off of
    // 31 March gives 1 April.
    const QDate openingDate = options.cutOff.addDays(1);
    const QString reference = options.reference.trimmed().isEmpty()
                                  ? defaultBroughtForwardReference()
                                  : options.reference;
    while (q.next()) {
        postBroughtForward(db_, {q.integer(0), reference, openingDate, q.money(1)});
        ++result.openingBalances;
        progress.step();
    }
    matchDebtorContra(db_, openingDate);
}

// A bill settled at the cut-off goes only with every receipt and credit note
// that touches it, and such a document goes only when every bill it touches
// goes, so that no debtor's balance changes. Both sets shrink together until
// they agree.
void BringForward::settledItems(QDate cutOff, BringForwardResult& result) {
    const SqlParams params{{":cutoff", cutOff}};
    feedback_.setStatus(QStringLiteral("Computing totals..."));
    // Links each receipt or credit note to the bills it names, with no date limit. A payment dated
    // after the cut-off must show here, or its bill could be removed while the payment stayed.
    ScratchTable touches(
        db_, QStringLiteral("SELECT arprecno, ref2 AS ref, trantype, tranrecno, date FROM arledger "
                            "WHERE trantype IN ('RT','CN') AND ref2 IS NOT NULL AND ref2<>''"));
    // A bill qualifies when its amount and the payments up to the cut-off sum to zero: 100.00 with
    // receipts of -60.00 and -40.00 does, with -60.00 alone it does not. Without coalesce, a bill
    // with no payments would compare as null; with it, such a bill qualifies if its own amount is
    // zero.
    ScratchTable bills(
        db_,
        QStringLiteral(
            "SELECT b.arprecno, b.ref, b.trantype, b.tranrecno FROM arledger b WHERE "
            "b.trantype='BL' "
            "AND b.date<=:cutoff AND b.amt + coalesce((SELECT sum(p.amt) FROM arledger p "
            "WHERE p.trantype IN ('RT','CN') AND p.arprecno=b.arprecno AND p.ref2=b.ref "
            "AND p.date<=:cutoff), 0) = 0"),
        params);
    // A document can touch several bills, so its rows are grouped and the latest date decides: one
    // row after the cut-off keeps the whole document.
    ScratchTable payers(
        db_,
        QStringLiteral("SELECT trantype, tranrecno FROM %1 GROUP BY trantype, tranrecno "
                       "HAVING max(date)<=:cutoff")
            .arg(touches.quotedName()),
        params);
    indexScratch(db_, touches, "bill", "arprecno, ref");
    indexScratch(db_, touches, "doc", "trantype, tranrecno");
    indexScratch(db_, bills, "bill", "arprecno, ref");
    indexScratch(db_, payers, "doc", "trantype, tranrecno");
    for (const ScratchTable* filled : {&touches, &bills, &payers})
        engine_sql::describeFilled(db_, filled->quotedName());
    const QString dropBills =
        QStringLiteral(
            "DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %2 t WHERE t.arprecno=%1.arprecno AND "
            "t.ref=%1.ref AND NOT EXISTS (SELECT 1 FROM %3 p WHERE p.trantype=t.trantype AND "
            "p.tranrecno=t.tranrecno))")
            .arg(bills.quotedName(), touches.quotedName(), payers.quotedName());
    const QString dropPayers =
        QStringLiteral(
            "DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %2 t WHERE t.trantype=%1.trantype AND "
            "t.tranrecno=%1.tranrecno AND NOT EXISTS (SELECT 1 FROM %3 b WHERE "
            "b.arprecno=t.arprecno "
            "AND b.ref=t.ref))")
            .arg(payers.quotedName(), touches.quotedName(), bills.quotedName());
    int dropped = 0;
    // One drop can cause another, so passes repeat until one deletes nothing; the sets only
    // shrink, so the loop ends. Say a receipt paid settled bill A and part of open bill B: pass
    // one drops the receipt because B is not in the set, pass two drops A because its receipt is
    // gone, pass three drops nothing.
    do {
        dropped = db_.execute(dropBills);
        dropped += db_.execute(dropPayers);
    } while (dropped > 0);
    struct Removal {
        DocumentKind kind;
        const char* words;
        const ScratchTable& from;
        int& count;
    };
    const Removal removals[] = {
        {DocumentKind::Bill, "bills", bills, result.billsRemoved},
        {DocumentKind::Receipt, "receipts", payers, result.receiptsRemoved},
        {DocumentKind::CreditNote, "credit notes", payers, result.creditNotesRemoved},
    };
    for (const Removal& r : removals) {
        const DocumentTables& t = documentTables(r.kind);
        feedback_.setStatus(QStringLiteral("Bringing forward %1...").arg(QLatin1String(r.words)));
        // The payers table holds receipts and credit notes together, so the type must narrow the
        // list; a record number alone could match both kinds.
        const QString chosen = QStringLiteral("(SELECT tranrecno FROM %1 WHERE trantype=:type)")
                                   .arg(r.from.quotedName());
        const SqlParams type{{":type", tranTypeCode(r.kind)}};
        // The count comes from the header delete, so it counts documents, not ledger rows. Headers
        // can go first here because the record numbers are kept in the scratch table.
        r.count = db_.execute(QStringLiteral("DELETE FROM %1 WHERE record IN %2")
                                  .arg(QLatin1String(t.header), chosen),
                              type);
        db_.execute(QStringLiteral("DELETE FROM arledger WHERE trantype=:type AND tranrecno IN %1; "
                                   "DELETE FROM acledger WHERE trantype=:type AND tranrecno IN %1; "
                                   "DELETE FROM %2 WHERE tranrecno IN %1;")
                        .arg(chosen, QLatin1String(t.lines)),
                    type);
    }
}
