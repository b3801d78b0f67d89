/*
 * Turns a module code into an edit mode, runs the entry form modally in that mode and hands back
 * what it last saved. A code that is none of the kind's add, change or display modules gives an
 * error message and 0, and no form is opened.
 */
#include "debtors/ui/DocumentEntry.h"

#include "debtors/ui/DocumentEntryForm.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"

#include <optional>

namespace {

// Codes are compared within the given kind only, so another kind's add code is not accepted.
std::optional<EditMode> modeOf(DocumentKind kind, qint64 module) {
    const DocumentModules& m = kindInfo(kind).modules;
    if (module == m.add)
        return EditMode::Add;
    if (module == m.change)
        return EditMode::Change;
    if (module == m.display)
        return EditMode::Display;
    return std::nullopt;
}

}  // namespace

qint64 runDocumentEntry(AppContext& ctx, DocumentKind kind, qint64 module, qint64 record,
                        const std::vector<qint64>& browserRecords, QWidget* parent) {
    const std::optional<EditMode> mode = modeOf(kind, module);
    if (!mode) {
        ctx.messages.error(QStringLiteral("Module %1 does not open the %2 entry form")
                               .arg(module)
                               .arg(QString::fromLatin1(kindInfo(kind).captionWord)));
        return 0;
    }
    DocumentEntryForm form(ctx, kind, *mode, record, parent);
    form.setNavigation(browserRecords);
    form.exec();
    // Read after exec returns, while the form on the stack still exists.
    return form.lastSaved();
}
