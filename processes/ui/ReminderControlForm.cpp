#include "processes/ui/ReminderControlForm.h"

#include "data/Session.h"
#include "processes/ReminderControl.h"
#include "processes/ui/LetterTypeDelegate.h"
#include "processes/ui/ReminderModel.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

ReminderControlForm::ReminderControlForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), debtors_(ctx.session.tables(), QStringLiteral("ardata")) {
    setWindowTitle(QStringLiteral("Maintain Reminder Letter Types And Circulars"));
    model_ = new ReminderModel(
        [this](const ReminderRow& row) {
            // A row the store refused shows again as the store holds it.
            if (!runGuarded(ctx_, [&] { saveReminderRow(ctx_.session.db(), row); }))
                QTimer::singleShot(0, this, [this] { runGuarded(ctx_, [this] { reload(); }); });
        },
        [this](const CellCheck& check) { tell(check); }, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    grid_->setItemDelegateForColumn(ReminderModel::LetterType, new LetterTypeDelegate(grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setSectionResizeMode(ReminderModel::DebtorName,
                                                    QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    grid_->setMinimumSize(700, 400);

    auto* resetLtr = makeButton(QStringLiteral("Reset &Ltr"), "resetLetters", this);
    auto* resetCirc = makeButton(QStringLiteral("Reset &Circ"), "resetCirculars", this);
    auto* close = makeButton(QStringLiteral("Close"), "close", this);
    connect(resetLtr, &QPushButton::clicked, this, &ReminderControlForm::resetLetterTypes);
    connect(resetCirc, &QPushButton::clicked, this, &ReminderControlForm::resetCirculars);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetLtr);
    buttons->addWidget(resetCirc);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    runGuarded(ctx_, [this] { reload(); });
    grid_->setFocus();
}

void ReminderControlForm::reload() {
    const QModelIndex current = grid_->currentIndex();
    model_->setRows(reminderRows(ctx_.session.db()));
    grid_->resizeColumnsToContents();
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(qBound(0, current.row(), model_->rowCount() - 1),
                                             qMax(0, current.column())));
}

// The view commits an editor once even when the message box takes its focus,
// so the message can be shown while the entry is handed in.
void ReminderControlForm::tell(const CellCheck& check) {
    if (check.error)
        ctx_.messages.error(check.message);
    else
        ctx_.messages.warning(check.message);
}

void ReminderControlForm::resetLetterTypes() {
    const Answer answer = ctx_.messages.ask(QStringLiteral(
        "Choose YES to set all letter types to 1, NO to set letter types of 2 to 1 or CANCEL to "
        "abort the request. What is your choice?"));
    if (answer != Answer::Cancel) {
        runGuarded(ctx_, [&] {
            Hourglass busy;
            ::resetLetterTypes(ctx_.session.db(), answer == Answer::Yes);
            reload();
        });
    }
    grid_->setFocus();
}

void ReminderControlForm::resetCirculars() {
    const Answer answer = ctx_.messages.ask(QStringLiteral(
        "Choose YES to enable circulars, NO to disable circulars or CANCEL to abort the request. "
        "What is your choice?"));
    if (answer != Answer::Cancel) {
        runGuarded(ctx_, [&] {
            Hourglass busy;
            ::resetCirculars(ctx_.session.db(), answer == Answer::Yes);
            reload();
        });
    }
    grid_->setFocus();
}
