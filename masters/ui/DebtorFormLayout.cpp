/*
 * Moves fields that already stand on a form page into other arrangements, or adds a row beside
 * them. Fields are found by name through the form and their widgets are reused rather than
 * rebuilt, so values and lookups by name carry on working. Taking a field out removes its whole
 * row, caption included, and the caller has to place both again.
 */
#include "masters/ui/DebtorFormLayout.h"

#include "ui/FieldForm.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace debtor_layout {

namespace {

// label is null for a row without a caption.
struct TakenRow {
    QWidget* label = nullptr;
    QWidget* field = nullptr;
};

// Only the layout items are freed; the caption and the field live on.
TakenRow takeRow(FieldForm& form, int page, const char* name) {
    QWidget* field = form.widget(name);
    QFormLayout::TakeRowResult taken = form.pageLayout(page)->takeRow(field);
    TakenRow row{taken.labelItem ? taken.labelItem->widget() : nullptr, field};
    delete taken.labelItem;
    delete taken.fieldItem;
    return row;
}

// Gives -1 when the field is not directly in the page's layout, as after groupFields has moved it.
int rowOf(FieldForm& form, int page, const char* name) {
    int row = -1;
    QFormLayout::ItemRole role{};
    form.pageLayout(page)->getWidgetPosition(form.widget(name), &row, &role);
    return row;
}

}  // namespace

QGroupBox* groupFields(FieldForm& form, int page, const QString& title,
                       std::initializer_list<const char*> names, int columns) {
    auto* box = new QGroupBox(title, &form);
    QGridLayout* grid = columns > 0 ? new QGridLayout(box) : nullptr;
    QFormLayout* rows = grid ? nullptr : new QFormLayout(box);
    if (rows)
        rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    int at = 0;
    for (const char* name : names) {
        const TakenRow taken = takeRow(form, page, name);
        if (grid) {
            // With 4 columns, position 5 goes to row 1, column 1. The caption is not placed here,
            // so a grid suits fields that carry their own text, such as check boxes.
            grid->addWidget(taken.field, at / columns, at % columns);
        } else if (taken.label) {
            rows->addRow(taken.label, taken.field);
        } else {
            rows->addRow(taken.field);
        }
        ++at;
    }
    return box;
}

void addSuffix(FieldForm& form, int page, const char* name, const QString& suffix) {
    // Read before the row is taken out, after which the position is gone; the holder then goes
    // back to the same place.
    const int at = rowOf(form, page, name);
    const TakenRow taken = takeRow(form, page, name);
    auto* holder = new QWidget(&form);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(taken.field);
    line->addWidget(new QLabel(suffix, holder));
    line->addStretch();
    form.pageLayout(page)->insertRow(at, taken.label, holder);
}

QLabel* addValueBelow(FieldForm& form, int page, const char* name, const QString& caption,
                      const char* objectName) {
    auto* value = new QLabel(&form);
    value->setObjectName(QString::fromLatin1(objectName));
    form.pageLayout(page)->insertRow(rowOf(form, page, name) + 1, caption, value);
    return value;
}

}  // namespace debtor_layout
