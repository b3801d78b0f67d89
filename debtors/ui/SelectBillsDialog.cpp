/*
 * Lets the operator spread an amount over bills by ticking rows, typing an amount for one bill or
 * applying automatically. The figures live in application_; each edit changes it and then calls
 * refresh, which reloads the grid and the unapplied amount. Grid rows and application rows share
 * the same index because the model is filled straight from application_.rows(). The document's
 * settlements stay as they were until save, so Cancel leaves them alone.
 */
#include "debtors/ui/SelectBillsDialog.h"

#include "data/Session.h"
#include "debtors/DocumentRules.h"
#include "debtors/ui/ApplicationRowsModel.h"
#include "ui/AppContext.h"
#include "ui/Hourglass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>

SelectBillsDialog::SelectBillsDialog(AppContext& ctx, DebtorDocument& document, QWidget* parent)
    : GridListDialog(ctx, QStringLiteral("Select Bills For Application"), parent, Buttons::Below),
      document_(document),
      application_(ctx.session.db(), document) {
    model_ = new ApplicationRowsModel(this);
    grid()->setObjectName(QStringLiteral("bills"));
    setModel(model_);
    // The model only reports the tick; toggleRow applies it and reloads the rows, so the grid
    // shows what the application made of it.
    connect(model_, &ApplicationRowsModel::toggled, this,
            [this](int row, bool ticked) { toggleRow(row, ticked); });
    addFigures();
    addStatusLine();
    addButtons();
    resize(560, 400);

    // Must follow the calls above, since refresh uses both the model and the unapplied label.
    refresh(0);
    grid()->setFocus();
}

void SelectBillsDialog::addFigures() {
    unapplied_ = new QLabel(this);
    unapplied_->setObjectName(QStringLiteral("unapplied"));
    changeBox_ = new QLineEdit(this);
    changeBox_->setObjectName(QStringLiteral("changeAmount"));
    changeBox_->setAlignment(Qt::AlignRight);
    changeBox_->setMaximumWidth(changeBox_->fontMetrics().averageCharWidth() * 14);
    // Qt emits editingFinished on Enter and on loss of focus, so finishChange also runs when no
    // change was started.
    connect(changeBox_, &QLineEdit::editingFinished, this, [this] { finishChange(); });

    auto* figures = new QHBoxLayout;
    figures->addWidget(new QLabel(QStringLiteral("Unapplied:"), this));
    figures->addWidget(unapplied_);
    figures->addStretch();
    figures->addWidget(changeBox_);
    footerArea()->addLayout(figures);
}

void SelectBillsDialog::addStatusLine() {
    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    status_ = new QLabel(QStringLiteral("Ready"), statusBar);
    status_->setObjectName(QStringLiteral("status"));
    progress_ = new QProgressBar(statusBar);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    statusBar->addWidget(status_, 1);
    statusBar->addPermanentWidget(progress_);
    footerArea()->addWidget(statusBar);
}

void SelectBillsDialog::addButtons() {
    addButton(QStringLiteral("&Change"), "change", [this] { startChange(); });
    addButton(QStringLiteral("&Reset"), "reset", [this] { reset(); });
    addButton(QStringLiteral("A&uto"), "auto", [this] { autoApply(); });
    addButtonSpace();
    addButton(QStringLiteral("Sa&ve"), "save", [this] { save(); });
    addButton(QStringLiteral("Cancel"), "cancel", [this] { reject(); });
}

void SelectBillsDialog::refresh(int current) {
    model_->setRows(application_.rows());
    // std::clamp is undefined when the upper bound is below the lower, as 0 and -1 would be for an
    // empty grid. With five rows, -1 becomes 0 and 7 becomes 4.
    if (model_->rowCount() > 0)
        setCurrentRow(std::clamp(current, 0, model_->rowCount() - 1));
    unapplied_->setText(application_.unapplied().toDisplay());
}

void SelectBillsDialog::toggleRow(int row, bool ticked) {
    if (!model_->hasRow(row))
        return;
    application_.toggle(static_cast<std::size_t>(row), ticked);
    refresh(row);
}

void SelectBillsDialog::reset() {
    if (model_->rowCount() == 0)
        return;
    {
        Hourglass busy;
        status_->setText(QStringLiteral("Resetting..."));
        // Progress arrives as a percentage, matching the bar's range of 0 to 100.
        application_.reset([this](int percent) { progress_->setValue(percent); });
    }
    refresh(0);
    status_->setText(QStringLiteral("Ready"));
    progress_->setValue(0);
}

void SelectBillsDialog::autoApply() {
    // With nothing left to apply, the present distribution is not touched.
    if (application_.unapplied() <= Money())
        return;
    const int current = currentRow();
    application_.autoApply();
    refresh(current);
}

void SelectBillsDialog::startChange() {
    const int row = currentRow();
    if (!model_->hasRow(row))
        return;
    // Remembers the row being changed, because the selection may move to another bill before the
    // amount is finished.
    changing_ = row;
    changeBox_->setText(application_.changeStart(static_cast<std::size_t>(row)).toEdit());
    changeBox_->setFocus();
    changeBox_->selectAll();
}

void SelectBillsDialog::finishChange() {
    // Ignores a box that loses focus with no change under way; without this test an empty optional
    // would be read.
    if (!changing_ || !model_->hasRow(*changing_))
        return;
    const int row = *changing_;
    // A blank box counts as zero. When the application refuses the amount, the text and changing_
    // both stay, so the next Enter or loss of focus tries again.
    if (!application_.change(static_cast<std::size_t>(row),
                             typedAmount(changeBox_->text(), Money())))
        return;
    changing_.reset();
    changeBox_->clear();
    refresh(row);
}

void SelectBillsDialog::save() {
    Hourglass busy;
    // The only place where the document is changed; the default account for its kind is passed
    // along for the settlement lines.
    application_.saveInto(document_.settlements,
                          defaultSettlementAccount(context().session.db(), document_.kind));
    accept();
}
