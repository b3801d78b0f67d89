#pragma once

#include "data/TableServices.h"
#include "ui/RecordForm.h"

// Adds property types or renames one. A saved type is marked as changed, so
// the properties of a renamed type take its new name when the list of types
// closes.
class PropertyTypeForm : public RecordForm {
    Q_OBJECT
  public:
    PropertyTypeForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    std::optional<qint64> self() const;

    TableUse typeTable_;
};
