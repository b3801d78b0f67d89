/*
 * Turns a JSON array of entries into saved master rows, putting every field through the enter
 * function of its kind in add mode. importMasterData hands each entry to importOne, which opens a
 * transaction and lets importEntry pick the import function for the kind. These functions check
 * the names, fit the defaults, enter the fields, check the whole row and insert it, in that order.
 * A refusal at any step is thrown as EntryRefused and becomes an outcome in importOne. Other
 * exceptions pass through to the caller and end the run, while entries already committed stay
 * saved.
 */
#include "masters/MasterImport.h"

#include "data/Database.h"
#include "data/JsonText.h"
#include "data/ModuleCodes.h"
#include "data/Transaction.h"
#include "masters/AccountRules.h"
#include "masters/AccountStore.h"
#include "masters/BillItemRules.h"
#include "masters/BillItemStore.h"
#include "masters/ClientRules.h"
#include "masters/ClientStore.h"
#include "masters/DebtorRules.h"
#include "masters/DebtorStore.h"
#include "masters/StandingItems.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

// Tells the kind of an entry and is no column, so checkNames lets it through and enterFields
// leaves it out.
const QString kKindKey = QStringLiteral("kind");
const QString kItemsKey = QStringLiteral("items");

// The field is the entry's own key, or for a standing item the word "items" followed by the item's
// code.
struct Refusal {
    QString field;
    QString message;
};

// An entry is refused by throwing this out of its transaction, which then
// rolls back everything the entry wrote.
struct EntryRefused {
    Refusal refusal;
};

[[noreturn]] void refuse(const QString& field, const QString& message) {
    throw EntryRefused{{field, message}};
}

// An outcome has room for one field and one message, so the order in which the rules list their
// problems decides which one is reported.
void refuseFirst(const std::vector<FieldProblem>& problems) {
    if (!problems.empty())
        refuse(problems.front().field, problems.front().message);
}

// A key missing from its object arrives here as an undefined value. Callers for which absent means
// "keep the default" must test contains() first.
QString valueText(const QString& key, const QJsonValue& value) {
    const JsonText read = jsonFieldText(value);
    if (!read.problem.isEmpty())
        refuse(key, read.problem);
    return read.text;
}

// Only the fields the kind's form edits may be named; a name is never used
// in a statement unless it is one of them.
void checkNames(const QJsonObject& entry, const QStringList& allowed) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() != kKindKey && !allowed.contains(it.key()))
            refuse(it.key(), QStringLiteral("Unknown field '%1'").arg(it.key()));
    }
}

using Enter = std::function<QString(const QString& column, const QString& text)>;

// The fields in the given order first, then the rest as the file has them.
void enterFields(const QJsonObject& entry, const QStringList& first, const QStringList& skip,
                 const Enter& enter) {
    // With first = {b}, skip = {items} and an entry holding a, b, items and kind, the order
    // becomes b, a. QJsonObject hands out its keys sorted, so a field that must be entered before
    // others has to be named in `first`; its place in the file does not help.
    QStringList order = first;
    for (const QString& key : entry.keys()) {
        if (key != kKindKey && !skip.contains(key) && !order.contains(key))
            order << key;
    }
    for (const QString& key : order) {
        // A name in `first` may be missing from the entry; it is passed over and the row keeps its
        // default.
        if (!entry.contains(key))
            continue;
        // The value is turned into text first, so a value of an unusable JSON type is refused
        // before `enter` can change the row.
        const QString problem = enter(key, valueText(key, entry.value(key)));
        if (!problem.isEmpty())
            refuse(key, problem);
    }
}

// The pattern for the kinds below. The lambda holds the row by reference, so each accepted field
// is in the row before the next one is entered, and an empty result from the enter function means
// accepted.
QString importClient(Database& db, const QJsonObject& entry) {
    checkNames(entry, columnsOf(clientFields()));
    ClientRow row;
    // Has to run before the fields are entered: it then works on the row's initial values and not
    // on what the entry supplies.
    fitDefaultsToWidths(row, clientFields(), QStringLiteral("client"));
    enterFields(entry, {}, {}, [&](const QString& c, const QString& t) {
        return enterClientField(db, EditMode::Add, row, c, t);
    });
    // Fields the entry leaves out never pass through enterClientField, so this check on the
    // complete row is where they are looked at. It must stand before the insert.
    refuseFirst(clientProblems(db, EditMode::Add, row));
    ClientStore(db).insert(row);
    return row.code;
}

// Saves the standing items of a debtor whose row is already inserted; `debtor` is its record
// number. An absent key and an empty list both add nothing, but a null is refused because it is no
// list. One refused item undoes the debtor and the items saved before it, as all share the entry's
// transaction.
void importItems(Database& db, const QJsonValue& items, qint64 debtor) {
    if (items.isUndefined())
        return;
    if (!items.isArray())
        refuse(kItemsKey, QStringLiteral("Field must hold a list of items"));
    // The order matters, since the code below picks the names by position: 0 item, 1 amount, 2
    // interest, 3 area.
    const QStringList names = {QStringLiteral("item"), QStringLiteral("amount"),
                               QStringLiteral("interest"), QStringLiteral("area")};
    StandingItemStore store(db);
    for (const QJsonValue& value : items.toArray()) {
        // An element that is no object reads as an empty object and meets the checks below with
        // all its fields absent.
        const QJsonObject object = value.toObject();
        for (const QString& key : object.keys()) {
            if (!names.contains(key))
                refuse(kItemsKey, QStringLiteral("Unknown item field '%1'").arg(key));
        }
        StandingItem item = newStandingItem(debtor);
        // Read before the label is built because the label contains the code; trouble with the
        // code's own value is therefore reported under plain "items".
        item.itemCode = valueText(kItemsKey, object.value(names[0]));
        // Tells the items of one debtor apart in the outcome: code RENT gives the field "items
        // RENT".
        const QString field = kItemsKey + QLatin1Char(' ') + item.itemCode;
        if (QString p = typedTextProblem(
                item.itemCode, columnWidth(QStringLiteral("billitem"), QStringLiteral("code")));
            !p.isEmpty())
            refuse(field, p);
        // Unlike the two flags, the amount is not tested for presence, so a missing one is put
        // through the same reading and checking as a given one.
        if (QString p = enterStandingItemAmount(item, valueText(field, object.value(names[1])));
            !p.isEmpty())
            refuse(field, p);
        // Pairs each flag's name with the member it sets. A flag that is absent keeps the value
        // newStandingItem gave it.
        for (auto [key, flag] :
             {std::pair{names[2], &item.compint}, std::pair{names[3], &item.xarea}}) {
            if (!object.contains(key))
                continue;
            // Empty means the text is no flag at all, which differs from a flag read as false;
            // only the first is refused.
            const std::optional<bool> read = readFlag(valueText(field, object.value(key)));
            if (!read)
                refuse(field, master_msg::kNotFlag);
            *flag = *read;
        }
        // Comes after all fields are set and before the save. Earlier items of the same entry are
        // already in the database at this point, so the check can see them.
        if (QString p = standingItemProblem(db, item, ItemEditState::Adding); !p.isEmpty())
            refuse(field, p);
        store.save(item);
    }
}

// Works like importClient, with two additions: the mailing default is applied before the row
// check, and the items follow once the debtor exists.
QString importDebtor(Database& db, const QJsonObject& entry) {
    // The items key is allowed here but is no field of the debtor row, which is why enterFields is
    // told to skip it below.
    checkNames(entry, debtorFieldNames() << kItemsKey);
    DebtorRow row;
    fitDefaultsToWidths(row, debtorFields(), QStringLiteral("ardata"));
    // The client comes first, so that the fields given override its defaults.
    enterFields(entry, {kDebtorClientField}, {kItemsKey}, [&](const QString& c, const QString& t) {
        return enterDebtorField(db, EditMode::Add, row, c, t);
    });
    // Stands after the entered fields and before the row check, so that the check and the insert
    // both see the row it leaves.
    applyMailingDefault(EditMode::Add, row);
    refuseFirst(debtorProblems(db, EditMode::Add, row));
    // The items refer to the debtor by record number, which exists only after this insert.
    const qint64 record = DebtorStore(db).insert(row);
    importItems(db, entry.value(kItemsKey), record);
    return row.code;
}

// Same steps and order as importClient, with the fields, rules and store of accounts.
QString importAccount(Database& db, const QJsonObject& entry) {
    checkNames(entry, columnsOf(accountFields()));
    AccountRow row;
    fitDefaultsToWidths(row, accountFields(), QStringLiteral("account"));
    enterFields(entry, {}, {}, [&](const QString& c, const QString& t) {
        return enterAccountField(db, EditMode::Add, row, c, t);
    });
    refuseFirst(accountProblems(db, EditMode::Add, row));
    AccountStore(db).insert(row);
    return row.code;
}

// The allowed names come from billItemFieldNames(), not from the columns of billItemFields() as
// the other simple kinds do it. A new field must appear in both to be accepted and have its
// default fitted.
QString importBillItem(Database& db, const QJsonObject& entry) {
    checkNames(entry, billItemFieldNames());
    BillItemRow row;
    fitDefaultsToWidths(row, billItemFields(), QStringLiteral("billitem"));
    enterFields(entry, {}, {}, [&](const QString& c, const QString& t) {
        return enterBillItemField(db, EditMode::Add, row, c, t);
    });
    refuseFirst(billItemProblems(db, EditMode::Add, row));
    BillItemStore(db).insert(row);
    return row.code;
}

// Follows importClient step by step; the widths are those of the table adjtype.
QString importAdjustmentType(Database& db, const QJsonObject& entry) {
    checkNames(entry, columnsOf(adjustmentTypeFields()));
    AdjustmentTypeRow row;
    fitDefaultsToWidths(row, adjustmentTypeFields(), QStringLiteral("adjtype"));
    enterFields(entry, {}, {}, [&](const QString& c, const QString& t) {
        return enterAdjustmentTypeField(db, EditMode::Add, row, c, t);
    });
    refuseFirst(adjustmentTypeProblems(db, EditMode::Add, row));
    AdjustmentTypeStore(db).insert(row);
    return row.code;
}

// Returns the code the saved row carries, which may differ from the text in the file if entering
// changed it. The empty result at the end is not reached from importOne, because masterKindOf does
// not yield the two property kinds.
QString importEntry(Database& db, MasterTable kind, const QJsonObject& entry) {
    switch (kind) {
        case MasterTable::Clients:
            return importClient(db, entry);
        case MasterTable::Debtors:
            return importDebtor(db, entry);
        case MasterTable::Accounts:
            return importAccount(db, entry);
        case MasterTable::BillItems:
            return importBillItem(db, entry);
        case MasterTable::AdjustmentTypes:
            return importAdjustmentType(db, entry);
        case MasterTable::Properties:
        case MasterTable::PropertyTypes:
            break;  // an import file holds none
    }
    return {};
}

// Always returns an outcome for a refusal, so one bad entry does not keep the following ones from
// being tried.
ImportOutcome importOne(Database& db, int index, const QJsonValue& value) {
    ImportOutcome outcome;
    outcome.index = index;
    const QJsonObject entry = value.toObject();
    outcome.kind = entry.value(kKindKey).toString();
    // Taken from the file first, so that a refused entry can still be recognised. Going through
    // QVariant lets a code written as the number 12 come out as "12", where QJsonValue::toString
    // would give an empty text.
    outcome.code = entry.value(QStringLiteral("code")).toVariant().toString();
    const std::optional<MasterTable> kind = masterKindOf(outcome.kind);
    // Something that is no object has an empty kind and is reported as "Unknown kind ''". No
    // transaction is opened for it.
    if (!value.isObject() || !kind) {
        outcome.field = kKindKey;
        outcome.message = QStringLiteral("Unknown kind '%1'").arg(outcome.kind);
        return outcome;
    }
    try {
        Transaction tx(db);
        outcome.code = importEntry(db, *kind, entry);
        tx.commit();
        // Set only after the commit has returned, so an outcome never says saved for work that was
        // not committed.
        outcome.saved = true;
    } catch (const EntryRefused& refused) {
        outcome.field = refused.refusal.field;
        outcome.message = refused.refusal.message;
    }
    return outcome;
}

}  // namespace

// Compares with the names masterKindName gives, so each spelling is kept in one place. The match
// is exact: "Client" names no kind. The property kinds must stay out of this list, because their
// name is empty and an entry without a kind would then match them.
std::optional<MasterTable> masterKindOf(const QString& name) {
    for (MasterTable kind : {MasterTable::Clients, MasterTable::Debtors, MasterTable::Accounts,
                             MasterTable::BillItems, MasterTable::AdjustmentTypes}) {
        if (masterKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

// The reverse of masterKindOf for the five kinds an import knows; the others give an empty text.
QString masterKindName(MasterTable kind) {
    switch (kind) {
        case MasterTable::Clients:
            return QStringLiteral("client");
        case MasterTable::Debtors:
            return QStringLiteral("debtor");
        case MasterTable::Accounts:
            return QStringLiteral("account");
        case MasterTable::BillItems:
            return QStringLiteral("billitem");
        case MasterTable::AdjustmentTypes:
            return QStringLiteral("adjtype");
        case MasterTable::Properties:
        case MasterTable::PropertyTypes:
            break;  // an import file holds none
    }
    return {};
}

// Lists the modules in the order they are first needed, each once. A client, a debtor with one
// item and another client give kAddClients, kAddDebtors, kAddItemsToBill. Entries of unknown kind
// ask for nothing, since importOne refuses them without writing.
std::vector<qint64> importModules(const QJsonArray& entries) {
    std::vector<qint64> modules;
    auto need = [&](qint64 m) {
        if (std::find(modules.begin(), modules.end(), m) == modules.end())
            modules.push_back(m);
    };
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const std::optional<MasterTable> kind = masterKindOf(entry.value(kKindKey).toString());
        if (!kind)
            continue;
        switch (*kind) {
            case MasterTable::Clients:
                need(module::kAddClients);
                break;
            case MasterTable::Debtors:
                need(module::kAddDebtors);
                // Anything that is no list counts as empty here. That agrees with importItems,
                // which refuses such a value and saves nothing for an empty list.
                if (!entry.value(kItemsKey).toArray().isEmpty())
                    need(module::kAddItemsToBill);
                break;
            case MasterTable::Accounts:
                need(module::kAddAccounts);
                break;
            case MasterTable::BillItems:
                need(module::kAddBillItems);
                break;
            case MasterTable::AdjustmentTypes:
                need(module::kAddAdjustmentTypes);
                break;
            case MasterTable::Properties:
            case MasterTable::PropertyTypes:
                break;
        }
    }
    return modules;
}

// `error` is written only on failure, so callers must go by the returned optional and not by the
// text.
std::optional<QJsonArray> readImportFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        // The path and the parser's text are filled in by one call, so a "%2" inside the path is
        // not taken for a placeholder.
        error = QStringLiteral("%1 is no JSON: %2 at offset %3")
                    .arg(path, parse.errorString())
                    .arg(parse.offset);
        return std::nullopt;
    }
    // Valid JSON is not enough: even a single entry must stand inside an array.
    if (!document.isArray()) {
        error = QStringLiteral("%1 does not hold a JSON array of entries").arg(path);
        return std::nullopt;
    }
    return document.array();
}

// Works strictly in file order and commits as it goes, so a debtor can use a client that stands
// earlier in the same file. The result has one outcome per entry, in the same order.
std::vector<ImportOutcome> importMasterData(Database& db, const QJsonArray& entries) {
    std::vector<ImportOutcome> outcomes;
    for (qsizetype i = 0; i < entries.size(); ++i)
        outcomes.push_back(importOne(db, static_cast<int>(i), entries.at(i)));
    return outcomes;
}
