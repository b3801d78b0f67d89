#pragma once

#include "masters/ClientRules.h"

#include <optional>
#include <vector>

class Database;

// One opening of the Clients form: the row being edited, the add-mode count
// and which stop flags were clicked since the last save.
class ClientEditor {
  public:
    ClientEditor(Database& db, EditMode mode);

    // Add mode: a new client. Otherwise the stored client; false when it no
    // longer exists.
    bool start(qint64 record = 0);

    EditMode mode() const { return mode_; }
    ClientRow& row() { return row_; }
    const ClientRow& row() const { return row_; }
    int count() const { return count_; }

    // A click on a stop check box counts even when a second click puts it back.
    void clickStopBill(bool checked);
    void clickStopInterest(bool checked);

    QString enter(const QString& column, const QString& text);
    std::vector<Problem> problems() const;

    // What Save did: the record stored and the question to ask about the
    // debtors' stop flags (empty when neither flag was clicked).
    struct Saved {
        qint64 record = 0;
        bool stopBillClicked = false;
        bool stopInterestClicked = false;
        QString question;
    };
    // Refused (nullopt, with the problems) while any rule fails. In add mode
    // the next client starts.
    std::optional<Saved> save(std::vector<Problem>* problems = nullptr);
    // The answer Yes to the question: the debtors take the saved flags.
    int copyStopFlags(const Saved& saved);

  private:
    Database& db_;
    EditMode mode_;
    ClientRow row_;
    int count_ = 1;
    bool stopBillClicked_ = false;
    bool stopInterestClicked_ = false;
};
