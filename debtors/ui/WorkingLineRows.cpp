/*
 * Turns a document's charge, settlement and interest lines into one uniform row type, and supplies
 * the grid columns that suit the document's kind. Both functions must agree on what the shared
 * text member holds.
 */
#include "debtors/ui/WorkingLineRows.h"

std::vector<WorkingLineRow> workingLineRows(const DebtorDocument& d) {
    std::vector<WorkingLineRow> rows;
    // Rows are appended in the order charges, settlements, interest. A row number therefore equals
    // a line's own index only if the earlier groups are empty: after two charges, the first
    // settlement is row 2.
    for (const ChargeLine& l : d.charges)
        rows.push_back({l.bitemName, l.desc, l.amount, lineCounts(l)});
    for (const SettlementLine& l : d.settlements)
        rows.push_back({{}, l.ref, l.amount, lineCounts(l)});
    for (const InterestLine& l : d.interest)
        rows.push_back({{}, l.desc, l.amount, lineCounts(l)});
    return rows;
}

std::vector<GridColumn<WorkingLineRow>> workingLineColumns(DocumentKind kind) {
    using Column = GridColumn<WorkingLineRow>;
    const Column amount{QStringLiteral("Amount"),
                        [](const WorkingLineRow& r) { return r.amount.toDisplay(); },
                        Qt::AlignRight | Qt::AlignVCenter};
    switch (lineFamily(kind)) {
        case LineFamily::Charge:
            return {
                Column{QStringLiteral("Bill Item"), [](const WorkingLineRow& r) { return r.item; }},
                Column{QStringLiteral("Description"),
                       [](const WorkingLineRow& r) { return r.text; }},
                amount};
        case LineFamily::Settlement:
            return {Column{QStringLiteral("Bill Number"),
                           [](const WorkingLineRow& r) { return r.text; }},
                    amount};
        case LineFamily::Interest:
            return {Column{QStringLiteral("Description"),
                           [](const WorkingLineRow& r) { return r.text; }},
                    amount};
    }
    // Reached only for a family that matches no case above; the amount is the one column common to
    // them all.
    return {amount};
}
