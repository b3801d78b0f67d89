/*
 * Runs one session of editing a debtor. start fills the row, enter changes it field by field, and
 * save checks the whole row before DebtorStore writes it. While adding, the standing items hang on
 * the provisional number until that save moves them to the new record; close throws them away
 * instead.
 */
#include "masters/DebtorEditor.h"

#include "data/ProvisionalNumber.h"
#include "data/Transaction.h"
#include "masters/DebtorStore.h"

DebtorEditor::DebtorEditor(Database& db, EditMode mode)
    : DebtorEditor(db, mode, mode == EditMode::Add ? provisional_number::draw(db) : 0) {}

DebtorEditor::DebtorEditor(Database& db, EditMode mode, qint64 provisionalNumber)
    : db_(db), mode_(mode), provisional_(provisionalNumber) {}

bool DebtorEditor::start(qint64 record, const QString& clientCode) {
    itemState_ = ItemEditState::None;
    if (mode_ == EditMode::Add) {
        // save passes row_.clientCode itself as the argument, which works because the new row is
        // built in full before row_ is overwritten.
        row_ = newDebtorRow(clientCode);
        return true;
    }
    const std::optional<DebtorRow> stored = DebtorStore(db_).load(record);
    if (!stored)
        return false;
    row_ = *stored;
    return true;
}

std::vector<StandingItem> DebtorEditor::items() const {
    return StandingItemStore(db_).list(itemOwner());
}

QString DebtorEditor::enter(const QString& column, const QString& text) {
    return enterDebtorField(db_, mode_, row_, column, text);
}

std::vector<Problem> DebtorEditor::problems() const {
    return debtorProblems(db_, mode_, row_);
}

std::optional<qint64> DebtorEditor::save(std::vector<Problem>* problems) {
    // The write lock comes before the checks, so a code another workstation
    // saves meanwhile is seen here rather than stored twice.
    Transaction tx(db_);
    std::vector<Problem> found = this->problems();
    if (itemState_ != ItemEditState::None)
        found.push_back({QStringLiteral("items"), master_msg::kItemHalfEntered});
    if (problems)
        *problems = found;
    // Display mode also ends here, possibly with an empty problem list, so nullopt alone does not
    // prove that a rule failed.
    if (!found.empty() || mode_ == EditMode::Display)
        return std::nullopt;
    const qint64 record = DebtorStore(db_).save(mode_, row_, itemOwner());
    tx.commit();
    if (mode_ == EditMode::Add) {
        ++count_;
        start(0, row_.clientCode);
    }
    return record;
}

void DebtorEditor::close() {
    itemState_ = ItemEditState::None;
    DebtorStore(db_).discard(mode_, itemOwner());
}
