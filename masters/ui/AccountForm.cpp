/*
 * Builds the entry form for one account on top of RecordForm and keeps the edited values in row_.
 * Leaving a text field or the type list sends its value through enterAccountField() into row_,
 * while the two flags are read from their boxes when store() runs. AccountStore loads and saves
 * the row, and showRow() copies it back to the widgets.
 */
#include "masters/ui/AccountForm.h"

#include "data/Session.h"
#include "masters/AccountStore.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"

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

// Gives -1 when no type has the code, so nothing is selected. The type list is filled in the same
// order, so one index serves both.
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
    : RecordForm(ctx, mode, QStringLiteral("Account Codes"), kFields, {}, parent),
      table_(ctx.session.tables(), QStringLiteral("account")) {
    QStringList shown;
    for (const AccountType& type : accountTypes())
        shown << type.description;
    setChoices("actype", shown);
    for (const char* column : {"code", "name"})
        setCheck(column, [this, column] { return enter(column, text(column)); });
    setCheck("actype", [this] {
        const QString problem = enter("actype", selectedType());
        // An empty type has become "IN": the list shows it.
        setChoice("actype", typeIndex(row_.actype));
        return problem;
    });
    // Comes last: showing a row selects the type by its index in the choices filled above.
    start(record);
}

QString AccountForm::selectedType() const {
    const int index = choice("actype");
    const std::vector<AccountType>& types = accountTypes();
    return index >= 0 && index < static_cast<int>(types.size())
               ? types[static_cast<std::size_t>(index)].code
               : QString();
}

QString AccountForm::enter(const char* column, const QString& text) {
    return enterAccountField(context().session.db(), mode(), row_, QLatin1String(column), text);
}

void AccountForm::showRow() {
    setText("code", row_.code);
    setText("name", row_.name);
    setChoice("actype", typeIndex(row_.actype));
    setChecked("incexp", row_.incexp);
    setChecked("retaindet", row_.retaindet);
}

void AccountForm::clearForNew() {
    row_ = AccountRow();
    showRow();
}

void AccountForm::showRecord(qint64 record) {
    // A record that can't be loaded shows as a blank row.
    row_ = AccountStore(context().session.db()).load(record).value_or(AccountRow());
    showRow();
}

qint64 AccountForm::store() {
    row_.incexp = checked("incexp");
    row_.retaindet = checked("retaindet");
    try {
        return AccountStore(context().session.db()).save(mode(), row_);
    } catch (const DuplicateCode& refused) {
        // The code field is marked, then the exception goes on so that the caller still sees the
        // save fail.
        marker().set(widget("code"), QString::fromUtf8(refused.what()));
        throw;
    }
}
