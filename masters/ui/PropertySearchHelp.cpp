#include "masters/ui/PropertySearchHelp.h"

#include "ui/RowTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Field = saved_searches::Field;

std::vector<GridColumn<Field>> columns() {
    return {
        {QStringLiteral("Description"), [](const Field& f) { return f.description; }},
        {QStringLiteral("Field Name"), [](const Field& f) { return f.fieldName; }},
        {QStringLiteral("Examples"), [](const Field& f) { return f.example; }},
    };
}

}  // namespace

PropertySearchHelp::PropertySearchHelp(const std::vector<Field>& fields, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Help For Property Search"));
    auto* intro = new QLabel(saved_searches::kHelpIntro, this);
    intro->setObjectName(QStringLiteral("intro"));
    intro->setWordWrap(true);
    auto* model = new RowTableModel<Field>(columns(), this);
    model->setRows(fields);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("fields"));
    grid_->setModel(model);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->resizeColumnsToContents();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(640, 480);
}
