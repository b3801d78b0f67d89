#pragma once

#include <QDialog>
#include <functional>

struct AppContext;
class LookupGrid;
class LookupModel;
class QLineEdit;
class QPushButton;

// The shared pick list of code fields. It starts on the code the caller handed
// over (or where it last closed) and hands the chosen code back through the
// program state's pick text.
class LookupDialog : public QDialog {
    Q_OBJECT
  public:
    LookupDialog(AppContext& ctx, int kind, QWidget* parent = nullptr);

    QString currentKey() const;
    LookupGrid* grid() const { return grid_; }
    LookupModel* model() const { return model_; }

    void done(int result) override;

  private:
    void buildButtons();
    void positionOnStart();
    void select();

    AppContext& ctx_;
    LookupModel* model_ = nullptr;
    LookupGrid* grid_ = nullptr;
    QPushButton* selectButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

// F2 in a code field: hands the field's text to the pick list of the kind and
// puts a chosen code back into the field; closing the list leaves the field as it was.
void runLookup(AppContext& ctx, int kind, QLineEdit* field);
// Wires F2 in the field to runLookup; afterPick runs once the list has closed.
void attachLookup(AppContext& ctx, QLineEdit* field, int kind,
                  std::function<void()> afterPick = {});
