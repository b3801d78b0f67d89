/*
 * Lets the user enter, change or view one client transaction, with the client's and account's
 * names shown under their codes. Each field's check runs against the database, and the two code
 * checks also store the record number found in client_ and account_. Saving uses those numbers,
 * not the typed codes, so the checks must have run since the codes were last edited. The save
 * itself checks everything again and posts the ledger entries.
 */
#include "clients/ui/ClientTransactionForm.h"

#include "data/Session.h"
#include "masters/LookupKinds.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"

#include <QFormLayout>
#include <QLabel>

namespace {

// The names are the keys by which the checks, showTransaction and fromFields reach the fields; a
// name changed here must be changed there too. Debit has to stay before credit, because
// amountCheck refuses two zero amounts only on credit.
const FieldDef kFields[] = {
    {.name = "client",
     .label = "&Client (F2):",
     .width = 15,
     .upperCase = true,
     .lookup = static_cast<int>(LookupList::Clients)},
    {.name = "date", .label = "&Date:", .kind = FieldKind::Date},
    {.name = "ref", .label = "Re&ference:", .width = 15},
    {.name = "ref2", .label = "Reference &2:", .width = 30},
    {.name = "chqno", .label = "C&hq. No.:", .width = 10},
    {.name = "desc", .label = "D&escription:", .width = 50},
    {.name = "account",
     .label = "&Account (F2):",
     .width = 10,
     .upperCase = true,
     .lookup = static_cast<int>(LookupList::Accounts)},
    {.name = "debit", .label = "De&bit:", .kind = FieldKind::Money},
    {.name = "credit", .label = "C&redit:", .kind = FieldKind::Money},
};

QLabel* nameBeside(QWidget* form, QFormLayout* layout, QWidget* field, const char* name) {
    auto* label = new QLabel(form);
    label->setObjectName(QString::fromLatin1(name));
    int row = 0;
    QFormLayout::ItemRole role{};
    // The position is looked up at each call, so the row already inserted under the client is
    // counted when the account's name is placed. A field in row 0 gets its name in row 1.
    layout->getWidgetPosition(field, &row, &role);
    layout->insertRow(row + 1, QString(), label);
    return label;
}

}  // namespace

ClientTransactionForm::ClientTransactionForm(AppContext& ctx, EditMode mode, qint64 record,
                                             QWidget* parent)
    : RecordForm(ctx, mode, QStringLiteral("Client Transactions"), kFields, {}, parent),
      db_(ctx.session.db()) {
    clientName_ = nameBeside(this, pageLayout(0), widget("client"), "clientName");
    accountName_ = nameBeside(this, pageLayout(0), widget("account"), "accountName");
    setCheck("client", [this] { return clientCheck(); });
    setCheck("date", [this] { return transactionDateProblem(db_, date("date")); });
    setCheck("ref", [this] { return requiredTextProblem(text("ref")); });
    setCheck("desc", [this] { return requiredTextProblem(text("desc")); });
    setCheck("account", [this] { return accountCheck(); });
    setCheck("debit", [this] { return amountCheck("debit", "credit"); });
    setCheck("credit", [this] { return amountCheck("credit", "debit"); });
    // Comes last, because clearForNew and showRecord write to the name labels, which must exist by
    // then.
    start(record);
}

// A code that does not exist is refused here rather than stored as -1, which
// would leave ledger entries on no client or no account.
QString ClientTransactionForm::clientCheck() {
    const TransactionCodeCheck check = checkTransactionClient(db_, text("client"));
    // A refused code brings -1 and an empty name, so nothing of the client chosen before remains.
    client_ = check.record;
    clientName_->setText(check.name);
    return check.problem;
}

QString ClientTransactionForm::accountCheck() {
    const TransactionCodeCheck check = checkTransactionAccount(db_, text("account"));
    // The check can return a record together with a problem, so the number is kept only when there
    // is none.
    account_ = check.problem.isEmpty() ? check.record : -1;
    accountName_->setText(check.name);
    return check.problem;
}

// A positive amount on one side clears the other side. Leaving Credit, the
// last of the two, refuses both at 0.00; a debit above 0.00 lifts that mark.
QString ClientTransactionForm::amountCheck(const char* name, const char* other) {
    const Money amount = typedTransactionAmount(text(name));
    // Writes the amount back as it was read, so a blank field shows as zero.
    setMoney(name, amount);
    if (amount > Money()) {
        // With a credit of 40.00 on the form, a debit of 25.00 sets the credit to zero and removes
        // its error mark, which no longer applies.
        setMoney(other, Money());
        marker().clear(widget(other));
    }
    if (QString problem = transactionAmountProblem(amount); !problem.isEmpty())
        return problem;
    // Compares the characters, since equal literals need not share an address. A zero debit passes
    // here because the credit may still be to come.
    if (qstrcmp(name, "credit") != 0)
        return {};
    return transactionAmountsProblem(typedTransactionAmount(text("debit")), amount);
}

// The record numbers are taken from the transaction directly. The checks are called only for the
// names and their problems are ignored, so a stored transaction can be shown even if its account
// would now be refused.
void ClientTransactionForm::showTransaction(const ClientTransaction& t) {
    client_ = t.client;
    account_ = t.account;
    setText("client", transactionClientCode(db_, t.client));
    clientName_->setText(checkTransactionClient(db_, text("client")).name);
    setDate("date", t.date);
    setText("ref", t.ref);
    setText("ref2", t.ref2);
    setText("chqno", t.chqno);
    setText("desc", t.desc);
    setText("account", transactionAccountCode(db_, t.account));
    accountName_->setText(checkTransactionAccount(db_, text("account")).name);
    setMoney("debit", t.debit);
    setMoney("credit", t.credit);
}

void ClientTransactionForm::clearForNew() {
    // The next transaction keeps the client and account just used.
    showTransaction(newClientTransaction(context().session.state().programDate, client_, account_));
}

void ClientTransactionForm::showRecord(qint64 record) {
    showTransaction(loadClientTransaction(db_, record));
}

ClientTransaction ClientTransactionForm::fromFields() const {
    // Record 0 makes the save insert a new row; in the other modes the record on show is updated.
    return {.record = mode() == EditMode::Add ? 0 : current(),
            .client = client_,
            .date = date("date"),
            .ref = text("ref"),
            .ref2 = text("ref2"),
            .chqno = text("chqno"),
            .desc = text("desc"),
            .account = account_,
            .debit = typedTransactionAmount(text("debit")),
            .credit = typedTransactionAmount(text("credit"))};
}

qint64 ClientTransactionForm::store() {
    try {
        return saveClientTransaction(db_, fromFields());
    } catch (...) {
        // A failed save puts the user back on the first field, and the same exception goes on to
        // the caller.
        moveFocus(widget("client"));
        throw;
    }
}
