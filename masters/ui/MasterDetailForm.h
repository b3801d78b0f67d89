#pragma once

#include "masters/CodeBrowser.h"

#include <QtGlobal>
#include <vector>

struct AppContext;
class QWidget;

// Opens the detail form of the browser's mode, modally, in the mode the
// module code names: `record` is the row shown first (0 in add mode) and
// `browserRecords` the browser's list, which display mode steps along.
// Returns the record saved last, 0 when none was.
qint64 runMasterDetailForm(AppContext& ctx, MasterTable mode, qint64 module, qint64 record,
                           const std::vector<qint64>& browserRecords, QWidget* parent);
