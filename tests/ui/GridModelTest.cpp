/*
 * Takes the to-do and user models through their changes with a QAbstractItemModelTester attached
 * to each. The testers run in Fatal mode, so a model that breaks the contract ends the run at that
 * step, and the checks in between read cells back by index.
 */
#include "app/ui/TodoModel.h"
#include "security/ui/UserTableModel.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>

namespace {

TodoRow todoRow(qint64 record, const char* description, std::optional<int> daysDue, bool archived) {
    TodoRow row;
    row.item.record = record;
    row.item.description = QString::fromLatin1(description);
    row.item.archived = archived;
    row.graceDaysText = QStringLiteral("3");
    row.daysDue = daysDue;
    return row;
}

// The grids' models obey the item-model contract through resets, appends
// and removals, and read back what their column tables say.
TEST(GridModels, KeepTheItemModelContract) {
    TodoModel todo;
    // Attached while the model is still empty, so that the first reset is watched too.
    QAbstractItemModelTester todoTester(&todo,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    todo.setRows(
        {todoRow(4, "Inspect roof", 2, false), todoRow(9, "Renew lease", std::nullopt, true)});
    EXPECT_EQ(todo.columnCount(), 8);
    EXPECT_EQ(todo.headerData(TodoModel::DaysDue, Qt::Horizontal).toString(),
              QStringLiteral("Days Due"));
    EXPECT_EQ(todo.index(0, TodoModel::Description).data().toString(),
              QStringLiteral("Inspect roof"));
    EXPECT_EQ(todo.index(1, TodoModel::Archived).data(Qt::CheckStateRole).toInt(),
              int(Qt::Checked));
    // Record 9 is in the second row, hence 1. Row 5 does not exist and gives record 0.
    EXPECT_EQ(todo.rowOf(9), 1);
    EXPECT_EQ(todo.recordAt(5), 0);

    UserTableModel users;
    QAbstractItemModelTester usersTester(&users,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    users.setUsers({UserRow{1, QStringLiteral("Q"), 0, false}});
    // The new row goes after the one stored user, and its row number is returned.
    const int pending = users.appendPending();
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(users.index(1, UserTableModel::NameColumn).data().toString(),
              QStringLiteral("<New>"));
    users.removePending();
    // With no pending row left, a second removal must not take the stored user.
    users.removePending();
    EXPECT_EQ(users.rowCount(), 1);
    EXPECT_EQ(users.index(0, UserTableModel::AccessColumn).data().toInt(), 0);
}

}  // namespace
