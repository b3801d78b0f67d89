#pragma once

#include <QDialog>

struct AppContext;
class DateField;
class FieldMarker;
class QPushButton;

// Chooses the date the program treats as today for the rest of the run.
// At start-up it asks the operator to select it; later it changes it.
class ProgramDateDialog : public QDialog {
    Q_OBJECT
  public:
    ProgramDateDialog(AppContext& ctx, bool atStartup, QWidget* parent = nullptr);

    DateField* newDateField() const { return newDate_; }
    QPushButton* confirmButton() const { return confirm_; }

  private:
    void checkNewDate(bool leaving);
    void confirm();

    AppContext& ctx_;
    DateField* current_ = nullptr;
    DateField* newDate_ = nullptr;
    QPushButton* confirm_ = nullptr;
    FieldMarker* marker_ = nullptr;
};
