#pragma once

#include <QString>
#include <optional>
#include <vector>

class Database;

struct UserRow {
    qint64 record = 0;
    QString name;
    int access = 9;
    bool override = false;
};

// What the operator typed for a user being added or changed.
struct UserEntry {
    QString name;
    QString newPassword;
    QString verify;
    QString access;  // blank means 9
    bool override = false;
};

// The users of `mnpsmain` and the rules that keep their names unique.
class UserStore {
  public:
    explicit UserStore(Database& db);

    // Every user in the table's own order.
    std::vector<UserRow> users() const;
    std::optional<UserRow> user(qint64 record) const;

    // `changing` is the record of the user being changed, empty when adding.
    QString nameProblem(const QString& name, std::optional<qint64> changing) const;
    // The first reason the entry cannot be stored, or an empty text.
    QString entryProblem(const UserEntry& entry, std::optional<qint64> changing) const;
    bool passwordMatches(qint64 record, const QString& typed) const;

    // Both refuse an entry with a problem by throwing a Refusal.
    qint64 add(const UserEntry& entry);
    // Writes the new password and only those of name, level and override that
    // differ from `before`, the row as the operator was shown it.
    void change(const UserRow& before, const UserEntry& entry);
    void remove(qint64 record);

  private:
    Database& db_;
};
