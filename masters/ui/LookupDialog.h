#pragma once

#include "masters/LookupKinds.h"

#include <QDialog>
#include <functional>
#include <optional>

struct AppContext;
class LookupGrid;
class LookupModel;
class QLineEdit;
class QPushButton;

// The shared pick list of code fields. It starts on the code the caller hands
// over, or where the same list last closed, and gives back the chosen code.
class LookupDialog : public QDialog {
    Q_OBJECT
  public:
    LookupDialog(AppContext& ctx, LookupList list, const QString& startKey = {},
                 QWidget* parent = nullptr);

    QString currentKey() const;
    // The code the operator chose; empty when the list was closed without a choice.
    std::optional<QString> chosenKey() const { return chosen_; }
    LookupGrid* grid() const { return grid_; }
    LookupModel* model() const { return model_; }

    void done(int result) override;

  private:
    void buildButtons();
    void positionOnStart(const QString& startKey);
    void select();

    LookupList list_;
    LookupModel* model_ = nullptr;
    LookupGrid* grid_ = nullptr;
    QPushButton* selectButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    std::optional<QString> chosen_;
};

// Where each pick list last closed, kept for the program's run.
QString lastLookupPosition(LookupList list);
void rememberLookupPosition(LookupList list, const QString& key);

// Shows the list starting on startKey and returns the chosen code, if any.
std::optional<QString> chooseFromLookup(AppContext& ctx, LookupList list, const QString& startKey,
                                        QWidget* parent = nullptr);
// F2 in a code field: the pick list starts on the field's text and a chosen
// code replaces it; closing the list leaves the field as it was.
void runLookup(AppContext& ctx, LookupList list, QLineEdit* field);
// Wires F2 in the field to runLookup; afterPick runs once the list has closed.
void attachLookup(AppContext& ctx, QLineEdit* field, LookupList list,
                  std::function<void()> afterPick = {});
