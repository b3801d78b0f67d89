#pragma once

#include "masters/SavedSearches.h"

#include <QDialog>
#include <vector>

class QTableView;

// "Help For Property Search": how a condition is written, and the fields a
// condition may use with an example each.
class PropertySearchHelp : public QDialog {
    Q_OBJECT
  public:
    PropertySearchHelp(const std::vector<saved_searches::Field>& fields, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }

  private:
    QTableView* grid_ = nullptr;
};
