#pragma once

#include "debtors/DocumentKinds.h"

#include <QtGlobal>
#include <vector>

struct AppContext;
class QWidget;

// The document entry form as the document browser opens it: the button's
// module code is its mode, `record` the document shown first (0 in add mode)
// and `browserRecords` the browser's list, which display mode steps along.
// Returns the record of the last document saved, 0 when none was.
qint64 runDocumentEntry(AppContext& ctx, DocumentKind kind, qint64 module, qint64 record,
                        const std::vector<qint64>& browserRecords, QWidget* parent);
