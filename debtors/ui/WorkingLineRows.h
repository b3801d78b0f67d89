#pragma once

#include "debtors/DebtorDocument.h"
#include "ui/RowTableModel.h"

// One working line as the entry form's grid shows it, whatever its family.
struct WorkingLineRow {
    QString item{};
    QString text{};  // the description, or the bill a settlement line pays
    Money amount{};
    bool counts = false;
};

std::vector<WorkingLineRow> workingLineRows(const DebtorDocument& document);
// Bills and debit notes show the bill item; receipts and credit notes show the
// bill paid under "Bill Number"; interest charges their description.
std::vector<GridColumn<WorkingLineRow>> workingLineColumns(DocumentKind kind);
