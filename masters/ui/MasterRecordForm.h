#pragma once

#include "data/Refusal.h"
#include "data/Session.h"
#include "data/TableServices.h"
#include "masters/RowFields.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/RecordForm.h"

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class Database;

// What a master form needs of its record: the tables it holds open while it
// is shown, which fields show which columns, and the rules and store that
// check a typed column, read a row and write it.
template <typename Row>
struct MasterRules {
    QStringList tables;
    // Fields shown from a text column and checked by `enter` when left; the
    // field's name is the column the rules know.
    std::vector<std::pair<const char*, QString Row::*>> texts;
    // Check boxes shown from a flag and read back on Save.
    std::vector<std::pair<const char*, bool Row::*>> flags;
    std::optional<Row> (*load)(Database& db, qint64 record);
    qint64 (*save)(Database& db, EditMode mode, Row& row);
    QString (*enter)(Database& db, EditMode mode, Row& row, const QString& column,
                     const QString& text);
};

// The form of a simple master record: a field table and its rules are all a
// new one needs. A code another record already has marks the "code" field.
template <typename Row>
class MasterRecordForm : public RecordForm {
  public:
    MasterRecordForm(AppContext& ctx, EditMode mode, const QString& noun,
                     std::span<const FieldDef> fields, MasterRules<Row> rules,
                     QWidget* parent = nullptr)
        : RecordForm(ctx, mode, noun, fields, {}, parent), rules_(std::move(rules)) {
        for (const QString& table : rules_.tables)
            tables_.push_back(std::make_unique<TableUse>(ctx.session.tables(), table));
        for (const auto& field : rules_.texts) {
            const char* name = field.first;
            setCheck(name, [this, name] { return enter(name, text(name)); });
        }
    }

  protected:
    Row& row() { return row_; }
    Database& db() const { return context().session.db(); }
    // The rules' check of a column on what the operator typed.
    QString enter(const char* column, const QString& typed) {
        return rules_.enter(db(), mode(), row_, QLatin1String(column), typed);
    }
    virtual void showRow() {
        for (const auto& [name, column] : rules_.texts)
            setText(name, row_.*column);
        for (const auto& [name, flag] : rules_.flags)
            setChecked(name, row_.*flag);
    }
    void showRecord(qint64 record) override {
        row_ = rules_.load(db(), record).value_or(Row());
        showRow();
    }

  private:
    void clearForNew() override {
        row_ = Row();
        showRow();
    }
    qint64 store() override {
        for (const auto& [name, flag] : rules_.flags)
            row_.*flag = checked(name);
        if (mode() != EditMode::Add)
            row_.record = current();
        try {
            return rules_.save(db(), mode(), row_);
        } catch (const Refusal& refused) {
            if (refused.reason() == Refusal::Reason::DuplicateCode)
                marker().set(widget("code"), refused.message());
            throw;
        }
    }

    MasterRules<Row> rules_;
    std::vector<std::unique_ptr<TableUse>> tables_;
    Row row_;
};
