#pragma once

#include "ui/GridListDialog.h"
#include "ui/LookupList.h"
#include "ui/RowTableModel.h"

#include <optional>

// The shared pick list of code fields (F2). It starts on the code the caller
// hands over, or where the same list last closed, and gives back the chosen
// code. Clicking a column's caption sorts by it; typing searches it.
class LookupDialog : public GridListDialog {
    Q_OBJECT
  public:
    LookupDialog(AppContext& ctx, LookupList list, const QString& startKey = {},
                 QWidget* parent = nullptr);

    QString currentKey() const;
    // The code the operator chose; nothing when the list was closed without a choice.
    std::optional<QString> chosenKey() const { return chosen_; }

    void done(int result) override;

  private:
    void positionOnStart(const QString& startKey);
    void select();

    LookupList list_;
    RowTableModel<QStringList>* model_ = nullptr;
    std::optional<QString> chosen_;
};

// Where each pick list last closed, kept for the program's run.
QString lastLookupPosition(LookupList list);
void rememberLookupPosition(LookupList list, const QString& key);

// Shows the list starting on startKey and returns the chosen code, if any.
std::optional<QString> chooseFromLookup(AppContext& ctx, LookupList list, const QString& startKey,
                                        QWidget* parent = nullptr);
