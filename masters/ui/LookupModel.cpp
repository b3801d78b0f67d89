/*
 * Turns a list kind and its rows into a table model and finds rows by prefix for the grid's
 * type-ahead.
 */
#include "masters/ui/LookupModel.h"

namespace {

// The key must stay in column 0, which the grid sorts by at the start.
std::vector<GridColumn<LookupRow>> columnsOf(const LookupKind& kind) {
    std::vector<GridColumn<LookupRow>> columns = {
        {kind.keyCaption, [](const LookupRow& r) { return r.key; }},
        {kind.nameCaption, [](const LookupRow& r) { return r.name; }},
    };
    if (kind.showsClient)
        columns.push_back({QStringLiteral("Client"), [](const LookupRow& r) { return r.client; }});
    return columns;
}

}  // namespace

LookupModel::LookupModel(const LookupKind& kind, std::vector<LookupRow> rows, QObject* parent)
    : RowTableModel<LookupRow>(columnsOf(kind), parent) {
    setNumberedRows(true);
    setRows(std::move(rows));
}

// Compares the text shown in the cell, so "sm" finds "Smith". Empty text is turned away first
// because every value starts with it.
int LookupModel::firstRowStartingWith(int column, const QString& text) const {
    if (text.isEmpty() || column < 0 || column >= columnCount())
        return -1;
    for (int r = 0; r < rowCount(); ++r) {
        if (cellText(r, column).startsWith(text, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}
