#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "data/ModuleCodes.h"
#include "masters/ui/PropertySearchForm.h"
#include "ui/AppContext.h"

bool openPropertyCommand(AppContext&, const Command&, QWidget*) {
    return false;
}

bool openPropertyLinked(AppContext& ctx, qint64 module, qint64, QWidget* parent) {
    if (module != module::kSearchProperties)
        return false;
    PropertySearchForm form(ctx, parent);
    form.exec();
    return true;
}
