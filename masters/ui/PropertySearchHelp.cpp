/*
 * Builds a help dialog from an introductory text and a read-only grid of the fields handed to it.
 * Column descriptions pair a caption with a member of Field, and the table model uses them to turn
 * each field into a row.
 */
#include "masters/ui/PropertySearchHelp.h"

#include "ui/FormButton.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RowTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Field = saved_searches::Field;

// The pointer to member picks the text a column shows, so one function serves all three columns.
// The lambda captures it by value because it runs long after this call has returned.
GridColumn<Field> column(const QString& caption, QString Field::*member) {
    GridColumn<Field> c;
    c.caption = caption;
    c.display = [member](const Field& f) { return QVariant(f.*member); };
    return c;
}

std::vector<GridColumn<Field>> columns() {
    std::vector<GridColumn<Field>> list;
    list.push_back(column(QStringLiteral("Description"), &Field::description));
    list.push_back(column(QStringLiteral("Field Name"), &Field::fieldName));
    list.push_back(column(QStringLiteral("Examples"), &Field::example));
    return list;
}

}  // namespace

PropertySearchHelp::PropertySearchHelp(const std::vector<Field>& fields, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Help For Property Search"));
    auto* intro = new QLabel(saved_searches::kHelpIntro, this);
    intro->setObjectName(QStringLiteral("intro"));
    intro->setWordWrap(true);
    auto* model = new RowTableModel<Field>(columns(), this);
    // Rows go in before resizeColumnsToContents() below, which measures the cells present at that
    // moment.
    model->setRows(fields);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("fields"));
    grid_->setModel(model);
    setUpReadOnlyGrid(grid_);
    grid_->resizeColumnsToContents();
    QPushButton* close = makeButton(this, QStringLiteral("Close"), "close");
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
