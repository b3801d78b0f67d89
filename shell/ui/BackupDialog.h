#pragma once

#include "shell/BackupFileName.h"
#include "ui/FieldForm.h"

class ConfirmField;
class OverwriteLineEdit;
class QLabel;
class QPlainTextEdit;

// Writes the data files into a ZIP archive, or replaces them by those of one.
class BackupDialog : public FieldForm {
    Q_OBJECT
  public:
    BackupDialog(AppContext& ctx, backup::Direction direction, QWidget* parent = nullptr);

    OverwriteLineEdit* fileField() const;
    ConfirmField* confirmField() const;  // restore only
    QPushButton* startButton() const { return saveButton(); }
    QPlainTextEdit* log() const;
    QLabel* warningLine() const;
    // The file name's mark, empty when the name is valid.
    QString fileNameMark() const;
    // True once a restore replaced the data files.
    bool restored() const { return restored_; }

    void leaveFileName();
    void start();

  protected:
    // The run cannot be interrupted half-way.
    void reject() override;
    void save() override { start(); }

  private:
    bool isRestore() const { return direction_ == backup::Direction::Restore; }
    QString word() const;
    void chooseFile();
    void updateStart();
    void stop();
    bool confirmArchive(const QString& path);
    int runArchive(const QString& path);
    void begin();
    void finish();
    void setInputsEnabled(bool on);
    void addLine(const QString& line);
    QString now() const;

    backup::Direction direction_;
    bool running_ = false;
    bool restored_ = false;
};
