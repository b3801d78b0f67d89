#include "shell/ui/BackupDialog.h"

#include "data/Refusal.h"
#include "data/Session.h"
#include "shell/Backup.h"
#include "ui/AppContext.h"
#include "ui/ConfirmField.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/FieldMarker.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kBackupText = QStringLiteral(
    "This module backs up your data files to the destination file of your choice. To ensure "
    "currency of data, it is recommended that daily backups be carried out on alternate "
    "sets of removable media.");
const QString kRestoreText = QStringLiteral(
    "This module restores your data from the source file of your choice. Do not use this module "
    "unless you are sure that you really want to replace your existing data files. You may "
    "perform the restore process if your files are damaged, for example.");

QPlainTextEdit* readOnlyText(QWidget* parent, int lines) {
    auto* text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    text->setMinimumHeight(text->fontMetrics().lineSpacing() * lines);
    text->setFocusPolicy(Qt::NoFocus);
    return text;
}

}  // namespace

BackupDialog::BackupDialog(AppContext& ctx, backup::Direction direction, QWidget* parent)
    : QDialog(parent), ctx_(ctx), direction_(direction) {
    setWindowTitle(isRestore() ? QStringLiteral("Restore Data Files")
                               : QStringLiteral("Backup Data Files"));
    marker_ = new FieldMarker(this);
    auto* grid = new QGridLayout;

    file_ = new OverwriteLineEdit(this);
    file_->setText(backup::kDefaultArchiveName);
    file_->setMinimumWidth(file_->fontMetrics().averageCharWidth() * 40);
    choose_ = new QToolButton(this);
    choose_->setText(QStringLiteral("..."));
    choose_->setFocusPolicy(Qt::NoFocus);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(choose_);
    auto* fileLabel = new QLabel(
        isRestore() ? QStringLiteral("&Restore File Name:") : QStringLiteral("&Backup File Name:"),
        this);
    fileLabel->setBuddy(file_);
    grid->addWidget(fileLabel, 0, 0);
    grid->addLayout(fileRow, 0, 1);

    if (isRestore()) {
        confirm_ = new ConfirmField(this);
        confirm_->setMaxLength(3);
        auto* confirmLabel =
            new QLabel(QStringLiteral("Type &YES To Start The Restore Process:"), this);
        confirmLabel->setBuddy(confirm_);
        grid->addWidget(confirmLabel, 1, 0);
        grid->addWidget(confirm_, 1, 1);
        connect(confirm_, &QLineEdit::textChanged, this, &BackupDialog::updateStart);
    }

    auto* explanation = readOnlyText(this, 4);
    explanation->setPlainText(isRestore() ? kRestoreText : kBackupText);
    log_ = readOnlyText(this, 8);
    warning_ = new QLabel(this);
    warning_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    warning_->hide();

    start_ = new QPushButton(QStringLiteral("&Start"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(explanation);
    layout->addWidget(log_, 1);
    layout->addWidget(warning_);
    layout->addLayout(buttons);

    connect(choose_, &QToolButton::clicked, this, &BackupDialog::chooseFile);
    connect(start_, &QPushButton::clicked, this, &BackupDialog::start);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(marker_, &FieldMarker::countChanged, this, &BackupDialog::updateStart);
    onLeave(file_, [this] { leaveFileName(); });
    installEnterNavigation(this);
    updateStart();
    file_->setFocus();
}

QString BackupDialog::word() const {
    return isRestore() ? QStringLiteral("Restore") : QStringLiteral("Backup");
}

QString BackupDialog::fileNameMark() const {
    return marker_->reason(file_);
}

QString BackupDialog::now() const {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

void BackupDialog::addLine(const QString& line) {
    log_->appendPlainText(line);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BackupDialog::chooseFile() {
    const QString dir = ctx_.session.state().dataDirectory;
    const QString filter = QStringLiteral("Compressed files (*.ZIP *.zip)");
    const QString start = backup::archivePath(file_->text(), dir);
    const QString chosen =
        isRestore()
            ? QFileDialog::getOpenFileName(this, QStringLiteral("ZIP Files Available"), start,
                                           filter)
            : QFileDialog::getSaveFileName(this, QStringLiteral("ZIP Files Available"), start,
                                           filter, nullptr, QFileDialog::DontConfirmOverwrite);
    QDir::setCurrent(dir);
    if (chosen.isEmpty())
        return;
    file_->setText(backup::zipNameOfChoice(chosen));
    leaveFileName();
}

void BackupDialog::leaveFileName() {
    if (running_)
        return;
    const backup::FileNameCheck check =
        backup::checkFileName(file_->text(), ctx_.session.state().dataDirectory, direction_);
    if (!check.warning.isEmpty()) {
        marker_->mark(file_, check.warning);
        ctx_.messages.warning(check.warning);
        file_->setFocus();
        return;
    }
    if (!check.valid) {
        marker_->mark(file_, check.hint);
        return;
    }
    marker_->clear(file_);
    file_->setText(check.name);
}

void BackupDialog::updateStart() {
    const bool nameValid = !marker_->isMarked(file_);
    start_->setEnabled(!running_ && nameValid && (!confirm_ || confirm_->confirmed()));
}

void BackupDialog::stop() {
    if (confirm_)
        confirm_->clear();
    file_->setFocus();
}

bool BackupDialog::confirmArchive(const QString& path) {
    const bool exists = QFileInfo(path).isFile();
    if (isRestore()) {
        if (!exists)
            ctx_.messages.warning(QStringLiteral("File not found"));
        return exists;
    }
    return !exists || ctx_.messages.confirm(backup::overwriteQuestion(file_->text()));
}

void BackupDialog::start() {
    if (running_ || !start_->isEnabled())
        return;
    leaveFileName();
    if (marker_->isMarked(file_))
        return;
    const QString path = backup::archivePath(file_->text(), ctx_.session.state().dataDirectory);
    if (!confirmArchive(path)) {
        stop();
        return;
    }
    begin();
    try {
        const int files = run(path);
        if (ctx_.setStatusText)
            ctx_.setStatusText(word() + QStringLiteral(" Completed"));
        addLine(QString::number(files) + QStringLiteral(" Files Processed."));
        addLine(word() + QStringLiteral(" Completed At ") + now());
        ctx_.messages.information(word() + QStringLiteral(" of ") + QString::number(files) +
                                  QStringLiteral(" data files completed"));
    } catch (const std::exception& e) {
        addLine(QString::fromUtf8(e.what()));
        ctx_.messages.error(QString::fromUtf8(e.what()));
    } catch (...) {
        ctx_.messages.error(word() + QStringLiteral(" failed"));
    }
    finish();
}

void BackupDialog::reject() {
    if (!running_)
        QDialog::reject();
}

void BackupDialog::begin() {
    running_ = true;
    log_->clear();
    addLine(word() + QStringLiteral(" Started At ") + now());
    file_->setEnabled(false);
    choose_->setEnabled(false);
    if (confirm_)
        confirm_->setEnabled(false);
    start_->setEnabled(false);
    cancel_->setEnabled(false);
    if (ctx_.setStatusText) {
        ctx_.setStatusText(
            (isRestore() ? QStringLiteral("Restoring") : QStringLiteral("Backing Up")) +
            QStringLiteral(" Data Files"));
    }
    warning_->setText(QStringLiteral("* WARNING * Do not interrupt the ") + word().toLower() +
                      QStringLiteral(" process!"));
    warning_->show();
}

int BackupDialog::run(const QString& path) {
    Hourglass busy;
    Session& session = ctx_.session;
    const QString dir = session.state().dataDirectory;
    session.tables().openOrCloseTables(QStringLiteral("all"), false);
    const auto progress = ctx_.showProgress;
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
        try {
            files = backup::restoreBackup(session, path, report);
        } catch (const Refusal& e) {
            if (e.reason() != Refusal::Reason::ForeignAccessLevels ||
                !ctx_.messages.confirm(e.message() +
                                       QStringLiteral("\n\nRestore it and trust its users and "
                                                      "access levels?"))) {
                throw;
            }
            files = backup::restoreBackup(session, path, report, {true});
        }
        restored_ = true;
        return files;
    }
    if (QFileInfo::exists(path))
        addLine(QStringLiteral("Deleting Backup File ..."));
    return backup::writeBackup(session.db(), dir, path, report);
}

void BackupDialog::finish() {
    if (ctx_.showProgress)
        ctx_.showProgress(-1);
    if (ctx_.refreshUserStatus) {
        ctx_.refreshUserStatus();
    } else if (ctx_.setStatusText) {
        ctx_.setStatusText(QStringLiteral("Ready"));
    }
    running_ = false;
    file_->setEnabled(true);
    choose_->setEnabled(true);
    if (confirm_) {
        confirm_->setEnabled(true);
        confirm_->clear();
    }
    updateStart();
    cancel_->setText(QStringLiteral("Close"));
    cancel_->setEnabled(true);
    warning_->hide();
    cancel_->setFocus();
}
