/*
 * Opens the property search, property and property type forms for a module code. propertyFormMode
 * reduces the code to an edit mode, the same for properties and property types, and
 * openPropertyLinked then goes back to the code to choose the form. The return value says whether
 * the code was recognised, not whether anything was saved.
 */
#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "masters/CodeBrowser.h"
#include "masters/ui/PropertyForm.h"
#include "masters/ui/PropertySearchForm.h"
#include "masters/ui/PropertyTypeForm.h"
#include "ui/AppContext.h"

namespace {

std::optional<EditMode> propertyFormMode(qint64 module) {
    switch (module) {
        case module::kAddProperties:
        case module::kAddPropertyTypes:
            return EditMode::Add;
        case module::kChangeProperties:
        case module::kChangePropertyTypes:
            return EditMode::Change;
        case module::kDisplayProperties:
            return EditMode::Display;
        default:
            return std::nullopt;
    }
}

// Display mode moves along the properties in the order the browser lists them.
std::vector<qint64> listedProperties(AppContext& ctx) {
    std::vector<qint64> records;
    for (const BrowserRow& row : browserRows(ctx.session.db(), MasterTable::Properties))
        records.push_back(row.record);
    return records;
}

}  // namespace

bool openPropertyCommand(AppContext&, const Command&, QWidget*) {
    return false;
}

bool openPropertyLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent) {
    if (module == module::kSearchProperties) {
        PropertySearchForm form(ctx, parent);
        form.exec();
        return true;
    }
    const std::optional<EditMode> mode = propertyFormMode(module);
    if (!mode)
        return false;
    // Change and Display need an existing record. Without one, say record 0, no form opens, yet
    // the answer is true because the module code is one handled here.
    if (*mode != EditMode::Add && record <= 0)
        return true;
    if (module == module::kAddPropertyTypes || module == module::kChangePropertyTypes) {
        PropertyTypeForm form(ctx, *mode, record, parent);
        form.exec();
        return true;
    }
    PropertyForm form(ctx, *mode, record, parent);
    // The list must be in place before exec() blocks, and it is read from the database only for
    // Display, the one mode that uses it.
    if (*mode == EditMode::Display)
        form.setNavigation(listedProperties(ctx));
    form.exec();
    return true;
}
