/*
 * Edits one bill item, with the name of its account shown beside the account code. Text entries go
 * through enterBillItemField() into row_ as each field is left, and the two flags are picked up in
 * store(). The account name is looked up afresh from row_.accountCode and is not part of what is
 * entered. The form registers its use of both the bill item and the account tables.
 */
#include "masters/ui/BillItemForm.h"

#include "data/Session.h"
#include "masters/BillItemStore.h"
#include "masters/LookupKinds.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"

namespace {

const FieldDef kFields[] = {
    {.name = "code",
     .label = "&Code:",
     .width = 10,
     .upperCase = true,
     .lookup = static_cast<int>(LookupList::BillItems)},
    {.name = "name", .label = "&Name:", .width = 30},
    {.name = "account",
     .label = "&A/C Code (F2):",
     .width = 10,
     .upperCase = true,
     .lookup = static_cast<int>(LookupList::Accounts)},
    {.name = "accountName", .label = "A/C Name:", .width = 50, .editable = Editable::Never},
    {.name = "compint", .label = "&Compute Interest", .kind = FieldKind::Check},
    {.name = "xarea", .label = "&Multiply Rate With Area", .kind = FieldKind::Check},
};

}  // namespace

BillItemForm::BillItemForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent)
    : RecordForm(ctx, mode, QStringLiteral("Bill Items"), kFields, {}, parent),
      table_(ctx.session.tables(), QStringLiteral("billitem")),
      accounts_(ctx.session.tables(), QStringLiteral("account")) {
    // The name follows from the account code, so it is kept out of the tab order.
    widget("accountName")->setFocusPolicy(Qt::NoFocus);
    for (const char* column : {"code", "name", "account"})
        setCheck(column, [this, column] { return enter(column); });
    start(record);
}

QString BillItemForm::enter(const char* column) {
    Database& db = context().session.db();
    const QString problem =
        enterBillItemField(db, mode(), row_, QLatin1String(column), text(column));
    // Refreshed even when the entry was refused, so the name shown belongs to the code row_ now
    // holds.
    if (qstrcmp(column, "account") == 0)
        setText("accountName", accountNameOf(db, row_.accountCode));
    return problem;
}

void BillItemForm::showRow() {
    setText("code", row_.code);
    setText("name", row_.name);
    setText("account", row_.accountCode);
    setText("accountName", accountNameOf(context().session.db(), row_.accountCode));
    setChecked("compint", row_.compint);
    setChecked("xarea", row_.xarea);
}

void BillItemForm::clearForNew() {
    row_ = BillItemRow();
    showRow();
}

void BillItemForm::showRecord(qint64 record) {
    row_ = BillItemStore(context().session.db()).load(record).value_or(BillItemRow());
    showRow();
    // A stored item may point at an account that has since become a control
    // account or gone: the operator sees why before changing anything else.
    if (mode() == EditMode::Change)
        checkField("account");
}

qint64 BillItemForm::store() {
    // The flags have no check on leaving, so row_ gets their state here, before the save.
    row_.compint = checked("compint");
    row_.xarea = checked("xarea");
    try {
        return BillItemStore(context().session.db()).save(mode(), row_);
    } catch (const DuplicateCode& refused) {
        // Marks the code field and passes the refusal on, so the save still counts as failed.
        marker().set(widget("code"), QString::fromUtf8(refused.what()));
        throw;
    }
}
