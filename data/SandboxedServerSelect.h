#pragma once

#include "data/SandboxedSelect.h"

#include <QStringList>

namespace sandboxed_select {

// The role a condition runs under on the server, and the schema of the views
// it may read.
inline const QString kServerRole = QStringLiteral("quill_search");
inline const QString kViewSchema = QStringLiteral("search");

// Statements that make the role and the view of `table` a condition reads as `name`,
// each of them harmless to run again.
QStringList serverViewStatements(const TableDef& table, const QString& name);

// Whether the role may read the view `name` already.
bool serverViewReady(Database& db, const QString& name);

Result runOnServer(Database& db, const QString& condition, const Guard& guard);

}  // namespace sandboxed_select
