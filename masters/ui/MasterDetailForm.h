#pragma once

#include <QtGlobal>
#include <vector>

struct AppContext;
class QWidget;

// Opens, modally, the master form an add, change or display code names, in
// that mode: `record` is the row shown first (0 in add mode) and
// `browserRecords` the list display mode steps along. A code that opens no
// master form goes to the application's other windows, which refuse a code
// no window answers. Returns the record saved last, 0 when none was.
qint64 runMasterDetailForm(AppContext& ctx, qint64 module, qint64 record,
                           const std::vector<qint64>& browserRecords, QWidget* parent);
