#include "masters/ui/BillItemForm.h"

#include "masters/BillItemStore.h"
#include "ui/LookupList.h"

namespace {

const FieldDef kFields[] = {
    {.name = "code",
     .label = "&Code:",
     .width = 10,
     .upperCase = true,
     .lookup = lookupNumber(LookupList::BillItems)},
    {.name = "name", .label = "&Name:", .width = 30},
    {.name = "account",
     .label = "&A/C Code (F2):",
     .width = 10,
     .upperCase = true,
     .lookup = lookupNumber(LookupList::Accounts)},
    {.name = "accountName", .label = "A/C Name:", .width = 50, .editable = Editable::Never},
    {.name = "compint", .label = "&Compute Interest", .kind = FieldKind::Check},
    {.name = "xarea", .label = "&Multiply Rate With Area", .kind = FieldKind::Check},
};

MasterRules<BillItemRow> rules() {
    return {{QStringLiteral("billitem"), QStringLiteral("account")},
            {{"code", &BillItemRow::code},
             {"name", &BillItemRow::name},
             {"account", &BillItemRow::accountCode}},
            {{"compint", &BillItemRow::compint}, {"xarea", &BillItemRow::xarea}},
            [](Database& db, qint64 record) { return BillItemStore(db).load(record); },
            [](Database& db, EditMode mode, BillItemRow& row) {
                return BillItemStore(db).save(mode, row);
            },
            enterBillItemField};
}

}  // namespace

BillItemForm::BillItemForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent)
    : MasterRecordForm(ctx, mode, QStringLiteral("Bill Items"), kFields, rules(), parent) {
    widget("accountName")->setFocusPolicy(Qt::NoFocus);
    setCheck("account", [this] {
        const QString problem = enter("account", text("account"));
        setText("accountName", accountNameOf(db(), row().accountCode));
        return problem;
    });
    start(record);
}

void BillItemForm::showRow() {
    MasterRecordForm::showRow();
    setText("accountName", accountNameOf(db(), row().accountCode));
}

void BillItemForm::showRecord(qint64 record) {
    MasterRecordForm::showRecord(record);
    // A stored item may point at an account that has since become a control
    // account or gone: the operator sees why before changing anything else.
    if (mode() == EditMode::Change)
        checkField("account");
}
