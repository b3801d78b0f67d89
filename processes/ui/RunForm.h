#pragma once

#include "processes/RunFeedback.h"
#include "ui/FieldForm.h"

#include <QElapsedTimer>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;

// The frame every periodic run's form shares: its criteria fields, a note on
// what the run does, the YES confirmation that opens the start button, a
// status panel and a progress bar, and a run that keeps the window painting
// while the form is disabled.
class RunForm : public FieldForm {
    Q_OBJECT
  public:
    RunForm(AppContext& ctx, std::span<const FieldDef> fields, QWidget* parent = nullptr);

    QPushButton* startButton() const { return saveButton(); }
    QLabel* statusPanel() const { return status_; }
    QProgressBar* progressBar() const { return progress_; }
    // Nothing when the form confirms its runs otherwise.
    QLineEdit* confirmField() const { return confirm_; }
    bool confirmed() const;

  protected:
    void setNote(const QStringList& lines);
    // A group's title on a line of its own above the field that opens the group.
    void addHeading(const char* firstField, const QString& title);
    // A further condition for starting, besides the confirmation and the marks.
    void setStartCondition(std::function<bool()> condition);
    void updateStart();
    // Adds "&Backup", which opens the backup window and returns to the confirmation.
    QPushButton* addBackupButton();

    // The feedback to hand to a run: the status panel, the progress bar and
    // the main window's progress, painted as they change.
    RunFeedback feedback();
    // What a status text does on this form; by default it fills the status panel.
    virtual void showStatus(const QString& text);
    // Runs the work with the form disabled and the hourglass showing; an error
    // is reported once the form is usable again. True when the work finished.
    bool runWork(const std::function<void()>& work);
    // "Waiting To Process", an empty progress bar and an empty confirmation.
    void resetStatus();
    void paintNow(bool force);

  private:
    void setBusy(bool busy);
    void openBackup();

    QLineEdit* confirm_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::function<bool()> startCondition_;
    bool running_ = false;
    QElapsedTimer lastPaint_;
};
