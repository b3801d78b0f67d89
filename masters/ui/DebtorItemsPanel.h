#pragma once

#include "masters/StandingItems.h"

#include <QWidget>

class Database;
class DebtorEditor;
class FieldForm;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
template <typename Row>
class RowTableModel;

// The standing bill items of the debtor on the Billing page: the list, the
// item buttons and the "Billed Items" group where one item is entered. Each
// item is written on its own Save or Delete, under the editor's owner number.
// The group's fields are the form's own ("itemCode", "itemAmount",
// "itemCompint", "itemXarea"), so they are marked like every other field.
class DebtorItemsPanel : public QWidget {
    Q_OBJECT
  public:
    DebtorItemsPanel(FieldForm& form, DebtorEditor& editor);

    // Shows the items kept under the owner number, the one with the given
    // record current (else the row at `fallbackRow`, clamped to the list).
    void refresh(qint64 current = 0, int fallbackRow = 0);
    QTableView* list() const { return list_; }

  private:
    QPushButton* addButton(const QString& text, const char* name);
    const StandingItem* currentItem() const;
    void showItem(const StandingItem& item);
    void showCurrent();
    void updateButtons();
    bool allowed(ItemAction action) const;

    void add();
    void change();
    void remove();
    void getAll();
    void saveItem();
    void cancelItem();
    void beginEditing(ItemEditState state, StandingItem item);
    void endEditing();

    QString checkCode();
    QString checkAmount();

    FieldForm& form_;
    DebtorEditor& editor_;
    Database& db_;
    RowTableModel<StandingItem>* model_ = nullptr;
    QTableView* list_ = nullptr;
    QGroupBox* group_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* getAll_ = nullptr;
    // The item in the group while it is added or changed.
    StandingItem editing_;
};
