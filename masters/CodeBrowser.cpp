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

const std::vector<BrowserModeInfo>& modes() {
    using namespace module;
    const std::vector<BrowserColumnInfo> codeName = {column(BrowserColumn::Code),
                                                     column(BrowserColumn::Name)};
    static const std::vector<BrowserModeInfo> all = {
        {BrowserMode::Clients, kManageClients, QStringLiteral("Manage Client Codes"),
         QStringLiteral("client"), QStringLiteral("Clients"), kAddClients, kChangeClients,
         kDisplayClients, kDeleteClients, 0, codeName},
        {BrowserMode::Debtors,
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
        {BrowserMode::Accounts, kManageAccounts, QStringLiteral("Manage Account Codes"),
         QStringLiteral("account"), QStringLiteral("Account Codes"), kAddAccounts, kChangeAccounts,
         kDisplayAccounts, kDeleteAccounts, 0, codeName},
        {BrowserMode::BillItems, kManageBillItems, QStringLiteral("Manage Bill Items"),
         QStringLiteral("billitem"), QStringLiteral("Bill Items"), kAddBillItems, kChangeBillItems,
         kDisplayBillItems, kDeleteBillItems, 0, codeName},
        {BrowserMode::AdjustmentTypes, kManageAdjustmentTypes,
         QStringLiteral("Manage Adjustment Types"), QStringLiteral("adjtype"),
         QStringLiteral("Adjustment Types"), kAddAdjustmentTypes, kChangeAdjustmentTypes, 0,
         kDeleteAdjustmentTypes, 0, codeName},
        {BrowserMode::Properties,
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
        {BrowserMode::PropertyTypes,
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
std::optional<RecordKind> referenceKind(BrowserMode mode) {
    switch (mode) {
        case BrowserMode::Clients:
            return RecordKind::Client;
        case BrowserMode::Debtors:
            return RecordKind::Debtor;
        case BrowserMode::Accounts:
            return RecordKind::Account;
        case BrowserMode::BillItems:
            return RecordKind::BillItem;
        case BrowserMode::PropertyTypes:
            return RecordKind::PropertyType;
        case BrowserMode::AdjustmentTypes:
        case BrowserMode::Properties:
            break;
    }
    return std::nullopt;
}

QString listQuery(BrowserMode mode) {
    switch (mode) {
        case BrowserMode::Debtors:
            return QStringLiteral(
                "select a.record, a.code, a.name, b.name as clname from ardata a "
                "left join client b on (a.clrecno=b.record) order by a.code, a.record");
        case BrowserMode::Properties:
            return QStringLiteral(
                "select record, code, name, '' as clname, found from property "
                "order by code, record");
        case BrowserMode::PropertyTypes:
            return QStringLiteral(
                "select record, '' as code, name from proptype order by name, record");
        default:
            return QStringLiteral("select record, code, name from %1 order by code, record")
                .arg(browserModeInfo(mode).table);
    }
}

}  // namespace

const BrowserModeInfo& browserModeInfo(BrowserMode mode) {
    for (const BrowserModeInfo& info : modes()) {
        if (info.mode == mode)
            return info;
    }
    return modes().front();
}

std::optional<BrowserMode> browserModeOf(qint64 manageModule) {
    for (const BrowserModeInfo& info : modes()) {
        if (info.manageModule == manageModule)
            return info.mode;
    }
    return std::nullopt;
}

qint64 browserActionModule(BrowserMode mode, BrowserAction action) {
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

bool browserHasButton(BrowserMode mode, BrowserAction action) {
    return browserActionModule(mode, action) != 0;
}

std::optional<EditMode> browserEditMode(BrowserMode mode, qint64 module) {
    const BrowserModeInfo& info = browserModeInfo(mode);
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

std::optional<BrowserForm> browserFormOf(qint64 module) {
    for (const BrowserModeInfo& info : modes()) {
        if (const std::optional<EditMode> edit = browserEditMode(info.mode, module))
            return BrowserForm{info.mode, *edit};
    }
    return std::nullopt;
}

std::vector<BrowserRow> browserRows(Database& db, BrowserMode mode) {
    std::vector<BrowserRow> rows;
    Query q = db.query(listQuery(mode));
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

BrowserCheck checkBrowserAction(Database& db, BrowserMode mode, BrowserAction action,
                                qint64 currentRecord) {
    if (!browserHasButton(mode, action))
        return {};
    if (action != BrowserAction::Add && currentRecord <= 0)
        return {};
    const bool opensForm = action == BrowserAction::Add || action == BrowserAction::Change ||
                           action == BrowserAction::Display;
    if (opensForm && mode == BrowserMode::Debtors && tableIsEmpty(db, QStringLiteral("client")))
        return {false, master_msg::kClientsFirst};
    return {true, {}};
}

BrowserCheck checkBrowserDelete(Database& db, BrowserMode mode, qint64 record) {
    if (record <= 0)
        return {};
    if (browserRecordInUse(db, mode, record))
        return {false, master_msg::kInUse};
    return {true, {}};
}

bool browserRecordInUse(Database& db, BrowserMode mode, qint64 record) {
    const std::optional<RecordKind> kind = referenceKind(mode);
    return kind && isRecordInUse(db, record, *kind);
}

bool deleteBrowserRecord(Database& db, BrowserMode mode, qint64 record) {
    Transaction tx(db);
    if (record <= 0 || browserRecordInUse(db, mode, record))
        return false;
    db.execute(
        QStringLiteral("delete from %1 where record=:record").arg(browserModeInfo(mode).table),
        {{":record", record}});
    tx.commit();
    return true;
}

void applyPropertyTypeRenames(Database& db) {
    Transaction tx(db);
    db.execute(QStringLiteral(
        "update property set proptype=(select b.name from proptype b where "
        "b.record=property.typerecno) where typerecno in (select record from proptype "
        "where changed<>0)"));
    db.execute(QStringLiteral("update proptype set changed=0 where changed<>0"));
    tx.commit();
}

QString preparePropertyImageFolder(const QString& dataDirectory) {
    return property_pictures::ensureFolder(dataDirectory) ? QString() : master_msg::kNoImageFolder;
}
