/*
 * Lists the opening balances of one kind and lets the operator add, change, display or delete them
 * in memory. Each action works on list_ and then calls refresh, which reloads the grid and the
 * total from it. The ledgers are touched only in writeBack, which done runs before the dialog may
 * close. The contra date shown above the grid is read at that moment, so changing the date alone
 * writes nothing.
 */
#include "debtors/ui/OpeningBalanceDialog.h"

#include "data/DateUtil.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "debtors/ui/OpeningBalanceForm.h"
#include "ui/AppContext.h"
#include "ui/DateField.h"
#include "ui/FieldEvents.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QFormLayout>
#include <QLabel>

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

std::vector<GridColumn<OpeningRow>> columns() {
    using Row = OpeningRow;
    std::vector<GridColumn<Row>> list;
    list.push_back({QStringLiteral("Name"), [](const Row& r) { return r.name; }});
    list.push_back({QStringLiteral("Reference"), [](const Row& r) { return r.ref; }});
    list.push_back({QStringLiteral("Date"), [](const Row& r) { return displayDate(r.date); }});
    list.push_back(
        {QStringLiteral("Amount"), [](const Row& r) { return r.amount.toDisplay(); }, kRight});
    return list;
}

QString captionOf(OpeningKind kind) {
    return kind == OpeningKind::Client ? QStringLiteral("Manage Client Opening Balances")
                                       : QStringLiteral("Manage Debtor Opening Balances");
}

}  // namespace

OpeningBalanceDialog::Modules OpeningBalanceDialog::modulesOf(OpeningKind kind) {
    using namespace module;
    if (kind == OpeningKind::Client) {
        // Filled by position, so the order must stay add, change, display, remove as in Modules; a
        // swap would make an action ask for permission on the wrong module.
        return {kAddClientOpeningBalances, kChangeClientOpeningBalances,
                kDisplayClientOpeningBalances, kDeleteClientOpeningBalances};
    }
    return {kAddDebtorOpeningBalances, kChangeDebtorOpeningBalances, kDisplayDebtorOpeningBalances,
            kDeleteDebtorOpeningBalances};
}

OpeningBalanceDialog::OpeningBalanceDialog(AppContext& ctx, OpeningKind kind, QWidget* parent)
    : GridListDialog(ctx, captionOf(kind), parent),
      list_(ctx.session.db(), kind),
      modules_(modulesOf(kind)),
      defaultDate_(defaultContraDate(ctx.session.state().programDate)) {
    date_ = new DateField(this);
    date_->setObjectName(QStringLiteral("contraDate"));
    // Keeps the date out of the Tab order, while a click still reaches it.
    date_->setFocusPolicy(Qt::ClickFocus);
    date_->setDate(defaultDate_);
    onLeave(date_, [this] {
        // A date left blank falls back to the default, so the field shows the date that will be
        // used.
        if (date_->isBlank())
            date_->setDate(defaultDate_);
    });
    auto* dateRow = new QFormLayout;
    dateRow->addRow(QStringLiteral("Opening &Balance Date:"), date_);
    headerArea()->addLayout(dateRow);

    model_ = new RowTableModel<OpeningRow>(columns(), this);
    setModel(model_);
    footer()->show();
    addButton(QStringLiteral("&Add"), "add", [this] { enter(EditMode::Add, modules_.add); });
    addButton(QStringLiteral("&Change"), "change",
              [this] { enter(EditMode::Change, modules_.change); });
    addButton(QStringLiteral("&Display"), "display",
              [this] { enter(EditMode::Display, modules_.display); });
    addButton(QStringLiteral("De&lete"), "delete", [this] { removeCurrent(); });
    addCloseButton();
    setChangeAction([this] { enter(EditMode::Change, modules_.change); });
    setDeleteAction([this] { removeCurrent(); });
    refresh(0);
}

QDate OpeningBalanceDialog::contraDate() const {
    // Same fallback as on leaving the field, for a read that happens while it is still blank.
    return date_->isBlank() ? defaultDate_ : date_->date();
}

void OpeningBalanceDialog::refresh(int row) {
    model_->setRows(list_.rows());
    // Keeps the selection within the rows: asking for row 4 when four rows remain selects row 3,
    // and an empty list gives -1.
    setCurrentRow(std::min(row, model_->rowCount() - 1));
    footer()->setText(list_.total().toDisplay());
}

void OpeningBalanceDialog::enter(EditMode mode, qint64 module) {
    const int row = currentRow();
    // Add needs no selected row. The other modes need one with a positive recno, and this is
    // settled before permission is asked.
    if (mode != EditMode::Add && (!model_->hasRow(row) || model_->row(row).recno <= 0))
        return;
    if (!context().allowed(module))
        return;
    OpeningBalanceForm form(context(), mode, list_, row, this);
    form.exec();
    const qint64 saved = form.lastSaved();
    // lastSaved counts from 1 and grid rows from 0, so saved record 4 selects row 3. Without a
    // save the old row stays selected.
    refresh(saved > 0 ? static_cast<int>(saved - 1) : row);
}

void OpeningBalanceDialog::removeCurrent() {
    const int row = currentRow();
    if (!model_->hasRow(row) || model_->row(row).recno <= 0)
        return;
    if (!context().allowed(modules_.remove))
        return;
    if (!context().messages.confirm(QStringLiteral("Are you sure you want to DELETE this record?")))
        return;
    Hourglass busy;
    // Removes the balance from the list only; the ledgers follow when the dialog closes.
    list_.remove(static_cast<std::size_t>(row));
    refresh(row);
}

bool OpeningBalanceDialog::writeBack() {
    if (!list_.changed())
        return true;
    auto* updating = new QLabel(QStringLiteral("Updating..."), this);
    updating->setObjectName(QStringLiteral("updating"));
    updating->setStyleSheet(QStringLiteral("background-color: lime;"));
    headerArea()->addWidget(updating);
    // Blocks input to the dialog while the balances are being written; it is enabled again whether
    // or not the write succeeds, so the operator can go on after a failure.
    setEnabled(false);
    // The rewrite holds the event loop, so the notice is painted before it starts.
    updating->repaint();
    const QDate contra = contraDate();
    bool written = false;
    {
        Hourglass busy;
        written = runGuarded(context(), [&] { list_.close(context().session.db(), contra); });
    }
    setEnabled(true);
    delete updating;
    return written;
}

// QDialog's accept and reject both end in done, so cancelling also writes the changes back. When
// the write fails, the base call is skipped and the dialog stays open with its list intact.
void OpeningBalanceDialog::done(int result) {
    if (!writeBack())
        return;
    GridListDialog::done(result);
}
