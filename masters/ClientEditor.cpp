/*
 * Holds one client while it is edited and carries it from start through typed fields and clicks to
 * save. The two click flags collect what happened since the last save; save hands them out in its
 * result, and the caller passes that result to copyStopFlags if the debtors are to follow.
 */
#include "masters/ClientEditor.h"

#include "data/Transaction.h"
#include "masters/ClientStore.h"

ClientEditor::ClientEditor(Database& db, EditMode mode) : db_(db), mode_(mode) {}

bool ClientEditor::start(qint64 record) {
    // The clicks are forgotten even when the load then fails, whereas row_ keeps its former
    // content in that case.
    stopBillClicked_ = stopInterestClicked_ = false;
    if (mode_ == EditMode::Add) {
        row_ = ClientRow();
        return true;
    }
    const std::optional<ClientRow> stored = ClientStore(db_).load(record);
    if (!stored)
        return false;
    row_ = *stored;
    return true;
}

void ClientEditor::clickStopBill(bool checked) {
    row_.stopbill = checked;
    stopBillClicked_ = true;
}

void ClientEditor::clickStopInterest(bool checked) {
    row_.stopint = checked;
    stopInterestClicked_ = true;
}

QString ClientEditor::enter(const QString& column, const QString& text) {
    // Typed flags go through the click methods, so they count as clicks for the question after
    // saving. Text that is no flag changes nothing.
    if (column == QLatin1String("stopbill") || column == QLatin1String("stopint")) {
        const std::optional<bool> flag = readFlag(text);
        if (!flag)
            return master_msg::kNotFlag;
        column == QLatin1String("stopbill") ? clickStopBill(*flag) : clickStopInterest(*flag);
        return {};
    }
    return enterClientField(db_, mode_, row_, column, text);
}

std::vector<Problem> ClientEditor::problems() const {
    return clientProblems(db_, mode_, row_);
}

std::optional<ClientEditor::Saved> ClientEditor::save(std::vector<Problem>* problems) {
    // The write lock comes before the checks, so a code another workstation
    // saves meanwhile is seen here rather than stored twice.
    Transaction tx(db_);
    const std::vector<Problem> found = this->problems();
    if (problems)
        *problems = found;
    if (!found.empty() || mode_ == EditMode::Display)
        return std::nullopt;
    Saved saved;
    saved.record = ClientStore(db_).save(mode_, row_);
    tx.commit();
    // The clicks are copied out here because both branches below clear them.
    saved.stopBillClicked = stopBillClicked_;
    saved.stopInterestClicked = stopInterestClicked_;
    saved.question = stopFlagQuestion(stopBillClicked_, stopInterestClicked_);
    if (mode_ == EditMode::Add) {
        ++count_;
        start();
    } else {
        stopBillClicked_ = stopInterestClicked_ = false;
    }
    return saved;
}

int ClientEditor::copyStopFlags(const Saved& saved) {
    // The saved result is used because in add mode row_ already holds the next client.
    return ClientStore(db_).copyStopFlagsToDebtors(saved.record, saved.stopBillClicked,
                                                   saved.stopInterestClicked);
}
