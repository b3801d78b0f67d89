#pragma once

#include <QtGlobal>
#include <vector>

struct AppContext;
class QWidget;

// The Debtor's Data form as the code browser opens it: the button's module
// code is its mode, `record` the debtor shown first (0 in add mode) and
// `browserRecords` the browser's list, which display mode steps along.
// Returns the record of the last debtor saved, 0 when none was.
qint64 runDebtorDetailForm(AppContext& ctx, qint64 module, qint64 record,
                           const std::vector<qint64>& browserRecords, QWidget* parent);
