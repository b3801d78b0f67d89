#pragma once

#include "ui/FieldForm.h"

#include <vector>

class RecordNavigator;

// The entry form of one kind of record in one mode. Add mode stores a record
// and starts a fresh one, counting them in the caption; change mode stores
// and closes; display mode shows the records of the list it was opened from
// with a navigator, fields disabled, no Save and Cancel captioned "Close".
// Closing the form by any way drops what was not saved.
class RecordForm : public FieldForm {
    Q_OBJECT
  public:
    RecordForm(AppContext& ctx, EditMode mode, const QString& noun,
               std::span<const FieldDef> fields, const QStringList& pages = {},
               QWidget* parent = nullptr);

    EditMode mode() const { return mode_; }
    int count() const { return count_; }
    // The record stored last, so a list can point at it; 0 before any save.
    qint64 lastSaved() const { return lastSaved_; }

    // The records display mode moves among, in the list's order.
    void setNavigation(std::vector<qint64> records);

    void reject() override;

  protected:
    // Shows the record to change or display, or a fresh one in add mode.
    // Called by the subclass once its fields are wired.
    void start(qint64 record);
    // Fills the fields with a fresh record's defaults.
    virtual void clearForNew() = 0;
    virtual void showRecord(qint64 record) = 0;
    // Inserts (add mode) or updates (change mode) from the fields; returns the record.
    virtual qint64 store() = 0;
    // Undoes what an unsaved record left behind, when the form closes.
    virtual void cancelPending() {}
    qint64 current() const { return record_; }

  private:
    void save() override;
    void startNew();
    void display(qint64 record);
    void moveTo(std::size_t position);
    void updateCaption();

    EditMode mode_;
    QString noun_;
    int count_ = 1;
    qint64 record_ = 0;
    qint64 lastSaved_ = 0;
    std::vector<qint64> navigation_;
    std::size_t position_ = 0;
    RecordNavigator* navigator_ = nullptr;
};
