/*
 * Shows the client transactions in a grid and leads from its buttons to the entry form or to a
 * delete. Add, change and display all pass through enter, which checks the user's permission
 * before it opens the form. After a change to the data the whole list is read again by reread,
 * which also decides which row is selected next.
 */
#include "clients/ui/ClientTransactionDialog.h"

#include "clients/ui/ClientTransactionForm.h"
#include "data/DateUtil.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

std::vector<GridColumn<ClientTransactionRow>> columns() {
    using Row = ClientTransactionRow;
    std::vector<GridColumn<Row>> list;
    list.push_back({QStringLiteral("Date"), [](const Row& r) { return displayDate(r.date); }});
    list.push_back({QStringLiteral("Client"), [](const Row& r) { return r.clientName; }});
    list.push_back({QStringLiteral("Reference"), [](const Row& r) { return r.ref; }});
    list.push_back(
        {QStringLiteral("Amount"), [](const Row& r) { return r.amount.toDisplay(); }, kRight});
    return list;
}

}  // namespace

ClientTransactionDialog::ClientTransactionDialog(AppContext& ctx, QWidget* parent)
    : GridListDialog(ctx, QStringLiteral("Maintain Client Transactions"), parent) {
    using namespace module;
    model_ = new RowTableModel<ClientTransactionRow>(columns(), this);
    // The model must be in place before reread below, which fills it and then selects a row.
    setModel(model_);
    addButton(QStringLiteral("&Add"), "add",
              [this] { enter(EditMode::Add, kAddClientTransactions); });
    addButton(QStringLiteral("&Change"), "change",
              [this] { enter(EditMode::Change, kChangeClientTransactions); });
    addButton(QStringLiteral("&Display"), "display",
              [this] { enter(EditMode::Display, kDisplayClientTransactions); });
    addButton(QStringLiteral("De&lete"), "delete", [this] { removeCurrent(); });
    addCloseButton();
    setChangeAction([this] { enter(EditMode::Change, kChangeClientTransactions); });
    setDeleteAction([this] { removeCurrent(); });
    reread(0);
}

const std::vector<ClientTransactionRow>& ClientTransactionDialog::rows() const {
    return model_->rows();
}

// Returns 0 when no row is selected; callers treat that as no record.
qint64 ClientTransactionDialog::currentRecord() const {
    const int row = currentRow();
    return model_->hasRow(row) ? model_->row(row).record : 0;
}

void ClientTransactionDialog::reread(qint64 wanted) {
    // Record and row are noted before setRows replaces the rows they refer to.
    const qint64 current = currentRecord();
    const int row = currentRow();
    model_->setRows(listClientTransactions(context().session.db()));
    int at = -1;
    // The wanted record comes first, then the one selected before; a 0 is skipped.
    for (qint64 record : {wanted, current}) {
        if (at < 0 && record > 0)
            at = model_->find(
                [record](const ClientTransactionRow& r) { return r.record == record; });
    }
    // With neither record found, the selection stays at the same position. Deleting the last of
    // five rows leaves row at 4 and four rows, so min(4, 3) selects row 3; an empty list gives -1.
    setCurrentRow(at >= 0 ? at : std::min(std::max(row, 0), model_->rowCount() - 1));
}

void ClientTransactionDialog::enter(EditMode mode, qint64 module) {
    const qint64 record = currentRecord();
    // Adding needs no selected row; changing and displaying do.
    if (mode != EditMode::Add && record <= 0)
        return;
    if (!context().allowed(module))
        return;
    ClientTransactionForm form(context(), mode, record, this);
    if (mode == EditMode::Display) {
        // Display gets the record numbers in list order, so that the form can step through them.
        std::vector<qint64> records;
        for (const ClientTransactionRow& r : rows())
            records.push_back(r.record);
        form.setNavigation(std::move(records));
    }
    form.exec();
    // Displaying changes nothing, so the list and its selection are left as they are.
    if (mode != EditMode::Display)
        reread(form.lastSaved());
}

void ClientTransactionDialog::removeCurrent() {
    const qint64 record = currentRecord();
    if (record <= 0 || !context().allowed(module::kDeleteClientTransactions))
        return;
    if (!context().messages.confirm(QStringLiteral("Are you sure you want to DELETE this record?")))
        return;
    {
        Hourglass busy;
        deleteClientTransaction(context().session.db(), record);
    }
    // The deleted record is not found again, so the selection falls on the row that moved into its
    // place.
    reread(0);
}
