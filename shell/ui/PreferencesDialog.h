#pragma once

#include "data/Preferences.h"
#include "data/TableServices.h"

#include <QDialog>
#include <array>
#include <utility>
#include <vector>

struct AppContext;
class DateField;
class FieldMarker;
class OverwriteLineEdit;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
struct SpinLimits;
enum class DateSide;

// Edits the single preference row: company details, allowed dates, fiscal
// year, document numbering and default accounts. Nothing is written until Save.
class PreferencesDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PreferencesDialog(AppContext& ctx, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    DateField* firstDateField() const { return date1_; }
    DateField* lastDateField() const { return date2_; }
    QSpinBox* fiscalMonthField() const { return fiscal_; }
    QSpinBox* currentYearField() const { return year_; }
    QLineEdit* accountField(DefaultAccount which) const;
    QLabel* accountNameLabel(DefaultAccount which) const;
    QSpinBox* leftPadField(NumberedKind kind) const { return numbering_[size_t(kind)].pad; }
    QPushButton* nextTabButton() const { return nextTab_; }
    QPushButton* saveButton() const { return save_; }
    FieldMarker* marker() const { return marker_; }

  private:
    struct NumberingRow {
        QLineEdit* prefix = nullptr;
        QLineEdit* suffix = nullptr;
        QSpinBox* next = nullptr;
        QSpinBox* pad = nullptr;
    };
    struct AccountRow {
        OverwriteLineEdit* code = nullptr;
        QLabel* name = nullptr;
    };

    QWidget* buildCompanyTab();
    QWidget* buildDocumentsTab();
    QWidget* buildNumberingGroup(QWidget* parent);
    QWidget* buildAccountsGroup(QWidget* parent);
    void buildButtons();
    OverwriteLineEdit* textField(QWidget* parent, int width, QString Preferences::*column);
    QSpinBox* spinField(QWidget* parent, const SpinLimits& limits);
    void applyRealEstateMode();

    void fill(const Preferences& preferences);
    void checkDates(DateSide left);
    void checkAccount(int row);
    void pickAccount(int row);
    NumberingParams numberingOf(int row) const;
    void checkNumbering(int row);
    bool checkAll();
    void moveToNextTab();
    void save();

    AppContext& ctx_;
    TableUse accounts_;
    TableUse prefer_;
    Preferences loaded_;
    FieldMarker* marker_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QFormLayout* companyForm_ = nullptr;
    std::vector<std::pair<QLineEdit*, QString Preferences::*>> companyTexts_;
    DateField* date1_ = nullptr;
    DateField* date2_ = nullptr;
    QSpinBox* fiscal_ = nullptr;
    QSpinBox* year_ = nullptr;
    QCheckBox* showTodo_ = nullptr;
    std::array<NumberingRow, kNumberedKindCount> numbering_{};
    std::array<AccountRow, kDefaultAccountCount> accountRows_{};
    QPushButton* nextTab_ = nullptr;
    QPushButton* save_ = nullptr;
};
