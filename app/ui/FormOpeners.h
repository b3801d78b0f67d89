#pragma once

#include <QtGlobal>

struct AppContext;
struct Command;
class QWidget;

// The windows each subsystem opens. A command's checks (control account,
// module access) have passed before these run. Each returns false for a
// command or code that is not its own, so the main window asks them in turn.
bool openMasterCommand(AppContext& ctx, const Command& command, QWidget* parent);
bool openDocumentCommand(AppContext& ctx, const Command& command, QWidget* parent);
bool openProcessCommand(AppContext& ctx, const Command& command, QWidget* parent);
bool openPropertyCommand(AppContext& ctx, const Command& command, QWidget* parent);
bool openReportCommand(AppContext& ctx, const Command& command, QWidget* parent);

bool openMasterLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent);
bool openDocumentLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent);
bool openProcessLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent);
bool openPropertyLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent);
bool openShellLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent);
bool openReportLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent);

bool openCommandForm(AppContext& ctx, const Command& command, QWidget* parent);
bool openLinkedForm(AppContext& ctx, qint64 module, qint64 record, QWidget* parent);
