/*
 * Passes a command or module code along the subsystems' openers until one takes it. The chains
 * stop at the first true, so openers after that one are not asked, and a final false means that
 * nobody took the request. The opener for linked backups is defined here as well.
 */
#include "app/ui/FormOpeners.h"

#include "data/ModuleCodes.h"
#include "shell/ui/BackupDialog.h"

bool openCommandForm(AppContext& ctx, const Command& command, QWidget* parent) {
    return openMasterCommand(ctx, command, parent) || openDocumentCommand(ctx, command, parent) ||
           openProcessCommand(ctx, command, parent) || openPropertyCommand(ctx, command, parent) ||
           openReportCommand(ctx, command, parent);
}

bool openLinkedForm(AppContext& ctx, qint64 module, qint64 record, QWidget* parent) {
    return openMasterLinked(ctx, module, record, parent) ||
           openDocumentLinked(ctx, module, record, parent) ||
           openProcessLinked(ctx, module, record, parent) ||
           openPropertyLinked(ctx, module, record, parent) ||
           openShellLinked(ctx, module, record, parent) ||
           openReportLinked(ctx, module, record, parent);
}

// The runs offer a backup before they change the books.
bool openShellLinked(AppContext& ctx, qint64 module, qint64, QWidget* parent) {
    if (module != module::kBackupDataFiles)
        return false;
    BackupDialog dialog(ctx, backup::Direction::Backup, parent);
    dialog.exec();
    // True says that the code was recognised, not that a backup was made.
    return true;
}
