#include "app/TodoStore.h"

#include "data/Database.h"
#include "data/Transaction.h"

#include <QStringList>

namespace {

// desc is a reserved word in SQL and therefore stands in quotes.
const QString kColumns =
    QStringLiteral("record, entrydate, duedate, \"desc\", gracedays, archived, raisedby, todoby");

TodoItem itemFrom(const Query& q) {
    TodoItem item;
    item.record = q.integer("record");
    item.entryDate = q.date("entrydate");
    item.dueDate = q.date("duedate");
    item.description = q.text("desc");
    item.graceDays = static_cast<int>(q.integer("gracedays"));
    item.archived = q.boolean("archived");
    item.raisedBy = q.text("raisedby");
    item.toDoBy = q.text("todoby");
    return item;
}

// Two rules hold for this list: the order is the same for any item, since update compares by
// position, and a name is the column name after a colon. The record number is left out because it
// is never written as a field.
SqlParams fieldParams(const TodoItem& item) {
    return {{":entrydate", item.entryDate}, {":duedate", item.dueDate},
            {":desc", item.description},    {":gracedays", item.graceDays},
            {":archived", item.archived},   {":raisedby", item.raisedBy},
            {":todoby", item.toDoBy}};
}

}  // namespace

TodoStore::TodoStore(Database& db) : db_(db) {}

std::vector<TodoRow> TodoStore::list(QDate today) const {
    std::vector<TodoRow> rows;
    Query q = db_.query(QStringLiteral("select ") + kColumns +
                        QStringLiteral(" from todolist order by archived, duedate, record"));
    while (q.next()) {
        TodoRow row{itemFrom(q), q.isNull("gracedays") ? QString() : q.text("gracedays"), {}};
        row.daysDue = todoDaysDue(today, row.item.dueDate);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<TodoItem> TodoStore::load(qint64 record) const {
    Query q = db_.query(QStringLiteral("select ") + kColumns +
                            QStringLiteral(" from todolist where record = :record"),
                        {{":record", record}});
    if (!q.next())
        return std::nullopt;
    return itemFrom(q);
}

qint64 TodoStore::insert(const TodoItem& item) {
    Transaction transaction(db_);
    db_.execute(QStringLiteral("INSERT INTO todolist (entrydate, duedate, \"desc\", gracedays, "
                               "archived, raisedby, todoby) VALUES (:entrydate, :duedate, :desc, "
                               ":gracedays, :archived, :raisedby, :todoby)"),
                fieldParams(item));
    // Read directly after the INSERT, before another insert on this connection could replace the
    // value.
    const qint64 record = db_.lastInsertId();
    transaction.commit();
    return record;
}

// Builds the statement from the differences. If only the grace days went from 7 to 10, the SET
// part is "gracedays" = :gracedays, with that value and the record as parameters. The row is found
// by the record of before; that of after is not looked at.
void TodoStore::update(const TodoItem& before, const TodoItem& after) {
    const SqlParams old = fieldParams(before);
    const SqlParams now = fieldParams(after);
    QStringList assignments;
    SqlParams params;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i].second == old[i].second)
            continue;
        const QString& name = now[i].first;
        assignments << QStringLiteral("\"%1\" = %2").arg(name.mid(1), name);
        params.push_back(now[i]);
    }
    // Without a difference the SET part would be empty and the statement invalid, so nothing is
    // sent.
    if (params.empty())
        return;
    params.emplace_back(QStringLiteral(":record"), before.record);
    Transaction transaction(db_);
    db_.execute(QStringLiteral("UPDATE todolist SET %1 WHERE record = :record")
                    .arg(assignments.join(QStringLiteral(", "))),
                params);
    transaction.commit();
}

void TodoStore::remove(qint64 record) {
    Transaction transaction(db_);
    db_.execute(QStringLiteral("DELETE FROM todolist WHERE record = :record"),
                {{":record", record}});
    transaction.commit();
}
