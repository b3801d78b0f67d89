/*
 * Posts a JSON file of entries and prints ledger balances. Documents and client transactions are
 * saved one by one as the file is read, while opening balances are collected per kind and written
 * after the last entry, because they are merged into a stored list. A rule that fails throws a
 * Refusal, which becomes a result line and a count, and the next entry goes on. The rights and
 * control accounts already confirmed are kept in a context shared by all entries of the run.
 */
#include "cli/CliSupport.h"
#include "clients/ClientTransaction.h"
#include "data/DateUtil.h"
#include "data/DbError.h"
#include "data/JsonEntries.h"
#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "data/Session.h"
#include "data/Transaction.h"
#include "debtors/BillApplication.h"
#include "debtors/DocumentRules.h"
#include "debtors/DocumentStore.h"
#include "debtors/LedgerBalances.h"
#include "debtors/OpeningBalanceList.h"
#include "masters/ControlAccounts.h"
#include "security/AccessRules.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <set>

namespace {

// A refused entry's result line: the field at fault, then why.
QString refusalText(const Refusal& r) {
    // A refusal of field "days" reads "days: " and the message; without a field the message stands
    // alone.
    return r.field().isEmpty() ? r.message() : r.field() + QStringLiteral(": ") + r.message();
}

// A file of entries is posted as one sitting at the forms: the access to a
// module and the control account a form needs are checked once, when the
// first entry that needs them comes, as the main window checks them once when
// it opens the form.
struct PostContext {
    // A reference to the session's database, so the session must outlive the context.
    Database& db;
    int level;
    QDate programDate;
    // Mutable, so that the checks can remember their result through a const context. Only granted
    // modules are stored; a refused one is looked up again for the next entry that needs it.
    mutable std::set<qint64> modulesAllowed{};
    mutable std::set<AccountCheck> controlsFound{};
};

void requireModules(const PostContext& c, std::initializer_list<qint64> modules) {
    for (qint64 m : modules) {
        // Callers pass 0 for a right that does not apply, which saves them building lists of
        // different lengths.
        if (m == 0 || c.modulesAllowed.count(m) > 0)
            continue;
        if (!checkModuleAccess(c.db, m, c.level).allowed)
            throw Refusal(QStringLiteral("access refused (module %1)").arg(m));
        c.modulesAllowed.insert(m);
    }
}

// The main window opens these forms only when their control account exists.
void requireControlAccount(const PostContext& c, AccountCheck check) {
    // Only an account that was found is remembered. While it is missing, each entry that needs it
    // is refused.
    if (c.controlsFound.count(check) > 0)
        return;
    if (!controlAccountExists(c.db, check))
        throw Refusal(missingControlAccountMessage(check));
    c.controlsFound.insert(check);
}

QString text(const QJsonObject& o, const char* key) {
    return entryText(o, QLatin1String(key));
}

// Turns the answer of a rule, where empty text means accepted, into the exception that ends the
// entry. The second argument is the field named in the result line.
void refuseIf(const QString& problem, const char* what) {
    if (!problem.isEmpty())
        throw Refusal(problem, QString::fromLatin1(what));
}

// Blank is nullopt; text that is no amount is refused.
std::optional<Money> amount(const QJsonObject& o, const char* key) {
    // Trimmed first, so a field of spaces counts as blank and not as a bad amount.
    const QString t = text(o, key).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<Money> m = Money::parse(t);
    if (!m)
        throw Refusal(QStringLiteral("'%1' is no amount").arg(t), QLatin1String(key));
    return m;
}

// Blank is an invalid date; text that is no date is refused.
QDate date(const QJsonObject& o, const char* key) {
    const QString t = text(o, key).trimmed();
    // The caller must expect an invalid date; whether a blank is acceptable depends on the field.
    if (t.isEmpty())
        return {};
    const QDate d = parseDisplayDate(t);
    if (!d.isValid())
        throw Refusal(QStringLiteral("'%1' is no date dd/mm/yyyy").arg(t), QLatin1String(key));
    return d;
}

// Interest days: a whole number, blank is 0.
int days(const QJsonObject& o) {
    const QString t = text(o, "days").trimmed();
    if (t.isEmpty())
        return 0;
    // toInt fails for "12.5" and for a number too large for an int, and both are refused.
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        throw Refusal(QStringLiteral("'%1' is no whole number of days").arg(t),
                      QStringLiteral("days"));
    return value;
}

// Gives the record number behind the account code that was typed, which is what the lines store.
qint64 account(Database& db, const QJsonObject& o) {
    const CodeCheck check = checkAccountCode(db, text(o, "account"));
    refuseIf(check.problem, "account");
    return check.record;
}

// The item is checked before the amount and the account, so a line with several mistakes reports
// the item.
ChargeLine chargeLine(Database& db, DocumentKind kind, const QJsonObject& o) {
    const CodeCheck item = checkBillItemCode(db, text(o, "item"));
    refuseIf(item.problem, "item");
    ChargeLine line{
        .bitemrecno = item.record, .bitemName = item.name, .desc = text(o, "description")};
    // A description in the entry wins; the item's name stands in only for kinds whose rule allows
    // it.
    if (line.desc.isEmpty() && itemNameFillsDescription(kind, true))
        line.desc = item.name;
    // The blank amount is handed on as nullopt, so lineAmount settles what it means.
    line.amount = lineAmount(amount(o, "amount"));
    line.acrecno = account(db, o);
    return line;
}

// A blank outstanding amount or rate becomes zero, and a blank from or to date stays invalid. The
// amount and the account go through the same helpers as in the other line families.
InterestLine interestLine(Database& db, const QJsonObject& o) {
    InterestLine line{.desc = text(o, "description"), .amount = lineAmount(amount(o, "amount"))};
    line.acrecno = account(db, o);
    line.outstanding = amount(o, "outstanding").value_or(Money());
    line.from = date(o, "from");
    line.to = date(o, "to");
    line.terms = days(o);
    line.rate = amount(o, "rate").value_or(Money());
    return line;
}

// The bill reference is passed on as text. Only the amount and the account are checked while the
// line is read.
SettlementLine settlementLine(Database& db, const QJsonObject& o) {
    return {.ref = text(o, "bill"),
            .amount = lineAmount(amount(o, "amount")),
            .acrecno = account(db, o)};
}

// Fills the one list of the document that belongs to its kind. A bad line throws out of the loop
// and so gives up the whole document, of which nothing has been saved at this point.
void readLines(const PostContext& c, DebtorDocument& d, const QJsonArray& lines) {
    for (const QJsonValue& v : lines) {
        if (!v.isObject())
            throw Refusal(QStringLiteral("each line must be an object"), QStringLiteral("lines"));
        const QJsonObject line = v.toObject();
        switch (lineFamily(d.kind)) {
            case LineFamily::Charge:
                d.charges.push_back(chargeLine(c.db, d.kind, line));
                break;
            case LineFamily::Settlement:
                d.settlements.push_back(settlementLine(c.db, line));
                break;
            case LineFamily::Interest:
                d.interest.push_back(interestLine(c.db, line));
                break;
        }
    }
}

// Runs the checks in a fixed order: control account, rights, debtor, date, lines, amount. The
// first failure decides the message, and the save comes last.
QString postDocumentEntry(const PostContext& c, DocumentKind kind, const QJsonObject& o) {
    const DocumentModules& m = kindInfo(kind).modules;
    // Only the exact text "auto" counts; any other value means the same as leaving the field out.
    const bool autoApply = o.value(QLatin1String("apply")).toString() == QLatin1String("auto");
    requireControlAccount(c, AccountCheck::DebtorsControl);
    // Automatic application asks for the select right in place of the right to add lines.
    requireModules(c, {m.manage, m.add, autoApply ? m.select : m.addLine});
    const CodeCheck debtor = checkDebtorCode(c.db, kind, true, text(o, "debtor"));
    refuseIf(debtor.problem, "debtor");
    DebtorDocument d = newDocument(kind, c.programDate);
    d.header.debtor = debtor.record;
    d.header.number = text(o, "number").trimmed();
    const QString typedDate = text(o, "date");
    // The rule judges the text as typed, so it must run before the text is turned into a date
    // below.
    refuseIf(typedDocumentDateProblem(c.db, typedDate, c.programDate), "date");
    d.header.date = documentDate(enteredDate(typedDate).date, c.programDate);
    d.header.ref2 = text(o, "reference");
    d.header.remarks = text(o, "remarks");
    const QJsonValue lines = o.value(QLatin1String("lines"));
    // Absent and null both mean no lines. Any other value that is not an array would turn into an
    // empty list in toArray() and lose the user's input silently, so it is refused.
    if (!lines.isArray() && !lines.isUndefined() && !lines.isNull())
        throw Refusal(QStringLiteral("Field must hold a list of lines"), QStringLiteral("lines"));
    readLines(c, d, lines.toArray());
    // Must follow readLines, because the total is taken from the lines in d. Two charges of 100.00
    // and 50.00 without an amount give 150.00; with an amount, that amount is used. A settlement
    // goes through controlAmount even when the field is blank.
    const std::optional<Money> control = amount(o, "amount");
    // Charges need no control amount of their own: without one it is their total.
    d.header.amount = lineFamily(kind) == LineFamily::Settlement || control ? controlAmount(control)
                                                                            : countedTotal(d);
    // Placed after the header amount is set and before the save: the application is built from d,
    // and its result must be in d.settlements when the document is stored. For the other families
    // "auto" applies nothing here.
    if (autoApply && lineFamily(kind) == LineFamily::Settlement) {
        BillApplication application(c.db, d);
        application.autoApply();
        application.saveInto(d.settlements, defaultSettlementAccount(c.db, kind));
    }
    // The reported number is the one returned by the save, not the one in the entry.
    const SavedDocument saved = saveDocument(c.db, d, c.programDate);
    return QStringLiteral("%1 %2").arg(QLatin1String(kindInfo(kind).jsonName), saved.number);
}

// Follows the same pattern as a document: control account, rights, codes, then the fields, with
// the save last.
QString postClientTransactionEntry(const PostContext& c, const QJsonObject& o) {
    requireControlAccount(c, AccountCheck::ClientsControl);
    requireModules(c, {module::kManageClientTransactions, module::kAddClientTransactions});
    const TransactionCodeCheck client = checkTransactionClient(c.db, text(o, "client"));
    refuseIf(client.problem, "client");
    const TransactionCodeCheck acc = checkTransactionAccount(c.db, text(o, "account"));
    refuseIf(acc.problem, "account");
    ClientTransaction t = newClientTransaction(c.programDate, client.record, acc.record);
    // Replaces the date of the new transaction even when the field is blank, in which case an
    // invalid date reaches the save.
    t.date = date(o, "date");
    t.ref = text(o, "reference");
    t.ref2 = text(o, "reference2");
    t.chqno = text(o, "cheque");
    t.desc = text(o, "description");
    // Both sides are read before either is judged, so a credit that is no amount is reported ahead
    // of a debit that breaks a rule.
    const Money debit = transactionAmount(amount(o, "debit"));
    const Money credit = transactionAmount(amount(o, "credit"));
    refuseIf(transactionAmountProblem(debit), "debit");
    refuseIf(transactionAmountProblem(credit), "credit");
    enterDebit(t, debit);
    enterCredit(t, credit);
    return QStringLiteral("cltran %1").arg(saveClientTransaction(c.db, t));
}

// The opening balances of one kind in the file. Only accepted rows are
// merged; a whole-list replacement is written only when no row was refused,
// so that a refused row never costs its code the stored balance.
struct OpeningBatch {
    // Accepted rows in file order.
    std::vector<OpeningRow> rows;
    // Set by one entry, it holds for the whole batch, including rows that came earlier in the
    // file.
    bool replace = false;
    // Entries of this kind that failed; writeOpenings reads it to decide whether a replacement may
    // go ahead.
    int refused = 0;
};

struct OpeningModules {
    qint64 manage, add, change, remove;
};

// The values are matched to the fields by position, so their order must stay manage, add, change,
// remove.
OpeningModules openingModules(OpeningKind kind) {
    if (kind == OpeningKind::Client)
        return {module::kManageClientOpeningBalances, module::kAddClientOpeningBalances,
                module::kChangeClientOpeningBalances, module::kDeleteClientOpeningBalances};
    return {module::kManageDebtorOpeningBalances, module::kAddDebtorOpeningBalances,
            module::kChangeDebtorOpeningBalances, module::kDeleteDebtorOpeningBalances};
}

// Returns whether the entry held a row; an entry may only ask for replacement.
bool takeOpening(const PostContext& c, OpeningKind kind, const QJsonObject& o,
                 OpeningBatch& batch) {
    const OpeningModules m = openingModules(kind);
    requireModules(c, {m.manage, m.add});
    const QJsonValue replace = o.value(QLatin1String("replace"));
    // toBool() gives false for text or a number, so "yes" or 1 would be ignored without this
    // refusal.
    if (!replace.isUndefined() && !replace.isBool())
        throw Refusal(QStringLiteral("Field must be true or false"), QStringLiteral("replace"));
    // Set before the row is checked. If the row is then refused, the batch counts a refusal as
    // well, and that blocks the replacement.
    if (replace.toBool())
        batch.replace = true;
    if (replace.toBool() && !o.contains(QLatin1String("code")))
        return false;
    OpeningRow row{.code = text(o, "code"), .ref = text(o, "reference"), .date = date(o, "date")};
    row.amount = openingAmount(amount(o, "amount"));
    // The problem found with the code is not looked at here; the row as a whole is judged on the
    // next line.
    row.recno = checkOpeningCode(c.db, kind, row.code).record;
    refuseIf(openingRowProblem(c.db, kind, row), "opening balance");
    batch.rows.push_back(row);
    return true;
}

void writeOpenings(const PostContext& c, OpeningKind kind, const OpeningBatch& batch,
                   const QDate& contra, int& refused) {
    // Also the way out when all entries of the kind were refused without asking for replacement:
    // each has had its own result line already.
    if (batch.rows.empty() && !batch.replace)
        return;
    const char* name = kind == OpeningKind::Client ? "opening-client" : "opening-debtor";
    try {
        // With ten entries and one refused, a replacement writes nothing, whereas a plain merge
        // still saves the other nine.
        if (batch.replace && batch.refused > 0)
            throw Refusal(QStringLiteral("the list is not replaced while %1 of its entries are "
                                         "refused")
                              .arg(batch.refused));
        // The stored list is read and rewritten in one transaction, so that no
        // other workstation's change falls between the two.
        Transaction tx(c.db);
        const OpeningMerge merge =
            mergeOpeningRows(OpeningBalanceList(c.db, kind).rows(), batch.rows, batch.replace);
        const OpeningModules m = openingModules(kind);
        // Whether stored rows change or disappear is known only after the merge. These rights are
        // therefore asked for here, before the rewrite, and only when the count is above zero.
        requireModules(c, {merge.changed > 0 ? m.change : 0, merge.removed > 0 ? m.remove : 0});
        const QDate stored = storedContraDate(c.db, kind);
        // The date from the file comes first, then the one already stored, then the default for
        // the program date.
        const QDate contraDate = contra.isValid()   ? contra
                                 : stored.isValid() ? stored
                                                    : defaultContraDate(c.programDate);
        rewriteOpeningBalances(c.db, kind, merge.rows, contraDate);
        // The saved line is printed after the commit, so a failing commit is reported as refused.
        tx.commit();
        cliOut() << "saved: " << name << " balances " << batch.rows.size() << ", changed "
                 << merge.changed << ", removed " << merge.removed << Qt::endl;
    } catch (const Refusal& r) {
        ++refused;
        cliOut() << "refused: " << name << " balances: " << refusalText(r) << Qt::endl;
    } catch (const DbError& e) {
        // A database error is counted like a refusal and not passed on, so the other kind's list
        // still gets its turn.
        ++refused;
        cliOut() << "refused: " << name << " balances: " << e.message() << Qt::endl;
    }
}

int cmdPost(const CliOptions& o) {
    CommandArgs args(o.args);
    const QStringList words = args.words();
    if (!args.error().isEmpty() || words.size() != 1) {
        cliErr() << "quillctl: post needs one FILE" << Qt::endl;
        return 2;
    }
    // The file is read before the login, so an unreadable one ends the command without opening any
    // data.
    QJsonArray entries;
    try {
        // A relative name is meant from where the user called the program, not from the data
        // directory. An absolute path stays as it is.
        entries = readJsonEntries(QDir(o.callerDirectory).absoluteFilePath(words.first()));
    } catch (const Refusal& e) {
        cliErr() << "quillctl: " << e.message() << Qt::endl;
        return 1;
    }
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, 0, code);
    if (!s)
        return code;
    const PostContext c{s->session().db(), s->session().state().login.accessLevel,
                        s->session().state().programDate};
    OpeningBatch clients, debtors;
    // Written after the loop, so an opening-date entry may stand anywhere in the file; a later one
    // replaces an earlier one.
    QDate contra;
    int refused = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // An element that is no object becomes an empty one here and ends as an unknown kind.
        const QJsonObject entry = entries.at(i).toObject();
        const QString kind = entry.value(QLatin1String("kind")).toString();
        try {
            if (kind == QLatin1String("opening-date")) {
                contra = date(entry, "date");
                // date() accepts a blank, but this entry has no other content, so a blank is
                // refused.
                if (!contra.isValid())
                    throw Refusal(message::kDateBlank, QStringLiteral("date"));
                continue;
            }
            if (kind == QLatin1String("opening-client") ||
                kind == QLatin1String("opening-debtor")) {
                const bool client = kind == QLatin1String("opening-client");
                OpeningBatch& batch = client ? clients : debtors;
                try {
                    const bool row = takeOpening(
                        c, client ? OpeningKind::Client : OpeningKind::Debtor, entry, batch);
                    // "taken" and not "saved": the row is only held in the batch until
                    // writeOpenings runs.
                    cliOut() << "entry " << i + 1 << ": taken " << kind << (row ? "" : " replace")
                             << Qt::endl;
                } catch (const Refusal&) {
                    // Counted for the batch, then thrown on so that the outer handler prints the
                    // line and counts it for the exit code. Without the first count a replacement
                    // could drop the refused code's stored balance.
                    ++batch.refused;
                    throw;
                }
                continue;
            }
            QString saved;
            if (kind == QLatin1String("cltran")) {
                saved = postClientTransactionEntry(c, entry);
            } else if (const std::optional<DocumentKind> k = kindFromJsonName(kind)) {
                saved = postDocumentEntry(c, *k, entry);
            } else {
                throw Refusal(QStringLiteral("unknown kind '%1'").arg(kind));
            }
            cliOut() << "entry " << i + 1 << ": saved " << saved << Qt::endl;
        } catch (const Refusal& r) {
            ++refused;
            cliOut() << "entry " << i + 1 << ": refused " << kind << ": " << refusalText(r)
                     << Qt::endl;
        }
    }
    // Each call may add to refused, so both must come before the exit code is worked out.
    writeOpenings(c, OpeningKind::Client, clients, contra, refused);
    writeOpenings(c, OpeningKind::Debtor, debtors, contra, refused);
    // One refusal is enough for exit code 1, although the accepted entries remain saved.
    return refused == 0 ? 0 : 1;
}

int cmdBalance(const CliOptions& o) {
    // No argument is taken before asking for the error, so anything typed after the command name
    // is reported.
    if (const QString problem = CommandArgs(o.args).error(); !problem.isEmpty()) {
        cliErr() << "quillctl: " << problem << Qt::endl;
        return 2;
    }
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, module::kPrintDebtorsLedger, code);
    if (!s)
        return code;
    Database& db = s->session().db();
    // The session was opened with the debtors' ledger module alone; the clients' ledger needs its
    // own check before any balance is printed.
    if (!checkModuleAccess(db, module::kPrintClientsLedger, s->session().state().login.accessLevel)
             .allowed) {
        cliErr() << "quillctl: access refused (module " << module::kPrintClientsLedger << ")"
                 << Qt::endl;
        return 3;
    }
    // Party lines hold four fields split by tabs: the type, code, name and balance.
    for (const PartyBalance& b : debtorBalances(db))
        cliOut() << "debtor\t" << b.code << '\t' << b.name << '\t' << b.balance.toDisplay()
                 << Qt::endl;
    for (const PartyBalance& b : clientBalances(db))
        cliOut() << "client\t" << b.code << '\t' << b.name << '\t' << b.balance.toDisplay()
                 << Qt::endl;
    const AccountsTotals totals = accountsLedgerTotals(db);
    cliOut() << "accounts\tdebit " << totals.debit.toDisplay() << "\tcredit "
             << totals.credit.toDisplay() << Qt::endl;
    return 0;
}

}  // namespace

// The usage texts are padded by hand so that the descriptions line up in one column.
std::vector<CliCommand> documentCommands() {
    return {
        {QStringLiteral("post"),
         QStringLiteral(
             "post FILE              save the documents, client transactions and opening "
             "balances of a JSON file"),
         cmdPost},
        {QStringLiteral("balance"),
         QStringLiteral(
             "balance                each debtor's and client's balance and the accounts "
             "ledger's totals"),
         cmdBalance},
    };
}
