#pragma once

#include "shell/BackupFileName.h"

#include <QDialog>

struct AppContext;
class ConfirmField;
class FieldMarker;
class OverwriteLineEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// Writes the data files into a ZIP archive, or replaces them by those of one.
class BackupDialog : public QDialog {
    Q_OBJECT
  public:
    BackupDialog(AppContext& ctx, backup::Direction direction, QWidget* parent = nullptr);

    OverwriteLineEdit* fileField() const { return file_; }
    ConfirmField* confirmField() const { return confirm_; }  // restore only
    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPlainTextEdit* log() const { return log_; }
    QLabel* warningLine() const { return warning_; }
    // The file name's mark, empty when the name is valid.
    QString fileNameMark() const;
    // True once a restore replaced the data files.
    bool restored() const { return restored_; }

    void leaveFileName();
    void start();

  protected:
    // The run cannot be interrupted half-way.
    void reject() override;

  private:
    bool isRestore() const { return direction_ == backup::Direction::Restore; }
    QString word() const;
    void chooseFile();
    void updateStart();
    void stop();
    bool confirmArchive(const QString& path);
    int run(const QString& path);
    void begin();
    void finish();
    void addLine(const QString& line);
    QString now() const;

    AppContext& ctx_;
    backup::Direction direction_;
    OverwriteLineEdit* file_ = nullptr;
    QToolButton* choose_ = nullptr;
    ConfirmField* confirm_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QLabel* warning_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    FieldMarker* marker_ = nullptr;
    bool running_ = false;
    bool restored_ = false;
};
