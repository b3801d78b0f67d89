#include "debtors/ui/SelectBillsDialog.h"

#include "data/Session.h"
#include "debtors/DocumentRules.h"
#include "debtors/ui/ApplicationRowsModel.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

SelectBillsDialog::SelectBillsDialog(AppContext& ctx, DebtorDocument& document, QWidget* parent)
    : QDialog(parent), ctx_(ctx), document_(document), application_(ctx.session.db(), document) {
    setWindowTitle(QStringLiteral("Select Bills For Application"));
    model_ = new ApplicationRowsModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("bills"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    connect(model_, &ApplicationRowsModel::toggled, this,
            [this](int row, bool ticked) { toggleRow(row, ticked); });

    unapplied_ = new QLabel(this);
    unapplied_->setObjectName(QStringLiteral("unapplied"));
    changeBox_ = new QLineEdit(this);
    changeBox_->setObjectName(QStringLiteral("changeAmount"));
    changeBox_->setAlignment(Qt::AlignRight);
    changeBox_->setMaximumWidth(changeBox_->fontMetrics().averageCharWidth() * 14);
    connect(changeBox_, &QLineEdit::editingFinished, this, [this] { finishChange(); });

    auto* figures = new QHBoxLayout;
    figures->addWidget(new QLabel(QStringLiteral("Unapplied:"), this));
    figures->addWidget(unapplied_);
    figures->addStretch();
    figures->addWidget(changeBox_);

    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    status_ = new QLabel(QStringLiteral("Ready"), statusBar);
    status_->setObjectName(QStringLiteral("status"));
    progress_ = new QProgressBar(statusBar);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    statusBar->addWidget(status_, 1);
    statusBar->addPermanentWidget(progress_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(figures);
    layout->addWidget(buttons());
    layout->addWidget(statusBar);
    resize(560, 400);

    refresh(0);
    grid_->setFocus();
}

QWidget* SelectBillsDialog::buttons() {
    auto* row = new QWidget(this);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    QPushButton* change = button(QStringLiteral("&Change"), "change", row);
    QPushButton* reset = button(QStringLiteral("&Reset"), "reset", row);
    QPushButton* autoApply = button(QStringLiteral("A&uto"), "auto", row);
    QPushButton* save = button(QStringLiteral("Sa&ve"), "save", row);
    QPushButton* cancel = button(QStringLiteral("Cancel"), "cancel", row);
    for (QPushButton* b : {change, reset, autoApply})
        box->addWidget(b);
    box->addStretch();
    box->addWidget(save);
    box->addWidget(cancel);
    connect(change, &QPushButton::clicked, this, [this] { startChange(); });
    connect(reset, &QPushButton::clicked, this, [this] { this->reset(); });
    connect(autoApply, &QPushButton::clicked, this, [this] { this->autoApply(); });
    connect(save, &QPushButton::clicked, this,
            [this] { runGuarded(ctx_, [this] { this->save(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return row;
}

int SelectBillsDialog::currentRow() const {
    return grid_->currentIndex().row();
}

void SelectBillsDialog::refresh(int current) {
    model_->setRows(application_.rows());
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(std::clamp(current, 0, model_->rowCount() - 1), 0));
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
        application_.reset([this](int percent) { progress_->setValue(percent); });
    }
    refresh(0);
    status_->setText(QStringLiteral("Ready"));
    progress_->setValue(0);
}

void SelectBillsDialog::autoApply() {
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
    changing_ = row;
    changeBox_->setText(application_.changeStart(static_cast<std::size_t>(row)).toEdit());
    changeBox_->setFocus();
    changeBox_->selectAll();
}

void SelectBillsDialog::finishChange() {
    if (!changing_ || !model_->hasRow(*changing_))
        return;
    const int row = *changing_;
    if (!application_.change(static_cast<std::size_t>(row),
                             typedAmount(changeBox_->text(), Money())))
        return;
    changing_.reset();
    changeBox_->clear();
    refresh(row);
}

void SelectBillsDialog::save() {
    Hourglass busy;
    application_.saveInto(document_.settlements,
                          defaultSettlementAccount(ctx_.session.db(), document_.kind));
    accept();
}
