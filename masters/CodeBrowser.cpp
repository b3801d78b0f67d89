/*
 * Drives a code browser that serves several master tables from one set of functions. A fixed table
 * describes each mode, and the buttons, edit modes, queries and deletes are derived from it. The
 * grid's rows are read in full, and searches then work on that list in memory. A delete is checked
 * once before the user confirms and again inside the transaction that removes the row.
 */
#include "masters/CodeBrowser.h"

#include <optional>

#include "data/Database.h"
#include "data/ModuleCodes.h"
#include "data/ReferenceCheck.h"
#include "data/Transaction.h"
#include "masters/CodeList.h"
#include "masters/MasterMessages.h"
#include "masters/PropertyPictures.h"

namespace {

BrowserColumnInfo column(BrowserColumn c) {
    switch (c) {
        case BrowserColumn::Code:
            return {c, QStringLiteral("Code"), QStringLiteral("code")};
        case BrowserColumn::Name:
            return {c, QStringLiteral("Name"), QStringLiteral("name")};
        case BrowserColumn::ClientName:
            return {c, QStringLiteral("Client Name"), QStringLiteral("clname")};
        case BrowserColumn::Found:
            return {c, QStringLiteral("Found"), QStringLiteral("found")};
    }
    return {};
}

// A module code of 0 means the mode lacks that button, as with Display for adjustment types and
// property types. The mode and its manage code are the keys that the lookups below search for.
const std::vector<BrowserModeInfo>& modes() {
    using namespace module;
    const std::vector<BrowserColumnInfo> codeName = {column(BrowserColumn::Code),
                                                     column(BrowserColumn::Name)};
    static const std::vector<BrowserModeInfo> all = {
        {MasterTable::Clients, kManageClients, QStringLiteral("Manage Client Codes"),
         QStringLiteral("client"), QStringLiteral("Clients"), kAddClients, kChangeClients,
         kDisplayClients, kDeleteClients, 0, codeName},
        {MasterTable::Debtors,
         kManageDebtors,
         QStringLiteral("Manage Debtor Codes"),
         QStringLiteral("ardata"),
         QStringLiteral("Debtor's Data"),
         kAddDebtors,
         kChangeDebtors,
         kDisplayDebtors,
         kDeleteDebtors,
         0,
         {column(BrowserColumn::Code), column(BrowserColumn::Name),
          column(BrowserColumn::ClientName)}},
        {MasterTable::Accounts, kManageAccounts, QStringLiteral("Manage Account Codes"),
         QStringLiteral("account"), QStringLiteral("Account Codes"), kAddAccounts, kChangeAccounts,
         kDisplayAccounts, kDeleteAccounts, 0, codeName},
        {MasterTable::BillItems, kManageBillItems, QStringLiteral("Manage Bill Items"),
         QStringLiteral("billitem"), QStringLiteral("Bill Items"), kAddBillItems, kChangeBillItems,
         kDisplayBillItems, kDeleteBillItems, 0, codeName},
        {MasterTable::AdjustmentTypes, kManageAdjustmentTypes,
         QStringLiteral("Manage Adjustment Types"), QStringLiteral("adjtype"),
         QStringLiteral("Adjustment Types"), kAddAdjustmentTypes, kChangeAdjustmentTypes, 0,
         kDeleteAdjustmentTypes, 0, codeName},
        {MasterTable::Properties,
         kManageProperties,
         QStringLiteral("Manage Properties"),
         QStringLiteral("property"),
         QStringLiteral("Properties"),
         kAddProperties,
         kChangeProperties,
         kDisplayProperties,
         kDeleteProperties,
         kSearchProperties,
         {column(BrowserColumn::Code), column(BrowserColumn::Name), column(BrowserColumn::Found)}},
        {MasterTable::PropertyTypes,
         kManagePropertyTypes,
         QStringLiteral("Manage Property Types"),
         QStringLiteral("proptype"),
         QStringLiteral("Property Types"),
         kAddPropertyTypes,
         kChangePropertyTypes,
         0,
         kDeletePropertyTypes,
         0,
         {column(BrowserColumn::Name)}},
    };
    return all;
}

// The reference check's kind of row; adjustment types and properties are
// referred to by nothing.
std::optional<MasterTable> referenceKind(MasterTable mode) {
    switch (mode) {
        case MasterTable::Clients:
            return MasterTable::Clients;
        case MasterTable::Debtors:
            return MasterTable::Debtors;
        case MasterTable::Accounts:
            return MasterTable::Accounts;
        case MasterTable::BillItems:
            return MasterTable::BillItems;
        case MasterTable::PropertyTypes:
            return MasterTable::PropertyTypes;
        // These two leave the switch and give nullopt, which browserRecordInUse takes as not in
        // use.
        case MasterTable::AdjustmentTypes:
        case MasterTable::Properties:
            break;
    }
    return std::nullopt;
}

// browserRows reads the result by position, so the queries must keep the order record, code, name,
// clname, found. Sorting by record last gives rows with equal codes or names a fixed order.
QString listQuery(MasterTable mode) {
    switch (mode) {
        case MasterTable::Debtors:
            // The left join keeps debtors whose clrecno matches no client; their client name is
            // null.
            return QStringLiteral(
                "SELECT a.record, a.code, a.name, b.name AS clname FROM ardata a "
                "LEFT JOIN client b ON (a.clrecno=b.record) ORDER BY a.code, a.record");
        case MasterTable::Properties:
            // The empty clname only fills position 3, so that found lands at position 4 where
            // browserRows expects it.
            return QStringLiteral(
                "SELECT record, code, name, '' AS clname, found FROM property "
                "ORDER BY code, record");
        case MasterTable::PropertyTypes:
            // Property types are listed by name; the empty code keeps the name at position 2.
            return QStringLiteral(
                "SELECT record, '' AS code, name FROM proptype ORDER BY name, record");
        default:
            // A table name cannot be bound as a parameter, so it is put into the text from the
            // fixed mode table.
            return QStringLiteral("SELECT record, code, name FROM %1 ORDER BY code, record")
                .arg(browserModeInfo(mode).table);
    }
}

}  // namespace

const BrowserModeInfo& browserModeInfo(MasterTable mode) {
    for (const BrowserModeInfo& info : modes()) {
        if (info.mode == mode)
            return info;
    }
    // A mode without an entry gets the first one, Clients, because a reference has to be returned.
    return modes().front();
}

std::optional<MasterTable> browserModeOf(qint64 manageModule) {
    for (const BrowserModeInfo& info : modes()) {
        if (info.manageModule == manageModule)
            return info.mode;
    }
    return std::nullopt;
}

qint64 browserActionModule(MasterTable mode, BrowserAction action) {
    const BrowserModeInfo& info = browserModeInfo(mode);
    switch (action) {
        case BrowserAction::Add:
            return info.addModule;
        case BrowserAction::Change:
            return info.changeModule;
        case BrowserAction::Display:
            return info.displayModule;
        case BrowserAction::Delete:
            return info.deleteModule;
        case BrowserAction::Search:
            return info.searchModule;
    }
    return 0;
}

bool browserHasButton(MasterTable mode, BrowserAction action) {
    return browserActionModule(mode, action) != 0;
}

std::optional<EditMode> browserEditMode(MasterTable mode, qint64 module) {
    const BrowserModeInfo& info = browserModeInfo(mode);
    // Zero must be ruled out before the comparisons. For adjustment types displayModule is 0, so a
    // module of 0 would otherwise be taken for Display.
    if (module == 0)
        return std::nullopt;
    if (module == info.addModule)
        return EditMode::Add;
    if (module == info.changeModule)
        return EditMode::Change;
    if (module == info.displayModule)
        return EditMode::Display;
    return std::nullopt;
}

std::vector<BrowserRow> browserRows(Database& db, MasterTable mode) {
    std::vector<BrowserRow> rows;
    Query q = db.query(listQuery(mode));
    // The column count tells which extras the query has: three columns for plain lists, four for
    // debtors with the client's name, five for properties with found as well.
    const bool withClient = q.columnCount() > 3;
    const bool withFound = q.columnCount() > 4;
    while (q.next()) {
        BrowserRow row{q.integer(0), q.text(1), q.text(2), {}, false};
        if (withClient)
            row.clientName = q.text(3);
        if (withFound)
            row.found = q.boolean(4);
        rows.push_back(std::move(row));
    }
    return rows;
}

int browserRowOfRecord(const std::vector<BrowserRow>& rows, qint64 record) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].record == record)
            return static_cast<int>(i);
    }
    return -1;
}

int browserRowForSearch(const std::vector<BrowserRow>& rows, MasterTable mode,
                        const QString& typed) {
    // Every string starts with the empty string, so without this test an empty search would jump
    // to the first row.
    if (typed.isEmpty())
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Property types are searched by name because their code is empty in the list.
        const QString& key = mode == MasterTable::PropertyTypes ? rows[i].name : rows[i].code;
        if (key.startsWith(typed, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}

BrowserCheck checkBrowserAction(Database& db, MasterTable mode, BrowserAction action,
                                qint64 currentRecord) {
    if (!browserHasButton(mode, action))
        return {};
    // Adding needs no current row. The other actions do, and without one they are refused
    // silently, since a default BrowserCheck has no warning.
    if (action != BrowserAction::Add && currentRecord <= 0)
        return {};
    const bool opensForm = action == BrowserAction::Add || action == BrowserAction::Change ||
                           action == BrowserAction::Display;
    // A debtor form is held back with a warning while there are no clients at all. Delete opens no
    // form and skips this test.
    if (opensForm && mode == MasterTable::Debtors && tableIsEmpty(db, QStringLiteral("client")))
        return {false, master_msg::kClientsFirst};
    return {true, {}};
}

BrowserCheck checkBrowserDelete(Database& db, MasterTable mode, qint64 record) {
    if (record <= 0)
        return {};
    // This answer can be out of date by the time the user confirms, so deleteBrowserRecord asks
    // again.
    if (browserRecordInUse(db, mode, record))
        return {false, master_msg::kInUse};
    return {true, {}};
}

bool browserRecordInUse(Database& db, MasterTable mode, qint64 record) {
    const std::optional<MasterTable> kind = referenceKind(mode);
    // The kind is tested first, so the reference check is not run for modes that nothing refers
    // to.
    return kind && isRecordInUse(db, record, *kind);
}

bool deleteBrowserRecord(Database& db, MasterTable mode, qint64 record) {
    // The transaction opens before the reference check, so that check and delete belong together.
    // A refusal returns without a commit.
    Transaction tx(db);
    if (record <= 0 || browserRecordInUse(db, mode, record))
        return false;
    db.execute(
        QStringLiteral("DELETE FROM %1 WHERE record=:record").arg(browserModeInfo(mode).table),
        {{":record", record}});
    tx.commit();
    // True is returned even if the record was already gone, because the number of deleted rows is
    // not looked at.
    return true;
}

void applyPropertyTypeRenames(Database& db) {
    Transaction tx(db);
    // Properties hold a copy of their type's name and find the type through typerecno. If type 7
    // was renamed to SHOP and has changed set, every property with typerecno 7 gets SHOP as its
    // proptype.
    db.execute(QStringLiteral(
        "UPDATE property SET proptype=(SELECT b.name FROM proptype b WHERE "
        "b.record=property.typerecno) WHERE typerecno IN (SELECT record FROM proptype "
        "WHERE changed<>0)"));
    // The marks may be cleared only after the copying, which uses them to find the renamed types.
    // Sharing one transaction keeps a mark from being cleared without its properties being
    // updated.
    db.execute(QStringLiteral("UPDATE proptype SET changed=0 WHERE changed<>0"));
    tx.commit();
}

QString preparePropertyImageFolder(const QString& dataDirectory) {
    // A failure is reported as a warning text and not as an exception, so the caller can show it
    // and carry on.
    return property_pictures::ensureFolder(dataDirectory) ? QString() : master_msg::kNoImageFolder;
}
