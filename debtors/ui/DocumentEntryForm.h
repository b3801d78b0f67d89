#pragma once

#include "debtors/DebtorDocument.h"
#include "debtors/ui/WorkingLineRows.h"
#include "ui/RecordForm.h"

class Database;
class QLabel;
class QLineEdit;
class QTableView;

// Enters, changes and displays one kind of debtor document: its header and a
// working copy of its lines that the line forms and the bill selection edit.
// Nothing reaches the tables before Save, which stores the whole document
// with its ledger entries at once.
class DocumentEntryForm : public RecordForm {
    Q_OBJECT
  public:
    DocumentEntryForm(AppContext& ctx, DocumentKind kind, EditMode mode, qint64 record,
                      QWidget* parent = nullptr);

    const DebtorDocument& workingCopy() const { return doc_; }
    // What the counted lines add up to beyond the control amount.
    Money difference() const { return difference_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;

    Database& db() const;
    QDate programDate() const;
    // A blank control amount is 1.00.
    Money typedControlAmount() const;
    void addExtras();
    QWidget* lineButtons();
    void wireChecks();
    void showDocument();
    void readHeader();
    void refreshLines();
    void updateDifference();
    void updateSave();
    void announceNumber(const QString& number);

    // The grid's current line when it counts.
    std::optional<std::size_t> currentLine() const;
    void openLineForm(EditMode mode, std::size_t line);
    void addLine();
    void changeLine();
    void displayLine();
    void deleteLine();
    void selectBills();

    DocumentKind kind_;
    DebtorDocument doc_;
    Money difference_{};
    RowTableModel<WorkingLineRow>* lines_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* debtorName_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* differenceLabel_ = nullptr;
    QLineEdit* differenceBox_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
    QPushButton* displayButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* selectButton_ = nullptr;
};
