/*
 * Runs a backup or a restore of the data files from one form, whose fields and texts depend on
 * direction_. start() checks the file name, settles whether the archive may be used, then goes
 * through begin(), runArchive() and finish(). The work runs inside that call, and addLine()
 * processes events in between to keep the log painted. running_ therefore guards the methods that
 * such events could enter. Start is enabled from the file field's mark, the confirmation field and
 * running_ together.
 */
#include "shell/ui/BackupDialog.h"

#include "data/Refusal.h"
#include "data/Session.h"
#include "shell/Backup.h"
#include "ui/AppContext.h"
#include "ui/ConfirmField.h"
#include "ui/FieldMarker.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kBackupText = QStringLiteral(
    "This module backs up your data files to the destination file of your choice. To ensure "
    "currency of data, it is recommended that daily backups be carried out on alternate "
    "sets of removable media.");
const QString kRestoreText = QStringLiteral(
    "This module restores your data from the source file of your choice. Do not use this module "
    "unless you are sure that you really want to replace your existing data files. You may "
    "perform the restore process if your files are damaged, for example.");

// The names given here are the keys by which the dialog later looks up its widgets, so a renamed
// field must be renamed there too. Only a restore gets "confirm"; this is why confirmField() can
// return null.
std::vector<FieldDef> fieldsFor(backup::Direction direction) {
    const bool restore = direction == backup::Direction::Restore;
    std::vector<FieldDef> fields = {
        {.name = "file", .label = restore ? "&Restore File Name:" : "&Backup File Name:"},
        {.name = "choose", .label = "...", .kind = FieldKind::Button, .sameRow = true},
    };
    if (restore) {
        fields.push_back({.name = "confirm",
                          .label = "Type &YES To Start The Restore Process:",
                          .kind = FieldKind::Confirm});
    }
    fields.push_back({.name = "explanation", .label = "", .kind = FieldKind::Note});
    fields.push_back({.name = "log", .label = "", .kind = FieldKind::Note});
    fields.push_back({.name = "warning", .label = "", .kind = FieldKind::Label});
    return fields;
}

}  // namespace

BackupDialog::BackupDialog(AppContext& ctx, backup::Direction direction, QWidget* parent)
    : FieldForm(ctx, fieldsFor(direction), {}, parent), direction_(direction) {
    setWindowTitle(isRestore() ? QStringLiteral("Restore Data Files")
                               : QStringLiteral("Backup Data Files"));
    startButton()->setText(QStringLiteral("&Start"));
    startButton()->setIcon({});
    cancelButton()->setIcon({});
    OverwriteLineEdit* file = fileField();
    file->setText(backup::kDefaultArchiveName);
    file->setMinimumWidth(file->fontMetrics().averageCharWidth() * 40);
    auto* choose = widgetAs<QPushButton>("choose");
    // Without a focus policy the button does not take the keyboard focus from the file field when
    // clicked, so chooseFile() runs the name check itself.
    choose->setFocusPolicy(Qt::NoFocus);
    connect(choose, &QPushButton::clicked, this, &BackupDialog::chooseFile);
    if (ConfirmField* confirm = confirmField())
        connect(confirm, &QLineEdit::textChanged, this, &BackupDialog::updateStart);
    setText("explanation", isRestore() ? kRestoreText : kBackupText);
    log()->setMinimumHeight(log()->fontMetrics().lineSpacing() * 8);
    warningLine()->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    warningLine()->hide();
    // Marking or clearing the file field changes the count of marks, which is how leaveFileName()
    // reaches updateStart() without calling it.
    connect(&marker(), &FieldMarker::countChanged, this, &BackupDialog::updateStart);
    setLeave("file", [this] { leaveFileName(); });
    updateStart();
    moveFocus(file);
}

OverwriteLineEdit* BackupDialog::fileField() const {
    return widgetAs<OverwriteLineEdit>("file");
}

// Null for a backup, so callers must test the result before using it.
ConfirmField* BackupDialog::confirmField() const {
    return isRestore() ? widgetAs<ConfirmField>("confirm") : nullptr;
}

QPlainTextEdit* BackupDialog::log() const {
    return widgetAs<QPlainTextEdit>("log");
}

QLabel* BackupDialog::warningLine() const {
    return widgetAs<QLabel>("warning");
}

QString BackupDialog::word() const {
    return isRestore() ? QStringLiteral("Restore") : QStringLiteral("Backup");
}

QString BackupDialog::fileNameMark() const {
    return marker().reason(fileField());
}

QString BackupDialog::now() const {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

void BackupDialog::addLine(const QString& line) {
    log()->appendPlainText(line);
    // The work blocks the event loop, so without this the new line would not be painted until the
    // end. User input is held back so that clicks and keys are not handled in the middle of a run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BackupDialog::chooseFile() {
    const QString dir = context().session.state().dataDirectory;
    const QString filter = QStringLiteral("Compressed files (*.ZIP *.zip)");
    // The overwrite question is turned off in the save dialog because confirmArchive() asks it
    // when the run starts; otherwise the user would be asked twice.
    const QString start = backup::archivePath(text("file"), dir);
    const QString chosen =
        isRestore()
            ? QFileDialog::getOpenFileName(this, QStringLiteral("ZIP Files Available"), start,
                                           filter)
            : QFileDialog::getSaveFileName(this, QStringLiteral("ZIP Files Available"), start,
                                           filter, nullptr, QFileDialog::DontConfirmOverwrite);
    // A file dialog may change the working directory, so it is set to the data directory before
    // the test for a cancelled choice, which covers both outcomes.
    QDir::setCurrent(dir);
    if (chosen.isEmpty())
        return;
    setText("file", backup::zipNameOfChoice(chosen));
    leaveFileName();
}

// Turns the check's result into one of three states. A warning marks the field, shows a message
// and brings the focus back; an invalid name without a warning is only marked with its hint; a
// valid one loses its mark and is replaced by the checked form of the name. During a run nothing
// happens, since disabling the field can itself make it lose the focus.
void BackupDialog::leaveFileName() {
    if (running_)
        return;
    const backup::FileNameCheck check =
        backup::checkFileName(text("file"), context().session.state().dataDirectory, direction_);
    if (!check.warning.isEmpty()) {
        marker().mark(fileField(), check.warning);
        context().messages.warning(check.warning);
        moveFocus(fileField());
        return;
    }
    if (!check.valid) {
        marker().mark(fileField(), check.hint);
        return;
    }
    marker().clear(fileField());
    fileField()->setText(check.name);
}

void BackupDialog::updateStart() {
    const bool nameValid = !marker().isMarked(fileField());
    const ConfirmField* confirm = confirmField();
    // A backup has no confirmation field, so the last condition holds by itself. In a restore, a
    // good name with an unconfirmed field gives true, true, false, and Start stays off.
    startButton()->setEnabled(!running_ && nameValid && (!confirm || confirm->confirmed()));
}

void BackupDialog::stop() {
    if (ConfirmField* confirm = confirmField())
        confirm->clear();
    moveFocus(fileField());
}

// Returns whether the run may go on. A restore needs an existing file; a backup proceeds without a
// question when there is none, and otherwise depends on the answer.
bool BackupDialog::confirmArchive(const QString& path) {
    const bool exists = QFileInfo(path).isFile();
    if (isRestore()) {
        if (!exists)
            context().messages.warning(QStringLiteral("File not found"));
        return exists;
    }
    return !exists || context().messages.confirm(backup::overwriteQuestion(text("file")));
}

void BackupDialog::start() {
    if (running_ || !startButton()->isEnabled())
        return;
    // Start can be triggered without the file field being left first, so the name is checked
    // again. The path is built only afterwards because the check may rewrite the text.
    leaveFileName();
    if (marker().isMarked(fileField()))
        return;
    const QString path = backup::archivePath(text("file"), context().session.state().dataDirectory);
    if (!confirmArchive(path)) {
        stop();
        return;
    }
    begin();
    // Both handlers swallow the exception, so finish() is reached after a failure as well and the
    // form becomes usable again.
    try {
        const int files = runArchive(path);
        if (context().setStatusText)
            context().setStatusText(word() + QStringLiteral(" Completed"));
        addLine(QString::number(files) + QStringLiteral(" Files Processed."));
        addLine(word() + QStringLiteral(" Completed At ") + now());
        context().messages.information(word() + QStringLiteral(" of ") + QString::number(files) +
                                       QStringLiteral(" data files completed"));
    } catch (const std::exception& e) {
        addLine(QString::fromUtf8(e.what()));
        context().messages.error(QString::fromUtf8(e.what()));
    } catch (...) {
        context().messages.error(word() + QStringLiteral(" failed"));
    }
    finish();
}

void BackupDialog::reject() {
    if (!running_)
        FieldForm::reject();
}

void BackupDialog::begin() {
    // Must be set before the first addLine(), which processes events.
    running_ = true;
    log()->clear();
    addLine(word() + QStringLiteral(" Started At ") + now());
    setInputsEnabled(false);
    startButton()->setEnabled(false);
    cancelButton()->setEnabled(false);
    if (context().setStatusText) {
        context().setStatusText(
            (isRestore() ? QStringLiteral("Restoring") : QStringLiteral("Backing Up")) +
            QStringLiteral(" Data Files"));
    }
    warningLine()->setText(QStringLiteral("* WARNING * Do not interrupt the ") + word().toLower() +
                           QStringLiteral(" process!"));
    warningLine()->show();
}

void BackupDialog::setInputsEnabled(bool on) {
    for (const char* name : {"file", "choose"})
        widget(name)->setEnabled(on);
    if (ConfirmField* confirm = confirmField())
        confirm->setEnabled(on);
}

int BackupDialog::runArchive(const QString& path) {
    Hourglass busy;
    Session& session = context().session;
    const QString dir = session.state().dataDirectory;
    session.tables().openOrCloseTables(QStringLiteral("all"), false);
    const auto progress = context().showProgress;
    // Sets the progress to 0 for the named file and logs its path in capitals: "users.dat" in
    // "/data" becomes "Processing /DATA/USERS.DAT ...".
    backup::Progress report{[this, dir, progress](const QString& name) {
                                if (progress)
                                    progress(0);
                                addLine(QStringLiteral("Processing ") +
                                        QDir(dir).filePath(name).toUpper() +
                                        QStringLiteral(" ..."));
                            },
                            progress, [this](const QString& text) { addLine(text); }};
    if (isRestore()) {
        int files = 0;
        // The first attempt runs without consent to foreign access levels. Only a refusal for that
        // reason leads to the question, and a yes repeats the restore with the consent flag. A no,
        // or another refusal, is rethrown for start() to report.
        try {
            files = backup::restoreBackup(session, path, report);
        } catch (const Refusal& e) {
            if (e.reason() != Refusal::Reason::ForeignAccessLevels ||
                !context().messages.confirm(e.message() +
                                            QStringLiteral("\n\nRestore it and trust its users "
                                                           "and access levels?"))) {
                throw;
            }
            files = backup::restoreBackup(session, path, report, {true});
        }
        // Reached only after a successful restore; a later failed run does not reset it.
        restored_ = true;
        return files;
    }
    if (QFileInfo::exists(path))
        addLine(QStringLiteral("Deleting Backup File ..."));
    return backup::writeBackup(session.db(), dir, path, report);
}

// Undoes begin(). running_ must be false before updateStart(), or Start would stay disabled. The
// confirmation is emptied first, so another restore has to be confirmed anew.
void BackupDialog::finish() {
    if (context().showProgress)
        context().showProgress(-1);
    if (context().refreshUserStatus) {
        context().refreshUserStatus();
    } else if (context().setStatusText) {
        context().setStatusText(QStringLiteral("Ready"));
    }
    running_ = false;
    setInputsEnabled(true);
    if (ConfirmField* confirm = confirmField())
        confirm->clear();
    updateStart();
    cancelButton()->setText(QStringLiteral("Close"));
    cancelButton()->setEnabled(true);
    warningLine()->hide();
    // Comes after the button is enabled again, as a disabled widget cannot take the focus.
    moveFocus(cancelButton());
}
