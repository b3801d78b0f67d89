#pragma once

#include "data/EditMode.h"
#include "data/MasterTable.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

// The kinds of master data the code browser lists.
// The browser's buttons that open, delete or search rows.
enum class BrowserAction { Add, Change, Display, Delete, Search };

enum class BrowserColumn { Code, Name, ClientName, Found };

struct BrowserColumnInfo {
    BrowserColumn column;
    QString caption;
    QString field;
};

// Everything fixed about one mode: the command that opens it, its caption and
// table, the columns shown and the module code of each button (0 = no such
// button). The codes are also the modes its detail form is opened in.
struct BrowserModeInfo {
    MasterTable mode;
    qint64 manageModule;
    QString caption;
    QString table;
    QString formNoun;  // what the detail form's caption names
    qint64 addModule;
    qint64 changeModule;
    qint64 displayModule;
    qint64 deleteModule;
    qint64 searchModule;
    std::vector<BrowserColumnInfo> columns;
};

const BrowserModeInfo& browserModeInfo(MasterTable mode);
// The mode a "manage" command opens; nullopt for any other code.
std::optional<MasterTable> browserModeOf(qint64 manageModule);
qint64 browserActionModule(MasterTable mode, BrowserAction action);
bool browserHasButton(MasterTable mode, BrowserAction action);
// The mode a detail form works in when opened with the module code.
std::optional<EditMode> browserEditMode(MasterTable mode, qint64 module);

// One line of the browser's grid.
struct BrowserRow {
    qint64 record = 0;
    QString code;
    QString name;
    QString clientName;  // debtors only
    bool found = false;  // properties only
};

// The mode's rows in the order the grid shows them: by code (property types
// by name), debtors with their clients' names.
std::vector<BrowserRow> browserRows(Database& db, MasterTable mode);
// The grid's position of the record, -1 when it is not listed.
int browserRowOfRecord(const std::vector<BrowserRow>& rows, qint64 record);
// Incremental search: the first row whose code (property types: name)
// starts with the typed text, in any case; -1 when none does.
int browserRowForSearch(const std::vector<BrowserRow>& rows, MasterTable mode,
                        const QString& typed);

// Whether a button may go on before its access check. `warning`, when set, is
// shown; a refusal without one does nothing, as on an empty list.
struct BrowserCheck {
    bool proceed = false;
    QString warning;
};
BrowserCheck checkBrowserAction(Database& db, MasterTable mode, BrowserAction action,
                                qint64 currentRecord);
// After the delete access check: refused while other rows refer to the record.
BrowserCheck checkBrowserDelete(Database& db, MasterTable mode, qint64 record);

// Whether other rows refer to the record; adjustment types and properties are
// never referred to.
bool browserRecordInUse(Database& db, MasterTable mode, qint64 record);
// Deletes the record after the confirmation, checking the references again in
// the same transaction; false (nothing deleted) when it has come into use.
bool deleteBrowserRecord(Database& db, MasterTable mode, qint64 record);

// Opening the property browser: the folder of the properties' pictures under
// the data directory is made when missing. The warning when it cannot be,
// empty otherwise; the browser opens either way.
QString preparePropertyImageFolder(const QString& dataDirectory);

// Closing the property-type browser: properties take the new names of the
// types renamed while it was open.
void applyPropertyTypeRenames(Database& db);
