/*
 * Declares a form that holds no copies of its field values: accessors look the widgets up by name,
 * and only the row as loaded is kept.
 */
#pragma once

#include "data/Preferences.h"
#include "data/TableServices.h"
#include "ui/FieldForm.h"

class DateField;
class FieldMarker;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
// A scoped enum can be declared without its values because its underlying type is int by default;
// the full definition must not choose another type.
enum class DateSide;

// Edits the single preference row: company details, allowed dates, fiscal
// year, document numbering and default accounts. Nothing is written until Save.
class PreferencesDialog : public FieldForm {
    Q_OBJECT
  public:
    explicit PreferencesDialog(AppContext& ctx, QWidget* parent = nullptr);

    QTabWidget* tabs() const;
    DateField* firstDateField() const;
    DateField* lastDateField() const;
    QSpinBox* fiscalMonthField() const;
    QSpinBox* currentYearField() const;
    QLineEdit* accountField(DefaultAccount which) const;
    QLabel* accountNameLabel(DefaultAccount which) const;
    QSpinBox* leftPadField(NumberedKind kind) const;
    QPushButton* nextTabButton() const { return nextTab_; }

  protected:
    void save() override;

  private:
    void wireChecks();
    void applyRealEstateMode();
    void fill(const Preferences& preferences);
    void checkDates(DateSide left);
    // Not const, unlike numberingProblem, because it also writes the account's name into the
    // label.
    QString accountProblem(int row);
    NumberingParams numberingOf(int row) const;
    QString numberingProblem(int row) const;
    bool checkEverything();
    void moveToNextTab();

    // Members are initialised in this order, so both table uses exist before loaded_ reads the
    // row.
    TableUse accounts_;
    TableUse prefer_;
    Preferences loaded_;
    QPushButton* nextTab_ = nullptr;
};
