/*
 * Edits an adjustment type's code and name through RecordForm. Both fields share one check, which
 * passes the typed text and the column name to enterAdjustmentTypeField() to be judged and put
 * into row_. Showing a record or starting a new one replaces row_ as a whole and then redraws both
 * fields from it.
 */
#include "masters/ui/AdjustmentTypeForm.h"

#include "data/Session.h"
#include "masters/AccountStore.h"
#include "ui/AppContext.h"

namespace {

const FieldDef kFields[] = {
    {.name = "code", .label = "&Code:", .width = 10, .upperCase = true},
    {.name = "name", .label = "&Name:", .width = 30},
};

}  // namespace

AdjustmentTypeForm::AdjustmentTypeForm(AppContext& ctx, EditMode mode, qint64 record,
                                       QWidget* parent)
    : RecordForm(ctx, mode, QStringLiteral("Adjustment Types"), kFields, {}, parent),
      table_(ctx.session.tables(), QStringLiteral("adjtype")) {
    for (const char* column : {"code", "name"})
        setCheck(column, [this, column] { return enter(column); });
    start(record);
}

QString AdjustmentTypeForm::enter(const char* column) {
    return enterAdjustmentTypeField(context().session.db(), mode(), row_, QLatin1String(column),
                                    text(column));
}

void AdjustmentTypeForm::showRow() {
    setText("code", row_.code);
    setText("name", row_.name);
}

void AdjustmentTypeForm::clearForNew() {
    row_ = AdjustmentTypeRow();
    showRow();
}

void AdjustmentTypeForm::showRecord(qint64 record) {
    row_ = AdjustmentTypeStore(context().session.db()).load(record).value_or(AdjustmentTypeRow());
    showRow();
}

qint64 AdjustmentTypeForm::store() {
    // The row takes the form's current record just before saving, so the store is given the record
    // the form stands on.
    row_.record = current();
    return AdjustmentTypeStore(context().session.db()).save(mode(), row_);
}
