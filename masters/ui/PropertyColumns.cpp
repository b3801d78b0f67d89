/*
 * Rebuilds a one-column form layout as two columns side by side, moving the existing widgets
 * instead of creating new ones, so pointers to the fields stay valid.
 */
#include "masters/ui/PropertyColumns.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

QFormLayout* newColumn() {
    auto* column = new QFormLayout;
    column->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return column;
}

QWidget* withUnit(QWidget* field, const QString& unit, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field);
    row->addWidget(new QLabel(unit, holder));
    row->addStretch();
    return holder;
}

}  // namespace

void arrangeInColumns(QFormLayout* form, int secondColumnFrom, QWidget* beside,
                      const QHash<QWidget*, QString>& units) {
    auto* holder = new QWidget(form->parentWidget());
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    QFormLayout* left = newColumn();
    QFormLayout* right = newColumn();
    row->addLayout(left);
    row->addLayout(right);
    if (beside)
        row->addWidget(beside, 1, Qt::AlignTop);
    // The count is taken before the loop because each takeRow(0) shortens the form. Row 0 is
    // always the next one, while i keeps the original position: with secondColumnFrom 14, rows 0
    // to 13 go left and row 14 starts the right column.
    const int rows = form->rowCount();
    for (int i = 0; i < rows; ++i) {
        const QFormLayout::TakeRowResult taken = form->takeRow(0);
        QWidget* label = taken.labelItem ? taken.labelItem->widget() : nullptr;
        QWidget* field = taken.fieldItem ? taken.fieldItem->widget() : nullptr;
        // takeRow hands over ownership of the layout items. Deleting them leaves the widgets
        // alive, to be placed again below.
        delete taken.labelItem;
        delete taken.fieldItem;
        if (!field)
            continue;
        if (units.contains(field))
            field = withUnit(field, units.value(field), holder);
        QFormLayout* column = i < secondColumnFrom ? left : right;
        if (label)
            column->addRow(label, field);
        else
            column->addRow(field);
    }
    // Added last, once the old rows are out; earlier, the loop's row count would include the
    // holder itself.
    form->addRow(holder);
}
