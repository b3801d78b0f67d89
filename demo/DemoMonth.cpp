/*
 * Plays one month of office work against the database: bills are raised and numbered, then partly
 * or wholly settled, extra charges and client transactions are added, and interest is run at the
 * end. Amounts paid are not remembered between steps; what a debtor owes is read from the
 * outstanding bills just before each settlement, so the order of the steps decides the figures.
 * The month passed around must be the first day of that month, because document dates are counted
 * in days from it.
 */
#include "clients/ClientTransaction.h"
#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/Transaction.h"
#include "debtors/BillApplication.h"
#include "debtors/DocumentRules.h"
#include "debtors/DocumentStore.h"
#include "demo/DemoSteps.h"
#include "processes/BillingRun.h"
#include "processes/InterestRun.h"
#include "processes/NumberAssignment.h"

#include <array>

namespace {

constexpr std::array kDebitReasons = {"Replacement access card", "Late-night air-conditioning",
                                      "Repair of damaged door", "Extra refuse collection"};
constexpr std::array kClientWork = {"Remittance to owner", "Plumbing repairs",
                                    "Quit rent and assessment", "Insurance premium"};

// The document kind is passed on because it selects the bills such a document can settle. With
// none outstanding the total stays at zero, which the callers take as nothing to do.
Money owed(Database& db, qint64 debtor, DocumentKind kind) {
    Money total;
    for (const ApplicationRow& row : outstandingBills(db, debtor, kind, 0))
        total += row.balance;
    return total;
}

// A receipt or credit note of `amount` spread over the oldest bills first, as
// the operator's automatic application does.
void settle(Database& db, DocumentKind kind, qint64 debtor, Money amount, QDate date) {
    DebtorDocument d = newDocument(kind, date);
    d.header.debtor = debtor;
    d.header.amount = amount;
    // A six-digit number worked out from the debtor's record without using the generator: the
    // remainder is 0 to 899999 and 100000 is added. Record 12 gives 95028 + 100000 = 195028, the
    // same in every month.
    if (kind == DocumentKind::Receipt)
        d.header.chqno = QStringLiteral("%1").arg(debtor * 7919 % 900000 + 100000);
    // Debtor and amount must be in the header before this, since the application is built from the
    // document. saveInto then puts the settlement lines into the document, so it has to come
    // before saveDocument.
    BillApplication application(db, d);
    application.autoApply();
    application.saveInto(d.settlements, defaultSettlementAccount(db, kind));
    saveDocument(db, d, date);
}

// What the debtor pays this month, from what it owes.
Money payment(DemoPayer payer, Money due, int month, DemoRandom& r) {
    switch (payer) {
        case DemoPayer::OnTime:
            return due;
        case DemoPayer::Partly:
            // Multiplied before dividing, so the fraction of a cent is dropped only at the end:
            // 67% of 1,234.55 is 123455 * 67 / 100 = 82714 cents, or 827.14.
            return Money::fromCents(due.cents() * r.between(50, 90) / 100);
        case DemoPayer::Late:
            // Pays nothing in odd months and the full amount due in even ones, so a bill left in
            // March is cleared in April along with April's own.
            return month % 2 == 0 ? due : Money();
        case DemoPayer::Never:
            break;
    }
    return Money();
}

void receipts(Database& db, const DemoMasters& m, DemoRandom& r, QDate month) {
    Transaction tx(db);
    for (const DemoDebtor& d : m.debtors) {
        const Money due = owed(db, d.record, DocumentKind::Receipt);
        const Money paid = payment(d.payer, due, month.month(), r);
        // Drawn even when nothing is paid. Late payers stop at day 28 so that the date stays
        // inside February too.
        const int day = d.payer == DemoPayer::Late ? r.between(20, 28) : r.between(3, 14);
        if (paid > Money())
            settle(db, DocumentKind::Receipt, d.record, paid, month.addDays(day - 1));
    }
    tx.commit();
}

void creditNotes(Database& db, const DemoMasters& m, DemoRandom& r, QDate month) {
    Transaction tx(db);
    for (const DemoDebtor& d : m.debtors) {
        if (!r.percent(2))
            continue;
        const Money due = owed(db, d.record, DocumentKind::CreditNote);
        // An allowance of 20.00 to 200.00, held down to what is owed, so the credit note never
        // exceeds the outstanding bills. A debtor owing nothing gets none.
        const Money allowance = std::min(due, Money::fromCents(r.between(20, 200) * 100));
        if (allowance > Money())
            settle(db, DocumentKind::CreditNote, d.record, allowance, month.addDays(1));
    }
    tx.commit();
}

void debitNotes(Database& db, const DemoMasters& m, DemoRandom& r, QDate month) {
    // The item and the account are the same for every note, so they are looked up once before the
    // loop.
    const CodeCheck item = checkBillItemCode(db, QStringLiteral("OTHE"));
    const CodeCheck account = checkAccountCode(db, QStringLiteral("OTHE"));
    Transaction tx(db);
    for (const DemoDebtor& d : m.debtors) {
        if (!r.percent(1))
            continue;
        const QDate date = month.addDays(r.between(5, 25));
        DebtorDocument note = newDocument(DocumentKind::DebitNote, date);
        note.header.debtor = d.record;
        ChargeLine line = newChargeLine();
        line.bitemrecno = item.record;
        line.desc = QString::fromLatin1(r.pick(kDebitReasons));
        line.amount = Money::fromCents(r.between(25, 150) * 100);
        line.acrecno = account.record;
        note.charges = {line};
        // The note has a single charge line, so the header total is that line's amount; a second
        // line would have to be added to it.
        note.header.amount = line.amount;
        saveDocument(db, note, date);
    }
    tx.commit();
}

void clientTransactions(Database& db, const DemoMasters& m, DemoRandom& r, QDate month) {
    const qint64 bank = checkAccountCode(db, QStringLiteral("BANK")).record;
    const qint64 other = checkAccountCode(db, QStringLiteral("OTHE")).record;
    const QDate date = month.addDays(24);
    Transaction tx(db);
    int n = 0;
    for (const DemoClient& c : m.clients) {
        // Index 0 is the remittance and is handled apart: it goes against the bank account as a
        // credit, while the other kinds of work go against the other account as debits. Reordering
        // kClientWork would break this link.
        const int work = r.below(static_cast<int>(kClientWork.size()));
        ClientTransaction t = newClientTransaction(date, c.record, work == 0 ? bank : other);
        // The serial number starts again each month and the year and month keep the references
        // apart, as in CT2401-1 and CT2402-1.
        t.ref = QStringLiteral("CT%1-%2").arg(date.toString(QStringLiteral("yyMM"))).arg(++n);
        t.desc = QString::fromLatin1(kClientWork[static_cast<std::size_t>(work)]);
        const Money amount = Money::fromCents(r.between(100, 3000) * 100);
        if (work == 0)
            enterCredit(t, amount);
        else
            enterDebit(t, amount);
        saveClientTransaction(db, t);
    }
    tx.commit();
}

void interest(Database& db, QDate month, const RunFeedback& feedback) {
    InterestRunOptions options;
    options.windowStart = month;
    // Stepping to the next month and back one day finds the last day whatever the length: 1
    // February 2024 gives 29 February.
    options.windowEnd = month.addMonths(1).addDays(-1);
    options.programDate = options.windowEnd;
    InterestRun(db, {feedback.progress, {}}).run(options);
    // This is the month's only numbering run for debit notes, so it has to follow both debitNotes
    // and the interest run.
    NumberAssignment(db, {feedback.progress, {}}).run(DocumentKind::DebitNote);
}

}  // namespace

void workDemoMonth(Database& db, const DemoMasters& masters, DemoRandom& random, QDate month,
                   const RunFeedback& feedback) {
    const QString name = month.toString(QStringLiteral("MM/yyyy"));
    // Passes on the progress part alone, leaving the status text to the lines set here.
    const RunFeedback quiet{feedback.progress, {}};
    feedback.setStatus(name + QStringLiteral(": billing run and number assignment"));
    BillingRun(db, quiet).run(month, true);
    NumberAssignment(db, quiet).run(DocumentKind::Bill);
    feedback.setStatus(name + QStringLiteral(": credit notes, receipts and debit notes"));
    // Credit notes are saved before receipts reads what is owed, so a full payment covers only
    // what the allowance left. Debit notes come last, so neither of the two takes this month's
    // notes into account.
    creditNotes(db, masters, random, month);
    receipts(db, masters, random, month);
    debitNotes(db, masters, random, month);
    feedback.setStatus(name + QStringLiteral(": client transactions"));
    clientTransactions(db, masters, random, month);
    feedback.setStatus(name + QStringLiteral(": interest run and assignment"));
    interest(db, month, feedback);
}
