#include "masters/ui/AccountForm.h"

#include "masters/AccountStore.h"

namespace {

const FieldDef kFields[] = {
    {.name = "code", .label = "&Code:", .width = 10, .upperCase = true},
    {.name = "name", .label = "&Name:", .width = 50},
    {.name = "actype", .label = "T&ype:", .kind = FieldKind::Choice},
    {.name = "incexp",
     .label = "&Include In Summary Of Income And Expenses",
     .kind = FieldKind::Check},
    {.name = "retaindet",
     .label = "&Retain Details After Compressing Ledger",
     .kind = FieldKind::Check},
};

MasterRules<AccountRow> rules() {
    return {{QStringLiteral("account")},
            {{"code", &AccountRow::code}, {"name", &AccountRow::name}},
            {{"incexp", &AccountRow::incexp}, {"retaindet", &AccountRow::retaindet}},
            [](Database& db, qint64 record) { return AccountStore(db).load(record); },
            [](Database& db, EditMode mode, AccountRow& row) {
                return AccountStore(db).save(mode, row);
            },
            enterAccountField};
}

int typeIndex(const QString& code) {
    const std::vector<AccountType>& types = accountTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].code == code)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

AccountForm::AccountForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent)
    : MasterRecordForm(ctx, mode, QStringLiteral("Account Codes"), kFields, rules(), parent) {
    QStringList shown;
    for (const AccountType& type : accountTypes())
        shown << type.description;
    setChoices("actype", shown);
    setCheck("actype", [this] {
        const QString problem = enter("actype", selectedType());
        // An empty type has become "IN": the list shows it.
        setChoice("actype", typeIndex(row().actype));
        return problem;
    });
    start(record);
}

QString AccountForm::selectedType() const {
    const int index = choice("actype");
    const std::vector<AccountType>& types = accountTypes();
    return index >= 0 && index < static_cast<int>(types.size())
               ? types[static_cast<std::size_t>(index)].code
               : QString();
}

void AccountForm::showRow() {
    MasterRecordForm::showRow();
    setChoice("actype", typeIndex(row().actype));
}
