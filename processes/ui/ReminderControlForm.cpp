/*
 * Shows the reminder settings of the debtors in an editable grid and stores each edited row as
 * soon as the model has taken it. The model calls back into the form: with the message of a
 * corrected entry, then with the whole row to write. The two reset buttons change many debtors in
 * the database after a three-way question and then read the list again. Database work goes through
 * run(), whose result tells whether it succeeded.
 */
#include "processes/ui/ReminderControlForm.h"

#include "data/Session.h"
#include "processes/ReminderControl.h"
#include "processes/ui/LetterTypeDelegate.h"
#include "processes/ui/ReminderModel.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

const FieldDef kFields[] = {
    {.name = "grid", .label = "", .kind = FieldKind::Grid},
};

}  // namespace

ReminderControlForm::ReminderControlForm(AppContext& ctx, QWidget* parent)
    : FieldForm(ctx, kFields, {}, parent),
      debtors_(ctx.session.tables(), QStringLiteral("ardata")) {
    setWindowTitle(QStringLiteral("Maintain Reminder Letter Types And Circulars"));
    // The first callback runs inside the model's setData(), with a reference into the model's own
    // rows. Reloading there would replace those rows under the caller, so the reload waits for the
    // event loop.
    model_ = new ReminderModel(
        [this](const ReminderRow& row) {
            // A row the store refused shows again as the store holds it.
            if (!run([&] { saveReminderRow(context().session.db(), row); }))
                QTimer::singleShot(0, this, [this] { run([this] { reload(); }); });
        },
        [this](const CellCheck& check) { tell(check); }, this);
    QTableView* view = grid();
    view->setModel(model_);
    view->setItemDelegateForColumn(ReminderModel::LetterType, new LetterTypeDelegate(view));
    view->horizontalHeader()->setSectionResizeMode(ReminderModel::DebtorName, QHeaderView::Stretch);
    view->setMinimumSize(700, 400);

    addButton(QStringLiteral("Reset &Ltr"), "resetLetters", nullptr,
              [this] { resetLetterTypes(); });
    addButton(QStringLiteral("Reset &Circ"), "resetCirculars", nullptr,
              [this] { resetCirculars(); });
    saveButton()->hide();
    cancelButton()->setText(QStringLiteral("Close"));
    cancelButton()->setIcon({});
    cancelButton()->setObjectName(QStringLiteral("close"));

    run([this] { reload(); });
    moveFocus(view);
}

QTableView* ReminderControlForm::grid() const {
    return widgetAs<QTableView>("grid");
}

void ReminderControlForm::reload() {
    QTableView* view = grid();
    // Resetting the model invalidates its indexes, so only the row and column numbers of this one
    // are used afterwards.
    const QModelIndex current = view->currentIndex();
    model_->setRows(reminderRows(context().session.db()));
    view->resizeColumnsToContents();
    // The cursor returns to its old place, cut to the new list: row 12 becomes row 9 when 10 rows
    // remain. Without a current cell both numbers are -1 and become 0. An empty list is skipped,
    // as its upper bound would be -1.
    if (model_->rowCount() > 0)
        view->setCurrentIndex(model_->index(qBound(0, current.row(), model_->rowCount() - 1),
                                            qMax(0, current.column())));
}

// The view commits an editor once even when the message box takes its focus,
// so the message can be shown while the entry is handed in.
void ReminderControlForm::tell(const CellCheck& check) {
    if (check.error)
        context().messages.error(check.message);
    else
        context().messages.warning(check.message);
}

void ReminderControlForm::resetLetterTypes() {
    const Answer answer = context().messages.ask(QStringLiteral(
        "Choose YES to set all letter types to 1, NO to set letter types of 2 to 1 or CANCEL to "
        "abort the request. What is your choice?"));
    if (answer != Answer::Cancel) {
        // Yes passes true and No passes false to the free function; the leading :: is needed
        // because this member has the same name and would hide it.
        run([&] {
            Hourglass busy;
            ::resetLetterTypes(context().session.db(), answer == Answer::Yes);
            reload();
        });
    }
    moveFocus(grid());
}

void ReminderControlForm::resetCirculars() {
    const Answer answer = context().messages.ask(QStringLiteral(
        "Choose YES to enable circulars, NO to disable circulars or CANCEL to abort the request. "
        "What is your choice?"));
    if (answer != Answer::Cancel) {
        run([&] {
            Hourglass busy;
            ::resetCirculars(context().session.db(), answer == Answer::Yes);
            // The reset wrote to the database behind the model, which shows the new flags only
            // once it is filled again.
            reload();
        });
    }
    moveFocus(grid());
}
