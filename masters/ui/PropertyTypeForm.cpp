/*
 * Supplies the property type parts of a record form: one name field, its check, and loading and
 * saving through property_types. The check and store() both pass self(), so they agree on which
 * record the name belongs to.
 */
#include "masters/ui/PropertyTypeForm.h"

#include "data/DbError.h"
#include "data/Session.h"
#include "masters/PropertyTypes.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"

#include <QEvent>

namespace {

const FieldDef kFields[] = {
    {.name = "name", .label = "&Name:", .width = 30},
};

}  // namespace

PropertyTypeForm::PropertyTypeForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent)
    : RecordForm(ctx, mode, QStringLiteral("Property Types"), kFields, {}, parent),
      typeTable_(ctx.session.tables(), QStringLiteral("proptype")) {
    setCheck("name", [this] {
        return property_types::nameProblem(context().session.db(), text("name"), self());
    });
    // Comes last, once the check and typeTable_ are in place. In the base constructor, virtual
    // calls would not yet reach this class's overrides.
    start(record);
}

// A type being added has no record yet, so nothing is returned.
std::optional<qint64> PropertyTypeForm::self() const {
    if (mode() == EditMode::Add)
        return std::nullopt;
    return current();
}

// Entering the name drops its old mark; leaving it checks it again.
bool PropertyTypeForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == widget("name"))
        marker().clear(widget("name"));
    return RecordForm::eventFilter(watched, event);
}

void PropertyTypeForm::clearForNew() {
    setText("name", QString());
}

void PropertyTypeForm::showRecord(qint64 record) {
    setText("name", property_types::nameOf(context().session.db(), record));
}

qint64 PropertyTypeForm::store() {
    QString problem;
    const std::optional<qint64> saved =
        property_types::save(context().session.db(), self(), text("name"), problem);
    // save() reports failure by an empty result and a text; throwing turns that into an error, so
    // a returned record always means a saved type.
    if (!saved)
        throw DbError(problem);
    return *saved;
}
