/*
 * Reads, checks and writes the user records in `mnpsmain`. Adding and changing both run
 * entryProblem first and throw before a transaction is opened, so a refused entry leaves the table
 * untouched. Each then writes the plain columns and calls storePassword last, inside the same
 * transaction, because the seal has to cover the row in its final state.
 */
#include "security/UserStore.h"

#include "data/Database.h"
#include "data/Transaction.h"
#include "security/PasswordChange.h"
#include "security/PasswordHash.h"
#include "security/UserRules.h"

#include <QStringList>
#include <stdexcept>

namespace {

// Columns are fetched by name, so each query that feeds this must yield `record`, `name`, `access`
// and `override`, aliases included.
UserRow readUser(const Query& q) {
    return UserRow{q.integer("record"), q.text("name"), static_cast<int>(q.integer("access")),
                   q.boolean("override")};
}

// Dereferences the parsed level unchecked, so the entry must already have passed entryProblem.
SqlParams entryParams(const UserEntry& entry) {
    return {{":name", entry.name.trimmed()},
            {":access", *accessLevelFromText(entry.access)},
            {":override", entry.override}};
}

// The columns of the entry that differ from the row as the operator saw it.
SqlParams changedParams(const UserRow& before, const UserEntry& entry) {
    // The keys carry the leading colon of a placeholder; change() derives the column names from
    // them. A blank level counts as 9 here, so it is no difference for a user who already has 9.
    SqlParams changed;
    const QString name = entry.name.trimmed();
    const int access = *accessLevelFromText(entry.access);
    if (name != before.name)
        changed.emplace_back(QStringLiteral(":name"), name);
    if (access != before.access)
        changed.emplace_back(QStringLiteral(":access"), access);
    if (entry.override != before.override)
        changed.emplace_back(QStringLiteral(":override"), entry.override);
    return changed;
}

}  // namespace

UserStore::UserStore(Database& db) : db_(db) {}

std::vector<UserRow> UserStore::users() const {
    std::vector<UserRow> rows;
    // A null level reads as 9, the least privileged, and a null override as false.
    Query q = db_.query(QStringLiteral(
        "SELECT record, name, coalesce(access, 9) AS access, coalesce(override, 0) AS override "
        "FROM mnpsmain ORDER BY record"));
    while (q.next())
        rows.push_back(readUser(q));
    return rows;
}

std::optional<UserRow> UserStore::user(qint64 record) const {
    Query q = db_.query(
        QStringLiteral("SELECT record, name, coalesce(access, 9) AS access, "
                       "coalesce(override, 0) AS override FROM mnpsmain WHERE record=:record"),
        {{":record", record}});
    if (!q.next())
        return std::nullopt;
    return readUser(q);
}

QString UserStore::nameProblem(const QString& name, std::optional<qint64> changing) const {
    QString problem = blankProblem(name);
    if (!problem.isEmpty())
        return problem;
    // Names are compared here and not in SQL so that sameUserName decides with its Unicode
    // folding; "Anna" therefore collides with " ANNA ".
    Query q = db_.query(QStringLiteral("SELECT record, name FROM mnpsmain WHERE record>0"));
    while (q.next()) {
        // The user being changed is skipped, or keeping the own name would count as a duplicate.
        if (sameUserName(q.text(1), name) && (!changing || q.integer(0) != *changing))
            return QStringLiteral("User name already entered");
    }
    return QString();
}

QString UserStore::entryProblem(const UserEntry& entry, std::optional<qint64> changing) const {
    // The list is built in full before the loop starts, so all three checks run, and their order
    // only settles which message wins.
    for (QString problem : {nameProblem(entry.name, changing), blankProblem(entry.newPassword),
                            verifyProblem(entry.newPassword, entry.verify)}) {
        if (!problem.isEmpty())
            return problem;
    }
    // Once this passes, entryParams and changedParams may dereference the level.
    if (!accessLevelFromText(entry.access)) {
        return QStringLiteral("Access level must be a whole number from 0 to 9");
    }
    return QString();
}

bool UserStore::passwordMatches(qint64 record, const QString& typed) const {
    const QVariant stored =
        db_.scalar(QStringLiteral("SELECT password FROM mnpsmain WHERE record=:record"),
                   {{":record", record}});
    // The `::` is needed: without it the name would find this member and not the free function
    // that checks the hash.
    return ::passwordMatches(typed, stored.toString());
}

qint64 UserStore::add(const UserEntry& entry) {
    const QString problem = entryProblem(entry, std::nullopt);
    if (!problem.isEmpty())
        throw std::invalid_argument(problem.toStdString());
    Transaction tx(db_);
    db_.execute(QStringLiteral("INSERT INTO mnpsmain (name, access, override) "
                               "VALUES (:name, :access, :override)"),
                entryParams(entry));
    // Read directly after the INSERT, before storePassword runs further statements; the password
    // can only be written once the record number is known.
    const qint64 record = db_.lastInsertId();
    // `verify` equals `newPassword` apart from outer spaces by now, and hashing trims those.
    storePassword(db_, record, entry.verify);
    tx.commit();
    return record;
}

void UserStore::change(const UserRow& before, const UserEntry& entry) {
    const QString problem = entryProblem(entry, before.record);
    if (!problem.isEmpty())
        throw std::invalid_argument(problem.toStdString());
    // Differences are taken against what the operator saw, not the present row, so a column the
    // operator left alone is not written back with an old value.
    SqlParams params = changedParams(before, entry);
    QStringList assignments;
    // Turns ":name" into "name=:name"; with the level changed too, the SET list becomes
    // "name=:name, access=:access". Only the fixed keys reach the SQL text, while the values stay
    // bound.
    for (const auto& [name, value] : params)
        assignments << name.mid(1) + QLatin1Char('=') + name;
    Transaction tx(db_);
    // With no difference the SET list would be empty and the SQL invalid. The record is appended
    // after this test and after the assignments are built, so it counts as neither.
    if (!params.empty()) {
        params.emplace_back(QStringLiteral(":record"), before.record);
        db_.execute(QStringLiteral("UPDATE mnpsmain SET %1 WHERE record=:record")
                        .arg(assignments.join(QStringLiteral(", "))),
                    params);
    }
    // Runs even when no other column differs, and seals the row with the columns updated above.
    storePassword(db_, before.record, entry.verify);
    tx.commit();
}

void UserStore::remove(qint64 record) {
    Transaction tx(db_);
    db_.execute(QStringLiteral("DELETE FROM mnpsmain WHERE record=:record"), {{":record", record}});
    tx.commit();
}
