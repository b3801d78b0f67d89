#include "masters/ui/AdjustmentTypeForm.h"

#include "masters/AccountStore.h"

namespace {

const FieldDef kFields[] = {
    {.name = "code", .label = "&Code:", .width = 10, .upperCase = true},
    {.name = "name", .label = "&Name:", .width = 30},
};

MasterRules<AdjustmentTypeRow> rules() {
    return {{QStringLiteral("adjtype")},
            {{"code", &AdjustmentTypeRow::code}, {"name", &AdjustmentTypeRow::name}},
            {},
            [](Database& db, qint64 record) { return AdjustmentTypeStore(db).load(record); },
            [](Database& db, EditMode mode, AdjustmentTypeRow& row) {
                return AdjustmentTypeStore(db).save(mode, row);
            },
            enterAdjustmentTypeField};
}

}  // namespace

AdjustmentTypeForm::AdjustmentTypeForm(AppContext& ctx, EditMode mode, qint64 record,
                                       QWidget* parent)
    : MasterRecordForm(ctx, mode, QStringLiteral("Adjustment Types"), kFields, rules(), parent) {
    start(record);
}
